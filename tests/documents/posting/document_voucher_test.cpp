// The frame of a document's accounting voucher on the sample company: completing, checking, balancing and
// posting its lines through the online provider, and the stop of a voucher that cannot be built.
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
const QString Key = u"011000000000000001K1"_s;

class DocumentVoucher : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        Exec(Company, uR"(
            DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHAGEC;
            DELETE FROM TBLMUPLAN WHERE HESAP_KODU IN ('600-01', '391-01', '120-01', '659-01');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600-01', 'Yurt içi satışlar', 'M'),
                ('391-01', 'Hesaplanan KDV', 'M'), ('120-01', 'Alıcılar', 'M'), ('659-01', 'Yuvarlama', 'M');
            UPDATE TBLMUHAPRM SET YEDEK4 = 'E')"_s);
        session->SetVorelk_Sube(1);
        session->SetMuhEnteg(true);
        session->SetMuhCevrimIci(true);
        session->SetMh_Hes_Ent(u'E');
        session->Ent_C().Set_muh_mustd(u'E');
        session->Ent_F().Set_satis_fatura_ent(u'E');
        session->Ent_F().Set_yuvarlamakodu(u"659-01"_s);
    }

    std::unique_ptr<TGnlFat> Invoice()
    {
        auto doc = std::make_unique<TGnlFat>(&form, 1, nullptr, false, TAltFat::afSFat, prm);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->Ust.FtIrSip = TAltFat::afSFat;
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.FatIrs_No = u"000000000000001"_s;
        doc->Ust.Cari.Kod = u"K1"_s;
        doc->Ust.Cari.Isim = u"KIRTASIYE DUNYASI"_s;
        doc->Ust.Tarih = doc->Ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 3, 5);
        return doc;
    }

    static std::unique_ptr<ledger::TBaseARProvider> Provider()
    {
        ledger::PackAccountData accounts;
        accounts.SubeliMuh = true;
        accounts.cariheskod = u"120-01"_s;
        return ledger::TARProviderFactory::createARProvider(accounts, nullptr, {});
    }

    // Adds one line through the line adder, the way every branch of the voucher does.
    static bool Add(TGnlFat& doc, TMuhFis& fis, const char* account, double amount, std::uint8_t kind)
    {
        fis.Satir.Kod = QLatin1String(account);
        fis.Satir.Tutar = amount;
        doc.MuhAciklamaOlustur(fis, u'M');
        return doc.MuhSatirEkle(fis, kind);
    }

    void Begin(TMuhFis& fis, ledger::TBaseARProvider& provider)
    {
        fis.Yon = u'C';
        fis.Provider = &provider;
        fis.EntegRefKey = Key;
        fis.Sorgu = std::make_unique<data::TXQuery>();
    }

    bool Has(int number) const
    {
        const QString text = core::MesajGetir(core::Message{core::Module::Fatura, number});
        for (const THataKayit& item : form.Hatalar())
            if (item.Aciklama.contains(text))
                return true;
        return false;
    }

    std::string Lines() { return Text(Company, u"SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA"_s); }
};

TEST_F(DocumentVoucher, AnUnbalancedVoucherIsCorrectedOnItsFirstLineOrGetsARoundingLine)
{
    struct Case {
        bool roundingSwitch;
        const char* lines;
    };
    for (const Case& c :
         {Case{false, "600-01|1|999.99000000\n391-01|1|180.00000000\n120-01|2|1179.99000000"},
          Case{true, "600-01|1|1000.00000000\n391-01|1|180.00000000\n120-01|2|1179.99000000\n659-01|2|0.01000000"}}) {
        Exec(Company, u"DELETE FROM TBLMUHFISEK; DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS"_s);
        if (c.roundingSwitch) // a switch stays on once set, so its case comes last
            session->PrgParam()->Set_Value(u"FATURA"_s + QChar(27) + u"BELGEBAZINDAYUVARLAMA"_s, u"E"_s);
        auto doc = Invoice();
        auto provider = Provider();
        TMuhFis fis;
        Begin(fis, *provider);
        ASSERT_TRUE(Add(*doc, fis, "600-01", 1000, MuhSatirTipi::Mal));
        ASSERT_TRUE(Add(*doc, fis, "391-01", 180.004, MuhSatirTipi::Kdv));
        ASSERT_TRUE(Add(*doc, fis, "120-01", -1179.99, MuhSatirTipi::Cari));
        ASSERT_TRUE(doc->MuhFisKaydet(fis));
        EXPECT_EQ(Lines(), c.lines) << c.roundingSwitch;
        EXPECT_FALSE(doc->MuhFisNo().isEmpty());
    }
}

