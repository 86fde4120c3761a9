// The breakdown of assortments: the values of both features with their quantities in sets, read directly or
// once through the document's cache, and the number of sets on a line.
#include "documents/lines/assortments.h"
#include "documents/lines/rules_fixture.h"

#include "documents/lines/lines.h"
#include "platform/exceptions.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// Turns assortment rows into a two-level breakdown, values of a first feature each holding the
// second feature's values with their quantities, and checks how a line's quantity becomes a number
// of sets. The tests start from the rows SetUp inserts for company ORNEK. They build
// TStokAsortiYapkod either without a helper, reading the tables directly, or with a
// TAsortiHelperClass that keeps what was read for later objects. Quantities depend on order:
// SetSetMik gives the number of sets first, then UpdateMiktar works out the amounts. The last test
// leaves the breakdown aside and asks TGnlKalemler for the sets of one line.
const QString Ornek = u"ORNEK"_s;

class Assortments : public documents_test::RulesFixture {
protected:
    // The last two stock rows are a pair: stock AB with code C1 and stock ABC with code 1 both
    // join to "ABC1", which StocksAndCodesThatJoinAlikeStayApart relies on. Their quantities, 5
    // and 7, must stay different.
    void SetUp() override
    {
        RulesFixture::SetUp();
        // Two colours by three sizes, one set holding 1, 2 and 1 of the sizes.
        Exec(Ornek, uR"(
            INSERT INTO TBLSTOKASORTIYAPKOD (STOK_KODU, ASORTIKOD, AOZKOD, AOZDEGERKOD, BOZKOD, BOZDEGERKOD,
                                             ASORTI_MIKTAR, YAPKOD) VALUES
                ('AYK', 'SET1', 'RENK', 'KRM', 'BEDEN', '38', 1, 'Y1'),
                ('AYK', 'SET1', 'RENK', 'KRM', 'BEDEN', '39', 2, 'Y2'),
                ('AYK', 'SET1', 'RENK', 'KRM', 'BEDEN', '40', 1, 'Y3'),
                ('AYK', 'SET1', 'RENK', 'SYH', 'BEDEN', '38', 1, 'Y4'),
                ('AYK', 'SET1', 'RENK', 'SYH', 'BEDEN', '39', 2, 'Y5'),
                ('AYK', 'SET1', 'RENK', 'SYH', 'BEDEN', '40', 1, 'Y6'),
                ('AB', 'C1', 'RENK', 'KRM', 'BEDEN', '38', 5, 'Z1'),
                ('ABC', '1', 'RENK', 'MAV', 'BEDEN', '41', 7, 'Z2');
            INSERT INTO TBLESNOZMAS (OZKOD, OZACIK) VALUES ('RENK', 'Renk'), ('BEDEN', 'Beden');
            INSERT INTO TBLESNOZTRA (OZKOD, DEGERKOD, DEGERACIK) VALUES ('RENK', 'KRM', 'Kırmızı'),
                                                                          ('BEDEN', '39', 'Otuz dokuz'))"_s);
    }
    // Reads the calculated quantities in list order. The quantities of one set are in
    // fbozdegerArrYedek and are not included.
    static std::vector<double> Quantities(const TAozdeger& item)
    {
        std::vector<double> values;
        for (const TBozdeger& b : item.fbozdegerArr)
            values.push_back(b.miktar);
        return values;
    }
};

