/*
 * Turns each value a script writes into text and hands it to the host's line callback, and
 * publishes that method to scripts through a static table.
 */
#include "scripting/script_console.h"

#include "scripting/script_value.h"

namespace scripting {

void ScriptConsole::WriteLine(const platform::Variant& value)
{
    writeLine_(Value::FromVariant(value).ToString());
}

const platform::MemberTable& ScriptConsole::DispatchMembers() const
{
    static const platform::Members<ScriptConsole> members{"Console",
                                                          {platform::Method("WriteLine", &ScriptConsole::WriteLine)}};
    return members;
}

} // namespace scripting
