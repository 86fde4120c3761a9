// The run of a transfer body: logged at its start and end, timed, with record logging off while it runs, a quiet
// stop, and an escaping error reported in the error log instead of passed on.
#pragma once

#include "platform/exceptions.h"

#include <QString>
#include <functional>

namespace transfer {

// Raised by GeriCik: a body's quiet end, without an error report.
class CikisExp : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("CikisExp"); }
};

// Ends a run quietly.
[[noreturn]] void GeriCik();

// What the run shows: the progress text, error entries, the OK button, the error tab.
struct RunView {
    std::function<void(const QString&)> processInfo;
    std::function<void(const QString&)> hataYaz;
    std::function<void(bool)> enableOk;
    std::function<void()> hatalariGoster;
    std::function<void()> clearErrors;
    std::function<bool()> hasErrors;
};

enum class RunEnd { Finished, Stopped, Failed };

// Runs Body for the window with this caption.
RunEnd ProcessProc(const QString& caption, const std::function<void()>& body, const RunView& view);

} // namespace transfer
