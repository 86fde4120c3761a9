// Copying and moving a document on the embedded server: a waybill copied into an invoice with its papers, due
// rows and line notes (renumbered when its number is taken, rolled back as a whole when a line fails), and an
// invoice moved to a new number with its kept waybill, papers and collections.
#include "documents/model/document_copy.h"
#include "transfer/company_fixture.h"

#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/doc_number.h"
#include "platform/exceptions.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

class DocumentCopy : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        prm.c_yedek3 = u'E';
        // The amounts agree: 2 and 5 pieces at 10 make the total of 70, and the due rows of 40 and
        // 30 add up to it. The paper's key is kind, number and customer run together (3W1C1). The
        // line notes take INCKEYNO from the stored lines by a SELECT, because the database assigns
        // those keys on insert.
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('K1', 'Bir'), ('K2', 'Iki');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('K1'), ('K2');
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM)
            VALUES (0, '3', 'W1', 'C1', '2024-03-01', 2, 70);
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                  SIRA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_HTUR)
            VALUES ('K1', 'W1', '3', 'C', 'I', 'C1', 0, 1, '2024-03-01', 2, 10, 10, 'J'),
                   ('K2', 'W1', '3', 'C', 'I', 'C1', 0, 2, '2024-03-01', 5, 10, 10, 'J');
            INSERT INTO TBLEVRAK (KOD, TABLOTIPI, EVRAKTIPI, ACIKLAMA, BILGIBOYUT, BILGI)
            VALUES ('3W1C1', '11', 1, 'Sevk fişi', 3, 0x010203);
            INSERT INTO TBLFATUVADE (SUBE_KODU, FKOD, FATIRSNO, CKOD, SIRANO, ODEMEGUNU, TUTAR)
            VALUES (0, '3', 'W1', 'C1', 1, 30, 40), (0, '3', 'W1', 'C1', 2, 60, 30);
            INSERT INTO TBLSSATIRAC (INCKEYNO, SUBE_KODU, BGTIP, FATNO, CKOD, SIRANO, ACIKLAMA1)
            SELECT INCKEYNO, 0, '3', 'W1', 'C1', SIRA, 'Not ' + STOK_KODU FROM TBLSTHAR WHERE FISNO = 'W1')"_s);
    }
    std::unique_ptr<TGnlFat> Load(TAltFat kind, const char* number)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        // EXPECT is used because ASSERT can only stand in a function that returns void. A failed
        // load is therefore reported and the test goes on with the document as it is.
        EXPECT_TRUE(doc->BulVeGetir(kind, QLatin1String(number), false, false, false, u"C1"_s));
        EXPECT_TRUE(doc->KalemleriGetir(false));
        doc->Kalemler()->KalemBackUp();
        return doc;
    }
    TUstBilgiler Invoice(const TGnlFat& source, const char* number)
    {
        // Works on a copy, so the source document keeps its own kind and number while customer,
        // date and total carry over to the invoice.
        TUstBilgiler header = source.Ust;
        header.FtIrSip = TAltFat::afSFat;
        header.FatIrs_No = QLatin1String(number);
        header.Update_Kodu = u'Y';
        return header;
    }
    // The rows of the invoice made from W1, its papers filed under PaperKey.
    static std::string Invoice2Rows(const std::string& PaperKey)
    {
        // The rows follow the sort of Copied: by letter, then by the second value, then by amount,
        // which puts the due row of 30 before the one of 40 although it was entered second. The
        // lines' mark is F here where the waybill has I, and 3 is the paper's size in bytes.
        return "E|11|" + PaperKey +
               "|3.00000000\nH|1|C1|70.00000000\nL|1|K1/1/F|2.00000000\nL|1|K2/2/F|5.00000000\n"
               "N|1|Not K1|1.00000000\nN|1|Not K2|1.00000000\nV|1|C1|30.00000000\nV|1|C1|40.00000000";
    }
    // Gathers the parts of one document into a single text: E papers, H header, L lines, N line
    // notes and V due rows. A note is joined to its line by number and order, and its last value
    // is 1 only if it also carries that line's own key; a note still tied to the source's line
    // would show 0. A number without rows gives an empty string.
    std::string Copied(const char* number)
    {
        const QString n = QLatin1String(number);
        return Text(
            Ornek,
            u"SELECT * FROM (SELECT 'H' P, FTIRSIP A, CARI_KODU B, GENELTOPLAM C FROM TBLFATUIRS WHERE FATIRS_NO = '"_s +
                n +
                u"' UNION ALL SELECT 'L', STHAR_FTIRSIP, STOK_KODU + '/' + CAST(SIRA AS VARCHAR(3)) + '/' +"
                " STHAR_BGTIP, STHAR_GCMIK FROM TBLSTHAR WHERE FISNO = '"_s +
                n + u"' UNION ALL SELECT 'E', TABLOTIPI, KOD, BILGIBOYUT FROM TBLEVRAK WHERE KOD LIKE '1"_s + n +
                u"%' UNION ALL SELECT 'V', FKOD, CKOD, TUTAR FROM TBLFATUVADE WHERE FATIRSNO = '"_s + n +
                u"' UNION ALL SELECT 'N', A.BGTIP, A.ACIKLAMA1, CASE WHEN A.INCKEYNO = H.INCKEYNO THEN 1"
                " ELSE 0 END FROM TBLSSATIRAC A JOIN TBLSTHAR H ON H.FISNO = A.FATNO AND H.SIRA = A.SIRANO"
                " WHERE A.FATNO = '"_s +
                n + u"') X ORDER BY P, B, C"_s);
    }
};

