/*
 * Builds a temporary main form for a module number, turns its menu into form-file text and stores
 * that text and the module's version under two setting names. The names start from a table indexed
 * by kind and end in the session's product number and the module number, so a session must be
 * bound to the thread before a menu is saved. ListProgramsForDesktop drives the chain through
 * SaveProgramMenu and SaveModuleVersionHash, which both write through SaveDesktopSetting.
 * Afterwards the thread's main data module and the main form pointer are put back.
 */
#include "shell/program_list.h"

#include "shell/desktop_settings.h"
#include "shell/main_data_module.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "forms/desktop_host.h"
#include "platform/exceptions.h"

#include <QAction>
#include <QMenu>

namespace shell {

namespace {

// Rows are found by the numeric value of DesktopSettingKind, so their order must follow that enum:
// kind 3, DesktopMenu, reads the fourth row.
struct SettingName {
    const char* plain;
    const char* web; // empty: one name for both desktops
    bool forUser;
};
// By kind.
constexpr SettingName SettingNames[] = {
    {"DESKTOP_LAYOUT", "", true},
    {"DESKTOP_WIDGET", "", true},
    {"DESKTOP_COMPLUGIN", "", false},
    {"DESKTOP_MENU_", "", true},
    {"DESKTOP_INFO", "DESKTOP_INFO_WEB", false},
    {"DESKTOP_USERINFO", "", true},
    {"DESKTOP_HASH_", "", true},
    {"DESKTOP_MAIN_", "DESKTOP_MAIN_WEB_", false},
};

// The number becomes part of the setting names, so a thread without a session gets an exception
// rather than a name with a gap.
QString ProductLine()
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("No session is bound to this thread."));
    return QString::number(static_cast<int>(session->VorelkPrg()));
}

// A text value as the form files write it: printable ASCII between quotes, other characters by their code.
QString Quoted(const QString& text)
{
    // The quote opens and closes as the text switches between printable and other characters: Yıl
    // becomes 'Y'#305'l', and it's becomes 'it''s'.
    QString out;
    bool open = false;
    for (const QChar c : text) {
        const bool plain = c.unicode() >= 32 && c.unicode() < 127;
        if (plain && !open) {
            out += QLatin1Char('\'');
            open = true;
        } else if (!plain && open) {
            out += QLatin1Char('\'');
            open = false;
        }
        if (plain)
            out += c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
        else
            out += QLatin1Char('#') + QString::number(c.unicode());
    }
    if (open)
        out += QLatin1Char('\'');
    // An empty text never opened a quote, so the pair of quotes is supplied here.
    return out.isEmpty() ? QStringLiteral("''") : out;
}

// Recurses into submenus: a child's block is written before its parent's end line, two spaces
// deeper per level. Enabled and Visible appear only when they are False.
void WriteItem(const QAction& item, int depth, QString& text)
{
    const QString indent(depth * 2, QLatin1Char(' '));
    text += indent + QStringLiteral("object ") + item.objectName() + QStringLiteral(": TMenuItem\n");
    const QString inner = indent + QStringLiteral("  ");
    text += inner + QStringLiteral("Caption = ") + Quoted(item.isSeparator() ? QStringLiteral("-") : item.text()) +
            QLatin1Char('\n');
    // A missing tag property also converts to 0 and is left out.
    if (const int tag = item.property("tag").toInt(); tag != 0)
        text += inner + QStringLiteral("Tag = ") + QString::number(tag) + QLatin1Char('\n');
    if (!item.toolTip().isEmpty() && item.toolTip() != item.text())
        text += inner + QStringLiteral("Hint = ") + Quoted(item.toolTip()) + QLatin1Char('\n');
    if (!item.isEnabled())
        text += inner + QStringLiteral("Enabled = False\n");
    if (!item.isVisible())
        text += inner + QStringLiteral("Visible = False\n");
    if (const QMenu* sub = item.menu())
        for (const QAction* child : sub->actions())
            WriteItem(*child, depth + 1, text);
    text += indent + QStringLiteral("end\n");
}

} // namespace

