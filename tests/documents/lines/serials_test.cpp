// The serial rows of document lines: reading a line's serials and what it still holds, writing them with the
// entry and exit checks, refreshing existing rows, the first-in first-out assignment, and a refused row.
#include "documents/lines/rules_fixture.h"
#include "documents/lines/serials.h"

#include "core/messages.h"
#include "data/query.h"
#include "data/transactions.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

std::shared_ptr<TSeriKayit> Serial(const char* number, double quantity, bool check = true)
{
    auto rec = std::make_shared<TSeriKayit>();
    rec->SeriNo = QLatin1String(number);
    rec->Miktar = quantity;
    rec->SeriBak = check;
    return rec;
}

class Serials : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        session->InitDefaultValues();
        Exec(Ornek, u"DELETE FROM TBLSERITRA; INSERT INTO TBLSERIPARAM (ISLETME_KODU, URUN_BAZINDA, TARIHSEL) "
                    "VALUES (0, 'E', 'E')"_s);
    }
    // A movement row of the stock ST in depot 1; its key.
    int Movement(const char* gc, const char* date, double quantity = 0, const char* kind = "1")
    {
        Exec(Ornek, QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_TARIH, STHAR_GCMIK, DEPO_KODU, "
                                   "FISNO, STHAR_HTUR, STHAR_FTIRSIP, SUBE_KODU) VALUES ('ST', '%1', '%2', %3, 1, "
                                   "'F1', 'A', '%4', 0)")
                        .arg(QLatin1String(gc), QLatin1String(date))
                        .arg(quantity)
                        .arg(QLatin1String(kind)));
        return Value(Ornek, u"SELECT MAX(INCKEYNO) FROM TBLSTHAR"_s).toInt();
    }
    // Serial rows of earlier movements.
    void Held(const char* serial, const char* gc, double quantity, const char* date, int depot = 1)
    {
        Exec(Ornek, QStringLiteral("INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, "
                                   "MIKTAR, DEPOKOD, BELGETIP, SUBE_KODU) VALUES ('A', '%1', 'ST', 0, '%2', '%3', "
                                   "%4, %5, 'A', 0)")
                        .arg(QLatin1String(serial), QLatin1String(date), QLatin1String(gc))
                        .arg(quantity)
                        .arg(depot));
    }
    std::string RowsOf(int line)
    {
        return Text(Ornek, QStringLiteral("SELECT SERI_NO, GCKOD, MIKTAR, DEPOKOD, BELGENO, "
                                          "ISNULL(CONVERT(VARCHAR(10), SON_KULLANMA_TARIHI, 120), 'NULL') "
                                          "FROM TBLSERITRA WHERE STRA_INC = %1 ORDER BY SERI_NO")
                               .arg(line));
    }
};

TEST_F(Serials, AnExitMayTakeNoMoreThanTheSerialsBalanceUpToItsDate)
{
    Held("S1", "G", 8, "2024-01-10");
    Held("S1", "C", 3, "2024-02-01");
    // Entries dated after the movement, and those of another depot, do not count.
    Held("S1", "G", 100, "2024-05-01");
    Held("S1", "G", 100, "2024-01-01", 2);
    const int exit = Movement("C", "2024-03-01");
    // Two exits of one list take the balance together.
    EXPECT_THROW(SeriListesiKaydet({Serial("S1", 3), Serial("S1", 3)}, exit), core::EVorelkWarning);
    EXPECT_EQ(RowsOf(exit), "");
    SeriListesiKaydet({Serial("S1", 5)}, exit);
    EXPECT_EQ(RowsOf(exit), "S1|C|5.00000000|1|F1|NULL");

    Held("S1", "C", 1, "2024-02-15");
    const int second = Movement("C", "2024-03-01");
    try {
        SeriListesiKaydet({Serial("S1", 1)}, second);
        ADD_FAILURE() << "an exit beyond the balance was written";
    } catch (const core::EVorelkWarning& warning) {
        EXPECT_TRUE(warning.Message().startsWith(u"S1 "_s));
        EXPECT_TRUE(warning.Message().contains(core::MesajGetir(1008, 1))) << warning.Message().toStdString();
    }
    EXPECT_EQ(RowsOf(second), "");
    // Without the balance check the serial goes out.
    SeriListesiKaydet({Serial("S1", 1, false)}, second);
    EXPECT_EQ(RowsOf(second), "S1|C|1.00000000|1|F1|NULL");
    // An entry at midnight of the movement's day counts as before it.
    Held("S9", "G", 1, "2024-03-01");
    const int sameDay = Movement("C", "2024-03-01");
    SeriListesiKaydet({Serial("S9", 1)}, sameDay);
    EXPECT_EQ(RowsOf(sameDay), "S9|C|1.00000000|1|F1|NULL");
}

TEST_F(Serials, AListOfMoreThanAThousandSerialsIsCheckedWhole)
{
    // Oracle takes at most a thousand items in one IN list: the balances are read a thousand serials at a time,
    // and a serial past the first thousand is checked as well as the first.
    Held("S1500", "G", 1, "2024-01-10");
    const int entry = Movement("G", "2024-03-01");
    TSeriListe list;
    for (int i = 1; i <= 1500; ++i)
        list.push_back(Serial(QStringLiteral("S%1").arg(i).toLatin1().constData(), 1));
    try {
        SeriListesiKaydet(list, entry);
        ADD_FAILURE() << "a serial that entered the depot entered again";
    } catch (const core::EVorelkWarning& warning) {
        EXPECT_TRUE(warning.Message().startsWith(u"S1500 "_s)) << warning.Message().toStdString();
    }
    EXPECT_EQ(RowsOf(entry), "");
    list.pop_back();
    SeriListesiKaydet(list, entry);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSERITRA WHERE STRA_INC = %1"_s.arg(entry)), u"1499"_s);
}

