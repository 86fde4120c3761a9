// Invoicing lines gathered from two waybills on the embedded server: all of W1 and one of W2's two lines become
// invoice F1; the invoiced rows stay behind under the partial kind with their quantities parked, W1 loses its
// header and what hangs on it, both get a partial header; a failure after the copy leaves every table as it was;
// the waybills' e-document numbers stay theirs.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class PartialWaybills : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    // The form's items, for a failure's message.
    std::string Told() const
    {
        std::string text;
        for (const THataKayit& item : form.Hatalar())
            text += item.Aciklama.toStdString() + "\n";
        return text;
    }

    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Bir'), ('K2', 'Iki');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('K1'), ('K2');
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KAYITYAPANKUL)
            VALUES (0, '3', 'W1', 'C1', '2024-03-01', 2, 'AYSE'), (0, '3', 'W2', 'C1', '2024-03-02', 2, 'AYSE');
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_MALFISK, STHAR_NF, STHAR_BF, STHAR_HTUR)
            VALUES ('K1', 'W1', '3', 'C', 'I', 'C1', 0, 1, '2024-03-01', 2, 1, 10, 10, 'J'),
                   ('K2', 'W1', '3', 'C', 'I', 'C1', 0, 2, '2024-03-01', 5, 0, 10, 10, 'J'),
                   ('K1', 'W2', '3', 'C', 'I', 'C1', 0, 1, '2024-03-02', 3, 0, 10, 10, 'J'),
                   ('K2', 'W2', '3', 'C', 'I', 'C1', 0, 2, '2024-03-02', 4, 0, 10, 10, 'J');
            INSERT INTO TBLFATUEK (SUBE_KODU, FKOD, FATIRSNO, CKOD, ACIK1)
            VALUES (0, '3', 'W1', 'C1', 'Ek 1'), (0, '3', 'W2', 'C1', 'Ek 2');
            INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
            VALUES ('3W1C1', '11', 1, 'Sevk 1', 1, 0x01), ('3W2C1', '11', 1, 'Sevk 2', 1, 0x02);
            INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR)
            VALUES (0, '3', 'W1', 'C1', 1, 30, 70), (0, '3', 'W2', 'C1', 1, 30, 30);
            INSERT INTO TBLDEPHAR (STOKKODU, DEPOHARFISNO, STHARINC)
            SELECT STOK_KODU, FISNO, INCKEYNO FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'C1')"_s);
    }

    // The working document: W1 whole and W2's first line, each line naming its waybill.
    std::unique_ptr<TGnlFat> Gathered()
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, TAltFat::afSIrs, prm);
        EXPECT_TRUE(doc->BulVeGetir(TAltFat::afSIrs, u"W1"_s, false, false, false, u"C1"_s));
        EXPECT_TRUE(doc->KalemleriGetir(false));
        TGnlFat second(&form, 0, nullptr, false, TAltFat::afSIrs, prm);
        EXPECT_TRUE(second.BulVeGetir(TAltFat::afSIrs, u"W2"_s, false, false, false, u"C1"_s));
        EXPECT_TRUE(second.KalemleriGetir(false));
        doc->Kalemler()->KlmList().push_back(new TGnlKalem(*second.Kalemler()->GetKalem(0)));
        doc->Kalemler()->KalemBackUp();
        doc->Flagler.Include(TFlag::fgVrnOpen);
        return doc;
    }
    bool Invoice(TGnlFat& doc, const char* number)
    {
        TFaturaDocNumber numbers(&form);
        data::TXQuery q;
        return doc.IrsParcali_Fat(TAltFat::afSFat, QLatin1String(number), &numbers,
                                  platform::TDateTime::FromDate(2024, 3, 10), {}, q);
    }
    // With `setup` run, invoicing the gathered waybills as F1 fails: every table, the document's number and its
    // lines' waybill numbers stay as they were.
    void ExpectRefused(const QString& setup)
    {
        Exec(Ornek, setup);
        const std::string before = Everything();
        auto doc = Gathered();
        EXPECT_FALSE(Invoice(*doc, "F1"));
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(doc->Ust.FatIrs_No, u"W1"_s);
        EXPECT_EQ(doc->Kalemler()->GetKalem(2)->STra_FATIRSNO, u"W2"_s);
    }
    std::string Everything()
    {
        return Text(Ornek, uR"(
            SELECT * FROM (
                SELECT 'H' P, FTIRSIP + FATIRS_NO + '/' + ISNULL(S_YEDEK1, '') A, CARI_KODU B FROM TBLFATUIRS
                    WHERE CARI_KODU = 'C1'
                UNION ALL SELECT 'L', STHAR_FTIRSIP + FISNO + '/' + STOK_KODU + '/' + STHAR_HTUR + '/'
                    + ISNULL(IRSALIYE_NO, ''),
                    CAST(STHAR_GCMIK AS VARCHAR(20)) + '+' + CAST(STHAR_MALFISK AS VARCHAR(20)) + ' '
                    + CAST(F_YEDEK3 AS VARCHAR(20)) + '+' + CAST(F_YEDEK4 AS VARCHAR(20)) FROM TBLSTHAR
                    WHERE STHAR_ACIKLAMA = 'C1'
                UNION ALL SELECT 'E', FKOD + FATIRSNO, ACIK1 FROM TBLFATUEK WHERE CKOD = 'C1'
                UNION ALL SELECT 'P', KOD, ACIKLAMA FROM TBLEVRAK WHERE KOD LIKE '%C1'
                UNION ALL SELECT 'V', FKOD + FATIRSNO, CAST(TUTAR AS VARCHAR(20)) FROM TBLFATUVADE WHERE CKOD = 'C1'
                UNION ALL SELECT 'D', D.DEPOHARFISNO, H.STHAR_FTIRSIP + H.FISNO
                    FROM TBLDEPHAR D JOIN TBLSTHAR H ON H.INCKEYNO = D.STHARINC WHERE H.STHAR_ACIKLAMA = 'C1') X
            ORDER BY P, A, B)"_s);
    }
};

