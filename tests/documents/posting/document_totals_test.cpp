// The totals of a document on the embedded server: discounts, VAT per rate, special consumption tax, gold,
// withholding, due dates, VAT exemption, currency lines and the computed extra costs.
#include "documents/lines/document.h"
#include "documents/posting/document_lines.h"
#include "transfer/company_fixture.h"

#include "core/binary_tree.h"
#include "core/session_interface.h"
#include "data/query.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

const QString Ornek = u"ORNEK"_s;

// The tests share one path: set the parameters and switches, make a document, add lines, then run
// ToplamOlustur. Header totals are read from Ust and the computed values of a line mostly from its
// backup copy. Withholding is a separate step that needs the VAT already totalled, so
// TevkifatOlustur comes after ToplamOlustur.
class DocumentTotals : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    // Parameters go in through the constructor, so a test fills prm before it calls this. Amounts
    // and prices, local and currency, are set to two decimals, which the cent-exact expectations
    // rely on. The fixed date is set before any line is added because AddLine copies it to the
    // line.
    std::unique_ptr<TGnlFat> Make(TAltFat kind = TAltFat::afSFat)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstDovTutar)] = 2;
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstDovFiyat)] = 2;
        doc->Ust.KDV_Dahilmi = false;
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 5, 10);
        return doc;
    }
    // The reference is to the line held by the document, not to the one passed in, so what a test
    // changes on it before ToplamOlustur enters the totals.
    static TGnlKalem& Add(TGnlFat& doc, double quantity, double price, double vat = 0)
    {
        return posting_test::AddLine(doc, quantity, price, vat);
    }
    static const TGnlKalem& Backup(const TGnlFat& doc, int index) { return *doc.Kalemler()->GetYedekKalem(index); }
    void Set(const char* section, const char* key, const char* value = "")
    {
        // Section and key are joined by character 27 into one parameter name. A value set here
        // stays for the rest of the test, so cases that need a switch off must run before it.
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QString::fromUtf8(key),
                                       QString::fromUtf8(value));
    }
};

// Mode H applies the percentages one after the other: 100 x 0.90 x 0.95 = 85.50. Mode X divides
// instead: 110 / 1.10 = 100.00, where H gives 99.00 for the same price. With the flat switch the
// percentages are added first: 100 less 15% = 85.00.
TEST_F(DocumentTotals, DiscountsCascadeAddUpOrDivideByTheMode)
{
    struct Case {
        const char* mode;
        bool flat;
        double price;
        double first;
        double second;
        double net;
    };
    // The flat switch stays on once set, so its case comes last.
    for (const Case& c : {Case{"H", false, 100, 10, 5, 85.50}, Case{"H", false, 110, 10, 0, 99.00},
                          Case{"X", false, 110, 10, 0, 100.00}, Case{"H", true, 100, 10, 5, 85.00}}) {
        if (c.flat)
            Set("FATURA", "KADEMESIZISKONTO");
        prm.Isk_Farkli_Hesap = QChar::fromLatin1(c.mode[0]);
        auto doc = Make();
        TGnlKalem& line = Add(*doc, 1, c.price);
        line.STra_SatIsk = c.first;
        line.STra_SatIsk2 = c.second;
        doc->ToplamOlustur(true, false);
        EXPECT_DOUBLE_EQ(Backup(*doc, 0).STra_NF, c.net) << c.mode << c.flat << c.price;
        // The line discount total is what separates gross from net, while the gross total below
        // stays at the undiscounted price.
        EXPECT_DOUBLE_EQ(doc->Ust.Sat_IskT, c.price - c.net) << c.mode << c.flat << c.price;
        EXPECT_DOUBLE_EQ(doc->Ust.BrutTutar, c.price);
    }
}

TEST_F(DocumentTotals, ADiscountExemptLineKeepsItsPrice)
{
    auto doc = Make();
    TGnlKalem& line = Add(*doc, 2, 50);
    line.STra_SatIsk = 10;
    // This mark shields the line from both its own 10% and the document's 5%, so 2 x 50 stays at
    // 100 and no discount amount is recorded anywhere.
    line.IskontoMuaf = u'1';
    doc->Ust.Gen_Isk[0].Oran = 5;
    doc->ToplamOlustur(true, false);
    EXPECT_EQ(doc->Ust.Sat_IskT, 0);
    EXPECT_EQ(doc->Ust.Gen_Isk[0].Tutar, 0);
    EXPECT_EQ(Backup(*doc, 0).ToplamIsk, 0);
    EXPECT_DOUBLE_EQ(doc->Ust.GenelToplam, 100);
}

