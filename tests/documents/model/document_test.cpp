// The document object: what a new document of each kind holds, the reset, copying and the kind predicates.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "documents/lines/collections.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;

// Tests set the session and parameters first, then build documents and look at what construction,
// Yenile and Assign leave behind. The later tests put questions to one document while its header,
// flags or parameters change.
class Document : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    // The branch is the document's own, apart from the session's; -1 asks for the session's
    // branch.
    std::unique_ptr<TGnlFat> Make(TAltFat kind, int branch = 0)
    {
        return std::make_unique<TGnlFat>(&form, branch, nullptr, false, kind, prm);
    }
    // The line passed in is a local that ends with this call, so the document has to keep a copy
    // of it.
    static void AddLine(TGnlFat& doc, const char* code)
    {
        TGnlKalem line;
        line.STra_KOD = QLatin1String(code);
        doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    }
};

TEST_F(Document, AResetLeavesAnEmptyNewDocumentOfItsKindOnTheFirstCashBoxAndTheIntegrationDate)
{
    // K0 would come first by code but belongs to branch 5, and K2 is inserted ahead of K1. K1 is
    // therefore right just when both the branch and the order by code are respected.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU) VALUES ('K2', 0), "
                                                 "('K1', 0), ('K0', 5)"));
    // With 'E' a new document takes its date from the integration date on the next line instead of
    // today's.
    session->SetMh_Hes_Ent(u'E');
    session->SetEnt_Kayit_Tar(platform::TDateTime::FromDate(2024, 3, 31));
    session->SetIsletme_Kodu(4);
    // The parameter is 'E', and still the warehouse document comes out of the reset with
    // KDV_Dahilmi false.
    prm.KDV_DH = u'E';
    auto doc = Make(TAltFat::afAmbarC, 7);
    AddLine(*doc, "S1");
    // From here each value is moved away from what a new document holds, so the checks after the
    // reset cannot pass by chance.
    doc->Ust.Tipi = TFatTip::ftIade;
    doc->Ust.FatIrs_No = QStringLiteral("A1");
    doc->Ust.Update_Kodu = u'X';
    doc->Flagler = {TFlag::fgDuzeltme, TFlag::fgKopyalama};
    doc->KosulFlag.Include(TKFlag::fgVade);
    doc->SonHataKodu = 999;
    doc->BasimSonNumara = QStringLiteral("A9");

    doc->Yenile();
    EXPECT_EQ(doc->Ust.FtIrSip, TAltFat::afAmbarC);
    EXPECT_EQ(doc->Ust.Tipi, TFatTip::ftAcik);
    EXPECT_EQ(doc->Flagler, TFlagler({TFlag::fgYeni}));
    EXPECT_TRUE(doc->KosulFlag.Empty());
    EXPECT_EQ(doc->Kalemler()->KalemAdedi(), 0);
    EXPECT_TRUE(doc->Ust.FatIrs_No.isEmpty());
    EXPECT_EQ(doc->Ust.Update_Kodu, u'Y');
    // The branch given at construction, not the session's, which decides the cash box alone.
    EXPECT_EQ(doc->Ust.Sube, 7);
    EXPECT_EQ(doc->Ust.Isletme_Kodu, 4);
    EXPECT_EQ(doc->Ust.Tarih, platform::TDateTime::FromDate(2024, 3, 31));
    EXPECT_EQ(doc->Ust.Entegre_Trh, doc->Ust.Tarih);
    EXPECT_FALSE(doc->Ust.KDV_Dahilmi);
    // The first cash box of the session's branch, by code.
    EXPECT_EQ(doc->Ust.KasaKodu, QStringLiteral("K1"));
    EXPECT_EQ(doc->SonHataKodu, 0);
    EXPECT_TRUE(doc->BasimSonNumara.isEmpty());

    // Without integration a new document is dated today.
    session->SetMh_Hes_Ent(u'H');
    doc->Yenile();
    EXPECT_EQ(doc->Ust.Tarih, platform::TDateTime::Today());
}

TEST_F(Document, ABranchOfMinusOneIsTheSessionsAndEveryResetKeepsIt)
{
    session->SetVorelk_Sube(3);
    auto doc = Make(TAltFat::afSFat, -1);
    EXPECT_EQ(doc->Sube_Kodu(), 3);
    EXPECT_EQ(doc->Ust.Sube, 3);
    // A change in the header does not alter the document's own branch, and Yenile writes that
    // branch back: 9 becomes 3 again.
    doc->Ust.Sube = 9;
    doc->Yenile();
    EXPECT_EQ(doc->Ust.Sube, 3);
}

