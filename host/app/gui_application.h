// The Qt application of the commands that show or run the module's windows.
#pragma once

#include <QApplication>
#include <memory>

namespace app {

// The process's application, guarded, so that an exception a handler lets through is shown and never ends the
// process; `offscreen` draws the windows in memory only, for commands that need no display. When an application
// exists already (a test), it is used and nothing is made.
std::unique_ptr<QApplication> MakeApplication(bool offscreen);

// Whether windows can be shown: a platform chosen in QT_QPA_PLATFORM, or an X11 or Wayland display.
bool DisplayAvailable();

// A message handler for the commands without a display: the platform's notes on what it cannot do there (raise a
// window, grab the keyboard, find a runtime folder) are no news to the user of the command line and are left out;
// every other message goes to standard error.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace app