void DesktopSettingKey(std::uint8_t Kind, std::uint8_t Mode, QString& Name)
{
    // Name keeps what the caller passed in when the kind has no row.
    if (Kind >= std::size(SettingNames))
        return;
    const SettingName& setting = SettingNames[Kind];
    // An empty web name rules out the web form, and mode 0 alone asks which desktop is running.
    // Kind 4 in mode 2 gives DESKTOP_INFO_WEB; kind 0 in mode 2 still gives DESKTOP_LAYOUT.
    const bool web = *setting.web && (Mode == 2 || (Mode == 0 && forms::IsWebDesktop()));
    Name = QString::fromLatin1(web ? setting.web : setting.plain);
}

// For product number 3 and module 24 the key is DESKTOP_MENU_3_24.
QString MenuSettingKey(int ModulNo)
{
    QString name;
    DesktopSettingKey(DesktopMenu, 0, name);
    return name + ProductLine() + QLatin1Char('_') + QString::number(ModulNo);
}

// Ends in the same product and module numbers as MenuSettingKey, which pairs a menu with its
// version.
QString HashSettingKey(int ModulNo)
{
    QString name;
    DesktopSettingKey(DesktopHash, 0, name);
    return name + ProductLine() + QLatin1Char('_') + QString::number(ModulNo);
}

// Handles a QMenu; another kind of object yields an empty text, which SaveProgramMenu takes as
// nothing to save.
QString ComponentToText(const QObject& Instance)
{
    const auto* menu = qobject_cast<const QMenu*>(&Instance);
    if (!menu)
        return QString();
    QString text = QStringLiteral("object ") + menu->objectName() + QStringLiteral(": TMainMenu\n");
    for (const QAction* item : menu->actions())
        WriteItem(*item, 1, text);
    return text + QStringLiteral("end\n");
}

std::unique_ptr<TDesktopSettingItem> GetDesktopSettingItem(std::uint8_t Kind, const QString& Name)
{
    // The range check comes first because it guards the table read; an unknown kind counts as not
    // per user.
    const bool forUser = Kind < std::size(SettingNames) && SettingNames[Kind].forUser;
    return TDesktopSettingItem::GetSettingItem(Name, forUser);
}

bool SaveDesktopSetting(const QString& Name, const QString& Data, std::uint8_t Kind)
{
    if (Data.isEmpty())
        return false;
    QString name = Name;
    // A given name wins over the kind's name, but the kind still decides whether the setting is
    // per user.
    if (name.isEmpty())
        DesktopSettingKey(Kind, 0, name);
    const auto item = GetDesktopSettingItem(Kind, name);
    item->RegData = Data;
    return item->SaveSettingItem();
}

int SaveProgramMenu(const QObject& Menu, int ModulNo)
{
    const QString text = ComponentToText(Menu);
    if (!text.isEmpty()) {
        SaveDesktopSetting(MenuSettingKey(ModulNo), text, DesktopMenu);
        SaveModuleVersionHash(ModulNo);
    }
    return 1;
}

// Without a version text nothing is written, so a hash stored earlier stays as it was.
int SaveModuleVersionHash(int ModulNo)
{
    const QString version = forms::GetFileVersionText(QString());
    if (!version.isEmpty())
        SaveDesktopSetting(HashSettingKey(ModulNo), version, DesktopHash);
    return 1;
}

int ListProgramsForDesktop(int ModulNo)
{
    QObject* const threadModule = core::CurrentMainDataModule();
    TPalsoMainFrm* const moduleWide = PalsoMainFrm();
    {
        const TPalsoMainFrm temporary(ModulNo, true);
        SaveProgramMenu(*temporary.ZubraMenu(), ModulNo);
    }
    // Restored after the inner block, once the temporary form is destroyed, so that nothing its
    // construction or destruction does to the two pointers lasts.
    core::SetCurrentMainDataModule(threadModule);
    SetPalsoMainFrm(moduleWide);
    return 1;
}

} // namespace shell
