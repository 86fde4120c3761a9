// Feeds arbitrary text through the script engine's lexer and parser, as a script and as an expression. A
// compile error is expected; a crash, a hang or undefined behaviour is a fault.
#include "scripting/script_syntax.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const bool expression : {false, true}) {
        try {
            scripting::ParseScript(text, expression);
        } catch (const scripting::ScriptError& error) {
            if (error.line < 1 || error.column < 1 || error.description.isEmpty())
                __builtin_trap();
        }
    }
    return 0;
}