TEST_F(DocumentVoucher, ALineOnAnAccountMissingFromTheChartStopsTheVoucherAndLeavesALogRecord)
{
    auto doc = Invoice();
    auto provider = Provider();
    TMuhFis fis;
    Begin(fis, *provider);
    ASSERT_TRUE(Add(*doc, fis, "600-01", 1000, MuhSatirTipi::Mal));
    EXPECT_FALSE(Add(*doc, fis, "600-99", 180, MuhSatirTipi::Kdv));
    EXPECT_EQ(fis.Bekleyenler.size(), 1u);
    doc->MuhFisHatasi(fis);
    EXPECT_TRUE(Has(1542));
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(Value(Company, u"SELECT COUNT(*) FROM TBLMUHAGEC"_s), u"0"_s);
}

TEST_F(DocumentVoucher, ZeroLinesAreDroppedAndTheDescriptionNamesTheDocument)
{
    auto doc = Invoice();
    doc->Ust.Cari.ACIK2 = u"XX"_s;
    auto provider = Provider();
    TMuhFis fis;
    Begin(fis, *provider);
    ASSERT_TRUE(Add(*doc, fis, "600-01", 0, MuhSatirTipi::Mal));
    EXPECT_TRUE(fis.Bekleyenler.empty());
    ASSERT_TRUE(Add(*doc, fis, "600-01", 100, MuhSatirTipi::Mal));
    ASSERT_EQ(fis.Bekleyenler.size(), 1u);
    const erp::Enteg_rec& line = fis.Bekleyenler.front();
    EXPECT_EQ(line.Aciklama, u"MUHTELIF M.FT.MIZ NO:000000000000001"_s);
    EXPECT_EQ(line.EntegrefKey, Key);
    EXPECT_TRUE(line.Belge_No.isEmpty()); // no e-invoice number, no actual date
    EXPECT_EQ(line.Belge_Tipi, u"Fatura"_s);
}

TEST_F(DocumentVoucher, NothingIsBuiltWhileAccountingIntegrationIsOff)
{
    session->SetMh_Hes_Ent(u'H');
    auto doc = Invoice();
    auto provider = Provider();
    data::TXQuery stock;
    EXPECT_TRUE(doc->MuhasebeyeIsle(u'C', stock, *provider, false, false, Key, false));
    EXPECT_TRUE(form.Hatalar().empty());
    EXPECT_EQ(provider->AccCount(), 0);
}

} // namespace

namespace {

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
        fis.Satir.Tutar = rate;
        doc->KdvHesapKoduBul(fis, rate);
        EXPECT_EQ(fis.Satir.Kod, u"391-01"_s) << rate;
        ASSERT_TRUE(doc->MuhSatirEkle(fis, MuhSatirTipi::Kdv));
    }
    fis.Satir.Tutar = 9;
    doc->KdvHesapKoduBul(fis, 9);
    EXPECT_TRUE(fis.Satir.Kod.isEmpty());
    EXPECT_FALSE(doc->MuhSatirEkle(fis, MuhSatirTipi::Kdv));
    EXPECT_TRUE(Has(1498));
}

TEST_F(DocumentVoucher, AccountsOfAReferenceBlockTakeReferenceCodes)
{
    Exec(Company, uR"(
        UPDATE TBLMUHAPRM SET CREF2 = 'R1';
        UPDATE TBLMUPLAN SET HS_BLKZ = 'R1' WHERE HESAP_KODU = '600-01';
        UPDATE TBLMUPLAN SET HS_BLKZ = 'R9' WHERE HESAP_KODU = '120-01')"_s);
    auto doc = Invoice();
    TMuhFis fis;
    EXPECT_TRUE(doc->RefKodluHesapMi(fis, u"600-01"_s));
    EXPECT_FALSE(doc->RefKodluHesapMi(fis, u"120-01"_s));
    EXPECT_FALSE(doc->RefKodluHesapMi(fis, u"391-01"_s));
}

} // namespace

namespace {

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
