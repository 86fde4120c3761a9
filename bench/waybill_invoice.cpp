// Kept waybills of ten lines turned into invoices through Irs_Fat (the invoice copied, loaded, totalled, the
// waybill parked beside it, the invoice saved and posted, each in a transaction of its own), against their floor:
// the rows each conversion leaves in the company's file, written into a copy of it by prepared SQLite statements,
// a transaction per invoice as well, side by side in one run; then ten times the waybills, to show that the cost
// per invoice stays. Prints the figures, the ratios and the batches sent per invoice, each figure the best of a
// few runs; "--waybills N" changes the count.
#include "bench_company.h"

#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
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
constexpr int LinesPerWaybill = 10;
// Waybill rows are written in batches of this many waybills.
constexpr int WaybillsPerBatch = 100;

QString Number(QChar prefix, int document)
{
    return bench::DocumentNumber(prefix, document);
}

// What each conversion leaves, as read from the company's file after a run: the invoice's header, lines and
// customer movement, its waybill's header and lines parked, the customer's balance and the identities of the
// lines and movements (the stocks' balances end as they were: the waybill had moved the goods).
std::vector<bench::LeftRows> LeftByInvoice()
{
    using bench::Left;
    return {{"TBLFATUIRS", Left::Inserted, 1},   {"TBLSTHAR", Left::Inserted, LinesPerWaybill},
            {"TBLFATUIRS", Left::Updated, 1},    {"TBLSTHAR", Left::Updated, LinesPerWaybill},
            {"TBLCAHAR", Left::Inserted, 1},     {"TBLCASABIT", Left::Updated, 1},
            {"_tsql_identity", Left::Updated, 2}};
}

