/*
 * Sorts a caught exception by type and hands its class name and message to the installed display,
 * or to the log while there is none.
 */
#include "platform/ui/handler_guard.h"

#include "platform/exceptions.h"

#include <QDebug>

namespace platform::ui {

namespace {

ExceptionDisplay* currentDisplay = nullptr;

void Display(const QString& className, const QString& message) noexcept
{
    try {
        if (currentDisplay)
            currentDisplay->Show(className, message);
        else
            qWarning().noquote() << className + QStringLiteral(": ") + message;
    } catch (...) {
        // A display that fails itself has nowhere left to report to.
        qWarning().noquote() << QStringLiteral("The exception display failed while showing: ") + message;
    }
}

} // namespace

ExceptionDisplay* SetExceptionDisplay(ExceptionDisplay* display)
{
    return std::exchange(currentDisplay, display);
}

// Rethrows the exception in flight to learn its type; with none in flight the bare throw would end
// the program. EAbort has to stay ahead of the broader handlers, or the silent abort would be
// shown.
void ShowCurrentException()
{
    try {
        throw;
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        Display(error.ClassName(), error.Message());
    } catch (const std::exception& error) {
        Display(QStringLiteral("Exception"), QString::fromUtf8(error.what()));
    } catch (...) {
        Display(QStringLiteral("Exception"), QStringLiteral("Unknown exception"));
    }
}

} // namespace platform::ui
