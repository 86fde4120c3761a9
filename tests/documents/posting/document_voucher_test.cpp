// A document's accounting voucher on the sample company: completing, checking, balancing and posting its lines
// through the online provider, the stop of a voucher that cannot be built, and the whole vouchers of invoices,
// warehouse and depot documents.
#include "documents/posting/document_lines.h"
#include "documents/posting/document_voucher.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/session_interface.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "erp/integration.h"
#include "ledger/provider_factory.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Company = u"ORNEK"_s;
// The tests read this key back unchanged, from ENTEGREFKEY in TBLMUHFIS after a whole voucher and
// from EntegrefKey of a waiting line after a hand-built one.
const QString Key = u"011000000000000001K1"_s;

// The tests of this fixture drive the voucher step by step: Begin prepares a TMuhFis, Add puts
// lines into its Bekleyenler list, and MuhFisKaydet balances them and writes them to TBLMUHFIS.
// DocumentVoucherLines further down inherits these settings and lets MuhasebeyeIsle build the
// voucher from a document's own lines. form collects the messages of a failed voucher. prm goes
// into the document's constructor, so a test that needs another parameter sets it before it builds
// the document.
class DocumentVoucher : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    void SetUp() override
    {
        // Exec and session come from the base fixture, so its set-up has to run before either is
        // used.
        CompanyFixture::SetUp();
        // Lines() reads the whole of TBLMUHFIS, so rows left over from the sample company would
        // spoil the comparison. The four chart accounts are deleted before they are inserted,
        // which gives the same start whether or not the sample already holds them.
        Exec(Company, uR"(
            DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHAGEC;
            DELETE FROM TBLMUPLAN WHERE HESAP_KODU IN ('600-01', '391-01', '120-01', '659-01');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600-01', 'Yurt içi satışlar', 'M'),
                ('391-01', 'Hesaplanan KDV', 'M'), ('120-01', 'Alıcılar', 'M'), ('659-01', 'Yuvarlama', 'M');
            UPDATE TBLMUHAPRM SET YEDEK4 = 'E')"_s);
        session->SetVorelk_Sube(1);
        session->SetMuhEnteg(true);
        session->SetMuhCevrimIci(true);
        // With E here MuhasebeyeIsle builds a voucher; the test for switched-off integration sets
        // H instead.
        session->SetMh_Hes_Ent(u'E');
        session->Ent_C().Set_muh_mustd(u'E');
        session->Ent_F().Set_satis_fatura_ent(u'E');
        // The rounding account stands in three places that have to agree: here, in the provider's
        // yuvheskod and in the chart rows above.
        session->Ent_F().Set_yuvarlamakodu(u"659-01"_s);
    }

    // Gives a header without lines or totals, which is enough where the test feeds the voucher
    // lines itself. Whole vouchers need Sale of the derived fixture, which also fills the
    // customer's account and type.
    std::unique_ptr<TGnlFat> Invoice()
    {
        auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, TAltFat::afSFat, prm);
        // Amounts are kept to two decimals: the 180.004 of the balancing test reaches the table as
        // 180.00.
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->Ust.FtIrSip = TAltFat::afSFat;
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.FatIrs_No = u"000000000000001"_s;
        doc->Ust.Cari.Kod = u"K1"_s;
        doc->Ust.Cari.Isim = u"KIRTASIYE DUNYASI"_s;
        doc->Ust.Tarih = doc->Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 3, 5);
        return doc;
    }

    // The caller owns the provider, while TMuhFis keeps a plain pointer to it. The tests therefore
    // declare the provider before the TMuhFis, so that it is destroyed after it.
    static std::unique_ptr<ledger::TBaseARProvider> Provider()
    {
        ledger::PackAccountData accounts;
        accounts.SubeliMuh = true;
        accounts.cariheskod = u"120-01"_s;
        accounts.yuvheskod = u"659-01"_s;
        return ledger::TARProviderFactory::createARProvider(accounts, nullptr, {});
    }

    // Adds one line through the line adder, the way every branch of the voucher does.
    static bool Add(TGnlFat& doc, TMuhFis& fis, const char* account, double amount, std::uint8_t kind)
    {
        // Satir is the working line: account, amount and description are set on it, and
        // MuhSatirEkle then decides whether it joins Bekleyenler.
        fis.Satir.Kod = QLatin1String(account);
        fis.Satir.Tutar = amount;
        // The description is made before the line is added, because the waiting record is expected
        // to carry it already.
        doc.MuhAciklamaOlustur(fis, u'M');
        return doc.MuhSatirEkle(fis, kind);
    }

    // Prepares what the line adder and the save work with. With this direction a positive amount
    // given to Add ends up with BA 1 and a negative one with BA 2, stored without its sign:
    // -1179.99 becomes 2|1179.99.
    void Begin(TMuhFis& fis, ledger::TBaseARProvider& provider)
    {
        fis.Yon = u'C';
        fis.Provider = &provider;
        fis.EntegRefKey = Key;
        fis.Sorgu = std::make_unique<data::TXQuery>();
    }

    // Finds a message of the invoice module by its text, also where further text surrounds it. The
    // form is never emptied during a test, so a message of an earlier attempt still counts; a test
    // that repeats a failing voucher needs a form of its own.
    bool Has(int number) const
    {
        const QString text = core::MesajGetir(core::Message{core::Module::Fatura, number});
        for (const THataKayit& item : form.Hatalar())
            if (item.Aciklama.contains(text))
                return true;
        return false;
    }

    // Columns are joined by a bar and rows by a line break, with none after the last row. The
    // order by SIRA makes the sequence of the lines part of what is compared.
    std::string Lines() { return Text(Company, u"SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA"_s); }
};

