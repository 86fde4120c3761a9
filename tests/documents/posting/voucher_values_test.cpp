// What the invoice voucher reads off a document: the VAT detail brought in line with the VAT total, the net
// goods total and whether discounts get lines of their own.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/session_interface.h"
#include "documents/lines/information_form.h"

namespace {

using namespace documents;

class VoucherValues : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;

    std::unique_ptr<TGnlFat> Make(TAltFat kind = TAltFat::afSFat)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)] = 2;
        return doc;
    }
    void Set(const char* section, const char* key, const char* value)
    {
        session->PrgParam()->Set_Value(QLatin1String(section) + QChar(27) + QLatin1String(key), QLatin1String(value));
    }
};

TEST_F(VoucherValues, VatDetailTakesTheDifferenceOnItsFirstAmount)
{
    session->SetKdvOranArr(1, 20);
    struct Case {
        const char* name;
        std::array<double, 3> rates, amounts;
        double kdv;
        std::array<double, 3> wantRates, wantAmounts;
    };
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
            Set("FATURA", "ALISIADEISKENTEGRE", "");
        auto doc = Make(c.yon == 'C' ? TAltFat::afSFat : TAltFat::afAFat);
        doc->Ust.Tipi = c.tip;
        EXPECT_EQ(doc->IskontolarAyriIslenir(QLatin1Char(c.yon)), c.want);
    }
}

} // namespace