TEST_F(DocumentTotals, VatIsKeptPerRateInSevenSlotsAndAnEighthRateIsRecorded)
{
    auto doc = Make();
    Add(*doc, 10, 100, 18);
    doc->ToplamOlustur(true, false);
    EXPECT_DOUBLE_EQ(doc->Ust.KDVDetay[0].Oran, 18);
    EXPECT_DOUBLE_EQ(doc->Ust.KDVDetay[0].Deger, 180);
    EXPECT_DOUBLE_EQ(doc->Ust.KDVDetay[0].Matrah, 1000);
    EXPECT_DOUBLE_EQ(doc->Ust.KDV, 180);
    EXPECT_DOUBLE_EQ(doc->Ust.GenelToplam, 1180);
    EXPECT_FALSE(doc->YerBulunmayanKdvOrani.has_value());

    auto many = Make();
    // The first seven rates fill slots 0 to 6 in the order of the lines, which puts rate 3 in the
    // last slot. Rate 4 finds no room and is reported through YerBulunmayanKdvOrani.
    for (double rate : {1, 8, 10, 18, 20, 2, 3, 4})
        Add(*many, 1, 100, rate);
    many->ToplamOlustur(true, false);
    EXPECT_DOUBLE_EQ(many->Ust.KDVDetay[6].Oran, 3);
    ASSERT_TRUE(many->YerBulunmayanKdvOrani.has_value());
    EXPECT_DOUBLE_EQ(*many->YerBulunmayanKdvOrani, 4);
    // The VAT total holds only what the slots hold: 1 + 8 + 10 + 18 + 20 + 2 + 3 = 62. The 4.00 of
    // the eighth rate is not in it.
    EXPECT_DOUBLE_EQ(many->Ust.KDV, 62);
}

TEST_F(DocumentTotals, SpecialConsumptionTaxInsideAVatInclusivePriceAndGoldWorkmanship)
{
    Set("STOK", "OTV");
    auto doc = Make();
    doc->Ust.KDV_Dahilmi = true;
    TGnlKalem& line = Add(*doc, 1, 125);
    line.OtvFlag = 1;
    // A negative entry is taken as an amount of 25 contained in the price: 125 splits into 100 net
    // and 25 tax, and the grand total returns to 125.
    line.Otvtut = -25;
    doc->ToplamOlustur(true, false);
    EXPECT_DOUBLE_EQ(Backup(*doc, 0).Stra_Otv, 25);
    EXPECT_DOUBLE_EQ(Backup(*doc, 0).STra_NF, 100);
    EXPECT_DOUBLE_EQ(doc->Ust.OTV, 25);
    EXPECT_DOUBLE_EQ(doc->Ust.GenelToplam, 125);

    // No rate for the gold's currency: the whole net amount of 100.00 is workmanship.
    prm.Altin = u'E';
    auto gold = Make();
    TGnlKalem& bar = Add(*gold, 1, 100, 18);
    bar.BrCevrim[2] = 2;
    bar.DOVTIP = 99;
    gold->ToplamOlustur(true, false);
    EXPECT_DOUBLE_EQ(gold->Ust.KDV, 18);
}

// The amount withheld is kept as a negative extra cost in Fat_AltM[1]. The first part takes one
// share for the whole document, the second a share for each line from its own code.
TEST_F(DocumentTotals, WithholdingTakesTheShareOfTheVat)
{
    Exec(Ornek, uR"(
        DELETE FROM TBLTEVKIFATKOD;
        INSERT INTO TBLTEVKIFATKOD (OZELKOD, PAY, PAYDA, D_YEDEK7, I_YEDEK3) VALUES
            ('X', 5, 0, NULL, 1), ('A', 9, 10, '2024-05-10', 7))"_s);
    // Neither a document without a code nor code X, whose divisor is 0, gives a usable share. Both
    // end at 9/10 of the VAT: 180 x 0.9 = 162.
    for (QChar kod2 : {QChar(), QChar(u'X')}) {
        auto doc = Make();
        doc->Ust.Kod2 = kod2;
        Add(*doc, 10, 100, 18);
        doc->ToplamOlustur(true, false);
        doc->TevkifatOlustur(false);
        EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[1], -162) << QString(kod2).toStdString();
    }

    // Per line: a code ends on its D_YEDEK7 day.
    Set("FATURA", "SATIRBAZITEVKIFAT");
    for (int day : {10, 9}) {
        auto doc = Make();
        // The per-line calculation looks up the codes in this query, so it is assigned before the
        // totals and the withholding run.
        doc->TevkifatQ = TevkifatKodSorgusu();
        TGnlKalem& line = Add(*doc, 10, 100, 18);
        line.TDKod2 = u"A"_s;
        // The line's own date decides, as the document stays on the 10th in both passes. On the
        // 10th the code has already ended and gives 0; on the 9th it still gives -162.
        line.STra_TAR = platform::TDateTime::FromDate(2024, 5, day);
        doc->ToplamOlustur(true, false);
        doc->TevkifatOlustur(false);
        const double expected = day == 10 ? 0 : -162;
        EXPECT_DOUBLE_EQ(Backup(*doc, 0).KalemDetay.STHAR_TEVKIFAT, expected) << day;
        EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[1], expected) << day;
    }
}

