#include "scripting/script_interpreter.h"

#include <cmath>

namespace scripting {

namespace {

using platform::InvokeKind;
using platform::Variant;

// What a member of an object raises, as the script sees it: its own text in Err.Description.
constexpr int memberErrorNumber = -2147418113; // &H8000FFFF

// Err: the last error, its number, text and source, and Raise and Clear.
class ErrObject : public platform::DispatchObject {
public:
    explicit ErrObject(Interpreter& interpreter) : interpreter_(interpreter) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<ErrObject> members{"ErrObject", {}};
        return members;
    }
    // Matches the names itself, in upper case, because the member table above is empty. Reads and
    // calls share one path after the Put branch, so Err.Clear works however the script reaches it.
    Variant Invoke(const QString& name, InvokeKind kind, const std::vector<Variant>& arguments) override
    {
        ScriptError& err = interpreter_.Err();
        const QString upper = name.toUpper();
        // Assigning a property changes just that part of the error and raises nothing. HelpFile
        // and HelpContext are accepted and dropped; reading them gives an empty text and 0.
        if (kind == InvokeKind::Put) {
            if (arguments.size() != 1)
                Raise(450);
            if (upper == QLatin1String("NUMBER"))
                err.number = static_cast<int>(arguments[0].ToInt());
            else if (upper == QLatin1String("DESCRIPTION"))
                err.description = arguments[0].ToString();
            else if (upper == QLatin1String("SOURCE"))
                err.source = arguments[0].ToString();
            else if (upper != QLatin1String("HELPFILE") && upper != QLatin1String("HELPCONTEXT"))
                Raise(438, name);
            return Variant();
        }
        // The empty name is the default member, so Err used with no member name answers with its
        // number.
        if (upper.isEmpty() || upper == QLatin1String("NUMBER"))
            return Variant(err.number);
        if (upper == QLatin1String("DESCRIPTION"))
            return Variant(err.description);
        if (upper == QLatin1String("SOURCE"))
            return Variant(err.source);
        if (upper == QLatin1String("HELPFILE"))
            return Variant(QString());
        if (upper == QLatin1String("HELPCONTEXT"))
            return Variant(0);
        if (upper == QLatin1String("CLEAR")) {
            interpreter_.ClearErr();
            return Variant();
        }
        if (upper == QLatin1String("RAISE")) {
            if (arguments.empty() || arguments.size() > 5)
                Raise(450);
            ScriptError raised;
            raised.number = static_cast<int>(arguments[0].ToInt());
            // A source or description that is left off or Null falls back to a standard one.
            // Err.Raise 5 therefore throws number 5 with the source "VBScript runtime error" and
            // the text ErrorText(5).
            raised.source = arguments.size() > 1 && !arguments[1].IsNull() ? arguments[1].ToString()
                                                                           : QStringLiteral("VBScript runtime error");
            raised.description =
                arguments.size() > 2 && !arguments[2].IsNull() ? arguments[2].ToString() : ErrorText(raised.number);
            throw raised;
        }
        Raise(438, name);
    }

private:
    Interpreter& interpreter_;
};

// A call from outside the script into its code, with the arguments as values: its error leaves as EScriptError.
template <typename Call>
Variant FromOutside(const std::weak_ptr<Interpreter>& engine, const std::vector<Variant>& arguments, Call call)
{
    // The lock keeps the interpreter alive for the whole call. A host can hold a script's object
    // longer than the engine lives; such a late call raises 91 before any script code runs.
    auto interpreter = engine.lock();
    if (!interpreter)
        Raise(91);
    std::vector<Argument> values;
    // The null reference marks the argument as a plain value: a ByRef parameter then gets its own
    // copy, and what the script assigns to it does not reach the host.
    for (const auto& argument : arguments)
        values.push_back({Value::FromVariant(argument), nullptr});
    try {
        // The conversion to a Variant stays inside the try, so a result that cannot be converted
        // leaves as EScriptError too.
        return call(*interpreter, values).ToVariant();
    } catch (const ScriptError& error) {
        throw EScriptError(error);
    }
}

// The name must be in upper case already, since CallGlobal looks it up as it stands.
Variant CallFromOutside(const std::weak_ptr<Interpreter>& engine, const QString& name,
                        const std::vector<Variant>& arguments)
{
    return FromOutside(engine, arguments, [&](Interpreter& interpreter, std::vector<Argument>& values) {
        return interpreter.CallGlobal(name, values);
    });
}

// The global procedures as members, for a host.
class CodeObjectOf : public platform::DispatchObject {
public:
    explicit CodeObjectOf(std::weak_ptr<Interpreter> interpreter) : interpreter_(std::move(interpreter)) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<CodeObjectOf> members{"CodeObject", {}};
        return members;
    }
    // The kind of access is ignored: a get, a put and a call of a name all run the procedure of
    // that name with the arguments given.
    Variant Invoke(const QString& name, InvokeKind, const std::vector<Variant>& arguments) override
    {
        return CallFromOutside(interpreter_, name.toUpper(), arguments);
    }

private:
    std::weak_ptr<Interpreter> interpreter_;
};

// Starts from the general member error and then narrows it. A dispatch error gets the script
// number that fits its reason, for instance 438 for an unknown member or 13 for a wrong argument
// type.
ScriptError FromException(const platform::Exception& exception, const QString& className)
{
    ScriptError error;
    error.description = exception.Message();
    error.source = className;
    error.number = memberErrorNumber;
    if (const auto* dispatch = dynamic_cast<const platform::EDispatchError*>(&exception)) {
        switch (dispatch->WhatFailed()) {
        case platform::EDispatchError::Reason::UnknownMember: error.number = 438; break;
        case platform::EDispatchError::Reason::ArgumentCount: error.number = 450; break;
        case platform::EDispatchError::Reason::ArgumentType: error.number = 13; break;
        case platform::EDispatchError::Reason::ReadOnly: error.number = 450; break;
        }
    }
    // An error that already came out of a script replaces the whole record, so its own number,
    // source and position survive the way through a host object.
    if (const auto* script = dynamic_cast<const EScriptError*>(&exception))
        error = script->Error();
    return error;
}

// What GetRef gives: calling it calls the global procedure.
class ProcedureReferenceOf : public platform::DispatchObject {
public:
    ProcedureReferenceOf(std::weak_ptr<Interpreter> interpreter, QString name)
        : interpreter_(std::move(interpreter)), name_(std::move(name))
    {
    }
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::Members<ProcedureReferenceOf> members{"Object", {}};
        return members;
    }
    Variant Invoke(const QString& name, InvokeKind, const std::vector<Variant>& arguments) override
    {
        if (!name.isEmpty())
            Raise(438, name);
        // The procedure is looked up by name at the time of the call, not when the reference was
        // made. If later code defines the name again, the new procedure runs; after a Reset the
        // call raises 438.
        return CallFromOutside(interpreter_, name_, arguments);
    }

