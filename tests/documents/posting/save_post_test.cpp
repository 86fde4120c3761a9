// Saving and posting a document in one run on the sample company: the rows it writes, what a second save changes,
// and the failures that leave nothing of the run behind.
#include "documents/lines/document.h"
#include "documents/posting/document_lines.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;
// The integration key expected on the rows of the invoice from Invoice(). It ends in the 15-digit
// number 000000000000001 followed by the customer code K1, so a test that uses another number or
// customer cannot compare against it.
const std::string Key = "011000000000000001K1";

// Runs whole saves against the sample company's database and reads the result back as text. A test
// builds a document, adds lines, calls ToplamOlustur so that the totals match the lines, and saves
// with HesaplaraOtoIsle; Reopen() loads the same invoice for a second save. The checks compare
// table rows and the messages collected on the form. Tests that change prm or a session setting do
// so before the document is built.
class SavePost : public transfer_test::CompanyFixture {
protected:
    // Documents get a pointer to this form, so it has to outlive them; they are locals of the
    // tests, so it does. Messages of several saves in one test collect here.
    THataForm form;
    PARAM prm;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The expected texts and counts have no filter for older rows, so the tables a save writes
        // to start empty. K1 is the usual customer, V1 the second one for separate VAT, customer
        // changes and transit deliveries, S1 the stock card of the lines and K01 the cash box that
        // Invoice() names.
        Exec(
            Ornek,
            u"DELETE FROM TBLCAHAR; DELETE FROM TBLKASA; DELETE FROM TBLFATUVADE; DELETE FROM TBLKASAMAS;"
            " DELETE FROM TBLFATUIRS; DELETE FROM TBLSTHAR; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHFISEK;"
            " DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHAGEC;"
            " INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, DOVIZLI, DOVIZTIPI) VALUES ('K01', 1, 'H', 0);"
            " INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD, CARI_TIP) VALUES ('K1', 'Kuzey Ticaret', '120-01', 'A'),"
            " ('V1', 'KDV Carisi', '120-02', 'A');"
            " INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('K1'), ('V1');"
            " INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, MUH_DETAYKODU) VALUES ('S1', 'Vida', 1)"_s);
    }
    // Gives an invoice of branch 1 for customer K1, dated 10 May 2024, still without lines or
    // totals: the caller adds the lines and calls ToplamOlustur before saving. Messages go to the
    // fixture's form unless the caller passes its own.
    std::unique_ptr<TGnlFat> Invoice(TFatTip type = TFatTip::ftAcik, THataForm* messages = nullptr)
    {
        auto doc = std::make_unique<TGnlFat>(messages ? messages : &form, 1, nullptr, false, TAltFat::afSFat, prm);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
        doc->Ust.FtIrSip = TAltFat::afSFat;
        doc->Ust.Cari.Kod = u"K1"_s;
        doc->Ust.Cari.Isim = u"Kuzey Ticaret"_s;
        doc->Ust.Cari.M_KOD = u"120-01"_s;
        doc->Ust.FatIrs_No = u"000000000000001"_s;
        doc->Ust.Sube = 1;
        doc->Ust.Tarih = doc->Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 5, 10);
        doc->Ust.OdemeTarihi = doc->Ust.Tarih;
        doc->Ust.Tipi = type;
        doc->Ust.KasaKodu = u"K01"_s;
        doc->Ust.KDV_Dahilmi = false;
        return doc;
    }
    // The saved invoice opened again, as a user opens it, with its line's price changed.
    std::unique_ptr<TGnlFat> Reopen(double price)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, TAltFat::afSFat, prm);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
        // A null result stands for a failed load, and callers stop on it with ASSERT_TRUE. The
        // assert cannot sit here, because the ASSERT macros return without a value and so need a
        // void function.
        if (!doc->BulVeGetir(TAltFat::afSFat, u"000000000000001"_s, false, false, false, u"K1"_s) ||
            !doc->KalemleriGetir(true))
            return nullptr;
        TGnlKalem& line = *doc->Kalemler()->GetKalem(0);
        // Both price fields get the same value, and the flag is added with OR so that flags the
        // line was loaded with stay. The totals are built afterwards: 10 pieces at 90 with 18
        // percent VAT come to 1062, not the loaded 1180. Further lines keep their loaded price.
        line.STra_BF = line.Yed_Bf = price;
        line.KalemFlag |= KalemFlagOf(TKalemFlg::kfGuncelle);
        doc->ToplamOlustur(true, false);
        return doc;
    }
    // The form's warnings, to show why a save failed.
    std::string Warnings() const
    {
        QStringList texts;
        // Information entries are skipped, so the text is empty when the form holds nothing else.
        for (const THataKayit& item : form.Hatalar())
            if (item.HataTip != THataTip::htBilgi)
                texts << item.Aciklama;
        return texts.join(u" | "_s).toStdString();
    }
    // Takes the message text by its number in the Fatura module and searches for it inside each
    // entry instead of comparing for equality, because an entry can carry more, such as the VAT
    // rate at the end of 1561.
    bool Has(int number, const THataForm* messages = nullptr) const
    {
        const QString text = core::MesajGetir(core::Message{core::Module::Fatura, number});
        for (const THataKayit& item : (messages ? messages : &form)->Hatalar())
            if (item.Aciklama.contains(text))
                return true;
        return false;
    }
    // Customer rows in key order, fields parted by | and rows by a line break; a table without
    // rows gives an empty string. Amounts come out with eight decimals.
    std::string Ledger()
    {
        return Text(Ornek, u"SELECT CARI_KOD, BORC, ALACAK, HAREKET_TURU, ENT_REF_KEY, BAGLANTI_NO FROM TBLCAHAR"
                           " ORDER BY INC_KEY_NUMBER"_s);
    }
    std::string Cash() { return Text(Ornek, u"SELECT IO, TUTAR, GECERLI, ACIKLAMA FROM TBLKASA ORDER BY SIRA"_s); }
    // Every row a run writes, counted: headers, lines, customer rows, vouchers, cash.
    std::string Written()
    {
        // Whole tables are counted, which works because SetUp empties all five. "0|0|0|0|0" after
        // a failed save therefore means that no row of the run stayed in them.
        return Text(Ornek, u"SELECT (SELECT COUNT(*) FROM TBLFATUIRS), (SELECT COUNT(*) FROM TBLSTHAR),"
                           " (SELECT COUNT(*) FROM TBLCAHAR), (SELECT COUNT(*) FROM TBLMUHFIS),"
                           " (SELECT COUNT(*) FROM TBLKASA)"_s);
    }
};

