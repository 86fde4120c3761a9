// The gate before posting: what each failed check tells the user, which checks stop the rest, and when the
// information form is shown.
#include "documents/lines/document.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/session_interface.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"

#include <QPushButton>
#include <QTimer>

namespace {

using namespace documents;

// Builds a document on a shared form, runs HesapOncesiKontroller on it and compares the messages
// the form collected, by text and order. The tests set prm before building the document that
// depends on it. Messages from runs that don't open the form pile up, so later checks look at the
// last entry or at those past a remembered count. When a run opens the form, a timer closes it
// from inside that call.
class PrePostingChecks : public transfer_test::CompanyFixture {
protected:
    THataForm form;
    PARAM prm;
    // Set by CloseWhenShown and not reset there, so a test that runs the checks twice clears it in
    // between.
    bool shown = false;

    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The form, when it opens, is closed as the user does; what it held stays readable through shown.
        QTimer::singleShot(0, &form, [this] { CloseWhenShown(); });
    }
    // Polls by re-arming a zero timer until the form is visible, then stops. The shots run when an
    // event loop runs, such as the one inside a check that opens the form; without the click that
    // check would not return. With the form as context object, a pending shot is dropped when the
    // form is destroyed.
    void CloseWhenShown()
    {
        if (form.isVisible()) {
            shown = true;
            // Copied before the click, because the form's list does not outlast a shown run: the
            // next run in the first test starts from an empty one.
            texts = Texts();
            form.TamamBtn->click();
            return;
        }
        QTimer::singleShot(0, &form, [this] { CloseWhenShown(); });
    }
    // A header that passes the checks under the default prm. Each test then spoils the one thing
    // it is about, such as clearing the official number or adding a line without a price.
    std::unique_ptr<TGnlFat> Invoice(TAltFat kind = TAltFat::afSFat)
    {
        auto doc = std::make_unique<TGnlFat>(&form, 0, nullptr, false, kind, prm);
        doc->Ust.Tipi = TFatTip::ftAcik;
        doc->Ust.FatIrs_No = QStringLiteral("F1");
        doc->Ust.Gib_Fatirs_No = QStringLiteral("GIB2024000000001");
        doc->Ust.Cari.Kod = QStringLiteral("C1");
        doc->Ust.Tarih = platform::TDateTime::FromDate(2024, 3, 10);
        return doc;
    }
    // Returns the line held by the document, not the local one, so a later edit of it is seen by
    // the next check. The order number S1 is preset so that the order check stays quiet until a
    // test clears it.
    static TGnlKalem& AddLine(TGnlFat& doc, const char* code, double price, const char* waybill = "",
                              platform::TDateTime waybillDate = {})
    {
        TGnlKalem line;
        line.STra_KOD = QLatin1String(code);
        line.STra_GCMIK = 1;
        line.STra_BF = price;
        line.STra_SIPNUM = QStringLiteral("S1");
        line.Irsaliyeno = QLatin1String(waybill);
        line.Irsaliyetar = waybillDate;
        doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
        return *doc.Kalemler()->SonKalem();
    }
    QStringList Texts() const
    {
        QStringList list;
        for (const THataKayit& item : form.Hatalar())
            list << item.Aciklama;
        return list;
    }
    QStringList texts;
};

