// Redenomination: the column expressions by rounding kind and database, the per-table column map, and the
// table of columns that the new-year copy converts, run on the server.
#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"
#include "transfer/company_fixture.h"

#include "core/custom_params.h"
#include "data/query.h"

namespace {

using namespace transfer;
using core::TDataBaseType;

// Compares the SQL text that the redenomination helpers build with literal expectations, then runs
// the table statements on the server. The helpers depend on three pieces of shared state: the
// on/off switch, the session's database type and the program parameter that Azerbaijani() adds.
// Tests set these before each call, and a statement is built for whichever type is set at that
// moment. TearDown puts the switch off again, so that a test which turned it on does not change
// the next one.
class Redenomination : public transfer_test::CompanyFixture {
protected:
    void TearDown() override
    {
        SetRedenominationOn(false);
        CompanyFixture::TearDown();
    }
    void Azerbaijani() { session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("AZERBAYCAN"), {}); }
};

TEST_F(Redenomination, DividesAColumnByEachRoundingKindOnEachDatabase)
{
    struct Case {
        TDataBaseType database;
        short kind;
        const char* expression;
    };
    // Kind 0 rounds, 1 cuts off, 2 rounds up by adding 0.009 before cutting; 5 behaves as 2, and 3
    // and -1 divide without rounding. For 1234567 the quotient is 1.234567: kinds 0 and 1 give
    // 1.23, kind 2 cuts 1.243567 to 1.24. Oracle needs TRUNC where SQL Server takes a third
    // argument to ROUND.
    const Case cases[] = {
        {TDataBaseType::dtMsSQL, 0, "ROUND(TUTAR/1000000.0,2)"},
        {TDataBaseType::dtMsSQL, 1, "ROUND(TUTAR/1000000.0,2,1)"},
        {TDataBaseType::dtMsSQL, 2, "ROUND((TUTAR/1000000.0)+0.009,2,1)"},
        {TDataBaseType::dtMsSQL, 5, "ROUND((TUTAR/1000000.0)+0.009,2,1)"},
        {TDataBaseType::dtMsSQL, 3, "TUTAR/1000000.0"},
        {TDataBaseType::dtMsSQL, -1, "TUTAR/1000000.0"},
        {TDataBaseType::dtOracle, 0, "ROUND(TUTAR/1000000.0,2)"},
        {TDataBaseType::dtOracle, 1, "TRUNC(TUTAR/1000000.0,2)"},
        {TDataBaseType::dtOracle, 2, "TRUNC((TUTAR/1000000.0)+0.009,2)"},
        {TDataBaseType::dtOracle, -1, "TUTAR/1000000.0"},
    };
    for (const auto& item : cases) {
        session->SetDataBaseType(item.database);
        // With the switch off, the column name comes back bare whatever the kind.
        SetRedenominationOn(false);
        EXPECT_EQ(YTLExpression(QStringLiteral("TUTAR"), item.kind), QStringLiteral("TUTAR"));
        SetRedenominationOn(true);
        EXPECT_EQ(YTLExpression(QStringLiteral("TUTAR"), item.kind), QLatin1String(item.expression))
            << int(item.database) << " " << item.kind;
    }
    // The last case left the session on Oracle.
    session->SetDataBaseType(TDataBaseType::dtMsSQL);
    Azerbaijani();
    // The parameter lowers the divisor from 1000000 to 5000, and the expressions follow it.
    EXPECT_EQ(YTLBolen(), 5000.0);
    EXPECT_EQ(YTLExpression(QStringLiteral("TUTAR"), 0), QStringLiteral("ROUND(TUTAR/5000.0,2)"));
}