TEST_F(SavePost, AnOpenInvoiceIsPostedOnceAndRepostedAfterAChange)
{
    auto doc = Invoice();
    posting_test::AddLine(*doc, 10, 100, 18);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    // 10 pieces at 100 are 1000, 18 percent VAT adds 180, and the customer is debited 1180 in one
    // row.
    EXPECT_EQ(Ledger(), "K1|1180.00000000|0.00000000|B|" + Key + "|0");
    EXPECT_TRUE(Has(1553));
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLKASA"_s), u"0"_s);
    EXPECT_EQ(Text(Ornek, u"SELECT STOK_KODU, STHAR_GCMIK, STHAR_BF FROM TBLSTHAR"_s), "S1|10.00000000|100.00000000");
    // After the save the line in memory carries the key of its stored row, by which that row can
    // be found again.
    EXPECT_GT(doc->Kalemler()->GetKalem(0)->IncKeyNo, 0);

    // Saved again at 90: the old customer row gives way to the new one and the line is rewritten in place.
    auto again = Reopen(90);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->HesaplaraOtoIsle(true)) << Warnings();
    // 900 plus 162 VAT. One row means that 1180 was replaced; the cash box, in contrast, keeps the
    // old row and adds a correction.
    EXPECT_EQ(Ledger(), "K1|1062.00000000|0.00000000|B|" + Key + "|0");
    EXPECT_EQ(Text(Ornek, u"SELECT STOK_KODU, STHAR_BF FROM TBLSTHAR"_s), "S1|90.00000000");
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLFATUIRS"_s), u"1"_s);
}

TEST_F(SavePost, ANewInvoiceSavedTwiceIsStoredOnceAndTheSecondSaveUpdatesIt)
{
    auto doc = Invoice();
    posting_test::AddLine(*doc, 10, 100, 18);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    // The same object is saved again without a reload, so it has to know that its invoice is
    // already stored. The counts stay at one header, one line and one customer row instead of
    // doubling.
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_EQ(Written(), "1|1|1|0|0");

    // Changed on the same object and saved again: the stored invoice and its customer row follow.
    TGnlKalem& line = *doc->Kalemler()->GetKalem(0);
    line.STra_BF = line.Yed_Bf = 90;
    line.KalemFlag |= KalemFlagOf(TKalemFlg::kfGuncelle);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_EQ(Text(Ornek, u"SELECT FATIRS_NO, GENELTOPLAM FROM TBLFATUIRS"_s), "000000000000001|1062.00000000");
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_BF FROM TBLSTHAR"_s), "90.00000000");
    EXPECT_EQ(Ledger(), "K1|1062.00000000|0.00000000|B|" + Key + "|0");
}

