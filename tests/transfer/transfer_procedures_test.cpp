// The procedures that transfers share: SQL pieces, column lists, the default transfer date, the master-record
// copies with redenomination, and the field-by-field copy of a record.
#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/field_copy.h"
#include "transfer/base/master_copies.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"
#include "transfer/base/transfer_date.h"
#include "transfer/base/work_rows.h"
#include "transfer/company_fixture.h"

#include "core/custom_params.h"
#include "core/messages.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "data/transactions.h"
#include "erp/data_shortcuts.h"
#include "family/bridge_library.h"
#include "platform/date_text.h"

namespace {

using namespace transfer;

// Redenomination and the dialog answerer are set through free functions and would outlast a test,
// so TearDown puts both back. The answerer may also hold references to a finished test's locals.
class TransferProcedures : public transfer_test::CompanyFixture {
protected:
    void TearDown() override
    {
        SetRedenominationOn(false);
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    // Reads one column of one stock card as text. The code goes between quotes as it stands, so it
    // must not contain a quote itself.
    QString Price(const QString& database, const QString& code, const QString& column)
    {
        return Value(database, QStringLiteral("SELECT %1 FROM TBLSTSABIT WHERE STOK_KODU = '%2'").arg(column, code));
    }
};

TEST(SqlPieces, BuildComparisonsAndBatchedInLists)
{
    // A blank value turns into a test for null, and a quote inside a value is doubled: A' becomes
    // 'A'''. The blanks around each piece let it be joined to other SQL text.
    EXPECT_EQ(EqualOrIsNull(QStringLiteral("  ")), QStringLiteral(" is null "));
    EXPECT_EQ(EqualOrIsNull(QStringLiteral("A'")), QStringLiteral(" = 'A''' "));
    EXPECT_EQ(IsNullExpr(QStringLiteral("A"), QStringLiteral("0")), QStringLiteral(" IsNull(A, 0) "));

    // Adds the keys from up to, but not including, to, one call per key, and returns the SQL as
    // lines. count is the total number of keys: the key with index count - 1 closes the last
    // group.
    const auto lines = [](int from, int to, int count) {
        data::TXQuery query;
        for (int index = from; index < to; ++index)
            InListesiEkle(index, QStringLiteral("KOD"), QString::number(index), query, count);
        return query.SQL().split(QLatin1Char('\n'));
    };
    EXPECT_EQ(lines(0, 1, 1), QStringList({"KOD IN (", "'0'", ")"}));
    // 2,500 keys: three groups of at most a thousand, the later ones joined with OR.
    const QStringList groups = lines(0, 2500, 2500);
    // 2,500 keys make groups of 1,000, 1,000 and 500: one opening without OR, two with it, and
    // three closings.
    EXPECT_EQ(groups.count(QStringLiteral("KOD IN (")), 1);
    EXPECT_EQ(groups.count(QStringLiteral("OR KOD IN (")), 2);
    EXPECT_EQ(groups.count(QStringLiteral(")")), 3);
    // Index 999 is the thousandth key and closes the first group; index 1000 opens the second.
    EXPECT_EQ(groups[groups.indexOf(QStringLiteral("'999'")) + 1], QStringLiteral(")"));
    EXPECT_EQ(groups[groups.indexOf(QStringLiteral("'1000'")) - 1], QStringLiteral("OR KOD IN ("));
    EXPECT_EQ(groups.last(), QStringLiteral(")"));
    // Key 10,000 opens the next statement's first group.
    EXPECT_EQ(lines(10000, 10001, 10001), QStringList({"KOD IN (", "'10000'", ")"}));
}

TEST_F(TransferProcedures, ListsTheColumnsOfATableForACopy)
{
    // The table is made here so that the order of its columns is known; the lists below follow
    // that order.
    Exec(QStringLiteral("ORNEK"),
         QStringLiteral(
             "CREATE TABLE TBLKOLON (INCKEYNO INT IDENTITY(1,1), KOD VARCHAR(5), TUTAR FLOAT, ACIKLAMA VARCHAR(9))"));
    struct Case {
        const char* exclude;
        bool qualify;
        const char* renames;
        const char* expected;
    };
    // Excluded names may be parted by commas, blanks or both, and match in any letter case, as do
    // the renames, one to a line. A rename's right side is put in as it stands, without the
    // table's name even when the others are qualified. If no column is left, the result is empty,
    // without the outer blanks.
    const Case cases[] = {
        {"INCKEYNO", false, "", " KOD,TUTAR,ACIKLAMA "},
        {"inckeyno", true, "kod=YENI.KOD\nTUTAR=TUTAR * 2", " YENI.KOD,TUTAR * 2,TBLKOLON.ACIKLAMA "},
        {"INCKEYNO, KOD ACIKLAMA", true, "", " TBLKOLON.TUTAR "},
        {"INCKEYNO,KOD,TUTAR,ACIKLAMA", false, "", ""},
    };
    for (const auto& item : cases)
        EXPECT_EQ(KolonListesi(QStringLiteral("TBLKOLON"), QLatin1String(item.exclude), item.qualify,
                               QLatin1String(item.renames)),
                  QLatin1String(item.expected))
            << item.exclude;

    SetRedenominationOn(true);
    // Names the columns that hold amounts. With redenomination on, such a column is divided by a
    // million in the list itself, so the copying statement converts while it copies.
    TYTLColumn amounts;
    amounts.AddYTLCol(QStringLiteral("TUTAR"));
    EXPECT_EQ(KolonListesi(QStringLiteral("TBLKOLON"), QStringLiteral("INCKEYNO"), true, {}, &amounts),
              QStringLiteral(" TBLKOLON.KOD,TUTAR/1000000.0,TBLKOLON.ACIKLAMA "));
}

TEST_F(TransferProcedures, GivesTheDayBeforeTheFiscalYearOfTheStoredYear)
{
    Exec(QStringLiteral("VORELK"), QStringLiteral("UPDATE SIRKETLER30 SET PZVYIL = 2025 WHERE SIRKET = 'ORNEK'"));
    // Month 4 gives 31 March 2025, the day before 1 April of the stored year. Months 0 and 1 give
    // the same day, 31 December 2025, so an unset month counts as January.
    for (const auto& [month, day] : {std::pair{0, platform::TDateTime::FromDate(2025, 12, 31)},
                                     {1, platform::TDateTime::FromDate(2025, 12, 31)},
                                     {4, platform::TDateTime::FromDate(2025, 3, 31)}}) {
        Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLMUHAPRM SET BASAY = %1").arg(month));
        // The parameters are kept in a cache, so they are fetched anew after the UPDATE. Otherwise
        // PalsoTarihi() could still work with the month of the pass before.
        erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, true, -1);
        EXPECT_EQ(PalsoTarihi(), platform::DateTimeToStr(day)) << month;
    }
}

TEST_F(TransferProcedures, UpdatesTheTargetsPricesAsNewCardsAreRedenominated)
{
    const QString common = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(STOK_KODU) FROM TBLSTSABIT"));
    const QString copied = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MAX(STOK_KODU) FROM TBLSTSABIT"));
    // The test needs two different cards: common is put into the target beforehand and has to be
    // updated, copied is missing there and has to be inserted.
    ASSERT_NE(common, copied);
    std::cerr << Value("HEDEF", "SELECT DB_NAME()").toStdString() << " "
              << Value("HEDEF", "SELECT COUNT(*) FROM TBLSTSABIT").toStdString() << " "
              << Value("HEDEF", "SELECT COUNT(*) FROM HEDEF..TBLSTSABIT").toStdString() << "\n";
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLSTSABIT SET SATIS_FIAT1 = 2500000, SATIS_FIAT4 = 10000, "
                                                 "ALIS_FIAT1 = 1234567, DOV_ALIS_FIAT = 7"));
    // The 9 must give way to the source's price. YALNIZ exists only in the target and shows
    // whether the update touches cards that it should leave alone.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU, SATIS_FIAT1) VALUES ('%1', 9), "
                                                 "('YALNIZ', 5)")
                                      .arg(common));
    SetRedenominationOn(true);
    QStringList shown;
    StokSabitAktar(QStringLiteral("ORNEK.."), QStringLiteral("HEDEF.."), true, 0, 3,
                   [&shown](const QString& text) { shown << text; });

    // The existing card takes the source's prices divided by their own rounding; the currency price stays.
    EXPECT_EQ(Price("HEDEF", common, "SATIS_FIAT1").toDouble(), 2.5);
    EXPECT_EQ(Price("HEDEF", common, "SATIS_FIAT4").toDouble(), 0.01);
    // 1234567 / 1000000 = 1.234567. Rounding to two places would give 1.23, so the tolerance of
    // 1e-9 shows that the later digits are kept.
    EXPECT_NEAR(Price("HEDEF", common, "ALIS_FIAT1").toDouble(), 1.234567, 1e-9);
    EXPECT_EQ(Price("HEDEF", common, "DOV_ALIS_FIAT").toDouble(), 7.0);
    // A card the source lacks keeps its prices; a new card is divided the same way.
    EXPECT_EQ(Price("HEDEF", "YALNIZ", "SATIS_FIAT1").toDouble(), 5.0);
    EXPECT_EQ(Price("HEDEF", copied, "SATIS_FIAT1").toDouble(), 2.5);
    EXPECT_NEAR(Price("HEDEF", copied, "ALIS_FIAT1").toDouble(), 1.234567, 1e-9);
    // The one card more is YALNIZ. The common card counts once, so it was updated and not inserted
    // a second time.
    EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLSTSABIT").toInt(),
              Value("ORNEK", "SELECT COUNT(*) FROM TBLSTSABIT").toInt() + 1);
    EXPECT_EQ(shown.first(), core::MesajGetir(704, 24));
}

