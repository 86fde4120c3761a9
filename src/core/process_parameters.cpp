#include "core/process_parameters.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>
#include <optional>

namespace core {

namespace {

std::mutex parametersLock;
std::optional<QStringList> replacedParameters;

} // namespace

QStringList ProcessParameters()
{
    {
        const std::lock_guard guard(parametersLock);
        if (replacedParameters)
            return *replacedParameters;
    }
    if (!QCoreApplication::instance())
        return {};
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

void SetProcessParameters(const QStringList& parameters)
{
    const std::lock_guard guard(parametersLock);
    replacedParameters = parameters;
}

bool CmdLineSwitchVarMi(const QString& Switch)
{
    for (const QString& parameter : ProcessParameters()) {
        QString text = parameter.trimmed();
        if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('-')))
            text.remove(0, 1);
        if (text.compare(Switch, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {
std::mutex moduleNameLock;
QString moduleName;
} // namespace

void SetModuleFileName(const QString& fileName)
{
    const std::lock_guard guard(moduleNameLock);
    moduleName = fileName;
}

QString ModuleFileName()
{
    {
        const std::lock_guard guard(moduleNameLock);
        if (!moduleName.isEmpty())
            return moduleName;
    }
    // The file this code was loaded from does not change: it is found once.
    static const QString loadedFrom = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&ModuleFileName), &info) && info.dli_fname)
            return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        return QString();
    }();
    return loadedFrom;
}

} // namespace core