TEST_F(SavePost, ACustomerChangedOnASavedInvoiceIsRefusedBeforeAnyWriteAndGoesThroughTheCustomerChange)
{
    auto doc = Invoice();
    posting_test::AddLine(*doc, 10, 100, 18);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    const std::string before = Ledger();

    auto changed = Reopen(100);
    ASSERT_TRUE(changed);
    // The code is changed directly on the loaded document while the stored invoice still belongs
    // to K1; an ordinary save must not move it.
    changed->Ust.Cari.Kod = u"V1"_s;
    EXPECT_FALSE(changed->HesaplaraOtoIsle(true));
    EXPECT_TRUE(Has(2619));
    EXPECT_EQ(Ledger(), before);
    // The line's STHAR_ACIKLAMA holds the customer code too. UNION ALL keeps duplicates, so header
    // and line each give their own K1; a plain UNION would merge them into one row and hide a
    // missing line.
    EXPECT_EQ(Text(Ornek, u"SELECT CARI_KODU FROM TBLFATUIRS UNION ALL SELECT STHAR_ACIKLAMA FROM TBLSTHAR"_s),
              "K1\nK1");

    auto moved = Reopen(100);
    ASSERT_TRUE(moved);
    QString number = moved->Ust.FatIrs_No;
    QString customer = u"V1"_s;
    // The number stays and the customer is new, so the header and the customer row go over to V1
    // with the amount still 1180.
    ASSERT_TRUE(moved->KodNumaraDegistir(nullptr, 1, number, customer, {}, false, false, false, true)) << Warnings();
    EXPECT_EQ(Text(Ornek, u"SELECT FATIRS_NO, CARI_KODU FROM TBLFATUIRS"_s), "000000000000001|V1");
    EXPECT_EQ(Text(Ornek, u"SELECT CARI_KOD, BORC FROM TBLCAHAR"_s), "V1|1180.00000000");
}

TEST_F(SavePost, AClosedInvoiceChangedFrom100To90CorrectsItsCashRow)
{
    auto doc = Invoice(TFatTip::ftKapali);
    posting_test::AddLine(*doc, 1, 100);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_TRUE(Has(1559));
    auto again = Reopen(90);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->HesaplaraOtoIsle(true)) << Warnings();
    // The old receipt of 100 is not deleted: an outgoing row of 100 marked DÜZELTME cancels it,
    // both carry GECERLI 'H', and a new receipt of 90 is the valid one. The cash box ends at 100 -
    // 100 + 90 = 90. The space after the invoice number is part of the stored text.
    EXPECT_EQ(Cash(), "G|100.00000000|H|Kuzey Ticaret.FT.:000000000000001 \n"
                      "C|100.00000000|H|Kuzey Ticaret.FT.:000000000000001 DÜZELTME\n"
                      "G|90.00000000|E|Kuzey Ticaret.FT.:000000000000001 ");
    // With KAPALIFATURACARI not set here, the closed invoice goes through the cash box alone and
    // the customer gets no row.
    EXPECT_EQ(Ledger(), "");
}

TEST_F(SavePost, AFailedStepLeavesNothingOfTheRun)
{
    struct Case {
        const char* name;
        // The message the failing step must report. It also decides when prepare runs: 983 before
        // the totals, the others after them, so a new case that has to act before the totals needs
        // both conditions in the loop extended.
        int message;
        std::function<void(TGnlFat&)> prepare;
        // Run before the save to make one step fail, or null when the prepared document is enough.
        // The loop does not drop the triggers, so the due-date one is still in place during the
        // cash case.
        const char* sql;
    };
    const std::vector<Case> cases{
        {"locked stock", 983, [](TGnlFat& d) { d.Kalemler()->GetKalem(0)->SatisKilit = u'E'; }, nullptr},
        {"due-date trigger", 1554,
         [](TGnlFat& d) {
             // Two equal sections give the run rows for TBLFATUVADE, whose insert trigger then
             // raises the error.
             d.CarideBolunsun = true;
             d.Ust.Bolor[0] = 50;
             d.Ust.Bolor[1] = 50;
             d.Ust.Gunler[1] = 30;
         },
         "CREATE TRIGGER TR_FATUVADE_RED ON TBLFATUVADE AFTER INSERT AS BEGIN RAISERROR('vade kapali', 16, 1) END"},
        {"cash trigger", 1560, [](TGnlFat& d) { d.Ust.Tipi = TFatTip::ftKapali; },
         "CREATE TRIGGER TR_KASA_RED ON TBLKASA AFTER INSERT AS BEGIN RAISERROR('kasa kapali', 16, 1) END"},
    };
    for (const Case& c : cases) {
        if (c.sql)
            Exec(Ornek, QString::fromUtf8(c.sql));
        // Each case has its own form, so a message left by an earlier case cannot satisfy the
        // checks of a later one. It is declared before the document that points to it and is
        // therefore destroyed after it.
        THataForm messages;
        auto doc = Invoice(TFatTip::ftAcik, &messages);
        posting_test::AddLine(*doc, 10, 100, 18);
        // The card's locks come with the line; the due-date sections are typed after the totals.
        if (c.message == 983)
            c.prepare(*doc);
        doc->ToplamOlustur(true, false);
        if (c.message != 983)
            c.prepare(*doc);
        EXPECT_FALSE(doc->HesaplaraOtoIsle(true)) << c.name;
        EXPECT_TRUE(Has(c.message, &messages)) << c.name;
        // 1470 comes with each of these failures; the case's own message tells which step it was.
        EXPECT_TRUE(Has(1470, &messages)) << c.name;
        EXPECT_EQ(Written(), "0|0|0|0|0") << c.name;
    }
}