TEST_F(Assortments, TwoColoursByThreeSizesGiveTheQuantitiesOfTheSetsAsked)
{
    // A null helper makes the object read the tables itself. The last argument, false, asks for
    // descriptions; true leaves them empty, as with `bare` below.
    TStokAsortiYapkod direct(u"AYK"_s, u"SET1"_s, nullptr, false);
    ASSERT_EQ(direct.AozdegerList().size(), 2u);
    TAozdeger& red = *direct.AozdegerList()[0];
    EXPECT_EQ(red.AozdegerKod, u"KRM"_s);
    EXPECT_EQ(red.AozdegerAciklama, u"Renk"_s);
    EXPECT_EQ(red.AozdegerKodAciklama, u"Kırmızı"_s);
    // Index 1 is size 39, the one size SetUp gives a description.
    EXPECT_EQ(red.fbozdegerArr[1].BozdegerKodAciklama, u"Otuz dokuz"_s);
    EXPECT_EQ(red.fbozdegerArr[1].Yapkod, u"Y2"_s);
    // The quantities start at no sets.
    EXPECT_EQ(Quantities(red), (std::vector<double>{0, 0, 0}));
    // Four sets of 1, 2 and 1 give 4, 8 and 4. The backup list still holds the 2 of a single set
    // afterwards.
    red.SetSetMik(4);
    red.UpdateMiktar();
    EXPECT_EQ(Quantities(red), (std::vector<double>{4, 8, 4}));
    EXPECT_EQ(red.fbozdegerArrYedek[1].miktar, 2);

    // Built for the external interface nothing is described.
    TStokAsortiYapkod bare(u"AYK"_s, u"SET1"_s, nullptr, true);
    EXPECT_TRUE(bare.AozdegerList()[0]->AozdegerAciklama.isEmpty());
    EXPECT_TRUE(bare.AozdegerList()[0]->fbozdegerArr[1].BozdegerKodAciklama.isEmpty());
}

TEST_F(Assortments, TheCacheReadsEachBreakdownOnceAndKeepsKeysApart)
{
    TAsortiHelperClass helper;
    {
        // The inner scope destroys this object before the next one is built, so the second
        // breakdown can come from nothing but the helper.
        TStokAsortiYapkod first(u"AYK"_s, u"SET1"_s, &helper, false);
        ASSERT_EQ(first.AozdegerList().size(), 2u);
        EXPECT_EQ(first.AozdegerList()[1]->fbozdegerArr.size(), 3u);
        // The cached rows carry no descriptions of the second feature.
        EXPECT_TRUE(first.AozdegerList()[0]->fbozdegerArr[1].BozdegerKodAciklama.isEmpty());
    }
    // Without the table any second reading would fail.
    Exec(Ornek, u"DROP VIEW STOKASORTIYAPKOD; DROP TABLE TBLSTOKASORTIYAPKOD"_s);
    TStokAsortiYapkod second(u"AYK"_s, u"SET1"_s, &helper, true);
    ASSERT_EQ(second.AozdegerList().size(), 2u);
    // Item 1 is colour SYH; two sets of 1, 2 and 1 give 2, 4 and 2.
    second.AozdegerList()[1]->SetSetMik(2);
    second.AozdegerList()[1]->UpdateMiktar();
    EXPECT_EQ(Quantities(*second.AozdegerList()[1]), (std::vector<double>{2, 4, 2}));
    EXPECT_EQ(helper.GetStokAsortiAOzdegerCount(u"AYK"_s, u"SET1"_s), 2);
    EXPECT_EQ(helper.GetStokAsortiBOzdegerCount(u"AYK"_s, u"SET1"_s, u"RENK"_s, u"SYH"_s), 3);
    // An unknown stock gives a count of 0 and a null pointer instead of an error, so callers have
    // to test the pointer.
    EXPECT_EQ(helper.GetStokAsortiAOzdegerCount(u"YOK"_s, u"SET1"_s), 0);
    EXPECT_EQ(helper.GetStokAsortiAOzdeger(u"YOK"_s, 0), nullptr);
}

