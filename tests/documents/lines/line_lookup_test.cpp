// A line filled from its stock card: the side's list price turned into the main unit, the return's side, locks,
// conversion factors, and the description of a configuration when a line is added.
#include "documents/lines/line_lookup.h"
#include "transfer/company_fixture.h"

#include "core/session_interface.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;

// Fills lines from two stock cards, mostly through a line list that belongs to no document. The
// return test builds an invoice instead, because the list learns from its document which side of
// the card applies. Refusals are collected in the form, where the tests count them.
class LineLookup : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // KART1 is priced in its second unit, with factor 12/1, and its third unit has the
        // denominator 0. Its sales and purchase columns all differ, so a mix-up of sides shows.
        // KART2 is locked and its price unit is no number.
        Exec(Company, QStringLiteral(
                          "INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, FIAT_BIRIMI, PAY_1, PAYDA_1, PAY2, PAYDA2,"
                          " SATIS_FIAT1, SATIS_FIAT2, ALIS_FIAT1, KDV_ORANI, ALIS_KDV_KODU, GIRIS_SERI, CIKIS_SERI,"
                          " KILIT, OLCU_BR1, OLCU_BR2)"
                          " VALUES ('KART1', 'Birinci', '2', 12, 1, 3, 0, 5, 7, 4, 20, 10, 'H', 'E', 'H', 'AD', 'KL'),"
                          " ('KART2', 'Kilitli', 'X', 1, 1, 1, 1, 9, 0, 0, 0, 0, 'E', 'H', 'E', 'AD', NULL);"
                          "INSERT INTO TBLSTSABITEK (STOK_KODU, TUR, KULL1S) VALUES ('KART1', 'M', 'Kullanıcı')"));
    }
    const QString Company = QStringLiteral("ORNEK");
    // Decimals and form are declared before lines, which receives their addresses. Members are
    // built in this order and destroyed in reverse, so both outlive the list.
    core::TQJDVal decimals{0, 3, 2, 2, 2, 2, 4, 4, 4};
    THataForm form;
    TGnlKalemler lines{&decimals, &form, nullptr, nullptr};
};

TEST_F(LineLookup, TheChosenPriceIsTurnedIntoTheMainUnit)
{
    TGnlKalem line;
    ASSERT_TRUE(lines.KalemBulVeGetir(QStringLiteral("KART1"), true, 1, true, &line, false, nullptr, nullptr));
    EXPECT_EQ(line.MALADI, QStringLiteral("Birinci"));
    EXPECT_EQ(line.Fiat_birimi, 2);
    // List price 5 applies to the second unit, and 5 times 12 gives 60 for the main unit.
    EXPECT_DOUBLE_EQ(line.STra_BF, 60);
    EXPECT_DOUBLE_EQ(line.Yed_Bf, 60);
    EXPECT_DOUBLE_EQ(line.BrCevrim[2], 12);
    EXPECT_EQ(line.BrCevrim[3], 0); // its denominator is 0
    EXPECT_DOUBLE_EQ(line.STra_KDV, 20);
    // Serial tracking on the sales side follows CIKIS_SERI, which is 'E', and not GIRIS_SERI.
    EXPECT_EQ(line.SeriTakibi, QChar(u'E'));
    EXPECT_EQ(line.OBR[2], QStringLiteral("KL"));
    EXPECT_EQ(line.Tur, QChar(u'M'));
    EXPECT_EQ(line.Kull1S, QStringLiteral("Kullanıcı"));
    EXPECT_EQ(line.IskontoMuaf, QChar(u'0'));

    // A price number outside 1..4 takes the first list price.
    for (std::uint8_t number : {0, 5}) {
        ASSERT_TRUE(lines.KalemBulVeGetir(QStringLiteral("KART1"), true, number, true, &line, false, nullptr, nullptr));
        EXPECT_DOUBLE_EQ(line.STra_BF, 60) << int(number);
    }
    ASSERT_TRUE(lines.KalemBulVeGetir(QStringLiteral("KART1"), true, 2, true, &line, false, nullptr, nullptr));
    // The second list price is 7, and 7 times 12 gives 84.
    EXPECT_DOUBLE_EQ(line.STra_BF, 84);
    // Without the check the price is left alone.
    ASSERT_TRUE(lines.KalemBulVeGetir(QStringLiteral("KART1"), true, 1, false, &line, false, nullptr, nullptr));
    // The line held 84 from the call before, so the 0 shows that it is cleared before it is
    // filled.
    EXPECT_EQ(line.STra_BF, 0);
}

