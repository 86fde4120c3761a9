// The module's menu through its exports: the start rules that show and hide programs, the runner that opens a
// program or says it is not there, the redenomination question, and the main data module's life.
#include "shell/module_test_support.h"

#include "shell/main_data_module.h"
#include "shell/program_menu.h"
#include "shell/program_runner.h"
#include "shell/redenomination_dialog.h"

#include "core/debug_log.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/text_codec.h"
#include "erp/erp_session.h"
#include "forms/buttons.h"
#include "forms/form_session.h"
#include "transfer/base/company_context.h"

#include "core/session.h"
#include "platform/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QTimer>

namespace {

using namespace shell_test;

// The lines the module writes to the log (the debugger output) while a test runs.
QStringList& Logged()
{
    // Kept outside the fixture so that the log callback, which captures nothing, can reach it.
    // SetUp empties it for each test.
    static QStringList lines;
    return lines;
}

class ProgramMenu : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        Logged().clear();
        // Collecting starts before any login, so lines logged while the module starts are
        // included.
        core::SetDebugOutput([](const QString& line) { Logged() << line; });
    }
    void TearDown() override
    {
        // Taken away first, so what is logged while the module closes is no longer collected.
        core::SetDebugOutput(nullptr);
        ModuleFixture::TearDown();
    }
    // Runs a program through the export; true when its form opened.
    bool Opens(int program)
    {
        // Compares counts, so forms left open by earlier programs are not mistaken for a new one.
        const auto before = OpenProgramForms().size();
        host->Run(program);
        return OpenProgramForms().size() > before;
    }
    // The user is told that the program is not on the menu; the log names the menu item looked for.
    bool NotFoundShown(int program, int module = 24) const
    {
        // Both traces are needed. For program 19 the box shows message 1912 with 19 in place of
        // %s, and the log names __24__19. Lines stay collected through the test, so the program
        // number is what ties a message to its run.
        const QString logged = QStringLiteral("PalsoMainFrm.ZubraMenu üzerinde  __%1__%2 isimli MenuItem Bulunamadı .")
                                   .arg(module)
                                   .arg(program);
        return boxes.contains(core::MesajGetir(1912, 24).replace(QStringLiteral("%s"), QString::number(program))) &&
               Logged().contains(logged);
    }
    // Good only while the module runs, that is after Init or a first Run; after modulKapat there
    // is no main form to refer to.
    shell::TPalsoMainFrm& Module() const { return *shell::PalsoMainFrm(); }
};

TEST_F(ProgramMenu, ShowsTheStockScreensByVersionParameterAndSerialTracking)
{
    struct Case {
        const char* version;
        bool oldScreen;
        bool serial;
        std::vector<int> opening;
        std::vector<int> missing;
    };
    // At 9.0.25 program 23 is there and program 4 comes back only with the old-screen parameter;
    // at 9.0.24 program 4 is there without it and 23 is missing. Program 21 opens only in the
    // cases with serial tracking, and 19 in none.
    const Case cases[] = {
        {"9.0.25", false, false, {23}, {4, 21, 19}},
        {"9.0.25", true, false, {23, 4}, {21, 19}},
        {"9.0.25", true, true, {23, 4, 21}, {19}},
        {"9.0.24", false, true, {4, 21}, {23, 19}},
    };
    // All four programs get a form, so one that does not open was held back by the start rules and
    // not by a missing window.
    const shell::ScopedMenuFactory stock(4, &OpenProgramForm);
    const shell::ScopedMenuFactory serial(21, &OpenProgramForm);
    const shell::ScopedMenuFactory planning(19, &OpenProgramForm);
    const shell::ScopedMenuFactory movements(23, &OpenProgramForm);
    // A parameter of the same group that must not bring the old screen back. It stays for all
    // cases, since the deletion below names only the other key.
    SetPalsoParameter(QStringLiteral("OTHER"));
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.version << " old " << test.oldScreen << " serial " << test.serial);
        // The key is deleted first because the case before may have set it. All of this precedes
        // LogIn, so each login starts from the data of its own case.
        sample.Db().Run(
            QStringLiteral("DELETE FROM VORELK..PRGOZELPRM WHERE ANAHTAR = 'STOK_PALSO_ESKI_EKRAN';"
                           "UPDATE VORELK..SIRKETLER30 SET VERSIYON = ?; UPDATE TBLPARAM SET YEDEK12 = ?"),
            {{QString::fromLatin1(test.version)}, {test.serial ? QStringLiteral("E") : QStringLiteral("H")}});
        if (test.oldScreen)
            SetPalsoParameter(QStringLiteral("STOK_PALSO_ESKI_EKRAN"));
        boxes.clear();
        LogIn();
        for (const int program : test.opening)
            EXPECT_TRUE(Opens(program)) << program;
        for (const int program : test.missing) {
            EXPECT_FALSE(Opens(program)) << program;
            EXPECT_TRUE(NotFoundShown(program)) << program;
        }
        // Beside the serial screen the plain one is called what it is.
        const bool bothScreens = test.serial && (test.oldScreen || QLatin1String(test.version) == "9.0.24");
        // Only the third and fourth cases have both screens and expect "Serisiz Stok Palsosu"; the
        // others expect the plain caption with its & mark.
        EXPECT_EQ(Module().ProgramItem(4)->text(),
                  bothScreens ? QStringLiteral("Serisiz Stok Palsosu") : QStringLiteral("Sto&k Palso"));
        // Host before login, as in TearDown; the next case then logs in anew.
        host.reset();
        login.reset();
    }
}

