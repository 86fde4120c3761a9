// Mixed parcels on the embedded server: a parcel's components with their quantities and free goods, a parcel of
// free parcels only, rounded component prices made up by the last component, an informational row ending the
// parcel, dropping and deleting whole parcels; assortment lines broken into their variants and deleted together;
// and the import costs spread over a document's lines.
#include "documents/lines/document.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "platform/exceptions.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// Breaks parcel and assortment lines into their component lines, removes them again and spreads
// import costs, comparing the resulting lines or table rows as text or numbers. The fixture turns
// the parcel setting on and stores the customer and the stock cards the tests share, while a test
// that breaks a parcel inserts its own recipe into TBLSTOKKOLI. Two parcel tests work on the
// document's in-memory line list; the rounding test goes through a dataset and a callback that
// stand for the entry screen. A component is tied to its parcel by the parcel line's key, in
// Koli_Inc on a line and in L_YEDEK9 on a stored row.
const QString Ornek = u"ORNEK"_s;

class ParcelLines : public documents_test::RulesFixture {
protected:
    // The base set-up comes first, and the parcel setting and rows are laid over it. P1 is the
    // parcel and K1 to K3 are its possible components; no recipe is stored here, so a test sees
    // only the components it inserts itself.
    void SetUp() override
    {
        CompanyFixture::SetUp();
        session->SetKarma_Koli_Uygulamasi(u'E');
        Exec(Ornek, uR"(
            INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'Bir');
            INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('C1');
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('P1', 'Koli'), ('K1', 'Bir'), ('K2', 'Iki'), ('K3', 'Uc');
            INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('P1'), ('K1'), ('K2'), ('K3'))"_s);
    }
    // The number of paid parcels goes into STra_GCMIK2 and the number of free ones into KKMalF,
    // not into the plain quantity fields. The components' own STra_GCMIK and STra_MALFISK are
    // worked out from these two: 10 paid parcels of 3 pieces give 30.
    static TGnlKalem Parcel(double paid, double free, double price)
    {
        TGnlKalem parcel;
        parcel.STra_KOD = u"P1"_s;
        parcel.KoliStok = true;
        parcel.STra_GCMIK2 = paid;
        parcel.KKMalF = free;
        parcel.STra_BF = price;
        parcel.DEPO_KODU = 1;
        return parcel;
    }
    // The components the document holds: stock, quantity, free goods, price and the parcel key.
    static std::string Components(const TGnlFat& doc)
    {
        // Lines are joined by a line break with none at the end, and a document without lines
        // gives an empty text. std::to_string writes doubles with six decimals, hence 30.000000 in
        // the expected texts.
        std::string text;
        for (const TGnlKalem* k : doc.Kalemler()->KlmList())
            text += (text.empty() ? "" : "\n") + k->STra_KOD.toStdString() + "|" + std::to_string(k->STra_GCMIK) + "|" +
                    std::to_string(k->STra_MALFISK) + "|" + std::to_string(k->Koli_Inc);
        return text;
    }
};

