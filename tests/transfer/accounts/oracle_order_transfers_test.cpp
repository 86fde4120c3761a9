// The statements of the order-side transfers on an Oracle login: the target's tables behind its schema prefix,
// "||" between texts and no construct that only SQL Server accepts.
#include "transfer/accounts/contract_transfer.h"
#include "transfer/accounts/file_transfer.h"
#include "transfer/accounts/master_data_check.h"
#include "transfer/accounts/order_transfer.h"
#include "transfer/accounts/planning_transfer.h"
#include "transfer/accounts/reservation_transfer.h"
#include "transfer/accounts/work_order_transfer.h"

#include "transfer/oracle_company_fixture.h"

#include <functional>

namespace {

using namespace transfer;
using namespace transfer::accounts;

// An open customer order with one line, a work order with a recipe row, and an open contract.
const char* const Documents = R"(
    INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, BRUTTUTAR)
    VALUES (0, '6', 'S1', 'C1', '20240601', 0, 50)
    INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STRA_SIPKONT, STHAR_GCMIK, STHAR_GCKOD,
                            STHAR_TARIH, STHAR_BF, STHAR_NF, STHAR_HTUR, FIRMA_DOVTUT, SUBE_KODU)
    VALUES ('X', 'S1', '6', 'C1', 1, 10, 'C', '20240601', 5, 5, 'H', 4, 0)
    INSERT INTO TBLISEMRI (ISEMRINO, TARIH, STOK_KODU, MIKTAR, KAPALI, SUBEKODU)
    VALUES ('I1', '20240601', 'X', 5, 'H', 0)
    INSERT INTO TBLISEMRIREC (ISEMRINO, HAM_KODU, MIKTAR) VALUES ('I1', 'Y', 2)
    INSERT INTO TBLBAGLANTI (BAGLANTINO, CARI_KOD, TIPI, STATUS, BASTAR, TUTAR) VALUES (5, 'C1', 'A', 'A', '20240101', 100))";

// The reservation engine's work tables, which an Oracle company schema holds.
const char* const WorkTables = R"(
    CREATE TABLE TMP_MAMULREZERVASYON (STOK_KODU VARCHAR(35), YAPKOD VARCHAR(15), FISNO VARCHAR(15), SIRA SMALLINT,
        GIRDEPO SMALLINT, DEPO_ISMI VARCHAR(20), STHAR_GCMIK DECIMAL(28,8), CIKDEPO SMALLINT, STHAR_SIPNUM VARCHAR(15),
        STRA_SIPKONT SMALLINT, STHAR_CARIKOD VARCHAR(15), KENDIDEPO VARCHAR(10), TIP SMALLINT, INCKEYNO INT)
    CREATE TABLE TMP_MAMULREZERVASYON2 (STOK_KODU2 VARCHAR(35), YAPKOD2 VARCHAR(15), STOK_KODU VARCHAR(35),
        YAPKOD VARCHAR(15), FISNO VARCHAR(15), SIRA SMALLINT, GIRDEPO SMALLINT, STHAR_GCMIK DECIMAL(28,8),
        CIKDEPO SMALLINT, FISNO2 VARCHAR(15), STRA_SIPKONT SMALLINT, TIP SMALLINT, STOK_ADI VARCHAR(100),
        STHAR_TESTAR DATETIME, STHAR_GCMIK2 DECIMAL(28,8), FIRMA_DOVTUT DECIMAL(28,8), F_YEDEK3 DECIMAL(28,8),
        MAS_PROJE_KODU VARCHAR(15), SIP_INCKEYNO INT))";

using Run = std::function<void(const TargetCompany&, Progress, ErrorLog)>;

// One transfer and the text that proves it reached the target. The fragment is matched without
// regard to case, as a plain substring, so column order and spacing within it count.
struct Case {
    const char* name;
    // Hides the differing constructors behind one signature, so that a single loop can run them
    // all. A callable that has no use for the error log leaves that parameter unnamed.
    Run run;
    // What some statement of the run must hold; sent on the target's own login when it names no schema.
    const char* fragment;
};

// The sample order, work order and contract are dated in 2024, on or before this day.
const platform::TDateTime BaseDate = platform::TDateTime::FromDate(2024, 12, 31);

// Runs the order transfer for either orders or offers. Its question is answered yes each time,
// because a run answered no writes nothing and the expected INSERT would never be sent.
void Orders(OrderDocuments documents, const TargetCompany& target, Progress progress)
{
    OrderTransferOptions options;
    options.documents = documents;
    options.baseDate = BaseDate;
    OrderTransfer(options, target, std::move(progress), [](const QString&) { return true; }).Run();
}

