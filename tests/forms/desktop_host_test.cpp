// The host's desktop: what goes to the host's main window on the web-style desktop, the folders for generated
// files and the class tests.
#include "core/session.h"
#include "forms/desktop_host.h"
#include "forms/vrn_edit.h"
#include "support/temp_folder.h"

#include "base_form_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>

using namespace forms;

namespace {

class RecordingHost : public forms_test::TestFormSession {
public:
    struct Sent {
        int kind;
        QStringList texts;
    };
    std::vector<Sent> sent;
    void SendFile(int kind, const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        sent.push_back({kind, {a, b, c, d}});
    }
};

struct WebDesktop : testing::Test {
    std::unique_ptr<core::TBasisClass> session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    forms_test::TestSession controls;
    ControlSession* previousControls = SetControlSession(&controls);
    RecordingHost host;
    FormSession* previous = SetFormSession(&host);
    testing_support::TempFolder folder;

    void SetUp() override { controls.switches << QStringLiteral("INTERNAL_DESKTOP/DESKTOP_WEB_STYLE"); }
    void TearDown() override
    {
        SetFormSession(previous);
        SetControlSession(previousControls);
    }
};

TEST_F(WebDesktop, HandsFilesAndAddressesToTheHost)
{
    ASSERT_TRUE(IsWebDesktop());
    EXPECT_FALSE(IsAppWindowStyle());
    const QString file = folder.File(QStringLiteral("liste.txt"));
    QFile(file).open(QIODevice::WriteOnly);

    EXPECT_TRUE(DosyaAc(nullptr, QStringLiteral("OPEN"), file, {}, {}, 0));
    URLAc(QStringLiteral("https://"), true);
    URLAc(QStringLiteral("Http://"), false);
    URLAc(QStringLiteral("http://example.com"), false);
    SendFileToMainForm(HostOpenFile, QString(300, QLatin1Char('x')), {}, {}, {});
    ASSERT_EQ(host.sent.size(), 4u) << "the bare plain-web prefix opens nothing";
    EXPECT_EQ(host.sent[0].kind, HostOpenFile);
    EXPECT_EQ(host.sent[0].texts, (QStringList{file, {}, {}, {}}));
    EXPECT_EQ(host.sent[1].kind, HostOpenAddressFlagged);
    EXPECT_EQ(host.sent[1].texts[1], QStringLiteral("https://"));
    EXPECT_EQ(host.sent[2].kind, HostOpenAddress);
    EXPECT_EQ(host.sent[3].texts[0].size(), HostFileTextLength);

    // Only opening can be done here; another verb is refused with the warning.
    EXPECT_THROW(DosyaAc(nullptr, QStringLiteral("print"), file, {}, {}, 0), core::EVorelkWarning);
    EXPECT_EQ(host.sent.size(), 4u);
}

TEST_F(WebDesktop, KeepsGeneratedFilesInAFolderOfTheProcess)
{
    const QString folderOf = WebTempDir(QStringLiteral("rapor"));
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
    EXPECT_EQ(GetFileVersionText(QStringLiteral("/etc/hostname")), QStringLiteral("0.0.0.0"));
}

} // namespace