TEST_F(ProgramMenu, TheDefaultLoginSeesTheDifferenceListsAndEveryProgramTheRulesShow)
{
    LogIn();
    host->Init();
    EXPECT_TRUE(Module().Item(QStringLiteral("DenetimListeleri1"))->isVisible());
    // Of the numbers 1 to 23 only 4, 19 and 21 are left out, the same three that the first case of
    // the stock test finds missing.
    for (const int program : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23})
        EXPECT_TRUE(Module().ProgramItem(program)->isVisible()) << program;
    // Programs whose window is not built cannot be run.
    EXPECT_FALSE(Module().ProgramItem(2)->isEnabled());
    for (const char* hidden : {"Veritabani_Mi", "Islemler_Mi", "StandartRaporlar_Mi"})
        EXPECT_FALSE(Module().Item(QLatin1String(hidden))->isVisible()) << hidden;
    // The items carry their translated captions and the Kayıt group holds them all.
    EXPECT_EQ(Module().ProgramItem(15)->text(), QStringLiteral("Cari-Muhasebe Fark Listesi"));
    EXPECT_EQ(Module().Item(QStringLiteral("mnMuhasebe"))->text(), QStringLiteral("Muhasebe"));
}

TEST_F(ProgramMenu, TheAccountantPackageKeepsItsOwnPrograms)
{
    LogIn();
    // The session is changed between login and Init, because the start rules are applied when the
    // module starts.
    login->Session().SetVorelkPrgId(2);
    login->Session().SetVorelkSubPrg(core::TPrgAltTip::eatVorelkMuhPak);
    login->Session().SetMerkezMi(true);
    host->Init();
    // Programs 15 to 18 are in neither list, so this test says nothing about them.
    for (const int program : {2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 19, 21})
        EXPECT_FALSE(Module().ProgramItem(program)->isVisible()) << program;
    for (const int program : {1, 6, 7, 12, 20, 22, 23})
        EXPECT_TRUE(Module().ProgramItem(program)->isVisible()) << program;
    // A variant other than 0 shows the difference lists at the head office.
    EXPECT_TRUE(Module().Item(QStringLiteral("DenetimListeleri1"))->isVisible());
}

TEST_F(ProgramMenu, EveryProgramItemHasACaptionInBothLanguages)
{
    // Goes through the menu table itself, so a new row is covered without a change here.
    for (const shell::MenuRow& row : shell::PalsoMenuRows()) {
        if (row.kind != shell::MenuRowKind::Program)
            continue;
        SCOPED_TRACE(row.item);
        // A row without a message number ends the test at once. Otherwise the sign picks the
        // module: 5 is message 5 of module 24, and -5 would be message 5 of module 255.
        ASSERT_NE(row.message, 0);
        // A negative number is a common message.
        const int module = row.message < 0 ? 255 : 24;
        for (const std::uint8_t language : {std::uint8_t{0}, std::uint8_t{1}}) {
            QString text;
            core::HamMesajGetir(module, language, std::abs(row.message), text);
            EXPECT_FALSE(text.isEmpty()) << int(language);
        }
    }
    // One text is compared in full, which also fixes that language 1 is the English one; the loop
    // above would accept any text that is not empty.
    QString english;
    core::HamMesajGetir(24, 1, 5, english);
    EXPECT_EQ(english, QStringLiteral("Stoc&k Transfer"));
}

