/*
 * Chooses the application's style sheet from the user's theme number, applies it, and remembers
 * the primary screen's size. ApplyVorelkStyle asks the style library for the sheet first and falls
 * back to a file in the theme folder. Both steps run at load if the application object already
 * exists; otherwise they wait for a caller.
 */
#include "shell/visual_style.h"

#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/settings_store.h"
#include "platform/ui/visual_style.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>

namespace shell {

namespace {

constexpr int ThemeCount = 4;
const char* const StyleNames[ThemeCount] = {"Vorelk_Red", "Vorelk_Red", "Vorelk_Red", "Vorelk_Red"};

// Returned until CaptureScreenSize has found a primary screen.
int screenWidth = 1920;
int screenHeight = 1080;

QString StyleFromLibrary(const QString& name)
{
    const auto library = platform::FindLibrary(StyleLibraryFile);
    if (!library)
        return {};
    const auto* entry = library->Find(StyleResourceEntry);
    return entry ? (*entry)(name) : QString();
}

QString StyleFromFile()
{
    const QString folder = ThemeFolder();
    // Without a theme folder the path starts at the current directory.
    QFile file(
        QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(QStringLiteral("Desktop/") + StyleFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Applies the style as the module's start-up step when the library is loaded into a running application.
const bool appliedAtLoad = [] {
    if (qApp) {
        CaptureScreenSize();
        ApplyVorelkStyle();
    }
    return true;
}();

} // namespace

int VorelkThemeNumber()
{
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, core::CommonKey);
    if (!key)
        return 0;
    const auto value = key->Value(QStringLiteral("VorelkTheme"));
    // A missing value, another type or a number outside 0 to 3 counts as theme 0.
    if (!value || value->kind != platform::SettingKind::Integer || value->integer < 0 || value->integer >= ThemeCount)
        return 0;
    return static_cast<int>(value->integer);
}

QString VorelkStyleName(int theme)
{
    return QLatin1String(StyleNames[theme >= 0 && theme < ThemeCount ? theme : 0]);
}

QString ThemeFolder()
{
    // The session's folder wins; the machine setting is read when no session is bound or its
    // folder is empty.
    if (const auto* session = core::CurrentSession(); session && !session->RootProgDir().isEmpty())
        return QDir(session->RootProgDir()).filePath(QStringLiteral("Temalar")) + QLatin1Char('/');
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, core::CommonKey);
    if (!key)
        return {};
    return QDir(key->ReadString(QStringLiteral("KokDizin"))).filePath(QStringLiteral("Temalar")) + QLatin1Char('/');
}

bool ApplyVorelkStyle()
{
    (void)appliedAtLoad;
    if (!qApp || core::CmdLineSwitchVarMi(QStringLiteral("NOSKIN")))
        return false;
    const QString name = VorelkStyleName(VorelkThemeNumber());
    // False means that this call changed nothing, which includes a style that is already active.
    if (platform::ui::ActiveVisualStyle() == name)
        return false;
    QString sheet = StyleFromLibrary(name);
    if (sheet.isEmpty())
        sheet = StyleFromFile();
    if (sheet.isEmpty())
        return false;
    qApp->setStyleSheet(sheet);
    // Recorded after the sheet is set, so a call that found no sheet leaves the old name and a
    // later call tries again.
    platform::ui::SetActiveVisualStyle(name);
    return true;
}

int ScreenWidth()
{
    return screenWidth;
}

int ScreenHeight()
{
    return screenHeight;
}

void CaptureScreenSize()
{
    if (const auto* screen = QGuiApplication::primaryScreen()) {
        screenWidth = screen->size().width();
        screenHeight = screen->size().height();
    }
}

} // namespace shell
