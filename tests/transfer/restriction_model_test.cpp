// The restriction and sort editor's rows: their SQL and readable texts, the checks of typed values, and the XML
// that keeps them.
#include "transfer/base/restriction_model.h"
#include "transfer/company_fixture.h"

#include "core/sql_dialect.h"
#include "data/query.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"

namespace {

using namespace transfer;
using core::TFieldType;

// Fills restriction models row by row or from XML and compares the SQL, the readable text and the
// sort text they produce. Activate gives a model its columns and types, and has to come before
// rows are added or loaded. A typed value is kept as entered and checked when SQLTxt builds the
// condition, so a bad value shows up there and not in AddFilter. The types decide the quoting, and
// the optional prefix goes before each column name. One test runs the finished condition on the
// server to show that it selects the right row.
const std::vector<RestrictionField> Fields = {{"C", TFieldType::ftInteger},  {"A", TFieldType::ftInteger},
                                              {"B", TFieldType::ftInteger},  {"S", TFieldType::ftString},
                                              {"D", TFieldType::ftDateTime}, {"M", TFieldType::ftBCD}};

RestrictionModel Activated(const QString& prefix = {})
{
    RestrictionModel model;
    model.Activate(Fields, {}, prefix);
    return model;
}

// C = 3, then not ( A = 1 or B = 2 ).
void FillNestedRows(RestrictionModel& model)
{
    // An activated model already has one empty row, and this filter fills it, so the row appended
    // next is number 2.
    model.AddFilter(QStringLiteral("C"), otEquals, QStringLiteral("3"), {});
    model.AppendRow();
    // Storing an opening bracket adds its closing row by itself. The two rows inserted below
    // therefore land inside the pair and push the closing bracket from 3 to 5.
    model.StoreField(2, QStringLiteral("("));
    // The model takes the readable words, değil for not and veya for or, and writes the SQL words
    // in their place.
    model.StoreNot(2, QStringLiteral("değil"));
    model.InsertRow(3);
    model.StoreField(3, QStringLiteral("A"));
    model.StoreOperator(3, otEquals);
    model.StoreValue(3, ColValue1, QStringLiteral("1"));
    model.InsertRow(4);
    model.StoreField(4, QStringLiteral("B"));
    model.StoreOperator(4, otEquals);
    model.StoreValue(4, ColValue1, QStringLiteral("2"));
    model.StoreAndOr(4, QStringLiteral("veya"));
}

TEST(RestrictionModel, BuildsTheConditionOfItsRows)
{
    auto model = Activated(QStringLiteral("PREFIX"));
    // The single empty row counts as no condition, so both texts are empty.
    EXPECT_EQ(model.SQLTxt(), QString());
    EXPECT_EQ(model.UserSQLTxt(), QString());
    model.AddFilter(QStringLiteral("A"), otEquals, QStringLiteral("1"), {});
    model.AddFilter(QStringLiteral("S"), otLike, QStringLiteral("X%"), {});
    // The integer goes in bare and the string in quotes; rows are joined by "and" unless told
    // otherwise.
    EXPECT_EQ(model.SQLTxt(), QStringLiteral("PREFIX.A = 1 and PREFIX.S like 'X%'"));
    EXPECT_EQ(model.UsedFldNames(), QStringLiteral("PREFIX.A\r\nPREFIX.S"));

    auto nested = Activated();
    FillNestedRows(nested);
    // Four rows were filled or added by hand; the fifth is the closing bracket that came with the
    // opening one.
    ASSERT_EQ(nested.RowCount(), 5);
    EXPECT_EQ(nested.Cell(5, ColField).text, QStringLiteral(")"));
    EXPECT_EQ(nested.SQLTxt(), QStringLiteral("C = 3 and  not (A = 1 or B = 2)"));
    EXPECT_TRUE(nested.UserSQLTxt().startsWith(QStringLiteral("C ")));
    EXPECT_TRUE(nested.UserSQLTxt().contains(QStringLiteral(" ve  değil (A ")));

    struct Case {
        const char* field;
        TOperatorType op;
        const char* value1;
        const char* value2;
        QString expected;
    };
    // A list for "in" keeps its spacing as typed and gets only the brackets. The null tests take
    // no value, a row without an operator gives the bare column name, and an empty second date of
    // a range becomes ''.
    const Case cases[] = {
        {"S", otIn, "'A','B'", "", QStringLiteral("S in ('A','B')")},
        {"A", otIn, " 1, -2 ,3.5", "", QStringLiteral("A in ( 1, -2 ,3.5)")},
        {"A", otNull, "", "", QStringLiteral("A is null")},
        {"S", otNotNull, "", "", QStringLiteral("S is not null")},
        {"M", otEquals, "12", "", QStringLiteral("M = ")},
        {"A", otNone, "", "", QStringLiteral("A")},
        {"D", otBetween, "05.01.2024", "",
         QStringLiteral("D between ") + core::Trnk(core::DBDateStr(platform::StrToDate("05.01.2024"))) +
             QStringLiteral(" and ''")},
    };
    for (const auto& item : cases) {
        auto single = Activated();
        single.AddFilter(QLatin1String(item.field), item.op, QString::fromUtf8(item.value1),
                         QLatin1String(item.value2));
        EXPECT_EQ(single.SQLTxt(), item.expected) << item.field << " " << item.op;
    }
}

TEST(RestrictionModel, RefusesValuesThatWouldChangeTheStatement)
{
    struct Case {
        const char* field;
        TOperatorType op;
        const char* value;
    };
    // Each value fails to be what its column needs: a single number, a list of numbers, a list of
    // quoted strings, or a date.
    const Case refused[] = {{"A", otEquals, "1 OR 1=1"}, {"A", otEquals, "1;DROP TABLE X"}, {"A", otIn, "1) OR (1=1"},
                            {"S", otIn, "'A' OR 'B'"},   {"S", otIn, "'A''); --"},          {"D", otEquals, "yarın"}};
    for (const auto& item : refused) {
        auto model = Activated();
        model.AddFilter(QLatin1String(item.field), item.op, QString::fromUtf8(item.value), {});
        // AddFilter above accepts the value without complaint; the exception comes only when the
        // statement is built.
        EXPECT_THROW(model.SQLTxt(), platform::EConvertError) << item.value;
    }
    // A value loaded from stored XML is checked the same way.
    auto loaded = Activated();
    loaded.SetXMLData(QStringLiteral("<?xml version=\"1.0\"?><METADATA><WHERE><ROW FLD=\"A\" SLFD=\"A\" OP=\"0\" "
                                     "VAL1=\"1 OR 1=1\" VAL2=\"\"/></WHERE><ORDER/></METADATA>"));
    EXPECT_THROW(loaded.SQLTxt(), platform::EConvertError);
}

TEST(RestrictionModel, KeepsItsRowsAsXml)
{
    auto empty = Activated();
    // An untouched model still writes its one empty row, without an operator attribute.
    EXPECT_EQ(empty.XMLData(), QStringLiteral("<?xml version=\"1.0\"?><METADATA><WHERE><ROW FLD=\"\" SLFD=\"\" "
                                              "VAL1=\"\" VAL2=\"\"/></WHERE><ORDER/></METADATA>"));

    auto model = Activated(QStringLiteral("T"));
    FillNestedRows(model);
    // The value holds the characters that XML has to escape, so the round trip below also proves
    // the escaping.
    model.AddFilter(QStringLiteral("S"), otLike, QStringLiteral("<a & \"b\">%"), {});
    // Sort rows count through the columns in alphabetical order, not in the order of Fields: 0 is
    // A and 3 is D. The last argument is the direction, 1 ascending and 2 descending. The text
    // follows the row order, so A comes first although it was set second.
    model.SetSortRow(3, true, 2);
    model.SetSortRow(0, true, 1);
    const QString xml = model.XMLData();
    EXPECT_FALSE(xml.contains(QLatin1Char('\n')));
    EXPECT_EQ(model.OrderTxt(), QStringLiteral("T.A , T.D DESC"));
    EXPECT_EQ(model.UserOrderTxt(), QStringLiteral("A , D (Azalan)"));

    auto restored = Activated(QStringLiteral("T"));
    restored.SetXMLData(xml);
    // Loading is not an edit, so the model does not report a change.
    EXPECT_FALSE(restored.DataChanged());
    EXPECT_EQ(restored.RowCount(), model.RowCount());
    EXPECT_EQ(restored.SQLTxt(), model.SQLTxt());
    EXPECT_EQ(restored.OrderTxt(), model.OrderTxt());
    EXPECT_EQ(restored.XMLData(), xml);
    for (int row = 1; row <= model.RowCount(); ++row)
        for (int column = ColAndOr; column <= ColValue2; ++column) {
            // The tag holds the code behind a cell and the text what the user sees; comparing the
            // SQL alone would miss a cell that shows the wrong word.
            EXPECT_EQ(restored.Cell(row, column).tag, model.Cell(row, column).tag) << row << "/" << column;
            EXPECT_EQ(restored.Cell(row, column).text, model.Cell(row, column).text) << row << "/" << column;
        }
    auto full = Activated(QStringLiteral("T"));
    full.SetFullData(model.FullData());
    EXPECT_EQ(full.SQLTxt(), model.SQLTxt());
    // Text that is not in the stored form empties the conditions and the sorting without an
    // exception, unlike the damaged XML further down.
    full.SetFullData(QStringLiteral("A = 1"));
    EXPECT_EQ(full.SQLTxt(), QString());
    EXPECT_EQ(full.OrderTxt(), QString());

    // A column found only by its description comes back by FLD.
    RestrictionModel described;
    // The descriptions run parallel to Fields, so Birinci, the second, stands for A. SLFD names a
    // column that the model does not have, which leaves FLD to find it.
    described.Activate(Fields, {"Sayı C", "Birinci", "İkinci", "Metin", "Tarih", "Tutar"}, {});
    described.SetXMLData(QStringLiteral("<?xml version=\"1.0\"?><METADATA><WHERE><ROW FLD=\"Birinci\" SLFD=\"ESKI\" "
                                        "OP=\"3\" VAL1=\"4\" VAL2=\"\"/></WHERE><ORDER/></METADATA>"));
    EXPECT_EQ(described.SQLTxt(), QStringLiteral("A > 4"));

    // Damaged XML and a number that is not one are errors the caller sees; the rows are emptied first.
    EXPECT_THROW(restored.SetXMLData(QStringLiteral("<?xml version=\"1.0\"?><METADATA><WHERE><ROW FLD=\"A\"")),
                 platform::Exception);
    // The failed load does not bring the old rows back; one empty row remains and the model stays
    // usable.
    EXPECT_EQ(restored.RowCount(), 1);
    EXPECT_EQ(restored.SQLTxt(), QString());
    // AO has to be a number in the XML, and the readable word "ve" is refused.
    EXPECT_THROW(restored.SetXMLData(QStringLiteral("<METADATA><WHERE><ROW AO=\"ve\" FLD=\"A\"/></WHERE></METADATA>")),
                 platform::EConvertError);
}

class RestrictionOnServer : public transfer_test::CompanyFixture {};

TEST_F(RestrictionOnServer, GivesAConditionTheServerAccepts)
{
    // The condition is C = 3, not (A = 1 or B = 2), and S in ('Y','X2'). The first row falls out
    // by A = 1, the third by B = 2 although its S matches, and the fourth by C = 4, which leaves
    // only the second.
    Exec(QStringLiteral("ORNEK"),
         QStringLiteral("CREATE TABLE TBLKISIT (C INT, A INT, B INT, S VARCHAR(10), D DATETIME);"
                        "INSERT INTO TBLKISIT VALUES (3, 1, 0, 'X1', '2024-01-10'), "
                        "(3, 5, 5, 'Y', '2024-01-10'), (3, 0, 2, 'X2', NULL), (4, 1, 1, 'X', NULL)"));
    data::TXQuery fields;
    // No rows are wanted, only the names and types of the columns, from which the model is
    // activated.
    fields.SetSQL(QStringLiteral("SELECT * FROM TBLKISIT WHERE 1 = 2"));
    RestrictionModel model;
    model.Activate(fields, {}, QStringLiteral("TBLKISIT"));
    FillNestedRows(model);
    model.AddFilter(QStringLiteral("S"), otIn, QStringLiteral("'Y','X2'"), {});
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLKISIT WHERE ") + model.SQLTxt());
    EXPECT_EQ(query.Fields(0).AsInteger(), 1) << model.SQLTxt().toStdString();
}

} // namespace

