// Cancelling documents on the embedded server: an invoice made from kept waybills (kept or deleted with it),
// orders refused for their deliveries or logged and deleted, a purchase order's sales orders and a proforma's line
// details.
#include "documents/lines/document.h"
#include "support/family_fakes.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "platform/exceptions.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class Cancellation : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;
    testing_support::MessageBox box{7};

    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Bir'), ('K2', 'Iki');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('K1'), ('K2'))"_s);
    }
    std::unique_ptr<TGnlFat> Load(TAltFat kind, const char* number)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        EXPECT_TRUE(doc->BulVeGetir(kind, QLatin1String(number), false, false, false, u"C1"_s));
        return doc;
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto& item : form.Hatalar())
            texts << item.Aciklama;
        return texts;
    }
    // Sales invoice F1 of 100 made from the kept waybills given, each with one line of 10 whose serial the invoice
    // holds; W1's second line is a parcel line (10 in the second quantity, 2 parcel free goods).
    void KeptInvoice(const QStringList& waybills)
    {
        session->SetSeri_Takibi(u'E');
        prm.IrsSaklansin = u'E';
        Exec(Ornek, uR"(
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM)
            VALUES (0, '1', 'F1', 'C1', '2024-03-05', 2, 100);
            INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR)
            VALUES (0, '1', 'F1', 'C1', 1, 30, 100);
            INSERT INTO TBLCAHAR (CARI_KOD, BORC, ENT_REF_KEY) VALUES ('C1', 100, '011F1C1'), ('C1', 5, '013W9C1'))"_s);
        int sira = 0;
        for (const QString& w : waybills) {
            ++sira;
            Exec(Ornek, uR"(
                INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, S_YEDEK1)
                VALUES (0, 'A', '%1', 'C1', '2024-03-01', 2, 'F1');
                INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
                VALUES ('A%1C1', '11', 1, 'Sevk fişi', 1, 0x01);
                INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR)
                VALUES (0, 'A', '%1', 'C1', 1, 30, 50);
                INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA,
                                      SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, F_YEDEK3, STHAR_HTUR, IRSALIYE_NO)
                VALUES ('K1', '%1', 'A', 'C', 'I', 'C1', 0, 1, '2024-03-01', 0, 10, 'N', 'F1');
                INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA,
                                      SUBE_KODU, SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_HTUR)
                VALUES ('K1', 'F1', '1', 'C', 'F', 'C1', 0, %2, '2024-03-05', 10, 10, 'J');
                INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, YEDEK4, GCKOD, MIKTAR, BELGENO,
                                        BELGETIP, HARACIK, SUBE_KODU)
                SELECT 'A', 'S-%1', 'K1', F.INCKEYNO, W.INCKEYNO, 'C', 1, 'F1', 'J', 'C1', 0
                FROM TBLSTHAR F, TBLSTHAR W
                WHERE F.FISNO = 'F1' AND F.SIRA = %2 AND W.FISNO = '%1' AND W.STHAR_FTIRSIP = 'A')"_s.arg(w)
                            .arg(sira));
        }
        Exec(Ornek, uR"(
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_GCMIK2, KKMALF, STHAR_MALFISK, F_YEDEK3,
                                  F_YEDEK4, L_YEDEK9, STHAR_HTUR, IRSALIYE_NO)
            VALUES ('K2', 'W1', 'A', 'C', 'I', 'C1', 0, 2, '2024-03-01', 0, 0, 0, 0, 10, 2, -1, 'N', 'F1'))"_s);
    }
    std::string Invoice()
    {
        return Text(Ornek, u"SELECT 'H', FATIRS_NO FROM TBLFATUIRS WHERE FATIRS_NO = 'F1' UNION ALL"
                           " SELECT 'L', FISNO FROM TBLSTHAR WHERE FISNO = 'F1' UNION ALL"
                           " SELECT 'V', FATIRSNO FROM TBLFATUVADE WHERE FATIRSNO = 'F1' UNION ALL"
                           " SELECT 'C', ENT_REF_KEY FROM TBLCAHAR WHERE ENT_REF_KEY = '011F1C1'"_s);
    }
    // The waybill's papers, header (kind and invoice link) and due rows.
    std::string Waybill(const char* number)
    {
        const QString n = QLatin1String(number);
        std::string rows = Text(Ornek, u"SELECT KOD, TABLOTIPI FROM TBLEVRAK WHERE KOD LIKE '%"_s + n + u"%'"_s);
        rows += "/" + Text(Ornek, u"SELECT FTIRSIP, '[' + ISNULL(S_YEDEK1, 'null') + ']' FROM TBLFATUIRS"
                                  " WHERE FATIRS_NO = '"_s +
                                      n + u"'"_s);
        rows += "/" + Text(Ornek, u"SELECT FKOD, TUTAR FROM TBLFATUVADE WHERE FATIRSNO = '"_s + n + u"'"_s);
        return rows;
    }
    std::string Lines(const char* number)
    {
        return Text(Ornek, u"SELECT STOK_KODU, STHAR_FTIRSIP, CAST(STHAR_GCMIK AS INT), CAST(STHAR_GCMIK2 AS INT),"
                           " CAST(KKMALF AS INT), CAST(STHAR_MALFISK AS INT), CAST(F_YEDEK3 AS INT),"
                           " CAST(F_YEDEK4 AS INT), STHAR_HTUR, IRSALIYE_NO FROM TBLSTHAR WHERE FISNO = '"_s +
                               QLatin1String(number) + u"' ORDER BY SIRA"_s);
    }
    // Each serial with the waybill line it stands on.
    std::string Serials()
    {
        return Text(Ornek,
                    u"SELECT S.SERI_NO, S.BELGENO, S.BELGETIP, ISNULL(S.YEDEK4, 0), H.FISNO FROM TBLSERITRA S"
                    " LEFT JOIN TBLSTHAR H ON H.INCKEYNO = S.STRA_INC WHERE S.SERI_NO LIKE 'S-%' ORDER BY S.SERI_NO"_s);
    }
};

