// The module's exports: exactly the thirteen entry points leave the library, the program list is kept for the
// desktop, and the desktop-integration calls work on the application's main form.
#include "shell/module_test_support.h"

#include "shell/desktop_settings.h"
#include "shell/main_data_module.h"
#include "shell/module_exports.h"
#include "shell/program_list.h"
#include "shell/program_menu.h"

#include "app/company_setup.h"
#include "app/program_run.h"
#include "core/messages.h"
#include "core/session_binding.h"
#include "family/message_box.h"
#include "forms/form_session.h"
#include "platform/db/driver.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <set>

namespace {

using namespace shell_test;

// Compares whole sets, so a missing entry point fails the test just as an extra symbol does. It
// reads the built library through nm, which has to be installed where the tests run.
TEST(ModuleExports, TheLibraryExportsTheThirteenEntryPointsAndNothingElse)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                    QStringLiteral(PALSO_BINARY_DIR "/lib/libpalso.so")});
    ASSERT_TRUE(nm.waitForFinished(60000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    std::set<std::string> exported;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        // For a defined symbol nm prints address, type letter and name, so the name is the third
        // field. The empty piece after the last newline has fewer fields and is dropped here.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 3)
            exported.insert(parts[2].toStdString());
    }
    const std::set<std::string> expected(std::begin(shell::ExportNames), std::end(shell::ExportNames));
    EXPECT_EQ(exported, expected);
}

TEST(ModuleExports, NamesTheDesktopSettings)
{
    struct Case {
        std::uint8_t kind;
        std::uint8_t mode;
        const char* name;
    };
    // Kind picks the name and mode 2 the web form of it where there is one: kind 4 gives
    // DESKTOP_INFO for modes 0 and 1 but DESKTOP_INFO_WEB for 2, while kind 3 stays DESKTOP_MENU_
    // even in mode 2. Names that end in an underscore are completed with numbers, as in
    // DESKTOP_MENU_0_24. Kind 8 gives an empty name.
    for (const Case& test : {Case{0, 0, "DESKTOP_LAYOUT"}, Case{3, 2, "DESKTOP_MENU_"}, Case{4, 1, "DESKTOP_INFO"},
                             Case{4, 2, "DESKTOP_INFO_WEB"}, Case{4, 0, "DESKTOP_INFO"},
                             Case{7, 2, "DESKTOP_MAIN_WEB_"}, Case{6, 0, "DESKTOP_HASH_"}, Case{8, 0, ""}}) {
        QString name;
        shell::DesktopSettingKey(test.kind, test.mode, name);
        EXPECT_EQ(name, QLatin1String(test.name)) << int(test.kind) << ' ' << int(test.mode);
    }
}

class Exports : public ModuleFixture {};

