// The statements of every costing method on an Oracle login, and the costs read back from the server's answers.
#include "core/session.h"
#include "costing/all_layer_costs.h"
#include "costing/average_cost.h"
#include "costing/cost_record.h"
#include "costing/layer_cost.h"
#include "costing/price_lookup.h"
#include "costing/valuation_fixture.h"
#include "platform/settings_store.h"
#include "support/oracle_texts.h"
#include "support/recording_server.h"

#include <functional>

namespace costing_test {

namespace {

using namespace costing;
using platform::Variant;
using testing_support::OracleAnswers;
using testing_support::RowSet;

// No database stands behind these tests: the recording server keeps each statement and returns
// prepared rows. They check the text that is sent and the arithmetic on the answers, not what
// Oracle would make of the text.
class OracleValuation : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder is set before the session starts, so that the session finds the temporary
        // settings and not the machine's own. TearDown goes the other way round.
        platform::SetMachineSettingsFolder(settings.Path());
        session = StartValuationSession();
        // The session is started first and switched to Oracle afterwards; the statements of the
        // tests are then written in that dialect.
        session->SetDataBaseType(core::TDataBaseType::dtOracle);
        session->SetDB_UserName(QStringLiteral("ORNEK"));
    }
    void TearDown() override
    {
        EndValuationSession(session);
        platform::SetMachineSettingsFolder(QString());
    }

    testing_support::TempFolder settings;
    testing_support::RecordingServer server;
    // Members are destroyed in reverse order, so the session, declared last, goes before the
    // server and the folder.
    std::unique_ptr<erp::TG_VClass> session;
};

// January in 10 at 5, February in 10 at 7, March out 15, April in 5 at 9, as the Oracle server reports them.
void History(OracleAnswers& answers)
{
    // The same movements in key order for the pass over every stock, and the price list's newest entry.
    answers.Add(QStringLiteral("SELECT MIN(INCKEYNO), MAX(INCKEYNO) FROM TBLSTHAR"),
                RowSet({QStringLiteral("L"), QStringLiteral("H")}, {{Variant(1), Variant(4)}}));
    // The entry flag is a number here, 1 for an entry and 0 for an exit, where the other answers
    // carry the letters 'G' and 'C'.
    const auto keyed = [](bool entry, double quantity, double price, int month) {
        return platform::db::Row{Variant(QStringLiteral("X")), Variant(platform::TDateTime::FromDate(2024, month, 10)),
                                 Variant(entry ? 1 : 0), Variant(quantity), Variant(price)};
    };
    // The rows fit the key range 1 to 4 answered above. They hold the same quantities and prices
    // as the moving average's rows, so all methods work on one history.
    answers.Add(QStringLiteral("ORDER BY INCKEYNO"),
                RowSet({QStringLiteral("STOK_KODU"), QStringLiteral("STHAR_TARIH"), QStringLiteral("G"),
                        QStringLiteral("STHAR_GCMIK"), QStringLiteral("P")},
                       {keyed(true, 10, 5, 1), keyed(true, 10, 7, 2), keyed(false, 15, 8, 3), keyed(true, 5, 9, 4)}));
    // FIYAT1 is the 12 that the price list run expects.
    answers.Add(QStringLiteral("SELECT STOKFIAT.* FROM STOKFIAT"),
                RowSet({QStringLiteral("FIYAT1"), QStringLiteral("FIYAT4"), QStringLiteral("FIYATDOVIZTIPI")},
                       {{Variant(12.0), Variant(0.0), Variant(0)}}));
    // The totals per direction give the balance: 25 - 15 = 10.
    answers.Add(QStringLiteral("SELECT STHAR_GCKOD,SUM(STHAR_GCMIK)"),
                RowSet({QStringLiteral("STHAR_GCKOD"), QStringLiteral("SUMMIK")},
                       {{Variant(QStringLiteral("G")), Variant(25.0)}, {Variant(QStringLiteral("C")), Variant(15.0)}}));
    // The entry quantity and the entry amount of the weighted average.
    answers.Add(QStringLiteral("OR (STHAR_IAF>(1/1000000.0)))"), RowSet({QStringLiteral("S")}, {{Variant(25.0)}}));
    // 165 is 10 x 5 + 10 x 7 + 5 x 9. Divided by the 25 above, it gives the weighted cost of 6.6.
    answers.Add(QStringLiteral("AND (STHAR_HTUR<>'L')"), RowSet({QStringLiteral("S")}, {{Variant(165.0)}}));
    // The movements in date order, for the moving average.
    const auto movement = [](const char* direction, double quantity, double price) {
        // Each row is an ordinary movement of type 'H' with a STHAR_IAF of 0, so no rule for
        // returns, transfers or revaluations comes into play.
        return platform::db::Row{Variant(QLatin1String(direction)), Variant(QStringLiteral("H")), Variant(quantity),
                                 Variant(price), Variant(0.0)};
    };
    // The rows must stay in date order, since the average is carried from row to row: 6 after two
    // entries, 5 x 6 = 30 after the exit, then 75 / 10 = 7.5.
    answers.Add(QStringLiteral("SELECT * FROM STHAR"),
                RowSet({QStringLiteral("STHAR_GCKOD"), QStringLiteral("STHAR_HTUR"), QStringLiteral("STHAR_GCMIK"),
                        QStringLiteral("STHAR_NF"), QStringLiteral("STHAR_IAF")},
                       {movement("G", 10, 5), movement("G", 10, 7), movement("C", 15, 8), movement("G", 5, 9)}));
    // The layers that the stored procedure leaves in its table.
    const auto layer = [](double quantity, double price, int month) {
        return platform::db::Row{Variant(price), Variant(QStringLiteral("G")),
                                 Variant(platform::TDateTime::FromDate(2024, month, 10)), Variant(quantity),
                                 Variant(0.0)};
    };
    // The same two layers answer both FIFO and LIFO, as the procedure does not really run. Both
    // therefore cost (35 + 45) / 10 = 8, and LIFO does not give the 7 it would have on a real
    // history.
    answers.Add(QStringLiteral("FROM OUTTABLE"),
                RowSet({QStringLiteral("FIYAT"), QStringLiteral("Flag"), QStringLiteral("TARIH"),
                        QStringLiteral("MIKTAR"), QStringLiteral("CURFIYAT")},
                       {layer(5, 7, 2), layer(5, 9, 4)}));
    // The database function's unit cost and balance.
    answers.Add(QStringLiteral("AGIRLIKLIORTALAMA("),
                RowSet({QStringLiteral("M"), QStringLiteral("B")}, {{Variant(7.5), Variant(10.0)}}));
}