TEST_F(SavePost, SectionsSplitTheTotalInWholeShares)
{
    struct Case {
        double first, second;
        const char* rows;
    };
    // The total is 2 x 100 = 200 and the sections are shares of 100, so 29 and 71 give 58 and 142.
    // Fractions such as 0.29 have no exact binary form, so a product can fall just below the whole
    // amount; cutting it off there would lose a cent. Both orders are tried because the first and
    // last section may be computed differently.
    for (const Case& c : {Case{29, 71, "58.00000000\n142.00000000"}, Case{71, 29, "142.00000000\n58.00000000"},
                          Case{53, 47, "106.00000000\n94.00000000"}}) {
        // Each pass saves the same invoice number, so the rows of the pass before have to go
        // first.
        Exec(Ornek, u"DELETE FROM TBLCAHAR; DELETE FROM TBLFATUVADE; DELETE FROM TBLFATUIRS; DELETE FROM TBLSTHAR"_s);
        auto doc = Invoice();
        posting_test::AddLine(*doc, 2, 100);
        doc->ToplamOlustur(true, false);
        doc->CarideBolunsun = true;
        doc->Ust.Bolor[0] = c.first;
        doc->Ust.Bolor[1] = c.second;
        doc->Ust.Gunler[0] = 30;
        doc->Ust.Gunler[1] = 60;
        ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << c.first << Warnings();
        EXPECT_EQ(Text(Ornek, u"SELECT BORC FROM TBLCAHAR ORDER BY INC_KEY_NUMBER"_s), c.rows) << c.first;
        EXPECT_EQ(Text(Ornek, u"SELECT TUTAR FROM TBLFATUVADE ORDER BY SIRANO"_s), c.rows) << c.first;
    }
}

TEST_F(SavePost, AReSaveWithFewerSectionsLeavesExactlyItsOwnDueRows)
{
    auto doc = Invoice();
    posting_test::AddLine(*doc, 3, 100);
    doc->ToplamOlustur(true, false);
    doc->CarideBolunsun = true;
    // Three sections of 100 for the total of 300, due after 30, 60 and 90 days.
    for (int i = 0; i < 3; ++i) {
        doc->Ust.Bolor[i] = 100;
        doc->Ust.Gunler[i] = 30 * (i + 1);
    }
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLFATUVADE"_s), u"3"_s);

    auto again = Reopen(60);
    ASSERT_TRUE(again);
    again->CarideBolunsun = true;
    // Cleared first, so that no section of the earlier save is left in the third place beside the
    // two set below.
    again->Ust.Bolor = {};
    again->Ust.Gunler = {};
    again->Ust.Bolor[0] = again->Ust.Bolor[1] = 90;
    again->Ust.Gunler[0] = 30;
    again->Ust.Gunler[1] = 60;
    ASSERT_TRUE(again->HesaplaraOtoIsle(true)) << Warnings();
    // 3 pieces at 60 make 180, in two sections of 90. The first save's third row, 100 due after 90
    // days, has to be gone as well, since an update of rows 1 and 2 alone would leave it behind.
    EXPECT_EQ(Text(Ornek, u"SELECT SIRANO, ODEMEGUNU, TUTAR FROM TBLFATUVADE ORDER BY SIRANO"_s),
              "1|30|90.00000000\n2|60|90.00000000");
    EXPECT_EQ(Text(Ornek, u"SELECT BORC FROM TBLCAHAR ORDER BY INC_KEY_NUMBER"_s), "90.00000000\n90.00000000");
}

TEST_F(SavePost, ALineRemovedBeforeAReSaveTakesItsMovementWithItWhicheverWayItWent)
{
    for (const bool handler : {false, true}) {
        Exec(Ornek, u"DELETE FROM TBLCAHAR; DELETE FROM TBLFATUIRS; DELETE FROM TBLSTHAR"_s);
        auto doc = Invoice();
        posting_test::AddLine(*doc, 10, 100);
        posting_test::AddLine(*doc, 5, 100);
        doc->ToplamOlustur(true, false);
        ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();

        auto again = Reopen(100);
        ASSERT_TRUE(again);
        // A caller's handler may delete the line's row itself; the save then finds nothing more to delete.
        if (handler)
            again->Kalemler()->OnKalemSil = [&](int, PGnlKalem line) {
                Exec(Ornek, u"DELETE FROM TBLSTHAR WHERE INCKEYNO = %1"_s.arg(line->IncKeyNo));
            };
        // Index 1 is the second line, the one with 5 pieces. The handler is set before this call
        // so that it is in place when the line goes.
        ASSERT_TRUE(again->Kalemler()->KalemSil(1));
        again->ToplamOlustur(true, false);
        ASSERT_TRUE(again->HesaplaraOtoIsle(true)) << Warnings();
        EXPECT_EQ(Text(Ornek, u"SELECT STHAR_GCMIK FROM TBLSTHAR"_s), "10.00000000") << handler;
        // The outgoing total of S1 has to fall from 15 to 10 even when the handler deleted the
        // movement by plain SQL. TBLSTOKPH is not cleared between the two passes, so 10 in the
        // second one also means that the first pass no longer counts.
        EXPECT_EQ(Text(Ornek, u"SELECT TOP_CIKIS_MIK FROM TBLSTOKPH WHERE DEPO_KODU = 0 AND STOK_KODU = 'S1'"_s),
                  "10.00000000")
            << handler;
        EXPECT_EQ(Ledger(), "K1|1000.00000000|0.00000000|B|" + Key + "|0") << handler;
    }
}

