// The script engine: runs the customers' scripts against late-bound objects. A host adds its objects by name
// (or their members as global names), adds code, runs statements and evaluates expressions.
#pragma once

#include "platform/dispatch.h"
#include "platform/exceptions.h"
#include "scripting/script_value.h"

#include <QString>
#include <functional>
#include <memory>

namespace scripting {

// A compile or run-time error of a script, as it leaves the engine.
class EScriptError : public platform::Exception {
public:
    explicit EScriptError(ScriptError error) : platform::Exception(error.description), error_(std::move(error)) {}
    const ScriptError& Error() const { return error_; }
    QString ClassName() const override { return QStringLiteral("EScriptError"); }

private:
    ScriptError error_;
};

class Interpreter;

// Whether a text can name a variable: a letter, then letters, digits and "_", and no word of the language.
bool IsIdentifier(const QString& name);

class ScriptEngine {
public:
    ScriptEngine();
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // The one language: "VBS". Setting another raises EScriptError.
    QString Language() const { return QStringLiteral("VBS"); }
    void SetLanguage(const QString& language);

    // Makes `object` the global `name`; with `addMembers` its members are global names too.
    void AddObject(const QString& name, std::shared_ptr<platform::DispatchObject> object, bool addMembers);
    // Adds procedures, classes and global variables, running the code's statements in the global scope.
    void AddCode(const QString& code);
    void ExecuteStatement(const QString& code);
    platform::Variant Eval(const QString& expression);
    Value EvalValue(const QString& expression);
    // Discards all code, variables and added objects.
    void Reset();
    // Makes `name` a global variable holding `value`, as a script's assignment would.
    void SetGlobal(const QString& name, const Value& value);

    // The last error that left the engine (number 0 when none).
    const ScriptError& Error() const;
    // The global procedures as members of one object.
    std::shared_ptr<platform::DispatchObject> CodeObject();

    // Milliseconds a call may run, -1 for no limit; checked inside loops and calls.
    int TimeOut() const;
    void SetTimeOut(int milliseconds);
    bool AllowUI() const;
    void SetAllowUI(bool allow);

    // How MsgBox and InputBox reach the user; without them MsgBox answers OK and InputBox its default.
    using MessageBoxHandler = std::function<int(const QString& prompt, int buttons, const QString& title)>;
    using InputBoxHandler =
        std::function<QString(const QString& prompt, const QString& title, const QString& defaultText)>;
    void SetMessageBoxHandler(MessageBoxHandler handler);
    void SetInputBoxHandler(InputBoxHandler handler);

private:
    std::shared_ptr<Interpreter> interpreter_;
};

} // namespace scripting