TEST_F(Assortments, StocksAndCodesThatJoinAlikeStayApart)
{
    TAsortiHelperClass helper;
    // AB is read first, so its entry is already cached when ABC is asked for. A key made by plain
    // joining would hand ABC the value KRM with 5 instead of MAV with 7.
    TStokAsortiYapkod ab(u"AB"_s, u"C1"_s, &helper, true);
    TStokAsortiYapkod abc(u"ABC"_s, u"1"_s, &helper, true);
    ASSERT_EQ(ab.AozdegerList().size(), 1u);
    ASSERT_EQ(abc.AozdegerList().size(), 1u);
    EXPECT_EQ(ab.AozdegerList()[0]->AozdegerKod, u"KRM"_s);
    EXPECT_EQ(abc.AozdegerList()[0]->AozdegerKod, u"MAV"_s);
    EXPECT_EQ(abc.AozdegerList()[0]->fbozdegerArrYedek[0].miktar, 7);
    // An assortment without rows has no values at all.
    TStokAsortiYapkod none(u"YOK"_s, u"X"_s, &helper, true);
    EXPECT_TRUE(none.AozdegerList().empty());
}

TEST_F(Assortments, ALineHoldsTheWholeSetsOfItsConfiguration)
{
    // The set quantity starts at 0 on purpose, so that the first call has nothing to divide by.
    Exec(Ornek, uR"(
        INSERT INTO TBLESNYAPPROF (STOK_KODU, OZKOD, C_YEDEK1) VALUES ('AYK', 'RENK', 'E'), ('AYK', 'BEDEN', 'H');
        INSERT INTO TBLESNYAPMAS (YAPKOD, STOK_KODU) VALUES ('Y2', 'AYK');
        INSERT INTO TBLESNYAPTRA (YAPKOD, OZKOD, DEGERKOD) VALUES ('Y2', 'RENK', 'KRM'), ('Y2', 'BEDEN', '39');
        INSERT INTO TBLASORTITRA (AKOD, ANAOZKOD, ANADEGERKOD, MIKTAR) VALUES ('SET1', 'RENK', 'KRM', 0))"_s);
    TGnlKalemler lines(nullptr, nullptr, nullptr, nullptr);
    TGnlKalem line;
    line.STra_KOD = u"AYK"_s;
    line.Yapkod = u"Y2"_s;
    line.Ekalan = u"SET1"_s;
    line.STra_FTIRSIP = u'1';
    line.STra_GCMIK = 24;
    EXPECT_THROW(lines.AsortiSetMik(&line), platform::EZeroDivide);
    // The first two rows match the line and add up to 30. The two rows of 100 differ in assortment
    // or document and must stay out of the sum.
    Exec(Ornek, uR"(
        UPDATE TBLASORTITRA SET MIKTAR = 12;
        INSERT INTO TBLSTHAR (STOK_KODU, YAPKOD, STHAR_FTIRSIP, STHAR_ACIKLAMA, FISNO, EKALAN, STHAR_GCMIK) VALUES
            ('AYK', 'Y2', '1', 'C1', 'F1', 'SET1', 18), ('AYK', 'Y2', '1', 'C1', 'F1', 'SET1', 12),
            ('AYK', 'Y2', '1', 'C1', 'F1', 'SET2', 100), ('AYK', 'Y2', '1', 'C1', 'F2', 'SET1', 100))"_s);
    // A configuration total of 30 against 12 a set; unsaved, the line's own 24.
    line.STra_ACIK = u"C1"_s;
    line.STra_FATIRSNO = u"F1"_s;
    line.AsortiKod = u"SET1"_s;
    // 30 / 12 = 2.5, of which the 2 whole sets count.
    EXPECT_EQ(lines.AsortiSetMik(&line), 2);
    // No saved row has document F9, so the line's own quantity is used: 24 / 12 = 2.
    line.STra_FATIRSNO = u"F9"_s;
    EXPECT_EQ(lines.AsortiSetMik(&line), 2);
    line.STra_GCMIK = 11;
    // 11 / 12 is cut to 0; rounding would give 1.
    EXPECT_EQ(lines.AsortiSetMik(&line), 0);
    // A configuration outside the stock's main feature is one set.
    line.Yapkod = u"YOK"_s;
    EXPECT_EQ(lines.AsortiSetMik(&line), 1);
}

} // namespace
