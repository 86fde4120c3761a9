// The order transfer and the master-data check grow in proportion to what they carry: ten times the order lines,
// and ten times the master records, take at most 12 times as long. Prints the times and ratios; exits 1 when one
// is above.
#include "app/company_setup.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"
#include "transfer/accounts/master_data_check.h"
#include "transfer/accounts/order_transfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The program runs each entry of Works against a small and a tenfold pair of companies and
// compares the times. Companies builds everything a run needs: temporary folders, source and
// target company, the source rows, the session and the checked target. Its constructor and
// destructor change process-wide settings and the current session, so two of them must not be
// alive at once. main builds a new one for every measurement and times only the work itself.
constexpr double RatioLimit = 12.0;
constexpr int SmallOrders = 20;
constexpr int LinesPerOrder = 5;
constexpr int SmallMasters = 100;

// A source company with orders and master records, an empty target beside it, and a head-office session.
class Companies {
public:
    Companies(int orders, int masters)
    {
        // Redirected before the first connection, so that settings go to a temporary folder
        // instead of the machine's own.
        platform::SetMachineSettingsFolder(settings_.path());
        platform::db::ConnectionSettings connection;
        connection.driver = QStringLiteral("embedded");
        connection.dataFolder = data_.path();
        app::CreateCompany(*platform::db::Connect(connection), QStringLiteral("OLCEK"), 2024,
                           QStringLiteral("YONETICI"), 0);
        app::CreateCompany(*platform::db::Connect(connection), QStringLiteral("OLCEKYENI"), 2025,
                           QStringLiteral("YONETICI"), 0);
        // Creating the companies needs no database name; from here on the connection opens the
        // source company, which Fill writes to.
        connection.database = QStringLiteral("OLCEK");
        Fill(*platform::db::Connect(connection), orders, masters);
        family::InstallConnectionLibrary({QStringLiteral("embedded"), data_.path(), {}});
        erp::InstallSessionServices();
        session_ = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
        session_->SetDataBaseName(QStringLiteral("OLCEK"));
        session_->SetSirketYili(2024);
        session_->SetVorelk_Sube(0);
        session_->SetVorelk_User_Name(QStringLiteral("YONETICI"));
        session_->SetMerkezMi(true);
        // The binding is a plain pointer, with session_ remaining the owner. It comes before the
        // target check, which thus runs with the session in place.
        core::SetCurrentG_V(session_.get());
        target_ = transfer::TargetCheck::Run(QStringLiteral("OLCEKYENI"), {}, true).target;
    }
    ~Companies()
    {
        // Taking down reverses the building: the target goes while the session is still bound, and
        // the binding is cleared before the session is destroyed, so that it never points at a
        // dead object. The temporary folders still exist here, as members are destroyed after this
        // body.
        target_.reset();
        core::SetCurrentG_V(nullptr);
        session_.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    // Valid only when the check in the constructor has yielded a target, and only as long as this
    // object lives.
    const transfer::TargetCompany& Target() const { return *target_; }

private:
    static void Fill(platform::db::Connection& connection, int orders, int masters)
    {
        // Two statements per order, a header and its five lines, tied by the number S plus the
        // index. The small size makes 20 orders with 100 lines, the large one 200 with 1000.
        for (int order = 0; order < orders; ++order) {
            connection.Run(QStringLiteral("INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH)"
                                          " VALUES (0, '6', 'S%1', 'C1', '20240601')")
                               .arg(order));
            QStringList lines;
            for (int line = 1; line <= LinesPerOrder; ++line)
                lines << QStringLiteral("('X', 'S%1', '6', 'C1', %2, 10, 'C', '20240601', 5, 5, 18, 'H', 4)")
                             .arg(order)
                             .arg(line);
            connection.Run(QStringLiteral("INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA,"
                                          " STRA_SIPKONT, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, STHAR_BF, STHAR_NF,"
                                          " STHAR_KDV, STHAR_HTUR, FIRMA_DOVTUT) VALUES ") +
                           lines.join(QLatin1Char(',')));
        }
        // Master records go in by hundreds, the last batch cut at masters. Customers and stocks
        // share the codes M0, M1 and so on, which do not clash because they lie in different
        // tables.
        for (int from = 0; from < masters; from += 100) {
            QStringList customers;
            QStringList stocks;
            for (int index = from; index < std::min(masters, from + 100); ++index) {
                customers << QStringLiteral("('M%1', 'Cari %1')").arg(index);
                stocks << QStringLiteral("('M%1', 'Stok %1')").arg(index);
            }
            connection.Run(QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ") +
                           customers.join(QLatin1Char(',')));
            connection.Run(QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ") +
                           stocks.join(QLatin1Char(',')));
        }
    }

    // The folders are declared first and so destroyed last, after the session and the target that
    // were set up on them.
    QTemporaryDir settings_;
    QTemporaryDir data_;
    std::unique_ptr<erp::TG_VClass> session_;
    std::optional<transfer::TargetCompany> target_;
};

struct Work {
    const char* name;
    std::function<void(const transfer::TargetCompany&)> run;
};

const Work Works[] = {
    {"order transfer",
     [](const transfer::TargetCompany& target) {
         transfer::accounts::OrderTransferOptions options;
         // The orders are dated 1 June 2024, so this base date lies after all of them.
         options.baseDate = platform::TDateTime::FromDate(2024, 12, 31);
         // The callback returns true whatever text it is given, so the transfer gets the same
         // answer at both sizes.
         transfer::accounts::OrderTransfer(options, target, {}, [](const QString&) { return true; }).Run();
     }},
    {"master-data check",
     [](const transfer::TargetCompany& target) {
         transfer::accounts::MasterDataOptions options;
         // Both kinds are switched on, matching the two tables that Fill scales with the masters.
         options.customers = options.stocks = true;
         transfer::accounts::MasterDataCheck(options, target, {}, {}).Run();
     }},
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    core::SetProcessParameters({});
    if (!platform::db::FindDriver(QStringLiteral("embedded"))) {
        std::fprintf(stderr, "no embedded server\n");
        // A missing driver ends with 2, apart from the 1 of a ratio above the limit.
        return 2;
    }
    double times[2][std::size(Works)] = {};
    for (int size = 0; size < 2; ++size) {
        const int scale = size == 0 ? 1 : 10;
        for (std::size_t index = 0; index < std::size(Works); ++index) {
            // A new pair for each work keeps the check from meeting a target that the transfer has
            // already written to. Orders and masters grow together, from 20 and 100 to 200 and
            // 1000.
            const Companies companies(SmallOrders * scale, SmallMasters * scale);
            QElapsedTimer timer;
            timer.start();
            Works[index].run(companies.Target());
            times[size][index] = timer.nsecsElapsed() / 1e9;
        }
    }
    bool within = true;
    for (std::size_t index = 0; index < std::size(Works); ++index) {
        // Work that is strictly proportional gives about 10, which leaves a fifth to spare, while
        // quadratic work would come near 100. For example, 0.5 s and 5.5 s give 11 and pass.
        const double ratio = times[1][index] / times[0][index];
        within = within && ratio <= RatioLimit;
        std::printf("%-18s small: %6.2f s  ten times: %6.2f s  ratio %.2f (limit %.0f)\n", Works[index].name,
                    times[0][index], times[1][index], ratio, RatioLimit);
    }
    return within ? 0 : 1;
}