TEST_F(PrePostingChecks, AZeroPriceIsReportedOnceAndInBatchInvoicingStopsAtOnceWithoutTheForm)
{
    prm.SF_FIAT0 = u'H';
    auto doc = Invoice();
    AddLine(*doc, "K1", 0, "W7");
    AddLine(*doc, "K2", 0, "W8");
    EXPECT_FALSE(doc->HesapOncesiKontroller(true, true, false, false, false, false));
    EXPECT_TRUE(shown);
    EXPECT_EQ(texts, QStringList{core::MesajGetir(1855, 1)});

    shown = false;
    // The poll ended with the first closing, so it has to be armed again before a second run.
    QTimer::singleShot(0, &form, [this] { CloseWhenShown(); });
    doc->Flagler.Include(TFlag::fgTopluFat);
    doc->Ust.Gib_Fatirs_No.clear(); // reported before the lines, yet no form opens
    EXPECT_FALSE(doc->HesapOncesiKontroller(true, true, false, false, false, false));
    // The missing official number and the price of K1. The 1855 of the first run is gone, and K2
    // adds nothing because the run stopped at K1.
    ASSERT_EQ(Texts().size(), 2);
    EXPECT_EQ(Texts().back(), core::MesajGetir(3353, 1).replace(QStringLiteral("%s"), QStringLiteral("W7")));
    // Lets the pending timer fire; without this the expectation below would hold even if the form
    // were open.
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);

    // A priced document, or zero prices allowed, passes.
    auto priced = Invoice();
    AddLine(*priced, "K1", 4);
    prm.SF_FIAT0 = u'E';
    auto allowed = Invoice();
    AddLine(*allowed, "K1", 0);
    for (TGnlFat* passing : {priced.get(), allowed.get()})
        EXPECT_TRUE(passing->HesapOncesiKontroller(true, false, false, false, false, false));
}

TEST_F(PrePostingChecks, WaybillsDatedAfterTheInvoiceAreReportedOnceAndTheOtherChecksGoOn)
{
    // The invoice is dated 10 March: W1 of 1 March is fine, while W2 and W3 of 12 March are both
    // late and still give a single 3819.
    auto doc = Invoice();
    const platform::TDateTime later = platform::TDateTime::FromDate(2024, 3, 12);
    AddLine(*doc, "K1", 4, "W1", platform::TDateTime::FromDate(2024, 3, 1));
    AddLine(*doc, "K2", 4, "W2", later);
    AddLine(*doc, "K3", 4, "W3", later);
    // A second failure of another kind, to show that neither one stops the other; the header's
    // message comes first.
    doc->Ust.Gib_Fatirs_No.clear();
    EXPECT_FALSE(doc->HesapOncesiKontroller(true, false, false, false, false, false));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Resmi Evrak Numarası Girilmelidir!"), core::MesajGetir(3819, 1)}));
    EXPECT_FALSE(shown);

    // Export invoices keep their waybills' dates.
    auto exported = Invoice();
    exported->Ust.Tipi = TFatTip::ftIhracat;
    AddLine(*exported, "K2", 4, "W2", later);
    EXPECT_TRUE(exported->HesapOncesiKontroller(true, false, false, false, false, false));
}

TEST_F(PrePostingChecks, AnOfferPassesAndAFailedRiskCheckStopsEverythingElse)
{
    prm.SF_FIAT0 = u'H';
    prm.MUSTERI_RISK_UYARISI = u'E';
    auto offer = Invoice(TAltFat::afSatTeklif);
    AddLine(*offer, "K1", 0);
    // A zero price and the risk warning are both in force here, and still the offer leaves no
    // message.
    EXPECT_TRUE(offer->HesapOncesiKontroller(true, true, true, true, false, false));
    EXPECT_TRUE(Texts().isEmpty());

    // C1 has no risk definition: only the risk check speaks, though the line's price is zero.
    auto doc = Invoice();
    AddLine(*doc, "K1", 0);
    EXPECT_FALSE(doc->HesapOncesiKontroller(true, false, false, false, false, false));
    // A single message proves the price check was not reached, since the zero price would have
    // added 1855.
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts().front().contains(core::MesajGetir(3203, 1))) << Texts().front().toStdString();
    // Told to skip the risk check, the price is what stops it.
    EXPECT_FALSE(doc->HesapOncesiKontroller(true, false, false, false, false, true));
    EXPECT_EQ(Texts().back(), core::MesajGetir(1855, 1));
}

