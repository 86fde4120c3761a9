// The card collections of invoices prepared and posted through the collection object (cash, customer, bank and
// deduction rows, and the accounting lines made), against the same rows written by one prepared INSERT per row
// on plain SQLite, side by side in one run; then ten times the invoices, to show that the cost per invoice stays.
// Each invoice has two card rows of three installments with two deductions on each. Prints the figures and the
// ratios, each the best of a few runs; "--invoices N" changes the count.
#include "bench_company.h"

#include "data/query.h"
#include "data/query_cache.h"
#include "data/transactions.h"
#include "documents/lines/collections.h"
#include "family/family.h"
#include "ledger/ar_provider.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "plain_sqlite.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr double MostTimesPlain = 30;
constexpr double MostTimesForTenfold = 12;
constexpr int CardsPerInvoice = 2;
constexpr int Installments = 3;
constexpr int Deductions = 2;
constexpr double CardAmount = 1000;

constexpr auto& Exec = bench::PlainExec;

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

double PlainMicroseconds(int invoices)
{
    const auto folder = std::filesystem::temp_directory_path() / "collections-plain";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    sqlite3* db = nullptr;
    sqlite3_open((folder / "plain.db").c_str(), &db);
    Exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
             "CREATE TABLE KASA (SIRA INTEGER PRIMARY KEY, KSMAS_KOD TEXT, CARI_MUH TEXT, KOD TEXT, IO TEXT, "
             "TUTAR INTEGER, FISNO TEXT, TARIH REAL, ACIKLAMA TEXT, TIP TEXT, KREDI_KART_NO TEXT, KAYNAK INTEGER, "
             "ENTEGREFKEY TEXT, KRTSOZMASINCKEYNO INTEGER, TAKSIT INTEGER, GECERLI TEXT);"
             "CREATE TABLE CAHAR (INC_KEY_NUMBER INTEGER PRIMARY KEY, CARI_KOD TEXT, TARIH REAL, VADE_TARIHI REAL, "
             "BELGE_NO TEXT, ACIKLAMA TEXT, HKA TEXT, BORC INTEGER, ALACAK INTEGER, HAREKET_TURU TEXT, "
             "ENT_REF_KEY TEXT);"
             "CREATE TABLE BNKHESTRA (OTOSIRANO INTEGER PRIMARY KEY, INCKEYNO INTEGER, VRNHESKODU TEXT, TARIH REAL, "
             "VADETARIH REAL, EFFEKTIFTARIH REAL, BA TEXT, TUTAR INTEGER, ACIKLAMA TEXT, BELGENO TEXT, HARTURU "
             "INTEGER, ENTEGREFKEY TEXT, ONAYTIPI TEXT, YEDEK6 INTEGER);"
             "CREATE TABLE BNKHESKSTDETAY (INCKEYNO INTEGER PRIMARY KEY, VRNHESKODU TEXT, BNKHESTRAINCKEYNO "
             "INTEGER, BNKKSTINCKEYNO INTEGER, TAHSILATINCKEYNO INTEGER, ENTEGREFKEY TEXT, TARIH REAL, VADETARIH "
             "REAL, BA TEXT, TUTAR INTEGER, ACIKLAMA TEXT, BELGENO TEXT, HARTURU INTEGER)");
    const auto prepare = [db](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        return statement;
    };
    sqlite3_stmt* kasa = prepare("INSERT INTO KASA (KSMAS_KOD, CARI_MUH, KOD, IO, TUTAR, FISNO, TARIH, ACIKLAMA, TIP, "
                                 "KREDI_KART_NO, KAYNAK, ENTEGREFKEY, KRTSOZMASINCKEYNO, TAKSIT, GECERLI) "
                                 "VALUES ('01', 'C', 'C001', 'G', ?, ?, ?, ?, 'F', ?, 2, ?, 1, 3, 'E')");
    sqlite3_stmt* cahar = prepare("INSERT INTO CAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, ACIKLAMA, HKA, BORC, "
                                  "ALACAK, HAREKET_TURU, ENT_REF_KEY) VALUES ('C001', ?, ?, ?, ?, 'A', 0, ?, 'D', ?)");
    sqlite3_stmt* banka = prepare("INSERT INTO BNKHESTRA (INCKEYNO, VRNHESKODU, TARIH, VADETARIH, EFFEKTIFTARIH, BA, "
                                  "TUTAR, ACIKLAMA, BELGENO, HARTURU, ENTEGREFKEY, ONAYTIPI, YEDEK6) "
                                  "VALUES (?, 'BNK-A', ?, ?, ?, 'B', ?, ?, ?, 4, ?, 'A', ?)");
    sqlite3_stmt* detay = prepare("INSERT INTO BNKHESKSTDETAY (VRNHESKODU, BNKHESTRAINCKEYNO, BNKKSTINCKEYNO, "
                                  "TAHSILATINCKEYNO, ENTEGREFKEY, TARIH, VADETARIH, BA, TUTAR, ACIKLAMA, BELGENO, "
                                  "HARTURU) VALUES ('BNK-A', ?, ?, ?, ?, ?, ?, 'A', ?, ?, ?, 6)");
    const auto text = [](sqlite3_stmt* statement, int at, const QString& value) {
        sqlite3_bind_text(statement, at, value.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    };
    // Amounts kept as fixed-point integers of eight decimals, as the server keeps decimals exactly.
    const auto amount = [](sqlite3_stmt* statement, int at, double value) {
        sqlite3_bind_int64(statement, at, static_cast<sqlite3_int64>(value * 100000000.0));
    };
    const auto step = [](sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE)
            throw std::runtime_error("a plain insert failed");
        sqlite3_reset(statement);
    };
    const double date = platform::TDateTime::FromDate(2024, 3, 5).Value();
    const QString description = QStringLiteral("Deniz Ticaret FT.:F000000001 KARTA 3 5444");
    QElapsedTimer timer;
    timer.start();
    Exec(db, "BEGIN");
    int movement = 0;
    for (int invoice = 0; invoice < invoices; ++invoice) {
        const QString key = Key(invoice);
        const QString number = Number(invoice);
        for (int card = 0; card < CardsPerInvoice; ++card) {
            amount(kasa, 1, CardAmount);
            text(kasa, 2, number);
            sqlite3_bind_double(kasa, 3, date);
            text(kasa, 4, description);
            text(kasa, 5, QStringLiteral("K1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"));
            text(kasa, 6, key);
            step(kasa);
            sqlite3_bind_double(cahar, 1, date);
            sqlite3_bind_double(cahar, 2, date + 61);
            text(cahar, 3, number);
            text(cahar, 4, description);
            amount(cahar, 5, CardAmount);
            text(cahar, 6, key);
            step(cahar);
            for (int installment = 0; installment < Installments; ++installment) {
                ++movement;
                sqlite3_bind_int(banka, 1, movement);
                sqlite3_bind_double(banka, 2, date);
                sqlite3_bind_double(banka, 3, date + 30.0 * (installment + 1));
                sqlite3_bind_double(banka, 4, date);
                amount(banka, 5, CardAmount / Installments);
                text(banka, 6, description);
                text(banka, 7, number);
                text(banka, 8, key);
                sqlite3_bind_int(banka, 9, card);
                step(banka);
                for (int deduction = 0; deduction < Deductions; ++deduction) {
                    sqlite3_bind_int(detay, 1, movement);
                    sqlite3_bind_int(detay, 2, deduction + 1);
                    sqlite3_bind_int(detay, 3, card);
                    text(detay, 4, key);
                    sqlite3_bind_double(detay, 5, date);
                    sqlite3_bind_double(detay, 6, date + 30.0 * (installment + 1));
                    amount(detay, 7, 6.67);
                    text(detay, 8, description);
                    text(detay, 9, number);
                    step(detay);
                }
            }
        }
    }
    Exec(db, "COMMIT");
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;
    for (sqlite3_stmt* statement : {kasa, cahar, banka, detay})
        sqlite3_finalize(statement);
    sqlite3_close(db);
    return micros;
}