private:
    std::weak_ptr<Interpreter> interpreter_;
    QString name_;
};

// Keeps the frame stack in step with the calls.
class FramePush {
public:
    // The stack holds bare pointers, so the frame must be declared before its FramePush and
    // outlive it. Popping in the destructor keeps the stack right when an error or an Exit leaves
    // the call early.
    FramePush(std::vector<Frame*>& frames, Frame& frame) : frames_(frames) { frames_.push_back(&frame); }
    ~FramePush() { frames_.pop_back(); }

private:
    std::vector<Frame*>& frames_;
};

} // namespace

ScriptInstance::ScriptInstance(std::shared_ptr<ClassInfo> cls_, std::weak_ptr<Interpreter> interpreter_)
    : cls(std::move(cls_)), interpreter(std::move(interpreter_))
{
    // Fields are stored by position, in the order of the class definition, which is what
    // cls->fieldIndex refers to. Array fields get their array here; the others start as default
    // values.
    fields.resize(cls->def->fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& field = cls->def->fields[i];
        if (field.isArray)
            fields[i] = Value::Array(ScriptArray::Make(field.bounds));
    }
}

ScriptInstance::~ScriptInstance()
{
    if (!terminated && cls->terminate) {
        if (auto owner = interpreter.lock()) {
            owner->Terminate(cls, std::move(fields));
            return;
        }
    }
    FreeValues(std::move(fields));
}

// Calls from a host count as coming from outside the object, hence the false: private members
// raise 438 here.
Variant ScriptInstance::Invoke(const QString& name, platform::InvokeKind kind, const std::vector<Variant>& arguments)
{
    return FromOutside(interpreter, arguments, [&](Interpreter& owner, std::vector<Argument>& values) {
        return owner.InvokeInstance(*this, name.toUpper(), kind, values, false);
    });
}

Interpreter::Interpreter()
{
    global_.global = true;
    // The global frame stays at the bottom of the stack, so there is a current frame even when no
    // procedure is running. Guarded relies on this to recognise an outermost call.
    frames_.push_back(&global_);
}

// At this point weak references to the interpreter no longer lock, so objects freed with the
// globals skip Terminate.
Interpreter::~Interpreter()
{
    // Objects still held run no Class_Terminate once the engine goes.
    global_.locals.clear();
}

void Interpreter::SetErr(const ScriptError& error)
{
    err_ = error;
}

void Interpreter::ClearErr()
{
    err_ = ScriptError();
}

void Interpreter::StartClock()
{
    // The limit is copied for the run: changing timeOut while a script runs does not move its
    // deadline, which is set again at the next StartClock. A negative limit leaves deadline_ as it
    // was.
    timeOut_ = timeOut;
    ticks_ = 0;
    if (timeOut_ >= 0)
        deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeOut_);
}

void Interpreter::CheckDeadline()
{
    // Error 4096 is the time-out. ExecBlock and ConditionHolds do not let On Error Resume Next
    // step over it, or a script could go on past its limit.
    if (std::chrono::steady_clock::now() > deadline_)
        Raise(4096);
}

void Interpreter::AddObject(const QString& name, std::shared_ptr<platform::DispatchObject> object, bool addMembers)
{
    const QString upper = name.toUpper();
    // A name added again replaces the object in its old place, so its rank among the others stays
    // the same. That rank matters because names are searched from the newest entry back.
    for (auto& existing : objects_) {
        if (existing.name == upper) {
            existing.object = std::move(object);
            existing.addMembers = addMembers;
            return;
        }
    }
    objects_.push_back({upper, std::move(object), addMembers});
}

void Interpreter::Reset()
{
    // Class_Terminate of what the globals hold may still look at the engine: empty it first, free after.
    auto locals = std::move(global_.locals);
    // These locals keep the old objects and syntax trees alive until the function ends, because
    // the Class_Terminate code that runs when the globals are freed lives in those trees.
    auto objects = std::move(objects_);
    auto programs = std::move(programs_);
    global_ = Frame();
    global_.global = true;
    frames_.assign(1, &global_);
    terminateError_.reset();
    constants_.clear();
    procedures_.clear();
    auto classes = std::move(classes_);
    classes_.clear();
    objects_.clear();
    err_ = ScriptError();
    // Frees the old globals once the engine is empty again. Their Class_Terminate code runs now
    // and finds no procedures, classes or host objects of the old script by name.
    locals.clear();
    // No statement is left to raise an error from those Class_Terminate calls, so it is dropped
    // rather than surfacing in the next script.
    terminateError_.reset();
}

void Interpreter::Run(const std::shared_ptr<Program>& program, Frame& frame)
{
    // Class tables hold bare pointers into the tree, and a procedure may be defined again while it
    // is still running. Keeping the program here keeps both valid until Reset.
    programs_.push_back(program);
    // Procedures and classes are registered before any statement runs, so code at the top of a
    // script can call what is defined further down. A name defined again replaces the earlier one.
    for (const auto& proc : program->procedures)
        procedures_[proc->name] = proc;
    for (const auto& def : program->classes) {
        auto cls = std::make_shared<ClassInfo>();
        cls->def = def;
        for (std::size_t i = 0; i < def->fields.size(); ++i)
            cls->fieldIndex[def->fields[i].name] = static_cast<int>(i);
        for (const auto& proc : def->procedures) {
            // Property writers have a table of their own because a Property Get and a Property Let
            // normally share one name.
            if (proc->kind == Procedure::Kind::PropertyLet || proc->kind == Procedure::Kind::PropertySet)
                cls->setters[proc->name] = proc.get();
            else
                cls->methods[proc->name] = proc.get();
            if (proc->isDefault)
                cls->defaultMember = proc.get();
            if (proc->name == QLatin1String("CLASS_INITIALIZE"))
                cls->initialize = proc.get();
            if (proc->name == QLatin1String("CLASS_TERMINATE"))
                cls->terminate = proc.get();
        }
        cls->table = std::make_unique<platform::MemberTable>(def->written, std::vector<platform::MemberTable::Slot>{});
        classes_[def->name] = std::move(cls);
    }
    // Option Explicit holds for this piece of code: the global frame gets its old setting back on
    // success and on error. Code run in a procedure's frame keeps the setting of that frame, and
    // procedures carry their own.
    const bool explicitBefore = frame.optionExplicit;
    if (frame.global)
        frame.optionExplicit = program->optionExplicit;
    FramePush push(frames_, frame);
    try {
        ExecBlock(frame, program->body);
    } catch (...) {
        frame.optionExplicit = explicitBefore;
        throw;
    }
    frame.optionExplicit = explicitBefore;
}