// The first two lines make 1000 + 180.00 = 1180.00 against 1179.99, a difference of 0.01. Without
// the switch the first line gives way, and 999.99 + 180.00 = 1179.99. With it the amounts stay as
// entered and 659-01 takes 0.01 on side 2, so both sides reach 1180.00.
TEST_F(DocumentVoucher, AnUnbalancedVoucherIsCorrectedOnItsFirstLineOrGetsARoundingLine)
{
    struct Case {
        bool roundingSwitch;
        const char* lines;
    };
    for (const Case& c :
         {Case{false, "600-01|1|999.99000000\n391-01|1|180.00000000\n120-01|2|1179.99000000"},
          Case{true, "600-01|1|1000.00000000\n391-01|1|180.00000000\n120-01|2|1179.99000000\n659-01|2|0.01000000"}}) {
        // The voucher of the case before has to go, or its rows would be read together with the
        // new ones.
        Exec(Company, u"DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS"_s);
        if (c.roundingSwitch) // a switch stays on once set, so its case comes last
            session->PrgParam()->Set_Value(u"FATURA"_s + QChar(27) + u"BELGEBAZINDAYUVARLAMA"_s, u"E"_s);
        auto doc = Invoice();
        auto provider = Provider();
        TMuhFis fis;
        Begin(fis, *provider);
        ASSERT_TRUE(Add(*doc, fis, "600-01", 1000, MuhSatirTipi::Mal));
        // The third decimal is lost before balancing, so the difference to be settled is 0.01 and
        // not 0.014.
        ASSERT_TRUE(Add(*doc, fis, "391-01", 180.004, MuhSatirTipi::Kdv));
        ASSERT_TRUE(Add(*doc, fis, "120-01", -1179.99, MuhSatirTipi::Cari));
        ASSERT_TRUE(doc->MuhFisKaydet(fis));
        EXPECT_EQ(Lines(), c.lines) << c.roundingSwitch;
        EXPECT_FALSE(doc->MuhFisNo().isEmpty());
    }
}

// A refused line does not undo the earlier ones: the 600-01 line is still waiting after 600-99
// fails. Nothing has reached the tables at that point, because writing is left to MuhFisKaydet,
// which is not called here.
TEST_F(DocumentVoucher, ALineOnAnAccountMissingFromTheChartStopsTheVoucherAndLeavesALogRecord)
{
    auto doc = Invoice();
    auto provider = Provider();
    TMuhFis fis;
    Begin(fis, *provider);
    ASSERT_TRUE(Add(*doc, fis, "600-01", 1000, MuhSatirTipi::Mal));
    EXPECT_FALSE(Add(*doc, fis, "600-99", 180, MuhSatirTipi::Kdv));
    EXPECT_EQ(fis.Bekleyenler.size(), 1u);
    // The adder's false is only a signal; this call records message 1542, the one that
    // MuhasebeyeIsle also leaves when it stops.
    doc->MuhFisHatasi(fis);
    EXPECT_TRUE(Has(1542));
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(Value(Company, u"SELECT COUNT(*) FROM TBLMUHAGEC"_s), u"0"_s);
}