TEST_F(Exports, KeepsTheProgramListForTheDesktopWithTheModuleVersion)
{
    LogIn();
    host->Init();
    // The list is asked for while the module is already running. The data module remembered here
    // must still be the current one afterwards, or a refresh by the desktop would replace what the
    // user has open.
    QObject* active = core::CurrentMainDataModule();
    EXPECT_EQ(LinkedExports().getProgramList(host->Carrier(), 24), 1);
    EXPECT_EQ(core::CurrentMainDataModule(), active);
    EXPECT_EQ(shell::PalsoMainFrm(), active);

    const auto menu = shell::TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_24"), true);
    EXPECT_FALSE(menu->NewRecord());
    EXPECT_TRUE(menu->RegData.startsWith(QStringLiteral("object ZubraMenu: TMainMenu\n")));
    // The menu is kept as form text, in which a letter outside ASCII is written as its character
    // number: the dotless i of Kayıt becomes #305 between two quoted pieces.
    EXPECT_TRUE(menu->RegData.contains(QStringLiteral("  object Kayit_Mi: TMenuItem\n    Caption = '&Kay'#305't'\n")));
    EXPECT_TRUE(menu->RegData.contains(QStringLiteral("object PlanlamaKaytlarPalso1__24__19: TMenuItem")));
    // The hash setting carries the module version and has the same ending, 0_24, as the menu it
    // belongs to.
    const auto hash = shell::TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_HASH_0_24"), true);
    EXPECT_EQ(hash->RegData, forms::CurrentFormSession().ModuleVersion());
    // Neither is kept per machine.
    EXPECT_TRUE(shell::TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_24"), false)->NewRecord());
    // What streams to no text saves neither setting.
    const QObject nothing;
    // The call returns 1 here too, so its result does not tell whether anything was saved; the two
    // NewRecord checks do.
    EXPECT_EQ(shell::SaveProgramMenu(nothing, 25), 1);
    EXPECT_TRUE(shell::TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_MENU_0_25"), true)->NewRecord());
    EXPECT_TRUE(shell::TDesktopSettingItem::GetSettingItem(QStringLiteral("DESKTOP_HASH_0_25"), true)->NewRecord());
}

TEST_F(Exports, WorkOnTheApplicationsMainForm)
{
    // The fixture has taken the form from every program, so giving one to 1 and 15 alone is what
    // makes the active list below hold exactly two lines.
    const shell::ScopedMenuFactory copy(1, &OpenProgramForm);
    const shell::ScopedMenuFactory list(15, &OpenProgramForm);
    LogIn();
    // Without a main form the handle is 0 and the list is empty; neither call fails.
    EXPECT_EQ(LinkedExports().getMainformHandle(), 0u);
    EXPECT_EQ(QString::fromUtf16(LinkedExports().getActiveProgramList()), QString());

    host->Init();
    QMainWindow window;
    // From here on the window counts as the main form, and the exports answer with its handle.
    app::AttachModuleMenu(*host, window);
    EXPECT_EQ(LinkedExports().getMainformHandle(), window.winId());
    // Each line is the item name, an equals sign and the caption with its & kept. The name ends in
    // the module and program numbers, such as __24__15.
    EXPECT_EQ(QString::fromUtf16(LinkedExports().getActiveProgramList()),
              QStringLiteral("YeniYlKopyalama__24__1=&Yeni Yıl Kopyalama\n"
                             "CariMuhasebeFarklemi1__24__15=Cari-Muhasebe Fark Listesi\n"));

    // This entry point takes the item name, not the program number, and lets the exception for an
    // unknown name through to the caller.
    LinkedExports().openModulProgram(u"CariMuhasebeFarklemi1__24__15");
    EXPECT_EQ(OpenProgramForms().size(), 1u);
    EXPECT_THROW(LinkedExports().openModulProgram(u"ProgramYok"), platform::Exception);
    // A program that cannot be run now is refused with its caption.
    try {
        // Program 2 has an item on the menu but no form. The message therefore begins with the
        // item's caption and an empty line, unlike that for a name which is not there at all.
        LinkedExports().openModulProgram(u"CariPalso__24__2");
        ADD_FAILURE() << "no warning";
    } catch (const platform::Exception& warning) {
        EXPECT_TRUE(warning.Message().startsWith(QStringLiteral("&Cari Palso\n\n")));
    }

    // Set to true beforehand, because a property that was never set would read as false as well.
    qApp->setProperty(shell::ShowMainFormProperty, true);
    LinkedExports().doNotShowMainForm();
    EXPECT_FALSE(qApp->property(shell::ShowMainFormProperty).toBool());
    window.show();
    LinkedExports().closeActiveModulForm();
    EXPECT_FALSE(window.isVisible());
    // The window is local to this test, so its handle is cleared before it can outlast the window.
    core::SetApplicationMainFormHandle(0);
}

class ProgramRun : public ModuleFixture {};

TEST_F(ProgramRun, SetsTheControlsAsAUserWouldAndTellsHowTheRunEnded)
{
    struct Case {
        std::vector<app::ControlSetting> settings;
        int status;
        const char* output;
    };
    // Tur takes a position counted from 0, so 1 is the second entry and the form writes "K1 1". X
    // is refused when the edit is left, as it would be for a user. A wrong name or a value of the
    // wrong kind is ExitUsage; a program that logs an error or rejects a value is ExitRefused.
    const Case cases[] = {
        {{{"Kod", "K1"}, {"Tur", "1"}}, app::ExitDone, "K1 1"},
        {{{"HataVer", "1"}}, app::ExitRefused, "kayıt yazılamadı"},
        {{{"Kod", "X"}}, app::ExitRefused, "X is not a code"},
        {{{"Tur", "iki"}}, app::ExitUsage, "Tur bir sıra numarası alır, iki değil"},
        // Only what a user can change is named, with its caption; buttons and the read-only log are not.
        {{{"Yok", "1"}},
         app::ExitUsage,
         "programda değiştirilebilen bir Yok denetimi yok; değiştirilebilenler: HataVer (Hata), Info, Kod, Tur\n"},
        {{{"OkBtn", "1"}}, app::ExitUsage, "programda değiştirilebilen bir OkBtn denetimi yok"},
    };
    const shell::ScopedMenuFactory copy(1, &OpenProgramForm);
    LogIn();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.output);
        boxes.clear();
        QString output;
        QTextStream messages(&output);
        EXPECT_EQ(app::RunProgram(*host, {1, test.settings, {}}, messages), test.status);
        messages.flush();
        // The text may come through the message stream or a message box, so both are searched
        // together. The boxes are emptied for each case, or an earlier text could satisfy a later
        // one.
        EXPECT_TRUE((output + boxes.join(QLatin1Char('\n'))).contains(QString::fromUtf8(test.output)))
            << output.toStdString();
        // Closes the module, so that the next case works on a form of its own.
        host->Close();
    }
    // A program that does not open is refused.
    QString output;
    QTextStream messages(&output);
    // Program 19 has only the fixture's empty factory, so there is no form to run.
    EXPECT_EQ(app::RunProgram(*host, {19, {}, {}}, messages), app::ExitRefused);
}

} // namespace

