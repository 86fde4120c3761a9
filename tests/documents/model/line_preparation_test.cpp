// Preparing a line from the header before it is written: zero-quantity lines, prices with VAT added, depot
// transfer descriptions, the waybill date, the transit sale of a purchase waybill, condition codes and dates, and
// the reserve code of the lines.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using platform::TDateTime;

// The tests set up a header and a line, run KalemiHazirla through Prepared and look at the line
// that comes back. No document is saved; the reserve code test at the end instead adds lines to
// the document and asks it for the code.
class LinePreparation : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    std::unique_ptr<TGnlFat> Make(TAltFat kind)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        // The kind is also put into the header, because KalemiHazirla is handed headers, and the
        // transit sale gives it one of another kind than the document's.
        doc->Ust.FtIrSip = kind;
        doc->Ust.FatIrs_No = QStringLiteral("A1");
        doc->Ust.Cari.Kod = QStringLiteral("C1");
        doc->Ust.Tarih = TDateTime::FromDate(2024, 3, 1);
        return doc;
    }
    // A line of 2 at 100 (VAT 20), in a currency at 5.
    static TGnlKalem Line(double quantity = 2)
    {
        TGnlKalem line;
        line.STra_KOD = QStringLiteral("K1");
        line.STra_GCMIK = quantity;
        line.STra_NF = 100;
        line.STra_BF = 100;
        line.Yed_Bf = 100;
        line.STra_DOVFIAT = 5;
        line.STra_KDV = 20;
        return line;
    }
    // The line is taken by value, so the caller's line stays as it was and can be prepared again
    // under other settings. Unless into is given, the document's header is both source and target.
    // The second flag asks for the other record of a movement, such as the receiving side of a
    // depot transfer.
    static TGnlKalem Prepared(TGnlFat& doc, TGnlKalem line, bool second = false, const TUstBilgiler* into = nullptr)
    {
        doc.KalemiHazirla(&line, &doc.Ust, into ? into : &doc.Ust, second);
        return line;
    }
};

TEST_F(LinePreparation, ALineTakesTheHeadersKindNumberDateAndCustomer)
{
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.Kod1 = u'X';
    doc->Ust.Pla_Kodu = QStringLiteral("P1");
    doc->Ust.OdemeGunu = 30;
    doc->Ust.Update_Kodu = u'X';
    doc->Ust.OnayTipi = u'A';
    doc->Ust.OnayNum = 7;
    TGnlKalem line = Line();
    line.STra_SIP_TURU = u'S';
    // With no due date of its own, the line gets the document date plus the payment days: 1 March
    // 2024 plus 30 is 31 March.
    line.Vadetar = TDateTime::Empty();
    const TGnlKalem K = Prepared(*doc, line);
    EXPECT_EQ(K.STra_FTIRSIP, u'1');
    EXPECT_EQ(K.STra_GC, u'C');
    EXPECT_EQ(K.STra_BGTIP, u'F');
    EXPECT_EQ(K.STra_FATIRSNO, QStringLiteral("A1"));
    EXPECT_EQ(K.STra_TAR.Value(), doc->Ust.Tarih.Value());
    EXPECT_EQ(K.STra_CARI_KOD, QStringLiteral("C1"));
    EXPECT_EQ(K.STra_ACIK, QStringLiteral("C1"));
    EXPECT_EQ(K.STra_KOD1, u'X');
    EXPECT_EQ(K.STra_KOD2, u'S'); // an empty special code 2 takes the order type
    EXPECT_EQ(K.Plasiyer_Kodu, QStringLiteral("P1"));
    EXPECT_EQ(K.STra_ODEGUN, 30);
    EXPECT_EQ(K.Vadetar.Value(), doc->Ust.Tarih.Value() + 30);
    EXPECT_EQ(K.Stra_OnayTipi, u'A');
    EXPECT_EQ(K.Stra_OnayNum, 7);
    EXPECT_EQ(K.STra_NF, 100);
}

// A line without quantity turns from an issue (C) into an entry (G) of type E, with net and
// currency prices negated. The gross price ends positive because it is overwritten from Yed_Bf
// after the negation; doing that earlier would leave -100.
TEST_F(LinePreparation, ALineOfNoQuantityComesInWithNegatedPricesExceptOnACustomerOrder)
{
    auto invoice = Make(TAltFat::afSFat);
    const TGnlKalem K = Prepared(*invoice, Line(0));
    EXPECT_EQ(K.STra_HTUR, u'E');
    EXPECT_EQ(K.STra_GC, u'G');
    EXPECT_EQ(K.STra_NF, -100);
    EXPECT_EQ(K.STra_DOVFIAT, -5);
    // The kept gross price goes into the gross price afterwards.
    EXPECT_EQ(K.STra_BF, 100);
    // An export quantity is a quantity.
    TGnlKalem exported = Line(0);
    exported.Stra_Exportmik = 3;
    EXPECT_EQ(Prepared(*invoice, exported).STra_GC, u'C');

    auto order = Make(TAltFat::afSSip);
    const TGnlKalem O = Prepared(*order, Line(0));
    EXPECT_EQ(O.STra_GC, u'C');
    EXPECT_EQ(O.STra_NF, 100);
    EXPECT_NE(O.STra_HTUR, u'E');
}

