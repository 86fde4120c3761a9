// The host's desktop: what goes to the host's main window on the web-style desktop, the folders for generated
// files and the class tests.
#include "core/session.h"
#include "forms/desktop_host.h"
#include "forms/vrn_edit.h"
#include "forms/vrn_form.h"
#include "support/temp_folder.h"

#include "base_form_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>

using namespace forms;

namespace {

// Stands in for the host: MainWindow gives whatever window the test has set, or none, and SendFile
// notes its arguments in the order of the calls instead of passing them on.
class RecordingHost : public forms_test::TestFormSession {
public:
    struct Sent {
        int kind;
        QStringList texts;
    };
    std::vector<Sent> sent;
    std::optional<HostMainWindow> window;
    std::optional<HostMainWindow> MainWindow() const override { return window; }
    void SendFile(int kind, const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        sent.push_back({kind, {a, b, c, d}});
    }
};

// Members are initialised in the order they are declared, so each session exists before it is
// installed and the one it replaces is kept beside it. TearDown puts both back while the members
// are still alive; otherwise the installed pointers would outlast the fixture.
struct WebDesktop : testing::Test {
    std::unique_ptr<core::TBasisClass> session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    forms_test::TestSession controls;
    ControlSession* previousControls = SetControlSession(&controls);
    RecordingHost host;
    FormSession* previous = SetFormSession(&host);
    testing_support::TempFolder folder;

    // This switch alone turns the web-style desktop on. It is looked up anew when asked, so a test
    // can clear it midway.
    void SetUp() override { controls.switches << QStringLiteral("INTERNAL_DESKTOP/DESKTOP_WEB_STYLE"); }
    void TearDown() override
    {
        SetFormSession(previous);
        SetControlSession(previousControls);
    }
};

class PlacedForm : public TFormChild {};

TEST_F(WebDesktop, PlacesAShownFormInsideTheHostWindow)
{
    host.window = HostMainWindow{800, 600, true, 40, nullptr};
    // A form that does not lie wholly inside the host (with a margin) is centred in it; the frame counts.
    struct Case {
        QPoint at;
        bool stays;
    };
    // At 700 a form 300 wide would end at 1000, beyond the host's 800, so it is centred. At (10,
    // 20) it fits and stays. At (1, 50) it lies inside, but too near the left edge for the margin,
    // and is centred as well.
    for (const Case& c : {Case{{700, 500}, false}, Case{{10, 20}, true}, Case{{1, 50}, false}}) {
        auto* form = TBasisVrnForm::Create<PlacedForm>(nullptr, 24, 4);
        form->resize(300, 200);
        // The position is given before show(), because showing the form is what checks and
        // corrects it.
        form->move(c.at);
        form->show();
        QCoreApplication::processEvents();
        const QSize frame = form->frameGeometry().size();
        // Worked out from the frame as shown: a frame of exactly 300 by 200 would stand at (250,
        // 200), and a title bar or border shifts that.
        const QPoint centred((800 - frame.width()) / 2, (600 - frame.height()) / 2);
        EXPECT_EQ(form->frameGeometry().topLeft(), c.stays ? c.at : centred) << c.at.x();
        EXPECT_EQ(form->maximumSize(), QSize(800, 600));
        EXPECT_EQ(form->MainFormWidth(), 800);
        EXPECT_EQ(form->MainFormHEIGHT(), 600);
        EXPECT_EQ(form->MainFormWindowsState(), 2);
        delete form;
    }
    // Without a host window nothing moves and the form keeps its own limits.
    host.window.reset();
    auto* form = TBasisVrnForm::Create<PlacedForm>(nullptr, 24, 4);
    form->setMaximumSize(500, 400);
    form->move(700, 500);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(700, 500));
    EXPECT_EQ(form->maximumSize(), QSize(500, 400));
    EXPECT_EQ(form->MainFormWidth(), 0);
    delete form;
}