TEST_F(ProgramMenu, ReadsTheNumbersOfAnItemName)
{
    struct Case {
        const char* name;
        int module;
        int program;
    };
    // The numbers are the last two parts set off by double underscores. A single underscore as in
    // Dosya_Mi does not count, and one number alone is not enough. When either part is not a
    // number both results are -1, so a caller does not get half a pair.
    for (const Case& test : {Case{"CariPalso__24__2", 24, 2}, Case{"mnSeriliStok__24__21", 24, 21},
                             Case{"mnLojSatis", -1, -1}, Case{"Dosya_Mi", -1, -1}, Case{"Bir__24", -1, -1},
                             Case{"Yanlis__xx__3", -1, -1}, Case{"Yanlis__24__y", -1, -1}}) {
        // Starting from 0 shows that the -1 is written by the call.
        int module = 0;
        int program = 0;
        shell::MenuItemNumbers(QLatin1String(test.name), module, program);
        EXPECT_EQ(std::pair(module, program), std::pair(test.module, test.program)) << test.name;
    }
}

TEST_F(ProgramMenu, RunsThroughOneMainDataModuleUntilItIsClosed)
{
    const shell::ScopedMenuFactory copy(1, &OpenProgramForm);
    const shell::ScopedMenuFactory check(12, &OpenProgramForm);
    LogIn();
    EXPECT_TRUE(Opens(1));
    // Remembered to show that the second program opens in the same data module instead of starting
    // another.
    QObject* first = core::CurrentMainDataModule();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shell::PalsoMainFrm(), first);
    EXPECT_TRUE(Opens(12));
    EXPECT_EQ(core::CurrentMainDataModule(), first);
    EXPECT_EQ(Module().OpenForms().size(), 2u);
    EXPECT_EQ(login->Session().Vorelk_Modul(), 24);

    // A distributed-integration program is looked up under its package number.
    LinkedExports().programCalistir(host->Carrier(), 24, 12, true);
    // Program 12 has just opened, yet it is not found now, because the item looked for is
    // __5000__12 and not __24__12.
    EXPECT_TRUE(NotFoundShown(12, 5000));

    LinkedExports().modulKapat();
    EXPECT_EQ(core::CurrentMainDataModule(), nullptr);
    EXPECT_EQ(shell::PalsoMainFrm(), nullptr);
    // Closing clears the two pointers at once, but the forms go by deferred deletion. No event
    // loop runs here to carry that out, so it is sent by hand before open forms are counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(OpenProgramForms().empty());
}

forms::TVrnForm* FailingForm(forms::TBasGFrmDM*, int)
{
    throw platform::Exception(QStringLiteral("form açılamadı"));
}

TEST_F(ProgramMenu, AFailingProgramIsShownAndGoesNoFurther)
{
    const shell::ScopedMenuFactory failing(1, &FailingForm);
    LogIn();
    // The exception ends inside the run and reaches the user as a message box with its own text.
    // The direct call of InvokeEventByName below does throw.
    EXPECT_NO_THROW(host->Run(1));
    EXPECT_TRUE(boxes.contains(QStringLiteral("form açılamadı")));

    // An item without a handler says so.
    QAction item;
    EXPECT_THROW(shell::InvokeEventByName(item, QStringLiteral("OnCliCk")), platform::Exception);
}

// Answers the redenomination question: unticks the box or leaves it, then presses OK.
class Answering : public forms::FormSession {
public:
    explicit Answering(bool untick) : untick_(untick) {}
    void ModalShown(bool opening) override
    {
        // The call comes for opening and closing alike; counting only the opening makes asked the
        // number of questions.
        if (!opening)
            return;
        ++asked;
        // The answer is put off until events are next handled, when the dialog is on screen and
        // can be found. The call uses this object, which therefore has to live until the question
        // is answered.
        QTimer::singleShot(0, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<shell::TfrmYTLSorgu*>(widget); dialog && dialog->isVisible()) {
                    // The title bar's close does not end it.
                    dialog->close();
                    EXPECT_TRUE(dialog->isVisible());
                    if (untick_)
                        dialog->cbYTLPalso->setChecked(false);
                    dialog->OkBtn->click();
                }
        });
    }
    int asked = 0;

private:
    bool untick_;
};

