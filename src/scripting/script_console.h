// `Console`, the object through which a script writes lines where its runner shows them: standard output for
// `palso script`, the pane of a form's code window.
#pragma once

#include "platform/dispatch.h"

#include <QString>
#include <functional>

namespace scripting {

class ScriptConsole : public platform::DispatchObject {
public:
    using LineWriter = std::function<void(const QString& line)>;
    explicit ScriptConsole(LineWriter writeLine) : writeLine_(std::move(writeLine)) {}

    // Writes the value as CStr gives it, as one line.
    void WriteLine(const platform::Variant& value);

    const platform::MemberTable& DispatchMembers() const override;

private:
    LineWriter writeLine_;
};

} // namespace scripting