TEST_F(ParcelLines, ComponentsTakeTheirShareOfPaidAndFreeParcels)
{
    struct Case {
        const char* name;
        const char* rows; // MIKTAR, MALFAZLASI, BILESENOZELFIYAT, ORAN, BILGIAMACLI
        double paid;
        double free;
        const char* expected;
    };
    // With MALFAZLASI 0 the free goods follow the free parcels: 3 pieces times 2 is 6. With
    // MALFAZLASI 1 they are given for each parcel, paid or free: 1 times (10 + 2) is 12. In the
    // last case K2 is the informational row, and K3 is missing from the result as well although it
    // is an ordinary component.
    const std::vector<Case> cases{
        {"free goods by quantity", "('K1', 3, 0, 'H', 0, 'H', 'P1')", 10, 2, "K1|30.000000|6.000000|99999"},
        {"free goods per parcel", "('K1', 3, 1, 'H', 0, 'H', 'P1')", 10, 2, "K1|30.000000|12.000000|99999"},
        // Nothing paid: the special price has no quantity to be rounded on, and nothing divides by it.
        {"free parcels only", "('K1', 3, 0, 'E', 100, 'H', 'P1')", 0, 2, "K1|0.000000|6.000000|99999"},
        // A component of free goods only has no quantity to share the price by.
        {"a component of free goods only", "('K1', 0, 1, 'E', 100, 'H', 'P1')", 10, 2, "K1|0.000000|12.000000|99999"},
        {"an informational row ends the parcel",
         "('K1', 1, 0, 'H', 0, 'H', 'P1'), ('K2', 1, 0, 'H', 0, 'E', 'P1'), ('K3', 1, 0, 'H', 0, 'H', 'P1')", 1, 0,
         "K1|1.000000|0.000000|99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recipe is emptied before each case, because the cases share parcel P1 and rows left
        // from the previous one would add components of their own.
        Exec(Ornek, u"DELETE FROM TBLSTOKKOLI; INSERT INTO TBLSTOKKOLI (BILESENSTOK_KODU, MIKTAR, MALFAZLASI,"
                    " BILESENOZELFIYAT, ORAN, BILGIAMACLI, KOLISTOK_KODU) VALUES %1"_s.arg(QLatin1String(c.rows)));
        auto order = Make(TAltFat::afSSip, {}, u"C1"_s);
        order->Flagler.Include(TFlag::fgInMemory);
        order->KarmaKoliIsle(Parcel(c.paid, c.free, 100), true, TAltFat::afSSip);
        EXPECT_EQ(Components(*order), c.expected);
    }
}

TEST_F(ParcelLines, AComponentFromAnOrderIsLinkedToTheOrdersOwnComponentLine)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLSTOKKOLI (KOLISTOK_KODU, BILESENSTOK_KODU, MIKTAR) VALUES ('P1', 'K1', 2);
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                DEPO_KODU, SIRA, STRA_SIPKONT, STHAR_GCMIK2, STHAR_TARIH, L_YEDEK9)
        VALUES ('P1', 'O1', '6', 'C', 'I', 'C1', 0, 1, 1, 1, 5, '2024-03-01', -1);
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                DEPO_KODU, SIRA, STRA_SIPKONT, STHAR_GCMIK, STHAR_TARIH, STHAR_SIP_TURU, L_YEDEK9)
        SELECT 'K1', 'O1', '6', 'C', 'I', 'C1', 0, 1, 2, 2, 10, '2024-03-01', 'S', INCKEYNO FROM TBLSIPATRA
        WHERE STOK_KODU = 'P1')"_s);
    auto waybill = Make(TAltFat::afSIrs, u"W1"_s, u"C1"_s);
    waybill->Flagler.Include(TFlag::fgInMemory);
    TGnlKalem parcel = Parcel(5, 0, 0);
    parcel.STra_SIPNUM = u"O1"_s;
    parcel.STra_SIPKONT = 1;
    waybill->KarmaKoliIsle(parcel, true, TAltFat::afSSip);
    // This is an ASSERT because the next line takes the first line by reference, which a document
    // without lines could not give.
    ASSERT_EQ(waybill->Kalemler()->KalemAdedi(), 1);
    const TGnlKalem& component = *waybill->Kalemler()->GetKalem(0);
    EXPECT_EQ(component.STra_SIPNUM, u"O1"_s);
    EXPECT_EQ(component.STra_SIPKONT, 2);
    EXPECT_EQ(component.STra_GCMIK, 10);
}

TEST_F(ParcelLines, TheLastComponentTakesUpWhatRoundedSharesLeaveOfTheParcel)
{
    // Three components of a third each: each share rounds to 3.33 of the parcel's 10.
    Exec(Ornek, uR"(
        INSERT INTO TBLSTOKKOLI (KOLISTOK_KODU, BILESENSTOK_KODU, MIKTAR, BILESENOZELFIYAT, ORAN)
        VALUES ('P1', 'K1', 3, 'E', 33.33333333), ('P1', 'K2', 3, 'E', 33.33333333), ('P1', 'K3', 3, 'E', 33.33333333);
        INSERT INTO TBLSIPATRA (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_GCKOD, STHAR_BGTIP, STHAR_ACIKLAMA, SUBE_KODU,
                                DEPO_KODU, SIRA, STHAR_GCMIK2, STHAR_BF, STHAR_TARIH, L_YEDEK9)
        VALUES ('P1', 'O1', '6', 'C', 'I', 'C1', 0, 1, 1, 1, 10, '2024-03-01', -1))"_s);
    auto order = Make(TAltFat::afSSip, u"O1"_s, u"C1"_s);
    // Amounts are kept to two decimals here. That is what leaves a remainder: three shares of 3.33
    // make 9.99, and the missing 0.01 has to go to the last component.
    order->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
    // The entry screen's line dataset, standing on the parcel row; the screen posts each row it is handed and
    // keeps the component it was handed among its lines.
    data::TXQuery screen;
    screen.SetTableName(u"TBLSIPATRA"_s);
    screen.SetMasterFields(QStringList{u"INCKEYNO"_s});
    screen.RecSQL(u"SELECT * FROM TBLSIPATRA WHERE FISNO = 'O1'"_s);
    TGnlKalem parcel = Parcel(1, 0, 10);
    // The parcel line needs the key of the stored row, as the database chose it during the insert
    // and the components refer to it.
    parcel.IncKeyNo = static_cast<std::int32_t>(screen.FieldByName(u"INCKEYNO"_s).AsInteger());
    // The parcel row is put into edit state before the call, so the callback has something to post
    // even while no component has been handed over.
    screen.Edit();
    TGnlKalem current;
    TGnlKalem before;
    TGnlKalem* active = nullptr;
    bool editing = false;
    bool transaction = false;
    // An empty stock code in current means that no component has been filled in yet, so the row is
    // only posted. Otherwise the line is prepared first, then written to the dataset, then posted,
    // and only then added to the document's lines from the posted row. The lambda captures locals
    // by reference, so it may be called only while this test's variables live.
    order->Kalemler()->OnKalemEkleDuzeltEditEnter = [&](void*) {
        if (!current.STra_KOD.isEmpty()) {
            order->KalemiHazirla(&current, &order->Ust, &order->Ust, false);
            KalemHareketYaz(screen, current, prm);
        }
        screen.Post();
        if (!current.STra_KOD.isEmpty())
            order->Kalemler()->KalemEkleDuzelt(&current, &screen, true);
    };
    // The current line passed here is the same object the callback reads, and screen is the same
    // dataset; that is how each component reaches the callback. Editing must be false again when
    // the parcel is done.
    order->KarmaKoliIsle(parcel, false, TAltFat::afSSip, editing, transaction, current, before, active, &screen);
    EXPECT_FALSE(editing);
    // L_YEDEK9 > 0 leaves the parcel row with its -1 out. The three amounts add up to the parcel's
    // 10.00 exactly.
    EXPECT_EQ(Text(Ornek, u"SELECT STOK_KODU, CAST(STHAR_GCMIK * STHAR_BF AS DECIMAL(10,2)) FROM TBLSIPATRA"
                          " WHERE L_YEDEK9 > 0 ORDER BY STOK_KODU"_s),
              "K1|3.33\nK2|3.33\nK3|3.34");
}

