// The document's questions and helpers: state, branch condition, currency and export kinds, the integration
// key, the header row it writes and the open amount of its contract.
#include "documents/lines/document.h"
#include "documents/model/contract_amount.h"
#include "transfer/company_fixture.h"

#include "core/session_interface.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;

// Each test builds a document in memory, sets header, lines, session or switches directly, and
// checks the answer. Questions about state need no saved row; the header and contract tests at the
// end go through the company database.
class DocumentPredicates : public transfer_test::CompanyFixture {
protected:
    // Every document gets this form's address, so the form has to outlive them. It does, because
    // the tests hold their documents in locals that go before the fixture's members.
    THataForm form;
    PARAM prm;

    // Branch 0 and a document that is not temporary (the false). Parameters a test depends on are
    // set in prm before this call, or afterwards on the document's own Prm.
    std::unique_ptr<TGnlFat> Make(TAltFat kind)
    {
        return std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
    }
    // Returns the line held by the document, not the local one that was passed in, so a caller can
    // go on setting fields on it. Tests fetch a line again with GetKalem once others have been
    // added.
    static TGnlKalem& AddLine(TGnlFat& doc, const char* code)
    {
        TGnlKalem line;
        line.STra_KOD = QLatin1String(code);
        doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        return *doc.Kalemler()->SonKalem();
    }
    // A switch is addressed by section and key joined with character 27. The value is read as
    // UTF-8, so it may hold Turkish letters, while section and key must stay Latin-1.
    void Set(const char* section, const char* key, const char* value)
    {
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QLatin1String(key),
                                       QString::fromUtf8(value));
    }
};

TEST_F(DocumentPredicates, AnInvoiceOfTheCentreHasNoBranchCondition)
{
    auto doc = Make(TAltFat::afAFat);
    // True puts "And" in front, for appending to a condition that already exists; false gives the
    // bare condition.
    EXPECT_EQ(doc->SubeKosulu(true), QStringLiteral("And Sube_Kodu = 0"));
    EXPECT_EQ(doc->SubeKosulu(false), QStringLiteral(" Sube_Kodu = 0"));
    // With the mark 'X' the invoice is the centre's and the condition becomes empty, so a query
    // built with it is not narrowed to branch 0.
    doc->Ust.SipIrsFatFlag = u'X';
    EXPECT_TRUE(doc->MerkezFaturasiMi());
    EXPECT_TRUE(doc->SubeKosulu(true).isEmpty());
    // Only an invoice, and only in the centre's company.
    auto order = Make(TAltFat::afSSip);
    order->Ust.SipIrsFatFlag = u'X';
    EXPECT_FALSE(order->MerkezFaturasiMi());
    // The document was made before this change and still answers differently, so the session is
    // asked on each call and not just at construction.
    session->SetMerkezMi(false);
    EXPECT_FALSE(doc->MerkezFaturasiMi());
    EXPECT_EQ(doc->SubeKosulu(true), QStringLiteral("And Sube_Kodu = 0"));
}

TEST_F(DocumentPredicates, ACentreOrderIsTheCentresUnlessThisSessionIsItsOwnBusinessUnit)
{
    // An order counts as the centre's when its branch is -1 and the session is not its own unit in
    // the centre. Session unit 1 with order unit 1 gives false in the centre and true outside it;
    // order unit 2 gives true. For the holding, its own unit is -1, so 0 with -1 gives false.
    // Branch 0 gives false whatever the units.
    struct Case {
        bool merkez;
        int sessionUnit;
        int orderUnit;
        int orderBranch;
        bool expected;
    };
    // Business unit 0 is the holding.
    for (const Case& c : {Case{false, 1, 1, -1, true}, Case{true, 1, 1, -1, false}, Case{true, 1, 2, -1, true},
                          Case{true, 0, 1, -1, true}, Case{true, 0, -1, -1, false}, Case{true, 1, 2, 0, false}}) {
        session->SetMerkezMi(c.merkez);
        session->SetIsletme_Kodu(static_cast<std::int16_t>(c.sessionUnit));
        auto doc = Make(TAltFat::afSSip);
        // A new document starts with fgYeni, for which the answer is false, so the order has to
        // pose as a saved one being edited.
        doc->Flagler = {TFlag::fgDuzeltme};
        doc->Ust.Isletme_Kodu = static_cast<std::int16_t>(c.orderUnit);
        doc->Ust.Sube = static_cast<std::int16_t>(c.orderBranch);
        EXPECT_EQ(doc->SiparisMerkez(), c.expected) << c.merkez << c.sessionUnit << c.orderUnit << c.orderBranch;
        // A new order is nobody's yet.
        doc->Flagler = {TFlag::fgYeni};
        EXPECT_FALSE(doc->SiparisMerkez());
    }
}

