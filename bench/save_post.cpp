// Open sales invoices of ten lines saved and posted through HesaplaraOtoIsle (checks, header, lines, customer row,
// voucher step, each invoice in a transaction of its own; building and totalling each invoice is shown apart),
// against their floor: the rows each invoice leaves in the company's file, written into a copy of it by prepared
// SQLite statements, a transaction per invoice as well, side by side in one run; then ten times the invoices, to
// show that the cost per invoice stays. Prints the figures, the ratios and the batches sent per invoice, each
// figure the best of a few runs; "--invoices N" changes the count; "--voucher" turns accounting integration on, so
// that each invoice also gets its voucher of three lines.
#include "bench_company.h"

#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "family/family.h"

#include <QApplication>
#include <QElapsedTimer>

#include "document_floor.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double MostTimesFloor = 3;
constexpr double MostTimesForTenfold = 12;
constexpr int LinesPerInvoice = 10;

// Whether the invoices are posted to the ledger as well.
bool WithVoucher = false;

QString Number(int invoice)
{
    return QStringLiteral("F%1").arg(invoice + 1, 14, 10, QLatin1Char('0'));
}

// What each invoice leaves, as read from the company's file after a run: its header, lines and customer
// movement, the balances of its stocks and its customer, and the identities of the lines and movements; with its
// voucher, the voucher's header, lines and their extension rows, and the balances of its three accounts.
std::vector<bench::LeftRows> LeftByInvoice()
{
    using bench::Left;
    std::vector<bench::LeftRows> left = {{"TBLFATUIRS", Left::Inserted, 1},
                                         {"TBLSTHAR", Left::Inserted, LinesPerInvoice},
                                         {"TBLSTOKPH", Left::Updated, LinesPerInvoice},
                                         {"TBLCAHAR", Left::Inserted, 1},
                                         {"TBLCASABIT", Left::Updated, 1}};
    if (WithVoucher)
        left.insert(left.end(), {{"TBLMUHMAS", Left::Inserted, 1},
                                 {"TBLMUHFIS", Left::Inserted, 3},
                                 {"TBLMUHFISEK", Left::Inserted, 3},
                                 {"TBLMUPLANSUBE", Left::Kept, 3}});
    left.push_back({"_tsql_identity", Left::Updated, 2});
    return left;
}

// Microseconds per invoice saved and posted: each invoice built as an entry form builds it and totalled, then
// saved and posted in a transaction of its own, only the save timed (the whole, building included, in
// wholeMicros); the lines and customer rows are counted afterwards. With a floor, takes what the invoices left.
double ServerMicroseconds(int invoices, int* linesWritten, int* customerRows, double* wholeMicros = nullptr,
                          bench::Floor* floor = nullptr)
{
    const bench::BenchCompany company(
        QStringLiteral("KAYIT"),
        [](platform::db::Connection& db) {
            // Stocks in use: each has an opening movement, and so its balance row, before the invoices.
            QStringList stocks;
            QStringList openings;
            for (int i = 0; i < LinesPerInvoice; ++i) {
                stocks << QStringLiteral("('S%1')").arg(i);
                openings << QStringLiteral("('S%1', 'ACILIS', 'G', 'A', 'I', 0, '2024-01-01', 1000)").arg(i);
            }
            db.Run(QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');"
                                  "INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');"
                                  "INSERT INTO TBLSTSABIT (STOK_KODU) VALUES ") +
                   stocks.join(QLatin1Char(',')) + QStringLiteral("; INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ") +
                   stocks.join(QLatin1Char(',')) +
                   QStringLiteral("; INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_GCKOD, STHAR_HTUR, STHAR_BGTIP, "
                                  "SUBE_KODU, STHAR_TARIH, STHAR_GCMIK) VALUES ") +
                   openings.join(QLatin1Char(',')));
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

    if (floor)
        floor->Before(company.File());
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
    if (floor)
        floor->After(company.File(), invoices, LeftByInvoice());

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
    bench::CountBatches();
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
        bench::Floor floor("save-post-floor");
        bench::Floor* taking = &floor;
        const double server = bench::BestOf(
            3, [&] { return ServerMicroseconds(invoices, &lines, &rows, &built, std::exchange(taking, nullptr)); });
        const double plain = bench::BestOf(3, [&] { return floor.Microseconds(); });
        const double tenfold =
            bench::BestOf(1, [&] { return ServerMicroseconds(invoices * 10, &tenfoldLines, &tenfoldRows); });
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "invoices of 10 lines", "ours (us)", "floor (us)", "ratio");
        const double ratio =
            bench::PrintAgainstFloor("saved and posted by HesaplaraOtoIsle", server, floor, plain, MostTimesFloor);
        std::printf("%-44s %12.1f %12.2f %7.1f\n", "built, totalled, saved and posted", built, plain, built / plain);
        std::printf("%-44s %12.1f\n", "saved and posted, ten times the invoices", tenfold);
        std::printf("%d invoices take %.1f times as long as %d (at most %.0f)\n", invoices * 10, growth, invoices,
                    MostTimesForTenfold);
        const bool rowsRight = lines == invoices * LinesPerInvoice && rows == invoices &&
                               tenfoldLines == invoices * 10 * LinesPerInvoice && tenfoldRows == invoices * 10;
        std::printf("rows written %s\n", rowsRight ? "match the invoices saved" : "DIFFER from the invoices");
        return rowsRight && ratio <= MostTimesFloor && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