TEST_F(DocumentVoucher, ZeroLinesAreDroppedAndTheDescriptionNamesTheDocument)
{
    auto doc = Invoice();
    // This text must not find its way into the description, which is expected to hold the document
    // number and no trace of XX.
    doc->Ust.Cari.ACIK2 = u"XX"_s;
    auto provider = Provider();
    TMuhFis fis;
    Begin(fis, *provider);
    // A zero amount is no failure: the adder answers true and queues nothing. True therefore does
    // not prove that a line was added.
    ASSERT_TRUE(Add(*doc, fis, "600-01", 0, MuhSatirTipi::Mal));
    EXPECT_TRUE(fis.Bekleyenler.empty());
    ASSERT_TRUE(Add(*doc, fis, "600-01", 100, MuhSatirTipi::Mal));
    ASSERT_EQ(fis.Bekleyenler.size(), 1u);
    // The reference points into Bekleyenler, so no further line may be added while it is in use.
    const erp::Enteg_rec& line = fis.Bekleyenler.front();
    EXPECT_EQ(line.Aciklama, u"MUHTELIF M.FT.MIZ NO:000000000000001"_s);
    EXPECT_EQ(line.EntegrefKey, Key);
    EXPECT_TRUE(line.Belge_No.isEmpty()); // no e-invoice number, no actual date
    EXPECT_EQ(line.Belge_Tipi, u"Fatura"_s);
}

// True means here that nothing went wrong, not that a voucher exists. A caller that needs to know
// whether one was made cannot go by the result alone.
TEST_F(DocumentVoucher, NothingIsBuiltWhileAccountingIntegrationIsOff)
{
    session->SetMh_Hes_Ent(u'H');
    auto doc = Invoice();
    auto provider = Provider();
    // The query gets neither table nor SQL, unlike the stock query of the derived fixture, since
    // no line is going to be looked up.
    data::TXQuery stock;
    EXPECT_TRUE(doc->MuhasebeyeIsle(u'C', stock, *provider, false, false, Key, false));
    EXPECT_TRUE(form.Hatalar().empty());
    EXPECT_EQ(provider->AccCount(), 0);
}

} // namespace

namespace {

// Satir is reused from line to line, so after the 18 and 8 rates it may still hold 391-01, an
// account that exists. A search for rate 9, which has no slot, must empty the code; otherwise the
// tax would be booked on the account of the rate before without any message.
TEST_F(DocumentVoucher, AVatRateWithoutASlotStopsTheVoucherInsteadOfTakingThePreviousAccount)
{
    auto& ent = session->Ent_F();
    session->SetKdvOranArr(1, 18);
    session->SetKdvOranArr(2, 8);
    ent.Set_PromiseVATAccCode(1, u"391-01"_s);
    ent.Set_PromiseVATAccCode(2, u"391-01"_s);
    auto doc = Invoice();
    auto provider = Provider();
    TMuhFis fis;
    Begin(fis, *provider);
    for (const double rate : {18.0, 8.0}) {
        // The amount just has to differ from zero, because a zero line would be dropped with true
        // before its account mattered.
        fis.Satir.Tutar = rate;
        doc->KdvHesapKoduBul(fis, rate);
        EXPECT_EQ(fis.Satir.Kod, u"391-01"_s) << rate;
        ASSERT_TRUE(doc->MuhSatirEkle(fis, MuhSatirTipi::Kdv));
    }
    fis.Satir.Tutar = 9;
    doc->KdvHesapKoduBul(fis, 9);
    EXPECT_TRUE(fis.Satir.Kod.isEmpty());
    // The empty code is what makes the adder refuse the line, with message 1498.
    EXPECT_FALSE(doc->MuhSatirEkle(fis, MuhSatirTipi::Kdv));
    EXPECT_TRUE(Has(1498));
}

// The block of the account, HS_BLKZ, is compared with the blocks listed in TBLMUHAPRM. 600-01 has
// the listed R1, 120-01 has R9, which is not listed, and 391-01 was inserted with no block, so
// only the first takes reference codes.
TEST_F(DocumentVoucher, AccountsOfAReferenceBlockTakeReferenceCodes)
{
    Exec(Company, uR"(
        UPDATE TBLMUHAPRM SET CREF2 = 'R1';
        UPDATE TBLMUPLAN SET HS_BLKZ = 'R1' WHERE HESAP_KODU = '600-01';
        UPDATE TBLMUPLAN SET HS_BLKZ = 'R9' WHERE HESAP_KODU = '120-01')"_s);
    auto doc = Invoice();
    // No Begin is needed: the check is made from the chart and the parameter row, without provider
    // or key.
    TMuhFis fis;
    EXPECT_TRUE(doc->RefKodluHesapMi(fis, u"600-01"_s));
    EXPECT_FALSE(doc->RefKodluHesapMi(fis, u"120-01"_s));
    EXPECT_FALSE(doc->RefKodluHesapMi(fis, u"391-01"_s));
}

} // namespace

