/*
 * Turns an exception that nobody caught into a message naming the module it came from, and shows
 * it through the bridge library. The module is this one unless the message carries a line naming a
 * helper library. The amended text is written back into the exception, so the profiler and the
 * dialog get the same message. The application handler is shared state, taken out for the length
 * of the call and restored on leaving.
 */
#include "core/exception_engine.h"

#include "core/bridges.h"
#include "core/debug_log.h"
#include "core/process_parameters.h"
#include "core/switches.h"
#include "platform/exceptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <mutex>

namespace core {

namespace {

std::mutex handlerLock;
ApplicationExceptionHandler applicationHandler;

const QString AbortText = QStringLiteral("Operation aborted");

} // namespace

void SetApplicationExceptionHandler(ApplicationExceptionHandler handler)
{
    const std::lock_guard guard(handlerLock);
    applicationHandler = std::move(handler);
}

const ApplicationExceptionHandler& CurrentApplicationExceptionHandler()
{
    return applicationHandler;
}

// Name and version are read once here and serve as the defaults for every exception the engine
// handles.
TVrnExpEngine::TVrnExpEngine()
    : FModuleName(ModuleFileTitle(ModuleFileName().left(256).trimmed())), FModuleVer(FileVersionStr(ModuleFileName()))
{
}

TVrnExpEngine& TVrnExpEngine::Instance()
{
    static TVrnExpEngine engine;
    return engine;
}

QString TVrnExpEngine::ModuleFileTitle(const QString& Path)
{
    QString name = Path;
    // QFileInfo splits at "\" only on Windows; after the change "C:\LIB\Fatura.DLL" gives
    // "FATURA.DLL" everywhere.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).fileName().toUpper();
}

QString TVrnExpEngine::FileVersionStr(const QString& Path)
{
    if (Path.trimmed().isEmpty())
        return QString();
    // Only this module carries a version; the family's libraries have none of their own.
    if (QFileInfo(Path).fileName().compare(ModuleFileName(), Qt::CaseInsensitive) != 0)
        return QString();
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t release = 0;
    ModuleFileVersion(major, minor, release);
    return QStringLiteral("%1.%2.%3.0").arg(major).arg(minor).arg(release);
}

void TVrnExpEngine::CatchException(QObject* Sender, platform::Exception& E)
{
    // An exception inside this handler must not come back here; the handler is put back in every case.
    ApplicationExceptionHandler kept;
    {
        const std::lock_guard guard(handlerLock);
        kept = std::move(applicationHandler);
        // A moved-from std::function may still hold something, so it is cleared explicitly.
        applicationHandler = nullptr;
    }
    // The destructor also runs on the early return for an abort and when the dialog raises. A
    // handler registered in the meantime is overwritten by the kept one.
    struct PutBack {
        ApplicationExceptionHandler& kept;
        ~PutBack()
        {
            const std::lock_guard guard(handlerLock);
            applicationHandler = std::move(kept);
        }
    } putBack{kept};

    const bool profiler = IsProfilerMode();
    // Only a message that is exactly this text counts as a silent abort.
    if (!profiler && E.Message() == AbortText)
        return;

    QStringList lines = E.Message().split(QStringLiteral("\r\n"));
    QString fileName = FModuleName;
    QString version = FModuleVer;
    // Only the first such line counts, and it is taken out of the text: "Disk full" followed by
    // "DLLName=C:\LIB\Fatura.DLL" becomes "Disk full", a blank line and "File Name=FATURA.DLL".
    for (int index = 0; index < lines.size(); ++index) {
        if (!lines[index].startsWith(DLLNameLine))
            continue;
        const QString path = lines[index].mid(DLLNameLine.size());
        fileName = ModuleFileTitle(path);
        version = FileVersionStr(path);
        lines.removeAt(index);
        break;
    }
    QString message = lines.join(QStringLiteral("\r\n")).trimmed() + QStringLiteral("\r\n\r\nFile Name=") + fileName;
    if (!FModuleVer.isEmpty())
        message += QStringLiteral("\r\nFile Ver=") + version;
    E.SetMessage(message);

    // The profiler gets its record before the dialog opens, so the record does not depend on how
    // the dialog ends.
    if (profiler) {
        TVorelkProfilerData data;
        data.ProfileTypeDesc = QStringLiteral("Exception");
        data.ProfileType = TProfileType::ptException;
        data.ProfileText = message;
        SendToProfiler(data);
    }
    ShowVorelkException(QApplication::activeWindow(), Sender, E);
}

} // namespace core
