// The program list for the host desktop: a temporary main data module's menu, written in the form-file text
// notation and kept with the module's version as two per-user desktop settings; and the names of the desktop's
// settings.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QObject;

namespace shell {

class TDesktopSettingItem;

// The kinds of desktop settings; each names its setting (kept per user or per machine).
enum DesktopSettingKind : std::uint8_t {
    DesktopLayout,
    DesktopWidget,
    DesktopComPlugin,
    DesktopMenu,
    DesktopInfo,
    DesktopUserInfo,
    DesktopHash,
    DesktopMain,
};

// The setting name of a kind; mode 1 the plain name, 2 the web desktop's, 0 the one of the running desktop. An
// unknown kind gives no name.
void DesktopSettingKey(std::uint8_t Kind, std::uint8_t Mode, QString& Name);
QString MenuSettingKey(int ModulNo);
QString HashSettingKey(int ModulNo);
// The component and everything it holds in the form-file text notation.
QString ComponentToText(const QObject& Instance);
std::unique_ptr<TDesktopSettingItem> GetDesktopSettingItem(std::uint8_t Kind, const QString& Name);
// Saves a non-empty text under the name (or, without one, the kind's name); false when nothing was saved.
bool SaveDesktopSetting(const QString& Name, const QString& Data, std::uint8_t Kind);
int SaveProgramMenu(const QObject& Menu, int ModulNo);
int SaveModuleVersionHash(int ModulNo);

// What GetProgramList does on a bound thread: a temporary main data module's menu saved for the desktop; the
// thread's own main data module is left as it was. Always 1.
int ListProgramsForDesktop(int ModulNo);

} // namespace shell