TEST_F(Cancellation, AnInvoiceFromAKeptWaybillGivesTheWaybillBackWithoutAsking)
{
    KeptInvoice({u"W1"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(invoice->Iptal(nullptr, true, false, true, TFaturaIptal::fiFromvrnExtApi))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Invoice(), "");
    EXPECT_EQ(Waybill("W1"), "3W1C1|11/3|[]/3|50.00000000");
    // The parcel line takes its second quantity and parcel free goods back, and no free goods of its own.
    EXPECT_EQ(Lines("W1"), "K1|3|10|0|0|0|0|0|H|W1\nK2|3|0|10|2|0|0|0|H|W1");
    EXPECT_EQ(Serials(), "S-W1|W1|H|0|W1");
    EXPECT_TRUE(box.Boxes().empty());
    // Another document's customer rows stay.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLCAHAR WHERE ENT_REF_KEY = '013W9C1'"_s), u"1"_s);
}

TEST_F(Cancellation, EachKeptWaybillTakesItsOwnSerialBack)
{
    KeptInvoice({u"W1"_s, u"W2"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(invoice->Iptal(nullptr, true, false, true, TFaturaIptal::fiFromvrnExtApi))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Serials(), "S-W1|W1|H|0|W1\nS-W2|W2|H|0|W2");
    EXPECT_EQ(Waybill("W2"), "3W2C1|11/3|[]/3|50.00000000");
}

TEST_F(Cancellation, DeletingAllTakesTheKeptWaybillsWithTheirPapersAndDueRows)
{
    KeptInvoice({u"W1"_s, u"W2"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    ASSERT_TRUE(invoice->Iptal(nullptr, true, false, true, TFaturaIptal::fiDeleteAll))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Invoice(), "");
    EXPECT_EQ(Waybill("W1"), "//");
    EXPECT_EQ(Waybill("W2"), "//");
    EXPECT_EQ(Lines("W1"), "");
    EXPECT_TRUE(box.Boxes().empty());
}

TEST_F(Cancellation, ConfirmationIsAskedOnlyWhenTheFormShows)
{
    KeptInvoice({u"W1"_s});
    auto invoice = Load(TAltFat::afSFat, "F1");
    // No is answered: nothing goes.
    EXPECT_FALSE(invoice->Iptal(nullptr, true, true, true, TFaturaIptal::fiFromvrnExtApi));
    ASSERT_EQ(box.Boxes().size(), 1u);
    EXPECT_NE(Invoice(), "");
    // A new document stops before any question.
    TGnlFat fresh(&form, 0, nullptr, false, TAltFat::afSFat, prm);
    EXPECT_FALSE(fresh.Iptal(nullptr, true, true, true, TFaturaIptal::fiDefault));
    EXPECT_EQ(box.Boxes().size(), 1u);
}

class OrderCancellation : public Cancellation {
protected:
    void SetUp() override
    {
        Cancellation::SetUp();
        // Deleted documents of the running program are logged.
        session->SetVorelk_Program(21);
        Exec(Ornek, uR"(
            INSERT INTO TBLSILINENKAYITLARPARAM (GERI_ALINABILSIN, PROGRAM_NO, AKTIF) VALUES ('E', %1, 'E');
            INSERT INTO TBLSILINENKAYITLAR_BELGETIPI (MODUL_NO) VALUES (%2);
            INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)
            VALUES (0, '6', 'O1', 'C1', '2024-03-01', 2);
            INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR, STHAR_ACIKLAMA,
                                    SUBE_KODU, STRA_SIPKONT, STHAR_GCMIK, STHAR_BF, STHAR_TARIH)
            VALUES ('K1', 'O1', '6', 'C', 'I', 'H', 'C1', 0, 1, 10, 5, '2024-03-01');
            INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
            VALUES ('6O1C1', '12', 1, 'Sipariş', 1, 0x01))"_s.arg(session->Vorelk_Program())
                        .arg(session->Vorelk_Modul()));
        // Parameters cached by an earlier company are read anew.
        data::CreateCacheQueryInstance().ClearAllQuery();
    }
    std::string Order()
    {
        return Text(Ornek, u"SELECT 'H', FATIRS_NO FROM TBLSIPAMAS WHERE FATIRS_NO = 'O1' UNION ALL"
                           " SELECT 'L', FISNO FROM TBLSIPATRA WHERE FISNO = 'O1' UNION ALL"
                           " SELECT 'E', KOD FROM TBLEVRAK WHERE KOD = '6O1C1'"_s);
    }
};