// Microseconds per invoice: its collection rows read, prepared and posted by one collection object, all
// invoices in one transaction; the rows written are counted afterwards.
double ServerMicroseconds(int invoices, int* rowsWritten)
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
    QElapsedTimer timer;
    timer.start();
    data::BeginTransac(q.Connection());
    for (int invoice = 0; invoice < invoices; ++invoice) {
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
    }
    data::CommitTransac(q.Connection());
    const double micros = timer.nsecsElapsed() / 1e3 / invoices;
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
    int invoices = 1000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--invoices") == 0)
            invoices = std::max(10, std::atoi(argv[i + 1]));
    try {
        // The machine may be shared: each figure is the best of a few runs, after one run to warm up.
        int rows = 0;
        int tenfoldRows = 0;
        ServerMicroseconds(std::max(10, invoices / 10), &rows);
        const auto best = [](int runs, const auto& measure) {
            double fastest = measure();
            for (int run = 1; run < runs; ++run)
                fastest = std::min(fastest, measure());
            return fastest;
        };
        const double server = best(2, [&] { return ServerMicroseconds(invoices, &rows); });
        const double plain = best(3, [&] { return PlainMicroseconds(invoices); });
        const double tenfold = ServerMicroseconds(invoices * 10, &tenfoldRows);
        const double ratio = server / plain;
        const double growth = tenfold * 10 / server;
        std::printf("%-44s %12s %12s %7s\n", "per invoice", "server (us)", "SQLite (us)", "ratio");
        std::printf("%-44s %12.1f %12.2f %7.1f (at most %.0f)\n", "collections prepared and posted", server, plain,
                    ratio, MostTimesPlain);
        std::printf("%-44s %12.1f\n", "ten times the invoices", tenfold);
        std::printf("%d invoices take %.1f times as long as %d (at most %.0f)\n", invoices * 10, growth, invoices,
                    MostTimesForTenfold);
        const bool rowsRight = rows == invoices * RowsPerInvoice && tenfoldRows == invoices * 10 * RowsPerInvoice;
        std::printf("rows written %s\n", rowsRight ? "match the collections" : "DIFFER from the collections");
        return rowsRight && ratio <= MostTimesPlain && growth <= MostTimesForTenfold ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
