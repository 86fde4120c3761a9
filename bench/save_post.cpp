// Open sales invoices of ten lines saved and posted through HesaplaraOtoIsle (checks, header, lines, customer row,
// voucher step, each invoice in a transaction of its own; building and totalling each invoice is shown apart),
// against the same header, line and customer rows written by one prepared INSERT per row on plain SQLite, a
// transaction per invoice as well, side by side in one run; then ten times the invoices, to show that the cost per
// invoice stays. Prints the figures and the ratios, each the best of a few runs; "--invoices N" changes the count;
// "--voucher" turns accounting integration on, so that each invoice also gets its voucher of three lines (and the
// plain side writes a voucher header and three voucher lines as well).
#include "bench_company.h"

#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "family/family.h"

#include <QApplication>
#include <QElapsedTimer>

#include "plain_invoices.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr double MostTimesPlain = 30;
constexpr double MostTimesForTenfold = 12;
constexpr int LinesPerInvoice = 10;

constexpr auto& Exec = bench::PlainExec;

// Whether the invoices are posted to the ledger as well.
bool WithVoucher = false;

QString Number(int invoice)
{
    return QStringLiteral("F%1").arg(invoice + 1, 14, 10, QLatin1Char('0'));
}

// Microseconds per invoice: its header, lines and customer row, one prepared INSERT per row, a transaction each.
double PlainMicroseconds(int invoices)
{
    const auto folder = std::filesystem::temp_directory_path() / "save-post-plain";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sqlite3* db = nullptr;
    sqlite3_open((folder / "plain.db").c_str(), &db);
    Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
             "CREATE TABLE FATUIRS (INCKEYNO INTEGER PRIMARY KEY, SUBE_KODU INTEGER, FTIRSIP TEXT, FATIRS_NO TEXT, "
             "CARI_KODU TEXT, TARIH REAL, TIPI INTEGER, KDV INTEGER, GENELTOPLAM INTEGER, C_YEDEK6 TEXT);"
             "CREATE UNIQUE INDEX FATUIRS_NO ON FATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU);"
             "CREATE TABLE STHAR (INCKEYNO INTEGER PRIMARY KEY, STOK_KODU TEXT, FISNO TEXT, STHAR_FTIRSIP TEXT, "
             "STHAR_GCKOD TEXT, STHAR_BGTIP TEXT, STHAR_HTUR TEXT, STHAR_ACIKLAMA TEXT, SUBE_KODU INTEGER, "
             "SIRA INTEGER, STHAR_TARIH REAL, STHAR_GCMIK INTEGER, STHAR_NF INTEGER, STHAR_BF INTEGER, "
             "STHAR_KDV INTEGER);"
             "CREATE INDEX STHAR_FISNO ON STHAR (FISNO, STHAR_FTIRSIP);"
             "CREATE TABLE CAHAR (INC_KEY_NUMBER INTEGER PRIMARY KEY, CARI_KOD TEXT, TARIH REAL, VADE_TARIHI REAL, "
             "BELGE_NO TEXT, ACIKLAMA TEXT, BORC INTEGER, ALACAK INTEGER, HAREKET_TURU TEXT, SUBE_KODU INTEGER, "
             "ENT_REF_KEY TEXT);"
             "CREATE INDEX CAHAR_KEY ON CAHAR (ENT_REF_KEY);"
             "CREATE TABLE MUHFISMAS (INCKEYNO INTEGER PRIMARY KEY, FISNO TEXT, TARIH REAL, ENTEGREFKEY TEXT);"
             "CREATE INDEX MUHFISMAS_KEY ON MUHFISMAS (ENTEGREFKEY);"
             "CREATE TABLE MUHFIS (INCKEYNO INTEGER PRIMARY KEY, FISNO TEXT, TARIH REAL, HESAP_KODU TEXT, "
             "BA TEXT, TUTAR INTEGER, ACIKLAMA TEXT, ENTEGREFKEY TEXT);"
             "CREATE INDEX MUHFIS_KEY ON MUHFIS (ENTEGREFKEY);");
    sqlite3_stmt* header = bench::PlainPrepare(
        db, "INSERT INTO FATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV, GENELTOPLAM, C_YEDEK6) "
            "VALUES (0, '1', ?, 'C1', 45352, 2, ?, ?, 'X')");
    sqlite3_stmt* line = bench::PlainPrepare(
        db, "INSERT INTO STHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR, "
            "STHAR_ACIKLAMA, SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_KDV) "
            "VALUES (?, ?, '1', 'C', 'F', 'J', 'C1', 0, ?, 45352, ?, ?, ?, 18)");
    sqlite3_stmt* customer = bench::PlainPrepare(
        db, "INSERT INTO CAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, BORC, ALACAK, HAREKET_TURU, "
            "SUBE_KODU, ENT_REF_KEY) VALUES ('C1', 45352, 45352, ?, 'Fatura', ?, 0, 'B', 0, ?)");
    sqlite3_stmt* voucher =
        bench::PlainPrepare(db, "INSERT INTO MUHFISMAS (FISNO, TARIH, ENTEGREFKEY) VALUES (?, 45352, ?)");
    sqlite3_stmt* voucherLine =
        bench::PlainPrepare(db, "INSERT INTO MUHFIS (FISNO, TARIH, HESAP_KODU, BA, TUTAR, ACIKLAMA, ENTEGREFKEY) "
                                "VALUES (?, 45352, ?, ?, ?, 'Fatura', ?)");
    QElapsedTimer timer;
    timer.start();
    for (int invoice = 0; invoice < invoices; ++invoice) {
        Exec(db, "BEGIN");
        const QByteArray number = Number(invoice).toUtf8();
        sqlite3_bind_text(header, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(header, 2, 990LL * 100000000LL);
        sqlite3_bind_int64(header, 3, 6490LL * 100000000LL);
        sqlite3_step(header);
        sqlite3_reset(header);
        for (int i = 0; i < LinesPerInvoice; ++i) {
            const QByteArray stock = QStringLiteral("S%1").arg(i).toUtf8();
            sqlite3_bind_text(line, 1, stock.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(line, 2, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(line, 3, i + 1);
            sqlite3_bind_int64(line, 4, (i + 1) * 100000000LL);
            sqlite3_bind_int64(line, 5, 100 * 100000000LL);
            sqlite3_bind_int64(line, 6, 100 * 100000000LL);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        const QByteArray key = (QStringLiteral("011") + Number(invoice) + QStringLiteral("C1")).toUtf8();
        sqlite3_bind_text(customer, 1, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(customer, 2, 6490LL * 100000000LL);
        sqlite3_bind_text(customer, 3, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(customer);
        sqlite3_reset(customer);
        if (WithVoucher) {
            sqlite3_bind_text(voucher, 1, number.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(voucher, 2, key.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(voucher);
            sqlite3_reset(voucher);
            const struct {
                const char* account;
                const char* side;
                long long amount;
            } voucherLines[] = {{"600-01", "A", 5500}, {"391-01", "A", 990}, {"120-01", "B", 6490}};
            for (const auto& l : voucherLines) {
                sqlite3_bind_text(voucherLine, 1, number.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(voucherLine, 2, l.account, -1, SQLITE_STATIC);
                sqlite3_bind_text(voucherLine, 3, l.side, -1, SQLITE_STATIC);
                sqlite3_bind_int64(voucherLine, 4, l.amount * 100000000LL);
                sqlite3_bind_text(voucherLine, 5, key.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(voucherLine);
                sqlite3_reset(voucherLine);
            }
        }
        Exec(db, "COMMIT");
    }
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    sqlite3_finalize(customer);
    sqlite3_finalize(voucher);
    sqlite3_finalize(voucherLine);
    sqlite3_close(db);
    return micros;
}

// Microseconds per invoice saved and posted: each invoice built as an entry form builds it and totalled, then
// saved and posted in a transaction of its own, only the save timed (the whole, building included, in
// wholeMicros); the lines and customer rows are counted afterwards.
double ServerMicroseconds(int invoices, int* linesWritten, int* customerRows, double* wholeMicros = nullptr)
{
    const bench::BenchCompany company(
        QStringLiteral("KAYIT"),
        [](platform::db::Connection& db) {
            QStringList stocks;
            for (int i = 0; i < LinesPerInvoice; ++i)
                stocks << QStringLiteral("('S%1')").arg(i);
            db.Run(QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');"
                                  "INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');"
                                  "INSERT INTO TBLSTSABIT (STOK_KODU) VALUES ") +
                   stocks.join(QLatin1Char(',')) + QStringLiteral("; INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ") +
                   stocks.join(QLatin1Char(',')));
            if (WithVoucher)
                db.Run(QStringLiteral(
                    "UPDATE TBLCASABIT SET M_KOD = '120-01', CARI_TIP = 'A' WHERE CARI_KOD = 'C1';"
                    "INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600-01', 'Yurt içi satışlar', 'M'),"
                    " ('391-01', 'Hesaplanan KDV', 'M'), ('120-01', 'Alıcılar', 'M');"
                    "INSERT INTO TBLSTMUHDETAY (SUBE_KODU, MUH_DETAYKOD, SATIS_HESABI) VALUES (0, 1, '600-01');"
                    "UPDATE TBLMUHAPRM SET YEDEK4 = 'E'"));
        },
        [](erp::TG_VClass& session) {
            session.SetSirketYili(2024);
            session.SetVorelk_Sube(0);
            session.SetMerkezMi(true);
            session.SetAdminMi(true);
            session.SetLocal_Depo(QLatin1Char('H'));
            if (WithVoucher) {
                session.SetMuhEnteg(true);
                session.SetMuhCevrimIci(true);
                session.SetMh_Hes_Ent(QLatin1Char('E'));
                session.Ent_C().Set_muh_mustd(QLatin1Char('E'));
                auto& entF = session.Ent_F();
                entF.Set_satis_fatura_ent(QLatin1Char('E'));
                session.SetKdvOranArr(1, 18);
                entF.Set_PromiseVATAccCode(1, QStringLiteral("391-01"));
                entF.Set_kac_kdv(1);
                session.Ent_S().Set_satis_hes_det(QLatin1Char('H'));
                session.Ent_S().Set_satis_hes_kod(QStringLiteral("600-01"));
            }
        });
    documents::THataForm form;
    const documents::PARAM prm;
    // The desktop keeps its connection for the session; without one open, every query would connect anew.
    data::TXQuery session;
    session.OpenForTestConnection();

    QElapsedTimer whole;
    QElapsedTimer timer;
    qint64 saving = 0;
    whole.start();
    for (int invoice = 0; invoice < invoices; ++invoice) {
        documents::TGnlFat doc(&form, 0, nullptr, false, documents::TAltFat::afSFat, prm);
        doc.QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc.Ust.FtIrSip = documents::TAltFat::afSFat;
        doc.Ust.Tipi = documents::TFatTip::ftAcik;
        doc.Ust.FatIrs_No = Number(invoice);
        doc.Ust.Cari.Kod = QStringLiteral("C1");
        if (WithVoucher) {
            // What the entry form's customer read puts in the header.
            doc.Ust.Cari.Tip = QLatin1Char('A');
            doc.Ust.Cari.M_KOD = QStringLiteral("120-01");
        }
        doc.Ust.Tarih = doc.Ust.OdemeTarihi = doc.Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 3, 1);
        doc.Ust.KDV_Dahilmi = false;
        for (int i = 0; i < LinesPerInvoice; ++i) {
            documents::TGnlKalem line;
            line.STra_KOD = QStringLiteral("S%1").arg(i);
            line.STra_GCMIK = i + 1;
            line.STra_BF = line.Yed_Bf = 100;
            line.STra_KDV = 18;
            line.STra_TAR = doc.Ust.Tarih;
            doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        }
        doc.ToplamOlustur(true, false);
        timer.start();
        const bool saved = doc.HesaplaraOtoIsle(true);
        saving += timer.nsecsElapsed();
        if (!saved) {
            QString reasons;
            for (const documents::THataKayit& item : form.Hatalar())
                reasons += QLatin1Char('\n') + item.Aciklama;
            throw std::runtime_error(("an invoice was not saved" + reasons).toStdString());
        }
    }
    const double micros = saving / 1e3 / invoices;
    if (wholeMicros)
        *wholeMicros = whole.nsecsElapsed() / 1e3 / invoices;

    data::TXQuery count;
    count.RecSQL(QStringLiteral("SELECT (SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_FTIRSIP = '1'),"
                                " (SELECT COUNT(*) FROM TBLCAHAR), (SELECT COUNT(*) FROM TBLMUHFIS)"));
    if (count.Fields(2).AsInteger() != (WithVoucher ? 3 * invoices : 0))
        throw std::runtime_error("the voucher lines written differ from the invoices");
    *linesWritten = static_cast<int>(count.Fields(0).AsInteger());
    *customerRows = static_cast<int>(count.Fields(1).AsInteger());
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    // The information form is a window, so the save needs a widget application, shown nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    int invoices = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--invoices") == 0)
            invoices = std::max(10, std::atoi(argv[i + 1]));
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--voucher") == 0)
            WithVoucher = true;
    try {
        // The machine may be shared: each figure is the best of a few runs, after one run to warm up.
        int lines = 0, rows = 0, tenfoldLines = 0, tenfoldRows = 0;
        ServerMicroseconds(std::max(10, invoices / 10), &lines, &rows);
        double built = 0;
        const double server = bench::BestOf(3, [&] { return ServerMicroseconds(invoices, &lines, &rows, &built); });
        const double plain = bench::BestOf(3, [&] { return PlainMicroseconds(invoices); });
        const double tenfold =
            bench::BestOf(1, [&] { return ServerMicroseconds(invoices * 10, &tenfoldLines, &tenfoldRows); });
        const double ratio = server / plain;
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "invoices of 10 lines", "server (us)", "SQLite (us)", "ratio");
        std::printf("%-44s %12.1f %12.2f %7.1f (at most %.0f)\n", "saved and posted by HesaplaraOtoIsle", server, plain,
                    ratio, MostTimesPlain);
        std::printf("%-44s %12.1f %12.2f %7.1f\n", "built, totalled, saved and posted", built, plain, built / plain);
        std::printf("%-44s %12.1f\n", "saved and posted, ten times the invoices", tenfold);
        std::printf("%d invoices take %.1f times as long as %d (at most %.0f)\n", invoices * 10, growth, invoices,
                    MostTimesForTenfold);
        const bool rowsRight = lines == invoices * LinesPerInvoice && rows == invoices &&
                               tenfoldLines == invoices * 10 * LinesPerInvoice && tenfoldRows == invoices * 10;
        std::printf("rows written %s\n", rowsRight ? "match the invoices saved" : "DIFFER from the invoices");
        return rowsRight && ratio <= MostTimesPlain && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
