// Sales invoices of ten lines, each made from a kept waybill of ten lines, cancelled through Iptal with the
// waybills kept (the invoice's header, lines, due rows and customer rows deleted, the waybill's header, lines and
// papers made a sales waybill again, each invoice in a transaction of its own), against their floor: the rows
// each cancellation leaves in the company's file (deleted, changed), written into a copy of it by prepared SQLite
// statements, a transaction per invoice as well, side by side in one run; then ten times the invoices, to show
// that the cost per invoice stays. Prints the figures, the ratios and the batches sent per invoice, each figure
// the best of a few runs; "--invoices N" changes the count.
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

constexpr double MostTimesFloor = 4;
constexpr double MostTimesForTenfold = 12;
constexpr int LinesPerInvoice = 10;
constexpr int InvoicesPerBatch = 40;

QString Number(int invoice)
{
    return bench::DocumentNumber(u'F', invoice);
}

QString WaybillNumber(int invoice)
{
    return bench::DocumentNumber(u'W', invoice);
}

// The invoices with their kept waybills, their papers, due rows and customer rows, a batch per statement.
void FillInvoices(platform::db::Connection& db, int invoices)
{
    for (int first = 0; first < invoices; first += InvoicesPerBatch) {
        QStringList headers, lines, papers, dues, customers;
        for (int invoice = first; invoice < std::min(invoices, first + InvoicesPerBatch); ++invoice) {
            const QString f = Number(invoice);
            const QString w = WaybillNumber(invoice);
            headers << QStringLiteral("(0, '1', '%1', 'C1', '2024-03-05', 2, 550, NULL)").arg(f)
                    << QStringLiteral("(0, 'A', '%1', 'C1', '2024-03-01', 2, 550, '%2')").arg(w, f);
            papers << QStringLiteral("('A%1C1', '11', 1, 'Sevk', 1, 0x01)").arg(w);
            dues << QStringLiteral("(0, '1', '%1', 'C1', 1, 30, 550)").arg(f)
                 << QStringLiteral("(0, 'A', '%1', 'C1', 1, 30, 550)").arg(w);
            customers << QStringLiteral("('C1', 550, '011%1C1')").arg(f);
            for (int i = 0; i < LinesPerInvoice; ++i) {
                lines << QStringLiteral("('S%1', '%2', '1', 'C', 'F', 'J', 'C1', 0, %3, '2024-03-05', %3, 0, NULL)")
                             .arg(i)
                             .arg(f)
                             .arg(i + 1)
                      << QStringLiteral("('S%1', '%2', 'A', 'C', 'I', 'N', 'C1', 0, %3, '2024-03-01', 0, %3, '%4')")
                             .arg(i)
                             .arg(w)
                             .arg(i + 1)
                             .arg(f);
            }
        }
        db.Run(QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, "
                              "GENELTOPLAM, S_YEDEK1) VALUES ") +
               headers.join(QLatin1Char(',')));
        db.Run(QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, "
                              "STHAR_HTUR, STHAR_ACIKLAMA, SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, F_YEDEK3, "
                              "IRSALIYE_NO) VALUES ") +
               lines.join(QLatin1Char(',')));
        db.Run(QStringLiteral("INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI) VALUES ") +
               papers.join(QLatin1Char(',')));
        db.Run(QStringLiteral("INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR) "
                              "VALUES ") +
               dues.join(QLatin1Char(',')));
        db.Run(QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, BORC, ENT_REF_KEY) VALUES ") +
               customers.join(QLatin1Char(',')));
    }
}

// What each cancellation leaves, as read from the company's file after a run: the invoice's lines, due row,
// customer movement and header deleted, its waybill's header, lines, due row and paper made a sales waybill
// again, and the customer's balance (the stocks' balances end as they were: the waybill keeps the goods moved).
std::vector<bench::LeftRows> LeftByInvoice()
{
    using bench::Left;
    return {{"TBLSTHAR", Left::Deleted, LinesPerInvoice},
            {"TBLFATUVADE", Left::Deleted, 1},
            {"TBLCAHAR", Left::Deleted, 1},
            {"TBLFATUIRS", Left::Deleted, 1},
            {"TBLFATUIRS", Left::Updated, 1},
            {"TBLSTHAR", Left::Updated, LinesPerInvoice},
            {"TBLFATUVADE", Left::Updated, 1},
            {"TBLEVRAK", Left::Updated, 1},
            {"TBLCASABIT", Left::Updated, 1}};
}

