// The family's script library "VrnScript.DLL": the run-time script engine that a form keeps for its life, a
// script host of the form's session with the form's script object as "Form", named by a number of the process
// table. It has no script designer and no application object.
#pragma once

#include "scripting/core_script.h"

#include <cstdint>
#include <memory>

class QWidget;

namespace family {

// A script host of the calling thread's session with the form's script object as "Form".
std::shared_ptr<scripting::ICoreScript> NewFormScriptHost(QWidget& form);

// The engine attached under the number, or none for a number that names no engine.
std::shared_ptr<scripting::ICoreScript> RunTimeScriptEngine(std::int32_t number);

void RegisterScriptLibrary();

} // namespace family