namespace {

// A separate connection to the sample data, for work that has to be done before the login.
std::unique_ptr<platform::db::Connection> Server(const QString& folder)
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = folder;
    return platform::db::Connect(settings);
}

TEST_F(ProgramRun, ATransferRunsOnlyForAnotherKnownCompanyAndAYes)
{
    struct Case {
        const char* target;
        bool yes;
        int status;
        const char* output;
    };
    // A company is found whatever the case of its letters: hedef runs as HEDEF. The second case
    // has a good target and fails only through the No. ORNEK is the company logged in to, and YOK
    // does not exist.
    const Case cases[] = {
        {"hedef", true, app::ExitDone, "aktarılıyor: HEDEF"},
        {"HEDEF", false, app::ExitRefused, "palso: çalışma reddedildi\n"},
        {"ORNEK", true, app::ExitRefused, "Palso şirketi, çalışılan şirketten farklı olmalıdır."},
        {"YOK", true, app::ExitRefused, "YOK isimli şirket bulunamadı."},
    };
    // The connection is a temporary and is closed at the end of this statement, before LogIn opens
    // the same data folder.
    app::CreateCompany(*Server(sample.Folder()), QStringLiteral("HEDEF"), 2025, QStringLiteral("YONETICI"));
    const shell::ScopedMenuFactory stock(23, &OpenTransferForm);
    LogIn();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        boxes.clear();
        // The fixture answers No by default, so the answer is set anew for each case, before the
        // run that asks the question.
        family::InstallMessageBoxes().AnswerAutomatically(test.yes ? core::AnswerYes : family::AnswerNo);
        QString output;
        QTextStream messages(&output);
        EXPECT_EQ(app::RunProgram(*host, {23, {{"PalsoSirket", test.target}}, {}}, messages), test.status);
        messages.flush();
        // Only the message stream is searched here, so a text that appeared in a message box alone
        // would not do.
        EXPECT_TRUE(output.contains(QString::fromUtf8(test.output))) << output.toStdString();
        host->Close();
    }
}

} // namespace

namespace {

// The report's worker ends about 100 ms after OK is pressed. Finding its text in the saved file
// shows that the run kept handling events until then instead of saving an empty book.
TEST_F(ProgramRun, WaitsForTheReportWindowAndSavesItsBook)
{
    const shell::ScopedMenuFactory list(15, &OpenReportingForm);
    const testing_support::TempFolder folder;
    LogIn();
    QString output;
    QTextStream messages(&output);
    EXPECT_EQ(app::RunProgram(*host, {15, {}, folder.File(QStringLiteral("rapor.txt"))}, messages), app::ExitDone)
        << output.toStdString();
    QFile saved(folder.File(QStringLiteral("rapor.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("rapor")));
    host->Close();

    // A file the report windows cannot write is wrong usage, found before anything runs.
    EXPECT_EQ(app::RunProgram(*host, {15, {}, folder.File(QStringLiteral("rapor.doc"))}, messages), app::ExitUsage);
    EXPECT_TRUE(OpenProgramForms().empty());
    // A program that opens no report window has no book to save.
    const shell::ScopedMenuFactory copy(1, &OpenProgramForm);
    EXPECT_EQ(app::RunProgram(*host, {1, {}, folder.File(QStringLiteral("rapor.txt"))}, messages), app::ExitRefused);
}

} // namespace