TEST_F(PartialWaybills, AWholeWaybillAndPartOfAnotherBecomeOneInvoice)
{
    session->SetVorelk_Modul(1);
    session->SetVorelk_Program(3);
    auto doc = Gathered();
    ASSERT_TRUE(Invoice(*doc, "F1")) << Told();
    EXPECT_EQ(doc->Ust.FatIrs_No, u"F1"_s);
    EXPECT_EQ(doc->Ust.FtIrSip, TAltFat::afSFat);
    // The invoice's lines name their waybills; each invoiced waybill row stays under 'E' with its quantities
    // parked and the invoice's number; W2's second line stays as it was. W1 keeps only its partial header, and
    // its extras, papers and due rows are gone; W2 keeps its own beside its partial header.
    EXPECT_EQ(Everything(), "D|F1|1F1\nD|F1|1F1\nD|F1|1F1\nD|W2|3W2\n"
                            "E|3W2|Ek 2\n"
                            "H|1F1/|C1\nH|3W2/|C1\nH|EW1/F1|C1\nH|EW2/F1|C1\n"
                            "L|1F1/K1/J/W1|2.00000000+1.00000000 0.00000000+0.00000000\n"
                            "L|1F1/K1/J/W2|3.00000000+0.00000000 0.00000000+0.00000000\n"
                            "L|1F1/K2/J/W1|5.00000000+0.00000000 0.00000000+0.00000000\n"
                            "L|3W2/K2/J/|4.00000000+0.00000000 0.00000000+0.00000000\n"
                            "L|EW1/K1/N/F1|0.00000000+0.00000000 2.00000000+1.00000000\n"
                            "L|EW1/K2/N/F1|0.00000000+0.00000000 5.00000000+0.00000000\n"
                            "L|EW2/K1/N/F1|0.00000000+0.00000000 3.00000000+0.00000000\n"
                            "P|1F1C1|Sevk 1\nP|3W2C1|Sevk 2\n"
                            "V|1F1|70.00000000\nV|3W2|30.00000000");
    // The partial headers were written in the name of the waybills' writer.
    EXPECT_EQ(Text(Ornek, u"SELECT DISTINCT KAYITYAPANKUL FROM TBLFATUIRS WHERE FTIRSIP = 'E'"_s), "AYSE");
    // ... and the session is the user's own again, in the program it was in.
    EXPECT_EQ(session->Vorelk_User_Name(), u"YONETICI"_s);
    EXPECT_EQ(session->Vorelk_Modul(), 1);
    EXPECT_EQ(session->Vorelk_Program(), 3);
}

