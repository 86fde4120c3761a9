// A waybill of ten lines copied into invoices through BelgeKopyala (header, papers, collections, due dates and
// lines, each invoice under a reserved number), against the same header and line rows written by one prepared
// INSERT per row on plain SQLite, side by side in one run; then ten times the invoices, to show that the cost per
// invoice stays. Prints the figures and the ratios, each the best of a few runs; "--invoices N" changes the count.
#include "bench_company.h"

#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "documents/model/document_copy.h"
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

QString Number(int invoice)
{
    return bench::DocumentNumber(u'F', invoice);
}

// Microseconds per invoice: its header and lines, one prepared INSERT per row, all invoices in one transaction.
double PlainMicroseconds(int invoices)
{
    return bench::PlainInvoiceMicroseconds("document-copy-plain", invoices, LinesPerInvoice);
}

// Microseconds per invoice: the loaded waybill copied into each invoice by BelgeKopyala, all in one transaction;
// the invoices' lines are counted afterwards.
double ServerMicroseconds(int invoices, int* linesWritten)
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

    QElapsedTimer timer;
    timer.start();
    data::BeginTransac();
    {
        documents::TFaturaDocNumber numbers(&form);
        for (int invoice = 0; invoice < invoices; ++invoice) {
            documents::TUstBilgiler header = waybill.Ust;
            header.FtIrSip = documents::TAltFat::afSFat;
            header.FatIrs_No = Number(invoice);
            if (!documents::BelgeKopyala(&form, &numbers, waybill, header, nullptr, false,
                                         documents::BelgeKopyalaBolum::Hepsi, documents::BelgeKopyalaMod::Kopya,
                                         nullptr))
                throw std::runtime_error("an invoice was not copied");
        }
    }
    data::CommitTransac();
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;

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
    int invoices = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--invoices") == 0)
            invoices = std::max(10, std::atoi(argv[i + 1]));
    try {
        // The machine may be shared: each figure is the best of a few runs, after one run to warm up.
        int lines = 0;
        int tenfoldLines = 0;
        ServerMicroseconds(std::max(10, invoices / 10), &lines);
        const double server = bench::BestOf(3, [&] { return ServerMicroseconds(invoices, &lines); });
        const double plain = bench::BestOf(3, [&] { return PlainMicroseconds(invoices); });
        const double tenfold = bench::BestOf(1, [&] { return ServerMicroseconds(invoices * 10, &tenfoldLines); });
        const double ratio = server / plain;
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "invoices of 10 lines", "server (us)", "SQLite (us)", "ratio");
        std::printf("%-44s %12.1f %12.2f %7.1f (at most %.0f)\n", "copied through BelgeKopyala", server, plain, ratio,
                    MostTimesPlain);
        std::printf("%-44s %12.1f\n", "copied, ten times the invoices", tenfold);
        std::printf("%d invoices take %.1f times as long as %d (at most %.0f)\n", invoices * 10, growth, invoices,
                    MostTimesForTenfold);
        const bool rowsRight = lines == invoices * LinesPerInvoice && tenfoldLines == invoices * 10 * LinesPerInvoice;
        std::printf("lines written %s\n", rowsRight ? "match the invoices copied" : "DIFFER from the invoices");
        return rowsRight && ratio <= MostTimesPlain && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