// One run of a costing method: settings prepares the session, run makes the call, and the rest
// says what to expect. A new method needs a row in the test's table and, if it reads something
// new, an answer in History.
struct Method {
    const char* name;
    std::function<void(erp::TG_VClass&)> settings;
    std::function<double(double& quantity)> run;
    // The unit cost that the answers give; negative where the answers do not fit the method's reads.
    double cost;
    // Statements that must be sent as they stand, keywords in any case (between them, other statements may go).
    QStringList statements;
    // Fragments that some statement must hold.
    QStringList fragments;
};

// For methods that run under the session's settings as they stand.
void Plain(erp::TG_VClass&) {}

double Weighted(double& quantity)
{
    TMaliyetKaydi record;
    return AgirlikliOrtalamaMaliyet(QStringLiteral("X"), quantity, record, BosTarih, Day(12, 31));
}

double Moving(double& quantity)
{
    TMaliyetKaydi record;
    return HareketliOrtalamaMaliyet(QStringLiteral("X"), quantity, record, BosTarih, Day(12, 31));
}

double Monthly(double& quantity)
{
    TMaliyetKaydi record;
    double currencyCost = 0;
    return AylikAgirlikliOrtalamaMaliyet(QStringLiteral("X"), quantity, currencyCost, BosTarih, Day(12, 31), record);
}

// FIFO and LIFO share one signature, so the flag just picks the function. It also decides the
// letter expected in LayerArguments: 'E' for FIFO, 'H' for LIFO.
double Layers(bool fifo, double& quantity)
{
    TMaliyetKaydi record;
    TMaliyetKatmanListesi layers;
    double age = 0;
    return (fifo ? FifoMaliyet : LifoMaliyet)(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), false, 10, 0,
                                              layers, record, false);
}

// This pass takes no stock code and returns a cost for each stock it meets, so the result is
// looked up by code. If X is missing the cost is 0, which fails against the expected 8.
double AllLayers(double& quantity)
{
    const auto costs = AllLayerCosts(true, Day(12, 31), 0, false);
    const auto stock = costs.find(QStringLiteral("X"));
    if (stock == costs.end())
        return 0;
    quantity = stock->quantity;
    return stock->cost;
}

// A price has no balance, so the quantity is set to 0. The 3 is the branch: the statement must ask
// for rows of branch 3 or of -1.
double ListPrice(double& quantity)
{
    int currency = 0;
    double fourth = 0;
    quantity = 0;
    return StokFiyatGetir(QLatin1Char('S'), QStringLiteral("X"), QStringLiteral("C1"), Day(3, 15), 1, currency, {},
                          fourth, false, false, 3, nullptr);
}

// The cost call and the balance call must carry the same arguments, so the text is written once.
// Its closing space is part of the statement that is compared.
const QString FunctionArguments = QStringLiteral("'X','2024-12-01','2024-12-31','H','H',0,'H' ");

// The first argument is a condition inside a string, so its quotes are doubled; the procedure
// receives Stok_Kodu = 'X'. The %1 takes the letter that tells FIFO from LIFO.
const QString LayerArguments = QStringLiteral("'Stok_Kodu = ''X''','2024-12-01','2024-12-31','X',0.0,'%1',0,0,'H','H',"
                                              "'T',0,'H'");

} // namespace