// At 20% the three prices go from 100 to 120, and the line's rate drops to 0 so that the VAT is
// not added a second time. If the header says VAT is included, the prices stay but the rate still
// becomes 0. The parameter is set on the document itself, after it was built.
TEST_F(LinePreparation, VatIsAddedToInvoicePricesThatExcludeIt)
{
    auto invoice = Make(TAltFat::afSFat);
    invoice->Prm.KDVEKLENSIN = u'E';
    invoice->Ust.KDV_Dahilmi = false;
    const TGnlKalem K = Prepared(*invoice, Line());
    EXPECT_DOUBLE_EQ(K.STra_NF, 120);
    EXPECT_DOUBLE_EQ(K.STra_BF, 120);
    EXPECT_DOUBLE_EQ(K.Yed_Bf, 120);
    EXPECT_EQ(K.STra_KDV, 0);
    invoice->Ust.KDV_Dahilmi = true;
    const TGnlKalem I = Prepared(*invoice, Line());
    EXPECT_EQ(I.STra_NF, 100);
    EXPECT_EQ(I.STra_KDV, 0);
    // Not on a waybill.
    auto waybill = Make(TAltFat::afSIrs);
    waybill->Prm.KDVEKLENSIN = u'E';
    EXPECT_EQ(Prepared(*waybill, Line()).STra_KDV, 20);
}

// The settings build up: once switched on, consignment stays on for the approval step. Each call
// starts from the same unprepared line, going from depot 1 to depot 3, so the swap of the
// receiving record is never applied twice.
TEST_F(LinePreparation, ALocalDepotTransferIsDescribedByItsDepots)
{
    auto doc = Make(TAltFat::afLokalDepo);
    doc->Ust.Cari_Kod2 = QStringLiteral("T1");
    TGnlKalem line = Line();
    line.DEPO_KODU = 1;
    line.Gir_Depo_Kodu = 3;
    EXPECT_EQ(Prepared(*doc, line).STra_ACIK, QStringLiteral("1-3"));
    // The receiving record has its depots swapped and tells where the goods came from.
    const TGnlKalem second = Prepared(*doc, line, true);
    EXPECT_EQ(second.DEPO_KODU, 3);
    EXPECT_EQ(second.Gir_Depo_Kodu, 1);
    EXPECT_EQ(second.STra_ACIK, QStringLiteral("1-3"));
    // A consignment transfer names the consignee.
    doc->Prm.Konsinye = u'E';
    EXPECT_EQ(Prepared(*doc, line, true).STra_ACIK, QStringLiteral("T1"));
    // A transfer awaiting approval holds the received quantity aside.
    doc->Prm.LokalDepoOnay = u'E';
    const TGnlKalem held = Prepared(*doc, line, true);
    EXPECT_EQ(held.STra_GCMIK, 0);
    EXPECT_EQ(held.Stra_Exportmik, 2);
    EXPECT_EQ(held.Stra_Exporttype, 1);
    EXPECT_EQ(Prepared(*doc, line).STra_GCMIK, 2);
    // The depot customer is the delivery customer.
    EXPECT_EQ(Prepared(*doc, line).STra_CARI_KOD, QStringLiteral("T1"));
}

// The line comes from a waybill of 20 February and the invoice is dated 1 March. By default the
// line takes the invoice's date; IRS_TARIHI_KALSIN makes it keep the earlier one.
TEST_F(LinePreparation, TheWaybillDateReplacesTheLineDateOnlyWhenItIsToStay)
{
    auto invoice = Make(TAltFat::afSFat);
    TGnlKalem line = Line();
    line.Irsaliyeno = QStringLiteral("W1");
    line.Irsaliyetar = TDateTime::FromDate(2024, 2, 20);
    EXPECT_EQ(Prepared(*invoice, line).STra_TAR.Value(), invoice->Ust.Tarih.Value());
    invoice->Prm.IRS_TARIHI_KALSIN = u'E';
    EXPECT_EQ(Prepared(*invoice, line).STra_TAR.Value(), line.Irsaliyetar.Value());
    // A waybill's own lines carry its number and date.
    auto waybill = Make(TAltFat::afSIrs);
    const TGnlKalem W = Prepared(*waybill, Line());
    EXPECT_EQ(W.Irsaliyeno, QStringLiteral("A1"));
    EXPECT_EQ(W.Irsaliyetar.Value(), waybill->Ust.Tarih.Value());
}

