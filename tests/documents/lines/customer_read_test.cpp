// The customer read of documents: the header's copy of a card by code or barcode with its e-document
// registration, the miscellaneous customer, the small lookups and the removal of a document's ledger rows.
#include "documents/lines/customer_read.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"
#include "data/stored_procedure.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class CustomerRead : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        RulesFixture::SetUp();
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_TIP, M_KOD, VADE_GUNU, LISTE_FIATI, C_YEDEK1, C_YEDEK2,
                                    CARI_ADRES, RISK_SINIRI, I_YEDEK1, KOSULKODU, ACIK1, ODEKOD)
            VALUES ('K1', 'Birinci Müşteri', 'A', '120-01', 30, 2, 'B', 'E', 'Uzun adres', 1500.25, 3, 'KOS1',
                    'SIGARA', 'ODE1'),
                   ('K2', 'İkinci', 'S', '320-01', 0, 0, NULL, NULL, NULL, 0, 0, NULL, NULL, NULL);
            INSERT INTO TBLCASABITEK (CARI_KOD, KULL1N, KULL2N, KULL3S, TCKIMLIKNO) VALUES
                ('K1', 12.5, 7, 'ek metin', '12345678901'), ('K2', 0, 0, NULL, NULL);
            INSERT INTO TBLCARIBARKOD (BARKOD, CARI_KOD) VALUES ('8690000000017', 'K2');)"_s);
    }
};

TEST_F(CustomerRead, ACodeOrABarcodeFillsTheCopyOfTheCard)
{
    TCariMas cari;
    ASSERT_TRUE(CariOku(u"K1"_s, cari, nullptr, false, false, false, false, false));
    EXPECT_EQ(cari.Kod, u"K1"_s);
    EXPECT_EQ(cari.Isim, u"Birinci Müşteri"_s);
    EXPECT_EQ(cari.Tip, QChar(u'A'));
    EXPECT_EQ(cari.M_KOD, u"120-01"_s);
    EXPECT_EQ(cari.VADE_GUNU, 30);
    EXPECT_EQ(cari.LISTE_FIATI, 2);
    EXPECT_EQ(cari.RISK_SINIRI, 1500.25);
    EXPECT_EQ(cari.YurtIciDovTip, 3);
    EXPECT_EQ(cari.KosulKodu, u"KOS1"_s);
    EXPECT_EQ(cari.OdeKod, u"ODE1"_s);
    EXPECT_EQ(cari.kull1n, 12.5);
    EXPECT_EQ(cari.kull3s, u"ek metin"_s);
    EXPECT_EQ(cari.TCKimlikNo, u"12345678901"_s);
    // C_YEDEK1 'B' locks the customer; C_YEDEK2 other than 'H' keeps no projects per line.
    EXPECT_TRUE(cari.Kilit);
    EXPECT_FALSE(cari.ProjeDetay);
    EXPECT_EQ(cari.Musteribazkdv, QChar(u'H'));
    EXPECT_FALSE(cari.SigaraCari);

    // A barcode gives its customer's own code; the record is emptied first.
    ASSERT_TRUE(CariOku(u"8690000000017"_s, cari, nullptr, false, false, true, false, false));
    EXPECT_EQ(cari.Kod, u"K2"_s);
    EXPECT_EQ(cari.Isim, u"İkinci"_s);
    EXPECT_FALSE(cari.Kilit);
    EXPECT_TRUE(cari.ProjeDetay);
    EXPECT_EQ(cari.RISK_SINIRI, 0);
    EXPECT_TRUE(cari.kull3s.isEmpty());

    // Kept, the record keeps what the read does not fill; asked only whether it exists, nothing is filled.
    cari.Baglanti = true;
    ASSERT_TRUE(CariOku(u"K1"_s, cari, nullptr, false, true, false, false, false));
    EXPECT_TRUE(cari.Baglanti);
    TCariMas untouched;
    EXPECT_TRUE(CariOku(u"K2"_s, untouched, nullptr, true, false, false, false, false));
    EXPECT_TRUE(untouched.Kod.isEmpty());
    EXPECT_FALSE(CariOku(u"YOK"_s, untouched, nullptr, false, false, false, false, false));

    // The cigarette seller is named by a column of the card; barcodes can be switched off.
    Set("FATURA", "SIGARA_KDV");
    Set("FATURA", "SIGARA_CARI", "ACIK1");
    Set("FATURA", "CARIBARKODKONTROLETME");
    ASSERT_TRUE(CariOku(u"K1"_s, cari, nullptr, false, false, false, false, false));
    EXPECT_TRUE(cari.SigaraCari);
    EXPECT_FALSE(CariOku(u"8690000000017"_s, cari, nullptr, false, false, false, false, false));
}