TEST_F(DocumentTotals, DueDatesSpreadTheTotalAndAverageTheirDays)
{
    auto doc = Make();
    // The three amounts act as weights: equal ones split the total of 100 into equal parts. Cents
    // that do not divide go to the first date, hence 33.34 + 33.33 + 33.33.
    doc->VadeTopAktar({{u"10.06.2024"_s, 100}, {u"10.07.2024"_s, 100}, {u"10.08.2024"_s, 100}});
    doc->Ust.GenelToplam = 100;
    doc->VadeBolumleriDagit();
    std::vector<double> spread;
    for (int i = 0; i < doc->VadeTop->Count(); ++i)
        spread.push_back(static_cast<TVadeProje*>(doc->VadeTop->GetRecords(i))->Tutar);
    EXPECT_EQ(spread, (std::vector<double>{33.34, 33.33, 33.33}));
    // Days are counted from the document date: 10 May to 10 June is 31.
    EXPECT_EQ(static_cast<TVadeProje*>(doc->VadeTop->GetRecords(0))->VadeGunu, 31);

    doc->Ust.Bolor[0] = 100;
    doc->Ust.Gunler[0] = 30;
    doc->Ust.Bolor[1] = 300;
    doc->Ust.Gunler[1] = 60;
    // The average is weighted by amount: (100 x 30 + 300 x 60) / 400 = 52.5, which rounds up to
    // 53.
    EXPECT_EQ(doc->OrtalamaVadeGunu(), 53);
    // The change is made on the document's own Prm because the document already exists. With the
    // value 'E' no average is given.
    doc->Prm.vade_gun = u'E';
    EXPECT_EQ(doc->OrtalamaVadeGunu(), 0);
    // The number is padded with blanks to a fixed width before the project code.
    EXPECT_EQ(TGnlFat::VadeProjeKey(1000, u"P1"_s), u"1000             P1"_s);
}

// One document can write a due row for each of two customers. The rows share their order number,
// days and amount but differ in FKOD and CKOD, so the second insert must add a row and not
// overwrite the first.
TEST_F(DocumentTotals, ACounterpartDueRowLeavesTheDocumentsOwnRow)
{
    Exec(Ornek, u"DELETE FROM TBLFATUVADE"_s);
    auto doc = Make(TAltFat::afSFat);
    doc->Ust.FatIrs_No = u"A00000000000001"_s;
    doc->Ust.Cari.Kod = u"C1"_s;
    doc->Ust.TesCari.Kod = u"C2"_s;
    doc->Flagler.Include(TFlag::fgTransIrs);
    data::TXQuery q;
    TFatuVade row;
    row.SiraNo = 1;
    row.OdemeGun = 30;
    row.Tutar = 118.12;
    ASSERT_TRUE(doc->FatuVadeInsert(q, row, false));
    // With true the row is written for the counterpart: the customer comes from TesCari and FKOD
    // becomes 3 where the document's own row has 1.
    ASSERT_TRUE(doc->FatuVadeInsert(q, row, true));
    EXPECT_EQ(Text(Ornek, u"SELECT FKOD, CKOD, SIRANO, ODEMEGUNU, TUTAR FROM TBLFATUVADE ORDER BY FKOD"_s),
              "1|C1|1|30|118.12000000\n3|C2|1|30|118.12000000");
}

// The limit is compared with the net total of the group, not with a single price. 12 x 100 = 1200
// exceeds 1000 and the rate drops to 0; 6 x 100 = 600 stays below it and keeps 18%, which gives
// 108.
TEST_F(DocumentTotals, AnExemptionGroupOverItsLimitLosesItsVat)
{
    // The first setting names the line field that forms the groups. The second carries the limit,
    // with the group's code as the end of its key.
    Set("FATURA", "KDVISTISNASAHA", "GRUP");
    Set("FATURA", "KDVISTISNA_G1", "1000");
    for (double quantity : {12.0, 6.0}) {
        auto doc = Make();
        TGnlKalem& line = Add(*doc, quantity, 100, 18);
        line.STOK_GRKOD = u"G1"_s;
        doc->ToplamOlustur(true, false);
        const double rate = quantity == 12 ? 0 : 18;
        // The rate has to change on the line and on its backup alike, or the two would disagree
        // about the VAT.
        EXPECT_EQ(doc->Kalemler()->GetKalem(0)->STra_KDV, rate) << quantity;
        EXPECT_EQ(Backup(*doc, 0).STra_KDV, rate) << quantity;
        EXPECT_DOUBLE_EQ(doc->Ust.KDV, quantity == 12 ? 0 : 108) << quantity;
        // FindRecord also moves to the record it finds, so it must succeed before CurrentRecord is
        // read. The group's net total is kept whether or not the limit was passed.
        ASSERT_TRUE(doc->KdvTop->FindRecord(u"G1"_s));
        EXPECT_DOUBLE_EQ(static_cast<TKdvOzelRec*>(doc->KdvTop->CurrentRecord())->NetToplam, quantity * 100);
    }
}

