// The desktop style at load: from the style library, else the style file, never with NOSKIN, and once.
#include "shell/visual_style.h"

#include "core/process_parameters.h"
#include "core/session.h"
#include "family/style_library.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The application object outlives each test, so the style sheet and the vorelkStyle property are
// cleared both before and after; otherwise one test's style would show in the next.
class VisualStyle : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(machine.Path());
        qApp->setStyleSheet({});
        qApp->setProperty("vorelkStyle", {});
    }
    void TearDown() override
    {
        core::SetProcessParameters({});
        qApp->setStyleSheet({});
        qApp->setProperty("vorelkStyle", {});
        // The fallback test takes the style library away, so it is registered again here for
        // whatever runs next.
        family::RegisterStyleLibrary();
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder machine;
};

// A number outside the themes, such as -1, still names the same style. The stored theme counts
// only as an integer in range: 2 is read as 2, while 9 and the text "2" both give 0.
TEST_F(VisualStyle, NamesOneStyleForEveryTheme)
{
    for (const int theme : {0, 1, 2, 3, 4, -1})
        EXPECT_EQ(shell::VorelkStyleName(theme), QStringLiteral("Vorelk_Red")) << theme;
    auto key = platform::SettingsKey::Create(platform::SettingsRoot::User, core::CommonKey);
    key.WriteInteger(QStringLiteral("VorelkTheme"), 2);
    EXPECT_EQ(shell::VorelkThemeNumber(), 2);
    key.WriteInteger(QStringLiteral("VorelkTheme"), 9);
    EXPECT_EQ(shell::VorelkThemeNumber(), 0);
    key.WriteString(QStringLiteral("VorelkTheme"), QStringLiteral("2"));
    EXPECT_EQ(shell::VorelkThemeNumber(), 0);
}

TEST_F(VisualStyle, AppliesTheStyleOnceAndNeverWithNoSkin)
{
    for (const char* option : {"NOSKIN", "/noskin", "-NoSkin"}) {
        core::SetProcessParameters({QString::fromLatin1(option)});
        EXPECT_FALSE(shell::ApplyVorelkStyle()) << option;
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
    }
    core::SetProcessParameters({});
    ASSERT_TRUE(shell::ApplyVorelkStyle());
    EXPECT_EQ(qApp->styleSheet(), family::StyleSheet(QStringLiteral("Vorelk_Red")));
    // A different sheet is set by hand, because a second application of the same style would leave
    // no trace to compare.
    qApp->setStyleSheet(QStringLiteral("QWidget { color: black; }"));
    EXPECT_FALSE(shell::ApplyVorelkStyle());
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { color: black; }"));
}

TEST_F(VisualStyle, FallsBackToTheStyleFileOfTheThemesFolder)
{
    platform::UnregisterLibrary(shell::StyleLibraryFile);
    testing_support::TempFolder root;
    platform::SettingsKey::Create(platform::SettingsRoot::Machine, core::CommonKey)
        .WriteString(QStringLiteral("KokDizin"), root.Path());
    // With neither library nor file the call fails, and this failure does not use up the one
    // application: the same call succeeds once the file exists.
    EXPECT_FALSE(shell::ApplyVorelkStyle());
    QDir().mkpath(root.File(QStringLiteral("Temalar/Desktop")));
    QFile file(root.File(QStringLiteral("Temalar/Desktop/Vorelk_RED.vsf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QPushButton { padding: 4px; }");
    file.close();
    EXPECT_TRUE(shell::ApplyVorelkStyle());
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QPushButton { padding: 4px; }"));
}

} // namespace
