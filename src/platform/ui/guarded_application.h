// The application object of a desktop of the framework: its last net catches what a handler let through, so that
// no exception unwinds through Qt's event loop; and a connection helper whose slots run guarded.
#pragma once

#include "platform/ui/handler_guard.h"

#include <QApplication>

namespace platform::ui {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Connects a signal to a functor that runs inside the guard.
template <typename Sender, typename Signal, typename Functor>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, const QObject* context, Functor functor)
{
    return QObject::connect(sender, signal, context, [functor](auto&&... arguments) {
        Guarded([&] { functor(std::forward<decltype(arguments)>(arguments)...); });
    });
}

} // namespace platform::ui
