// A waybill of ten lines copied into invoices through BelgeKopyala (header, papers, collections, due dates and
// lines, each invoice under a reserved number and in a transaction of its own), against their floor: the rows
// each copy leaves in the company's file, written into a copy of it by prepared SQLite statements, a transaction
// per invoice as well, side by side in one run; then ten times the invoices, to show that the cost per invoice
// stays. Prints the figures, the ratios and the batches sent per invoice, each figure the best of a few runs;
// "--invoices N" changes the count.
#include "bench_company.h"

#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "documents/model/document_copy.h"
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

QString Number(int invoice)
{
    return bench::DocumentNumber(u'F', invoice);
}

// What each copy leaves, as read from the company's file after a run: the invoice's header and lines, the
// balances of its stocks and the identity of the lines (the waybill has no papers, collections or due rows).
std::vector<bench::LeftRows> LeftByInvoice()
{
    using bench::Left;
    return {{"TBLFATUIRS", Left::Inserted, 1},
            {"TBLSTHAR", Left::Inserted, LinesPerInvoice},
            {"TBLSTOKPH", Left::Updated, LinesPerInvoice},
            {"_tsql_identity", Left::Updated, 1}};
}

// Microseconds per invoice: the loaded waybill copied into each invoice by BelgeKopyala, in a transaction of its
// own; the invoices' lines are counted afterwards. With a floor, takes what the copies left.
double ServerMicroseconds(int invoices, int* linesWritten, bench::Floor* floor = nullptr)
{
    const bench::BenchCompany company(
        QStringLiteral("KOPYA"),
        [](platform::db::Connection& db) {
            QStringList lines;
            for (int i = 0; i < LinesPerInvoice; ++i)
                lines << QStringLiteral("('S%1', 'W1', '3', 'C', 'I', 'J', 'C1', 0, %2, '2024-03-01', %2, 10, 10)")
                             .arg(i)
                             .arg(i + 1);
            db.Run(QStringLiteral(R"(
                INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
                INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
                INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM)
                VALUES (0, '3', 'W1', 'C1', '2024-03-01', 2, 550);
                INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR,
                                      STHAR_ACIKLAMA, SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF)
                VALUES )") +
                   lines.join(QLatin1Char(',')));
            QStringList stocks;
            for (int i = 0; i < LinesPerInvoice; ++i)
                stocks << QStringLiteral("('S%1')").arg(i);
            db.Run(QStringLiteral("INSERT INTO TBLSTSABIT (STOK_KODU) VALUES ") + stocks.join(QLatin1Char(',')) +
                   QStringLiteral("; INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ") + stocks.join(QLatin1Char(',')));
        },
        [](erp::TG_VClass& session) {
            session.SetSirketYili(2024);
            session.SetVorelk_Sube(0);
            session.SetMerkezMi(true);
            session.SetAdminMi(true);
            session.SetLocal_Depo(QLatin1Char('H'));
        });
    documents::THataForm form;
    const documents::PARAM prm;
    documents::TGnlFat waybill(&form, 0, nullptr, false, documents::TAltFat::afSIrs, prm);
    if (!waybill.BulVeGetir(documents::TAltFat::afSIrs, QStringLiteral("W1"), false, false, false,
                            QStringLiteral("C1")) ||
        !waybill.KalemleriGetir(false))
        throw std::runtime_error("the waybill to copy cannot be loaded");

    if (floor)
        floor->Before(company.File());
    QElapsedTimer timer;
    timer.start();
    {
        documents::TFaturaDocNumber numbers(&form);
        for (int invoice = 0; invoice < invoices; ++invoice) {
            documents::TUstBilgiler header = waybill.Ust;
            header.FtIrSip = documents::TAltFat::afSFat;
            header.FatIrs_No = Number(invoice);
            if (!documents::BelgeKopyala(&form, &numbers, waybill, header, nullptr, true,
                                         documents::BelgeKopyalaBolum::Hepsi, documents::BelgeKopyalaMod::Kopya,
                                         nullptr))
                throw std::runtime_error("an invoice was not copied");
        }
    }
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;
    if (floor)
        floor->After(company.File(), invoices, LeftByInvoice());

    data::TXQuery count;
    count.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_FTIRSIP = '1'"));
    *linesWritten = static_cast<int>(count.Fields(0).AsInteger());
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    // The information form is a window, so the copy needs a widget application, shown nowhere.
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
        bench::Floor floor("document-copy-floor");
        bench::Floor* taking = &floor;
        const double server =
            bench::BestOf(3, [&] { return ServerMicroseconds(invoices, &lines, std::exchange(taking, nullptr)); });
        const double plain = bench::BestOf(3, [&] { return floor.Microseconds(); });
        const double tenfold = bench::BestOf(1, [&] { return ServerMicroseconds(invoices * 10, &tenfoldLines); });
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "invoices of 10 lines", "ours (us)", "floor (us)", "ratio");
        const double ratio =
            bench::PrintAgainstFloor("copied through BelgeKopyala", server, floor, plain, MostTimesFloor);
        std::printf("%-44s %12.1f\n", "copied, ten times the invoices", tenfold);
        std::printf("%d invoices take %.1f times as long as %d (at most %.0f)\n", invoices * 10, growth, invoices,
                    MostTimesForTenfold);
        const bool rowsRight = lines == invoices * LinesPerInvoice && tenfoldLines == invoices * 10 * LinesPerInvoice;
        std::printf("lines written %s\n", rowsRight ? "match the invoices copied" : "DIFFER from the invoices");
        return rowsRight && ratio <= MostTimesFloor && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
