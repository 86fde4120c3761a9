// The customer-ledger rows and the cash movements of a saved document, on the embedded server.
#include "documents/lines/document.h"
#include "documents/posting/document_lines.h"
#include "transfer/company_fixture.h"

#include "core/binary_tree.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;
// Ends in the document number and customer code that Make puts in the header. The ledger tests
// pass it to CariyeIsle and expect it back unchanged in ENT_REF_KEY.
const QString Key = u"011000000000000001K1"_s;

// Calls the posting methods directly on documents built in memory, then reads the tables they
// wrote to. No document header is stored first.
class CustomerCashPosting : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    // Make hands this to the document's constructor, so a test changes it before calling Make.
    PARAM prm;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The tests read these tables without a WHERE clause, so rows already there would break
        // the expected text. Both cash boxes belong to branch 1, the branch Make gives its
        // documents; only KUSD holds a currency, type 1.
        Exec(Ornek, u"DELETE FROM TBLCAHAR; DELETE FROM TBLKASA; DELETE FROM TBLFATUVADE; DELETE FROM TBLKASAMAS;"
                    " INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, DOVIZLI, DOVIZTIPI) VALUES ('K01', 1, 'H', 0);"
                    " INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, DOVIZLI, DOVIZTIPI) VALUES ('KUSD', 1, 'E', 1)"_s);
    }
    // Fills just the header, with no lines. Only GenelToplam follows the total argument: the VAT
    // stays 180 whatever total is asked for, so a test passing 180 gets a document that is all
    // VAT.
    std::unique_ptr<TGnlFat> Make(TAltFat kind = TAltFat::afSFat, double total = 1180)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, kind, prm);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstDovTutar)] = 2;
        doc->Ust.FtIrSip = kind;
        doc->Ust.Cari.Kod = u"K1"_s;
        doc->Ust.Cari.Isim = u"Kuzey Ticaret Limited Şirketi"_s;
        doc->Ust.FatIrs_No = u"000000000000001"_s;
        doc->Ust.Sube = 1;
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 5, 10);
        doc->Ust.OdemeTarihi = doc->Ust.Tarih;
        doc->Ust.GenelToplam = total;
        doc->Ust.KDV = 180;
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.KDV_Dahilmi = false;
        return doc;
    }
    // Section and key form one parameter name, joined by character 27. The value stays in the
    // session's parameters for later calls in the same test.
    void Set(const char* section, const char* key, const char* value = "")
    {
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QString::fromUtf8(key),
                                       QString::fromUtf8(value));
    }
    // Rows come in the order they were written, columns parted by "|" and rows by a line break, so
    // the order of postings is checked too.
    std::string Ledger()
    {
        return Text(Ornek, u"SELECT CARI_KOD, BORC, ALACAK, HAREKET_TURU, ENT_REF_KEY, BAGLANTI_NO FROM TBLCAHAR"
                           " ORDER BY INC_KEY_NUMBER"_s);
    }
};

TEST_F(CustomerCashPosting, AnOpenInvoiceDebitsTheCustomerOnce)
{
    auto doc = Make();
    EXPECT_TRUE(doc->CariyeIsle(Key, {}, doc->Ust, {}, true, false, false));
    EXPECT_EQ(Ledger(), "K1|1180.00000000|0.00000000|B|" + Key.toStdString() + "|0");
    // The list holds one entry for each ledger row written: one here, two for the closed invoice
    // below.
    EXPECT_EQ(doc->CariIncKeyList()->size(), 1);

    // A purchase invoice is owed to the customer; a return is a movement of its own type.
    Exec(Ornek, u"DELETE FROM TBLCAHAR"_s);
    auto purchase = Make(TAltFat::afAFat, 500);
    purchase->Ust.Tipi = TFatTip::ftIade;
    EXPECT_TRUE(purchase->CariyeIsle(Key, {}, purchase->Ust, {}, false, false, false));
    EXPECT_EQ(Ledger(), "K1|0.00000000|500.00000000|C|" + Key.toStdString() + "|0");
}