namespace {

// One customer line of -100 turns into two waiting records, +100 and then -100, which cancel each
// other on 120-01. With the goods line that makes three. The two conditions work together: the
// closed type and KAPALIFATURACARI.
TEST_F(DocumentVoucher, AClosedInvoicePostedToTheCustomerBooksItsCustomerLineTwiceNegatedFirst)
{
    prm.KAPALIFATURACARI = u'E';
    auto doc = Invoice();
    doc->Ust.Tipi = TFatTip::ftKapali;
    auto provider = Provider();
    TMuhFis fis;
    Begin(fis, *provider);
    ASSERT_TRUE(Add(*doc, fis, "600-01", 100, MuhSatirTipi::Mal));
    ASSERT_TRUE(Add(*doc, fis, "120-01", -100, MuhSatirTipi::Cari));
    ASSERT_EQ(fis.Bekleyenler.size(), 3u);
    EXPECT_EQ(fis.Bekleyenler[1].Tutar, 100);
    EXPECT_EQ(fis.Bekleyenler[2].Tutar, -100);
}

// M_KOD is filled in both attempts, so the customer's type alone decides: B stops the search with
// message 1512, and A takes 120-01 over into CariHesap.
TEST_F(DocumentVoucher, ACustomerOfATypeThatIsNeverPostedStopsTheVoucher)
{
    auto doc = Invoice();
    doc->Ust.Cari.Tip = u'B';
    doc->Ust.Cari.M_KOD = u"120-01"_s;
    auto provider = Provider();
    TMuhFis fis;
    Begin(fis, *provider);
    EXPECT_FALSE(doc->CariMuhHesabiBul(fis));
    EXPECT_TRUE(Has(1512));
    doc->Ust.Cari.Tip = u'A';
    EXPECT_TRUE(doc->CariMuhHesabiBul(fis));
    EXPECT_EQ(fis.CariHesap, u"120-01"_s);
}

} // namespace

namespace {

// Whole vouchers built by MuhasebeyeIsle from a document with its totals: customer K1 on 120-01, sales on
// 600-01, VAT on 391-0N by the company's rate slots.
class DocumentVoucherLines : public DocumentVoucher {
protected:
    // One query serves the whole test. Its master fields are branch and detail code, by which a
    // document line finds its accounts.
    data::TXQuery stock;

    void SetUp() override
    {
        DocumentVoucher::SetUp();
        // The one detail record, branch 1 and code 1, is the one that Line ties its document lines
        // to. It carries 600-01 for sales and 153-01 for the stock side of warehouse documents.
        Exec(Company, uR"(
            DELETE FROM TBLSTMUHDETAY;
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('610-01', 'Satış iskontoları', 'M'),
                ('770-01', 'Genel giderler', 'M'), ('153-01', 'Ticari mallar', 'M'), ('153-09', 'Yoldaki mallar', 'M'),
                ('120-02', 'KDV carisi', 'M'), ('391-02', 'KDV 2', 'M'), ('391-03', 'KDV 3', 'M'),
                ('391-04', 'KDV 4', 'M'), ('391-05', 'KDV 5', 'M'), ('391-06', 'KDV 6', 'M'),
                ('391-07', 'KDV 7', 'M');
            INSERT INTO TBLSTMUHDETAY (SUBE_KODU, MUH_DETAYKOD, SATIS_HESABI, SATIS_DIGER_3)
                VALUES (1, 1, '600-01', '153-01'))"_s);
        auto& entF = session->Ent_F();
        // The position gives the slot and the account: 18 is slot 1 on 391-01, 8 is slot 3 on
        // 391-03, 40 is slot 7 on 391-07. The test with a line per rate repeats this order, so the
        // two lists have to change together.
        const std::array<double, 7> rates{18, 1, 8, 10, 20, 26, 40};
        for (int n = 1; n <= 7; ++n) {
            session->SetKdvOranArr(n, rates[static_cast<std::size_t>(n - 1)]);
            entF.Set_PromiseVATAccCode(n, u"391-0%1"_s.arg(n));
        }
        entF.Set_kac_kdv(7);
        entF.Set_birden_fazla_kdv(u'E');
        entF.Set_SalesDiscountAccCode(1, u"610-01"_s);
        entF.Set_alis_fatura_ent(u'E');
        session->Ent_S().Set_satis_hes_det(u'H');
        session->Ent_S().Set_satis_hes_kod(u"600-01"_s);
        // Differs on purpose from the 153-01 of the detail record, so the account on a voucher
        // tells which of the two sources was used.
        session->Ent_S().Set_sat_hes_kod3(u"153-09"_s);
        stock.SetMasterFields(QStringList{u"SUBE_KODU"_s, u"MUH_DETAYKOD"_s});
        stock.SetTableName(u"TBLSTMUHDETAY"_s);
        stock.SetSQL(u"SELECT * FROM TBLSTMUHDETAY"_s);
    }

