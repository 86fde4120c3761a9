// The module's place in the host's desktop: whether the desktop is the web-style one, handing files and web
// addresses to the host or opening them, folders for generated files, the screen cursor, and file versions.
#pragma once

#include <QString>
#include <cstdint>

class QObject;
class QWidget;
struct QMetaObject;

namespace forms {

// The kinds of the host file message.
enum HostFileKind : std::uint8_t { HostOpenFile = 0, HostOpenAddress = 3, HostOpenAddressFlagged = 4 };
// The longest text of each field of the host file message.
constexpr int HostFileTextLength = 255;

// The web-style internal desktop: a session of the main product line with the switch
// INTERNAL_DESKTOP / DESKTOP_WEB_STYLE.
bool IsWebDesktop();
// Windows with their own task-bar button: outside the web-style desktop, with INTERNAL_DESKTOP / WS_EX_APPWINDOW.
bool IsAppWindowStyle();
// The module always runs beside the host's main window.
inline bool AnaFormVarMi()
{
    return true;
}

// Hands up to four texts (each cut to 255 characters) and a kind to the host's main window.
void SendFileToMainForm(std::uint8_t Kind, const QString& Text1, const QString& Text2, const QString& Text3,
                        const QString& Text4);
// Opens a file: on the web-style desktop an existing file to be opened goes to the host; otherwise the desktop
// opens it. Only the verbs "open" and "" can be done here; any failure raises the warning of common message 1885.
bool DosyaAc(QWidget* Handle, const QString& Verb, const QString& FileName, const QString& Params,
             const QString& Directory, int ShowCmd);
// Opens a web address; the bare plain-web prefix opens nothing.
void URLAc(const QString& URL, bool Flag);
void NotifyMainFormModal(bool Opening);
// Sets the screen cursor (Qt::ArrowCursor returns to the normal one), except on a terminal server.
void SetScreenCursor(int Cursor);

// Folders for generated files, ending with the separator.
QString WebTempDir(const QString& Sub);
QString GetTempDir();
bool SelectFolder(const QString& Caption, QString& Folder, QWidget* Parent);

bool InheritsFromClassOf(const QObject& Component, const QMetaObject& AClass);
// The window a control lies on, or none.
QWidget* ControlTopForm(QWidget* Control);

// The full file name of the framework's library, and version numbers of a file (this module's for an empty
// name; files without version information give zeros).
QString GetModuleFileNameStr();
void GetFileVersion(const QString& FileName, std::uint16_t& Major, std::uint16_t& Minor, std::uint16_t& Release,
                    std::uint16_t& Build);
QString GetFileVersionText(const QString& FileName);
// The begin and end colour of the skinned forms' progress bars (red 124, green 53, blue 50).
constexpr std::uint32_t GetProgressBarColor()
{
    return 3290492;
}

} // namespace forms