Value Interpreter::Evaluate(const std::shared_ptr<Program>& program, Frame& frame)
{
    programs_.push_back(program);
    FramePush push(frames_, frame);
    // The program was parsed as an expression, so its first statement holds the expression in its
    // value. Its position is used for an error that has none yet.
    const Stmt& stmt = *program->body.front();
    try {
        return Eval(frame, *stmt.value);
    } catch (ScriptError& error) {
        if (error.line == 0) {
            error.line = stmt.line;
            error.column = stmt.column;
        }
        throw;
    }
}

// Runs the statements in order and decides what happens to an error. The flag tested is that of
// this frame: if a procedure without On Error Resume Next fails, the error leaves it, and a caller
// that has the flag goes on after its call statement. A flow other than Normal ends the block and
// travels outward until a loop or procedure takes it.
Flow Interpreter::ExecBlock(Frame& frame, const Block& block)
{
    for (const auto& stmt : block) {
        try {
            if (StackNearlyFull())
                Raise(28);
            const Flow flow = Exec(frame, *stmt);
            // A destructor cannot throw, so Terminate leaves the error of a Class_Terminate here.
            // It is cleared before the throw, which the handler below catches like any error of
            // this statement.
            if (terminateError_) {
                const ScriptError error = *terminateError_;
                terminateError_.reset();
                throw error;
            }
            if (flow != Flow::Normal)
                return flow;
        } catch (ScriptError& error) {
            // Blocks are nested and the innermost handler runs first, so the position stays that
            // of the statement that really failed and not of the loop or call around it.
            if (error.line == 0) {
                error.line = stmt->line;
                error.column = stmt->column;
            }
            if (frame.resumeNext && error.number != 4096) {
                SetErr(error);
                continue;
            }
            throw;
        } catch (const platform::Exception& exception) {
            // Exceptions of the platform that were not turned into a ScriptError on the way are
            // converted here, so the script sees them in Err as well.
            ScriptError error = FromException(exception, QString());
            if (error.line == 0) {
                error.line = stmt->line;
                error.column = stmt->column;
            }
            if (frame.resumeNext) {
                SetErr(error);
                continue;
            }
            throw error;
        }
    }
    return Flow::Normal;
}