TEST_F(TransferProcedures, KeepsSmallRatesOfTheAzerbaijaniConversion)
{
    // The item together with the year 2005 makes AzerbaycanEskiYil() true, and so selects the
    // conversion tested here.
    session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("AZERBAYCAN"), {});
    session->SetSirketYili(2005);
    const QString small = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(STOK_KODU) FROM TBLSTSABITEK"));
    const QString large = Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MAX(STOK_KODU) FROM TBLSTSABITEK"));
    ASSERT_NE(small, large);
    // One card gets a rate far below the divisor and all the others one above it, so a single copy
    // shows both outcomes.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLSTSABITEK SET F_YEDEK1 = CASE WHEN STOK_KODU = '%1' "
                                                 "THEN 0.0005 ELSE 20000 END")
                                      .arg(small));
    SetRedenominationOn(true);
    StokSabitAktar(QStringLiteral("ORNEK.."), QStringLiteral("HEDEF.."), false, 0, 0, {});
    const auto rate = [this](const QString& code) {
        return Value(QStringLiteral("HEDEF"),
                     QStringLiteral("SELECT F_YEDEK1 FROM TBLSTSABITEK WHERE STOK_KODU = '%1'").arg(code))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(rate(small), 0.0005);
    // 20000 / 5000 = 4. The same division would turn 0.0005 into 0.0000001, so the small rate is
    // carried over undivided.
    EXPECT_DOUBLE_EQ(rate(large), 4.0);
}