TEST_F(Redenomination, MapsTheColumnsOfATableToTheirExpressions)
{
    session->SetDataBaseType(TDataBaseType::dtOracle);
    SetRedenominationOn(true);
    TYTLColumn columns;
    // Names are trimmed and upper-cased on entry, and a column added without an expression gets
    // the plain division, unrounded.
    columns.AddYTLCol(QStringLiteral(" Tutar "));
    // A given expression is trimmed and upper-cased too, and its IsNull becomes NVL because the
    // session is on Oracle.
    columns.AddYTLCol(QStringLiteral("kdv"), QStringLiteral(" IsNull(kdv,0)/2"));
    columns.AddYTLCol(QString());
    EXPECT_EQ(columns.GetYTLFld(QStringLiteral("sthar.tutar")), QStringLiteral("TUTAR/1000000.0"));
    EXPECT_EQ(columns.GetYTLFld(QStringLiteral("KDV")), QStringLiteral("NVL(KDV,0)/2"));
    // Only the first qualifier is taken away, and an unmapped name comes back as given.
    EXPECT_EQ(columns.GetYTLFld(QStringLiteral("A.B.TUTAR")), QStringLiteral("A.B.TUTAR"));
    EXPECT_EQ(columns.GetYTLFld(QStringLiteral("Miktar")), QStringLiteral("Miktar"));
    // The switch is also looked at when reading, so a filled map gives plain names once it is off.
    SetRedenominationOn(false);
    EXPECT_EQ(columns.GetYTLFld(QStringLiteral("TUTAR")), QStringLiteral("TUTAR"));

    // A map filled while the switch is off maps each column to itself.
    TYTLColumn plain;
    plain.AddYTLCol(QStringLiteral("TUTAR"));
    SetRedenominationOn(true);
    EXPECT_EQ(plain.GetYTLFld(QStringLiteral("TUTAR")), QStringLiteral("TUTAR"));
    columns.Clear();
    EXPECT_EQ(columns.GetYTLFld(QStringLiteral("TUTAR")), QStringLiteral("TUTAR"));
}

TEST_F(Redenomination, ConvertsTheListedTablesOfACompanyInPlace)
{
    const auto& tables = YTLTablolar();
    // The indexes used below depend on the order of this list, so a table inserted in the middle
    // shifts them.
    ASSERT_EQ(tables.size(), 44u);
    EXPECT_EQ(tables[4].Name, QStringLiteral("BNKTEMTRA"));
    EXPECT_EQ(tables[4].SetCol,
              QStringLiteral("KOMTUTAR=ROUND(KOMTUTAR/1000000,2),DAMGATUTAR=ROUND(DAMGATUTAR/1000000,2)"));
    EXPECT_EQ(tables[17].SetCol, QStringLiteral("BIRIMMALIYET=BIRIMMALIYET/1000000"));
    EXPECT_EQ(tables[43].Name, QStringLiteral("CRMPAZAKT"));

    Azerbaijani();
    session->SetDataBaseType(TDataBaseType::dtOracle);
    // The list's 1000000 is replaced by the divisor in force, here 5000.0. Rows with a currency
    // type above 0 keep their amount, and a null type counts as 0.
    EXPECT_EQ(YTLTableStatement(tables[0], QStringLiteral("HEDEF.")),
              QStringLiteral("UPDATE HEDEF.BNKGKSSABIT SET TUTAR=(CASE WHEN NVL(DOVTIP,0)<=0 THEN "
                             "ROUND(TUTAR/5000.0,2) ELSE TUTAR END)"));
    session->SetDataBaseType(TDataBaseType::dtMsSQL);

    // Every statement whose table the company has is one the server accepts (the company may lack a column of
    // it, which the copy reports and passes over), and it divides.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLSTSABIT SET ALIS_FIAT1 = 0"));
    int run = 0;
    for (const auto& table : tables) {
        data::TXQuery probe;
        try {
            // The condition returns no rows but still makes the server resolve the table name, so
            // an exception here means that the company lacks the table.
            probe.RecSQL(QStringLiteral("Select * From ORNEK..") + table.Name + QStringLiteral(" Where 1 = 2"));
        } catch (const platform::Exception&) {
            continue;
        }
        try {
            data::TXQuery update;
            update.Execute(YTLTableStatement(table, QStringLiteral("ORNEK..")));
            ++run;
        } catch (const platform::Exception& failure) {
            EXPECT_TRUE(failure.Message().contains(QStringLiteral("Invalid column name")))
                << table.Name.toStdString() << ": " << failure.Message().toStdString();
        }
    }
    // Keeps the loop from passing when nearly all tables were skipped.
    EXPECT_GT(run, 3);
    // The loop may already have divided this column, so the value is set afresh: 25000 / 5000 = 5.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLCASABIT SET RISK_SINIRI = 25000"));
    data::TXQuery update;
    update.Execute(YTLTableStatement(tables[6], QStringLiteral("ORNEK..")));
    EXPECT_EQ(Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT MAX(RISK_SINIRI) FROM TBLCASABIT")).toDouble(),
              5.0);
}

} // namespace