Flow Interpreter::Exec(Frame& frame, const Stmt& stmt)
{
    switch (stmt.kind) {
    case Stmt::Kind::Assign: Assign(frame, *stmt.target, Eval(frame, *stmt.value), false); return Flow::Normal;
    case Stmt::Kind::Set: {
        Value value = Eval(frame, *stmt.value);
        // Nothing passes this test, since it is an object value that holds no object; Set x =
        // Nothing is how a script lets an object go.
        if (!value.IsObject())
            Raise(424);
        Assign(frame, *stmt.target, std::move(value), true);
        return Flow::Normal;
    }
    case Stmt::Kind::Call: {
        const Expr& target = *stmt.target;
        if (target.kind == Expr::Kind::Member)
            EvalMember(frame, target, InvokeKind::Call);
        else if (target.kind == Expr::Kind::Name)
            EvalName(frame, target);
        else
            Eval(frame, target);
        return Flow::Normal;
    }
    case Stmt::Kind::Dim:
        for (const auto& item : stmt.dims)
            Declare(frame, item, false, false);
        return Flow::Normal;
    case Stmt::Kind::ReDim:
        for (const auto& item : stmt.dims)
            Declare(frame, item, true, stmt.preserve);
        return Flow::Normal;
    case Stmt::Kind::Erase: {
        Value* variable = FindVariable(frame, stmt.variable);
        if (!variable || !variable->IsArray())
            Raise(13);
        auto& array = *variable->ArrayValue();
        // The check comes before anything is changed: an item of the array may be on loan to a
        // running call through an ArrayLock.
        array.CheckUnlocked();
        // An array declared with bounds keeps its size and has its items emptied. One declared
        // without bounds loses its items and dimensions and can be sized again with ReDim.
        if (array.fixed) {
            for (auto& item : array.items)
                item = Value();
        } else {
            *variable = Value::Array(ScriptArray::Make({}));
        }
        return Flow::Normal;
    }
    case Stmt::Kind::Const:
        // Constants are stored one by one, so a later one in the list can use an earlier one.
        // Global ones go to a table of their own, which lets Assign refuse to change them with
        // 501.
        for (const auto& [name, expr] : stmt.constants) {
            if (frame.global)
                constants_[name] = Eval(frame, *expr);
            else
                frame.locals[name] = Eval(frame, *expr);
        }
        return Flow::Normal;
    case Stmt::Kind::If:
        for (const auto& [condition, body] : stmt.branches) {
            if (ConditionHolds(frame, stmt, *condition))
                return ExecBlock(frame, body);
        }
        return ExecBlock(frame, stmt.elseBody);
    case Stmt::Kind::Select: return ExecSelect(frame, stmt);
    case Stmt::Kind::For: return ExecFor(frame, stmt);
    case Stmt::Kind::ForEach: return ExecForEach(frame, stmt);
    case Stmt::Kind::Do:
        // One loop serves all forms of Do. The test ends the loop when truth equals until: While
        // has until false and stops on a false condition, Until stops on a true one. Null counts
        // as false, so Do While Null ends at once and Do Until Null goes on. Without a condition
        // the loop runs until something leaves it.
        for (;;) {
            CheckClock();
            if (stmt.conditionFirst && stmt.value) {
                const Value test = Eval(frame, *stmt.value);
                const bool truth = !test.IsNull() && DefaultValue(test).ToBool();
                if (truth == stmt.until)
                    break;
            }
            const Flow flow = ExecBlock(frame, stmt.body);
            if (flow == Flow::ExitDo)
                break;
            // Exit Do was dealt with above; an Exit For or Exit Sub belongs to something further
            // out and is passed on.
            if (flow != Flow::Normal)
                return flow;
            if (!stmt.conditionFirst && stmt.value) {
                const Value test = Eval(frame, *stmt.value);
                const bool truth = !test.IsNull() && DefaultValue(test).ToBool();
                if (truth == stmt.until)
                    break;
            }
        }
        return Flow::Normal;
    case Stmt::Kind::While:
        for (;;) {
            CheckClock();
            const Value test = Eval(frame, *stmt.value);
            if (test.IsNull() || !DefaultValue(test).ToBool())
                break;
            const Flow flow = ExecBlock(frame, stmt.body);
            // This loop has no Exit of its own, so whatever flow leaves the body is passed
            // outward.
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    case Stmt::Kind::Exit:
        switch (stmt.exitKind) {
        case Stmt::ExitKind::Do: return Flow::ExitDo;
        case Stmt::ExitKind::For: return Flow::ExitFor;
        default: return Flow::ExitProcedure;
        }
    case Stmt::Kind::With: {
        Value object = Eval(frame, *stmt.value);
        // Called for its check alone, as the result is not used: a value that is no object fails
        // here and not at the first member inside the block.
        object.ToObject();
        frame.with.push_back(std::move(object));
        // Runs on a normal end, an Exit and an error alike, so a leading dot after the block
        // refers to the enclosing With again.
        struct Pop {
            Frame& frame;
            ~Pop() { frame.with.pop_back(); }
        } pop{frame};
        return ExecBlock(frame, stmt.body);
    }
    case Stmt::Kind::OnErrorResumeNext:
        // The flag belongs to the frame, so it ends with the procedure that set it. Both forms of
        // On Error also clear Err.
        frame.resumeNext = true;
        ClearErr();
        return Flow::Normal;
    case Stmt::Kind::OnErrorGoto0:
        frame.resumeNext = false;
        ClearErr();
        return Flow::Normal;
    case Stmt::Kind::Nothing: return Flow::Normal;
    }
    return Flow::Normal;
}

Flow Interpreter::ExecFor(Frame& frame, const Stmt& stmt)
{
    // Start, limit and step are evaluated once, before the first round; changing the variables
    // they came from inside the body has no effect on the loop.
    const Value from = Eval(frame, *stmt.from);
    const Value to = Eval(frame, *stmt.to);
    const Value step = stmt.step ? Eval(frame, *stmt.step) : Value::Integer(1);
    const double limit = to.ToDouble();
    const double stepNumber = step.ToDouble();
    Value counter = ApplyOperator(Operator::Add, from, Value::Integer(0));
    // A made-up name expression lets the counter go through Assign, with the same rules as an
    // assignment written in the script.
    Expr name;
    name.kind = Expr::Kind::Name;
    name.name = stmt.variable;
    for (;;) {
        CheckClock();
        // The counter is stored before it is tested, so it ends one step past the limit. For i = 1
        // To 5 Step 2 runs with 1, 3 and 5 and leaves 7 in i; For i = 5 To 3 runs nothing and
        // leaves 5.
        Assign(frame, name, counter, false);
        const double now = counter.ToDouble();
        // A step of 0 is treated like a rising one: with a start at or below the limit the loop
        // goes on until the body changes the counter, leaves the loop or runs out of time.
        if (stepNumber >= 0 ? now > limit : now < limit)
            break;
        const Flow flow = ExecBlock(frame, stmt.body);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
        // The next value is built from the variable as the body left it, so a script that adds to
        // its counter skips rounds.
        Value* variable = FindVariable(frame, stmt.variable);
        counter = ApplyOperator(Operator::Add, variable ? *variable : counter, step);
    }
    return Flow::Normal;
}

Flow Interpreter::ExecForEach(Frame& frame, const Stmt& stmt)
{
    const Value collection = Eval(frame, *stmt.value);
    std::vector<Value> items;
    if (collection.IsArray()) {
        // The items are copied before the first round, so changes the body makes to the array do
        // not affect which items are visited. A list object is read out completely first for the
        // same reason.
        items = collection.ArrayValue()->items;
    } else if (collection.IsObject() && collection.ObjectOrNothing()) {
        // A list object: its Count and its Items (or Item) by index from 0.
        const auto& object = collection.ObjectOrNothing();
        const auto& members = object->DispatchMembers();
        QString item = members.Find(QStringLiteral("Items")) ? QStringLiteral("Items") : QStringLiteral("Item");
        if (!members.Find(QStringLiteral("Count")) || !members.Find(item))
            Raise(451);
        std::vector<Argument> none;
        const auto count = InvokeObject(frame, collection, QStringLiteral("Count"), InvokeKind::Get, none).ToLong();
        for (std::int64_t i = 0; i < count; ++i) {
            std::vector<Argument> index{{Value::Long(i), nullptr}};
            items.push_back(InvokeObject(frame, collection, item, InvokeKind::Get, index));
        }
    } else {
        Raise(451);
    }
    Expr name;
    name.kind = Expr::Kind::Name;
    name.name = stmt.variable;
    for (auto& item : items) {
        CheckClock();
        // Assigned as Set does, so that an object lands in the variable itself and not as the
        // value of its default member. Plain values are not affected by the flag.
        Assign(frame, name, std::move(item), true);
        const Flow flow = ExecBlock(frame, stmt.body);
        if (flow == Flow::ExitFor)
            break;
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

// The subject is evaluated once and the case values in order, just as far as the first match;
// later ones are never evaluated. Null equals nothing here, so a Null subject goes to Case Else.
Flow Interpreter::ExecSelect(Frame& frame, const Stmt& stmt)
{
    const Value subject = Eval(frame, *stmt.value);
    for (const auto& clause : stmt.cases) {
        for (const auto& expr : clause.values) {
            const Value candidate = Eval(frame, *expr);
            if (subject.IsNull() || candidate.IsNull())
                continue;
            if (CompareValues(subject, candidate) == 0)
                return ExecBlock(frame, clause.body);
        }
    }
    return ExecBlock(frame, stmt.elseBody);
}

void Interpreter::Declare(Frame& frame, const DimItem& item, bool redim, bool preserve)
{
    std::vector<int> bounds;
    for (const auto& bound : item.bounds) {
        // A bound is the highest index, not a count: 4 means five items and -1 means none. The
        // upper limit also keeps the cast to int within range.
        const auto upper = Eval(frame, *bound).ToLong();
        if (upper < -1 || upper > 100000000)
            Raise(9);
        bounds.push_back(static_cast<int>(upper));
    }
    if (!redim) {
        // Without bounds or brackets this just makes sure that the variable exists; a value it
        // already has is kept.
        Value& variable = frame.global ? frame.locals[item.name] : frame.locals[item.name];
        if (item.isArray) {
            auto array = ScriptArray::Make(bounds);
            // Dim a(3) makes a fixed array, which ReDim refuses with error 10. Dim a() leaves it
            // open to ReDim.
            array->fixed = !bounds.empty();
            variable = Value::Array(std::move(array));
        }
        return;
    }
    Value* variable = FindVariable(frame, item.name);
    // ReDim may also introduce a name. Under Option Explicit CreateVariable raises 500 instead.
    if (!variable)
        variable = &CreateVariable(frame, item.name);
    if (variable->IsArray()) {
        if (variable->ArrayValue()->fixed)
            Raise(10);
        variable->ArrayValue()->Resize(bounds, preserve);
        return;
    }
    *variable = Value::Array(ScriptArray::Make(bounds));
}

// Looks from the inside out: ByRef parameters, locals, the fields of Me, then globals, so an inner
// name hides an outer one. The result points at the storage itself, so writing through it changes
// the variable, for a ByRef parameter the caller's. Null means there is no variable of that name;
// constants and procedures are left to the callers.
Value* Interpreter::FindVariable(Frame& frame, const QString& name)
{
    if (!frame.global) {
        if (auto found = frame.references.find(name); found != frame.references.end())
            return found->second;
        if (auto found = frame.locals.find(name); found != frame.locals.end())
            return &found->second;
        if (frame.me) {
            if (auto found = frame.me->cls->fieldIndex.find(name); found != frame.me->cls->fieldIndex.end())
                return &frame.me->fields[static_cast<std::size_t>(found->second)];
        }
    }
    if (auto found = global_.locals.find(name); found != global_.locals.end())
        return &found->second;
    return nullptr;
}

// Meant to be called once FindVariable has found nothing. In a procedure the new variable is
// local: a first x = 1 there, with no global x, is gone when the procedure ends.
Value& Interpreter::CreateVariable(Frame& frame, const QString& name)
{
    if (frame.optionExplicit)
        Raise(500, name);
    return frame.global ? global_.locals[name] : frame.locals[name];
}

bool Interpreter::ConditionHolds(Frame& frame, const Stmt& stmt, const Expr& condition)
{
    try {
        const Value test = Eval(frame, condition);
        return !test.IsNull() && DefaultValue(test).ToBool();
    } catch (ScriptError& error) {
        // Without On Error Resume Next the error goes on to ExecBlock, which adds the position. A
        // time-out goes on in either case.
        if (!frame.resumeNext || error.number == 4096)
            throw;
        SetErr(error);
    } catch (const platform::Exception& exception) {
        if (!frame.resumeNext)
            throw;
        SetErr(FromException(exception, QString()));
    }
    // Under On Error Resume Next the statement after the failing one is the Then branch.
    if (err_.line == 0) {
        err_.line = stmt.line;
        err_.column = stmt.column;
    }
    return true;
}

// Gives the plain value an object stands for in an expression: Err its number, an object of a
// script class the result of its default member, or 438 if it has none. Nothing, host objects and
// plain values come back unchanged.
Value Interpreter::DefaultValue(const Value& value)
{
    if (!value.IsObject() || !value.ObjectOrNothing())
        return value;
    if (dynamic_cast<ErrObject*>(value.ObjectOrNothing().get()))
        return Value::Long(err_.number);
    if (auto* instance = dynamic_cast<ScriptInstance*>(value.ObjectOrNothing().get())) {
        if (!instance->cls->defaultMember)
            Raise(438);
        std::vector<Argument> none;
        return CallProcedure(*instance->cls->defaultMember, instance, none);
    }
    return value;
}

Value Interpreter::Eval(Frame& frame, const Expr& expr)
{
    if (StackNearlyFull())
        Raise(28);
    switch (expr.kind) {
    case Expr::Kind::Literal: return expr.literal;
    case Expr::Kind::Paren: return Eval(frame, *expr.left);
    case Expr::Kind::Missing: return Value();
    case Expr::Kind::Unary: return ApplyUnary(expr.op, DefaultValue(Eval(frame, *expr.left)));
    case Expr::Kind::Binary: {
        // Both operands are evaluated before the operator is applied, for And and Or too. A test
        // such as Not x Is Nothing And x.Count > 0 therefore still reads x.Count when x is
        // Nothing.
        const Value left = Eval(frame, *expr.left);
        const Value right = Eval(frame, *expr.right);
        // Is compares the objects themselves, so they must not be replaced by their default values
        // first.
        if (expr.op == Operator::Is)
            return ApplyOperator(expr.op, left, right);
        return ApplyOperator(expr.op, DefaultValue(left), DefaultValue(right));
    }
    case Expr::Kind::Name: return EvalName(frame, expr);
    case Expr::Kind::Member: return EvalMember(frame, expr, InvokeKind::Get);
    case Expr::Kind::WithObject:
        if (frame.with.empty())
            Raise(505);
        return frame.with.back();
    case Expr::Kind::Me:
        if (!frame.me)
            Raise(424);
        return Value::Object(frame.me->shared_from_this());
    case Expr::Kind::New: return NewInstance(expr.name);
    }
    return Value();
}

// With byReference, a variable is passed along with a pointer to its storage, so that a ByRef
// parameter can write to it. An argument in extra brackets, as in Fill (x), is a Paren expression
// and goes by value.
std::vector<Argument> Interpreter::EvalArguments(Frame& frame, const Expr& expr, bool byReference)
{
    std::vector<Argument> arguments;
    arguments.reserve(expr.arguments.size());
    for (const auto& argument : expr.arguments) {
        if (byReference && argument->kind == Expr::Kind::Name && !argument->hasArguments) {
            Value* variable = FindVariable(frame, argument->name);
            // An unknown name passed to a script procedure becomes a variable right away, so the
            // procedure can return something in it: with Sub Fill(a) setting a = 5, Fill x leaves
            // 5 in a new x. Names that stand for something else are left to Eval below.
            if (!variable && !FindConstant(argument->name) && !procedures_.count(argument->name) &&
                !constants_.count(argument->name)) {
                bool hostName = false;
                for (const auto& object : objects_)
                    hostName = hostName || object.name == argument->name;
                if (!hostName && !FindBuiltin(argument->name))
                    variable = &CreateVariable(frame, argument->name);
            }
            if (variable) {
                arguments.push_back({*variable, variable});
                continue;
            }
        }
        if (byReference && argument->kind == Expr::Kind::Name && argument->hasArguments) {
            // An array's item goes by reference too; the array keeps its size until the call returns.
            Value* variable = FindVariable(frame, argument->name);
            if (variable && variable->IsArray()) {
                auto array = variable->ArrayValue();
                auto indices = EvalArguments(frame, *argument, false);
                Value& item = Index(*array, indices);
                arguments.push_back({item, &item, std::make_shared<ArrayLock>(std::move(array))});
                continue;
            }
        }
        arguments.push_back({Eval(frame, *argument), nullptr});
    }
    return arguments;
}

// The reference points into the array's own storage, so it holds good while the array is not
// resized.
Value& Interpreter::Index(ScriptArray& array, const std::vector<Argument>& arguments)
{
    std::vector<std::int64_t> indices;
    for (const auto& argument : arguments)
        indices.push_back(argument.value.ToLong());
    return array.At(indices);
}

// Resolves a name in a fixed order: variable, constant, method of Me, global procedure, host
// object, member of a host object, then the built-ins. A script can thus define a function with
// the name of a built-in and get its own. Among host objects the one added last wins.
Value Interpreter::EvalName(Frame& frame, const Expr& expr)
{
    const QString& name = expr.name;
    Value* variable = FindVariable(frame, name);
    if (variable) {
        if (!expr.hasArguments)
            return *variable;
        // In Function Fact, the name Fact is also the local that holds the result. Fact(n - 1)
        // finds that local, which is neither array nor object, and so falls through to the
        // procedure and recurses.
        if (variable->IsArray()) {
            auto arguments = EvalArguments(frame, expr, false);
            return Index(*variable->ArrayValue(), arguments);
        }
        if (variable->IsObject()) {
            auto arguments = EvalArguments(frame, expr, false);
            return InvokeObject(frame, *variable, QString(), InvokeKind::Get, arguments);
        }
        // A function's own name with arguments calls it again.
    }
    if (auto found = constants_.find(name); found != constants_.end() && !expr.hasArguments)
        return found->second;
    if (frame.me) {
        auto& methods = frame.me->cls->methods;
        if (auto found = methods.find(name); found != methods.end()) {
            auto arguments = EvalArguments(frame, expr, true);
            return CallProcedure(*found->second, frame.me, arguments);
        }
    }
    if (auto found = procedures_.find(name); found != procedures_.end()) {
        auto arguments = EvalArguments(frame, expr, true);
        return CallProcedure(*found->second, nullptr, arguments);
    }
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (it->name == name) {
            Value object = Value::Object(it->object);
            if (!expr.hasArguments)
                return object;
            auto arguments = EvalArguments(frame, expr, false);
            return InvokeObject(frame, object, QString(), InvokeKind::Get, arguments);
        }
    }
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
        if (it->addMembers && it->object && it->object->DispatchMembers().Find(name)) {
            auto arguments = EvalArguments(frame, expr, false);
            return InvokeObject(frame, Value::Object(it->object), expr.written.isEmpty() ? name : expr.written,
                                InvokeKind::Get, arguments);
        }
    }
    Value result;
    if (TryBuiltin(frame, expr, result))
        return result;
    // An unknown name without arguments reads as an empty value and creates no variable. With
    // Option Explicit it raises 500, and brackets after something that cannot take them raise 13.
    if (!variable && frame.optionExplicit)
        Raise(500, expr.written);
    if (variable || expr.hasArguments)
        Raise(13, expr.written);
    return Value();
}

bool Interpreter::TryBuiltin(Frame& frame, const Expr& expr, Value& result)
{
    if (const Builtin* builtin = FindBuiltin(expr.name)) {
        std::vector<Value> values;
        values.reserve(expr.arguments.size());
        // Built-ins receive values and no references, so they cannot change the script's variables
        // through their arguments.
        for (const auto& argument : expr.arguments)
            values.push_back(Eval(frame, *argument));
        if (static_cast<int>(values.size()) < builtin->minimum || static_cast<int>(values.size()) > builtin->maximum)
            Raise(450, expr.written);
        result = builtin->function(*this, frame, values);
        return true;
    }
    if (const Value* constant = FindConstant(expr.name)) {
        if (expr.hasArguments)
            Raise(13, expr.written);
        result = *constant;
        return true;
    }
    if (expr.name == QLatin1String("ERR")) {
        // Created at first use and then kept, so every mention of Err gives the same object.
        if (!errObject)
            errObject = std::make_shared<ErrObject>(*this);
        result = Value::Object(errObject);
        if (expr.hasArguments) {
            auto arguments = EvalArguments(frame, expr, false);
            result = InvokeObject(frame, result, QString(), InvokeKind::Get, arguments);
        }
        return true;
    }
    return false;
}

Value Interpreter::EvalObjectOf(Frame& frame, const Expr& expr)
{
    return Eval(frame, *expr.left);
}

Value Interpreter::EvalMember(Frame& frame, const Expr& expr, InvokeKind kind)
{
    const Value object = EvalObjectOf(frame, expr);
    // An empty member name stands for brackets applied to a result, as in m(1)(2), where m(1) is
    // itself an array.
    if (object.IsArray() && expr.name.isEmpty()) {
        auto arguments = EvalArguments(frame, expr, false);
        return Index(*object.ArrayValue(), arguments);
    }
    // Variables are passed by reference just to objects of script classes. Host objects get
    // converted copies in InvokeObject, so there is nothing to write back.
    const bool script = object.IsObject() && dynamic_cast<ScriptInstance*>(object.ObjectOrNothing().get());
    auto arguments = EvalArguments(frame, expr, script);
    return InvokeObject(frame, object, expr.written, kind, arguments);
}

Value Interpreter::InvokeObject(Frame& frame, const Value& object, const QString& name, InvokeKind kind,
                                std::vector<Argument>& arguments)
{
    const auto& target = object.ToObject();
    // Private members are open to code running on this very object; another object of the same
    // class is treated as outside.
    if (auto* instance = dynamic_cast<ScriptInstance*>(target.get()))
        return InvokeInstance(*instance, name.toUpper(), kind, arguments, frame.me == instance);
    std::vector<Variant> values;
    values.reserve(arguments.size());
    for (const auto& argument : arguments)
        values.push_back(argument.value.ToVariant());
    try {
        return Value::FromVariant(target->Invoke(name, kind, values));
    } catch (const platform::Exception& exception) {
        ScriptError error = FromException(exception, target->DispatchClassName());
        // Puts the member's name into the message, in the spelling the script used, instead of the
        // text of the host object.
        if (error.number == 438)
            error.description = ErrorText(438) + QStringLiteral(": '%1'").arg(name);
        throw error;
    }
}

// The name must be in upper case, except that an empty one asks for the default member. Writing
// tries property setters and then fields; reading and calling try methods and then fields. A
// private member gives the same 438 as a missing one.
Value Interpreter::InvokeInstance(ScriptInstance& instance, const QString& name, InvokeKind kind,
                                  std::vector<Argument>& arguments, bool fromInside)
{
    ClassInfo& cls = *instance.cls;
    if (kind == InvokeKind::Put) {
        if (auto found = cls.setters.find(name); found != cls.setters.end()) {
            if (!found->second->isPublic && !fromInside)
                Raise(438, name);
            return CallProcedure(*found->second, &instance, arguments);
        }
        if (auto found = cls.fieldIndex.find(name); found != cls.fieldIndex.end()) {
            const auto index = static_cast<std::size_t>(found->second);
            if (!cls.def->fields[index].isPublic && !fromInside)
                Raise(438, name);
            Value& field = instance.fields[index];
            // The new value is the last argument and any indexes come before it: o.F(2) = 9
            // arrives as 2, 9. Taking the value off leaves the indexes.
            Value value = arguments.back().value.CopyForAssignment();
            arguments.pop_back();
            if (arguments.empty()) {
                field = std::move(value);
            } else {
                if (!field.IsArray())
                    Raise(13);
                std::vector<std::int64_t> indices;
                for (const auto& argument : arguments)
                    indices.push_back(argument.value.ToLong());
                field.ArrayValue()->At(indices) = std::move(value);
            }
            return Value();
        }
        Raise(438, name);
    }
    if (name.isEmpty()) {
        if (!cls.defaultMember)
            Raise(438);
        return CallProcedure(*cls.defaultMember, &instance, arguments);
    }
    if (auto found = cls.methods.find(name); found != cls.methods.end()) {
        if (!found->second->isPublic && !fromInside)
            Raise(438, name);
        return CallProcedure(*found->second, &instance, arguments);
    }
    if (auto found = cls.fieldIndex.find(name); found != cls.fieldIndex.end()) {
        const auto index = static_cast<std::size_t>(found->second);
        if (!cls.def->fields[index].isPublic && !fromInside)
            Raise(438, name);
        const Value& field = instance.fields[index];
        if (arguments.empty())
            return field;
        if (!field.IsArray())
            Raise(13);
        return Index(*field.ArrayValue(), arguments);
    }
    Raise(438, name);
}

Value Interpreter::CallProcedure(const Procedure& proc, ScriptInstance* me, std::vector<Argument>& arguments)
{
    // There are no optional parameters: the number of arguments must match exactly.
    if (arguments.size() != proc.parameters.size())
        Raise(450, proc.written);
    // Turns endless recursion into error 28 before the native stack runs out. Calls pass at depths
    // 0 to 600, so the 602nd nested one is refused.
    if (depth > 600 || StackNearlyFull())
        Raise(28);
    CheckClock();
    // The object stays alive while its own code runs.
    std::shared_ptr<platform::DispatchObject> keep = me ? me->shared_from_this() : nullptr;
    // Counted until the frame's locals are freed too: a Class_Terminate that a freed local runs is one deeper.
    ++depth;
    struct Depth {
        int& depth;
        ~Depth() { --depth; }
    } restore{depth};
    // Declared after keep and restore so that it is destroyed before them: the locals are freed
    // while Me is still alive and the depth still counts this call.
    Frame frame;
    frame.optionExplicit = proc.optionExplicit;
    frame.me = me;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const Parameter& parameter = proc.parameters[i];
        // A ByRef parameter without a reference, such as the result of an expression or a host's
        // argument, becomes an ordinary local copy.
        if (parameter.byRef && arguments[i].reference)
            frame.references[parameter.name] = arguments[i].reference;
        else
            frame.locals[parameter.name] = arguments[i].value.CopyForAssignment();
    }
    // All locals exist before the body runs, so a local hides a global of the same name even above
    // its Dim. try_emplace leaves a parameter's value alone if the name is already there.
    for (const QString& local : proc.locals)
        frame.locals.try_emplace(local);
    const bool returns = proc.kind == Procedure::Kind::Function || proc.kind == Procedure::Kind::PropertyGet;
    // The result lives in a local named after the procedure. A function that never assigns it
    // returns an empty value.
    if (returns)
        frame.locals[proc.name];
    FramePush push(frames_, frame);
    // The returned flow is not needed: an Exit Sub or Exit Function has already ended the block,
    // and goes no further than this call.
    ExecBlock(frame, proc.body);
    if (!returns)
        return Value();
    return std::move(frame.locals[proc.name]);
}

