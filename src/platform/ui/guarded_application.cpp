/*
 * Shows whatever escapes event delivery and reports that event to Qt as not handled.
 */
#include "platform/ui/guarded_application.h"

namespace platform::ui {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

} // namespace platform::ui
