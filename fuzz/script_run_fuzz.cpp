// Parses and runs arbitrary text as a script, with a time limit, as a host runs a company's script. A script
// error is expected; a crash, undefined behaviour, an exception other than the script's error or a run past the
// time limit is a fault.
#include "scripting/script_engine.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    scripting::ScriptEngine engine;
    engine.SetTimeOut(500);
    try {
        engine.AddCode(text);
    } catch (const scripting::EScriptError& error) {
        if (error.Error().number == 0 || error.Error().description.isEmpty())
            __builtin_trap();
    }
    return 0;
}
