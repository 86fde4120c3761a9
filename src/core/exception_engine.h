// TVrnExpEngine: the last stop of an unhandled exception, which names the module that raised it and shows it.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace platform {
class Exception;
}

namespace core {

// The application's exception handler: the form guards hand it what their handlers did not catch.
using ApplicationExceptionHandler = std::function<void(QObject* sender, platform::Exception& e)>;
void SetApplicationExceptionHandler(ApplicationExceptionHandler handler);
const ApplicationExceptionHandler& CurrentApplicationExceptionHandler();

// The line that names the helper library an exception came out of.
inline const QString DLLNameLine = QStringLiteral("DLLName=");

class TVrnExpEngine {
public:
    TVrnExpEngine();

    // Names the module in E's message and shows it; a silent abort shows nothing unless the profiler runs.
    void CatchException(QObject* Sender, platform::Exception& E);

    const QString& ModuleName() const { return FModuleName; }
    const QString& ModuleVer() const { return FModuleVer; }

    static QString ModuleFileTitle(const QString& Path);
    // The version of a library as four numbers joined by "."; empty when it has none.
    static QString FileVersionStr(const QString& Path);

    // The engine of the process.
    static TVrnExpEngine& Instance();

private:
    QString FModuleName;
    QString FModuleVer;
};

} // namespace core
