// The selection and break-order clauses that list reports add to their queries.
#include "reports/draft_print.h"
#include "reports/selection_clauses.h"
#include "reports/vrn_array.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace reports;

// The arrays of a list report that the clauses read.
struct Selection {
    // The second argument of AddArray is what a slot reads as until it is set. NoValue in
    // SelectInfo and BreakInfo therefore means an unused slot, and a new Selection leaves a query
    // as it was. Field numbers used by the tests index ColumnNames: 0 is S.STOK_KOD, 1 is KOD, 2
    // is TARIH.
    Selection()
    {
        data.AddArray(ArrayId::Parantezler, 249);
        data.AddArray(ArrayId::SelectInfo, NoValue);
        data.AddArray(ArrayId::SelectTypeInfo, NoValue);
        data.AddArray(ArrayId::SelectInfoNot, false);
        data.AddArray(ArrayId::SelectInfoAndOr, false);
        data.AddArray(ArrayId::SelectInfoDetail, QString(), 500);
        data.AddArray(ArrayId::ColumnNames, QString(), 50);
        data.AddArray(ArrayId::ColumnDataTypes, 0);
        data.AddArray(ArrayId::StQueryViewName, QString(), 30);
        data.AddArray(ArrayId::BreakInfo, NoValue);
        data.AddArray(ArrayId::BreakOrderInfo, false);
        data.SetVal1(ArrayId::ColumnNames, 0, "S.STOK_KOD");
        data.SetVal1(ArrayId::ColumnNames, 1, "KOD");
        data.SetVal1(ArrayId::ColumnNames, 2, "TARIH");
        data.SetVal1(ArrayId::ColumnDataTypes, 0, 1); // a text: '' is its empty value
    }
    // Fills one condition slot, overwriting what was there. The operators used below are 0 for =,
    // 1 for <, 3 for > and 5 for BETWEEN. Mind the flag: true in SelectInfoNot keeps the condition
    // and false negates it. In SelectInfoAndOr, true joins with And and false with OR.
    void Condition(int slot, int field, int op, const QString& value, bool keep = true, bool andJoin = true)
    {
        data.SetVal1(ArrayId::SelectInfo, slot, field);
        data.SetVal1(ArrayId::SelectTypeInfo, slot, op);
        data.SetVal1(ArrayId::SelectInfoDetail, slot, value);
        data.SetVal1(ArrayId::SelectInfoNot, slot, keep);
        data.SetVal1(ArrayId::SelectInfoAndOr, slot, andJoin);
    }
    // Runs of blanks are collapsed, so the expected texts do not depend on the builder's padding.
    // The callback stands in for the hashtag clause and shows which view name and value it was
    // handed.
    QString Where(const QString& sql = "SELECT * FROM STOK")
    {
        return BuildSelectionWhere(sql, data,
                                   [](const QString& view, const QString& tag) {
                                       return QStringLiteral("TAGGED(%1,%2)").arg(view, tag);
                                   })
            .simplified();
    }
    TVrnArray data;
};

TEST(SelectionClauses, BuildConditionsNegationsAndNullAlternatives)
{
    Selection s;
    EXPECT_EQ(s.Where(), "SELECT * FROM STOK");
    s.Condition(0, 0, 0, "'A'");
    EXPECT_EQ(s.Where(), "SELECT * FROM STOK WHERE (S.STOK_KOD = 'A')");
    // In SQL a comparison with NULL is never true, so a plain <> would drop the rows without a
    // code. The negated condition therefore adds IS NULL.
    s.Condition(0, 0, 0, "'A'", false);
    EXPECT_EQ(s.Where(), "SELECT * FROM STOK WHERE (S.STOK_KOD <> 'A' OR S.STOK_KOD IS NULL )");
    // The range starts at '', the empty value of a text column, so rows holding NULL belong to it
    // as well.
    s.Condition(0, 0, 5, "'' And 'Z'");
    EXPECT_EQ(s.Where().toStdString(),
              "SELECT * FROM STOK WHERE (S.STOK_KOD BETWEEN '' And 'Z' OR S.STOK_KOD IS NULL )");
    // This query already has a where, in lower case. The builder must find it and join with And,
    // with the added conditions in brackets of their own so that an OR among them cannot weaken
    // A=1.
    s.Condition(0, 1, 3, "5", false);
    EXPECT_EQ(s.Where("select * from X where A=1"), "select * from X where A=1 And ( ( Not (KOD > 5)) )");
    s.data.SetVal1(ArrayId::StQueryViewName, 0, "STOKV");
    s.Condition(0, 0, HashtagOperator, "'#yeni'");
    EXPECT_EQ(s.Where(), "SELECT * FROM STOK WHERE TAGGED(STOKV,'#yeni')");
}