// The three lines are a currency line with an amount discount, an 'E' line that counts negatively
// in currency, and a line without currency. Their currency prices are put on the backup lines,
// while the lines keep their local prices for the local total.
TEST_F(DocumentTotals, CurrencyLinesEnterTheCurrencyPassAtTheirCurrencyPrices)
{
    auto doc = Make();
    TGnlKalem& line = Add(*doc, 1, 10);
    line.STra_DOVTIP = 1;
    line.STra_DOVFIAT = 2;
    line.Isk_Flag = TIskTipi::itTutar;
    line.STra_SatIsk = 1;
    TGnlKalem& amount = Add(*doc, 1, 250);
    amount.STra_HTUR = u'E';
    amount.STra_DOVTIP = 1;
    amount.STra_DOVFIAT = 50;
    Add(*doc, 1, 30);
    // The backup is taken first because the conversion's results are read from it.
    doc->Kalemler()->KalemBackUp();
    doc->DovizBilgileriniAktifParaSistemineCevir(doc.get());
    // The discount is scaled by the ratio of the two prices: 1 x 2 / 10 = 0.2. That leaves a
    // currency net price of 2 - 0.2 = 1.8 below.
    EXPECT_DOUBLE_EQ(Backup(*doc, 0).STra_SatIsk, 0.2);
    EXPECT_DOUBLE_EQ(Backup(*doc, 1).STra_BF, -50);
    EXPECT_DOUBLE_EQ(Backup(*doc, 2).Yed_Bf, 0);

    doc->ToplamOlustur(true, false);
    EXPECT_DOUBLE_EQ(doc->Kalemler()->GetKalem(0)->KalemDetay.STHAR_DOVNF, 1.8);
    // The gross currency total is 2 - 50 + 0 = -48. The local total adds the same 'E' line with a
    // plus: 10 - 1 + 250 + 30 = 289.
    EXPECT_DOUBLE_EQ(doc->Ust.DovizBrutToplam, -48);
    EXPECT_DOUBLE_EQ(doc->Ust.GenelToplam, 289);

    // Without a currency line all four currency totals must stay at exactly 0.
    auto local = Make();
    Add(*local, 1, 10);
    local->ToplamOlustur(true, false);
    EXPECT_EQ(local->Ust.DovizBrutToplam, 0);
    EXPECT_EQ(local->Ust.DovizKdvTut, 0);
    EXPECT_EQ(local->Ust.DovizOtvTut, 0);
    EXPECT_EQ(local->Ust.DovizTut, 0);
}

TEST_F(DocumentTotals, ExtraCostsFromTheInsuranceFundAndTheRegionDifference)
{
    prm.FAT_ALTM2_VARMI = u'E';
    prm.FAT_ALTM2_HESAPLANSI = u'E';
    prm.FON_BRUT_NET = u'N';
    prm.SIGORTA_FON_ORANI = 2;
    auto fund = Make();
    Add(*fund, 500, 10);
    fund->ToplamOlustur(true, false);
    // The rate works per thousand: 500 x 10 = 5000, and 5000 x 2 / 1000 = 10.
    EXPECT_DOUBLE_EQ(fund->Ust.Fat_AltM[1], 10);

    // The fund settings write to the same Fat_AltM[1] as the region difference, so they are
    // cleared before the next part.
    prm = {};
    prm.ISKONTO5_HESAPLANSI = u'E';
    prm.ISKONTO5_TANIM = u"Nakliye-bolge"_s;
    prm.FAT_ALTM1_HESAPLANSI = u'E';
    // Transport 80.00 against a region difference of 50.00; then 30.00 against the same 50.00.
    for (double katsayi : {8.0, 3.0}) {
        auto doc = Make();
        doc->Ust.Cari.NAKLIYE_KATSAYISI = katsayi;
        TGnlKalem& line = Add(*doc, 10, 20);
        line.ST_NAKT = 1;
        line.ST_BRAGIR = 1;
        line.BolgFarr = 5;
        doc->ToplamOlustur(true, false);
        EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[0], katsayi * 10) << katsayi;
        // The deduction is the smaller of transport and region difference: 80 against 50 takes 50,
        // 30 against 50 takes only 30. It can cancel the transport cost but not exceed it.
        EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[1], katsayi == 8 ? -50 : -30) << katsayi;
        if (katsayi == 8) {
            EXPECT_EQ(doc->Ust.Gen_Isk[2].Tutar, 0);
            EXPECT_EQ(doc->Ust.Gen_Isk[2].Oran, 0);
        }
    }
}

} // namespace