TEST_F(Document, CopyingTakesFlagsHeadersExtrasParametersAndLinesButNotTheConditionsOrTheBranch)
{
    auto source = Make(TAltFat::afSFat, 2);
    source->Flagler = {TFlag::fgDuzeltme};
    source->KosulFlag.Include(TKFlag::fgIskFaiz);
    source->Ust.FatIrs_No = QStringLiteral("A000123");
    source->EskiUst.FatIrs_No = QStringLiteral("A000122");
    source->Ek.Acik[0] = QStringLiteral("note");
    source->Prm.KDV_DH = u'E';
    AddLine(*source, "S1");
    AddLine(*source, "S2");

    auto target = Make(TAltFat::afSFat, 5);
    target->KosulFlag.Include(TKFlag::fgVade);
    // Copying from nothing is allowed and leaves the target as it was, rather than resetting it or
    // failing.
    target->Assign(nullptr);
    EXPECT_EQ(target->Flagler, TFlagler({TFlag::fgYeni}));
    EXPECT_TRUE(target->Ust.FatIrs_No.isEmpty());

    target->Assign(source.get());
    EXPECT_EQ(target->Flagler, TFlagler({TFlag::fgDuzeltme}));
    EXPECT_EQ(target->Ust.FatIrs_No, QStringLiteral("A000123"));
    // The header as it was before editing travels too, so the copy still knows the old number
    // A000122.
    EXPECT_EQ(target->EskiUst.FatIrs_No, QStringLiteral("A000122"));
    EXPECT_EQ(target->Ek.Acik[0], QStringLiteral("note"));
    EXPECT_EQ(target->Prm.KDV_DH, u'E');
    ASSERT_EQ(target->Kalemler()->KalemAdedi(), 2);
    EXPECT_EQ(target->Kalemler()->GetKalem(1)->STra_KOD, QStringLiteral("S2"));
    // The lines are copies: the source's stay as they were.
    target->Kalemler()->GetKalem(0)->STra_KOD = QStringLiteral("X");
    EXPECT_EQ(source->Kalemler()->GetKalem(0)->STra_KOD, QStringLiteral("S1"));
    // The target's own condition stays and the source's does not come over; likewise it keeps
    // branch 5 although the source has 2.
    EXPECT_TRUE(target->KosulFlag.Has(TKFlag::fgVade));
    EXPECT_FALSE(target->KosulFlag.Has(TKFlag::fgIskFaiz));
    EXPECT_EQ(target->Sube_Kodu(), 5);
}

// A document's collections are its own: a reset empties what they were given and a copy leaves them.
TEST_F(Document, TheCollectionsAreTheDocumentsOwnEmptiedByAResetAndNeverCopied)
{
    auto doc = Make(TAltFat::afSFat);
    // The credit card object is made on demand, so callers must expect null on a document that has
    // not needed it.
    EXPECT_EQ(doc->KKObject(), nullptr);
    QString error;
    // Used here to bring the object into being; with no records to cancel it still succeeds.
    ASSERT_TRUE(doc->KrediKayitlariIptal(error, false)) << error.toStdString();
    ASSERT_NE(doc->KKObject(), nullptr);
    doc->KKObject()->FSourceObj.FInputRec.Entegrefkey = QStringLiteral("KEY");
    doc->KKObject()->FSourceObj.FInputList.resize(2);
    doc->KKObject()->AlisIadeBosGecilsin = true;

    auto other = Make(TAltFat::afSFat);
    other->Assign(doc.get());
    // The copy does not even create an object, so nothing of the source's card entries can be
    // written a second time.
    EXPECT_EQ(other->KKObject(), nullptr);

    doc->Yenile();
    // The reset clears the contents but does not take the object back to null.
    ASSERT_NE(doc->KKObject(), nullptr);
    EXPECT_TRUE(doc->KKObject()->FSourceObj.FInputRec.Entegrefkey.isEmpty());
    EXPECT_TRUE(doc->KKObject()->FSourceObj.FInputList.empty());
    EXPECT_FALSE(doc->KKObject()->AlisIadeBosGecilsin);
}