TEST_F(DocumentCopy, AWaybillCopiedIntoAnInvoiceTakesItsPartsAlongAndKeepsItsSource)
{
    // Taken before the copy, so that the later comparison shows the waybill's rows unchanged.
    const std::string source = Copied("W1");
    auto waybill = Load(TAltFat::afSIrs, "W1");
    TUstBilgiler header = Invoice(*waybill, "F1");
    TFaturaDocNumber numbers(&form);
    ASSERT_TRUE(BelgeKopyala(&form, &numbers, *waybill, header, nullptr, false, BelgeKopyalaBolum::Hepsi,
                             BelgeKopyalaMod::Kopya, nullptr));
    const std::string expected = Invoice2Rows("1F1C1");
    EXPECT_EQ(Copied("F1"), expected);
    EXPECT_EQ(Copied("W1"), source);
    EXPECT_EQ(waybill->Ust.FatIrs_No, u"W1"_s);

    // A number taken meanwhile moves the copy on, papers and all.
    TUstBilgiler again = Invoice(*waybill, "F1");
    ASSERT_TRUE(BelgeKopyala(&form, &numbers, *waybill, again, nullptr, false, BelgeKopyalaBolum::Hepsi,
                             BelgeKopyalaMod::Kopya, nullptr));
    // The number finally used comes back in the caller's header: F1 was asked, but the first copy
    // has taken it.
    EXPECT_EQ(again.FatIrs_No, u"F2"_s);
    EXPECT_EQ(Copied("F2"), Invoice2Rows("1F2C1"));
}

TEST_F(DocumentCopy, ALineTheDatabaseRefusesRollsTheWholeCopyBack)
{
    // The trigger accepts the first line of F1 and raises an error on the second. Severity 16
    // makes it reach the caller as an error, which is expected to surface as platform::Exception.
    Exec(Ornek, u"CREATE TRIGGER TR_IKINCI_SATIR ON TBLSTHAR AFTER INSERT AS"
                " IF EXISTS (SELECT 1 FROM inserted WHERE FISNO = 'F1' AND SIRA = 2)"
                " RAISERROR('ikinci satır reddedildi', 16, 1)"_s);
    auto waybill = Load(TAltFat::afSIrs, "W1");
    TUstBilgiler header = Invoice(*waybill, "F1");
    TFaturaDocNumber numbers(&form);
    EXPECT_THROW(BelgeKopyala(&form, &numbers, *waybill, header, nullptr, true, BelgeKopyalaBolum::Hepsi,
                              BelgeKopyalaMod::Kopya, nullptr),
                 platform::Exception);
    // An empty text means that no header, line, paper, due row or note of F1 is left.
    EXPECT_EQ(Copied("F1"), "");
}