    // Builds a document that MuhasebeyeIsle can post once lines are added and ToplamOlustur has
    // run. The messages parameter replaces the shared form where a test must tell the messages of
    // its cases apart.
    std::unique_ptr<TGnlFat> Sale(TAltFat kind = TAltFat::afSFat, THataForm* messages = nullptr)
    {
        auto doc = std::make_unique<TGnlFat>(messages ? messages : &form, 1, nullptr, false, kind, prm);
        for (const auto type : {core::TQJDType::ndstTutar, core::TQJDType::ndstFiyat, core::TQJDType::ndstDovTutar,
                                core::TQJDType::ndstDovFiyat})
            doc->QJDVal[core::QJDIndex(type)] = 2;
        doc->Ust.FtIrSip = kind;
        // Prices are without tax, so tax is added on top: 1000 at 18 percent gives a total of
        // 1180.
        doc->Ust.KDV_Dahilmi = false;
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.FatIrs_No = u"000000000000001"_s;
        doc->Ust.Cari.Kod = u"K1"_s;
        doc->Ust.Cari.Tip = u'A';
        doc->Ust.Cari.M_KOD = u"120-01"_s;
        doc->Ust.Cari.Isim = u"KIRTASIYE DUNYASI"_s;
        doc->Ust.Tarih = doc->Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 3, 5);
        return doc;
    }

    // Returns the line inside the document, so that a discount or an account can still be set on
    // it. That has to happen before ToplamOlustur, which works the totals out from the lines.
    static TGnlKalem& Line(TGnlFat& doc, double quantity, double price, double vat)
    {
        TGnlKalem& line = posting_test::AddLine(doc, quantity, price, vat);
        line.STMUHDKOD = 1;
        return line;
    }

    // Takes a new provider for each call, so no lines carry over from one voucher to the next. The
    // provider is gone on return, and results are read from the tables or from the form.
    bool Post(TGnlFat& doc, QChar side = u'C', bool receiving = false, bool second = false)
    {
        auto provider = Provider();
        return doc.MuhasebeyeIsle(side, stock, *provider, receiving, second, Key, false);
    }

    std::string Messages() const
    {
        std::string text;
        for (const THataKayit& item : form.Hatalar())
            text += item.Aciklama.toStdString() + "\n";
        return text;
    }

    std::string Voucher() { return Text(Company, u"SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA"_s); }
};

TEST_F(DocumentVoucherLines, AnOpenInvoiceBooksGoodsVatAndCustomer)
{
    auto doc = Sale();
    Line(*doc, 10, 100, 18);
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(Post(*doc)) << Messages();
    // 10 x 100 gives 1000 of goods and 180 of tax on side 2, against 1180 for the customer on side
    // 1.
    EXPECT_EQ(Voucher(), "600-01|2|1000.00000000\n391-01|2|180.00000000\n120-01|1|1180.00000000");
    EXPECT_EQ(Text(Company, u"SELECT DISTINCT ENTEGREFKEY FROM TBLMUHFIS"_s), Key.toStdString());
    EXPECT_FALSE(doc->MuhFisNo().isEmpty());
}

// Every VAT rate of the document gets its own line equal to its VAT detail; the goods line keeps the net total,
// also with seven rates (all seven slots, none left for the balancing to take off the goods line).
TEST_F(DocumentVoucherLines, EachVatRateGetsItsOwnLine)
{
    // Each line is worth 100, so its tax amount equals its rate. Six rates give 600 + 83 = 683 for
    // the customer, seven give 700 + 123 = 823.
    for (const int count : {6, 7}) {
        SCOPED_TRACE(count);
        Exec(Company, u"DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS"_s);
        auto doc = Sale();
        const std::array<double, 7> rates{18, 1, 8, 10, 20, 26, 40};
        for (int i = 0; i < count; ++i)
            Line(*doc, 1, 100, rates[static_cast<std::size_t>(i)]);
        doc->ToplamOlustur(true, false);
        ASSERT_TRUE(Post(*doc)) << Messages();
        std::string want = "600-01|2|" + std::to_string(count) + "00.00000000\n";
        double vat = 0;
        for (int i = 0; i < count; ++i) {
            // Checked before it is used: the details must stand in the order in which the lines
            // were added, or the expected accounts would be paired with the wrong amounts.
            const auto& detail = doc->Ust.KDVDetay[static_cast<std::size_t>(i)];
            ASSERT_DOUBLE_EQ(detail.Deger, rates[static_cast<std::size_t>(i)]);
            want += "391-0" + std::to_string(i + 1) + "|2|" + std::to_string(static_cast<int>(detail.Deger)) +
                    ".00000000\n";
            vat += detail.Deger;
        }
        want += "120-01|1|" + std::to_string(count * 100 + static_cast<int>(vat)) + ".00000000";
        EXPECT_EQ(Voucher(), want);
    }
}