TEST_F(ParcelLines, AParcelGoesWhole)
{
    // The last argument of AddLine is the line's key. P1 has key 7 and K1 and K2 carry it in
    // Koli_Inc, while K3 carries no parcel key and so belongs to no parcel.
    auto doc = Make(TAltFat::afSIrs);
    AddLine(*doc, "P1", 0, 7).KoliStok = true;
    AddLine(*doc, "K1", 3, 8).Koli_Inc = 7;
    AddLine(*doc, "K2", 3, 9).Koli_Inc = 7;
    AddLine(*doc, "K3", 1, 10);

    // Cutting one component marks the parcel line and every component; other lines stay.
    doc->MarkParcelForDeletion(2);
    std::string marked;
    for (const TGnlKalem* k : doc->Kalemler()->KlmList())
        marked += KalemFlagVar(k->KalemFlag, TKalemFlg::kfSil) ? "x" : "-";
    EXPECT_EQ(marked, "xxx-");

    // The marks are cleared first, so that the deletion below is decided by the parcel key and not
    // by flags left from the marking. It starts from the parcel line at index 0.
    for (TGnlKalem* k : doc->Kalemler()->KlmList())
        k->KalemFlag = 0;
    doc->KarmaKoliSil(0);
    ASSERT_EQ(doc->Kalemler()->KalemAdedi(), 1);
    EXPECT_EQ(doc->Kalemler()->GetKalem(0)->STra_KOD, u"K3"_s);
}

TEST_F(ParcelLines, AnAssortmentLineBecomesOneLinePerVariantAndGoesAsAWhole)
{
    session->SetEsnekYapVarMi(true);
    Set("FATURA", "ASORTISAHA", "1");
    // One set holds one red 38, two red 39 and one black 38, each with its own YAPKOD.
    Exec(Ornek, uR"(
        INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('AYK', 'Ayakkabi');
        INSERT INTO TBLSTOKASORTIYAPKOD (STOK_KODU, ASORTIKOD, AOZKOD, AOZDEGERKOD, BOZKOD, BOZDEGERKOD,
                                         ASORTI_MIKTAR, YAPKOD) VALUES
            ('AYK', 'SET1', 'RENK', 'KRM', 'BEDEN', '38', 1, 'Y1'), ('AYK', 'SET1', 'RENK', 'KRM', 'BEDEN', '39', 2, 'Y2'),
            ('AYK', 'SET1', 'RENK', 'SYH', 'BEDEN', '38', 1, 'Y4'))"_s);
    auto order = Make(TAltFat::afSSip, u"O1"_s, u"C1"_s);
    AddLine(*order, "K1", 1);
    AddLine(*order, "AYK");
    // Two sets of the red value only, at one price.
    order->AsortiKalemIsle(order->Kalemler()->GetKalem(1), u"SET1"_s, u"KRM"_s, 2, 7.5);
    std::string lines;
    for (const TGnlKalem* k : order->Kalemler()->KlmList())
        lines += k->STra_KOD.toStdString() + "/" + k->Yapkod.toStdString() + "/" + std::to_string(k->STra_GCMIK) + "/" +
                 std::to_string(k->Yed_Bf) + "/" + k->AsortiKod.toStdString() + " ";
    EXPECT_EQ(lines, "K1//1.000000/0.000000/ AYK/Y1/2.000000/7.500000/SET1 AYK/Y2/4.000000/7.500000/SET1 ");

    // Index 2 is the Y2 line; Y1 goes with it, leaving only K1.
    order->AsortiKalemSil(2);
    ASSERT_EQ(order->Kalemler()->KalemAdedi(), 1);
    EXPECT_EQ(order->Kalemler()->GetKalem(0)->STra_KOD, u"K1"_s);

    // A stock without the assortment's breakdown is refused.
    TGnlKalem& other = AddLine(*order, "K2");
    EXPECT_THROW(order->AsortiKalemIsle(&other, u"SET1"_s, {}, 1, 1), platform::Exception);
}