TEST_F(PartialWaybills, AFailureAfterTheCopyLeavesEverythingAsItWas)
{
    ExpectRefused(u"CREATE TRIGGER TR_PARCALI ON TBLFATUIRS AFTER INSERT AS"
                  " IF EXISTS (SELECT 1 FROM inserted WHERE FTIRSIP = 'E')"
                  " RAISERROR('parçalı başlık reddedildi', 16, 1)"_s);
}

TEST_F(PartialWaybills, AnInvoiceSavedUnderAnotherNumberIsTheOneTheParkedRowsAndHeadersName)
{
    Exec(Ornek, u"INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)"
                " VALUES (0, '1', 'F1', 'C2', '2024-03-01', 2)"_s);
    auto doc = Gathered();
    ASSERT_TRUE(Invoice(*doc, "F1")) << Told();
    EXPECT_EQ(doc->Ust.FatIrs_No, u"F2"_s);
    EXPECT_EQ(Text(Ornek, u"SELECT DISTINCT IRSALIYE_NO FROM TBLSTHAR WHERE STHAR_FTIRSIP = 'E'"
                          " UNION ALL SELECT DISTINCT S_YEDEK1 FROM TBLFATUIRS WHERE FTIRSIP = 'E'"_s),
              "F2\nF2");
}

// Waybills that carry e-document numbers keep them on their own and their partial headers; the invoice, under
// the number asked for or the next free one, takes its own.
class PartialWaybillsWithGibNumbers : public PartialWaybills, public testing::WithParamInterface<bool> {};

TEST_P(PartialWaybillsWithGibNumbers, TheInvoiceTakesANumberOfItsOwn)
{
    Exec(Ornek, u"UPDATE TBLFATUIRS SET GIB_FATIRS_NO = 'IRS202400000000' + RIGHT(FATIRS_NO, 1)"_s);
    if (GetParam())
        Exec(Ornek, u"INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)"
                    " VALUES (0, '1', 'F1', 'C2', '2024-03-01', 2)"_s);
    auto doc = Gathered();
    ASSERT_TRUE(Invoice(*doc, "F1")) << Told();
    const std::string invoice = GetParam() ? "1F2|F2" : "1F1|F1";
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP + FATIRS_NO, GIB_FATIRS_NO FROM TBLFATUIRS WHERE CARI_KODU = 'C1'"
                          " ORDER BY 1"_s),
              invoice + "\n3W2|IRS2024000000002\nEW1|IRS2024000000001\nEW2|IRS2024000000002");
    EXPECT_EQ(doc->Ust.Gib_Fatirs_No.toStdString(), invoice.substr(4));
}
INSTANTIATE_TEST_SUITE_P(PartialWaybills, PartialWaybillsWithGibNumbers, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Renumbered" : "AsAsked");
                         });

TEST_F(PartialWaybills, AnENumberAnotherInvoiceHasRefusesTheInvoiceAndNothingIsWritten)
{
    ExpectRefused(u"UPDATE TBLFATUIRS SET GIB_FATIRS_NO = 'IRS202400000000' + RIGHT(FATIRS_NO, 1);"
                  " INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GIB_FATIRS_NO)"
                  " VALUES (0, '1', 'F9', 'C2', '2024-03-01', 2, 'F1')"_s);
    EXPECT_NE(Told().find((u"F1"_s + core::MesajGetir(4754, 1)).toStdString()), std::string::npos) << Told();
}

} // namespace