// The discount line takes what the totals took off, by either discount mode (a blank mode multiplies).
TEST_F(DocumentVoucherLines, DiscountsPostedApartGetTheirOwnLine)
{
    session->Ent_F().Set_sat_isk_ent(u'E');
    // Ten percent off 1000 by multiplying is 100, which leaves 900, tax of 162 and a total of
    // 1062. Mode E divides instead: 1000 / 1.10 = 909.09, so the discount is 90.91, the tax 163.64
    // and the total 1072.73. The goods line shows the full 1000 in both.
    for (const auto& [mode, lines] :
         {std::pair{u' ', "600-01|2|1000.00000000\n610-01|1|100.00000000\n391-01|2|162.00000000\n"
                          "120-01|1|1062.00000000"},
          std::pair{u'E', "600-01|2|1000.00000000\n610-01|1|90.91000000\n391-01|2|163.64000000\n"
                          "120-01|1|1072.73000000"}}) {
        SCOPED_TRACE(QString(mode).toStdString());
        Exec(Company, u"DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS"_s);
        prm.Isk_Farkli_Hesap = mode;
        auto doc = Sale();
        Line(*doc, 10, 100, 18).STra_SatIsk = 10;
        doc->ToplamOlustur(true, false);
        ASSERT_TRUE(Post(*doc)) << Messages();
        EXPECT_EQ(Voucher(), lines);
    }
}

// The customer side follows the lines' projects when the customer keeps them, and a separate VAT customer takes
// the VAT on a line of its own.
TEST_F(DocumentVoucherLines, TheCustomerSideSplitsByProjectOrGivesTheVatToItsOwnCustomer)
{
    // The document is built at the time of the call, so it sees the session and prm settings made
    // just before.
    const auto sale = [&] {
        auto doc = Sale();
        posting_test::AddLine(*doc, 10, 100, 18, u"P1"_s).STMUHDKOD = 1;
        posting_test::AddLine(*doc, 10, 50, 18, u"P2"_s).STMUHDKOD = 1;
        doc->ToplamOlustur(true, false);
        return doc;
    };
    const auto voucher = [&] {
        return Text(Company, u"SELECT HES_KOD, BA, TUTAR, PROJE_KODU FROM TBLMUHFIS ORDER BY SIRA"_s);
    };
    {
        session->SetProje_Uygulamasi(u'E');
        prm.RefSor = u'H';
        auto doc = sale();
        doc->Ust.Cari.ProjeDetay = true;
        ASSERT_TRUE(Post(*doc)) << Messages();
        // Each project's customer line carries its own tax: 1000 + 180 = 1180 for P1 and 500 + 90
        // = 590 for P2. The tax line itself stays whole, without a project.
        EXPECT_EQ(voucher(), "600-01|2|1000.00000000|P1\n600-01|2|500.00000000|P2\n391-01|2|270.00000000|NULL\n"
                             "120-01|1|1180.00000000|P1\n120-01|1|590.00000000|P2");
        // Switched off again so that the second half shows the separate tax customer alone,
        // without a split by project.
        session->SetProje_Uygulamasi(u'H');
    }
    Exec(Company, uR"(
        DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS;
        INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, CARI_TIP, M_KOD) VALUES ('V1', 'Vergi carisi', 'A', '120-02'))"_s);
    // The tax is parted when the document's Kod1 carries the same letter as KDV_OZEL_KODU. The
    // mask then leads from customer K1 to V1, whose account 120-02 takes the 270, and K1 keeps the
    // 1500 without tax.
    prm.KDV_AYRILSIN = u'E';
    prm.KDV_OZEL_KODU = u'V';
    prm.KdvCkodMaske = u"V_"_s;
    auto doc = sale();
    doc->Ust.Kod1 = u'V';
    ASSERT_TRUE(Post(*doc)) << Messages();
    EXPECT_EQ(Voucher(), "600-01|2|1500.00000000\n391-01|2|270.00000000\n120-02|1|270.00000000\n"
                         "120-01|1|1500.00000000");
}

