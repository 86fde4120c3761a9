// A line's stock balance in a depot or its group, price rounding, loyalty points, the contract limit, the separate
// VAT customer and the payment days of the customer posting.
#include "documents/lines/document.h"
#include "documents/lines/rules_fixture.h"

#include "core/messages.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "platform/exceptions.h"

namespace {

using namespace documents;

// Make, AddLine, prm and session come from the base class. Tests that need particular parameters
// set prm before they call Make, so that the document is built with them.
class LineBalances : public documents_test::RulesFixture {
protected:
    const QString Company = QStringLiteral("ORNEK");
    data::TXQuery query;
};

TEST_F(LineBalances, ADepotIsBalancedWithItsGroupUnlessItHoldsConsignedGoods)
{
    // Depots 71 and 72 form group G, as does 73, which holds consigned goods; 74 belongs to no group.
    Exec(Company, QStringLiteral(R"(
        INSERT INTO TBLSTOKDP (DEPO_KODU, SUBE_KODU, S_YEDEK2, EMANETDEPO) VALUES (71, 0, 'G', 'H'), (72, 0, 'G', NULL),
            (73, 0, 'G', 'E'), (74, 0, NULL, 'H');
        INSERT INTO TBLSTOKPH (SUBE_KODU, STOK_KODU, YAPKOD, DEPO_KODU, TOP_GIRIS_MIK, TOP_CIKIS_MIK, STOK_DAGITIM)
        VALUES (0, 'BK1', '', 71, 10, 3, 2), (0, 'BK1', '', 72, 5, 1, 0), (0, 'BK1', '', 73, 7, 0, 0),
               (0, 'BK1', '', 74, 1.23456, 0, 0), (0, 'BK1', 'V1', 71, 100, 0, 0))"));
    auto doc = Make(TAltFat::afSFat);
    doc->QJDVal[core::QJDIndex(core::TQJDType::ndstMiktar)] = 0;
    struct Case {
        int depot;
        bool withoutDistribution;
        bool locked;
        double expected;
    };
    // Asked from 71 or 72, the whole group counts, 73 included: (10 - 3) + (5 - 1) + 7 = 18, and
    // the STOK_DAGITIM of 2 brings it to 16 unless it is left out. Asked for itself, 73 stands
    // alone with 7. Depot 75 has no row and gives 0. With 0 quantity decimals nothing is rounded,
    // or 74 would give 1.
    for (const Case& c : {Case{71, false, false, 16}, Case{72, true, true, 18}, Case{73, false, true, 7},
                          Case{74, false, false, 1.23456}, Case{75, false, true, 0}})
        EXPECT_DOUBLE_EQ(
            doc->KalemBakiye(c.locked, query, QStringLiteral("BK1"), 0, c.depot, {}, c.withoutDistribution), c.expected)
            << c.depot;
    // The quantity decimals round the balance.
    doc->QJDVal[core::QJDIndex(core::TQJDType::ndstMiktar)] = 2;
    EXPECT_DOUBLE_EQ(doc->KalemBakiye(false, query, QStringLiteral("BK1"), 0, 74, {}, false), 1.23);
    // A variant counts only under flexible configuration.
    EXPECT_DOUBLE_EQ(doc->KalemBakiye(false, query, QStringLiteral("BK1"), 0, 74, QStringLiteral("V1"), false), 1.23);
    // Before this switch, V1 was ignored and depot 74 gave its plain balance, though it has no V1
    // row. Afterwards only the V1 row counts: 100 at depot 71, without the group's plain stock.
    session->SetEsnekYapVarMi(true);
    EXPECT_DOUBLE_EQ(doc->KalemBakiye(true, query, QStringLiteral("BK1"), 0, 71, QStringLiteral("V1"), false), 100);
}

TEST_F(LineBalances, PricesAreRoundedOnlyWhereTheParametersAskAndAFractionIsLeft)
{
    struct Case {
        QChar rounded;
        double value;
        double expected;
    };
    // With two price decimals 2.346 becomes 2.35, and -2.345 goes away from zero to -2.35. Whole
    // prices and zero come back unchanged, and u'H' switches the rounding off.
    for (const Case& c : {Case{u'E', 2.346, 2.35}, Case{u'E', -2.345, -2.35}, Case{u'E', 3, 3}, Case{u'E', 0, 0},
                          Case{u'H', 2.346, 2.346}}) {
        prm.Tl_Yuvarlansin = c.rounded;
        auto doc = Make(TAltFat::afSFat);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
        EXPECT_DOUBLE_EQ(doc->FiyatYuvarla(c.value), c.expected) << c.value;
    }
    // Mixed parcels keep their prices as they are.
    prm.Tl_Yuvarlansin = u'E';
    session->SetKarma_Koli_Uygulamasi(u'E');
    auto doc = Make(TAltFat::afSFat);
    // Rounding is asked for and the decimals are 2, as in the case that gave 2.35, so only the
    // mixed parcel setting can keep 2.346 whole.
    doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
    EXPECT_DOUBLE_EQ(doc->FiyatYuvarla(2.346), 2.346);
}

// A negative value means the line has no points of that sort and is skipped, not subtracted. Unit
// points give 2 * 3 = 6, where counting the -4 of the other line would give -2. Gift values give
// 1.5 * 2 = 3, and a document without lines gives 0.
TEST_F(LineBalances, PointsAreUnitPointsOrGiftValuesTimesQuantities)
{
    auto doc = Make(TAltFat::afSFat);
    EXPECT_EQ(doc->PuanToplami(false), 0);
    TGnlKalem& a = AddLine(*doc, "P1");
    a.STra_GCMIK = 3;
    a.BirimPuan = 2;
    a.PuanDeger = -1;
    TGnlKalem& b = AddLine(*doc, "P2");
    b.STra_GCMIK = 2;
    b.PuanDeger = 1.5;
    b.BirimPuan = -4;
    EXPECT_EQ(doc->PuanToplami(false), 6);
    EXPECT_EQ(doc->PuanToplami(true), 3);
}

TEST_F(LineBalances, AnOverdrawnContractRaisesAndAnUnreadableOneIsNoPass)
{
    // A delivery of 10 at 20 with 18% VAT takes 236 off the contract.
    Exec(Company, QStringLiteral(R"(
        DISABLE TRIGGER ZQT_STHARIU ON TBLSTHAR
        INSERT INTO TBLBAGLANTI (BAGLANTINO, TIPI, TUTAR, PALSOKAP) VALUES (100, 'A', 236, 0), (101, 'A', 200, 0)
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_KDV, STHAR_HTUR,
                              BAGLANTI_NO, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA)
        VALUES ('X', '20240301', 'C', 10, 20, 18, 'H', 100, 'W1', '3', 'C1'),
               ('X', '20240301', 'C', 10, 20, 18, 'H', 101, 'W2', '3', 'C1'))"));
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.Cari.Kod = QStringLiteral("C1");
    // The boundary case: 236 less 236 leaves exactly nothing, which still passes. Contract 101 has
    // only 200, so the same delivery overdraws it by 36.
    doc->Ust.BaglantiNo = 100;
    EXPECT_NO_THROW(doc->BaglantiKontrol());
    doc->Ust.BaglantiNo = 101;
    // Caught by hand because the message matters too: it starts with the stored text and a line
    // break, and ends with the amount overdrawn.
    try {
        doc->BaglantiKontrol();
        ADD_FAILURE() << "an overdrawn contract passed";
    } catch (const core::EVorelkWarning& e) {
        EXPECT_TRUE(e.Message().startsWith(core::MesajGetir(1997, 1) + QStringLiteral("\r\n")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("36"))) << e.Message().toStdString();
    }
    // Without the table the balance cannot be read at all. That has to raise as well, since a
    // failed query taken as "no overdraft" would let the document through.
    Exec(Company, QStringLiteral("DROP TABLE TBLBAGLANTI"));
    EXPECT_THROW(doc->BaglantiKontrol(), platform::Exception);
}

// Each underscore takes the character at the same position of the customer code, and other mask
// characters stay. For ABC45, K_____X takes B, C, 4 and 5 at the second to fifth places; the sixth
// underscore has no counterpart and remains, giving KBC45_X.
TEST_F(LineBalances, TheVatCustomerFollowsTheMaskOnlyForItsSpecialCode)
{
    struct Case {
        QChar apart;
        QChar kod2;
        const char* mask;
        const char* expected;
    };
    for (const Case& c : {Case{u'E', u'K', "120.__-___", "120.5_-___"}, Case{u'E', u'K', "K_____X", "KBC45_X"},
                          Case{u'E', u'Z', "K_____X", ""}, Case{u'H', u'K', "K_____X", ""}}) {
        prm.KDV_AYRILSIN = c.apart;
        prm.KDV_OZEL_KODU = u'K';
        prm.KdvCkodMaske = QLatin1String(c.mask);
        auto doc = Make(TAltFat::afSFat);
        doc->Ust.Cari.Kod = QStringLiteral("ABC45");
        doc->Ust.Kod2 = c.kod2;
        // Filled beforehand to show that the code is emptied, not left alone, when the special
        // code differs or the VAT is not kept apart.
        QString code = QStringLiteral("old");
        doc->KdvCariKodu(code);
        EXPECT_EQ(code, QLatin1String(c.expected)) << c.mask;
    }
}

TEST_F(LineBalances, PaymentDaysOfTheCustomerPosting)
{
    prm.vade_gun = u'H';
    prm.vade_tar = u'H';
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.OdemeGunu = 30;
    EXPECT_EQ(doc->CariVadeGunu(), 30);
    // A currency customer's document in a currency posts without days.
    doc->Ust.Cari.yedek1 = u'E';
    AddLine(*doc, "D1").STra_DOVTIP = 1;
    EXPECT_EQ(doc->CariVadeGunu(), 0);
    // Split over the customer, the average of the due dates counts.
    doc->CarideBolunsun = true;
    // The currency settings from the step above still hold, so this also shows that splitting
    // outranks the rule of no days. The comparison is with the method itself and does not pin down
    // the average.
    EXPECT_EQ(doc->CariVadeGunu(), doc->OrtalamaVadeGunu());
}

} // namespace