Value Interpreter::CallGlobal(const QString& name, std::vector<Argument>& arguments)
{
    auto found = procedures_.find(name);
    if (found == procedures_.end())
        Raise(438, name);
    return CallProcedure(*found->second, nullptr, arguments);
}

Value Interpreter::ProcedureReference(const QString& name)
{
    const QString upper = name.toUpper();
    // The name is checked when the reference is made, so a misspelt one fails with error 5 at
    // GetRef.
    if (!procedures_.count(upper))
        Raise(5, name);
    return Value::Object(std::make_shared<ProcedureReferenceOf>(weak_from_this(), upper));
}

Value Interpreter::NewInstance(const QString& name)
{
    auto found = classes_.find(name);
    if (found == classes_.end())
        Raise(506, name);
    // The shared pointer must exist before Class_Initialize runs, because CallProcedure asks the
    // object for a shared pointer to itself.
    auto instance = std::make_shared<ScriptInstance>(found->second, weak_from_this());
    if (found->second->initialize) {
        std::vector<Argument> none;
        CallProcedure(*found->second->initialize, instance.get(), none);
    }
    return Value::Object(instance);
}

// Called from the destructor of a ScriptInstance, where an escaping exception would end the
// program. Script and platform errors are therefore kept in terminateError_ for ExecBlock, and the
// first one wins if several objects go at once.
void Interpreter::Terminate(const std::shared_ptr<ClassInfo>& cls, std::vector<Value> fields)
{
    // The object's fields move to a fresh object that Class_Terminate sees as Me.
    auto me = std::make_shared<ScriptInstance>(cls, weak_from_this());
    me->fields = std::move(fields);
    // Set before the call, so that the destructor of this object does not run Class_Terminate a
    // second time.
    me->terminated = true;
    try {
        std::vector<Argument> none;
        CallProcedure(*cls->terminate, me.get(), none);
    } catch (const ScriptError& error) {
        // It belongs to the statement that let the object go, which raises it once it is done.
        if (!terminateError_)
            terminateError_ = error;
    } catch (const platform::Exception& exception) {
        if (!terminateError_)
            terminateError_ = FromException(exception, QString());
    }
}