TEST_F(DocumentPredicates, MixedCurrencyNeedsTheFirstLineInACurrencyAndAnotherWithout)
{
    prm.DOVIZ_TAKIP = u'E';
    auto doc = Make(TAltFat::afSFat);
    // Without lines there is no first line to look at, and the answer must be false rather than a
    // failure.
    EXPECT_FALSE(doc->DovizliDovizsiz());
    TGnlKalem& first = AddLine(*doc, "S1");
    first.STra_DOVTIP = 1;
    first.STra_DOVFIAT = 5;
    AddLine(*doc, "S2").STra_DOVTIP = 1;
    EXPECT_FALSE(doc->DovizliDovizsiz());
    // S3 has no currency while S1 has currency 1 and a price of 5, which makes the document mixed.
    AddLine(*doc, "S3");
    EXPECT_TRUE(doc->DovizliDovizsiz());
    // A second currency ends the mixed state: with 1, 1, none and 2 the answer is false, although
    // S3 still has no currency.
    AddLine(*doc, "S4").STra_DOVTIP = 2;
    EXPECT_FALSE(doc->DovizliDovizsiz());
    // S4 goes back to currency 1 first, which would make the answer true again. The false below
    // therefore comes from the first line's foreign price of 0 alone.
    doc->Kalemler()->GetKalem(3)->STra_DOVTIP = 1;
    doc->Kalemler()->GetKalem(0)->STra_DOVFIAT = 0;
    EXPECT_FALSE(doc->DovizliDovizsiz());
}

TEST_F(DocumentPredicates, TheHighestLineNumbersOfOrdersAndWaybills)
{
    auto doc = Make(TAltFat::afSIrs);
    // Zero stands for no lines at all.
    EXPECT_EQ(doc->KontrolNoGetir(true), 0);
    AddLine(*doc, "S1").STra_SIPKONT = 7;
    AddLine(*doc, "S2").Stra_IrsKont = 4;
    // A lower number after the 7 shows that the highest is taken and not the last. True looks at
    // the order numbers, false at the waybill numbers.
    AddLine(*doc, "S3").STra_SIPKONT = 3;
    EXPECT_EQ(doc->KontrolNoGetir(true), 7);
    EXPECT_EQ(doc->KontrolNoGetir(false), 4);
}

TEST_F(DocumentPredicates, StateOfOrdersTransfersAndExports)
{
    auto order = Make(TAltFat::afASip);
    // The closed type is not enough on a new order; it counts once the order is a saved one.
    order->Ust.Tipi = TFatTip::ftKapali;
    EXPECT_FALSE(order->SiparisKapali());
    order->Flagler = {TFlag::fgDuzeltme};
    EXPECT_TRUE(order->SiparisKapali());
    order->Ust.Tipi = TFatTip::ftAcik;
    EXPECT_FALSE(order->SiparisKapali());

    prm.DEP_TRANS_ONAYLI = u'E';
    auto transfer = Make(TAltFat::afDepo);
    // The answer for a transfer rests on Exporttype together with Update_Kodu. Changing the latter
    // from 'X' to 'Y', the value a new document holds, is enough to turn it to false.
    transfer->Ust.Exporttype = TIhrIthTip::ftFob;
    transfer->Ust.Update_Kodu = u'X';
    EXPECT_TRUE(transfer->DepoOnay());
    EXPECT_FALSE(Make(TAltFat::afLokalDepo)->DepoOnay());
    transfer->Ust.Update_Kodu = u'Y';
    EXPECT_FALSE(transfer->DepoOnay());

    auto sales = Make(TAltFat::afSFat);
    auto purchase = Make(TAltFat::afAFat);
    sales->Ust.Tipi = purchase->Ust.Tipi = TFatTip::ftIhracat;
    EXPECT_TRUE(sales->IhracatFaturasiMi());
    EXPECT_FALSE(purchase->IhracatFaturasiMi());
    // A purchase invoice of the export type counts as an export just with this parameter, set here
    // on the document's own copy after construction. A sales invoice needs the type alone.
    purchase->Prm.TECTERKULLAN = true;
    EXPECT_TRUE(purchase->IhracatFaturasiMi());
    sales->Ust.Tipi = TFatTip::ftAcik;
    EXPECT_FALSE(sales->IhracatFaturasiMi());
}