TEST_F(CustomerCashPosting, AClosedInvoiceOnTheCustomerIsSettledByASwappedRow)
{
    // With this on, the closed invoice gets two rows on the same customer: 1180 debit of type B,
    // then 1180 credit of type D, which together leave a balance of zero.
    prm.KAPALIFATURACARI = u'E';
    auto doc = Make();
    doc->Ust.Tipi = TFatTip::ftKapali;
    // Any number but the default shows that the link reaches both rows, the settling one included.
    doc->Ust.BaglantiNo = 7;
    EXPECT_TRUE(doc->CariyeIsle(Key, {}, doc->Ust, {}, false, false, false));
    const std::string key = Key.toStdString();
    EXPECT_EQ(Ledger(), "K1|1180.00000000|0.00000000|B|" + key + "|7\nK1|0.00000000|1180.00000000|D|" + key + "|7");
    EXPECT_EQ(doc->CariIncKeyList()->size(), 2);
}

TEST_F(CustomerCashPosting, SectionsTakeWholeSharesAndTheFirstTheRest)
{
    struct Case {
        double first, second;
        const char* rows;
    };
    // Each amount is the total times the section's share over the sum of the shares: 200 * 29 /
    // 100 = 58, and 200 * 120 / 200 = 120. The 29 is a rounding trap: 0.29 * 200 in doubles falls
    // just below 58, so plain truncation would give a wrong amount.
    for (const Case& c : {Case{29, 71, "58.00000000\n142.00000000"}, Case{71, 29, "142.00000000\n58.00000000"},
                          Case{53, 47, "106.00000000\n94.00000000"}, Case{120, 80, "120.00000000\n80.00000000"}}) {
        Exec(Ornek, u"DELETE FROM TBLCAHAR; DELETE FROM TBLFATUVADE"_s);
        auto doc = Make(TAltFat::afSFat, 200);
        doc->CarideBolunsun = true;
        doc->Ust.Bolor[0] = c.first;
        doc->Ust.Bolor[1] = c.second;
        doc->Ust.Gunler[0] = 30;
        doc->Ust.Gunler[1] = 60;
        EXPECT_TRUE(doc->CariyeIsle(Key, {}, doc->Ust, {}, true, false, false));
        EXPECT_EQ(Text(Ornek, u"SELECT BORC FROM TBLCAHAR ORDER BY INC_KEY_NUMBER"_s), c.rows) << c.first;
        EXPECT_EQ(Text(Ornek, u"SELECT TUTAR FROM TBLFATUVADE ORDER BY SIRANO"_s), c.rows) << c.first;
    }
    // Only the last case's rows are left, as each pass empties the table first. 10 May plus 30
    // days is 9 June, plus 60 days is 9 July.
    EXPECT_EQ(Text(Ornek, u"SELECT DAY(VADE_TARIHI), MONTH(VADE_TARIHI) FROM TBLCAHAR ORDER BY INC_KEY_NUMBER"_s),
              "9|6\n9|7");
}