TEST_F(SavePost, ASeparateVatCustomerGetsTheVatOfEachProject)
{
    session->SetProje_Uygulamasi(u'E');
    prm.KDV_AYRILSIN = u'E';
    prm.KDV_OZEL_KODU = u'V';
    prm.KdvCkodMaske = u"V_"_s;
    auto doc = Invoice();
    // The same V as in KDV_OZEL_KODU above, which ties this invoice to the separate VAT settings.
    doc->Ust.Kod1 = u'V';
    doc->Ust.Cari.ProjeDetay = true;
    posting_test::AddLine(*doc, 10, 100, 18, u"P1"_s);
    posting_test::AddLine(*doc, 10, 50, 18, u"P2"_s);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    // Net amounts stay on K1 and the VAT goes to V1, each split by project: 1000 and 180 for P1,
    // 500 and 90 for P2. The four rows add up to 1770, the invoice total.
    EXPECT_EQ(Text(Ornek, u"SELECT CARI_KOD, PROJE_KODU, BORC FROM TBLCAHAR ORDER BY INC_KEY_NUMBER"_s),
              "K1|P1|1000.00000000\nK1|P2|500.00000000\nV1|P1|180.00000000\nV1|P2|90.00000000");
}

TEST_F(SavePost, AClosedInvoiceOnTheCustomerIsSettledUnderItsContract)
{
    prm.KAPALIFATURACARI = u'E';
    Exec(Ornek, u"INSERT INTO TBLBAGLANTI (BAGLANTINO, TIPI, TUTAR) VALUES (7, 'A', 100000)"_s);
    auto doc = Invoice(TFatTip::ftKapali);
    doc->Ust.BaglantiNo = 7;
    posting_test::AddLine(*doc, 10, 100, 18);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    // With KAPALIFATURACARI the customer is debited 1180 and credited the same amount, so the
    // balance does not change. Both rows have to carry contract 7, or the contract would show an
    // open amount.
    EXPECT_EQ(Ledger(), "K1|1180.00000000|0.00000000|B|" + Key + "|7\nK1|0.00000000|1180.00000000|D|" + Key + "|7");
}

TEST_F(SavePost, AnInvoiceFromAWaybillTakesOverItsLinesAndPointsGoOnTheFirstCustomerRow)
{
    // Section and parameter name are joined by character 27 into one key.
    session->PrgParam()->Set_Value(u"FATURA"_s + QChar(27) + u"IRSBAGLAVESIL"_s, u"E"_s);
    Exec(Ornek, u"INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI)"
                " VALUES (1, '3', 'W00000000000001', 'K1', '2024-05-01', 2);"
                " INSERT INTO TBLSTHAR (SUBE_KODU, STOK_KODU, STHAR_FTIRSIP, FISNO, STHAR_ACIKLAMA, STHAR_GCMIK,"
                " STHAR_GCKOD, STHAR_TARIH) VALUES (1, 'S1', '3', 'W00000000000001', 'K1', 5, 'C', '2024-05-01')"_s);
    auto doc = Invoice();
    // The old list is empty and the new one names the waybill, so the save sees it as newly
    // attached.
    doc->EskiIrsListe = std::make_unique<QStringList>();
    doc->YeniIrsListe = std::make_unique<QStringList>(QStringList{u"W00000000000001"_s});
    posting_test::AddLine(*doc, 10, 100, 18).BirimPuan = 2;
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP, S_YEDEK1 FROM TBLFATUIRS WHERE FATIRS_NO = 'W00000000000001'"_s),
              "A|000000000000001");
    // The waybill's line stays as a row but moves no more stock: its quantity goes to 0, the
    // former 5 is kept in F_YEDEK3, and IRSALIYE_NO points to the invoice. Otherwise the goods
    // would leave once by waybill and again by invoice.
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_FTIRSIP, STHAR_GCMIK, F_YEDEK3, STHAR_HTUR, IRSALIYE_NO FROM TBLSTHAR"
                          " WHERE FISNO = 'W00000000000001'"_s),
              "A|0.00000000|5.00000000|N|000000000000001");
    // 10 pieces at 2 points each make the 20 in F_YEDEK1.
    EXPECT_EQ(Text(Ornek, u"SELECT BORC, F_YEDEK1 FROM TBLCAHAR"_s), "1180.00000000|20.00000000");
}

