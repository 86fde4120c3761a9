// The guard around every event handler: the silent abort ends the action quietly, any other exception is shown.
#pragma once

#include <QString>
#include <exception>
#include <utility>

namespace platform::ui {

// Shows an exception that ended a user action; the family's exception window fills it in.
class ExceptionDisplay {
public:
    virtual ~ExceptionDisplay() = default;
    virtual void Show(const QString& className, const QString& message) = 0;
};

// The display that handlers use; without one set, exceptions are written to the log. Gives the previous one.
ExceptionDisplay* SetExceptionDisplay(ExceptionDisplay* display);

// Shows the exception being handled (call from inside a catch block); the silent abort shows nothing.
void ShowCurrentException();

// Runs `handler`; true when it ended normally, false when it raised (the silent abort quietly, anything else
// shown). Nothing it raises leaves the call, so no exception crosses Qt's event loop.
template <typename Handler>
bool Guarded(Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

} // namespace platform::ui