TEST_F(CustomerCashPosting, ASeparateVatCustomerGetsOnlyTheVatOfEachProject)
{
    session->SetProje_Uygulamasi(u'E');
    prm.KDV_AYRILSIN = u'E';
    prm.KDV_OZEL_KODU = u'V';
    prm.KdvCkodMaske = u"V_"_s;
    auto doc = Make(TAltFat::afSFat, 1500);
    doc->Ust.Kod1 = u'V';
    doc->Ust.Cari.ProjeDetay = true;
    // Net 10 * 100 = 1000 with VAT 180 for P1, and 10 * 50 = 500 with VAT 90 for P2. Hence the
    // header totals used below: 1500 net and 270 VAT.
    posting_test::AddLine(*doc, 10, 100, 18, u"P1"_s);
    posting_test::AddLine(*doc, 10, 50, 18, u"P2"_s);
    doc->ToplamOlustur(true, false);
    // The customer's amounts hold no VAT whether they are read with or without it; the VAT customer's are the
    // lines' VAT however the base was chosen.
    for (const bool withoutVat : {false, true}) {
        Exec(Ornek, u"DELETE FROM TBLCAHAR"_s);
        // Needed on the second pass, since the first one left the VAT total of 270 in the header.
        doc->Ust.GenelToplam = 1500;
        EXPECT_TRUE(doc->CariyeIsle(Key, {}, doc->Ust, {}, false, withoutVat, false));
        doc->Ust.GenelToplam = 270;
        EXPECT_TRUE(doc->CariyeIsle(Key, {}, doc->Ust, u"V1"_s, false, withoutVat, withoutVat));
        EXPECT_EQ(Text(Ornek, u"SELECT CARI_KOD, PROJE_KODU, BORC FROM TBLCAHAR ORDER BY INC_KEY_NUMBER"_s),
                  "K1|P1|1000.00000000\nK1|P2|500.00000000\nV1|P1|180.00000000\nV1|P2|90.00000000")
            << withoutVat;
    }
}

TEST_F(CustomerCashPosting, TheVatFallsDueInTheMonthAfterTheMovement)
{
    prm.kdv_vade_tar = u'E';
    prm.KDV_AYRILSIN = u'E';
    struct Case {
        int year, month, day;
        const char* configured;
        const char* due;
    };
    // The day is cut to the length of the next month: 31 gives 29 February 2024, and December
    // moves on to January 2025. The case without a configured day expects the 25th and has to come
    // first, because nothing here removes a value once Set has stored it.
    for (const Case& c : {Case{2024, 3, 14, nullptr, "25|4|2024"}, Case{2024, 1, 14, "31", "29|2|2024"},
                          Case{2024, 12, 3, "31", "31|1|2025"}, Case{2024, 5, 3, "10", "10|6|2024"}}) {
        Exec(Ornek, u"DELETE FROM TBLCAHAR"_s);
        if (c.configured)
            Set("FATURA", "KDVVADEGUN", c.configured);
        // The total equals the header's VAT, so no net part is left and the single row's due date
        // is the VAT's.
        auto doc = Make(TAltFat::afSFat, 180);
        doc->Ust.Tarih = platform::TDateTime::FromDate(c.year, c.month, c.day);
        doc->Ust.OdemeTarihi = doc->Ust.Tarih;
        EXPECT_TRUE(doc->CariyeIsle(Key, {}, doc->Ust, {}, false, false, false));
        EXPECT_EQ(Text(Ornek, u"SELECT DAY(VADE_TARIHI), MONTH(VADE_TARIHI), YEAR(VADE_TARIHI) FROM TBLCAHAR"_s), c.due)
            << c.month;
    }
}