// Goes beyond the kinds chosen in the master-data check's own tests, adding for example flexible
// codes, the chart of accounts and user groups, so that their statements are sent in the Oracle
// dialect too. The price update does not count as a choice by itself, but here it runs beside the
// others.
MasterDataOptions Everything()
{
    MasterDataOptions options;
    options.banks = options.customers = options.salesmen = options.flexibleCodes = options.stocks = true;
    options.stockAccountDetails = options.chartOfAccounts = options.projects = options.referenceCodes = true;
    options.productTrees = options.barcodes = options.users = options.userGroups = true;
    options.costMainGroups = options.costGroupCodes = options.updatePrices = true;
    return options;
}

using OracleOrderTransfers = transfer_test::OracleCompanyFixture;

// Runs the transfers one after another on one prepared state and checks three things for each: no
// exception, the expected fragment among the sent statements, and an empty error list.
TEST_F(OracleOrderTransfers, EachTransferSpeaksOracle)
{
    // The order, offer and reservation entries drop the error log, so for them a failure shows
    // only as an exception or a missing fragment.
    const Case cases[] = {
        {"orders", [](const TargetCompany& t, Progress p, ErrorLog) { Orders(OrderDocuments::Orders, t, p); },
         "INSERT INTO HEDEF.TBLSIPAMAS"},
        {"offers", [](const TargetCompany& t, Progress p, ErrorLog) { Orders(OrderDocuments::Offers, t, p); },
         "INSERT INTO HEDEF.TBLTEKLIFMAS"},
        {"work orders",
         [](const TargetCompany& t, Progress p, ErrorLog e) { WorkOrderTransfer(BaseDate, t, p, e).Run(); },
         "UPDATE HEDEF.TBLISEMRIREC SET UST_RECETE_ID"},
        {"files", [](const TargetCompany& t, Progress p, ErrorLog e) { FileTransfer(false, t, p, e).Run(); }, "HEDEF."},
        {"master data",
         [](const TargetCompany& t, Progress p, ErrorLog e) { MasterDataCheck(Everything(), t, p, e).Run(); },
         "ALTER TRIGGER HEDEF.ZQT_CASABITI DISABLE"},
        {"contracts", [](const TargetCompany& t, Progress p, ErrorLog e) { ContractTransfer(BaseDate, t, p, e).Run(); },
         "INSERT INTO TBLBAGLANTI (BAGLANTINO, CARI_KOD, TIPI, STATUS, BASTAR, BITTAR, TUTAR"},
        {"planning", [](const TargetCompany& t, Progress p, ErrorLog e) { PlanningTransfer(BaseDate, t, p, e).Run(); },
         "HEDEF."},
        {"reservations", [](const TargetCompany& t, Progress p, ErrorLog) { ReservationTransfer(t, p).Run(); },
         "HEDEF."},
    };
    // Prepared once, before the loop, and not rebuilt between cases. The documents go to the
    // source alone, while the work tables are created for the source and for HEDEF.
    State(QLatin1String(Documents));
    State(QLatin1String(WorkTables));
    State(QStringLiteral("HEDEF"), QLatin1String(WorkTables));
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // An exception is recorded as a failure of this case only, and the cases after it still
        // run.
        try {
            item.run(
                Target(), [](const QString&) {}, [this](const QString& text) { errors << text; });
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        const QString fragment = QLatin1String(item.fragment);
        // Without the schema prefix the text alone cannot tell source from target, so the login
        // decides. The contract INSERT names plain TBLBAGLANTI and must therefore have been sent
        // on HEDEF, while "INSERT INTO HEDEF.TBLSIPAMAS" skips this loop.
        if (!fragment.contains(QLatin1String("HEDEF.")))
            for (const auto& batch : server.Sent()) {
                if (batch.sql.contains(fragment, Qt::CaseInsensitive)) {
                    EXPECT_EQ(batch.database, QStringLiteral("HEDEF")) << batch.sql.toStdString();
                }
            }
        const QString sent = Sent();
        // Also covers the loop above, which passes silently when no batch holds the fragment.
        EXPECT_TRUE(sent.contains(QLatin1String(item.fragment), Qt::CaseInsensitive)) << item.fragment << "\n"
                                                                                      << sent.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // The list is shared by the cases, so a message left in it would fail the next ones as
        // well.
        errors.clear();
    }
}

} // namespace