TEST_F(Document, TheKindDecidesWhatTheDocumentKeeps)
{
    // Set before any document is made, because the lists are expected right after construction.
    session->SetSeri_Takibi(u'E');
    prm.c_yedek8 = u'E';
    struct Case {
        TAltFat kind;
        bool serials;
        bool customerKeys;
        bool waybillLists;
    };
    // A sales invoice has all three, while a purchase waybill lacks the waybill lists. A warehouse
    // issue has serials alone, and the order and the proforma have none, so callers must check for
    // null by kind.
    for (const Case& c : {Case{TAltFat::afSFat, true, true, true}, Case{TAltFat::afAIrs, true, true, false},
                          Case{TAltFat::afAmbarC, true, false, false}, Case{TAltFat::afSSip, false, false, false},
                          Case{TAltFat::afAKProforma, false, false, false}}) {
        auto doc = Make(c.kind);
        const int kind = static_cast<int>(c.kind);
        EXPECT_EQ(doc->SeriListe() != nullptr, c.serials) << kind;
        EXPECT_EQ(doc->CariIncKeyList() != nullptr, c.customerKeys) << kind;
        EXPECT_EQ(doc->EskiIrsListe != nullptr && doc->YeniIrsListe != nullptr, c.waybillLists) << kind;
        EXPECT_EQ(doc->Flagler, TFlagler({TFlag::fgYeni})) << kind;
        EXPECT_NE(doc->Query(), nullptr);
        EXPECT_NE(doc->ZQKCall(), nullptr);
    }
    // A temporary document has no procedure caller; without serial tracking no serial list.
    session->SetSeri_Takibi(u'H');
    // The true makes it temporary. The same kind has a procedure caller in the loop above, so its
    // absence comes from this argument.
    TGnlFat temporary(&form, 0, nullptr, true, TAltFat::afSFat, prm);
    EXPECT_EQ(temporary.ZQKCall(), nullptr);
    EXPECT_EQ(temporary.SeriListe(), nullptr);
}

TEST_F(Document, TheCustomerPostingIsSplitByDueDatesOnlyWithADueDateSettingUnderProjects)
{
    // CARIDE_BOLUNSUN must be 'E' in any case. Under projects one of the two due date settings
    // must be 'E' as well: E, E, H, H gives false, while the same settings without projects give
    // true.
    struct Case {
        char projects;
        char split;
        char byDays;
        char byDates;
        bool expected;
    };
    for (const Case& c :
         {Case{'H', 'E', 'H', 'H', true}, Case{'H', 'H', 'E', 'E', false}, Case{'E', 'E', 'H', 'H', false},
          Case{'E', 'E', 'E', 'H', true}, Case{'E', 'E', 'H', 'E', true}, Case{'E', 'H', 'E', 'E', false}}) {
        // The answer is settled when the document is made, so session and parameters have to be in
        // place before Make.
        session->SetProje_Uygulamasi(QChar::fromLatin1(c.projects));
        prm.CARIDE_BOLUNSUN = QChar::fromLatin1(c.split);
        prm.vade_gun = QChar::fromLatin1(c.byDays);
        prm.vade_tar = QChar::fromLatin1(c.byDates);
        EXPECT_EQ(Make(TAltFat::afSFat)->CarideBolunsun, c.expected) << c.projects << c.split << c.byDays << c.byDates;
    }
}

TEST_F(Document, KindPredicates)
{
    using K = TAltFat;
    // Every kind not listed here is expected to count as a sale, depot transfers included. A new
    // purchase kind in AltFatTable fails the test until it is added.
    const std::vector<K> purchases{K::afAFat, K::afAIrs, K::afASip, K::afAmbarG, K::afAlTalep, K::afAlTeklif};
    for (const TAltFatInfo& info : AltFatTable) {
        auto doc = Make(info.Kind);
        const K k = info.Kind;
        const int kind = static_cast<int>(k);
        EXPECT_EQ(doc->Satismi(), std::find(purchases.begin(), purchases.end(), k) == purchases.end()) << kind;
        EXPECT_EQ(doc->FaturaMi(), k == K::afSFat || k == K::afAFat) << kind;
        EXPECT_EQ(doc->SiparisMi(), k == K::afASip || k == K::afSSip) << kind;
        EXPECT_EQ(doc->ProformaMi(), k == K::afSProforma || k == K::afAProforma || k == K::afAKProforma) << kind;
        // The offers are checked as a range, so the order of the values in TAltFat matters: a kind
        // placed between these two becomes an offer.
        EXPECT_EQ(doc->TeklifMi(), k >= K::afAlTalep && k <= K::afSatTeklif) << kind;
        EXPECT_EQ(doc->DepoAmbarBelgesiMi(),
                  k == K::afDepo || k == K::afLokalDepo || k == K::afAmbarG || k == K::afAmbarC)
            << kind;
    }
}