TEST(SelectionClauses, TheFirstConditionHasNoJoinerWhateverItsSlot)
{
    Selection s;
    // Slots 0 to 2 are unused, so slot 3 is the first condition and its OR flag is ignored; the
    // flag of slot 4 gives the OR between the two. The "less than" on TARIH also accepts NULL.
    s.Condition(3, 1, 0, "1", true, false);
    s.Condition(4, 2, 1, "'2024-01-01'", true, false);
    EXPECT_EQ(s.Where(), "SELECT * FROM STOK WHERE (KOD = 1) OR (TARIH < '2024-01-01' OR TARIH IS NULL )");
    // Brackets sit in slots of their own around the conditions: the value in slot 2 opens one
    // before slot 3, and the value in slot 5 closes it after slot 4.
    s.data.SetVal1(ArrayId::Parantezler, 2, 254);
    s.data.SetVal1(ArrayId::Parantezler, 5, 250);
    EXPECT_EQ(s.Where(), "SELECT * FROM STOK WHERE ( (KOD = 1) OR (TARIH < '2024-01-01' OR TARIH IS NULL ) )");
}

TEST(SelectionClauses, OrderByAddsBreakColumnsThatAreNotThereByTheirWholeName)
{
    Selection s;
    EXPECT_EQ(BuildBreakOrderBy("SELECT * FROM STOK", s.data), "SELECT * FROM STOK");
    // BreakInfo gives the field of each break, and BreakOrderInfo true means ascending. The breaks
    // are thus KOD ascending, then S.STOK_KOD and TARIH descending, since their flags keep the
    // default false.
    s.data.SetVal1(ArrayId::BreakInfo, 0, 1);
    s.data.SetVal1(ArrayId::BreakOrderInfo, 0, true);
    s.data.SetVal1(ArrayId::BreakInfo, 1, 0);
    s.data.SetVal1(ArrayId::BreakInfo, 2, 2);
    // KOD is inside STOK_KOD but is not that column: it is still added.
    EXPECT_EQ(BuildBreakOrderBy("SELECT * FROM STOK ORDER BY STOK_KOD", s.data).simplified(),
              "SELECT * FROM STOK ORDER BY STOK_KOD , KOD ASC , TARIH DESC");
    EXPECT_EQ(BuildBreakOrderBy("SELECT * FROM STOK", s.data).simplified(),
              "SELECT * FROM STOK ORDER BY KOD ASC , S.STOK_KOD DESC , TARIH DESC");
    // KOD and TARIH are already sorted by, so only S.STOK_KOD is appended. In the first query
    // above STOK_KOD counted as present although the field carries the prefix "S.".
    EXPECT_EQ(BuildBreakOrderBy("SELECT * FROM STOK ORDER BY KOD, TARIH", s.data).simplified(),
              "SELECT * FROM STOK ORDER BY KOD, TARIH , S.STOK_KOD DESC");
}

TEST(DraftText, TurkishLettersBecomeTheirDosCodes)
{
    // Each Turkish letter becomes one byte, in the order typed. Ä is not a Turkish letter and
    // keeps its Latin-1 value. The literal is split after \xc4 because a hex escape would
    // otherwise swallow the "a1" that follows.
    EXPECT_EQ(DraftBytes(DosKarakterCevir("ÇüçıöİÖÜŞşĞğ Äa1")).toHex(), QByteArray("80818"
                                                                                   "78d949899"
                                                                                   "9a9e9fa6a7") +
                                                                            QByteArray(" \xc4"
                                                                                       "a1")
                                                                                .toHex());
    EXPECT_EQ(DosKarakterCevir(""), "");
    EXPECT_EQ(TAbstractDraftprint::Spc(3), "   ");
    EXPECT_EQ(TAbstractDraftprint::Spc(0), "");
}

// A spooler that keeps the bytes of one job.
class OneJob : public RawSpooler {
public:
    // Installs itself as the process's spooler and remembers the one it displaced, which the
    // destructor puts back. The object must therefore outlive each printer that is to write to it.
    OneJob() : previous_(SetSpooler(this)) {}
    ~OneJob() override { SetSpooler(previous_); }
    QString DefaultPrinter() override { return QStringLiteral("p"); }
    bool OpenPrinter(const QString&) override { return true; }
    int StartDoc(const QString&, bool, int&) override { return 1; }
    bool StartPage() override { return true; }
    // Returning the full size tells the printer that everything was written.
    qint64 Write(const QByteArray& b) override
    {
        bytes += b;
        return b.size();
    }
    void EndPage() override {}
    void EndDoc() override {}
    void AbortDoc() override {}
    void ClosePrinter() override {}
    QByteArray bytes;

private:
    RawSpooler* previous_;
};

TEST(DraftText, EachPageIsPrintedAsManyTimesAsThePageCount)
{
    // The spooler stands outside the block so that the printer is destroyed first and the bytes
    // are read only after it has finished.
    OneJob spooler;
    {
        TDraftPrint printer(3);
        printer.Init("t");
        EXPECT_FALSE(printer.Write(""));
        printer.Write("a");
        // With a count of 3, ending the page sends "a" three times, each followed by a form feed.
        // "b" is written after the last NewPage and comes out once. The empty text before them is
        // refused and adds nothing.
        printer.NewPage(true);
        printer.Write("b");
    }
    EXPECT_EQ(spooler.bytes, QByteArray("a\fa\fa\fb"));
}

} // namespace