TEST_F(SavePost, ADepotTransferWritesItsReceivingSideOnTheOtherBranch)
{
    auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, TAltFat::afDepo, prm);
    doc->Ust.FtIrSip = TAltFat::afDepo;
    doc->Ust.FatIrs_No = u"000000000000005"_s;
    doc->Ust.Sube = 1;
    doc->Ust.Cari.Kod = u"1"_s;
    doc->Ust.Cari_Kod2 = u"0"_s;
    // Branch 1 sends and branch 0 receives; the two customer codes above hold the same branches as
    // text.
    doc->Ust.GirisCikisKod = {1, 0};
    doc->Ust.Tarih = doc->Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 5, 10);
    TGnlKalem& line = posting_test::AddLine(*doc, 4, 10);
    line.DEPO_KODU = 1;
    line.Gir_Depo_Kodu = 2;
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP, SUBE_KODU, CARI_KODU FROM TBLFATUIRS ORDER BY FTIRSIP"_s), "8|1|1\n9|0|0");
    // One line gives two movements of 4 pieces: out of depot 1 under kind 8 on branch 1, and into
    // depot 2 under kind 9 on branch 0. The quantities must match, or the transfer would create or
    // lose stock.
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_FTIRSIP, SUBE_KODU, STHAR_GCKOD, STHAR_GCMIK, DEPO_KODU FROM TBLSTHAR"
                          " ORDER BY STHAR_FTIRSIP"_s),
              "8|1|C|4.00000000|1\n9|0|G|4.00000000|2");
    EXPECT_EQ(Ledger(), "");
}

TEST_F(SavePost, ATransitPurchaseWaybillWritesTheSalesWaybillToItsDeliveryCustomer)
{
    auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, TAltFat::afAIrs, prm);
    doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
    doc->Flagler.Include(TFlag::fgTransIrs);
    doc->Ust.FtIrSip = TAltFat::afAIrs;
    doc->Ust.Tipi = TFatTip::ftAcik;
    doc->Ust.FatIrs_No = u"00000000000A123"_s;
    doc->Ust.Sube = 1;
    doc->Ust.Cari.Kod = u"K1"_s;
    doc->Ust.TesCari.Kod = u"V1"_s;
    doc->Ust.Tarih = doc->Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 5, 10);
    doc->Ust.KDV_Dahilmi = false;
    posting_test::AddLine(*doc, 3, 10);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    // The sales waybill takes the purchase number with its first character replaced by T, so it
    // keeps 15 characters and the two stay apart. It goes to V1 from TesCari, while the purchase
    // stays with K1.
    EXPECT_EQ(Text(Ornek, u"SELECT FTIRSIP, FATIRS_NO, CARI_KODU FROM TBLFATUIRS ORDER BY FTIRSIP"_s),
              "3|T0000000000A123|V1\n4|00000000000A123|K1");
    EXPECT_EQ(Text(Ornek, u"SELECT STHAR_FTIRSIP, FISNO, STHAR_GCKOD FROM TBLSTHAR ORDER BY STHAR_FTIRSIP"_s),
              "3|T0000000000A123|C\n4|00000000000A123|G");
}

TEST_F(SavePost, ADocumentThatCannotBeSavedIsRefusedBeforeAnyWrite)
{
    // No lines: refused before a transaction is begun.
    auto empty = Invoice();
    EXPECT_FALSE(empty->HesaplaraOtoIsle(true));
    EXPECT_TRUE(Has(2052));
    EXPECT_FALSE(Has(1545));

    // An eighth VAT rate has no slot in the totals: the document would be saved with too little VAT.
    auto eight = Invoice();
    // Seven rates fill the slots in the order of the lines, so 8, added last, is the one left
    // over.
    for (const double rate : {1, 2, 3, 4, 5, 6, 7, 8})
        posting_test::AddLine(*eight, 1, 100, rate);
    eight->ToplamOlustur(true, false);
    // Building the totals only records the rate without a slot; it is the save that refuses the
    // document.
    ASSERT_TRUE(eight->YerBulunmayanKdvOrani);
    EXPECT_FALSE(eight->HesaplaraOtoIsle(true));
    EXPECT_TRUE(Has(1561));
    bool named = false;
    // The entry has to end with the rate itself, so that the user learns which line to look at.
    for (const THataKayit& item : form.Hatalar())
        named = named || (item.Aciklama.contains(core::MesajGetir(core::Message{core::Module::Fatura, 1561})) &&
                          item.Aciklama.endsWith(u"8"_s));
    EXPECT_TRUE(named);
    EXPECT_EQ(Written(), "0|0|0|0|0");
}

TEST_F(SavePost, ARiskExcessAfterThePostingsRollsThemBack)
{
    // The dynamic check of sales invoices: the saved invoice's total counts once its rows exist.
    prm.MUSTERI_RISK_UYARISI = u'E';
    session->PrgParam()->Set_Value(u"FATURA"_s + QChar(27) + u"DINAMIKRISK"_s, u"FAT"_s);
    // The limit of 100 lies far below the invoice's total of 1180.
    Exec(Ornek, u"INSERT INTO TBLCARISK (CARIKOD, SIPRISKDAVRAN, IRSRISKDAVRAN, FATRISKDAVRAN, RISKLIMITI)"
                " VALUES ('K1', 0, 0, 0, 100)"_s);
    auto doc = Invoice();
    posting_test::AddLine(*doc, 10, 100, 18);
    doc->ToplamOlustur(true, false);
    // The check made ahead of the save passes, because the invoice has no rows yet that could
    // count. The excess therefore shows up only inside the run.
    ASSERT_TRUE(doc->MusteriRiskKontrol(true, false, u"K1"_s, TFatTip::ftBos, false)) << Warnings();
    EXPECT_FALSE(doc->HesaplaraOtoIsle(true));
    // Reported when the customer row was written, before the rollback, and still on the form
    // afterwards. The message alone is no proof that the row is stored.
    EXPECT_TRUE(Has(1553));
    EXPECT_TRUE(Has(969));
    EXPECT_EQ(Written(), "0|0|0|0|0");
}