TEST_F(PrePostingChecks, AnEInvoiceCustomersNumbersAreInItsSeriesAndOtherCustomersStayOutOfIt)
{
    prm.EFATUYGULANSIN = u'E';
    prm.EFATBIRIMKOD = QStringLiteral("EFA");
    struct Case {
        bool eInvoiceCustomer;
        const char* number;
        const char* gib;
        QStringList expected;
    };
    const QString own = QStringLiteral("EFatura Carisi İçin Belge Numarası EFA serisi ile başlamalıdır");
    const QString ownGib = QStringLiteral("EFatura Carisi İçin Resmi Belge Numarası EFA serisi ile başlamalıdır");
    const QString others = QStringLiteral("Bu Seri EFatura Carileri İçin Kullanılmaktadır!");
    for (const Case& c : {Case{true, "EFA2024000000001", "EFA2024000000001", {}},
                          Case{true, "F2024", "GIB2024000000001", {own, ownGib}},
                          Case{false, "EFA2024000000001", "GIB2024000000001", {others}},
                          Case{false, "F2024", "GIB2024000000001", {}}}) {
        auto doc = Invoice();
        // The cases share one form, so each looks past what was there before. The third starts at
        // 2, after the two messages of the second, and expects one more.
        const auto before = Texts().size();
        doc->Ust.Cari.EFaturaCari = c.eInvoiceCustomer;
        doc->Ust.FatIrs_No = QLatin1String(c.number);
        doc->Ust.Gib_Fatirs_No = QLatin1String(c.gib);
        AddLine(*doc, "K1", 4);
        EXPECT_EQ(doc->HesapOncesiKontroller(true, false, false, false, false, false), c.expected.isEmpty());
        EXPECT_EQ(Texts().mid(before), c.expected) << c.number;
    }
}

TEST_F(PrePostingChecks, ReturnCostsDepotsAndLinesWithoutOrders)
{
    session->SetLocal_Depo(u'E');
    auto purchase = Invoice(TAltFat::afAFat);
    purchase->Ust.Tipi = TFatTip::ftIade;
    TGnlKalem& line = AddLine(*purchase, "K1", 4);
    // With a depot given, the missing cost is what remains to report.
    line.DEPO_KODU = 1;
    EXPECT_FALSE(purchase->HesapOncesiKontroller(true, false, false, false, false, false));
    EXPECT_EQ(Texts(), QStringList{core::MesajGetir(1710, 1)});
    // Now the cost is filled in and the depot taken away, so the other check speaks. Its entry is
    // of type htIkaz, yet the result is still false.
    line.STra_IAF = 3;
    line.DEPO_KODU = 0;
    EXPECT_FALSE(purchase->HesapOncesiKontroller(true, false, false, false, false, false));
    EXPECT_EQ(Texts().back(), core::MesajGetir(3648, 1));
    EXPECT_EQ(form.Hatalar().back().HataTip, THataTip::htIkaz);

    // Where invoices must follow orders, each line without one is named; an order line passes.
    session->SetLocal_Depo(u'H');
    prm.FAT_SIPARIS_TAKIBI = u'E';
    prm.irsfatengelle = u'E';
    auto sale = Invoice();
    AddLine(*sale, "K1", 4);
    AddLine(*sale, "K2", 4).STra_SIPNUM.clear();
    AddLine(*sale, "K3", 4).STra_SIPNUM.clear();
    const auto before = Texts().size();
    EXPECT_FALSE(sale->HesapOncesiKontroller(true, false, false, false, false, false));
    // One message for K2 and one for K3, with the same text; unlike the zero price, this one
    // repeats per line.
    EXPECT_EQ(Texts().mid(before), (QStringList{core::MesajGetir(2067, 1), core::MesajGetir(2067, 1)}));
    // The same lines without orders pass once the type is ftMuhtelIf.
    sale->Ust.Tipi = TFatTip::ftMuhtelIf;
    EXPECT_TRUE(sale->HesapOncesiKontroller(true, false, false, false, false, false));
}

} // namespace
