// The desktop on the sample company: the module's menu with its places kept, the session in the status bar, and
// a switch to another of the sample's branches, and one to a branch that is refused without losing the open session.
#include "shell/module_test_support.h"

#include "app/company_setup.h"
#include "app/desktop.h"
#include "app/program_run.h"
#include "core/messages.h"
#include "family/message_box.h"
#include "platform/db/driver.h"
#include "shell/program_menu.h"
#include "shell/visual_style.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>

namespace {

using namespace shell_test;

class DesktopWindow : public ModuleFixture {
protected:
    // The name must be the object name of a label that the desktop has, since the label's text is
    // read straight away.
    QString Panel(const app::Desktop& desktop, const char* name) const
    {
        return desktop.findChild<QLabel*>(QLatin1String(name))->text();
    }
    // Saves the window as a picture when the environment names a folder, for a look at it.
    void Grab(app::Desktop& desktop, const QString& name) const
    {
        // An unset variable and an empty one both read as empty, so an ordinary run neither
        // changes the style nor shows the window.
        const QString folder = qEnvironmentVariable("PALSO_GRAB_FOLDER");
        if (folder.isEmpty())
            return;
        shell::ApplyVorelkStyle();
        desktop.show();
        desktop.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        // Place 4 holds the menu Kayit_Mi. popup() returns at once, where exec() would wait for a
        // choice, so the open menu can be grabbed by the next line.
        if (QMenu* kayit = desktop.menuBar()->actions()[4]->menu()) {
            kayit->popup(desktop.mapToGlobal(QPoint(0, desktop.menuBar()->height())));
            kayit->grab().save(folder + QLatin1Char('/') + name + QStringLiteral("_kayit.png"));
            // Hidden groups and plain entries are left out. For the name "desktop_tr" the files
            // are desktop_tr.png, desktop_tr_kayit.png and one for each group, ending in the
            // group's object name.
            for (QAction* group : kayit->actions())
                if (group->menu() && group->isVisible())
                    group->menu()->grab().save(folder + QLatin1Char('/') + name + QLatin1Char('_') +
                                               group->objectName() + QStringLiteral(".png"));
            kayit->hide();
        }
    }
};

TEST_F(DesktopWindow, ShowsTheModulesMenuAndTheSession)
{
    // Each pass sets the language before it builds its own desktop, which is gone again before the
    // next pass begins.
    for (const char* language : {"tr", "en"}) {
        options.language = QLatin1String(language);
        app::Desktop desktop(LinkedExports(), options);
        const QList<QAction*> items = desktop.menuBar()->actions();
        // An assertion that ends the test, because the places read below would be out of range in
        // a shorter menu.
        ASSERT_GE(items.size(), 12);
        EXPECT_EQ(items[4]->objectName(), QStringLiteral("Kayit_Mi"));
        EXPECT_TRUE(items[4]->isVisible());
        // Groups with nothing to offer are not shown; the session's own menu comes last.
        EXPECT_FALSE(items[0]->isVisible());
        EXPECT_FALSE(items[5]->isVisible());
        EXPECT_EQ(items.back()->objectName(), QString());
        EXPECT_EQ(Panel(desktop, "CompanyPanel"), QLatin1String(language) == "tr"
                                                      ? QStringLiteral("Şirket: ORNEK (2024)")
                                                      : QStringLiteral("Company: ORNEK (2024)"));
        // Only the end is compared, so the check holds whatever label the language puts before the
        // name.
        EXPECT_TRUE(Panel(desktop, "UserPanel").endsWith(QStringLiteral("YONETICI")));
        // actions() also returns separators and hidden entries, so the 9 counts places in the menu
        // and not what the user sees.
        EXPECT_EQ(items[4]->menu()->actions().size(), 9);
        Grab(desktop, QStringLiteral("desktop_") + QLatin1String(language));
    }
}

TEST_F(DesktopWindow, SwitchesBranchAndKeepsTheSessionWhenRefused)
{
    app::Desktop desktop(LinkedExports(), options);
    // A copy, so that the fixture's own options keep the branch they came with.
    app::LoginOptions other = options;
    other.branch = 1;
    EXPECT_TRUE(desktop.SwitchTo(other));
    EXPECT_EQ(Panel(desktop, "BranchPanel"), QStringLiteral("Şube: 1"));
    EXPECT_FALSE(desktop.menuBar()->actions()[4]->menu()->actions().isEmpty());

    other.branch = 9;
    // A modal box shown by the refusal would keep SwitchTo from returning. The timer is set
    // beforehand and fires inside the box's own event loop, where it closes the box; set after the
    // call, it would come too late.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isModal() && widget->isVisible())
                widget->close();
    });
    EXPECT_FALSE(desktop.SwitchTo(other));
    EXPECT_EQ(Panel(desktop, "BranchPanel"), QStringLiteral("Şube: 1"));
    // The options must not keep the 9 of the failed attempt, or they would disagree with the
    // session that is still open.
    EXPECT_EQ(desktop.Options().branch, 1);
}

} // namespace