// The sales-code digit of the special tax and of per-item discounts picks a slot of the stock record: special tax
// "2" the sales slot 3 and "3" to "9" slots 5 to 11; discounts "1" slot 3 and "2" to "9" slots 5 to 12.
TEST_F(DocumentVoucherLines, TheSalesCodeDigitPicksTheStockRecordSlot)
{
    // SATIS_DIGER_n is slot n + 4, and the account endings follow n. Tax digit 9 means slot 11,
    // which is SATIS_DIGER_7 and 600-17, while discount digit 9 means slot 12, which is
    // SATIS_DIGER_8 and 600-18.
    Exec(Company, uR"(
        INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600-11', 'Diğer 1', 'M'), ('600-17', 'Diğer 7', 'M'),
            ('600-18', 'Diğer 8', 'M');
        UPDATE TBLSTMUHDETAY SET SATIS_DIGER_1 = '600-11', SATIS_DIGER_7 = '600-17', SATIS_DIGER_8 = '600-18')"_s);
    auto& entF = session->Ent_F();
    entF.Set_malbazinda_iskonto(u'E');
    entF.Set_satisk_mbaz(u'E');
    entF.Set_hangi_iskonto(u'S');
    prm.Isk_Farkli_Hesap = u'H';
    struct Case {
        bool discount;
        char digit;
        const char* account;
    };
    for (const Case& c : {Case{false, '2', "600-01"}, Case{false, '3', "600-11"}, Case{false, '9', "600-17"},
                          Case{true, '1', "600-01"}, Case{true, '2', "600-11"}, Case{true, '9', "600-18"}}) {
        SCOPED_TRACE(testing::Message() << c.discount << c.digit);
        Exec(Company, u"DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS"_s);
        entF.Set_sat_isk_ent(c.discount ? u'E' : u'H');
        // Both digits are set in every case; the switch above and the tax amounts below decide
        // which of the two lines appears.
        entF.Set_satisk_hangi_satkod(QLatin1Char(c.digit));
        session->SetSatOtv_hangi_satkod(QLatin1Char(c.digit));
        auto doc = Sale();
        TGnlKalem& line = Line(*doc, 10, 100, 18);
        if (c.discount)
            line.STra_SatIsk = 10;
        doc->ToplamOlustur(true, false);
        if (!c.discount) {
            // Set after ToplamOlustur, so the totals cannot overwrite them. The two values belong
            // together: 5 on each of 10 pieces is the 50 of the header.
            doc->Kalemler()->GetYedekKalem(0)->Stra_Otv = 5;
            doc->Ust.OTV = 50;
        }
        ASSERT_TRUE(Post(*doc)) << Messages();
        // The line is found by side and amount, 100 on side 1 for the discount or 50 on side 2 for
        // the tax. A second line with the same pair would add a row to the text and fail the
        // comparison.
        const QString side = c.discount ? u"1"_s : u"2"_s;
        const QString amount = c.discount ? u"100"_s : u"50"_s;
        EXPECT_EQ(Text(Company, u"SELECT HES_KOD FROM TBLMUHFIS WHERE BA = '%1' AND TUTAR = %2"_s.arg(side, amount)),
                  c.account);
    }
}

// A voucher that cannot be built leaves nothing behind: the reason, 1542 and no voucher rows.
TEST_F(DocumentVoucherLines, AVoucherThatCannotBeBuiltStopsWithTheReason)
{
    struct Case {
        const char* name;
        double rate;
        const char* missingAccount;
        int message;
    };
    for (const Case& c : {Case{"account missing from the chart", 18, "391-01", 1498},
                          Case{"rate without a company slot", 9, "", 1539}}) {
        SCOPED_TRACE(c.name);
        // The account is not put back afterwards. The second case can bear that, because its rate
        // of 9 belongs to no slot and so leads to no tax account.
        if (*c.missingAccount)
            Exec(Company, u"DELETE FROM TBLMUPLAN WHERE HESAP_KODU = '%1'"_s.arg(QLatin1String(c.missingAccount)));
        // A form for each case keeps the messages of the first from satisfying the checks of the
        // second.
        THataForm messages;
        auto doc = Sale(TAltFat::afSFat, &messages);
        Line(*doc, 10, 100, c.rate);
        doc->ToplamOlustur(true, false);
        EXPECT_FALSE(Post(*doc));
        const auto has = [&](int number) {
            const QString text = core::MesajGetir(core::Message{core::Module::Fatura, number});
            return std::any_of(messages.Hatalar().begin(), messages.Hatalar().end(),
                               [&](const THataKayit& item) { return item.Aciklama.contains(text); });
        };
        EXPECT_TRUE(has(1498));
        EXPECT_TRUE(has(c.message));
        EXPECT_TRUE(has(1542));
        // The goods line was acceptable in both cases, yet it is not stored either: a voucher is
        // written whole or not at all.
        EXPECT_EQ(Voucher(), "");
    }
}