TEST_F(SavePost, ARenumberingOntoAnotherCustomersNumberTakesTheNextFreeOneAndReportsBoth)
{
    // Two invoices of different customers, numbered 1 and 9, so that the number wanted later is
    // taken by K1 and the next free one after 9 has to carry over to 10.
    for (const auto& [number, customer] : {std::pair{"F00000000000001", "K1"}, {"F00000000000009", "V1"}}) {
        auto doc = Invoice();
        doc->Ust.FatIrs_No = QLatin1String(number);
        doc->Ust.Cari.Kod = QLatin1String(customer);
        posting_test::AddLine(*doc, 1, 100);
        doc->ToplamOlustur(true, false);
        ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    }
    auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, TAltFat::afSFat, prm);
    ASSERT_TRUE(doc->BulVeGetir(TAltFat::afSFat, u"F00000000000009"_s, false, false, false, u"V1"_s));
    ASSERT_TRUE(doc->KalemleriGetir(true));
    // Passed in as the wanted number and changed by the call: ...01 goes in, ...10 comes back. A
    // caller must go on with the returned value, not with the one it asked for.
    QString number = u"F00000000000001"_s;
    QString customer = u"V1"_s;
    ASSERT_TRUE(doc->KodNumaraDegistir(nullptr, 0, number, customer, {}, false, false, false, true)) << Warnings();
    EXPECT_EQ(number, u"F00000000000010"_s);
    EXPECT_EQ(Text(Ornek, u"SELECT FATIRS_NO, CARI_KODU FROM TBLFATUIRS ORDER BY FATIRS_NO"_s),
              "F00000000000001|K1\nF00000000000010|V1");
    EXPECT_EQ(Text(Ornek, u"SELECT FISNO, STHAR_ACIKLAMA FROM TBLSTHAR ORDER BY FISNO"_s),
              "F00000000000001|K1\nF00000000000010|V1");
    bool reported = false;
    for (const THataKayit& item : form.Hatalar())
        reported = reported || item.Aciklama == u"F00000000000001 -> F00000000000010."_s;
    EXPECT_TRUE(reported);
}

} // namespace

// The same runs with accounting integration on: each save builds the document's voucher through the online
// provider, sales on 600-01, VAT on 391-01, the customer on 120-01 (the sample company's chart writes its levels
// apart with '-').
class SavePostVoucher : public SavePost {
protected:
    void SetUp() override
    {
        // The base goes first: it empties the voucher tables and adds the cards, and the settings
        // below need its session.
        SavePost::SetUp();
        // The accounts are deleted before they are inserted, so that rows already in the sample
        // chart cannot clash with them. Detail code 1 leads to 600-01 for sales; Sale() puts this
        // code on its line.
        Exec(Ornek, uR"(
            DELETE FROM TBLSTMUHDETAY;
            DELETE FROM TBLMUPLAN WHERE HESAP_KODU IN ('600-01', '391-01', '120-01', '153-01', '153-09');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600-01', 'Yurt içi satışlar', 'M'),
                ('391-01', 'Hesaplanan KDV', 'M'), ('120-01', 'Alıcılar', 'M'), ('153-01', 'Ticari mallar', 'M'),
                ('153-09', 'Yoldaki mallar', 'M');
            INSERT INTO TBLSTMUHDETAY (SUBE_KODU, MUH_DETAYKOD, SATIS_HESABI, SATIS_DIGER_3)
                VALUES (1, 1, '600-01', '153-01');
            UPDATE TBLMUHAPRM SET YEDEK4 = 'E')"_s);
        session->SetMuhEnteg(true);
        session->SetMuhCevrimIci(true);
        session->SetMh_Hes_Ent(u'E');
        session->Ent_C().Set_muh_mustd(u'E');
        auto& entF = session->Ent_F();
        entF.Set_satis_fatura_ent(u'E');
        // Rate and account belong together by slot: slot 1 holds 18 percent and 391-01, and the
        // count below is 1. A voucher test with another VAT rate needs its own slot and account.
        session->SetKdvOranArr(1, 18);
        entF.Set_PromiseVATAccCode(1, u"391-01"_s);
        entF.Set_kac_kdv(1);
        session->Ent_S().Set_satis_hes_det(u'H');
        session->Ent_S().Set_satis_hes_kod(u"600-01"_s);
        session->Ent_S().Set_sat_hes_kod3(u"153-09"_s);
    }
    // An invoice of 10 pieces with 18 percent VAT and the fields the voucher needs on top of
    // Invoice(): the customer's type and the line's accounting detail code, which matches the row
    // added in SetUp.
    std::unique_ptr<TGnlFat> Sale(double price)
    {
        auto doc = Invoice();
        doc->Ust.Cari.Tip = u'A';
        posting_test::AddLine(*doc, 10, price, 18).STMUHDKOD = 1;
        doc->ToplamOlustur(true, false);
        return doc;
    }
    std::string Voucher() { return Text(Ornek, u"SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA"_s); }
};