void Interpreter::Assign(Frame& frame, const Expr& target, Value value, bool isSet)
{
    // A plain assignment of an object stores the value of its default member; Nothing has none and
    // raises 91. With Set the object itself is stored.
    if (!isSet && value.IsObject()) {
        if (!value.ObjectOrNothing())
            Raise(91);
        value = DefaultValue(value);
    }
    if (target.kind == Expr::Kind::Name) {
        Value* variable = FindVariable(frame, target.name);
        if (!target.hasArguments) {
            if (variable) {
                *variable = value.CopyForAssignment();
                return;
            }
            // Neither the script's own constants nor the built-in ones can be assigned; without
            // this test a variable would be created that hides them.
            if (constants_.count(target.name) || FindConstant(target.name))
                Raise(501);
            // Inside a class, a bare Total = 5 runs the object's own Property Let Total, provided
            // no variable or field has that name.
            if (frame.me) {
                auto& setters = frame.me->cls->setters;
                if (auto found = setters.find(target.name); found != setters.end()) {
                    std::vector<Argument> arguments{{std::move(value), nullptr}};
                    CallProcedure(*found->second, frame.me, arguments);
                    return;
                }
            }
            for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
                if (it->addMembers && it->object && it->object->DispatchMembers().Find(target.name)) {
                    std::vector<Argument> arguments{{std::move(value), nullptr}};
                    InvokeObject(frame, Value::Object(it->object), target.written, InvokeKind::Put, arguments);
                    return;
                }
            }
            // The name means nothing yet, so the assignment creates it: local in a procedure,
            // global outside, or error 500 under Option Explicit.
            CreateVariable(frame, target.name) = value.CopyForAssignment();
            return;
        }
        auto arguments = EvalArguments(frame, target, false);
        if (variable && variable->IsArray()) {
            std::vector<std::int64_t> indices;
            for (const auto& argument : arguments)
                indices.push_back(argument.value.ToLong());
            variable->ArrayValue()->At(indices) = value.CopyForAssignment();
            return;
        }
        // The value goes behind the indexes, the order that InvokeInstance and a property's
        // parameters expect.
        arguments.push_back({std::move(value), nullptr});
        if (variable && variable->IsObject()) {
            InvokeObject(frame, *variable, QString(), InvokeKind::Put, arguments);
            return;
        }
        if (frame.me) {
            auto& setters = frame.me->cls->setters;
            if (auto found = setters.find(target.name); found != setters.end()) {
                CallProcedure(*found->second, frame.me, arguments);
                return;
            }
        }
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            if (it->addMembers && it->object && it->object->DispatchMembers().Find(target.name)) {
                InvokeObject(frame, Value::Object(it->object), target.written, InvokeKind::Put, arguments);
                return;
            }
        }
        // Tells an undeclared name, 500, from one that exists but cannot take an index, 13.
        if (!variable && frame.optionExplicit)
            Raise(500, target.written);
        Raise(13, target.written);
    }
    if (target.kind == Expr::Kind::Member) {
        const Value object = EvalObjectOf(frame, target);
        auto arguments = EvalArguments(frame, target, false);
        // Writes to an array inside another value: in m(1)(2) = 5, m(1) is evaluated to the inner
        // array and its item 2 is set.
        if (object.IsArray() && target.name.isEmpty()) {
            std::vector<std::int64_t> indices;
            for (const auto& argument : arguments)
                indices.push_back(argument.value.ToLong());
            object.ArrayValue()->At(indices) = value.CopyForAssignment();
            return;
        }
        arguments.push_back({std::move(value), nullptr});
        InvokeObject(frame, object, target.written, InvokeKind::Put, arguments);
        return;
    }
    Raise(501);
}

