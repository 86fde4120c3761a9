// The window of the customer transfer: its defaults, the options it hands over, the question that may close it,
// and a run from OK.
#include "transfer/accounts/customer_transfer_form.h"
#include "transfer/base/view_kisit.h"
#include "transfer/company_fixture.h"

#include "core/helper_library.h"
#include "core/messages.h"
#include "erp/erp_session.h"
#include "family/bridge_library.h"
#include "family/lookup_list.h"
#include "forms/buttons.h"
#include "forms/composite_grid.h"
#include "forms/lookup_button.h"
#include "forms/radio_group.h"
#include "forms/vrn_edit.h"
#include "platform/date_text.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

using namespace transfer;

// Each test opens the real window with Open(), works its controls by object name, and reads the
// outcome from Options(), from the recorded questions or from the target database. Questions never
// reach a user: the answerer records the text and returns the current answer, so a test has to set
// answer before the step that asks.
class CustomerTransferWindow : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Installed before any window opens, because the window can ask while it is being opened.
        // The lambda holds this, so TearDown has to remove it before the fixture goes.
        family::SetDialogAnswerer([this](const QString& text, int) {
            questions << text;
            return answer;
        });
        // With 2024 as the transfer year the first test expects 31 December 2024 and 1 January
        // 2025 as the window's dates.
        Exec("VORELK", "UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF', PZVYIL = 2024 WHERE SIRKET = 'ORNEK'");
        Exec("ORNEK", "DELETE FROM TBLCAHAR");
        Exec("ORNEK", "INSERT INTO TBLCASABIT (CARI_KOD, HESAPTUTMASEKLI) VALUES ('W1', 'B')");
        Exec("ORNEK", "INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC) VALUES ('W1', '2024-06-01', 120)");
    }
    void TearDown() override
    {
        // The window goes first, while the answerer and the company it works on still stand. If it
        // has already closed and freed itself, the pointer is null and the delete does nothing.
        delete form.data();
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    void Open()
    {
        form = qobject_cast<TCariPzvFrm*>(OpenCustomerTransfer(nullptr, 2));
        // A deferred delete waits for an event loop, and none runs here. Sending it by hand makes
        // form null at once when the window has scheduled its own deletion, which is how a test
        // sees that the window closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class Widget>
    Widget* Control(const char* name)
    {
        // Searches all levels below the window and gives null when name or type does not match.
        // Most callers dereference the result at once, so the names have to follow the object
        // names in the form.
        return form->findChild<Widget*>(QLatin1String(name));
    }

    QPointer<TCariPzvFrm> form;
    QStringList questions;
    // Returned for every question until the test changes it.
    int answer = core::AnswerYes;
};

TEST_F(CustomerTransferWindow, StartsFromTheDefaultDateAndSwitchesTheOptionsByMode)
{
    Open();
    ASSERT_TRUE(form);
    const auto options = form->Options();
    EXPECT_EQ(options.baseDate, platform::TDateTime::FromDate(2024, 12, 31));
    EXPECT_EQ(options.transferDate, platform::TDateTime::FromDate(2025, 1, 1));
    EXPECT_FALSE(options.byAccountType);
    EXPECT_FALSE(Control<QCheckBox>("cbEskiTarNe")->isEnabled());
    // Index 1 is the mode by account type. The switch itself ticks cbEskiTarNe, so
    // oldRowsOnTransferDate is true below without a click on it.
    Control<forms::TRadioGroup>("Pzvtip")->SetItemIndex(1);
    EXPECT_TRUE(Control<QCheckBox>("cbEskiTarNe")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("chbOrtVadeTar")->isEnabled());
    // A disabled option still counts with its state.
    Control<QCheckBox>("chbPuan")->setChecked(true);
    EXPECT_TRUE(form->Options().byAccountType);
    EXPECT_TRUE(form->Options().withPoints);
    EXPECT_TRUE(form->Options().oldRowsOnTransferDate);
}

TEST_F(CustomerTransferWindow, ACompanyKeepingCurrenciesAsksFirstAndNoClosesTheWindow)
{
    session->SetDoviz_Takibi(QLatin1Char('E'));
    // 7 is the answer no. Both it and the currency setting have to be in place before Open(),
    // since the question comes during opening.
    answer = 7;
    Open();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_FALSE(form);
    answer = core::AnswerYes;
    Open();
    EXPECT_TRUE(form);
}

TEST_F(CustomerTransferWindow, OkTransfersIntoTheTarget)
{
    Open();
    ASSERT_TRUE(form);
    form->show();
    // The restriction tab narrows the customers to W1.
    auto* restriction = Control<TViewKisit>("vwkCari");
    ASSERT_TRUE(restriction && restriction->Activated());
    // The grid names the columns as the customer card does, and a column without a caption by its name; the
    // condition names the database column.
    const QStringList fields = restriction->Model().DisplayList();
    EXPECT_TRUE(fields.contains(QStringLiteral("Cari Kodu")));
    EXPECT_TRUE(fields.contains(QStringLiteral("C_YEDEK1")));
    EXPECT_FALSE(fields.contains(QStringLiteral("CARI_KOD")));
    restriction->AddFilter(QStringLiteral("Cari Kodu"), otEquals, QStringLiteral("W1"), {});
    EXPECT_TRUE(form->Options().restriction.contains(QStringLiteral("CASABIT.CARI_KOD = 'W1'")))
        << form->Options().restriction.toStdString();
    // The click is handled before mouseClick returns, so the target can be read on the next line.
    // The window stays open after the run and still tells how it ended.
    QTest::mouseClick(Control<forms::TVrnBitButton>("OkBtn"), Qt::LeftButton);
    EXPECT_EQ(Value("HEDEF", "SELECT SUM(BORC) FROM TBLCAHAR WHERE CARI_KOD = 'W1' AND B_YEDEK1 = 1"), "120.00000000");
    EXPECT_EQ(form->LastRunEnd(), RunEnd::Finished);
}

TEST_F(CustomerTransferWindow, TheRestrictionsLookupListsTheCustomersAndPutsTheChosenOneIntoIt)
{
    // The lookup library as the desktop installs it.
    family::RegisterLookupListEntries();
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
    // A second customer gives the typed search something to leave out.
    Exec("ORNEK", "INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, HESAPTUTMASEKLI) VALUES ('W2', 'IKINCI', 'B')");
    Open();
    ASSERT_TRUE(form);
    form->show();
    auto* restriction = Control<TViewKisit>("vwkCari");
    QWidget* page = Control<QWidget>("tsCariKisit");
    // A tab page is not a direct child of its QTabWidget, so the walk climbs until it meets one
    // and brings the page to the front.
    for (QWidget* parent = page->parentWidget(); parent; parent = parent->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(parent)) {
            pages->setCurrentWidget(page);
            break;
        }
    QApplication::setActiveWindow(form);

    // A row on the customer code, with its operator, as the user picks them from the cells' lists.
    auto* grid = restriction->RestrictionGrid();
    // Opens the cell in row 1, chooses the first list entry that satisfies wanted, and closes the
    // cell again. A failed ASSERT leaves only this lambda, and the test goes on after it.
    const auto pick = [&](int col, const std::function<bool(const QString&)>& wanted) {
        grid->setCurrentCell(1, col);
        grid->MakeCellReadyToUse(col, 1);
        ASSERT_TRUE(grid->OpenControl()) << col;
        int index = -1;
        for (int i = 0; i < restriction->CellChoice()->count() && index < 0; ++i)
            if (wanted(restriction->CellChoice()->itemText(i)))
                index = i;
        ASSERT_GE(index, 0) << col;
        restriction->CellChoice()->setCurrentIndex(index);
        grid->ClearActiveControl();
    };
    pick(ColField, [&](const QString& text) { return restriction->Model().ColumnName(text) == "CARI_KOD"; });
    // Compares with the model's own text for otEquals, so the wording of the operator can change
    // without touching the test.
    pick(ColOperator,
         [&](const QString& text) { return text == restriction->Model().OperatorItems().value(otEquals); });
    grid->setCurrentCell(1, ColValue1);
    grid->MakeCellReadyToUse(ColValue1, 1);
    ASSERT_TRUE(grid->OpenControl());

    // The list shows the customers; typing narrows it and Enter chooses.
    QStringList listed;
    // The lookup is modal and the click below does not return until it closes. The timer is
    // therefore set beforehand and fires inside the dialog's own event loop, where it reads the
    // rows before typing narrows them.
    QTimer::singleShot(0, [&] {
        auto* list = qobject_cast<family::LookupList*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->Rows()->rowCount(); ++row)
            listed << list->Rows()->item(row, 0)->text();
        QTest::keyClicks(list->SearchEdit(), QStringLiteral("w2"));
        QTest::keyClick(list->SearchEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(restriction->findChild<forms::TRehberBtn*>(QStringLiteral("Rehber")), Qt::LeftButton);
    EXPECT_TRUE(listed.contains(QStringLiteral("W1")));
    EXPECT_TRUE(listed.contains(QStringLiteral("W2")));
    EXPECT_EQ(restriction->ValueEdit()->Text(), QStringLiteral("W2"));
    // The chosen value is in the editor only; the cell is closed before the condition is read.
    grid->ClearActiveControl();
    EXPECT_EQ(restriction->SQLTxt(), QStringLiteral("CASABIT.CARI_KOD = 'W2'"));
    EXPECT_TRUE(form->Options().restriction.contains(QStringLiteral("'W2'")));

    // A column without a list says so and leaves the value alone.
    pick(ColField, [&](const QString& text) { return restriction->Model().ColumnName(text) == "CARI_ISIM"; });
    grid->setCurrentCell(1, ColValue1);
    grid->MakeCellReadyToUse(ColValue1, 1);
    restriction->ValueEdit()->SetText(QStringLiteral("ADA"));
    QTest::mouseClick(restriction->findChild<forms::TRehberBtn*>(QStringLiteral("Rehber")), Qt::LeftButton);
    // Comparing the whole list also shows that nothing else was asked during the test.
    EXPECT_EQ(questions, QStringList{core::MesajGetir(9707, 255)});
    EXPECT_EQ(restriction->ValueEdit()->Text(), QStringLiteral("ADA"));
}

TEST_F(CustomerTransferWindow, TheAgingControlsReachTheOptions)
{
    session->SetDoviz_Takibi(QLatin1Char('E'));
    Open();
    ASSERT_TRUE(form);
    form->show();
    QTest::mouseClick(Control<forms::TRadioGroup>("Pzvtip")->Button(1), Qt::LeftButton);
    Control<QComboBox>("cmbDovYasTip")->setCurrentIndex(2);
    QTest::mouseClick(Control<forms::TRadioGroup>("Yaslan")->Button(1), Qt::LeftButton);
    QTest::mouseClick(Control<forms::TRadioGroup>("rdgKurTarihi")->Button(1), Qt::LeftButton);
    // 15 December differs from both default dates of the window, so the check below can pass only
    // if this field is read.
    Control<QLineEdit>("Dovtar")->setText(platform::DateToStr(platform::TDateTime::FromDate(2024, 12, 15)));
    // Sub-accounts with old rows redated ask first; a no keeps the old rows' own dates.
    answer = 7;
    QTest::mouseClick(Control<QCheckBox>("Baglanti"), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>("cbozheskurfark"), Qt::LeftButton);
    // One question came on opening, because of the currency setting, and one from Baglanti;
    // cbozheskurfark asks nothing.
    EXPECT_EQ(questions.size(), 2);
    const auto options = form->Options();
    EXPECT_TRUE(options.byAccountType);
    EXPECT_EQ(options.currencyAging, 2);
    EXPECT_TRUE(options.currencyAgingEnabled);
    EXPECT_TRUE(options.byDueDate);
    EXPECT_TRUE(options.revalueAtCurrencyDate);
    EXPECT_EQ(options.currencyDate, platform::TDateTime::FromDate(2024, 12, 15));
    EXPECT_TRUE(options.withSubAccounts);
    EXPECT_TRUE(options.noExchangeDifferences);
    // The mode had ticked this option by itself and the no took the tick away, while the option
    // stays enabled. The two flags are separate.
    EXPECT_FALSE(options.oldRowsOnTransferDate);
    EXPECT_TRUE(options.oldRowsOptionEnabled);
    // Back in balance mode, the last balance is chosen by its button.
    QTest::mouseClick(Control<forms::TRadioGroup>("Pzvtip")->Button(0), Qt::LeftButton);
    QTest::mouseClick(Control<forms::TRadioGroup>("Tar_Ara")->Button(1), Qt::LeftButton);
    QTest::mouseClick(Control<QCheckBox>("chbOrtVadeTar"), Qt::LeftButton);
    EXPECT_FALSE(Control<QLineEdit>("PzvBazTar")->isEnabled());
    EXPECT_FALSE(form->Options().byAccountType);
    EXPECT_TRUE(form->Options().lastBalance);
    EXPECT_TRUE(form->Options().averageDueDate);
    EXPECT_FALSE(form->Options().oldRowsOptionEnabled);
}

} // namespace
