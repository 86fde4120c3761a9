// The Qt application of the commands that show or run the module's windows.
#pragma once

#include <QApplication>
#include <memory>

namespace app {

// The process's application; `offscreen` draws the windows in memory only, for commands that need no display.
// When an application exists already (a test), it is used and nothing is made.
std::unique_ptr<QApplication> MakeApplication(bool offscreen);

} // namespace app