TEST_F(TransferProcedures, CopiesTheCustomersATargetLacks)
{
    const QString customers = QStringLiteral("SELECT COUNT(*) FROM TBLCASABIT");
    // With an empty source the counts below would agree even if nothing had been copied.
    ASSERT_GT(Value(QStringLiteral("ORNEK"), customers).toInt(), 0);
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLCASABIT SET RISK_SINIRI = 2000000"));
    // The empty last argument stands for no progress function, which the copy has to accept.
    CariSabitAktar(QStringLiteral("ORNEK.."), QStringLiteral("HEDEF.."), {});
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), customers), Value(QStringLiteral("ORNEK"), customers));
    // Without redenomination the amounts come over as they are.
    EXPECT_EQ(
        Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT MIN(RISK_SINIRI) FROM HEDEF..TBLCASABIT")).toDouble(),
        2000000.0);
    // A second run finds nothing missing and copies nothing twice.
    EXPECT_NO_THROW(CariSabitAktar(QStringLiteral("ORNEK.."), QStringLiteral("HEDEF.."), {}));
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), customers), Value(QStringLiteral("ORNEK"), customers));
    // These four share one signature, so they run from a list in this order. They must not throw;
    // the number of rows is compared for TBLMUPLAN.
    for (const auto copy : {StokMuhDetayAktar, MuhPlanAktar, ProjeAktar, MuhRefAktar})
        EXPECT_NO_THROW(copy(QStringLiteral("ORNEK.."), QStringLiteral("HEDEF.."), {}));
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLMUPLAN")),
              Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLMUPLAN")));
}