TEST_F(Serials, ASerialThatEnteredTheDepotCannotEnterAgain)
{
    Held("S1", "G", 1, "2024-01-10");
    Held("S1", "C", 1, "2024-01-20");
    const int entry = Movement("G", "2024-03-01");
    EXPECT_THROW(SeriListesiKaydet({Serial("S2", 1), Serial("S1", 1)}, entry), core::EVorelkWarning);
    // The serials are checked before any is written.
    EXPECT_EQ(RowsOf(entry), "");
    // A serial given twice enters once.
    EXPECT_THROW(SeriListesiKaydet({Serial("S3", 1), Serial("S3", 1)}, entry), core::EVorelkWarning);
    EXPECT_EQ(RowsOf(entry), "");
    // A depot transfer's line is not checked, nor a line when serials are not unique per product.
    const int transfer = Movement("G", "2024-03-01", 0, "8");
    SeriListesiKaydet({Serial("S1", 1)}, transfer);
    EXPECT_EQ(RowsOf(transfer), "S1|G|1.00000000|1|F1|NULL");
    Exec(Ornek, u"UPDATE TBLSERIPARAM SET URUN_BAZINDA = 'H'"_s);
    const int plain = Movement("G", "2024-03-02");
    auto expiring = Serial("S1", 2);
    expiring->SKT = platform::TDateTime::FromDate(2025, 6, 30);
    SeriListesiKaydet({expiring}, plain);
    EXPECT_EQ(RowsOf(plain), "S1|G|2.00000000|1|F1|2025-06-30");
}

TEST_F(Serials, ALineWithRowsHasThemRefreshedAndReadBack)
{
    const int line = Movement("G", "2024-03-01");
    Exec(Ornek, u"UPDATE TBLSERIPARAM SET URUN_BAZINDA = 'H'"_s);
    auto first = Serial("B2", 2);
    first->SeriAcik = u"ikinci"_s;
    SeriListesiKaydet({first, Serial("A1", 3)}, line);
    // The movement moves; its rows follow it and the list given is ignored.
    Exec(Ornek, QStringLiteral("UPDATE TBLSTHAR SET DEPO_KODU = 4, FISNO = 'F9', STHAR_TARIH = '2024-03-05' "
                               "WHERE INCKEYNO = %1")
                    .arg(line));
    SeriListesiKaydet({Serial("C3", 9)}, line);
    EXPECT_EQ(RowsOf(line), "A1|G|3.00000000|4|F9|NULL\nB2|G|2.00000000|4|F9|NULL");

    TSeriListe list{Serial("X", 1)};
    SeriListesiGetir(&list, line, false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->SeriNo, u"A1"_s);
    EXPECT_EQ(list[1]->SeriAcik, u"ikinci"_s);
    EXPECT_EQ(list[1]->Miktar, 2);
    EXPECT_EQ(list[1]->YedMiktar, 2);
    EXPECT_EQ(list[1]->GcKodu, QChar(u'G'));

    // What the line still holds: its entries less the exits recorded under it.
    Exec(Ornek, QStringLiteral(
                    "INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, ACIK1, YEDEK1, STOK_KODU, STRA_INC, GCKOD, MIKTAR, "
                    "SUBE_KODU) VALUES ('A', 'A1', '', '', 'ST', %1, 'C', 3, 0)")
                    .arg(line));
    SeriListesiGetir(&list, line, true);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->SeriNo, u"B2"_s);
    EXPECT_EQ(list[0]->Miktar, 2);
}

TEST_F(Serials, TheDatabaseGivesALineTheOldestOpenSerials)
{
    Held("C", "G", 2, "2024-03-01");
    Held("A", "G", 2, "2024-01-01");
    Held("B", "G", 2, "2024-02-01");
    Held("A", "C", 1, "2024-02-10");
    Held("Z", "G", 5, "2023-12-01", 2);
    const int exit = Movement("C", "2024-04-01", 3);
    FifoSeriKayit(exit, u"fifo"_s);
    EXPECT_EQ(RowsOf(exit), "A|C|1.00000000|1|F1|NULL\nB|C|2.00000000|1|F1|NULL");
}

TEST_F(Serials, ARefusedRowRollsTheWholeSaveBack)
{
    Exec(Ornek, u"UPDATE TBLSERIPARAM SET URUN_BAZINDA = 'H'"_s);
    data::TXQuery document;
    document.RecSQL(u"SELECT COUNT(*) FROM TBLSTHAR"_s);
    ASSERT_TRUE(data::BeginTransac(document.Connection()));
    document.Execute(u"INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, DEPO_KODU, FISNO, SUBE_KODU) "
                     "VALUES ('ST', 'G', 1, 'R1', 0)"_s);
    document.RecSQL(u"SELECT MAX(INCKEYNO) FROM TBLSTHAR"_s);
    const int line = static_cast<int>(document.Fields(0).AsInteger());
    document.Close();
    // A serial number longer than its column is refused by the server.
    const QString tooLong(60, u'9');
    EXPECT_THROW(SeriListesiKaydet({Serial("OK1", 1), std::make_shared<TSeriKayit>(TSeriKayit{tooLong, {}, 1})}, line),
                 platform::Exception);
    ASSERT_TRUE(data::RollbackTransac(document.Connection()));
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSERITRA"_s), u"0"_s);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSTHAR WHERE FISNO = 'R1'"_s), u"0"_s);
}

} // namespace
