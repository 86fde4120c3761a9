/*
 * Sets the module up on loading by asking the host executable for its layout direction, and
 * releases the held libraries on unloading.
 */
#include "core/module_lifetime.h"

#include "core/debug_log.h"
#include "core/helper_library.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

namespace core {

QString HostExecutableName()
{
    // Resolving the /proc link gives the real executable's name instead of "exe".
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).fileName();
}

void StartModule()
{
    // The helper tables start empty with the process; only the running module's slot is set again.
    SetCurrentGenelDLL(HelperSlot::RunningModule);
    const auto host = platform::FindLibrary(HostExecutableName());
    const auto* askRightToLeft = host ? host->Find(IsVorelkAppRTLEntry) : nullptr;
    // A host without the entry counts as left to right.
    if (!askRightToLeft || !(*askRightToLeft)())
        return;
    // The cast gives null without a GUI application, and the direction then stays unchanged.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        application->setLayoutDirection(Qt::RightToLeft);
}

void EndModule()
{
    UnloadDilDLLs();
    UnloadAllHelperDLLs();
    DebugInfo(QStringLiteral("Vorelk.Core.DllHandle"), QStringLiteral("Finally-sonu"));
}

} // namespace core