namespace {

// Opens a connection of its own to the sample's data folder, apart from the one the desktop or
// host uses. Callers use it as a temporary, so it is closed at the end of their statement.
std::unique_ptr<platform::db::Connection> Server(const QString& folder, const QString& database)
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = folder;
    settings.database = database;
    return platform::db::Connect(settings);
}

TEST_F(DesktopWindow, OkInTheDesktopWritesWhatPalsoRunWrites)
{
    // Connects without naming a database, as HEDEF does not exist until this call has made it.
    app::CreateCompany(*Server(sample.Folder(), {}), QStringLiteral("HEDEF"), 2025, QStringLiteral("YONETICI"));
    // Sorted by branch code, so that two readings can be compared as lists whatever order the rows
    // were stored in.
    const auto target = [this] {
        std::vector<QString> rows;
        const auto result = Server(sample.Folder(), QStringLiteral("HEDEF"))
                                ->Run(QStringLiteral("SELECT SUBE_KODU, UNVAN FROM TBLSUBELER ORDER BY SUBE_KODU"));
        for (const auto& row : result.LastRowSet()->rows)
            rows.push_back(row[0].ToString() + QLatin1Char(' ') + row[1].ToString());
        return rows;
    };
    const auto before = target();
    // Stands in the outer scope because both runs of program 23, by the menu and by RunProgram,
    // come after it.
    const shell::ScopedMenuFactory movements(23, &OpenTransferForm);
    // Questions get Yes without a person, so that no box holds up either run.
    family::InstallMessageBoxes().AnswerAutomatically(core::AnswerYes);

    // Declared outside the block, since the rows are compared after the desktop and its session
    // have ended.
    std::vector<QString> byDesktop;
    {
        app::Desktop desktop(LinkedExports(), options);
        QAction* item =
            desktop.menuBar()->actions()[4]->menu()->findChild<QAction*>(QStringLiteral("mnStokHareket__24__23"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        // The form opened from the menu is not in this list, which is why it is looked for among
        // the top-level windows next.
        ASSERT_EQ(OpenProgramForms().size(), 0u);
        auto* form = [] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<TransferForm*>(widget); found && found->isVisible())
                    return found;
            return static_cast<TransferForm*>(nullptr);
        }();
        ASSERT_NE(form, nullptr);
        form->findChild<QLineEdit*>(QStringLiteral("PalsoSirket"))->setText(QStringLiteral("HEDEF"));
        // click() runs the button's handler before it returns, so the rows can be read on the next
        // line.
        form->findChild<QAbstractButton*>(QStringLiteral("OkBtn"))->click();
        byDesktop = target();
    }
    // Without this, two runs that both wrote nothing would compare as equal and pass.
    EXPECT_GT(byDesktop.size(), before.size());

    // Takes away the rows the desktop's run added, from code 100 up. If they stayed, the last
    // comparison could succeed without RunProgram writing a row.
    Server(sample.Folder(), QStringLiteral("HEDEF"))
        ->Run(QStringLiteral("DELETE FROM TBLSUBELER WHERE SUBE_KODU >= 100"));
    LogIn();
    QString output;
    QTextStream messages(&output);
    EXPECT_EQ(app::RunProgram(*host, {23, {{"PalsoSirket", "HEDEF"}}, {}}, messages), app::ExitDone);
    EXPECT_EQ(target(), byDesktop);
}

} // namespace

namespace {

TEST_F(DesktopWindow, TheSwitchDialogOffersTheCompaniesAndTheirBranches)
{
    app::Desktop desktop(LinkedExports(), options);
    QStringList companies;
    // Set before AskSwitch, which does not return while its dialog is open; the lambda's
    // references stay valid because it runs during that call.
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() != QLatin1String("SwitchDialog") || !widget->isVisible())
                continue;
            auto* company = widget->findChild<QComboBox*>(QStringLiteral("Company"));
            // Reads the value kept with each entry, since the text shown to the user may hold more
            // than the company's name.
            for (int i = 0; i < company->count(); ++i)
                companies << company->itemData(i).toString();
            auto* branch = widget->findChild<QComboBox*>(QStringLiteral("Branch"));
            branch->setCurrentIndex(branch->findData(1));
            if (const QString folder = qEnvironmentVariable("PALSO_GRAB_FOLDER"); !folder.isEmpty())
                widget->grab().save(folder + QStringLiteral("/switch_dialog.png"));
            // Ends the dialog as its Ok would, and AskSwitch then goes on with branch 1.
            static_cast<QDialog*>(widget)->accept();
        }
    });
    desktop.AskSwitch();
    // Also shows that the dialog was found: had the timer met none, the list would be empty.
    EXPECT_TRUE(companies.contains(QStringLiteral("ORNEK")));
    EXPECT_EQ(Panel(desktop, "BranchPanel"), QStringLiteral("Şube: 1"));
}

} // namespace