// Microseconds per invoice: each invoice loaded and cancelled with its waybill kept, in a transaction of its own;
// the waybill lines given back are counted afterwards. With a floor, takes what the cancellations left.
double ServerMicroseconds(int invoices, int* linesBack, bench::Floor* floor = nullptr)
{
    const bench::BenchCompany company(
        QStringLiteral("IPTAL"),
        [invoices](platform::db::Connection& db) {
            db.Run(QStringLiteral(R"(
                INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
                INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1'))"));
            QStringList stocks;
            for (int i = 0; i < LinesPerInvoice; ++i)
                stocks << QStringLiteral("('S%1')").arg(i);
            db.Run(QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU) VALUES ") + stocks.join(QLatin1Char(',')) +
                   QStringLiteral("; INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ") + stocks.join(QLatin1Char(',')));
            FillInvoices(db, invoices);
        },
        [](erp::TG_VClass& session) {
            session.SetSirketYili(2024);
            session.SetVorelk_Sube(0);
            session.SetMerkezMi(true);
            session.SetAdminMi(true);
            session.SetLocal_Depo(QLatin1Char('H'));
        });
    documents::THataForm form;
    documents::PARAM prm;
    prm.IrsSaklansin = QLatin1Char('E');
    // The desktop keeps its connection for the session; without one open, every query would connect anew.
    data::TXQuery held;
    held.OpenForTestConnection();

    if (floor)
        floor->Before(company.File());
    QElapsedTimer timer;
    timer.start();
    for (int invoice = 0; invoice < invoices; ++invoice) {
        documents::TGnlFat fat(&form, 0, nullptr, false, documents::TAltFat::afSFat, prm);
        if (!fat.BulVeGetir(documents::TAltFat::afSFat, Number(invoice), false, false, false, QStringLiteral("C1")))
            throw std::runtime_error("an invoice to cancel cannot be loaded");
        if (!fat.Iptal(nullptr, true, false, true, documents::TFaturaIptal::fiFromvrnExtApi))
            throw std::runtime_error("an invoice was not cancelled");
    }
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;
    if (floor)
        floor->After(company.File(), invoices, LeftByInvoice());

    data::TXQuery count;
    count.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_FTIRSIP = '3' AND STHAR_GCMIK > 0"));
    *linesBack = static_cast<int>(count.Fields(0).AsInteger());
    data::TXQuery left;
    left.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_FTIRSIP IN ('1', 'A')"));
    if (left.Fields(0).AsInteger() != 0)
        *linesBack = -1;
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    // The information form is a window, so the cancellation needs a widget application, shown nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    bench::CountBatches();
    int invoices = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--invoices") == 0)
            invoices = std::max(10, std::atoi(argv[i + 1]));
    try {
        // The machine may be shared: each figure is the best of a few runs, after one run to warm up.
        int lines = 0;
        int tenfoldLines = 0;
        ServerMicroseconds(std::max(10, invoices / 10), &lines);
        bench::Floor floor("cancellation-floor");
        bench::Floor* taking = &floor;
        const double server =
            bench::BestOf(3, [&] { return ServerMicroseconds(invoices, &lines, std::exchange(taking, nullptr)); });
        const double plain = bench::BestOf(3, [&] { return floor.Microseconds(); });
        const double tenfold = bench::BestOf(1, [&] { return ServerMicroseconds(invoices * 10, &tenfoldLines); });
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "invoices of 10 lines", "ours (us)", "floor (us)", "ratio");
        const double ratio = bench::PrintAgainstFloor("cancelled through Iptal", server, floor, plain, MostTimesFloor);
        std::printf("%-44s %12.1f\n", "cancelled, ten times the invoices", tenfold);
        std::printf("%d invoices take %.1f times as long as %d (at most %.0f)\n", invoices * 10, growth, invoices,
                    MostTimesForTenfold);
        const bool rowsRight = lines == invoices * LinesPerInvoice && tenfoldLines == invoices * 10 * LinesPerInvoice;
        std::printf("waybill lines given back %s\n", rowsRight ? "match the invoices cancelled" : "DIFFER");
        return rowsRight && ratio <= MostTimesFloor && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
