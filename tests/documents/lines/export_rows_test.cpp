// The export-file rows of a document: deleted with it, copied to the document an order becomes, and whether an
// export document is posted to the customer account.
#include "documents/lines/export_rows.h"
#include "documents/lines/rules_fixture.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// Seeds one order with its export rows, plus near matches that differ in one key, so that a delete
// or copy with too wide a condition shows up. The tests then call the row functions directly and
// read the tables back. Text gives columns parted by a bar and rows by a line break, while Value
// gives a single value.
class ExportRows : public documents_test::RulesFixture {
protected:
    void SetUp() override
    {
        // The base class has to be set up before Exec can write to the company.
        RulesFixture::SetUp();
        // Order S1 of customer C1 has kind '6', and its own rows carry branch -99. K2 differs from
        // K1 only in the branch and K3 only in the file number. MEVCUT already belongs to the
        // later invoice F1, and the cost rows have neither a file number nor a branch.
        Exec(Ornek, uR"(
            INSERT INTO TBLIHRDOSYAMAS (DOSYANO, FATIRS_NO, CARI_KOD, FTIRSIP, TIP, SUBE_KODU, ACIKLAMA) VALUES
                ('S1', 'S1', 'C1', '6', '0', -99, 'sipariş'), ('S1', NULL, 'C1', NULL, NULL, 0, 'dosya');
            INSERT INTO TBLCEKILIST (DOSYANO, FATIRS_NO, CARI_KOD, FTIRSIP, SUBE_KODU, KOLINO) VALUES
                ('S1', 'S1', 'C1', '6', -99, 'K1'), ('S1', 'S1', 'C1', '6', 0, 'K2'), ('X1', 'S1', 'C1', '6', -99, 'K3');
            INSERT INTO TBLIHRNAKLIYETRA (DOSYANO, FATIRS_NO, CARI_KOD, FTIRSIP, SUBE_KODU, NAKLIYECI, TUTAR) VALUES
                ('S1', 'S1', 'C1', '6', -99, 'birinci', 10), ('S1', 'S1', 'C1', '6', -99, 'ikinci', 20);
            INSERT INTO TBLIHRBANKA (DOSYANO, FATIRS_NO, CARI_KOD, FTIRSIP, SUBE_KODU, BANKAKODU) VALUES
                ('S1', 'S1', 'C1', '6', -99, 'B1'), ('F1', 'F1', 'C1', '1', -99, 'MEVCUT');
            INSERT INTO TBLITHEKMALIYET (FATIRS_NO, CARI_KOD, FTIRSIP, TUTAR) VALUES ('S1', 'C1', '6', 5),
                                                                                    ('S1', 'C2', '6', 6))"_s);
    }
};

TEST_F(ExportRows, ADocumentsFileGoesWithItAndLeavesStandingFiles)
{
    // With true as the last argument the cost rows stay, which the count of 2 below confirms.
    IhracatDosyaSil(u"S1"_s, u"C1"_s, u"6"_s, true);
    // The row left is the standing file, which shares number S1 but has branch 0 and no document
    // number.
    EXPECT_EQ(Text(Ornek, u"SELECT ACIKLAMA FROM TBLIHRDOSYAMAS WHERE DOSYANO = 'S1'"_s), "dosya");
    // K1 alone matches on file, document and branch, so both near matches survive.
    EXPECT_EQ(Text(Ornek, u"SELECT KOLINO FROM TBLCEKILIST ORDER BY KOLINO"_s), "K2\nK3");
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLIHRNAKLIYETRA"_s), u"0"_s);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLITHEKMALIYET"_s), u"2"_s);
    // With false the cost rows go too, but just those of this customer: C1's row is deleted and
    // C2's stays.
    IhracatDosyaSil(u"S1"_s, u"C1"_s, u"6"_s, false);
    EXPECT_EQ(Text(Ornek, u"SELECT CARI_KOD FROM TBLITHEKMALIYET"_s), "C2");
}

TEST_F(ExportRows, AnOrdersFileIsCopiedWhereTheNewDocumentLacksIt)
{
    const auto doc = Make(TAltFat::afSSip, u"S1"_s, u"C1"_s);
    const TGnlFat& order = *doc;
    // The copy needs no more of its target than a header with kind, number and customer, so no
    // second document is built.
    TUstBilgiler invoice;
    invoice.FtIrSip = TAltFat::afSFat;
    invoice.FatIrs_No = u"F1"_s;
    invoice.Cari.Kod = u"C1"_s;
    ASSERT_TRUE(IhracatDosyasiKopyala(order, invoice));
    // The copied header takes the invoice's number as both file and document number, and kind '1'
    // in place of '6'. The standing file of branch 0 is not copied, or a second row would appear
    // here.
    EXPECT_EQ(Text(Ornek, u"SELECT DOSYANO, FATIRS_NO, FTIRSIP, TIP, SUBE_KODU FROM TBLIHRDOSYAMAS WHERE DOSYANO = "
                          "'F1'"_s),
              "F1|F1|1|0|-99");
    // Only the first transport row; a bank row the invoice has stays alone.
    EXPECT_EQ(Text(Ornek, u"SELECT NAKLIYECI, TUTAR, SUBE_KODU FROM TBLIHRNAKLIYETRA WHERE DOSYANO = 'F1'"_s),
              "birinci|10.00000000|-99");
    // The order's bank row B1 is not added, because F1 already has a bank row of its own.
    EXPECT_EQ(Text(Ornek, u"SELECT BANKAKODU FROM TBLIHRBANKA WHERE DOSYANO = 'F1'"_s), "MEVCUT");

    // Copied again, the header only takes the new kind code and nothing is doubled.
    invoice.FtIrSip = TAltFat::afSIrs;
    // The number is still F1 and only the kind has changed, so this call finds the header of the
    // first copy.
    ASSERT_TRUE(IhracatDosyasiKopyala(order, invoice));
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP FROM TBLIHRDOSYAMAS WHERE DOSYANO = 'F1'"_s), "3");
    // Transport rows are looked up with their kind, so the row under '1' does not stop a new one
    // under '3'. One from each call makes 2.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLIHRNAKLIYETRA WHERE DOSYANO = 'F1'"_s), u"2"_s)
        << "the waybill's kind has no transport row yet";
}

TEST_F(ExportRows, OnlyExportSalesArePostedToTheCustomerWithTheSwitch)
{
    // A type other than export is posted even without the switch, here on a purchase waybill.
    EXPECT_TRUE(IrsIhrCariIsle(TFatTip::ftAcik, TAltFat::afAIrs));
    EXPECT_FALSE(IrsIhrCariIsle(TFatTip::ftIhracat, TAltFat::afSIrs));
    // The character with code 27 parts the section from the key in a parameter name. Writing this
    // key turns the switch on for the checks that follow.
    session->PrgParam()->Set_Value(u"FATURA"_s + QChar(27) + u"IRS_IHR_CARI_ISLE"_s, QString());
    EXPECT_TRUE(IrsIhrCariIsle(TFatTip::ftIhracat, TAltFat::afSIrs));
    EXPECT_TRUE(IrsIhrCariIsle(TFatTip::ftIhracat, TAltFat::afSBirIrs));
    // The switch does not reach the purchase side, even for the export type.
    EXPECT_FALSE(IrsIhrCariIsle(TFatTip::ftIhracat, TAltFat::afAIrs));
}

} // namespace