namespace {

TEST_F(DocumentTotals, ResettingWithholdingClearsTheCodesOfTheLines)
{
    Set("FATURA", "SATIRBAZITEVKIFAT");
    Exec(Ornek, u"DELETE FROM TBLTEVKIFATKOD; INSERT INTO TBLTEVKIFATKOD (OZELKOD, PAY, PAYDA) VALUES ('A', 5, 10)"_s);
    auto doc = Make();
    doc->TevkifatQ = TevkifatKodSorgusu();
    Add(*doc, 10, 100, 18).TDKod2 = u"A"_s;
    doc->ToplamOlustur(true, false);
    doc->TevkifatOlustur(false);
    // The code's share is 5/10, so half of the VAT of 180 is withheld.
    EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[1], -90);
    // Passing true undoes the withholding instead of computing it. Amount, collected records and
    // codes all go, on the lines and on their backups, so that a later run does not find the old
    // code again.
    doc->TevkifatOlustur(true);
    EXPECT_EQ(doc->Ust.Fat_AltM[1], 0);
    EXPECT_EQ(doc->TevkifatTop->Count(), 0);
    EXPECT_TRUE(doc->Kalemler()->GetKalem(0)->TDKod2.isEmpty());
    EXPECT_TRUE(Backup(*doc, 0).TDKod2.isEmpty());
    EXPECT_EQ(Backup(*doc, 0).KalemDetay.STHAR_TEVKIFAT, 0);

    // Under the limit nothing is withheld.
    doc->Prm.FAT_ALT_LIMIT = 2000;
    // Only this new line has a code now. Its VAT of 0.18 would give 0.09 withheld, but the
    // document's total of 1181.18 is under the limit of 2000.
    Add(*doc, 1, 1, 18).TDKod2 = u"A"_s;
    doc->ToplamOlustur(true, false);
    doc->TevkifatOlustur(false);
    EXPECT_EQ(doc->Ust.Fat_AltM[1], 0);
}

TEST_F(DocumentTotals, TransportSupportTakesTheOrdersCostsPerUnitOfWeight)
{
    Exec(Ornek, uR"(
        DELETE FROM TBLSIPAMAS;
        INSERT INTO TBLSIPAMAS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, FAT_ALTM1, FAT_ALTM2, TOPLAM_MIK) VALUES
            (0, '6', 'S1', 'C1', 100, 40, 50), (0, '6', 'S0', 'C1', 100, 40, 0))"_s);
    auto doc = Make();
    doc->Ust.Cari.Kod = u"C1"_s;
    // The starting values of 7 show whether the call overwrites the costs: a sales invoice
    // replaces them, the purchase invoice at the end keeps them.
    doc->Ust.Fat_AltM = {7, 7};
    // The three lines stand for an order with a quantity, one whose quantity of 0 must not be
    // divided by, and a line without an order.
    for (const char* order : {"S1", "S0", ""}) {
        TGnlKalem& line = Add(*doc, 10, 5);
        line.STra_SIPNUM = QString::fromLatin1(order);
        line.ST_BRAGIR = 2;
        line.ST_NAKT = 1;
    }
    doc->NakliyeDestegi();
    // 10 units of 2 kg of an order of 50: 100/50 x 20 and 40/50 x 20; the order without a quantity adds nothing.
    EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[0], 40);
    EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[1], 16);
    // Under this switch the second cost becomes 0. The first stays at 40, not 80, so a repeated
    // call starts afresh and does not add to the earlier result.
    Set("FATURA", "NAKLIYEDESTEGI");
    doc->NakliyeDestegi();
    EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[0], 40);
    EXPECT_EQ(doc->Ust.Fat_AltM[1], 0);

    auto purchase = Make(TAltFat::afAFat);
    purchase->Ust.Fat_AltM = {7, 7};
    purchase->NakliyeDestegi();
    EXPECT_EQ(purchase->Ust.Fat_AltM[0], 7);
}