TEST_F(LineLookup, ALockedCardIsRefusedOnlyWhenChecked)
{
    TGnlKalem line;
    // The lock is part of what the fourth argument checks; with false below, the same card is
    // filled in.
    EXPECT_FALSE(lines.KalemBulVeGetir(QStringLiteral("KART2"), true, 1, true, &line, false, nullptr, nullptr));
    ASSERT_EQ(form.Hatalar().size(), 1u);
    EXPECT_EQ(form.Hatalar()[0].HataTip, THataTip::htIkaz);
    EXPECT_TRUE(form.Hatalar()[0].Aciklama.startsWith(QStringLiteral("Stok Kodu:KART2 ")));

    ASSERT_TRUE(lines.KalemBulVeGetir(QStringLiteral("KART2"), true, 1, false, &line, false, nullptr, nullptr));
    EXPECT_EQ(line.Fiat_birimi, 1); // "X" is no unit number
    EXPECT_EQ(line.MALADI, QStringLiteral("Kilitli"));

    // A null line, an unknown code and an empty code are refused with false, without an exception.
    EXPECT_FALSE(lines.KalemBulVeGetir(QStringLiteral("KART1"), true, 1, true, nullptr, false, nullptr, nullptr));
    EXPECT_FALSE(lines.KalemBulVeGetir(QStringLiteral("YOK"), true, 1, true, &line, false, nullptr, nullptr));
    EXPECT_FALSE(lines.KalemBulVeGetir(QString(), true, 1, true, &line, false, nullptr, nullptr));
    // A gift paid in points needs a point value.
    EXPECT_FALSE(lines.KalemBulVeGetir(QStringLiteral("KART1"), true, 1, true, &line, true, nullptr, nullptr));
    // The four refusals since the locked card have added just one warning between them.
    EXPECT_EQ(form.Hatalar().size(), 2u);
}

TEST_F(LineLookup, AReturnTakesThePurchaseSide)
{
    PARAM prm;
    TGnlFat invoice(&form, 0, nullptr, false, TAltFat::afSFat, prm);
    // The type must be set before the lookup, since it is what turns this sales invoice to the
    // purchase side.
    invoice.Ust.Tipi = TFatTip::ftIade;
    TGnlKalem line;
    ASSERT_TRUE(
        invoice.Kalemler()->KalemBulVeGetir(QStringLiteral("KART1"), true, 1, true, &line, false, nullptr, nullptr));
    // The purchase price goes through the same factor: 4 times 12 gives 48.
    EXPECT_DOUBLE_EQ(line.STra_BF, 48); // purchase price 4 in the second unit
    // The tax rate now comes from ALIS_KDV_KODU and the serial tracking from GIRIS_SERI.
    EXPECT_DOUBLE_EQ(line.STra_KDV, 10);
    EXPECT_EQ(line.SeriTakibi, QChar(u'H'));
}

TEST_F(LineLookup, AnAddedLineShowsItsConfiguration)
{
    // Configurations have to be switched on in the session before any description is looked up.
    session->SetEsnekYapVarMi(true);
    session->SetEsnekAcikTipi(u'A');
    // Y1 belongs to KART1, while Y2 names no stock card and is shared between cards.
    Exec(Company, QStringLiteral("INSERT INTO TBLESNYAPMAS (YAPKOD, STOK_KODU, YAPACIK, YPLNDRSTOKKOD) VALUES"
                                 " ('Y1', 'KART1', 'Kırmızı', 'KART1'), ('Y2', '', 'Ortak mavi', NULL)"));
    data::TXQuery query;
    QString text;
    YapAcikGetir(query, QStringLiteral("Y1"), QStringLiteral("KART1"), text);
    EXPECT_EQ(text, QStringLiteral("Kırmızı"));
    YapAcikGetir(query, QStringLiteral("Y2"), QStringLiteral("KART1"), text);
    // A shared configuration is not found until ORTAK_YAPKOD is set below, and the text is cleared
    // instead of keeping Kırmızı from the call before.
    EXPECT_EQ(text, QString());
    session->PrgParam()->Set_Value(QStringLiteral("ESNEKYAP") + QChar(27) + QStringLiteral("ORTAK_YAPKOD"),
                                   QStringLiteral("E"));
    YapAcikGetir(query, QStringLiteral("Y2"), QStringLiteral("KART1"), text);
    EXPECT_EQ(text, QStringLiteral("Ortak mavi"));

    TGnlKalem line;
    line.STra_KOD = QStringLiteral("KART1");
    line.Yapilandir = u'E';
    line.Yapkod = QStringLiteral("Y1");
    ASSERT_TRUE(lines.KalemEkleDuzelt(&line, nullptr, true));
    // The description arrives on the added line, reached through SonKalem, although the caller
    // filled in only the code.
    EXPECT_EQ(lines.SonKalem()->YapAcik, QStringLiteral("Kırmızı"));
    // A line being read keeps the description it was read with.
    line.KalemFlag = KalemFlagOf(TKalemFlg::kfOkunuyor);
    // Differs from the Kırmızı that Y1 would give, so a repeated lookup would be noticed.
    line.YapAcik = QStringLiteral("okunan");
    ASSERT_TRUE(lines.KalemEkleDuzelt(&line, nullptr, true));
    EXPECT_EQ(lines.SonKalem()->YapAcik, QStringLiteral("okunan"));
}

} // namespace