TEST_F(ProgramMenu, AsksOnceWhetherAmountsAreRedenominated)
{
    struct Case {
        int year;
        bool untick;
        int asked;
        bool on;
    };
    SetPalsoParameter(QStringLiteral("YTL"));
    // In 2004 the question comes once and the box, ticked unless changed, decides. In 2005 nothing
    // is asked and the setting ends off.
    for (const Case& test : {Case{2004, false, 1, true}, Case{2004, true, 1, false}, Case{2005, false, 0, false}}) {
        SCOPED_TRACE(test.year);
        LogIn();
        login->Session().SetSirketYili(test.year);
        // Starts from the opposite of the expected result, so a module that left the setting alone
        // would fail: the 2005 case begins with it on and must end with it off.
        transfer::SetRedenominationOn(!test.on);
        Answering answering(test.untick);
        forms::FormSession* previous = forms::SetFormSession(&answering);
        host->Init();
        // Put back right after Init, because the answering object is local to this pass of the
        // loop.
        forms::SetFormSession(previous);
        EXPECT_EQ(answering.asked, test.asked);
        EXPECT_EQ(transfer::RedenominationOn(), test.on);
        // Refreshing the desktop's program list while the module runs asks nothing and keeps the answer.
        previous = forms::SetFormSession(&answering);
        EXPECT_EQ(LinkedExports().getProgramList(host->Carrier(), 24), 1);
        forms::SetFormSession(previous);
        // The same object goes on counting, so an unchanged number means that no second question
        // came.
        EXPECT_EQ(answering.asked, test.asked);
        EXPECT_EQ(transfer::RedenominationOn(), test.on);
        host.reset();
        login.reset();
    }
}

} // namespace

namespace {

TEST_F(ProgramMenu, ShowsThePicturesOfTheMenuImageFolder)
{
    const testing_support::TempFolder root;
    platform::SettingsKey::Create(platform::SettingsRoot::Machine, core::CommonKey)
        .WriteString(QStringLiteral("KokDizin"), root.Path());
    const QString folder = root.File(QStringLiteral("Ortak/VorelkMenuRc"));
    QDir().mkpath(folder);
    // The two codes get different colours, so the blue found on the group below proves code 0005
    // and not the fallback 0000.
    for (const auto& [code, colour] : {std::pair{"0000", Qt::gray}, std::pair{"0005", Qt::blue}}) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(colour);
        ASSERT_TRUE(
            picture.save(folder + QStringLiteral("/RURUZUDUDUDEZ_") + QLatin1String(code) + QStringLiteral(".png")));
    }
    // The pictures and the root folder setting are in place before the module starts.
    LogIn();
    host->Init();
    // A group shows the picture of its hint.
    const QImage group = Module().Item(QStringLiteral("mnLojSatis"))->icon().pixmap(16, 16).toImage();
    ASSERT_FALSE(group.isNull());
    EXPECT_EQ(group.pixelColor(8, 8), QColor(Qt::blue));
    // Only the presence of a picture is checked for the program, not which one it is.
    EXPECT_FALSE(Module().ProgramItem(23)->icon().isNull());
}

} // namespace

namespace {

TEST_F(ProgramMenu, AProgramWithoutTheUsersRightIsNotThere)
{
    QString clerk = QStringLiteral("MEMUR");
    // The user table holds names in scrambled form, so the name is scrambled before it is stored,
    // while the login option further down gives it in plain text.
    core::ScrambleText10(clerk, true);
    // User 7 gets one right, for program 1 of module 24. It is stored under branch -1 although the
    // user belongs to branch 0, and still counts, as program 1 opens.
    sample.Db().Run(QStringLiteral("INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM, GRUPKODU, SUBE_KODU, AKTIF) "
                                   "VALUES (7, ?, 5, 0, 'E');"
                                   "INSERT INTO TBLKULLANPROGP (SUBE_KODU, KULLANICI_NO, MODUL_NO, PROGRAM_NO, HAKLAR) "
                                   "VALUES (-1, 7, 24, 1, 1)"),
                    {{clerk}});
    const shell::ScopedMenuFactory copy(1, &OpenProgramForm);
    // Program 12 is given a form too, so that its refusal can only come from the missing right.
    const shell::ScopedMenuFactory check(12, &OpenProgramForm);
    options.user = QStringLiteral("MEMUR");
    LogIn();
    EXPECT_TRUE(Opens(1));
    EXPECT_FALSE(Opens(12));
    EXPECT_TRUE(NotFoundShown(12));
    // The rules still show what the rights disable.
    EXPECT_TRUE(Module().ProgramItem(12)->isVisible());
    EXPECT_FALSE(Module().Item(QStringLiteral("DenetimListeleri1"))->isEnabled());
}

} // namespace