TEST_F(DocumentTotals, PostingAsksForStoredWaybillsSlipTypesAndCustomerPosting)
{
    Exec(Ornek, uR"(
        DELETE FROM TBLSTHAR;
        INSERT INTO TBLSTHAR (STOK_KODU, FISNO, IRSALIYE_NO, STHAR_FTIRSIP, STHAR_ACIKLAMA, SUBE_KODU) VALUES
            ('S1', 'F1', 'W1', 'E', 'C1', 0), ('S1', 'F2', 'W2', '1', 'C1', 0))"_s);
    struct Case {
        TAltFat kind;
        const char* number;
        bool stored;
    };
    // A waybill counts as stored only when its number and the row's STHAR_FTIRSIP both fit the
    // document's kind. W1 is stored as 'E' and answers the sales invoice alone; W2 is stored as
    // '1' and answers the sales waybill.
    for (const Case& c :
         {Case{TAltFat::afSFat, "W1", true}, Case{TAltFat::afAFat, "W1", false}, Case{TAltFat::afSIrs, "W2", true},
          Case{TAltFat::afSIrs, "W1", false}, Case{TAltFat::afASip, "W1", false}}) {
        auto doc = Make(c.kind);
        doc->Ust.FatIrs_No = QString::fromLatin1(c.number);
        doc->Ust.Cari.Kod = u"C1"_s;
        EXPECT_EQ(doc->GetIrsaliyeSaklanmis(), c.stored) << static_cast<int>(c.kind) << c.number;
    }
    EXPECT_TRUE(TGnlFat::SetOKCFisTip(u"FATURA"_s));
    // The slip type is compared with case, so the lower-case word is refused.
    EXPECT_FALSE(TGnlFat::SetOKCFisTip(u"fatura"_s));
    auto doc = Make();
    // This document has no lines and therefore no amount, which keeps it off the customer's
    // account until the switch allows documents without one.
    EXPECT_FALSE(doc->CariyeIslenecekMi());
    Set("FATURA", "TUTARSIZCAHAR");
    EXPECT_TRUE(doc->CariyeIslenecekMi());
    EXPECT_TRUE(doc->OkcEntegrasyonDisi());
    EXPECT_TRUE(Make(TAltFat::afSIrs)->GetIrsaliyeMi());
    EXPECT_FALSE(doc->GetIrsaliyeMi());
}

} // namespace

namespace {

// Each rate has VAT of 0.05, and 9/10 of it is 0.045, which rounds to 0.05. Two of those make
// 0.10, but 9/10 of the whole 0.10 is 0.09. The first rate gives up the extra cent and ends at
// 0.04, so the detail adds up to the withheld total.
TEST_F(DocumentTotals, TheFirstRateTakesWhatTheRoundedWithheldVatMisses)
{
    prm.TEV_KDV_KOD_DEGIS = u'E';
    auto doc = Make();
    Add(*doc, 1, 0.5, 10);
    Add(*doc, 1, 1, 5);
    doc->ToplamOlustur(true, false);
    // The rounding conflict arises only with a VAT total of 0.10, so the test stops here if that
    // is not met.
    ASSERT_DOUBLE_EQ(doc->Ust.KDV, 0.10);
    doc->TevkifatOlustur(false);
    EXPECT_DOUBLE_EQ(doc->Ust.Fat_AltM[1], -0.09);
    ASSERT_TRUE(doc->TevkifatKdvTop->FindRecord(TGnlFat::TevkifatKdvKey(10)));
    EXPECT_DOUBLE_EQ(static_cast<TTevkifatKdvDetay*>(doc->TevkifatKdvTop->CurrentRecord())->Tutar, -0.04);
    ASSERT_TRUE(doc->TevkifatKdvTop->FindRecord(TGnlFat::TevkifatKdvKey(5)));
    EXPECT_DOUBLE_EQ(static_cast<TTevkifatKdvDetay*>(doc->TevkifatKdvTop->CurrentRecord())->Tutar, -0.05);
}

} // namespace