// The engine, as hosts see it.

namespace {

[[noreturn]] void Leave(Interpreter& interpreter, const ScriptError& error)
{
    // Kept for ScriptEngine::Error. A later call that succeeds does not clear it.
    interpreter.lastError = error;
    throw EScriptError(error);
}

// Runs an outermost or re-entered call, turning what escapes into EScriptError and keeping the error.
template <typename F>
auto Guarded(Interpreter& interpreter, F work)
{
    // The time limit covers the outermost call. When a host object calls back into the engine from
    // a running procedure, the deadline already set stays in force.
    if (interpreter.depth == 0 && interpreter.CurrentFrame().global)
        interpreter.StartClock();
    try {
        return work();
    } catch (const ScriptError& error) {
        Leave(interpreter, error);
    } catch (const EScriptError& error) {
        Leave(interpreter, error.Error());
    } catch (const platform::Exception& exception) {
        Leave(interpreter, FromException(exception, QString()));
    } catch (const std::bad_alloc&) {
        // What the limits of texts and arrays did not foresee still ends as the script's own error.
        ScriptError error;
        error.number = 7;
        error.description = ErrorText(7);
        error.source = QStringLiteral("VBScript runtime error");
        Leave(interpreter, error);
    }
}

} // namespace

ScriptEngine::ScriptEngine() : interpreter_(std::make_shared<Interpreter>()) {}

