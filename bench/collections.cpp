// The card collections of invoices prepared and posted through the collection object (cash, customer, bank and
// deduction rows, and the accounting lines made, each invoice in a transaction of its own), against their floor:
// the rows each invoice's collections leave in the company's file, written into a copy of it by prepared SQLite
// statements, a transaction per invoice as well, side by side in one run; then ten times the invoices, to show
// that the cost per invoice stays. Each invoice has two card rows of three installments with two deductions on
// each. Prints the figures, the ratios and the batches sent per invoice, each figure the best of a few runs;
// "--invoices N" changes the count.
#include "bench_company.h"

#include "data/query.h"
#include "data/query_cache.h"
#include "data/transactions.h"
#include "documents/lines/collections.h"
#include "family/family.h"
#include "ledger/ar_provider.h"

#include <QCoreApplication>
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
constexpr int CardsPerInvoice = 2;
constexpr int Installments = 3;
constexpr int Deductions = 2;
constexpr double CardAmount = 1000;

QString Key(int invoice)
{
    return QStringLiteral("BENCH%1").arg(invoice, 10, 10, QLatin1Char('0'));
}

QString Number(int invoice)
{
    return QStringLiteral("F%1").arg(invoice, 9, 10, QLatin1Char('0'));
}

// The rows written per invoice: a cash and a customer row per card, an installment movement and its deduction
// details per installment.
constexpr int RowsPerInvoice = CardsPerInvoice * (2 + Installments * (1 + Deductions));

// What each invoice's collections leave, as read from the company's file after a run: a cash and a customer
// movement per card, an installment movement and its deduction details per installment, the balances of the bank
// account and the customer, the bank's movement counter and the identities.
std::vector<bench::LeftRows> LeftByInvoice()
{
    using bench::Left;
    constexpr int installments = CardsPerInvoice * Installments;
    return {{"TBLKASA", Left::Inserted, CardsPerInvoice},
            {"TBLCAHAR", Left::Inserted, CardsPerInvoice},
            {"TBLBNKHESTRA", Left::Inserted, installments},
            {"TBLBNKHESKSTDETAY", Left::Inserted, installments * Deductions},
            {"TBLBNKHESTRASIRA", Left::Updated, 1},
            {"TBLBNKHESSABIT", Left::Updated, 1},
            {"TBLCASABIT", Left::Updated, 1},
            {"_tsql_identity", Left::Updated, 4}};
}