TEST_F(TransferProcedures, CopiesARecordFieldByFieldWithoutItsIdentity)
{
    // INCKEYNO is a plain number here and an identity in the target, so the 77 would show up there
    // if it were copied.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("CREATE TABLE TBLKAYNAK (INCKEYNO INT, KOD VARCHAR(9), SIRA_NO INT, "
                                                 "TUTAR FLOAT, NOTU VARCHAR(20));"
                                                 "INSERT INTO TBLKAYNAK VALUES (77, 'K1', 5, 1.5, 'uzun bir not')"));
    Exec(QStringLiteral("ORNEK"), QStringLiteral("CREATE TABLE TBLHEDEF1 (INCKEYNO INT IDENTITY(1,1), KOD VARCHAR(9), "
                                                 "SIRA_NO INT, NOTU VARCHAR(4), TUTAR FLOAT)"));
    data::TXQuery source;
    ASSERT_TRUE(source.RecSQL(QStringLiteral("SELECT * FROM TBLKAYNAK")));
    QStringList errors;
    const ErrorLog log = [&errors](const QString& text) { errors << text; };

    // Fields pair by position: NOTU and TUTAR stand in other places and are not copied.
    const auto copyInto = [&](const QString& table) {
        auto target = std::make_unique<data::TXQuery>();
        target->SetTableName(table);
        target->SetMasterFields(QStringLiteral("KOD"));
        // A condition that is never true returns the table's fields without a row, which is all
        // that FieldCopy needs to add a record.
        target->RecSQL(QStringLiteral("SELECT * FROM TBLHEDEF1 WHERE 1 = 2"));
        FieldCopy(source, *target, false, true, log);
        return target;
    };
    auto plain = copyInto(QStringLiteral("TBLHEDEF1"));
    EXPECT_EQ(plain->FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("K1"));
    EXPECT_EQ(plain->FieldByName(QStringLiteral("INCKEYNO")).AsInteger(), 0);
    // SIRA_NO has the same name and place in both tables and still stays 0 instead of 5: FieldCopy
    // leaves it out, as it does INCKEYNO.
    EXPECT_EQ(plain->FieldByName(QStringLiteral("SIRA_NO")).AsInteger(), 0);
    EXPECT_EQ(plain->FieldByName(QStringLiteral("TUTAR")).AsFloat(), 0.0);
    // Fields that do not pair are passed over without an entry in the log.
    EXPECT_TRUE(errors.isEmpty());

    // A record the target cannot take asks whether to go on; No stops the run, Yes goes on.
    Exec(QStringLiteral("ORNEK"),
         QStringLiteral("DROP TABLE TBLHEDEF1; CREATE TABLE TBLHEDEF1 (INCKEYNO INT "
                        "IDENTITY(1,1), KOD VARCHAR(9), SIRA_NO INT, TUTAR FLOAT, NOTU VARCHAR(4))"));
    QStringList questions;
    int answer = 7;
    family::SetDialogAnswerer([&](const QString& text, int) {
        questions << text;
        return answer;
    });
    data::TXQuery target;
    target.SetTableName(QStringLiteral("TBLHEDEF1"));
    target.SetMasterFields(QStringLiteral("KOD"));
    target.RecSQL(QStringLiteral("SELECT * FROM TBLHEDEF1 WHERE 1 = 2"));
    EXPECT_THROW(FieldCopy(source, target, true, true, log), platform::EAbort);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(core::MesajGetir(-4068, 0) + core::MesajGetir(-603, 0)));
    EXPECT_TRUE(questions[0].contains(QStringLiteral("Hata : ")));
    ASSERT_EQ(errors.size(), 1);
    // The entry begins with the record's key, taken from the field named in SetMasterFields, so
    // that a reader can find the record.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral(" KOD=K1 "))) << errors[0].toStdString();
    answer = core::AnswerYes;
    // Drops the record that the failed copy left unfinished in the query, so that the next copy
    // starts afresh.
    target.Cancel();
    EXPECT_NO_THROW(FieldCopy(source, target, true, true, log));
    // The second copy fails in the same way and is logged too; the answer decides only whether the
    // run goes on.
    EXPECT_EQ(errors.size(), 2);
}

// A set-based write is all or none: alone in a transaction of its own, and within an open transaction under a
// savepoint that undoes only what it wrote, so that the transaction's own work stays.
TEST_F(TransferProcedures, WritesASetAllOrNone)
{
    const auto count = [&] { return Value(QStringLiteral("ORNEK"), "SELECT COUNT(*) FROM TBLCARIPLASIYER"); };
    Exec(QStringLiteral("ORNEK"), "DELETE FROM TBLCARIPLASIYER");
    // With fail set, the same key is inserted twice: the first statement succeeds and the second
    // breaks the key, so there is something to undo. WriteAllOrNone reports this by returning
    // false.
    const auto write = [](data::TXQuery& query, bool fail) {
        return WriteAllOrNone(query, [&] {
            query.Execute("INSERT INTO TBLCARIPLASIYER (PLASIYER_KODU) VALUES ('P1')");
            if (fail)
                query.Execute("INSERT INTO TBLCARIPLASIYER (PLASIYER_KODU) VALUES ('P1')");
        });
    };
    data::TXQuery query;
    EXPECT_FALSE(write(query, true));
    // No P1 is left, so the first insert was undone along with the failed one.
    EXPECT_EQ(count(), "0");
    EXPECT_TRUE(write(query, false));
    EXPECT_EQ(count(), "1");

    Exec(QStringLiteral("ORNEK"), "DELETE FROM TBLCARIPLASIYER");
    data::BeginTransac(query.Connection());
    query.Execute("INSERT INTO TBLCARIPLASIYER (PLASIYER_KODU) VALUES ('P0')");
    EXPECT_FALSE(write(query, true));
    // A rollback of the whole transaction would have ended it and taken P0 along. Only the work
    // since the savepoint may be undone, and the caller can still commit.
    EXPECT_TRUE(query.Connection()->InTransaction());
    data::CommitTransac(query.Connection());
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), "SELECT PLASIYER_KODU FROM TBLCARIPLASIYER"), "P0");
}

} // namespace