TEST_F(CustomerRead, TheMiscellaneousCustomerIsNeverRead)
{
    // Without the customer tables any statement would fail.
    Exec(Ornek, u"DROP VIEW CASABITTEK; DROP VIEW CASABITEK; DROP VIEW CASABIT; DROP TABLE TBLCASABITEK;"_s);
    TCariMas cari;
    cari.VADE_GUNU = 9;
    ASSERT_TRUE(CariOku(MuhtelifCariKodu, cari, nullptr, false, false, true, false, false));
    EXPECT_EQ(cari.Kod, u"000000000000000"_s);
    EXPECT_EQ(cari.Isim, u"MUHTELIF"_s);
    EXPECT_EQ(cari.VADE_GUNU, 0);
}

TEST_F(CustomerRead, ARegisteredCustomerCountsFromTheCompanysOwnRegistration)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLEFATCARIEKR (VRNCARI, EFATVERGI, EFATTARIH, PROFILEID) VALUES
            ('K1', '1111111111', '2023-01-01', 1), ('SIRKET', '0680412397', '2023-06-01', 0),
            ('BASKA', '9999999999', '2024-01-01', 0);
        INSERT INTO TBLEIRSCARIEKR (VRNCARI, EFATTARIH) VALUES ('K2', '2023-01-01'))"_s);
    const auto june = platform::TDateTime::FromDate(2023, 6, 1);
    TCariMas cari;
    ASSERT_TRUE(CariOku(u"K1"_s, cari, nullptr, false, false, false, false, false));
    EXPECT_TRUE(cari.EFaturaCari);
    EXPECT_TRUE(cari.EFatTicariMi);
    EXPECT_EQ(cari.EFaturaTarih, june);
    EXPECT_FALSE(cari.EIrsaliyeCari);
    // A customer missing from the list still gets the company's date.
    ASSERT_TRUE(CariOku(u"K2"_s, cari, nullptr, false, false, false, false, false));
    EXPECT_FALSE(cari.EFaturaCari);
    EXPECT_EQ(cari.EFaturaTarih, june);
    EXPECT_TRUE(cari.EIrsaliyeCari);
}

TEST_F(CustomerRead, TheSmallLookupsAnswerForTheCard)
{
    data::TXQuery query;
    QString code;
    CariMuhKoduGetir(query, u"K2"_s, code);
    EXPECT_EQ(code, u"320-01"_s);
    CariMuhKoduGetir(query, u"YOK"_s, code);
    EXPECT_TRUE(code.isEmpty());
    EXPECT_FALSE(CariTipiUygunMu(query, u"K1"_s));
    EXPECT_TRUE(CariTipiUygunMu(query, u"K2"_s));
    EXPECT_FALSE(CariTipiUygunMu(query, u"YOK"_s));

    EXPECT_EQ(CariEkAlanlariGetir(u"K1"_s, u"KULL1N"_s, u"kull2n"_s), std::make_pair(12.5, 7.0));
    EXPECT_EQ(CariEkAlanlariGetir(u"YOK"_s, u"KULL1N"_s, u"KULL2N"_s), std::make_pair(0.0, 0.0));
    // A column name that is not a plain name never reaches the statement.
    for (const QString& name :
         {u"KULL1N;X"_s, u"KULL1N FROM CASABITEK; DELETE FROM TBLCASABITEK; --"_s, u"1A"_s, u""_s})
        EXPECT_EQ(CariEkAlanlariGetir(u"K1"_s, name, u"KULL2N"_s), std::make_pair(0.0, 0.0)) << name.toStdString();
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLCASABITEK WHERE CARI_KOD IN ('K1', 'K2')"_s), u"2"_s);
    // A code is quoted.
    EXPECT_EQ(CariEkAlanlariGetir(u"K1' OR '1'='1"_s, u"KULL1N"_s, u"KULL2N"_s), std::make_pair(0.0, 0.0));
}

TEST_F(CustomerRead, TheLedgerRowsOfADocumentAreRemovedByItsKey)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLCAHAR (CARI_KOD, BORC, ENT_REF_KEY) VALUES
            ('K1', 100, '013IRS001K1'), ('K1', 50, '013IRS001K1'), ('K1', 70, '013IRS002K1'), ('K2', 30, '013IRS001K1'))"_s);
    data::TZQKCall call;
    ASSERT_TRUE(CaharZQKHazirla(call, u"013IRS001K1"_s, u"K1"_s));
    EXPECT_EQ(Text(Ornek, u"SELECT CARI_KOD, BORC, ENT_REF_KEY FROM TBLCAHAR WHERE CARI_KOD IN ('K1', 'K2') "
                          "ORDER BY CARI_KOD, BORC"_s),
              "K1|70.00000000|013IRS002K1\nK2|30.00000000|013IRS001K1");
    Exec(Ornek, u"DROP PROCEDURE ZQK_CAHAR_DBOP"_s);
    EXPECT_FALSE(CaharZQKHazirla(call, u"013IRS002K1"_s, u"K1"_s));
}

} // namespace
