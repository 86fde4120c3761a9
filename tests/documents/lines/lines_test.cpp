// The line collection: sorting, comparing and merging lines, deleting them and the weighted payment days.
#include "documents/lines/lines.h"
#include "transfer/company_fixture.h"

#include "documents/lines/information_form.h"

namespace {

using namespace documents;

// Exercises the line collection in memory: lines go in through Add, are sorted, compared, merged
// or deleted, and the outcome is read from the list or from the messages gathered in form. The
// collection keeps a current list and a backup list, and KalemBackUp fills the second from the
// first. Tests therefore choose when to call it, since lines added later have no backup. The
// database matters only to the deletion test, which looks for a work order.
class Lines : public transfer_test::CompanyFixture {
protected:
    // Declared before lines, which is given the addresses of both: members are destroyed in
    // reverse order, so decimals and form outlast the collection.
    core::TQJDVal decimals{0, 3, 2, 2, 2, 2, 4, 4, 4};
    THataForm form;
    TGnlKalemler lines{&decimals, &form, nullptr, nullptr};

    TGnlKalem& Add(const char* code, int sira)
    {
        TGnlKalem line;
        line.STra_KOD = QLatin1String(code);
        line.Sira = sira;
        lines.KalemEkleDuzelt(&line, nullptr, true);
        // The reference is to the collection's own line, not to the local one that ends here, so
        // tests can go on filling fields in the stored line.
        return *lines.SonKalem();
    }
    QStringList Codes() const
    {
        QStringList codes;
        for (int i = 0; i < lines.KalemAdedi(); ++i)
            codes << lines.GetKalem(i)->STra_KOD + QLatin1Char('/') + QString::number(lines.GetKalem(i)->Sira);
        return codes;
    }
};

TEST_F(Lines, SortsRatesAsNumbersAndDatesAsDates)
{
    Add("A", 1).STra_KDV = 10;
    Add("B", 2).STra_KDV = 7.5;
    Add("C", 3).STra_KDV = 18;
    Add("D", 4).STra_KDV = 7.5;
    lines.KalemleriSirala(TSiralamaTipi::stKdV, lines.KlmList(), u'G', false, false);
    // Compared as text, 10 and 18 would come before 7.5. B and D have the same rate and keep the
    // order they were added in.
    EXPECT_EQ(Codes(), (QStringList{"B/2", "D/4", "A/1", "C/3"}));

    // Kind L of a parameter sort names the same key; renumbering follows the new order.
    lines.KalemleriSirala(TSiralamaTipi::stParametre, lines.KlmList(), u'L', true, true);
    EXPECT_EQ(Codes(), (QStringList{"B/1", "D/2", "A/3", "C/4"}));
    // Renumbering sets the order position along with Sira, so the last line has 4 in both.
    EXPECT_EQ(lines.GetKalem(3)->STra_SIPKONT, 4);
    EXPECT_TRUE(KalemFlagVar(lines.GetKalem(0)->KalemFlag, TKalemFlg::kfSirali));

    lines.GetKalem(0)->STra_testar = platform::TDateTime::FromDate(2024, 2, 2);
    lines.GetKalem(1)->STra_testar = platform::TDateTime::FromDate(2024, 1, 15);
    lines.GetKalem(2)->STra_testar = platform::TDateTime::FromDate(2024, 3, 1);
    lines.GetKalem(3)->STra_testar = platform::TDateTime::FromDate(2024, 1, 15);
    lines.KalemleriSirala(TSiralamaTipi::stTestar, lines.KlmList(), u'G', false, false);
    // D and C share 15 January and stay in the order they had before this sort, where D stood
    // ahead of C.
    EXPECT_EQ(Codes(), (QStringList{"D/2", "C/4", "B/1", "A/3"}));

    // A manual order changes nothing.
    lines.KalemleriSirala(TSiralamaTipi::stStokKodu, lines.KlmList(), u'M', false, true);
    EXPECT_EQ(Codes(), (QStringList{"D/2", "C/4", "B/1", "A/3"}));
}

TEST_F(Lines, SortingAShorterBackupListStaysWithinIt)
{
    Add("B", 1);
    lines.KalemBackUp();
    Add("A", 2);
    ASSERT_EQ(lines.YedKlmList().size(), 1u);
    // The backup has one line and the current list two, so a loop bounded by the current count
    // would run past the backup's end.
    lines.KalemleriSirala(TSiralamaTipi::stStokKodu, lines.YedKlmList(), u'G', false, true);
    // With index -1 the flag still has to reach the backup's line, and only in the list passed in.
    TGnlKalemler::KalemFlagAta(-1, lines.YedKlmList(), KalemFlagOf(TKalemFlg::kfSil), true);
    EXPECT_TRUE(KalemFlagVar(lines.GetYedekKalem(0)->KalemFlag, TKalemFlg::kfSil));
    EXPECT_FALSE(KalemFlagVar(lines.GetKalem(1)->KalemFlag, TKalemFlg::kfSil));
}

TEST_F(Lines, MergesLinesThatDifferOnlyWhereOrdersNumberTheirOwn)
{
    TGnlKalem first;
    first.STra_KOD = QStringLiteral("STK1");
    first.STra_BF = 10.0001;
    first.STra_SIPKONT = 1;
    TGnlKalem second = first;
    second.STra_BF = 10.00012; // the same price at four decimals
    second.STra_SIPKONT = 2;
    struct Case {
        char kind;
        bool merged;
    };
    // The positions are 1 and 2. Kind 6, an order, merges in spite of that; kind 1 does not.
    for (const auto& item : {Case{'6', true}, {'1', false}}) {
        first.STra_FTIRSIP = second.STra_FTIRSIP = QChar::fromLatin1(item.kind);
        EXPECT_EQ(TGnlKalemler::KalemlerEsitmiKumule(first, second, decimals), item.merged) << item.kind;
    }
    // A first discount of ten percent merges with 0.1 held as a fraction on the second line, not the other way.
    second.STra_SIPKONT = 1;
    first.STra_SatIsk = 10;
    second.STra_SatIsk = 0.1;
    EXPECT_TRUE(TGnlKalemler::KalemlerEsitmiKumule(first, second, decimals));
    EXPECT_FALSE(TGnlKalemler::KalemlerEsitmiKumule(second, first, decimals));
}

TEST_F(Lines, UnchangedLinesAreEqualToTheBit)
{
    TGnlKalem first;
    first.STra_KOD = QStringLiteral("STK1");
    first.STra_NF = 0.0;
    TGnlKalem second = first;
    EXPECT_TRUE(lines.KalemlerEsitmi(first, second, false));
    second.STra_NF = -0.0;
    // The == operator calls 0.0 and -0.0 equal, so this difference shows only when the bits are
    // compared.
    EXPECT_FALSE(lines.KalemlerEsitmi(first, second, false));
    // Past the project code only the longer comparison looks.
    second.STra_NF = 0.0;
    second.DEPO_KODU = 4;
    EXPECT_TRUE(lines.KalemlerEsitmi(first, second, true));
    EXPECT_FALSE(lines.KalemlerEsitmi(first, second, false));
}

TEST_F(Lines, WeighsPaymentDaysByTheBackupLines)
{
    for (int days : {30, 60}) {
        TGnlKalem& line = Add("S", days);
        line.STra_ODEGUN = static_cast<std::int16_t>(days);
        line.STra_GCMIK = 2;
        line.STra_NF = 5;
    }
    // The weights come from the backup, which is still empty, and the result is 0 instead of a
    // division by zero.
    EXPECT_EQ(lines.OrtVadeGun(), 0);
    lines.KalemBackUp();
    // Each line weighs 2 * 5 = 10, so the average is (30 * 10 + 60 * 10) / 20 = 45.
    EXPECT_EQ(lines.OrtVadeGun(), 45);
}

TEST_F(Lines, RefusesToDeleteOutsideTheListOrAnOrderLineWithAWorkOrder)
{
    EXPECT_EQ(lines.GetKalem(-1), nullptr);
    Add("STK1", 1).STra_FTIRSIP = u'6';
    TGnlKalem& order = *lines.GetKalem(0);
    order.STra_FATIRSNO = QStringLiteral("S00000000000001");
    order.STra_SIPKONT = 1;
    // The backup is taken between the two additions, so STK1 has a counterpart in it and STK2 has
    // none.
    lines.KalemBackUp();
    Add("STK2", 2);
    EXPECT_FALSE(lines.KalemSil(-1));
    EXPECT_FALSE(lines.KalemSil(2));

    // The work order carries the line's stock code, order number and position, which tie it to
    // STK1.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("INSERT INTO TBLISEMRI (ISEMRINO, STOK_KODU, SIPARIS_NO, SIPKONT)"
                                                 " VALUES ('IE1', 'STK1', 'S00000000000001', 1)"));
    EXPECT_FALSE(lines.KalemSil(0));
    ASSERT_FALSE(form.Hatalar().empty());
    EXPECT_EQ(form.Hatalar().back().Aciklama, QStringLiteral("STK1 Kalem silinemedi\r\nIE1 İşEmri bulunmakta "));

    // The last line has no backup: only the current line goes.
    EXPECT_TRUE(lines.KalemSil(1));
    EXPECT_EQ(lines.KalemAdedi(), 1);
    EXPECT_EQ(lines.YedKlmList().size(), 1u);
    EXPECT_EQ(form.Hatalar().back().Aciklama, QStringLiteral("STK2 Kalem silindi."));

    // The work order is still in the table; the copying flag is what lets the line go this time,
    // and its backup goes with it.
    lines.GetKalem(0)->KalemFlag = KalemFlagOf(TKalemFlg::kfKopyalama);
    EXPECT_TRUE(lines.KalemSil(0));
    EXPECT_EQ(lines.KalemAdedi(), 0);
    EXPECT_TRUE(lines.YedKlmList().empty());
}

TEST_F(Lines, AmountsFollowTheMovementTypeAndParcels)
{
    TGnlKalem line;
    line.STra_BF = 12.345;
    // A line without a quantity counts as one, so its price still gives an amount.
    EXPECT_EQ(TGnlKalemler::HesMik(line), 1);
    line.STra_GCMIK = 3;
    EXPECT_DOUBLE_EQ(lines.KalemTutar(line), 37.04);
    line.STra_HTUR = u'E';
    // Movement type E leaves the quantity of 3 out: 12.345 rounds to 12.35, where the line before
    // gave 3 * 12.345 = 37.035, rounded to 37.04.
    EXPECT_DOUBLE_EQ(lines.KalemTutar(line), 12.35);
    line.KoliStok = true;
    line.STra_GCMIK2 = 2;
    line.STra_NF = 4;
    // A parcel line's first quantity counts as 0 although it holds 3. The net amount uses the
    // second one, 2 * 4 = 8, even with the type still at E.
    EXPECT_EQ(TGnlKalemler::GCMFMik(line), 0);
    EXPECT_DOUBLE_EQ(lines.KalemNetTutar(line), 8);
}

} // namespace
