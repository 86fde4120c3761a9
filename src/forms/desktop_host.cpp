/*
 * Serves forms that open files and addresses, set the cursor or need a folder, either through the
 * host's main window or through the local desktop. IsWebDesktop makes that choice for DosyaAc,
 * URLAc and GetTempDir, and it reads the session and its switch anew at each call. Requests to the
 * host pass through SendFileToMainForm, local ones through QDesktopServices, where a refusal
 * becomes a warning thrown by ShellFailure.
 */
#include "forms/desktop_host.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/control_session.h"
#include "forms/form_session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <dlfcn.h>

namespace forms {

namespace {

using core::Module;

constexpr core::Message ShellFailed{Module::Vorelk, 1885};
const QString DesktopSection = QStringLiteral("INTERNAL_DESKTOP");
// The plain web scheme with nothing after it.
const QString BarePlainWebPrefix = QStringLiteral("HTTP://");

bool Switch(const char* key)
{
    return CurrentControlSession().ProgramSwitch(DesktopSection, QLatin1String(key));
}

// Throws, so callers need no return after it. The warning has three lines: the session's text, the
// verb and the message.
[[noreturn]] void ShellFailure(const QString& verb, const QString& message)
{
    throw core::EVorelkWarning(CurrentFormSession().Text(ShellFailed) + QStringLiteral("\r\n") + verb +
                               QStringLiteral("\r\n") + message);
}

} // namespace

bool IsWebDesktop()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->VorelkPrg() == core::TVorelkProgram::npProf && Switch("DESKTOP_WEB_STYLE");
}

bool IsAppWindowStyle()
{
    // With no session IsWebDesktop is false too, so the session has to be tested again before the
    // switch is read.
    return !IsWebDesktop() && core::CurrentSession() && Switch("WS_EX_APPWINDOW");
}

void SendFileToMainForm(std::uint8_t Kind, const QString& Text1, const QString& Text2, const QString& Text3,
                        const QString& Text4)
{
    const auto cut = [](const QString& text) { return text.left(HostFileTextLength); };
    CurrentFormSession().SendFile(Kind, cut(Text1), cut(Text2), cut(Text3), cut(Text4));
}

bool DosyaAc(QWidget* Handle, const QString& Verb, const QString& FileName, const QString& Params,
             const QString& Directory, int ShowCmd)
{
    (void)Handle, (void)ShowCmd;
    const bool open = Verb.isEmpty() || Verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0;
    // The host gets the file name alone, without directory or parameters. A missing file or an
    // address falls through to the local way.
    if (IsWebDesktop() && open && QFileInfo::exists(FileName)) {
        SendFileToMainForm(HostOpenFile, FileName, {}, {}, {});
        return true;
    }
    // The desktop opens a file or an address with the program the user chose for it; nothing else is started,
    // so a file name or its parameters cannot change what runs.
    if (!open)
        ShellFailure(Verb, QStringLiteral("Only opening is offered here."));
    if (!Params.isEmpty())
        ShellFailure(Verb, QStringLiteral("A file is opened without parameters here."));
    // A name without a scheme becomes a local file even if it does not exist: report.pdf with
    // directory /tmp/x gives /tmp/x/report.pdf. An address with a scheme stays an address.
    QUrl target =
        QUrl::fromUserInput(FileName, Directory.isEmpty() ? QDir::currentPath() : Directory, QUrl::AssumeLocalFile);
    if (!target.isValid() || !QDesktopServices::openUrl(target))
        ShellFailure(Verb, QStringLiteral("%1 cannot be opened.").arg(FileName));
    return true;
}

void URLAc(const QString& URL, bool Flag)
{
    if (URL.toUpper() == BarePlainWebPrefix)
        return;
    if (IsWebDesktop()) {
        // The address travels in the second text, while DosyaAc sends a file name in the first.
        // Flag only selects the kind sent to the host and has no effect on local opening.
        SendFileToMainForm(Flag ? HostOpenAddressFlagged : HostOpenAddress, {}, URL, {}, {});
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(URL)))
        ShellFailure(QStringLiteral("open"), QStringLiteral("%1 cannot be opened.").arg(URL));
}

void NotifyMainFormModal(bool Opening)
{
    CurrentFormSession().ModalShown(Opening);
}

void SetScreenCursor(int Cursor)
{
    const core::TBasisClass* session = core::CurrentSession();
    if (session && session->IsTerminalServer())
        return;
    // Qt stacks override cursors. Emptying the stack first makes this call set the cursor instead
    // of nesting it, so one call with the arrow undoes any number before it, including cursors set
    // by other code.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (Cursor != Qt::ArrowCursor)
        QApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(Cursor)));
}

QString WebTempDir(const QString& Sub)
{
    // The process number keeps the folders of two running programs apart: process 4242 with Sub
    // "img" gets a path ending in 4242/img/.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/Temp/OlvexWeb/") + QString::number(QCoreApplication::applicationPid());
    if (!Sub.isEmpty())
        folder += QLatin1Char('/') + Sub;
    QDir().mkpath(folder);
    return folder + QLatin1Char('/');
}

QString GetTempDir()
{
    if (IsWebDesktop())
        return WebTempDir(QString());
    return QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
}

bool SelectFolder(const QString& Caption, QString& Folder, QWidget* Parent)
{
    const QString chosen = QFileDialog::getExistingDirectory(Parent, Caption, Folder);
    if (chosen.isEmpty())
        return false;
    Folder = chosen;
    return true;
}

// The walk starts at the component's own class, so a class counts as inheriting from itself.
bool InheritsFromClassOf(const QObject& Component, const QMetaObject& AClass)
{
    // Compared by name, so that a class of another library of the family with the same name counts as the same.
    for (const QMetaObject* type = Component.metaObject(); type; type = type->superClass())
        if (qstrcmp(type->className(), AClass.className()) == 0)
            return true;
    return false;
}

QWidget* ControlTopForm(QWidget* Control)
{
    return Control ? Control->window() : nullptr;
}

QString GetModuleFileNameStr()
{
    Dl_info info{};
    // Looking up this function's own address finds the library that contains it, even when another
    // program has loaded that library.
    if (dladdr(reinterpret_cast<void*>(&GetModuleFileNameStr), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

void GetFileVersion(const QString& FileName, std::uint16_t& Major, std::uint16_t& Minor, std::uint16_t& Release,
                    std::uint16_t& Build)
{
    Major = Minor = Release = Build = 0;
    // Another file's version is not read; its four numbers stay at the zeros set above.
    if (!FileName.isEmpty() && QFileInfo(FileName) != QFileInfo(GetModuleFileNameStr()))
        return;
    const QStringList parts = CurrentFormSession().ModuleVersion().split(QLatin1Char('.'));
    std::uint16_t* numbers[] = {&Major, &Minor, &Release, &Build};
    // Missing parts stay zero and a part that is not a number becomes zero: "7.2" gives 7, 2, 0,
    // 0.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *numbers[i] = static_cast<std::uint16_t>(parts[i].toUInt());
}

QString GetFileVersionText(const QString& FileName)
{
    std::uint16_t major = 0, minor = 0, release = 0, build = 0;
    GetFileVersion(FileName, major, minor, release, build);
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

} // namespace forms