TEST_F(SavePostVoucher, AnOpenInvoiceGetsItsVoucherAndASecondSaveReplacesIt)
{
    auto doc = Sale(100);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_TRUE(Has(1553));
    EXPECT_TRUE(Has(1557));
    // The voucher balances: 1000 for sales and 180 VAT on side 2 against 1180 for the customer on
    // side 1.
    EXPECT_EQ(Voucher(), "600-01|2|1000.00000000\n391-01|2|180.00000000\n120-01|1|1180.00000000");
    // DISTINCT leaves one row only if all voucher lines share a key; it is the one the customer
    // row carries, which links the two postings.
    EXPECT_EQ(Text(Ornek, u"SELECT DISTINCT ENTEGREFKEY FROM TBLMUHFIS"_s), Key);
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLKASA"_s), u"0"_s);

    auto again = Reopen(90);
    ASSERT_TRUE(again);
    ASSERT_TRUE(again->HesaplaraOtoIsle(true)) << Warnings();
    EXPECT_EQ(Voucher(), "600-01|2|900.00000000\n391-01|2|162.00000000\n120-01|1|1062.00000000");
    EXPECT_EQ(Ledger(), "K1|1062.00000000|0.00000000|B|" + Key + "|0");
}

TEST_F(SavePostVoucher, AReSaveOnAnotherMonthLeavesNoVoucherWithoutLines)
{
    auto doc = Sale(100);
    ASSERT_TRUE(doc->HesaplaraOtoIsle(true)) << Warnings();
    auto again = Reopen(100);
    ASSERT_TRUE(again);
    const platform::TDateTime moved = platform::TDateTime::FromDate(2024, 6, 12);
    // The header's dates and the line's own date move together, from 10 May to 12 June, so the
    // voucher belongs to another month than the stored one.
    again->Ust.Tarih = again->Ust.Entegre_Trh = again->Ust.Siparis_Test = again->Ust.OdemeTarihi = moved;
    again->Kalemler()->GetKalem(0)->STra_TAR = moved;
    again->ToplamOlustur(true, false);
    ASSERT_TRUE(again->HesaplaraOtoIsle(true)) << Warnings();
    // One voucher, in June, with the invoice's three lines.
    EXPECT_EQ(Text(Ornek, u"SELECT M.AY_KODU, COUNT(F.SIRA) FROM TBLMUHMAS M"
                          " LEFT JOIN TBLMUHFIS F ON F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO"
                          " GROUP BY M.AY_KODU, M.MAS_FISNO"_s),
              Text(Ornek, u"SELECT DISTINCT AY_KODU, 3 FROM TBLMUHFIS"_s));
    EXPECT_EQ(Value(Ornek, u"SELECT COUNT(*) FROM TBLMUHMAS"_s), u"1"_s);
    EXPECT_EQ(Voucher(), "600-01|2|1000.00000000\n391-01|2|180.00000000\n120-01|1|1180.00000000");
}

TEST_F(SavePostVoucher, AnAccountMissingFromTheChartLeavesNothingOfTheRun)
{
    // SetUp put the VAT account in; without it the voucher's VAT line has no account to go to.
    Exec(Ornek, u"DELETE FROM TBLMUPLAN WHERE HESAP_KODU = '391-01'"_s);
    auto doc = Sale(100);
    EXPECT_FALSE(doc->HesaplaraOtoIsle(true));
    for (const int message : {1498, 1542, 1558, 1470})
        EXPECT_TRUE(Has(message)) << message;
    // The customer row and the stock movement go too: an invoice must not stay stored without its
    // voucher.
    EXPECT_EQ(Written(), "0|0|0|0|0");
}

TEST_F(SavePostVoucher, ADepotTransferToABranchWithoutParametersStopsInItsReceivingPass)
{
    session->Ent_F().Set_depo_trans_ent(u'E');
    session->Ent_F().Set_alis_fatura_ent(u'E');
    auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, TAltFat::afDepo, prm);
    doc->Ust.FtIrSip = TAltFat::afDepo;
    doc->Ust.FatIrs_No = u"000000000000005"_s;
    doc->Ust.Sube = 1;
    doc->Ust.Cari.Kod = u"1"_s;
    // Branch 9 receives; it is the one without parameters, while the sending branch 1 is set up.
    doc->Ust.Cari_Kod2 = u"9"_s;
    doc->Ust.GirisCikisKod = {1, 9};
    doc->Ust.Tarih = doc->Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 5, 10);
    TGnlKalem& line = posting_test::AddLine(*doc, 4, 10);
    line.DEPO_KODU = 1;
    line.Gir_Depo_Kodu = 2;
    line.STMUHDKOD = 1;
    doc->ToplamOlustur(true, false);
    EXPECT_FALSE(doc->HesaplaraOtoIsle(true));
    EXPECT_TRUE(Has(1476)) << Warnings();
    // The failure comes in the second pass, yet the sending side is gone as well, so both sides of
    // a transfer stand or fall together.
    EXPECT_EQ(Written(), "0|0|0|0|0");
}