TEST_F(WebDesktop, HandsFilesAndAddressesToTheHost)
{
    ASSERT_TRUE(IsWebDesktop());
    EXPECT_FALSE(IsAppWindowStyle());
    const QString file = folder.File(QStringLiteral("liste.txt"));
    // The temporary QFile closes at the end of this statement and leaves an empty file on disk for
    // the call below.
    QFile(file).open(QIODevice::WriteOnly);

    EXPECT_TRUE(DosyaAc(nullptr, QStringLiteral("OPEN"), file, {}, {}, 0));
    URLAc(QStringLiteral("https://"), true);
    // Of the five calls up to the count this one sends nothing: the bare http prefix is recognised
    // in any letter case, while the bare https prefix above is passed on.
    URLAc(QStringLiteral("Http://"), false);
    URLAc(QStringLiteral("http://example.com"), false);
    SendFileToMainForm(HostOpenFile, QString(300, QLatin1Char('x')), {}, {}, {});
    ASSERT_EQ(host.sent.size(), 4u) << "the bare plain-web prefix opens nothing";
    EXPECT_EQ(host.sent[0].kind, HostOpenFile);
    EXPECT_EQ(host.sent[0].texts, (QStringList{file, {}, {}, {}}));
    EXPECT_EQ(host.sent[1].kind, HostOpenAddressFlagged);
    // An address travels in the second text, whereas a file path travels in the first.
    EXPECT_EQ(host.sent[1].texts[1], QStringLiteral("https://"));
    EXPECT_EQ(host.sent[2].kind, HostOpenAddress);
    // The 300 characters were cut to the length the host takes for one text.
    EXPECT_EQ(host.sent[3].texts[0].size(), HostFileTextLength);

    // Only opening can be done here; another verb is refused with the warning.
    EXPECT_THROW(DosyaAc(nullptr, QStringLiteral("print"), file, {}, {}, 0), core::EVorelkWarning);
    // The refused verb threw before anything reached the host.
    EXPECT_EQ(host.sent.size(), 4u);
}

TEST_F(WebDesktop, KeepsGeneratedFilesInAFolderOfTheProcess)
{
    const QString folderOf = WebTempDir(QStringLiteral("rapor"));
    // The process id in the path keeps two running processes from sharing a folder. The path ends
    // in a slash, so a file name can be appended directly, and the folder exists once the call
    // returns.
    EXPECT_TRUE(folderOf.endsWith(QStringLiteral("/Temp/OlvexWeb/%1/rapor/").arg(QCoreApplication::applicationPid())));
    EXPECT_TRUE(QDir(folderOf).exists());
    EXPECT_EQ(GetTempDir(), WebTempDir(QString()));
    controls.switches.clear();
    EXPECT_FALSE(IsWebDesktop());
    EXPECT_EQ(GetTempDir(), QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/'));
}

TEST(DesktopHost, TestsClassesByNameAndGivesTheModulesVersion)
{
    TVrnEdit edit;
    EXPECT_TRUE(InheritsFromClassOf(edit, QLineEdit::staticMetaObject));
    EXPECT_FALSE(InheritsFromClassOf(edit, QComboBox::staticMetaObject));
    EXPECT_TRUE(GetModuleFileNameStr().contains(QStringLiteral("framework")));
    EXPECT_EQ(GetFileVersionText(QString()), CurrentFormSession().ModuleVersion());
    // A file that carries no version information gives zeros, not an empty text.
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/etc/hostname")), QStringLiteral("0.0.0.0"));
}

} // namespace

namespace {

// Keeps each notice with its key, in order of arrival, and leaves out the widget it came from.
class NoticedHost : public forms_test::TestFormSession {
public:
    void Notice(HostNotice notice, QWidget&, int key) override { noticed.emplace_back(notice, key); }
    std::vector<std::pair<HostNotice, int>> noticed;
};

TEST(HostKeys, ReachTheDesktopThroughTheFormSession)
{
    forms_test::TestSession controls;
    ControlSession* previousControls = SetControlSession(&controls);
    NoticedHost host;
    FormSession* previous = SetFormSession(&host);
    {
        // The inner block destroys the form before the sessions it was made under are put back.
        const std::unique_ptr<PlacedForm> form(TBasisVrnForm::Create<PlacedForm>(nullptr, 24, 4));
        forms_test::ModuleFixture::ShowActive(*form);
        QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        QTest::keyClick(form.get(), Qt::Key_3, Qt::AltModifier);
        QTest::keyClick(form.get(), Qt::Key_F4);
        QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    }
    // Each of the four key presses gives exactly one notice. Only the shortcut with a digit passes
    // its key along, since the host has to know which digit it was; the others pass 0.
    EXPECT_EQ(host.noticed, (std::vector<std::pair<HostNotice, int>>{{HostNotice::DesktopMenu, 0},
                                                                     {HostNotice::DesktopShortcut, Qt::Key_3},
                                                                     {HostNotice::FunctionKeyF4, 0},
                                                                     {HostNotice::CtrlShiftKey, 0}}));
    SetFormSession(previous);
    SetControlSession(previousControls);
}

} // namespace
