// The transfer parameters form: the script kept on one line, the company-specific switch, and the menu groups
// it disables when the form closes.
#include "transfer/base/module_menu.h"
#include "transfer/base/parameters_form.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/session.h"
#include "forms/buttons.h"
#include "forms/script_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QMap>
#include <QTest>

namespace {

using namespace transfer;

// Opens the form as a live window, presses its buttons and compares three results: the rows of
// TBLPRGPRM, the controls of a reopened form, and the item states sent to the module menu.
// RecordingMenu stands in for that menu and keeps the last state told for an item. It has to be
// registered before a form closes, because closing is what updates the menu. A test pairs each
// Open with one Press, which also disposes of the form.
class RecordingMenu : public ModuleMenu {
public:
    void SetItemEnabled(const QString& item, bool enabled) override { items[item] = enabled; }
    QMap<QString, bool> items;
};

class ParametersForm : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        SetCurrentModuleMenu(&menu);
    }
    void TearDown() override
    {
        // The form goes first, while the menu and the company it works with still exist. After a
        // Press the pointer is already null and the delete does nothing; it matters when a test
        // stops with the form open.
        delete form.data();
        SetCurrentModuleMenu(nullptr);
        CompanyFixture::TearDown();
    }
    // A failed ASSERT leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Open()
    {
        form = static_cast<Tpzvpar*>(Tpzvpar::Open(nullptr, 20));
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }
    // Presses the button and lets the closed form go.
    void Press(QPushButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        // A deferred delete waits for the event loop, which a test does not run; sending the event
        // here destroys the form at once and turns the QPointer null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(form);
    }
    QString Stored(const char* key)
    {
        return Value(
            QStringLiteral("ORNEK"),
            QStringLiteral("SELECT DEGER FROM TBLPRGPRM WHERE PRGID = 1 AND ANAHTAR = '%1'").arg(QLatin1String(key)));
    }
    QMap<QString, bool> AllItems(bool enabled)
    {
        QMap<QString, bool> all;
        for (const char* item : StandardTransferItems())
            all[QLatin1String(item)] = enabled;
        return all;
    }

    RecordingMenu menu;
    QPointer<Tpzvpar> form;
};

TEST_F(ParametersForm, StoresTheScriptOnOneLineAndShowsItAgain)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_FALSE(form->Cbfirma()->isChecked());
    EXPECT_FALSE(form->NscPalso()->isEnabled());
    EXPECT_TRUE(form->NscPalso()->SourceCode().isEmpty());
    EXPECT_EQ(core::CurrentSession()->Vorelk_Program(), 20);

    // Ticking the box offers the default line while no script is stored.
    QTest::mouseClick(form->Cbfirma(), Qt::LeftButton, {}, QPoint(form->Cbfirma()->width() - 8, 8));
    ASSERT_TRUE(form->Cbfirma()->isChecked());
    EXPECT_TRUE(form->NscPalso()->isEnabled());
    EXPECT_EQ(form->NscPalso()->SourceCode(), QStringLiteral("''") + core::MesajGetir(640, 24) + QLatin1Char('\n'));

    form->NscPalso()->SetSourceCode(QStringLiteral("Dim a\na = 1\nPalso(a)"));
    Press(form->BtnTamam());
    EXPECT_EQ(Stored("PZVSCRIPT"), QStringLiteral("Dim a<br>a = 1<br>Palso(a)"));
    EXPECT_EQ(Stored("FIRMAOZEL"), QStringLiteral("E"));
    EXPECT_EQ(menu.items, AllItems(false));

    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_TRUE(form->Cbfirma()->isChecked());
    EXPECT_EQ(form->NscPalso()->SourceCode().split(QLatin1Char('\n')), QStringList({"Dim a", "a = 1", "Palso(a)"}));
}

TEST_F(ParametersForm, CancelKeepsTheStoredSwitchWhichClosingAppliesToTheMenu)
{
    struct Case {
        const char* stored;
        bool enabled;
    };
    for (const Case c : {Case{"E", false}, Case{"H", true}}) {
        SCOPED_TRACE(c.stored);
        Exec(QStringLiteral("ORNEK"), QStringLiteral("DELETE FROM TBLPRGPRM WHERE PRGID = 1; "
                                                     "INSERT INTO TBLPRGPRM (PRGID, ANAHTAR, DEGER) "
                                                     "VALUES (1, 'FIRMAOZEL', '%1')")
                                          .arg(QLatin1String(c.stored)));
        // Emptied so that the comparison sees only what this round's form sent on closing.
        menu.items.clear();
        ASSERT_NO_FATAL_FAILURE(Open());
        // Flips the box away from the stored value, so that Cancel has a change to discard.
        form->Cbfirma()->click();
        Press(form->BtnIptal());
        EXPECT_EQ(Stored("FIRMAOZEL"), QLatin1String(c.stored));
        EXPECT_EQ(menu.items, AllItems(c.enabled));
    }
}

} // namespace