namespace {

TEST_F(DocumentTotals, AVatTypedOnTheScreenReplacesTheComputedOne)
{
    struct Case {
        double screenVat;
        double screenTotal;
        double vat;
    };
    // The typed VAT is taken only when both the typed VAT and the typed total are filled. If
    // either is 0, the computed 180 stays. The grand total is rebuilt from the VAT that was
    // chosen.
    for (const Case& c : {Case{181, 1181, 181}, Case{0, 1181, 180}, Case{181, 0, 180}}) {
        auto doc = Make();
        Add(*doc, 10, 100, 18);
        TEkranToplamlari screen;
        screen.AktifPara = {c.screenVat, c.screenTotal};
        doc->ToplamOlustur(true, false, &screen);
        EXPECT_DOUBLE_EQ(doc->Ust.KDV, c.vat) << c.screenVat << c.screenTotal;
        EXPECT_DOUBLE_EQ(doc->Ust.GenelToplam, 1000 + c.vat) << c.screenVat << c.screenTotal;
    }
}

// What a voucher reads off a document before it makes its lines: the VAT detail brought in line with the VAT
// total, the net goods total, whether discounts get lines of their own, and for a depot or warehouse document the
// lines' description and the receiving branch's transfer account.
class VoucherValues : public DocumentTotals {
protected:
    // At 15 characters the number leaves 34 for the description after the blank, within the limit
    // of 50.
    const QString Numara = u"A00000000000012"_s;
};

TEST_F(VoucherValues, VatDetailTakesTheDifferenceOnItsFirstAmount)
{
    // Rate numbers start at 1 here. This is the rate the case without any amounts falls back to.
    session->SetKdvOranArr(1, 20);
    struct Case {
        const char* name;
        std::array<double, 3> rates, amounts;
        double kdv;
        std::array<double, 3> wantRates, wantAmounts;
    };
    // The correction goes to the first entry that has an amount, not simply to entry 0. In the
    // first case entry 0 is empty, so entry 1 drops from 180.01 to 180. In the second, 188.05 -
    // 188 = 0.05 is added to entry 0.
    const Case cases[] = {
        // The detail adds up to 0.01 more than the total: the first entry with an amount gives it back.
        {"over", {0, 18, 8}, {0, 180.01, 8}, 188, {0, 18, 8}, {0, 180, 8}},
        {"under", {18, 8, 0}, {180, 8, 0}, 188.05, {18, 8, 0}, {180.05, 8, 0}},
        // A difference below a cent once rounded leaves the detail alone.
        {"crumb", {18, 8, 0}, {0.1 + 0.2, 8, 0}, 8.3, {18, 8, 0}, {0.1 + 0.2, 8, 0}},
        // No entry has an amount: the first takes the company's first rate and the whole total.
        {"empty", {0, 0, 0}, {0, 0, 0}, 36, {20, 0, 0}, {36, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = Make();
        for (int i = 0; i < 3; ++i)
            doc->Ust.KDVDetay[i] = {c.rates[i], c.amounts[i], 0};
        doc->Ust.KDV = c.kdv;
        doc->KdvFarkiDuzelt();
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(doc->Ust.KDVDetay[i].Oran, c.wantRates[i]) << i;
            EXPECT_DOUBLE_EQ(doc->Ust.KDVDetay[i].Deger, c.wantAmounts[i]) << i;
        }
    }
}

// The discounts on lines, on free goods and on the document all come off: 1000 - 100 - 50 - 10 - 5
// = 835. The document discounts sit in slots 0 and 2, so an empty slot between them must not end
// the sum.
TEST_F(VoucherValues, NetGoodsTotalTakesEveryDiscountOff)
{
    auto doc = Make();
    doc->Ust.BrutTutar = 1000;
    doc->Ust.Sat_IskT = 100;
    doc->Ust.MFaz_IskT = 50;
    doc->Ust.Gen_Isk[0].Tutar = 10;
    doc->Ust.Gen_Isk[2].Tutar = 5;
    EXPECT_DOUBLE_EQ(doc->NetMalToplami(), 835);
}

TEST_F(VoucherValues, DiscountsGetTheirOwnLinesBySideAndReturn)
{
    struct Case {
        char satIsk, alisIsk;
        TFatTip tip;
        bool iadeSwitch;
        char yon;
        bool want;
    };
    // Side 'C' normally follows the sales setting and side 'G' the purchase setting. The switch
    // changes this only for returns, of either return type, on side 'C'; an ordinary invoice there
    // keeps following the sales setting.
    const Case cases[] = {
        {'E', 'H', TFatTip::ftAcik, false, 'C', true},
        {'E', 'H', TFatTip::ftAcik, false, 'G', false},
        {'H', 'E', TFatTip::ftAcik, false, 'G', true},
        {'E', 'H', TFatTip::ftIade, false, 'C', true},
        // A return on the outgoing side follows the incoming discount setting under the switch.
        {'E', 'H', TFatTip::ftIade, true, 'C', false},
        {'H', 'E', TFatTip::ftZIade, true, 'C', true},
        {'H', 'E', TFatTip::ftAcik, true, 'C', false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.satIsk << c.alisIsk << int(c.tip) << c.iadeSwitch << c.yon);
        session->Ent_F().Set_sat_isk_ent(QLatin1Char(c.satIsk));
        session->Ent_F().Set_alis_isk_ent(QLatin1Char(c.alisIsk));
        // A switch is on once present, so the cases without it come first.
        if (c.iadeSwitch)
            Set("FATURA", "ALISIADEISKENTEGRE");
        // The document's kind has to match the side being asked about: a sales invoice for 'C', a
        // purchase invoice for 'G'.
        auto doc = Make(c.yon == 'C' ? TAltFat::afSFat : TAltFat::afAFat);
        doc->Ust.Tipi = c.tip;
        EXPECT_EQ(doc->IskontolarAyriIslenir(QLatin1Char(c.yon)), c.want);
    }
}

TEST_F(VoucherValues, DescriptionNamesNumberAndKind)
{
    struct Case {
        TAltFat kind;
        char ambarAcik;
        const char* aciklama;
        const char* want;
    };
    // A typed description shows up in one case only: an outgoing warehouse document with the
    // parameter at 'E' and a text that is not empty. The parameter is set before Make because it
    // reaches the document through the constructor.
    const Case cases[] = {
        {TAltFat::afAmbarG, 'H', "TAMIR", "A00000000000012 AMB.GIR."},
        {TAltFat::afAmbarC, 'H', "", "A00000000000012 SARFIYAT"},
        {TAltFat::afAmbarC, 'E', "", "A00000000000012 SARFIYAT"},
        {TAltFat::afAmbarC, 'E', "BAKIM ATOLYESI", "A00000000000012 BAKIM ATOLYESI"},
        {TAltFat::afDepo, 'E', "BAKIM", "A00000000000012 TALEP FISI"},
        {TAltFat::afLokalDepo, 'H', "", "A00000000000012 TALEP FISI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        prm.Ambar_Acik_Kul = QLatin1Char(c.ambarAcik);
        auto doc = Make(c.kind);
        doc->Ust.FatIrs_No = Numara;
        doc->Ust.Aciklama = QString::fromLatin1(c.aciklama);
        EXPECT_EQ(doc->DepoAmbarMuhAciklama(), QString::fromLatin1(c.want));
    }
    prm.Ambar_Acik_Kul = u'E';
    auto doc = Make(TAltFat::afAmbarC);
    doc->Ust.FatIrs_No = Numara;
    // 15 + 1 + 40 = 56 characters are cut to 50.
    doc->Ust.Aciklama = QString(40, u'X');
    EXPECT_EQ(doc->DepoAmbarMuhAciklama().size(), 50);
}

TEST_F(VoucherValues, ReceivingBranchGivesItsTransferAccountOrStops)
{
    // The NULL flag of branch 8 has to read as 'H', the same as the flag written out for branch 7.
    Exec(Ornek, u"INSERT INTO TBLPARAM (SUBE_KODU, SAT_HES_KOD3, ALIS_HES_DET) VALUES (7, '153.07', 'H'),"
                u" (8, '153.08', NULL)"_s);
    auto doc = Make(TAltFat::afDepo);
    doc->Ust.GirisCikisKod = {7, 8};
    QString hesap;
    QChar detay;
    ASSERT_TRUE(doc->AlanSubeTransferHesabi(false, hesap, detay));
    EXPECT_EQ(hesap, u"153.07"_s);
    EXPECT_EQ(detay, u'H');
    ASSERT_TRUE(doc->AlanSubeTransferHesabi(true, hesap, detay));
    EXPECT_EQ(hesap, u"153.08"_s);
    EXPECT_EQ(detay, u'H') << "an empty flag counts as no detail";

    // Only the second entry changes, and true asks for that one. Branch 9 has no row, so the
    // caller gets false and the form one new warning; counting from the earlier size keeps older
    // messages out of the check.
    doc->Ust.GirisCikisKod = {7, 9};
    const auto before = form.Hatalar().size();
    EXPECT_FALSE(doc->AlanSubeTransferHesabi(true, hesap, detay));
    ASSERT_EQ(form.Hatalar().size(), before + 1);
    EXPECT_EQ(form.Hatalar().back().HataTip, THataTip::htIkaz);
    EXPECT_TRUE(form.Hatalar().back().Aciklama.startsWith(u"9 "_s));
}

} // namespace

// The general log setting alone writes no trace of the totals; the detail switch is needed as
// well. The same document is totalled twice, so the rows counted after the second run come from
// the switch and not from different data.
TEST_F(DocumentTotals, TheTotalsTraceTheirStepsOnlyWhenTheDetailedLogIsOn)
{
    session->SetLog_Tutulacak(u'E');
    const QString count = u"SELECT COUNT(*) FROM TBLVORELKLOG WHERE ANAHTAR = 'MAKECALC'"_s;
    auto doc = Make();
    doc->Ust.FatIrs_No = u"F1"_s;
    doc->Ust.Cari.Kod = u"C1"_s;
    Add(*doc, 2, 50);
    doc->ToplamOlustur(true, false);
    EXPECT_EQ(Value(Ornek, count), u"0"_s);

    Set("GENEL", "DETAYLOG");
    doc->ToplamOlustur(true, false);
    // At least 15 rows are expected, and the newest, found by the highest INCKEYNO, carries
    // message number 14 with the finished totals: 2 x 50 = 100 without VAT.
    EXPECT_GT(Value(Ornek, count).toInt(), 14);
    const QString last = Value(Ornek, u"SELECT TOP 1 LOGDATA FROM TBLVORELKLOG WHERE ANAHTAR = 'MAKECALC'"
                                      " ORDER BY INCKEYNO DESC"_s);
    EXPECT_TRUE(last.contains(u"Invoice:F1 Customer: C1 | LogMessage:14 BrutTutar:100 KDV:0 GenelToplam:100"_s))
        << last.toStdString();
}