namespace {

TEST(RestrictionModel, KeepsFixedRowsInPlace)
{
    auto model = Activated();
    model.SetFixFldList({QStringLiteral("A")});
    model.AddFilter(QStringLiteral("A"), otEquals, QStringLiteral("1"), {});
    model.AddFilter(QStringLiteral("B"), otEquals, QStringLiteral("2"), {});
    model.AddFilter(QStringLiteral("A"), otEquals, QStringLiteral("3"), {});
    // Only the first row of a fixed column is fixed; it cannot move, be deleted, or lose its field.
    EXPECT_FALSE(model.RowFree(1));
    EXPECT_TRUE(model.RowFree(3));
    // Row 2 may not move up because that would push the fixed row 1 out of its place.
    EXPECT_FALSE(model.CanMoveUp(2));
    EXPECT_FALSE(model.CanMoveDown(1));
    EXPECT_TRUE(model.CanMoveUp(3));
    // Deleting a fixed row is ignored without an error, hence the unchanged count.
    model.DeleteRow(1);
    EXPECT_EQ(model.RowCount(), 3);
    // Clearing a fixed row takes its operator but leaves its field.
    model.ClearRow(1, ColAndOr);
    EXPECT_EQ(model.Cell(1, ColField).text, QStringLiteral("A"));
    EXPECT_EQ(model.Cell(1, ColOperator).tag, 0);
    // A fixed row without an operator is not in use, so the next row opens the condition.
    EXPECT_EQ(model.SQLTxt(), QStringLiteral("B = 2 and A = 3"));
    // Row 3 changes places with row 2, which is allowed because neither is fixed.
    model.MoveRow(3, -1);
    EXPECT_EQ(model.SQLTxt(), QStringLiteral("A = 3 and B = 2"));
    model.DeActivate();
    EXPECT_FALSE(model.Activated());
    EXPECT_EQ(model.SQLTxt(), QString());
}

} // namespace