TEST_F(DocumentCopy, AMovedInvoiceTakesItsKeptWaybillPapersAndCollectionsToTheNewNumber)
{
    // The parameters go into the document's constructor, so they are set before Load.
    prm.IrsSaklansin = u'E';
    prm.IrsaliyeParcalama = u'H';
    // Turns W1 into invoice F1 in each table that names it, then adds kept waybill W9 of kind 'A'.
    // W9 refers to the invoice twice, by S_YEDEK1 in its header and by IRSALIYE_NO in its line.
    // The collection and the cash row share the key 011F1C1.
    Exec(Ornek, uR"(
        UPDATE TBLFATUIRS SET FTIRSIP = '1', FATIRS_NO = 'F1' WHERE FATIRS_NO = 'W1';
        UPDATE TBLSTHAR SET STHAR_FTIRSIP = '1', FISNO = 'F1', STHAR_BGTIP = 'F' WHERE FISNO = 'W1';
        UPDATE TBLEVRAK SET KOD = '1F1C1';
        UPDATE TBLFATUVADE SET FKOD = '1', FATIRSNO = 'F1';
        UPDATE TBLSSATIRAC SET BGTIP = '1', FATNO = 'F1';
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, S_YEDEK1)
        VALUES (0, 'A', 'W9', 'C1', '2024-03-01', 'F1');
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                              SIRA, STHAR_TARIH, IRSALIYE_NO)
        VALUES ('K1', 'W9', 'A', 'C', 'I', 'C1', 0, 1, '2024-03-01', 'F1');
        INSERT INTO TBLTAHSILAT (ENTEGREFKEY, SOZKODU, TUTAR) VALUES ('011F1C1', 'NAKİT', 70);
        INSERT INTO TBLKASA (KSMAS_KOD, TARIH, ENTEGREFKEY, TUTAR, GECERLI) VALUES ('K1', '2024-03-01', '011F1C1', 70, 'E'))"_s);
    auto invoice = Load(TAltFat::afSFat, "F1");
    TUstBilgiler header = invoice->Ust;
    header.FatIrs_No = u"F2"_s;
    // No number controller is passed, so the number in the header is the one the invoice moves to.
    ASSERT_TRUE(BelgeKopyala(&form, nullptr, *invoice, header, &invoice->Ek, false, BelgeKopyalaBolum::Hepsi,
                             BelgeKopyalaMod::Tasima, nullptr));
    // The loaded document still says F1 although its rows are now under F2; code that goes on with
    // it has to use the new header.
    EXPECT_EQ(invoice->Ust.FatIrs_No, u"F1"_s);
    EXPECT_EQ(Copied("F1"), "");
    EXPECT_EQ(Copied("F2"), Invoice2Rows("1F2C1"));
    // W9 keeps its own number, and both of its references must follow the invoice.
    EXPECT_EQ(Text(Ornek, u"SELECT F.S_YEDEK1, H.IRSALIYE_NO FROM TBLFATUIRS F JOIN TBLSTHAR H ON H.FISNO = F.FATIRS_NO"
                          " WHERE F.FTIRSIP = 'A'"_s),
              "F2|F2");
    // A document loaded without preparing its collections has no collection object, so nothing is cancelled
    // beyond the old key's cash rows.
    EXPECT_EQ(Text(Ornek, u"SELECT ENTEGREFKEY FROM TBLTAHSILAT UNION ALL"
                          " SELECT ENTEGREFKEY + ':' + GECERLI FROM TBLKASA"_s),
              "011F2C1\n011F1C1:H");
}

TEST_F(DocumentCopy, AnExportWaybillsFileAndPackingListFollowTheCopiedLines)
{
    prm.EFATIHRACAT = true;
    // Type 6 is what loads as ftIhracat. The export file bears the waybill's number, and each
    // packing row belongs to one line by SIRA, with different counts (4 and 9) so that a mix-up
    // would show.
    Exec(Ornek, uR"(
        UPDATE TBLFATUIRS SET TIPI = 6;
        INSERT INTO TBLIHRDOSYAMAS (DOSYANO, FATIRS_NO, CARI_KOD, FTIRSIP, ACIKLAMA, REF_DOSYANO)
        VALUES ('W1', 'W1', 'C1', '3', 'Dosya', 'R1');
        INSERT INTO TBLCEKILIST (DOSYANO, CEKILISTNO, FATIRS_NO, IRSALIYENO, CARI_KOD, FTIRSIP, STOK_KODU, SIRA, ADET)
        VALUES ('W1', 'W1', 'W1', 'W1', 'C1', '3', 'K1', 1, 4), ('W1', 'W1', 'W1', 'W1', 'C1', '3', 'K2', 2, 9))"_s);
    auto waybill = Load(TAltFat::afSIrs, "W1");
    // Stops here if the type did not load, since the file and packing list checks below rest on
    // it.
    ASSERT_EQ(waybill->Ust.Tipi, TFatTip::ftIhracat);
    TUstBilgiler header = Invoice(*waybill, "F1");
    TFaturaDocNumber numbers(&form);
    ASSERT_TRUE(BelgeKopyala(&form, &numbers, *waybill, header, nullptr, false, BelgeKopyalaBolum::Hepsi,
                             BelgeKopyalaMod::Kopya, nullptr));
    // The waybill keeps its file and the invoice gets one under its own number, with description
    // and reference carried over.
    EXPECT_EQ(Text(Ornek, u"SELECT DOSYANO, FATIRS_NO, ACIKLAMA, REF_DOSYANO FROM TBLIHRDOSYAMAS"
                          " WHERE CARI_KOD = 'C1' ORDER BY INCKEYNO"_s),
              "W1|W1|Dosya|R1\nF1|F1|Dosya|R1");
    // I_YEDEK1 has to hold the key of the copied line. A packing row without that link, or linked
    // to another line than its SIRA says, falls out of the join and would be missing from the
    // result.
    EXPECT_EQ(Text(Ornek, u"SELECT C.DOSYANO, C.CEKILISTNO, C.IRSALIYENO, C.STOK_KODU, C.ADET FROM TBLCEKILIST C"
                          " JOIN TBLSTHAR H ON H.INCKEYNO = C.I_YEDEK1 AND H.FISNO = 'F1' AND H.SIRA = C.SIRA"
                          " ORDER BY C.SIRA"_s),
              "F1|F1|F1|K1|4.00000000\nF1|F1|F1|K2|9.00000000");
}

} // namespace
