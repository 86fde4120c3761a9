// The engine's inside: scopes, procedures, classes and the evaluation of the syntax tree.
#pragma once

#include "scripting/script_engine.h"
#include "scripting/script_syntax.h"

#include <chrono>
#include <optional>
#include <unordered_map>

namespace scripting {

struct ClassInfo;
class ScriptInstance;

// A local scope: a procedure's variables and ByRef parameters, or the global scope.
struct Frame {
    bool global = false;
    bool optionExplicit = false;
    bool resumeNext = false;
    std::unordered_map<QString, Value> locals;
    std::unordered_map<QString, Value*> references;
    ScriptInstance* me = nullptr;
    std::vector<Value> with;
};

// Keeps an array alive, and its size as it is, while one of its items is passed ByRef.
class ArrayLock {
public:
    explicit ArrayLock(std::shared_ptr<ScriptArray> array) : array_(std::move(array)) { ++array_->locks; }
    ~ArrayLock() { --array_->locks; }
    ArrayLock(const ArrayLock&) = delete;
    ArrayLock& operator=(const ArrayLock&) = delete;

private:
    std::shared_ptr<ScriptArray> array_;
};

struct Argument {
    Value value;
    Value* reference = nullptr;
    std::shared_ptr<ArrayLock> lock; // when `reference` is an array's item
};

enum class Flow { Normal, ExitDo, ExitFor, ExitProcedure };

class Interpreter : public std::enable_shared_from_this<Interpreter> {
public:
    Interpreter();
    ~Interpreter();

    void AddObject(const QString& name, std::shared_ptr<platform::DispatchObject> object, bool addMembers);
    // Declares a program's procedures and classes and runs its statements in `frame`.
    void Run(const std::shared_ptr<Program>& program, Frame& frame);
    Value Evaluate(const std::shared_ptr<Program>& program, Frame& frame);
    void Reset();

    Frame& GlobalFrame() { return global_; }
    Frame& CurrentFrame() { return *frames_.back(); }
    // Calls a global procedure by name, for a host.
    Value CallGlobal(const QString& name, std::vector<Argument>& arguments);
    // GetRef: an object whose default member calls the global procedure `name`; error 5 when there is none.
    Value ProcedureReference(const QString& name);
    Value InvokeInstance(ScriptInstance& instance, const QString& name, platform::InvokeKind kind,
                         std::vector<Argument>& arguments, bool fromInside);
    void Terminate(const std::shared_ptr<ClassInfo>& cls, std::vector<Value> fields);

    // Starts the time limit of an outermost call.
    void StartClock();
    void CheckClock()
    {
        if (timeOut_ >= 0 && ++ticks_ % 512 == 0)
            CheckDeadline();
    }

    ScriptError lastError;
    std::shared_ptr<platform::DispatchObject> errObject;
    int timeOut = -1;
    bool allowUI = true;
    ScriptEngine::MessageBoxHandler messageBox;
    ScriptEngine::InputBoxHandler inputBox;
    int depth = 0;

    void SetErr(const ScriptError& error);
    void ClearErr();
    ScriptError& Err() { return err_; }

    Value Eval(Frame& frame, const Expr& expr);

private:
    friend class CallContext;

    Flow ExecBlock(Frame& frame, const Block& block);
    Flow Exec(Frame& frame, const Stmt& stmt);
    Flow ExecFor(Frame& frame, const Stmt& stmt);
    Flow ExecForEach(Frame& frame, const Stmt& stmt);
    Flow ExecSelect(Frame& frame, const Stmt& stmt);
    void Declare(Frame& frame, const DimItem& item, bool redim, bool preserve);

    Value* FindVariable(Frame& frame, const QString& name);
    Value& CreateVariable(Frame& frame, const QString& name);
    Value EvalName(Frame& frame, const Expr& expr);
    Value EvalMember(Frame& frame, const Expr& expr, platform::InvokeKind kind);
    Value EvalObjectOf(Frame& frame, const Expr& expr);
    void Assign(Frame& frame, const Expr& target, Value value, bool isSet);
    std::vector<Argument> EvalArguments(Frame& frame, const Expr& expr, bool byReference);
    Value& Index(ScriptArray& array, const std::vector<Argument>& arguments);
    bool ConditionHolds(Frame& frame, const Stmt& stmt, const Expr& condition);
    Value CallProcedure(const Procedure& proc, ScriptInstance* me, std::vector<Argument>& arguments);
    Value InvokeObject(Frame& frame, const Value& object, const QString& name, platform::InvokeKind kind,
                       std::vector<Argument>& arguments);
    Value NewInstance(const QString& name);
    bool TryBuiltin(Frame& frame, const Expr& expr, Value& result);
    void CheckDeadline();
    Value DefaultValue(const Value& value);

    Frame global_;
    std::vector<Frame*> frames_;
    std::unordered_map<QString, Value> constants_;
    std::unordered_map<QString, std::shared_ptr<Procedure>> procedures_;
    std::unordered_map<QString, std::shared_ptr<ClassInfo>> classes_;
    struct HostObject {
        QString name;
        std::shared_ptr<platform::DispatchObject> object;
        bool addMembers = false;
    };
    std::vector<HostObject> objects_;
    std::vector<std::shared_ptr<Program>> programs_; // kept alive: procedures point into them
    ScriptError err_;
    std::optional<ScriptError> terminateError_; // of a Class_Terminate, until its statement ends
    std::chrono::steady_clock::time_point deadline_;
    unsigned ticks_ = 0;
    int timeOut_ = -1;
};

struct ClassInfo {
    std::shared_ptr<ClassDef> def;
    std::unordered_map<QString, int> fieldIndex;
    std::unordered_map<QString, const Procedure*> methods; // Sub, Function and Property Get
    std::unordered_map<QString, const Procedure*> setters; // Property Let and Set
    const Procedure* defaultMember = nullptr;
    const Procedure* initialize = nullptr;
    const Procedure* terminate = nullptr;
    std::unique_ptr<platform::MemberTable> table;
};

// An object of a script's class.
class ScriptInstance : public platform::DispatchObject {
public:
    ScriptInstance(std::shared_ptr<ClassInfo> cls, std::weak_ptr<Interpreter> interpreter);
    ~ScriptInstance() override;
    const platform::MemberTable& DispatchMembers() const override { return *cls->table; }
    platform::Variant Invoke(const QString& name, platform::InvokeKind kind,
                             const std::vector<platform::Variant>& arguments) override;

    std::shared_ptr<ClassInfo> cls;
    std::vector<Value> fields;
    std::weak_ptr<Interpreter> interpreter;
    bool terminated = false;
};

// The built-in functions and constants, by upper-case name.
using BuiltinFunction = Value (*)(Interpreter&, Frame&, std::vector<Value>&);
struct Builtin {
    BuiltinFunction function = nullptr;
    int minimum = 0;
    int maximum = 0;
};
const Builtin* FindBuiltin(const QString& name);
const Value* FindConstant(const QString& name);

} // namespace scripting