TEST_F(DocumentPredicates, SwitchesNameTheSpecialCodeAndTheCompaniesThatKeepTheirAccounts)
{
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.Kod2 = u'K';
    EXPECT_FALSE(doc->SatisKDVDetayli());
    // The switch holds the special code itself, not yes or no: it applies because its "K" equals
    // the document's Kod2.
    Set("FATURA", "SATISKDVDETAY", "K");
    EXPECT_TRUE(doc->SatisKDVDetayli());
    EXPECT_FALSE(Make(TAltFat::afDepo)->SatisKDVDetayli());

    EXPECT_FALSE(doc->IadeOzelKod1HesapDegismesin());
    // The value is a list of companies split at semicolons, and the blank before ORNEK does not
    // spoil the match.
    Set("FATURA", "IADE_ISE_OZEL_KOD1_OLDUGUNDA_HESAP_DEGISMESIN", "DENEME; ORNEK");
    EXPECT_TRUE(doc->IadeOzelKod1HesapDegismesin());
    // Entries are compared whole: ORNEK2 begins with the company's name and still does not match.
    Set("FATURA", "IADE_ISE_OZEL_KOD1_OLDUGUNDA_HESAP_DEGISMESIN", "DENEME;ORNEK2");
    EXPECT_FALSE(doc->IadeOzelKod1HesapDegismesin());
    // A plain 0 names no company and yet answers true, unlike a switch that was not set at all.
    Set("FATURA", "IADE_ISE_OZEL_KOD1_OLDUGUNDA_HESAP_DEGISMESIN", "0");
    EXPECT_TRUE(doc->IadeOzelKod1HesapDegismesin());
}

TEST_F(DocumentPredicates, TheIntegrationKeyIsModuleKindNumberAndCustomerInFiftyCharacters)
{
    auto doc = Make(TAltFat::afAIrs);
    doc->Ust.FtIrSip = TAltFat::afAIrs;
    doc->Ust.FatIrs_No = QStringLiteral("W1");
    doc->Ust.Cari.Kod = QStringLiteral("C1");
    EXPECT_EQ(doc->BelgeEntegrefkey(), QStringLiteral("014W1C1"));
    // A number passed in replaces the document's own in the key, while the customer still comes
    // from the header.
    EXPECT_EQ(doc->BelgeEntegrefkey(QStringLiteral("W0")), QStringLiteral("014W0C1"));
    // 3 + 15 + 35 characters make 53, so the last three of the customer code are cut and 32
    // remain. Codes that differ just in that tail share a key.
    doc->Ust.FatIrs_No = QString(15, u'9');
    doc->Ust.Cari.Kod = QString(35, u'C');
    EXPECT_EQ(doc->BelgeEntegrefkey(), (QStringLiteral("014") + QString(15, u'9') + QString(32, u'C')));
}

TEST_F(DocumentPredicates, AmountsRoundToTheDocumentsDecimalsAndTheLastPrintedNumberStandsForTheNumber)
{
    auto doc = Make(TAltFat::afSFat);
    // The decimals are held per document and per sort of number; this sets two for amounts.
    doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
    EXPECT_DOUBLE_EQ(doc->TutarYuvarla(2.345), 2.35);
    // A half goes away from zero on both sides: -2.345 becomes -2.35 and not -2.34.
    EXPECT_DOUBLE_EQ(doc->TutarYuvarla(-2.345), -2.35);
    EXPECT_EQ(doc->SonNumaraKontrol(QStringLiteral("A1")), QStringLiteral("A1"));
    // Once a last printed number is held, it wins over whatever number is passed in.
    doc->BasimSonNumara = QStringLiteral("A9");
    EXPECT_EQ(doc->SonNumaraKontrol(QStringLiteral("A1")), QStringLiteral("A9"));
}

