/*
 * Creates the process's one Qt application, judges whether windows can be shown, and filters Qt's
 * messages.
 */
#include "app/gui_application.h"

#include "platform/ui/guarded_application.h"

#include <cstdio>
#include <cstdlib>

namespace app {

std::unique_ptr<QApplication> MakeApplication(bool offscreen)
{
    if (QCoreApplication::instance())
        return nullptr;
    // The 0 keeps a platform the caller has already set; Qt reads the variable during
    // construction, so it is set first.
    if (offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so both must outlive this call.
    static int argc = 1;
    static char name[] = "palso";
    static char* argv[] = {name, nullptr};
    return std::make_unique<platform::ui::GuardedApplication>(argc, argv);
}

bool DisplayAvailable()
{
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    return false;
}

void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Critical and fatal messages pass even with these beginnings.
    if (type != QtFatalMsg && type != QtCriticalMsg &&
        (message.startsWith(QLatin1String("This plugin does not support")) ||
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))))
        return;
    (void)context;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace app