ScriptEngine::~ScriptEngine()
{
    // Reset runs while the interpreter is still owned, so weak references lock and objects in
    // global variables get their Class_Terminate. Left to the interpreter's destructor, they would
    // not.
    interpreter_->Reset();
}

void ScriptEngine::SetLanguage(const QString& language)
{
    // Both names are accepted in any case, and nothing is stored, since there is one language. A
    // refusal goes through Leave, so Error() reports it as well.
    if (language.compare(QLatin1String("VBS"), Qt::CaseInsensitive) != 0 &&
        language.compare(QLatin1String("VBScript"), Qt::CaseInsensitive) != 0) {
        ScriptError error;
        error.number = 5;
        error.description = QStringLiteral("The script language '%1' is not available; only VBS is").arg(language);
        Leave(*interpreter_, error);
    }
}

void ScriptEngine::AddObject(const QString& name, std::shared_ptr<platform::DispatchObject> object, bool addMembers)
{
    interpreter_->AddObject(name, std::move(object), addMembers);
}

void ScriptEngine::AddCode(const QString& code)
{
    Guarded(*interpreter_, [&] { interpreter_->Run(ParseScript(code), interpreter_->GlobalFrame()); });
}

void ScriptEngine::ExecuteStatement(const QString& code)
{
    // Statements take the same path as code, so what they declare also remains until Reset.
    AddCode(code);
}

Value ScriptEngine::EvalValue(const QString& expression)
{
    return Guarded(*interpreter_,
                   [&] { return interpreter_->Evaluate(ParseScript(expression, true), interpreter_->GlobalFrame()); });
}

platform::Variant ScriptEngine::Eval(const QString& expression)
{
    const Value value = EvalValue(expression);
    // Guarded a second time because the conversion to a Variant can raise an error of its own
    // after the evaluation has ended.
    return Guarded(*interpreter_, [&] { return value.ToVariant(); });
}

void ScriptEngine::Reset()
{
    interpreter_->Reset();
}

void ScriptEngine::SetGlobal(const QString& name, const Value& value)
{
    // Writes straight to the global table, so the name counts as declared for code with Option
    // Explicit. The key is in upper case, like the names looked up there.
    interpreter_->GlobalFrame().locals[name.toUpper()] = value.CopyForAssignment();
}

const ScriptError& ScriptEngine::Error() const
{
    return interpreter_->lastError;
}

std::shared_ptr<platform::DispatchObject> ScriptEngine::CodeObject()
{
    // The object holds the engine weakly: it does not keep the engine alive, and a call after the
    // engine has gone raises 91.
    return std::make_shared<CodeObjectOf>(interpreter_);
}

int ScriptEngine::TimeOut() const
{
    return interpreter_->timeOut;
}

void ScriptEngine::SetTimeOut(int milliseconds)
{
    // Any negative value is stored as -1. A script that is already running keeps the deadline it
    // started with.
    interpreter_->timeOut = milliseconds < 0 ? -1 : milliseconds;
}

bool ScriptEngine::AllowUI() const
{
    return interpreter_->allowUI;
}

void ScriptEngine::SetAllowUI(bool allow)
{
    interpreter_->allowUI = allow;
}

void ScriptEngine::SetMessageBoxHandler(MessageBoxHandler handler)
{
    interpreter_->messageBox = std::move(handler);
}

void ScriptEngine::SetInputBoxHandler(InputBoxHandler handler)
{
    interpreter_->inputBox = std::move(handler);
}

} // namespace scripting