TEST_F(DocumentVoucherLines, AWarehouseIssueOnOneAccountMovesTheValueToItsStockAccount)
{
    session->Ent_S().Set_satis_hes_det(u'E');
    auto doc = Sale(TAltFat::afAmbarC);
    doc->Ust.CikisYeri = u'M';
    // Both lines name 770-01, so their values 2 x 50 and 3 x 20 come together in one line of 160.
    // The other side takes 153-01 from the detail record and not the 153-09 of the session.
    for (const auto& [quantity, price] : {std::pair{2.0, 50.0}, std::pair{3.0, 20.0}})
        Line(*doc, quantity, price, 0).MuhasebeKodu = u"770-01"_s;
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(Post(*doc)) << Messages();
    EXPECT_EQ(Voucher(), "770-01|1|160.00000000\n153-01|2|160.00000000") << Messages();
    EXPECT_EQ(Text(Company, u"SELECT DISTINCT ACIKLAMA FROM TBLMUHFIS"_s), "000000000000001 SARFIYAT");

    // Another exit place is not posted, and that is no failure.
    Exec(Company, u"DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS"_s);
    // The same document is posted again with just the exit place changed, so the empty voucher can
    // only come from that.
    doc->Ust.CikisYeri = u'K';
    EXPECT_TRUE(Post(*doc));
    EXPECT_EQ(Voucher(), "");
}

TEST_F(DocumentVoucherLines, AWarehouseReceiptOnTwoAccountsGetsAMovementLinePerLine)
{
    Exec(Company, u"INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('770-02', 'Bakım giderleri', 'M')"_s);
    session->Ent_S().Set_alis_hes_det(u'E');
    auto doc = Sale(TAltFat::afAmbarG);
    doc->Ust.CikisYeri = u'M';
    Line(*doc, 2, 50, 0).MuhasebeKodu = u"770-01"_s;
    Line(*doc, 3, 20, 0).MuhasebeKodu = u"770-02"_s;
    doc->ToplamOlustur(true, false);
    ASSERT_TRUE(Post(*doc, u'G')) << Messages();
    // With two different accounts the values stay apart, 100 and 60, while the stock account takes
    // their sum of 160 on one line. The sides are the reverse of an issue.
    EXPECT_EQ(Voucher(), "770-01|2|100.00000000\n770-02|2|60.00000000\n153-01|1|160.00000000");
    EXPECT_EQ(Text(Company, u"SELECT DISTINCT ACIKLAMA FROM TBLMUHFIS"_s), "000000000000001 AMB.GIR.");
}

// The receiving pass of a transfer books the receiving branch's transfer account, which that branch's parameter
// row gives; without the row the voucher stops.
TEST_F(DocumentVoucherLines, ADepotTransferReceivesOnTheBranchsTransferAccount)
{
    auto doc = Sale(TAltFat::afDepo);
    // The 9 is the receiving branch: its TBLPARAM row is looked up, not the session's own
    // settings.
    doc->Ust.GirisCikisKod = {1, 9};
    Line(*doc, 2, 50, 0);
    doc->ToplamOlustur(true, false);
    // Without the row the reason is 1476, followed by the general 1542. The session's 153-09 is
    // not taken in its place.
    EXPECT_FALSE(Post(*doc, u'G', true, true));
    EXPECT_TRUE(Has(1476));
    EXPECT_TRUE(Has(1542));
    EXPECT_EQ(Voucher(), "");

    Exec(Company, u"INSERT INTO TBLPARAM (SUBE_KODU, SAT_HES_KOD3, ALIS_HES_DET) VALUES (9, '153-09', 'H')"_s);
    // The form still holds the messages of the failed attempt, so this one is judged by its result
    // and its rows.
    ASSERT_TRUE(Post(*doc, u'G', true, true)) << Messages();
    // The receiving side is one line; its voucher balances on the rounding account.
    EXPECT_EQ(Text(Company, u"SELECT HES_KOD, BA, TUTAR, ACIKLAMA FROM TBLMUHFIS ORDER BY SIRA"_s),
              "153-09|1|100.00000000|000000000000001 TALEP FISI\n659-01|2|100.00000000|Yuvarlama farkı");
}

} // namespace