TEST_F(CustomerCashPosting, CashMovesByTheSideAndACorrectionCancelsTheOldRows)
{
    auto doc = Make();
    // A zero amount succeeds and writes nothing. The open type is not the reason: the currency
    // test below posts 100 from an open document.
    EXPECT_TRUE(doc->KasayaIsle(u"K01"_s, u'F', 0, doc->Ust.FatIrs_No));
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLKASA"_s), u"0"_s);

    doc->Ust.Tipi = TFatTip::ftKapali;
    EXPECT_TRUE(doc->KasayaIsle(u"K01"_s, u'F', 100, doc->Ust.FatIrs_No));
    // Copied before the date changes, so that the cancelling row can carry the old date, the 10th,
    // while the new row carries the 11th.
    doc->EskiUst = doc->Ust;
    doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 5, 11);
    // The minus sign becomes the opposite side with a positive amount: C 100 against the earlier G
    // 100. Both rows end with GECERLI 'H', leaving the 90 as the only row with 'E'.
    EXPECT_TRUE(doc->KasayaIsle(u"K01"_s, u'F', -100, doc->Ust.FatIrs_No));
    EXPECT_TRUE(doc->KasayaIsle(u"K01"_s, u'F', 90, doc->Ust.FatIrs_No));
    const std::string key = doc->BelgeEntegrefkey().toStdString();
    // The description keeps the first 20 characters of the customer's name, and the correction
    // adds its word after the document number.
    EXPECT_EQ(Text(Ornek, u"SELECT IO, TUTAR, GECERLI, DAY(TARIH), ACIKLAMA, ENTEGREFKEY, SUBE_KODU FROM TBLKASA"
                          " ORDER BY SIRA"_s),
              "G|100.00000000|H|10|Kuzey Ticaret Limite.FT.:000000000000001 |" + key +
                  "|1\nC|100.00000000|H|10|Kuzey Ticaret Limite.FT.:000000000000001 DÜZELTME|" + key +
                  "|1\nG|90.00000000|E|11|Kuzey Ticaret Limite.FT.:000000000000001 |" + key + "|1");

    // A purchase brings cash in.
    Exec(Ornek, u"DELETE FROM TBLKASA"_s);
    auto purchase = Make(TAltFat::afAFat, 50);
    EXPECT_TRUE(purchase->KasayaIsle(u"K01"_s, u'F', 50, purchase->Ust.FatIrs_No));
    EXPECT_EQ(Value(Ornek, u"SELECT IO FROM TBLKASA"_s), u"C"_s);
}

TEST_F(CustomerCashPosting, CurrencyCashBoxesRateOnlyTheirOwnCurrency)
{
    struct Case {
        int lineCurrency;
        double currencyTotal;
        const char* row;
    };
    // The box holds currency 1. Paying 100 against a currency total of 50 gives a rate of 100 / 50
    // = 2. Another currency, or a currency total of zero that would be divided by, leaves both
    // columns NULL.
    for (const Case& c : {Case{1, 50, "50.00000000|2.00000000"}, Case{2, 50, "NULL|NULL"}, Case{1, 0, "NULL|NULL"}}) {
        Exec(Ornek, u"DELETE FROM TBLKASA"_s);
        auto doc = Make();
        TGnlKalem line;
        line.STra_KOD = u"S1"_s;
        // The currency type is set on the line, while its amount comes from the header's DovizTut.
        line.STra_DOVTIP = c.lineCurrency;
        doc->Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        doc->Ust.DovizTut = c.currencyTotal;
        EXPECT_TRUE(doc->KasayaIsle(u"KUSD"_s, u'F', 100, doc->Ust.FatIrs_No));
        EXPECT_EQ(Text(Ornek, u"SELECT DOVIZTUT, KUR FROM TBLKASA"_s), c.row) << c.lineCurrency;
    }
}

TEST_F(CustomerCashPosting, AMissingOrRefusingCashBoxFails)
{
    auto doc = Make();
    EXPECT_FALSE(doc->KasayaIsle(u"YOK"_s, u'F', 100, doc->Ust.FatIrs_No));
    Exec(Ornek, u"CREATE TRIGGER TR_KASA_RED ON TBLKASA AFTER INSERT AS RAISERROR('kasa kapalı', 16, 1)"_s);
    // Remembered because a failed posting must leave the session's admin state as it found it.
    const bool admin = core::CurrentSession()->AdminMi();
    EXPECT_FALSE(doc->KasayaIsle(u"K01"_s, u'F', 100, doc->Ust.FatIrs_No));
    EXPECT_EQ(core::CurrentSession()->AdminMi(), admin);
    Exec(Ornek, u"DROP TRIGGER TR_KASA_RED"_s);
    // RAISERROR in an AFTER trigger does not undo the insert by itself, so an empty table shows
    // that the failed posting was rolled back.
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLKASA"_s), u"0"_s);
}

} // namespace