TEST_F(DocumentPredicates, TheHeaderRowHoldsTheStoredFormOfEveryField)
{
    auto doc = Make(TAltFat::afSFat);
    TUstBilgiler& ust = doc->Ust;
    ust.FatIrs_No = QStringLiteral("A000001");
    ust.Cari.Kod = QStringLiteral("C1");
    ust.Tarih = platform::TDateTime::FromDate(2024, 3, 1);
    // Stored as 2, the same value the proforma below gets with its type left as it was made.
    ust.Tipi = TFatTip::ftYurtici;
    // The due date is worked out from the days: 1 March plus 30 gives 2024-03-31. The date of 31
    // December set on the next line does not reach the row.
    ust.OdemeGunu = 30;
    ust.OdemeTarihi = platform::TDateTime::FromDate(2024, 12, 31);
    // The array counts from 0 and the columns from 1, so index 1 fills GEN_ISK2O with 5, GEN_ISK2T
    // with 12.5 and GENISK2TIP with 1.
    ust.Gen_Isk[1] = {5, 12.5, 1};
    ust.KDV_Dahilmi = false;
    // On this invoice the integration date is kept in the SIPARIS_TEST column.
    ust.Entegre_Trh = platform::TDateTime::FromDate(2024, 3, 2);
    ust.EBelgeKont = 1;
    ust.ExternalAppId = QStringLiteral("APP");
    // A null character must not reach the column; the row gets 'A' instead.
    ust.OnayTipi = QChar();
    AddLine(*doc, "S1");
    auto query = doc->UstBilgiQuery();
    // UstBilgiQuery fills the fields but leaves writing to the caller; the row exists after Post.
    query->Post();
    EXPECT_EQ(Text(QStringLiteral("ORNEK"),
                   QStringLiteral("SELECT FTIRSIP, TIPI, CONVERT(VARCHAR(10), ODEMETARIHI, 120), GEN_ISK2O, GEN_ISK2T,"
                                  " GENISK2TIP, KDV_DAHILMI, CONVERT(VARCHAR(10), SIPARIS_TEST, 120), EBELGE, ONAYTIPI,"
                                  " UPDATE_KODU, FATKALEM_ADEDI, EXTERNALAPPID, KS_KODU"
                                  " FROM TBLFATUIRS WHERE FATIRS_NO = 'A000001'")),
              "1|2|2024-03-31|5.00000000|12.50000000|1|H|2024-03-02|0|A|Y|1|APP|00");

    // A table without the outside references takes the rest; an order of the centre is every branch's.
    auto proforma = Make(TAltFat::afSProforma);
    proforma->Ust.FatIrs_No = QStringLiteral("P1");
    proforma->Ust.Cari.Kod = QStringLiteral("C1");
    proforma->Ust.ExternalAppId = QStringLiteral("APP");
    proforma->UstBilgiQuery()->Post();
    EXPECT_EQ(Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT TIPI FROM TBLPROFORMAMAS WHERE FATIRS_NO = 'P1'")),
              QStringLiteral("2"));
    auto order = Make(TAltFat::afSSip);
    order->Ust.FatIrs_No = QStringLiteral("S1");
    order->Ust.Cari.Kod = QStringLiteral("C1");
    // The mark 'P' goes to KAPATILMIS and makes the row's branch -1, the value SiparisMerkez looks
    // for.
    order->Ust.SipIrsFatFlag = u'P';
    order->Ust.Isletme_Kodu = 3;
    order->Ust.Tipi = TFatTip::ftYurtDisi;
    order->UstBilgiQuery()->Post();
    // Under the holding (business unit 0) it is every business unit's as well.
    session->SetIsletme_Kodu(2);
    // The same order is written again under another number. It now keeps its own unit 3, neither
    // -1 as for S1 nor the session's 2.
    order->Ust.FatIrs_No = QStringLiteral("S2");
    order->UstBilgiQuery()->Post();
    EXPECT_EQ(Text(QStringLiteral("ORNEK"),
                   QStringLiteral("SELECT SUBE_KODU, ISLETME_KODU, TIPI, KAPATILMIS"
                                  " FROM TBLSIPAMAS WHERE FATIRS_NO IN ('S1', 'S2') ORDER BY FATIRS_NO")),
              "-1|-1|6|P\n-1|3|6|P");
}

TEST_F(DocumentPredicates, AnInvoicesContractLeavesOutTheWaybillsItInvoices)
{
    // The trigger on TBLSTHAR is off, so the movement can be written by hand. The contract is 1000
    // with 200 already taken, and waybill W1 uses 10 x 20 plus 18 percent VAT, which is 236.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DISABLE TRIGGER ZQT_STHARIU ON TBLSTHAR
        INSERT INTO TBLBAGLANTI (BAGLANTINO, TIPI, TUTAR, PALSOKAP) VALUES (100, 'A', 1000, 200)
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_KDV, STHAR_HTUR,
                              BAGLANTI_NO, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA)
        VALUES ('X', '20240301', 'C', 10, 20, 18, 'H', 100, 'W1', '3', 'C1'))"));
    data::TXQuery query;
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.Cari.Kod = QStringLiteral("C1");
    const auto open = [&](const TGnlFat* fat) {
        return BaglantiKalanTutar(query, QLatin1Char('C'), 100, fat, false, true, platform::TDateTime::ServerEmpty());
    };
    // 1000 - 200 - 236 = 564.
    EXPECT_NEAR(open(doc.get()), 564, 1e-9);
    // The invoice now names W1 on a line, so that waybill's 236 is not counted against the
    // contract and 800 stays open. Otherwise the same goods would weigh on it twice.
    AddLine(*doc, "X").Irsaliyeno = QStringLiteral("W1");
    EXPECT_NEAR(open(doc.get()), 800, 1e-9);
    // Without a document there is nothing to leave out, and W1 counts again.
    EXPECT_NEAR(open(nullptr), 564, 1e-9);
    // A purchase invoice does not invoice sales waybills.
    auto purchase = Make(TAltFat::afAFat);
    purchase->Ust.Cari.Kod = QStringLiteral("C1");
    AddLine(*purchase, "X").Irsaliyeno = QStringLiteral("W1");
    EXPECT_NEAR(open(purchase.get()), 564, 1e-9);
}

} // namespace
