// Document numbers from two processes at once: two sessions on one data folder each save sales invoices through the
// header save, each in a transaction of its own and each asking for the same first number, 10,000 in all. No
// number may be lost or stored twice, and the whole takes at most 20 times writing the same rows (each document's
// reservation and header, a transaction per document) with one prepared insert each in plain SQLite. Prints the
// figures; exits 1 when a number is lost or doubled or the ratio is above its limit. "--count N" changes the number
// of documents; "--autocommit" saves each document without a transaction of its own.
#include "app/company_setup.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/model/doc_number.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/family.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"

#include "plain_sqlite.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr double PlainRatioLimit = 20.0;
const QString Company = QStringLiteral("NUMARA");

// One process's part: `count` invoices, each saved in its own transaction asking for A000001. Prints the wall
// clock at its first and after its last save, in milliseconds.
int SaveInvoices(const QString& folder, const QString& settings, int count, bool transactions)
{
    platform::SetMachineSettingsFolder(settings);
    core::SetProcessParameters({});
    family::InstallConnectionLibrary({QStringLiteral("embedded"), folder, {}});
    erp::InstallSessionServices();
    auto session = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
    session->SetDataBaseName(Company);
    session->SetSirketYili(2024);
    session->SetVorelk_Sube(0);
    session->SetVorelk_User(1);
    session->SetVorelk_User_Name(QStringLiteral("YONETICI"));
    session->SetAdminMi(true);
    session->SetMerkezMi(true);
    core::SetCurrentG_V(session.get());
    data::TXQuery connection;
    connection.SetIPSSessionId(QStringLiteral("NC"));
    // Each waits for the other's save transaction as long as it takes.
    connection.Execute(QStringLiteral("SET LOCK_TIMEOUT -1"));
    documents::THataForm form;
    documents::PARAM prm;
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        documents::TGnlFat doc(&form, 0, nullptr, false, documents::TAltFat::afSFat, prm);
        doc.Ust.FatIrs_No = QStringLiteral("A000001");
        doc.Ust.Cari.Kod = QStringLiteral("C1");
        doc.Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 1);
        documents::TFaturaDocNumber numbers(&form);
        if (transactions)
            data::BeginTransac(connection.Connection());
        if (!doc.UstBilgileriKaydet(false, nullptr, &numbers)) {
            if (transactions)
                data::RollbackTransac(connection.Connection());
            std::fprintf(stderr, "save %d refused\n", i);
            return 2;
        }
        if (transactions)
            data::CommitTransac(connection.Connection());
    }
    std::printf("TIMES %lld %lld\n", start, QDateTime::currentMSecsSinceEpoch());
    core::SetCurrentG_V(nullptr);
    return 0;
}

struct Span {
    qint64 start = 0;
    qint64 end = 0;
};

// Runs both processes at once and gives the span from the first one's start to the last one's end.
bool RunBoth(const QString& folder, const QString& settings, int count, bool transactions, Span& span)
{
    QProcess processes[2];
    for (int p = 0; p < 2; ++p)
        processes[p].start(QStringLiteral("/proc/self/exe"),
                           {QStringLiteral("--child"), folder, settings,
                            QString::number(count / 2 + (p ? count % 2 : 0)),
                            transactions ? QStringLiteral("1") : QStringLiteral("0")});
    span = {};
    for (QProcess& process : processes) {
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            std::fprintf(stderr, "%s", process.readAllStandardError().constData());
            return false;
        }
        const QStringList times = QString::fromLocal8Bit(process.readAllStandardOutput())
                                      .section(QStringLiteral("TIMES "), 1)
                                      .simplified()
                                      .split(QLatin1Char(' '));
        if (times.size() != 2)
            return false;
        span.start = span.start == 0 ? times[0].toLongLong() : std::min(span.start, times[0].toLongLong());
        span.end = std::max(span.end, times[1].toLongLong());
    }
    return true;
}

// The same rows on the company's SQLite file: for each document its reservation and its header, one prepared
// insert each, in a transaction per document as the saves have, with the server's durability setting.
double SecondsOfPlainInserts(const QString& file, int count)
{
    sqlite3* db = bench::OpenPlain(file.toStdString());
    bench::PlainExec(db, "PRAGMA synchronous = NORMAL");
    sqlite3_stmt* reservation = nullptr;
    sqlite3_stmt* header = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO TBLDOCNUMBER (IPSNO, FONKSIYON, NUMARA) VALUES ('99', 'FDoc_P', ?)", -1,
                           &reservation, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db,
                           "INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES "
                           "(0, '1', ?, 'C1', '2024-03-01 00:00:00', 2)",
                           -1, &header, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    for (int i = 1; i <= count; ++i) {
        const QByteArray number = QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        bench::PlainExec(db, "BEGIN");
        for (sqlite3_stmt* statement : {reservation, header}) {
            sqlite3_bind_text(statement, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(statement);
            sqlite3_reset(statement);
        }
        bench::PlainExec(db, "COMMIT");
    }
    const double seconds = (QDateTime::currentMSecsSinceEpoch() - start) / 1e3;
    sqlite3_finalize(reservation);
    sqlite3_finalize(header);
    sqlite3_close(db);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    family::RegisterFamily();
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
        return SaveInvoices(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]),
                            std::strcmp(argv[5], "1") == 0);
    int count = 10000;
    bool transactions = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0 && i + 1 < argc)
            count = std::max(2, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--autocommit") == 0)
            transactions = false;
    }

    QTemporaryDir data;
    QTemporaryDir settings;
    platform::db::ConnectionSettings connection;
    connection.driver = QStringLiteral("embedded");
    connection.dataFolder = data.path();
    app::CreateCompany(*platform::db::Connect(connection), Company, 2024, QStringLiteral("YONETICI"), 0);
    connection.database = Company;
    auto db = platform::db::Connect(connection);
    db->Run(QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');"
                           "INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1')"));

    Span span;
    if (!RunBoth(data.path(), settings.path(), count, transactions, span)) {
        std::fprintf(stderr, "a saving process failed\n");
        return 2;
    }
    const auto headers = db->Run(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT FATIRS_NO), MIN(FATIRS_NO), "
                                                "MAX(FATIRS_NO) FROM TBLFATUIRS WHERE FTIRSIP = '1'"));
    const auto& row = headers.LastRowSet()->rows.at(0);
    const qint64 stored = row.at(0).ToInt();
    const qint64 distinct = row.at(1).ToInt();
    const qint64 left =
        db->Run(QStringLiteral("SELECT COUNT(*) FROM TBLDOCNUMBER")).LastRowSet()->rows.at(0).at(0).ToInt();
    const QString last = QStringLiteral("A%1").arg(count, 6, 10, QLatin1Char('0'));
    const bool whole = stored == count && distinct == count && row.at(2).ToString() == QStringLiteral("A000001") &&
                       row.at(3).ToString() == last && left == 0;

    const double ours = (span.end - span.start) / 1e3;
    const double plain = SecondsOfPlainInserts(QDir(data.path()).filePath(Company + QStringLiteral(".db")), count);
    const double ratio = ours / plain;
    std::printf("%d invoices from two processes: %.2f s; stored %lld, distinct %lld, %s to %s, reservations left "
                "%lld\n",
                count, ours, stored, distinct, qPrintable(row.at(2).ToString()), qPrintable(row.at(3).ToString()),
                left);
    std::printf("plain inserts of the same rows: %.3f s, ratio %.1f (limit %.0f)\n", plain, ratio, PlainRatioLimit);
    return whole && ratio <= PlainRatioLimit ? 0 : 1;
}