TEST_F(OrderCancellation, AnOrderWithDeliveriesIsRefusedBeforeAnythingIsLogged)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_HTUR, STHAR_ACIKLAMA, STHAR_CARIKOD,
                              STHAR_SIPNUM, STRA_SIPKONT, SUBE_KODU, SIRA, STHAR_GCMIK, STHAR_TARIH)
        VALUES ('K1', 'W5', '3', 'C', 'A', 'C1', 'C1', 'O1', 1, 0, 1, 4, '2024-03-02'))"_s);
    auto order = Load(TAltFat::afSSip, "O1");
    EXPECT_FALSE(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault));
    EXPECT_TRUE(Texts().contains(core::MesajGetir(core::Message{core::Module::Fatura, 1816})))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSILINENKAYITLAR"_s), u"0"_s);
    EXPECT_EQ(Order(), "H|O1\nL|O1\nE|6O1C1");
}

TEST_F(OrderCancellation, AFailingBalanceReadKeepsTheOrder)
{
    Exec(Ornek, u"DROP FUNCTION ZQW_SEVKYUKKALMIKGETIR"_s);
    auto order = Load(TAltFat::afSSip, "O1");
    EXPECT_THROW(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault), platform::Exception);
    EXPECT_EQ(Order(), "H|O1\nL|O1\nE|6O1C1");
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSILINENKAYITLAR"_s), u"0"_s);
}

TEST_F(OrderCancellation, AnUndeliveredOrderGoesWithItsPapersAndIsLogged)
{
    auto order = Load(TAltFat::afSSip, "O1");
    ASSERT_TRUE(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault)) << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Order(), "");
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSILINENKAYITLAR WHERE SILINEN_KAYIT IS NOT NULL"_s), u"1"_s);
}

TEST_F(Cancellation, APurchaseOrderCutsEachSalesOrdersMarkOnce)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)
        VALUES (0, '7', 'P1', 'C1', '2024-03-01', 2), (0, '6', 'S1', 'C1', '2024-03-01', 2);
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR, STHAR_ACIKLAMA,
                                SUBE_KODU, STRA_SIPKONT, STHAR_GCMIK, STHAR_SIPNUM, EKALAN, STHAR_TARIH)
        VALUES ('K1', 'P1', '7', 'G', 'I', 'H', 'C1', 0, 1, 3, 'S1', NULL, '2024-03-01'),
               ('K2', 'P1', '7', 'G', 'I', 'H', 'C1', 0, 2, 4, 'S1', NULL, '2024-03-01'),
               ('K1', 'S1', '6', 'C', 'I', 'H', 'C1', 0, 1, 3, NULL, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', '2024-03-01'))"_s);
    auto order = Load(TAltFat::afASip, "P1");
    ASSERT_TRUE(order->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault)) << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Value(Ornek, u"SELECT EKALAN FROM TBLSIPATRA WHERE FISNO = 'S1'"_s), u"ABCDEFGHIJKLMNOPRSTUVWXYZ"_s);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLSIPATRA WHERE FISNO = 'P1'"_s), u"0"_s);
}

TEST_F(Cancellation, AProformaTakesOnlyItsOwnLineDetails)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLPROFORMAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)
        VALUES (0, 'R', 'R1', 'C1', '2024-03-01', 2);
        INSERT INTO TBLPROFORMATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_HTUR,
                                    STHAR_ACIKLAMA, SUBE_KODU, SIRA, STHAR_GCMIK, STHAR_TARIH)
        VALUES ('K1', 'R1', 'R', 'G', 'I', 'H', 'C1', 0, 1, 5, '2024-03-01');
        INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, DETAYKOD)
        SELECT 4, INCKEYNO, 'PROFORMA' FROM TBLPROFORMATRA WHERE FISNO = 'R1'
        UNION ALL SELECT 1, INCKEYNO, 'FATURA' FROM TBLPROFORMATRA WHERE FISNO = 'R1')"_s);
    auto proforma = Load(TAltFat::afAProforma, "R1");
    ASSERT_TRUE(proforma->Iptal(nullptr, true, false, true, TFaturaIptal::fiDefault))
        << Texts().join(u'\n').toStdString();
    EXPECT_EQ(Text(Ornek, u"SELECT TABLOTIPI, DETAYKOD FROM TBLKALEMDETAY"_s), "1|FATURA");
}

} // namespace
