// Exchange rates: the rate of a date from the daily rate table, and the dialog that asks for a currency and
// its rate.
#include "forms/buttons.h"
#include "forms/exchange_rate_dialog.h"
#include "forms/exchange_rates.h"
#include "forms/mask_edit.h"
#include "forms/radio_group.h"
#include "forms/vrn_edit.h"
#include "platform/date_text.h"

#include "base_form_fixture.h"
#include "embedded_company.h"

#include <QLineEdit>
#include <QTimer>
#include <functional>

using namespace forms;
using platform::TDateTime;

namespace {

// The shared date of the dialog tests. DOVIZ has a row on this day for currencies 1 and 2, while
// the last row of currency 3 lies five days earlier.
const TDateTime Day = TDateTime::FromDate(2024, 3, 15);

// Gives each test its own company database with the two rate tables, and installs stub sessions
// and a recording exception display while its members are being built. Each stub is declared
// before the line that installs it, so the global pointer is set to a finished object.
class ExchangeRates : public testing::Test {
protected:
    void SetUp() override
    {
        company.Run(QStringLiteral("CREATE TABLE KUR (SIRA INT, ISIM VARCHAR(30), BIRIM INT)"));
        company.Run(QStringLiteral("CREATE TABLE DOVIZ (SIRA INT, TARIH DATETIME, DOV_ALIS FLOAT, DOV_SATIS FLOAT, "
                                   "EFF_ALIS FLOAT, EFF_SATIS FLOAT)"));
        // The three units cover the cases of the division: 1 leaves a rate as it is, 100 scales it
        // down, and 0 must not be used as a divisor.
        company.Run(QStringLiteral("INSERT INTO KUR VALUES (1, 'ABD DOLARI', 1), (2, 'JAPON YENI', 100), "
                                   "(3, 'EURO', 0)"));
        // The four rates of every row differ, so the number a test gets back also tells which
        // column was read.
        company.Run(QStringLiteral(
            "INSERT INTO DOVIZ VALUES (1, '2024-03-15', 30, 31, 29, 32), (1, '2024-03-20', 33, 34, 32, 35), "
            "(2, '2024-03-15', 240, 250, 230, 260), (3, '2024-03-10', 35, 36, 34, 37)"));
    }