// Microseconds per invoice: each waybill loaded and turned into its invoice by Irs_Fat, in a transaction of its
// own; the invoices' lines and the parked waybill lines are counted afterwards. With a floor, takes what the
// conversions left.
double ServerMicroseconds(int waybills, int* invoiceLines, int* parkedLines, bench::Floor* floor = nullptr)
{
    const bench::BenchCompany company(
        QStringLiteral("IRSFAT"),
        [waybills](platform::db::Connection& db) {
            QStringList stocks;
            for (int i = 0; i < LinesPerWaybill; ++i)
                stocks << QStringLiteral("('S%1')").arg(i);
            db.Run(QStringLiteral(R"(
                INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
                INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
                INSERT INTO TBLSTSABIT (STOK_KODU) VALUES )") +
                   stocks.join(QLatin1Char(',')) + QStringLiteral("; INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ") +
                   stocks.join(QLatin1Char(',')));
            for (int first = 0; first < waybills; first += WaybillsPerBatch) {
                QStringList headers;
                QStringList lines;
                for (int w = first; w < std::min(waybills, first + WaybillsPerBatch); ++w) {
                    const QString number = Number(u'W', w);
                    headers << QStringLiteral("(0, '3', '%1', 'C1', '2024-03-01', 2, 550, 550)").arg(number);
                    for (int i = 0; i < LinesPerWaybill; ++i)
                        lines << QStringLiteral("('S%1', '%2', '3', 'C', 'I', 'J', 'C1', 'C1', 0, %3, '2024-03-01', "
                                                "%3, 10, 10)")
                                     .arg(i)
                                     .arg(number)
                                     .arg(i + 1);
                }
                db.Run(QStringLiteral("INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, "
                                      "TIPI, BRUTTUTAR, GENELTOPLAM) VALUES ") +
                       headers.join(QLatin1Char(',')));
                db.Run(QStringLiteral(
                           "INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, "
                           "STHAR_BGTIP, STHAR_HTUR, STHAR_ACIKLAMA, STHAR_CARIKOD, SUBE_KODU, SIRA, STHAR_TARIH, "
                           "STHAR_GCMIK, STHAR_NF, STHAR_BF) VALUES ") +
                       lines.join(QLatin1Char(',')));
            }
        },
        [](erp::TG_VClass& session) {
            session.SetSirketYili(2024);
            session.SetVorelk_Sube(0);
            session.SetMerkezMi(true);
            session.SetAdminMi(true);
            session.SetVorelk_User_Name(QStringLiteral("YONETICI"));
            session.SetLocal_Depo(QLatin1Char('H'));
        });
    documents::THataForm form;
    documents::PARAM prm;
    prm.IrsSaklansin = QLatin1Char('E');
    const platform::TDateTime date = platform::TDateTime::FromDate(2024, 3, 10);

    // The transaction is begun on the login's connection, which a first statement opens.
    data::TXQuery opener;
    opener.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLFATUIRS WHERE FTIRSIP = '3'"));
    if (opener.Fields(0).AsInteger() != waybills)
        throw std::runtime_error("the waybills were not written");

    if (floor)
        floor->Before(company.File());
    QElapsedTimer timer;
    timer.start();
    {
        documents::TFaturaDocNumber numbers(&form);
        for (int w = 0; w < waybills; ++w) {
            documents::TGnlFat waybill(&form, 0, nullptr, false, documents::TAltFat::afSIrs, prm);
            waybill.Flagler.Include(documents::TFlag::fgVrnOpen);
            if (!waybill.BulVeGetir(documents::TAltFat::afSIrs, Number(u'W', w), false, false, false,
                                    QStringLiteral("C1")) ||
                !waybill.KalemleriGetir(false))
                throw std::runtime_error("a waybill cannot be loaded");
            waybill.Flagler.Include(documents::TFlag::fgVrnOpen);
            waybill.Kalemler()->KalemBackUp();
            if (!waybill.Irs_Fat(Number(u'F', w), documents::TAltFat::afSFat, &numbers, date, date, false, 0)) {
                std::string told;
                for (const documents::THataKayit& item : form.Hatalar())
                    told += "\n" + item.Aciklama.toStdString();
                throw std::runtime_error("a waybill was not invoiced:" + told);
            }
        }
    }
    const double micros = timer.nsecsElapsed() / 1e3 / waybills;
    if (floor)
        floor->After(company.File(), waybills, LeftByInvoice());

    data::TXQuery count;
    count.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_FTIRSIP = '1'"));
    *invoiceLines = static_cast<int>(count.Fields(0).AsInteger());
    count.RecSQL(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_FTIRSIP = 'A' AND STHAR_GCMIK = 0"));
    *parkedLines = static_cast<int>(count.Fields(0).AsInteger());
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    // The information form is a window, so the conversion needs a widget application, shown nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    family::RegisterFamily();
    bench::CountBatches();
    int waybills = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--waybills") == 0)
            waybills = std::max(10, std::atoi(argv[i + 1]));
    try {
        // The machine may be shared: each figure is the best of a few runs, after one run to warm up.
        int lines = 0;
        int parked = 0;
        int tenfoldLines = 0;
        int tenfoldParked = 0;
        ServerMicroseconds(std::max(10, waybills / 10), &lines, &parked);
        bench::Floor floor("waybill-invoice-floor");
        bench::Floor* taking = &floor;
        const double server = bench::BestOf(
            2, [&] { return ServerMicroseconds(waybills, &lines, &parked, std::exchange(taking, nullptr)); });
        const double plain = bench::BestOf(3, [&] { return floor.Microseconds(); });
        const double tenfold =
            bench::BestOf(1, [&] { return ServerMicroseconds(waybills * 10, &tenfoldLines, &tenfoldParked); });
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "kept waybills of 10 lines", "ours (us)", "floor (us)", "ratio");
        const double ratio = bench::PrintAgainstFloor("invoiced through Irs_Fat", server, floor, plain, MostTimesFloor);
        std::printf("%-44s %12.1f\n", "invoiced, ten times the waybills", tenfold);
        std::printf("%d waybills take %.1f times as long as %d (at most %.0f)\n", waybills * 10, growth, waybills,
                    MostTimesForTenfold);
        const int expected = waybills * LinesPerWaybill;
        const bool rowsRight =
            lines == expected && parked == expected && tenfoldLines == expected * 10 && tenfoldParked == expected * 10;
        std::printf("lines written %s\n", rowsRight ? "match the waybills invoiced" : "DIFFER from the waybills");
        return rowsRight && ratio <= MostTimesFloor && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
