#include "app/gui_application.h"

#include <cstdlib>

namespace app {

std::unique_ptr<QApplication> MakeApplication(bool offscreen)
{
    if (QCoreApplication::instance())
        return nullptr;
    if (offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "palso";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace app