TEST_F(Document, TheCustomersEDocumentsCountFromTheirStartDate)
{
    auto doc = Make(TAltFat::afSIrs);
    doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 5, 1);
    doc->Ust.Cari.EFaturaCari = true;
    doc->Ust.Cari.EIrsaliyeCari = true;
    // One day after the document, so neither e-document applies yet although both flags are set.
    doc->Ust.Cari.EFaturaTarih = platform::TDateTime::FromDate(2024, 5, 2);
    EXPECT_FALSE(doc->EFaturaCarisi());
    EXPECT_FALSE(doc->EIrsaliyeCarisi());
    // The start day itself counts. The same date, EFaturaTarih, governs e-invoices and e-despatch
    // alike.
    doc->Ust.Cari.EFaturaTarih = doc->Ust.Tarih;
    EXPECT_TRUE(doc->EIrsaliyeCarisi());
    doc->Ust.Cari.EIrsaliyeCari = false;
    EXPECT_TRUE(doc->EFaturaCarisi());
    EXPECT_FALSE(doc->EIrsaliyeCarisi());

    // A profile set on the document's extras decides whether the invoice is commercial.
    doc->Ust.Cari.EFatTicariMi = true;
    EXPECT_TRUE(doc->EfatCariTicariMi());
    // With this parameter the profile on the extras outweighs the customer's mark: 1 makes the
    // invoice not commercial although the customer is, and 0 gives true.
    doc->Prm.CHANGEPROFILEID = true;
    doc->Ek.PROFILEID = 1;
    EXPECT_FALSE(doc->EfatCariTicariMi());
    doc->Ek.PROFILEID = 0;
    EXPECT_TRUE(doc->EfatCariTicariMi());
}

TEST_F(Document, AnExtrasRowBelongsToTheSideItsParameterNames)
{
    prm.ALISTAEK = u'E';
    // This proforma follows the purchase parameter here, although Satismi() answers true for it.
    // The two questions divide the kinds differently.
    EXPECT_TRUE(Make(TAltFat::afAKProforma)->EkAciklamalar());
    EXPECT_FALSE(Make(TAltFat::afSFat)->EkAciklamalar());
    // A POS device's data need the row on a sales invoice, waybill or order.
    prm.OKCBILGI = u'E';
    EXPECT_TRUE(Make(TAltFat::afSSip)->EkAciklamalar());
    EXPECT_FALSE(Make(TAltFat::afSSIrs)->EkAciklamalar());
    prm.ALISTAEK = u'H';
    prm.SATISTAEK = u'E';
    EXPECT_TRUE(Make(TAltFat::afSSIrs)->EkAciklamalar());
    // Again not the side that Satismi() gives: with just the sales parameter on, this kind keeps
    // no extras row.
    EXPECT_FALSE(Make(TAltFat::afSAIrs)->EkAciklamalar());
}

TEST_F(Document, TheDiscountedTotalAddsTheTaxUnlessASubtotalAndTheFootCostsWithCosts)
{
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.BrutTutar = 100;
    doc->Ust.Sat_IskT = 10;
    doc->Ust.OTV = 5;
    // The subtotal is 100 - 10 = 90; with the second argument false the tax of 5 is added, which
    // gives 95.
    EXPECT_DOUBLE_EQ(doc->IskDusulmusTop(false, true), 90);
    EXPECT_DOUBLE_EQ(doc->IskDusulmusTop(false, false), 95);
    doc->Ust.MFaz_IskT = 1;
    doc->Ust.Gen_Isk[2].Tutar = 2;
    doc->Ust.Fat_AltM = {3, 4};
    // 100 less the discounts 10, 1 and 2 is 87; the tax of 5 makes 92 and the foot costs 3 and 4
    // bring it to 99. The foot costs come in through the first argument.
    EXPECT_DOUBLE_EQ(doc->IskDusulmusTop(true, false), 99);
}

TEST_F(Document, AnApprovedHeaderIsASavedOneMarkedOtherThanY)
{
    auto doc = Make(TAltFat::afSSip);
    doc->Ust.Update_Kodu = u'X';
    // The mark alone does not approve a document that is still new.
    EXPECT_FALSE(doc->Onaylandimi());
    doc->Flagler = {TFlag::fgDuzeltme};
    EXPECT_TRUE(doc->Onaylandimi());
    TUstBilgiler other;
    other.Update_Kodu = u'Y';
    // A header passed in is judged in place of the document's own: its 'Y' gives false although
    // the document's 'X' has just given true.
    EXPECT_FALSE(doc->Onaylandimi(&other));
}

} // namespace