TEST_F(OracleValuation, EveryMethodSpeaksOracleAndReadsTheServersAnswer)
{
    // A cost of -1 marks the currency run, where just the statements are checked. In its two sums
    // the amount columns change places between entries and exits. The end date of the pass over
    // every stock appears as "before 2025-01-01", which takes in the whole of 31 December.
    const Method methods[] = {
        {"weighted", Plain, Weighted, 6.6, {}, {QStringLiteral("NVL(C_YEDEK6")}},
        {"moving", Plain, Moving, 7.5, {}, {QStringLiteral("SELECT * FROM STHAR")}},
        {"monthly by the database function",
         [](erp::TG_VClass& s) { s.SetOzelMaliyet(QLatin1Char('E')); },
         Monthly,
         7.5,
         {QStringLiteral("SELECT AGIRLIKLIORTALAMA('M',") + FunctionArguments +
          QStringLiteral("\n),\nAGIRLIKLIORTALAMA('B',") + FunctionArguments + QStringLiteral("\n)\nFROM dual")},
         {}},
        {"monthly in currency mode",
         [](erp::TG_VClass& s) { s.SetDovizli_Muhasebe(QLatin1Char('I')); },
         Monthly,
         -1,
         {},
         {QStringLiteral("SELECT SUM(DECODE(STHAR_GCKOD,'G',FIRMA_DOVTUT,-1*FIRMA_DOVMAL)) FROM STHAR WHERE"),
          QStringLiteral("SELECT SUM(DECODE(STHAR_GCKOD,'G',FIRMA_DOVMAL,-1*FIRMA_DOVTUT)) FROM STHAR WHERE")}},
        {"FIFO",
         Plain,
         [](double& quantity) { return Layers(true, quantity); },
         8,
         {QStringLiteral("Begin LIFOFIFO (") + LayerArguments.arg(QLatin1Char('E')) + QStringLiteral("); End;"),
          QStringLiteral("SELECT * FROM OUTTABLE ORDER BY STOKKODU, TARIH")},
         {}},
        {"LIFO",
         Plain,
         [](double& quantity) { return Layers(false, quantity); },
         8,
         {QStringLiteral("Begin LIFOFIFO (") + LayerArguments.arg(QLatin1Char('H')) + QStringLiteral("); End;")},
         {}},
        {"FIFO over every stock",
         Plain,
         AllLayers,
         8,
         {},
         {QStringLiteral("NVL(STHAR_HTUR,  CHR(0) )  <> 'E'"), QStringLiteral("STHAR_TARIH < '2025-01-01'")}},
        {"price list",
         Plain,
         ListPrice,
         12,
         {},
         {QStringLiteral("AND STOKFIAT.BASTAR <= '2024-03-15'"),
          QStringLiteral("AND ((STOKFIAT.SUBE_KODU=3) OR(STOKFIAT.SUBE_KODU=-1))")}},
    };
    OracleAnswers answers;
    History(answers);
    // One set of answers serves every row of the table, so an answer changed for one method can
    // change the cost of another.
    server.oracleAnswer = answers;
    for (const Method& method : methods) {
        // Names the method in each failure message, since all of them share the checks below.
        SCOPED_TRACE(method.name);
        method.settings(*session);
        // Forgets what earlier methods and the settings have sent, so that a statement of one
        // method cannot satisfy the expectations of the next.
        server.ClearSent();
        double quantity = 0;
        const double cost = method.run(quantity);
        if (method.cost >= 0) {
            EXPECT_NEAR(cost, method.cost, 1e-9);
        }
        const QStringList sent = server.SentTexts();
        // An empty text means that no batch was found to be in SQL Server's dialect alone.
        EXPECT_EQ(testing_support::SqlServerOnlyBatches(sent), QString());
        // The data layer writes the keywords in upper case and wraps an executed block with its query information.
        const QString all = sent.join(QLatin1Char('\n'));
        for (const QString& statement : method.statements)
            EXPECT_TRUE(all.contains(statement, Qt::CaseInsensitive)) << statement.toStdString() << "\n"
                                                                      << sent.join('\n').toStdString();
        for (const QString& fragment : method.fragments)
            EXPECT_TRUE(all.contains(fragment, Qt::CaseInsensitive)) << fragment.toStdString() << "\n"
                                                                     << sent.join('\n').toStdString();
        // The right wording is not enough: each batch must also have gone out as Oracle's,
        // whatever the method.
        for (const auto& batch : server.Sent())
            EXPECT_EQ(batch.kind, platform::db::ServerKind::Oracle) << batch.sql.toStdString();
        // The methods share one session, so the two settings that rows change are put back here. A
        // row that changes another setting needs it restored here too, or the later rows would run
        // under it.
        session->SetOzelMaliyet(QLatin1Char('H'));
        session->SetDovizli_Muhasebe(QLatin1Char('T'));
    }
}

} // namespace costing_test