TEST_F(ParcelLines, ImportCostsRaiseThePricesByOneFactor)
{
    struct Case {
        const char* name;
        std::array<double, 6> costs;
        double goods;
        double price; // STra_NF and STra_BF
        double foreignPrice;
        double spread;
        const char* lastAmounts;
    };
    // The factor is 1 plus the spread costs over the goods value: 1 + 150 / 1000 = 1.15, so 50
    // becomes 57.5 and the foreign 10 becomes 11.5. With a goods value of 0 the prices stay as
    // they are, yet the 150 is still recorded as the spread amount.
    const std::vector<Case> cases{
        // The sixth expense is recorded but not spread.
        {"five of six expenses", {100, 50, 0, 0, 0, 30}, 1000, 57.5, 11.5, 150, "0 0 30"},
        {"a sixth expense only", {0, 0, 0, 0, 0, 30}, 1000, 50, 10, 0, "0 0 30"},
        {"no goods value", {100, 50, 0, 0, 0, 0}, 0, 50, 10, 150, "0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Make(TAltFat::afAFat);
        doc->Ust.Ithalat.Fob = 200;
        doc->Ust.Ithalat.TLFob = c.goods;
        doc->Ust.Ithalat.Kur = 5;
        // Names and amounts are matched by position, so the two unused expenses keep empty places
        // and Gümrük stays the sixth.
        doc->Ust.Ithalat.Masraf = {u"Navlun"_s, u"Sigorta"_s, u"Liman"_s, {}, {}, u"Gümrük"_s};
        doc->Ust.Ithalat.Tutar.assign(c.costs.begin(), c.costs.end());
        TGnlKalem& line = AddLine(*doc, "K1", 20);
        line.STra_DOVTIP = 1;
        // The foreign price 10 at the rate 5 gives the 50 that the checks below start from.
        line.STra_DOVFIAT = 10;
        line.STra_KDV = 18;
        // The backup has to be taken before the costs are spread, since the new prices are written
        // to the backup lines, which GetYedekKalem returns.
        doc->Kalemler()->KalemBackUp();
        doc->Ithalat_Dagit();

        const TGnlKalem& priced = *doc->Kalemler()->GetYedekKalem(0);
        EXPECT_DOUBLE_EQ(priced.Yed_Bf, 50);
        EXPECT_DOUBLE_EQ(priced.STra_NF, c.price);
        EXPECT_DOUBLE_EQ(priced.STra_BF, c.price);
        EXPECT_DOUBLE_EQ(priced.STra_DOVFIAT, c.foreignPrice);
        EXPECT_EQ(priced.STra_KDV, 0);
        // The current line keeps its own price.
        EXPECT_EQ(doc->Kalemler()->GetKalem(0)->STra_DOVFIAT, 10);
        EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[0], c.spread);
        EXPECT_EQ(doc->Ust.BrutTutar, c.goods);
        EXPECT_EQ(doc->Ust.GenelToplam, c.goods);
        EXPECT_EQ(doc->Ust.DovizTut, 200);
        EXPECT_EQ(doc->Ust.DovizTip, 1);
        EXPECT_EQ(doc->Ek.Acik[3], u"5"_s);
        // Names are joined by blanks in groups of three, empty ones included. The second group has
        // two empty names before Gümrük, hence its two leading blanks; the last three amounts are
        // joined the same way.
        EXPECT_EQ(doc->Ek.Acik[4], u"Navlun Sigorta Liman"_s);
        EXPECT_EQ(doc->Ek.Acik[5], u"  Gümrük"_s);
        EXPECT_EQ(doc->Ek.Acik[7], QLatin1String(c.lastAmounts));
    }
}

} // namespace