TEST_F(LinePreparation, TheTransitSaleOfAPurchaseWaybillGoesToTheDeliveryCustomerAtItsTransportFactor)
{
    auto doc = Make(TAltFat::afAIrs);
    // Starts as a copy of the purchase header, so only what differs for the sale is changed.
    // Passed as the target header, it supplies the line's kind, number and customer in place of
    // the document's own.
    TUstBilgiler sale = doc->Ust;
    sale.FtIrSip = TAltFat::afSIrs;
    sale.FatIrs_No = QStringLiteral("T9");
    sale.Cari.Kod = QStringLiteral("D1");
    // Taken as a percentage on top of the gross price: 100 becomes 110. The sale also uses its own
    // VAT rate, 8 instead of 20, and drops the order number S1.
    sale.Cari.NAKLIYE_KATSAYISI = 10;
    TGnlKalem line = Line();
    line.SatisKDVOran = 8;
    line.STra_SIPNUM = QStringLiteral("S1");
    const TGnlKalem K = Prepared(*doc, line, true, &sale);
    EXPECT_EQ(K.STra_GC, u'C');
    EXPECT_EQ(K.STra_CARI_KOD, QStringLiteral("D1"));
    EXPECT_EQ(K.STra_FTIRSIP, u'3');
    EXPECT_EQ(K.STra_FATIRSNO, QStringLiteral("T9"));
    EXPECT_EQ(K.STra_KDV, 8);
    EXPECT_DOUBLE_EQ(K.STra_NF, 110);
    EXPECT_DOUBLE_EQ(K.STra_BF, 110);
    EXPECT_TRUE(K.STra_SIPNUM.isEmpty());
    // Without a factor the gross price stands.
    sale.Cari.NAKLIYE_KATSAYISI = 0;
    EXPECT_EQ(Prepared(*doc, line, true, &sale).STra_NF, 100);
}

TEST_F(LinePreparation, ConditionCodesAndDatesComeFromTheHeaderWhereTheLineHasNone)
{
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.KosulKodu = QStringLiteral("KOS");
    // The server's own empty date must arrive on the line as an empty one, not as a real condition
    // date.
    doc->Ust.KosulTarihi = TDateTime::ServerEmpty();
    doc->Ust.FiyatTarihi = TDateTime(3.0);
    doc->Ust.BaglantiNo = 4;
    TGnlKalem line = Line();
    const TGnlKalem K = Prepared(*doc, line);
    EXPECT_EQ(K.Stra_KosulK, QStringLiteral("KOS"));
    EXPECT_TRUE(K.Stra_KosTar.IsEmpty());
    EXPECT_EQ(K.Stra_FiyatTar.Value(), 3.0);
    EXPECT_EQ(K.BaglantiNo, 4);
    // A code on the line wins over the header's, so the header fills gaps but does not overwrite.
    line.Stra_KosulK = QStringLiteral("OWN");
    EXPECT_EQ(Prepared(*doc, line).Stra_KosulK, QStringLiteral("OWN"));
}

TEST_F(LinePreparation, TheReserveCodeOfTheLinesFollowsTheKind)
{
    struct Case {
        TAltFat kind;
        QChar yedek;
        TFlagler flags;
        double quantity;
        char16_t expected;
    };
    // An expected 0 is a null character, meaning no code, which is not the same as the blank
    // expected for afDepo. Zero quantity gives M on a sales invoice, but the local transfer keeps
    // D and the flagged purchase waybill keeps F, so those rules come before it. The header's own
    // S counts on a customer order but not on an offer, and its F on a purchase invoice only with
    // fgIrsdenFata.
    const Case cases[] = {
        {TAltFat::afLokalDepo, QChar(), {}, 0, u'D'},
        {TAltFat::afDepo, QChar(), {}, 2, u' '},
        {TAltFat::afAmbarC, QChar(), {}, 2, u'X'},
        {TAltFat::afSFat, QChar(), {}, 0, u'M'},
        {TAltFat::afSFat, QChar(), {}, 2, 0},
        {TAltFat::afSSip, u'S', {}, 2, u'S'},
        {TAltFat::afSatTeklif, u'S', {}, 2, 0},
        {TAltFat::afAFat, u'F', {TFlag::fgIrsdenFata}, 2, u'F'},
        {TAltFat::afAFat, u'F', {}, 2, 0},
        {TAltFat::afAIrs, QChar(), {TFlag::fgAlisIrsMuh}, 0, u'F'},
    };
    for (const Case& c : cases) {
        auto doc = Make(c.kind);
        doc->Ust.Yedek = c.yedek;
        doc->Flagler = c.flags;
        TGnlKalem line = Line(c.quantity);
        // The line has to be in the document before the code is asked for, since the M case
        // depends on the quantities of its lines.
        doc->Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        EXPECT_EQ(doc->YedekGetir(nullptr), QChar(c.expected)) << static_cast<int>(c.kind) << " " << c.quantity;
    }
    // A sample abroad.
    auto sample = Make(TAltFat::afSIrs);
    // The quantity is 2 and the header's Yedek is not set, so the 1 comes from the sample and
    // abroad marks together with the kind.
    sample->Ust.Numune = true;
    sample->Ust.YurtDisi = true;
    TGnlKalem line = Line();
    sample->Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    EXPECT_EQ(sample->YedekGetir(nullptr), u'1');
}

} // namespace
