// The parameters form (program 20) run through the module's exports: closing it switches the standard transfer
// groups of the real menu, never enabling what the start rules left disabled.
#include "shell/module_test_support.h"

#include "shell/main_data_module.h"

#include "forms/buttons.h"
#include "transfer/base/module_menu.h"
#include "transfer/base/parameters_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

using namespace shell_test;

class ParametersMenu : public ModuleFixture {
protected:
    // Opens program 20 from the menu, sets the box and presses OK.
    void SaveWithBox(bool ticked)
    {
        host->Run(20);
        transfer::Tpzvpar* form = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<transfer::Tpzvpar*>(widget); found && found->isVisible())
                form = found;
        ASSERT_TRUE(form);
        form->Cbfirma()->setChecked(ticked);
        QTest::mouseClick(form->BtnTamam(), Qt::LeftButton);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<bool> StandardItemsEnabled() const
    {
        std::vector<bool> enabled;
        for (const char* item : transfer::StandardTransferItems())
            enabled.push_back(shell::PalsoMainFrm()->Item(QLatin1String(item))->isEnabled());
        return enabled;
    }
};

TEST_F(ParametersMenu, ClosingTheFormSwitchesTheStandardTransferGroupsWithinTheStartRules)
{
    const shell::ScopedMenuFactory parameters(20, &transfer::Tpzvpar::Open);
    {
        const shell::ScopedMenuFactory fixedRecords(12, &OpenProgramForm);
        LogIn();
        ASSERT_NO_FATAL_FAILURE(SaveWithBox(true));
        ASSERT_TRUE(shell::PalsoMainFrm());
        EXPECT_EQ(transfer::CurrentModuleMenu(), shell::PalsoMainFrm());
        EXPECT_EQ(StandardItemsEnabled(), std::vector<bool>(5, false));
        ASSERT_NO_FATAL_FAILURE(SaveWithBox(false));
        EXPECT_EQ(StandardItemsEnabled(), std::vector<bool>(5, true));
        host.reset();
        login.reset();
        EXPECT_FALSE(transfer::CurrentModuleMenu());
    }
    // Item 12 without a window starts disabled and stays so when the groups come back.
    LogIn();
    ASSERT_NO_FATAL_FAILURE(SaveWithBox(true));
    ASSERT_NO_FATAL_FAILURE(SaveWithBox(false));
    EXPECT_EQ(StandardItemsEnabled(), std::vector<bool>({true, true, true, true, false}));
}

} // namespace