// Microseconds per invoice: its collection rows read, prepared and posted by one collection object, each
// invoice in a transaction of its own; the rows written are counted afterwards. With a floor, takes what the
// collections left.
double ServerMicroseconds(int invoices, int* rowsWritten, bench::Floor* floor = nullptr)
{
    const bench::BenchCompany company(
        QStringLiteral("TAHSIL"),
        [invoices](platform::db::Connection& db) {
            db.Run(QStringLiteral(R"(
                INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_TIP, M_KOD) VALUES ('C001', 'Deniz Ticaret', 'A', '120.01');
                INSERT INTO TBLKASAMAS (KSMAS_KOD, ISIM, MUH_KOD) VALUES ('01', 'Merkez', '100.01');
                INSERT INTO TBLMUPLAN (HESAP_KODU, AGM) VALUES ('100.01', 'M'), ('120.01', 'M'), ('102.01', 'M'),
                    ('780.01', 'M'), ('381.01', 'M');
                INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPISMI, DOVIZTIPI, VRNMUHKODU) VALUES ('BNK-A', 'Banka A', 0, '102.01');
                INSERT INTO TBLKRTSOZMAS (SOZKOD, BASTAR, BITTAR, BANKAVRNHESKODU) VALUES ('KARTA', '20200101', '20301231', 'BNK-A');
                INSERT INTO TBLKRTSOZTRA (KRTSOZMASINCKEYNO, TAKSITBAS, TAKSITBIT, VADEATLAMA) VALUES (1, 1, 12, 1);
                INSERT INTO TBLBNKKSTMAS (KSTKODU, KSTORANI, KSTZAMANI, MASRAFMUHKODU, TAHAKKUKMUHKODU)
                    VALUES ('KOM', 2, 1, '780.01', '381.01'), ('HIZ', 1, 1, '780.01', '381.01');
                INSERT INTO TBLKRTSOZKST (KRTSOZTRAINCKEYNO, BNKKSTINCKEYNO, C_YEDEK1, I_YEDEK1) VALUES (1, 1, '1', 1), (1, 2, '1', 2);
                UPDATE TBLBNKPARAMSUBE SET KRTMSRFENT = 'E')"));
            // The collection rows of every invoice, a thousand to a statement.
            QStringList values;
            const auto flush = [&] {
                if (values.isEmpty())
                    return;
                db.Run(QStringLiteral("INSERT INTO TBLTAHSILAT (ENTEGREFKEY, SOZKODU, TAKSITSAY, TUTAR, "
                                      "KRTSOZMASINCKEYNO, KRTSOZTRAINCKEYNO, DOVTIP, DOVTUTAR) VALUES ") +
                       values.join(QLatin1Char(',')));
                values.clear();
            };
            for (int invoice = 0; invoice < invoices; ++invoice)
                for (int card = 0; card < CardsPerInvoice; ++card) {
                    values << QStringLiteral("('%1', 'KARTA', %2, %3, 1, 1, 0, 0)")
                                  .arg(Key(invoice))
                                  .arg(Installments)
                                  .arg(CardAmount);
                    if (values.size() == 1000)
                        flush();
                }
            flush();
        },
        [](erp::TG_VClass& session) {
            session.SetSirketYili(2024);
            session.SetVorelk_Sube(0);
            session.SetVorelk_User(1);
            session.SetAdminMi(true);
            session.SetMh_Hes_Ent(QLatin1Char('E'));
            session.Ent_C().Set_muh_mustd(QLatin1Char('E'));
        });
    data::CreateCacheQueryInstance().ClearAllQuery();
    const QString card = documents::KartNoKodla(QStringLiteral("5555555555554444"), true);
    data::TXQuery q;
    q.Execute(QStringLiteral("UPDATE TAHSILAT SET KARTNO = '") + card + QStringLiteral("'"));
    documents::TKKObject kk;
    if (floor)
        floor->Before(company.File());
    QElapsedTimer timer;
    timer.start();
    for (int invoice = 0; invoice < invoices; ++invoice) {
        if (!data::BeginTransac(q.Connection()))
            throw std::runtime_error("no transaction could be begun");
        documents::TKrediObjInputRec& in = kk.FSourceObj.FInputRec;
        in.KaynakMdl = documents::kmFatura;
        in.KsKodu = QStringLiteral("01");
        in.CKod = QStringLiteral("C001");
        in.BelgeNo = Number(invoice);
        in.BelgeTarih = platform::TDateTime::FromDate(2024, 3, 5);
        in.Entegrefkey = Key(invoice);
        in.FQJDVal[3] = 2;
        in.FQJDVal[4] = 2;
        kk.FaturaCariyeYaz = true;
        kk.FSourceObj.FInputList = documents::TahsilatListesiOku(q, in.Entegrefkey);
        kk.KKKayitlariOlustur();
        kk.KKHesaplaraIsle(true);
        // The invoice's own posting takes the accounting lines from the provider.
        kk.ARP->ClearAccList();
        kk.Yenile();
        data::CommitTransac(q.Connection());
    }
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;
    if (floor)
        floor->After(company.File(), invoices, LeftByInvoice());
    q.RecSQL(QStringLiteral("SELECT (SELECT COUNT(*) FROM KASA) + (SELECT COUNT(*) FROM CAHAR WHERE ENT_REF_KEY LIKE "
                            "'BENCH%') + (SELECT COUNT(*) FROM BNKHESTRA WHERE ENTEGREFKEY LIKE 'BENCH%') + (SELECT "
                            "COUNT(*) FROM BNKHESKSTDETAY WHERE BNKHESTRAINCKEYNO IS NOT NULL)"));
    *rowsWritten = static_cast<int>(q.Fields(0).AsInteger());
    return micros;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    family::RegisterFamily();
    bench::CountBatches();
    int invoices = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--invoices") == 0)
            invoices = std::max(10, std::atoi(argv[i + 1]));
    try {
        // The machine may be shared: each figure is the best of a few runs, after one run to warm up.
        int rows = 0;
        int tenfoldRows = 0;
        ServerMicroseconds(std::max(10, invoices / 10), &rows);
        bench::Floor floor("collections-floor");
        bench::Floor* taking = &floor;
        const double server =
            bench::BestOf(2, [&] { return ServerMicroseconds(invoices, &rows, std::exchange(taking, nullptr)); });
        const double plain = bench::BestOf(3, [&] { return floor.Microseconds(); });
        const double tenfold = ServerMicroseconds(invoices * 10, &tenfoldRows);
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "per invoice", "ours (us)", "floor (us)", "ratio");
        const double ratio =
            bench::PrintAgainstFloor("collections prepared and posted", server, floor, plain, MostTimesFloor);
        std::printf("%-44s %12.1f\n", "ten times the invoices", tenfold);
        std::printf("%d invoices take %.1f times as long as %d (at most %.0f)\n", invoices * 10, growth, invoices,
                    MostTimesForTenfold);
        const bool rowsRight = rows == invoices * RowsPerInvoice && tenfoldRows == invoices * 10 * RowsPerInvoice;
        std::printf("rows written %s\n", rowsRight ? "match the collections" : "DIFFER from the collections");
        return rowsRight && ratio <= MostTimesFloor && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