    // Opens the dialog and runs `user` in it once it is shown and active.
    void Dialog(std::int16_t& currency, double& rate, const std::function<void(TDoviz_oku_b&)>& user,
                std::int16_t kind = 2)
    {
        // The timer is queued before DovizOku is called because that call returns only when the
        // dialog is done; the callback then runs in the dialog's event loop. The captures by
        // reference hold, since this function is still waiting there.
        QTimer::singleShot(0, [&] {
            TDoviz_oku_b* dialog = TDoviz_oku_b::Current();
            ASSERT_NE(dialog, nullptr);
            QApplication::setActiveWindow(dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            user(*dialog);
            // The test's own steps may have closed the dialog already, so it is looked up again
            // instead of using the old pointer. One still open is closed here, or DovizOku would
            // not return.
            if (TDoviz_oku_b::Current() && TDoviz_oku_b::Current()->isVisible())
                TDoviz_oku_b::Current()->close();
        });
        DovizOku(currency, rate, true, kind, 24, Day);
    }
    // Types a currency number over the edit's text and leaves it as the user would.
    static void EnterCurrency(TDoviz_oku_b& dialog, const QString& number)
    {
        // Selecting everything first makes the typed digits replace the old number. The rate is
        // read when the focus leaves the currency edit, so the move to the rate edit is what sets
        // off the lookup, and it may be refused.
        auto* guard = platform::ui::FormGuard::Of(&dialog);
        guard->MoveFocus(dialog.doviz_tipi);
        dialog.doviz_tipi->selectAll();
        QTest::keyClicks(dialog.doviz_tipi, number);
        guard->MoveFocus(dialog.kur);
    }

    forms_test::EmbeddedCompany company;
    forms_test::TestSession controls;
    ControlSession* previousControls = SetControlSession(&controls);
    forms_test::TestFormSession session;
    FormSession* previous = SetFormSession(&session);
    forms_test::RecordingDisplay display;
    platform::ui::ExceptionDisplay* previousDisplay = platform::ui::SetExceptionDisplay(&display);

    void TearDown() override
    {
        // The globals must stop pointing at the stubs before the fixture's members are destroyed.
        SetFormSession(previous);
        SetControlSession(previousControls);
        platform::ui::SetExceptionDisplay(previousDisplay);
    }
};

TEST_F(ExchangeRates, KurBulTakesTheLastRateUpToTheDateOrElseTheFirstLaterOneDividedByTheUnit)
{
    // Conversion 2 selects the selling column DOV_SATIS, hence 31 and not 30 for currency 1.
    session.conversion = 2;
    // For currency 2 nothing is stored up to 1 March, so the row of 15 March serves: 250 / 100 =
    // 2.5. For currency 3 the row of 10 March is the last one up to the 15th: 36 / 1 = 36.
    const struct {
        std::int16_t currency;
        bool exact;
        TDateTime date;
        double rate;
    } cases[] = {
        {1, false, TDateTime::FromDate(2024, 3, 17), 31}, // the last one before
        {1, false, TDateTime::FromDate(2024, 3, 1), 31},  // before the first: the first later one
        {1, true, TDateTime::FromDate(2024, 3, 17), 0},   // the exact day only
        {1, true, TDateTime::FromDate(2024, 3, 20), 34},
        {2, false, TDateTime::FromDate(2024, 3, 1), 2.5}, // a unit of 100
        {3, false, Day, 36},                              // a unit of 0 counts as 1
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(KurBul(c.currency, c.exact, c.date), c.rate)
            << c.currency << " " << platform::DateToStr(c.date).toStdString();
    session.conversion = 0;
    EXPECT_DOUBLE_EQ(KurBul(1, Day), 30) << "without a kind the buying rate";
}

TEST_F(ExchangeRates, TheDialogReadsTheRateOfTheCurrencyTypedDividedByItsUnit)
{
    std::int16_t currency = 0;
    double rate = 0;
    QString shown;
    Dialog(currency, rate, [&](TDoviz_oku_b& dialog) {
        // Kind 2, the helper's default, is the second choice of the group, whose index counts from
        // 0.
        EXPECT_EQ(dialog.cevrim_tipi->ItemIndex(), 1);
        EnterCurrency(dialog, QStringLiteral("2"));
        shown = dialog.kur->text();
        EXPECT_EQ(dialog.scr_doviz_tipi->text(), QStringLiteral("JAPON YENI"));
        dialog.tamam->click();
    });
    // The edit shows a decimal comma, while the caller gets the plain number 250 / 100.
    EXPECT_EQ(shown, QStringLiteral("2,5"));
    EXPECT_EQ(currency, 2);
    EXPECT_DOUBLE_EQ(rate, 2.5);
}

TEST_F(ExchangeRates, EscapeGivesNothingAndTheCloseBoxGivesTheValuesPassedIn)
{
    std::int16_t currency = 1;
    double rate = 7.5;
    // Both arguments start with values other than 0, so clearing them can be told from leaving
    // them alone.
    Dialog(currency, rate, [](TDoviz_oku_b&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(currency, 0);
    EXPECT_EQ(rate, 0);

    currency = 1;
    rate = 7.5;
    Dialog(currency, rate, [](TDoviz_oku_b& dialog) { dialog.close(); });
    EXPECT_EQ(currency, 1);
    EXPECT_EQ(rate, 7.5);
}

TEST_F(ExchangeRates, GoingToAnotherCurrencyAndBackGivesTheFirstCurrencysStoredRate)
{
    std::int16_t currency = 1;
    double rate = 40;
    QStringList shown;
    Dialog(currency, rate, [&](TDoviz_oku_b& dialog) {
        // The dialog opens with the caller's 40, not with the stored 31. That 40 is lost once
        // another currency has been entered, and coming back reads 31 from the table.
        shown << dialog.kur->text();
        EnterCurrency(dialog, QStringLiteral("2"));
        shown << dialog.kur->text();
        EnterCurrency(dialog, QStringLiteral("1"));
        shown << dialog.kur->text();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("40"), QStringLiteral("2,5"), QStringLiteral("31")}));
}

TEST_F(ExchangeRates, AnUnknownCurrencyKeepsTheFocusAndZeroClosesAsOk)
{
    std::int16_t currency = 0;
    double rate = 0;
    Dialog(currency, rate, [&](TDoviz_oku_b& dialog) {
        // KUR has no currency 9, so the move to the rate edit is refused.
        EnterCurrency(dialog, QStringLiteral("9"));
        EXPECT_EQ(QApplication::focusWidget(), dialog.doviz_tipi);
        EXPECT_EQ(display.shown, QStringList()) << "the message box says it, not the exception window";
        // The caller passed 0, so getting 3.25 back shows that currency 0 accepted the rate in the
        // edit; Escape or the close box would have given 0.
        dialog.kur->SetText(QStringLiteral("3,25"));
        EnterCurrency(dialog, QStringLiteral("0"));
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(currency, 0);
    EXPECT_DOUBLE_EQ(rate, 3.25);
}

} // namespace

#include "forms/lookup_helpers.h"

namespace {

TEST(DueDates, AverageTheDaysByAmountAndFallBackToTheDatePlusTheDays)
{
    double amountDays = 0;
    double total = 0;
    // The first two arguments carry the running sums from call to call: 10 * 100 = 1000 over 100
    // gives 10, then 1000 + 30 * 300 = 10000 over 400 gives 25.
    EXPECT_EQ(OrtalamaVadeHesapla(amountDays, total, 10, 100), 10);
    EXPECT_EQ(OrtalamaVadeHesapla(amountDays, total, 30, 300), 25);
    double none = 0;
    double zero = 0;
    // With no amount at all the total stays 0, and the answer is 0 instead of a division by it.
    EXPECT_EQ(OrtalamaVadeHesapla(none, zero, 30, 0), 0);

    const TDateTime day = TDateTime::FromDate(2024, 1, 30);
    // 30 January plus 5 days runs over the end of the month to 4 February.
    EXPECT_EQ(VadeBulCagir(QStringLiteral("120"), 5, day), TDateTime::FromDate(2024, 2, 4));
    EXPECT_EQ(BankaVadeBulCagir(QStringLiteral("120"), 2, true, day), TDateTime::FromDate(2024, 2, 1));
    EXPECT_FALSE(SabitKartAcCagir(QString())) << "no code and no profile library";
    // The replacement value comes out in quotes, and the blanks at both ends let the text be
    // joined into a longer SQL statement.
    EXPECT_EQ(IsNullSQL(QStringLiteral("TUTAR"), QStringLiteral("0")), QStringLiteral(" ISNULL(TUTAR,'0') "));
}

} // namespace
