/*
 * Hosts a script engine for a session context and turns its errors into one readable message.
 * VorelkCoreScript owns a ScriptControl, which owns the engine by value; calls go from the host
 * through the control to the engine. The host places the root object under a fixed name and, on
 * request, the control itself and an application object. The error and module objects handed to
 * scripts hold only weak references to the control, so keeping one does not keep the engine alive.
 * Construction and teardown both run inside the session context, and teardown empties the engine
 * before letting go of it.
 */
#include "scripting/core_script.h"

#include "core/debug_log.h"
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "scripting/core_library.h"
#include "scripting/live_wrappers.h"

namespace scripting {

namespace {

// The common messages of the composed script error.
constexpr int ScriptErrorTitle = 2504;
// These are message numbers, not texts. They are written as positive values here and negated in
// Common(), so they should not be passed to AktifMesajGetir directly.
constexpr int ErrorNumberTitle = 2200;
constexpr int LineTitle = 2064;
constexpr int ColumnTitle = 2065;
constexpr int SourceTitle = 1739;
constexpr int DescriptionTitle = 201;

// The script names the host places.
const QString CoreObjectName = QStringLiteral("VorelkCore");
// Placed only when the host was built with ScriptControlSupport. A script that uses this name in
// another host does not find it.
const QString ControlObjectName = QStringLiteral("InternalScriptControlInterface");
const QString AppGlobalObjectName = QStringLiteral("AppGlobal");
// The only module name that ScriptModules::Item accepts. ScriptModule::Name returns it and the
// host's CodeObject looks it up, so the three stay in step through this constant.
const QString GlobalModuleName = QStringLiteral("Global");

// Common messages are looked up by negative number: Common(2200) asks for message -2200.
QString Common(int number)
{
    return core::AktifMesajGetir(-number);
}

// The buttons and icon of a script's message box (the argument Buttons of MsgBox).
constexpr int ButtonsMask = 7;
// The choice is the lowest three bits of Buttons, so it runs from 0 to 7. Values without a
// constant here, such as 3 and 4, end in the default branch of FamilyMessageBox and answer Yes or
// No.
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int RetryCancel = 5;
// Selects bits 4 to 6, which do not overlap the choice bits. An argument of 53 splits into 5 for
// the buttons and 48 for the icon.
constexpr int IconMask = 0x70;
constexpr int Critical = 16;
constexpr int Exclamation = 48;
// What MsgBox gives for each button.
constexpr int ButtonOk = 1;
// These values go back to the script as the result of its call, so they are fixed by what scripts
// compare against and must not be renumbered.
constexpr int ButtonCancel = 2;
constexpr int ButtonAbort = 3;
constexpr int ButtonRetry = 4;
constexpr int ButtonYes = 6;
constexpr int ButtonNo = 7;

// A script's message box through the family's message box: a box with a choice is asked as a question, whose Yes
// stands for OK, Yes or Retry and whose No for Cancel, No or Abort; a box that nothing can show answers as the
// engine does alone.
int FamilyMessageBox(const QString& prompt, int buttons, const QString& title)
{
    const int choice = buttons & ButtonsMask;
    int kind = core::MessageKind::Information;
    // A choice takes precedence over the icon. With 53, the choice 5 makes the box a question and
    // the icon 48 is ignored; with plain 48, the choice is 0 and the box is a warning. An icon
    // other than the two tested leaves it as information.
    if (choice != OkOnly)
        kind = core::MessageKind::Question;
    else if ((buttons & IconMask) == Critical)
        kind = core::MessageKind::Error;
    else if ((buttons & IconMask) == Exclamation)
        kind = core::MessageKind::Warning;
    // The box takes a single text, so the title is put in front: title "Stock" and prompt "Saved"
    // give "Stock: Saved".
    const QString text = title.isEmpty() ? prompt : title + QStringLiteral(": ") + prompt;
    const int answer = core::ShowVorelkMesaj(text, kind);
    // Tested before the answer is interpreted, because NoMessageBox is no answer of a user and
    // would otherwise count as a No below. A box without a choice gives OK whatever came back.
    if (answer == core::NoMessageBox || choice == OkOnly)
        return ButtonOk;
    // Anything other than AnswerYes counts as a refusal. With choice 5, a Yes gives 4 (Retry) and
    // everything else gives 2 (Cancel).
    const bool yes = answer == core::AnswerYes;
    switch (choice) {
    case OkCancel: return yes ? ButtonOk : ButtonCancel;
    case AbortRetryIgnore: return yes ? ButtonRetry : ButtonAbort;
    case RetryCancel: return yes ? ButtonRetry : ButtonCancel;
    default: return yes ? ButtonYes : ButtonNo;
    }
}

} // namespace

// ---- The engine's automation face: what a script that holds "InternalScriptControlInterface" reaches.

// The last error of the engine, read when asked.
class ScriptErrorObject : public platform::DispatchObject {
public:
    explicit ScriptErrorObject(std::weak_ptr<ScriptControl> control) : control_(std::move(control)) {}
    const platform::MemberTable& DispatchMembers() const override;

    // Each getter fetches the error anew through Current(). If the engine runs between two reads,
    // the number and the description may belong to different errors.
    int Number() const { return Current().number; }
    QString Source() const { return Current().source; }
    QString Description() const { return Current().description; }
    int Line() const { return Current().line; }
    int Column() const { return Current().column; }

private:
    // Defined after ScriptControl, since it calls into that class, which is only declared at this
    // point.
    ScriptError Current() const;

    // Weak on purpose: a script variable inside the engine may hold this object, and a strong
    // reference would then tie the engine to itself.
    std::weak_ptr<ScriptControl> control_;
};

// A module of the engine: the engine has one, "Global", whose code object holds the global procedures.
class ScriptModule : public platform::DispatchObject {
public:
    explicit ScriptModule(std::weak_ptr<ScriptControl> control) : control_(std::move(control)) {}
    const platform::MemberTable& DispatchMembers() const override;

    QString Name() const { return GlobalModuleName; }
    std::shared_ptr<platform::DispatchObject> CodeObject() const;

private:
    std::weak_ptr<ScriptControl> control_;
};

class ScriptModules : public platform::DispatchObject {
public:
    explicit ScriptModules(std::weak_ptr<ScriptControl> control) : control_(std::move(control)) {}
    const platform::MemberTable& DispatchMembers() const override;

    // Has to agree with Item(), which accepts 1 as the only number.
    int Count() const { return 1; }
    // By the module's name (without letter case) or by its number from 1.
    std::shared_ptr<ScriptModule> Item(const platform::Variant& Index) const;

private:
    std::weak_ptr<ScriptControl> control_;
};

// A thin face over the engine it owns; scripts and the host use the same object, so a language,
// timeout or AllowUI value set by one is seen by the other. It must be owned by a shared_ptr,
// because Error() and Modules() call shared_from_this().
class ScriptControl : public platform::DispatchObject {
public:
    const platform::MemberTable& DispatchMembers() const override;

    // The reference points into this object and is valid only while the control lives.
    ScriptEngine& Engine() { return engine_; }

    QString Language() const { return engine_.Language(); }
    void SetLanguage(const QString& value) { engine_.SetLanguage(value); }
    int Timeout() const { return engine_.TimeOut(); }
    void SetTimeout(int value) { engine_.SetTimeOut(value); }
    bool AllowUI() const { return engine_.AllowUI(); }
    void SetAllowUI(bool value) { engine_.SetAllowUI(value); }
    void AddObject(const QString& name, const std::shared_ptr<platform::DispatchObject>& object, bool addMembers)
    {
        engine_.AddObject(name, object, addMembers);
    }
    void AddCode(const QString& code) { engine_.AddCode(code); }
    platform::Variant Eval(const QString& expression) { return engine_.Eval(expression); }
    void ExecuteStatement(const QString& statement) { engine_.ExecuteStatement(statement); }
    void Reset() { engine_.Reset(); }
    std::shared_ptr<ScriptErrorObject> Error()
    {
        // shared_from_this() gives a pointer of the base type, so it is cast back before it is
        // turned into the weak reference of the new object.
        return std::make_shared<ScriptErrorObject>(std::static_pointer_cast<ScriptControl>(shared_from_this()));
    }
    std::shared_ptr<ScriptModules> Modules()
    {
        return std::make_shared<ScriptModules>(std::static_pointer_cast<ScriptControl>(shared_from_this()));
    }
    std::shared_ptr<platform::DispatchObject> CodeObject() { return engine_.CodeObject(); }

private:
    ScriptEngine engine_;
};

ScriptError ScriptErrorObject::Current() const
{
    const auto control = control_.lock();
    // Once the control is gone, a default ScriptError is returned and no exception is raised, so a
    // kept error object can still be read. ScriptModule::CodeObject treats the same case as an
    // error.
    return control ? control->Engine().Error() : ScriptError{};
}

const platform::MemberTable& ScriptErrorObject::DispatchMembers() const
{
    using T = ScriptErrorObject;
    static const platform::Members<T> members{
        "IScriptError",
        {platform::Property("Number", &T::Number), platform::Property("Source", &T::Source),
         platform::Property("Description", &T::Description), platform::Property("Line", &T::Line),
         platform::Property("Column", &T::Column)}};
    return members;
}

std::shared_ptr<platform::DispatchObject> ScriptModule::CodeObject() const
{
    const auto control = control_.lock();
    // ObjectNoLongerExists() has to leave by an exception, because the next line uses control
    // without another test.
    if (!control)
        ObjectNoLongerExists();
    return control->CodeObject();
}

const platform::MemberTable& ScriptModule::DispatchMembers() const
{
    using T = ScriptModule;
    static const platform::Members<T> members{
        "IScriptModule", {platform::Property("Name", &T::Name), platform::Property("CodeObject", &T::CodeObject)}};
    return members;
}

std::shared_ptr<ScriptModule> ScriptModules::Item(const platform::Variant& Index) const
{
    const bool byName = Index.Type() == platform::VariantType::Text;
    // The type of the index decides how it is read. Text "GLOBAL" and the number 1 are accepted;
    // the numbers 0 and 2 are refused, and so is the text "1", since text is compared only as a
    // name.
    if (byName ? Index.ToString().compare(GlobalModuleName, Qt::CaseInsensitive) != 0 : Index.ToInt() != 1)
        throw platform::Exception(QStringLiteral("The script has no module %1").arg(Index.ToString()));
    // The weak reference is copied without checking whether the control still exists. A module
    // obtained too late still gives its name and fails only when its code object is asked for.
    return std::make_shared<ScriptModule>(control_);
}

const platform::MemberTable& ScriptModules::DispatchMembers() const
{
    using T = ScriptModules;
    static const platform::Members<T> members{
        "IScriptModuleCollection", {platform::Property("Count", &T::Count), platform::Property("Item", &T::Item)}};
    return members;
}

const platform::MemberTable& ScriptControl::DispatchMembers() const
{
    using T = ScriptControl;
    // Language, Timeout and AllowUI have a getter and a setter, so a script may change them; the
    // other properties are read-only.
    static const platform::Members<T> members{
        "IScriptControl",
        {platform::Property("Language", &T::Language, &T::SetLanguage),
         platform::Property("Timeout", &T::Timeout, &T::SetTimeout),
         platform::Property("AllowUI", &T::AllowUI, &T::SetAllowUI), platform::Method("AddObject", &T::AddObject),
         platform::Method("AddCode", &T::AddCode), platform::Method("Eval", &T::Eval),
         platform::Method("ExecuteStatement", &T::ExecuteStatement), platform::Method("Reset", &T::Reset),
         platform::Property("Error", &T::Error), platform::Property("Modules", &T::Modules),
         platform::Property("CodeObject", &T::CodeObject)}};
    return members;
}

// ---- The host.

namespace {

[[maybe_unused]] const bool coreScriptRegistered =
    RegisterVrnInterface<VorelkCoreScript>(QStringLiteral("ICoreScript"), ICoreScriptGuid, &VorelkCoreScript::Members);

} // namespace

// Builds the host in steps: context, engine, fixed objects, then the optional application object.
// The early returns in the last step are normal endings, which leave a usable host with an empty
// FAppGlobal.
VorelkCoreScript::VorelkCoreScript(std::shared_ptr<core::IStackGlobal> BSG, bool AppGlobalSupport,
                                   bool ScriptControlSupport)
    : TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, ICoreScriptGuid), FBSG(std::move(BSG))
{
    // Tests FBSG and not BSG, which was moved from in the initialiser list and is empty by now.
    if (!FBSG)
        throw platform::Exception(QStringLiteral("A script host needs the session context it runs for"));
    // Stays in scope to the end of the constructor, because both the creation of the objects and
    // the later CurrentSession() call depend on the entered context.
    const core::IPSBlock block(FBSG);
    // This does not recurse, although the root object can create further hosts: VorelkCore makes
    // one only when a script reads VrnLibScript.
    FVorelkCore = GetNewCore(FBSG);
    FScript = std::make_shared<ScriptControl>();
    FScript->SetLanguage(QStringLiteral("VBS"));
    FScript->Engine().SetMessageBoxHandler(FamilyMessageBox);
    FScript->AddObject(CoreObjectName, FVorelkCore, false);
    // The control holding itself is undone by the Reset of the destructor.
    if (ScriptControlSupport)
        FScript->AddObject(ControlObjectName, FScript, false);
    FScript->SetTimeout(-1);
    if (!AppGlobalSupport)
        return;
    // The application object comes from the script library, when the session runs the script system. The
    // family's script library here has no such entry, so its hosts go without "AppGlobal".
    const core::TBasisClass* session = core::CurrentSession();
    // The null test comes first, so a context without a session simply gives a host without the
    // application object.
    if (!session || !session->ScriptSystemEnabled())
        return;
    const QString library = session->OrtakProgDir() + core::VrnScriptLibrary;
    const auto* entry = core::HelperDLLProc(core::HelperSlot::Script, library, core::GetAppGlobalCodeObjectEntry);
    if (!entry)
        return;
    // Kept in a member so that the host holds the result for its lifetime and can release it
    // inside the context in the destructor. A result that is no object is kept too, but not placed
    // in the engine.
    FAppGlobal = core::CallDLLEntry(core::HelperDLL(core::HelperSlot::Script, library), *entry);
    if (!FAppGlobal.IsNull() && FAppGlobal.ToObject())
        FScript->AddObject(AppGlobalObjectName, FAppGlobal.ToObject(), false);
}

// The second argument is AppGlobalSupport; the control is not offered to scripts by this
// constructor.
VorelkCoreScript::VorelkCoreScript(std::shared_ptr<core::IStackGlobal> BSG, bool AppGlobalSupport)
    : VorelkCoreScript(std::move(BSG), AppGlobalSupport, false)
{
}

// Takes the host down inside its context and lets no exception out, since one leaving a destructor
// would end the program.
VorelkCoreScript::~VorelkCoreScript()
{
    try {
        // Entered before anything is released, because emptying the engine can still run script
        // code, such as class terminators, that needs the session.
        const core::IPSBlock block(FBSG);
        try {
            // With ScriptControlSupport the engine holds a strong reference to the control that
            // owns it. Dropping FScript alone would not free the control, so the engine has to be
            // emptied first. The inner try makes sure the releases below happen even when this
            // fails.
            FScript->Reset();
        } catch (...) {
            // What a class's terminator raises while the engine empties has no one left to tell.
        }
        // The engine's owner is released first, then the objects that were placed in it. Doing it
        // here and not leaving it to the member destructors keeps it inside the context.
        FScript.reset();
        FVorelkCore.reset();
        FAppGlobal = platform::Variant();
    } catch (...) {
        // A context that cannot be entered any more leaves only the memory to free.
    }
}

ScriptEngine& VorelkCoreScript::Engine()
{
    return FScript->Engine();
}

void VorelkCoreScript::AddObject(const QString& Name, const std::shared_ptr<platform::DispatchObject>& Object,
                                 bool AddMembers)
{
    FScript->AddObject(Name, Object, AddMembers);
}

void VorelkCoreScript::Reset()
{
    FScript->Reset();
}

void VorelkCoreScript::AddCode(const QString& Code)
{
    // An EScriptError from here reaches the caller unchanged, unlike in Eval and ExecuteStatement,
    // which turn it into the composed message.
    FScript->AddCode(Code);
}

platform::Variant VorelkCoreScript::Eval(const QString& Expression)
{
    try {
        return FScript->Eval(Expression);
    } catch (const EScriptError& error) {
        // Nothing is returned after this call, so RaiseComposed must go on ending in a throw on
        // every path. Exceptions of types other than EScriptError pass through unhandled.
        RaiseComposed(error);
    }
}

void VorelkCoreScript::ExecuteStatement(const QString& Statement)
{
    // Logged before it runs, so a statement that fails or does not come back is already in the
    // log.
    core::DebugInfo(ScriptDebugChannel, Statement);
    try {
        FScript->ExecuteStatement(Statement);
    } catch (const EScriptError& error) {
        RaiseComposed(error);
    }
}

// Replaces the engine's exception with a platform::Exception whose text holds the title, the
// message and the details, one below the other.
void VorelkCoreScript::RaiseComposed(const EScriptError& error)
{
    const ScriptError& detail = FScript->Engine().Error();
    const QString lineBreak = QStringLiteral("\r\n");
    throw platform::Exception(
        Common(ScriptErrorTitle) + lineBreak + error.Message() + lineBreak + Common(ErrorNumberTitle) +
        QStringLiteral(" : ") + QString::number(detail.number) + lineBreak + Common(LineTitle) + QLatin1Char(' ') +
        Common(ColumnTitle) + QStringLiteral(" : ") + QString::number(detail.line) + QLatin1Char(' ') +
        QString::number(detail.column) + lineBreak + Common(SourceTitle) + QStringLiteral(" : ") + detail.source +
        lineBreak + Common(DescriptionTitle) + QStringLiteral(" : ") + detail.description);
}

platform::Variant VorelkCoreScript::Error()
{
    // The cast to the base pointer hands the Variant a plain script object. What the caller
    // receives is a live view, not a snapshot of the error.
    return platform::Variant(std::static_pointer_cast<platform::DispatchObject>(FScript->Error()));
}

platform::Variant VorelkCoreScript::CodeObject()
{
    // Takes the same path a script would, through the module collection, and gives an empty
    // Variant when the module has no code object.
    const auto module = FScript->Modules()->Item(platform::Variant(GlobalModuleName));
    const auto code = module ? module->CodeObject() : nullptr;
    return code ? platform::Variant(code) : platform::Variant();
}

QString VorelkCoreScript::Get_Language()
{
    return FScript->Language();
}

void VorelkCoreScript::Set_Language(const QString& Value)
{
    FScript->SetLanguage(Value);
}

int VorelkCoreScript::Get_TimeOut()
{
    return FScript->Timeout();
}

void VorelkCoreScript::Set_TimeOut(int Value)
{
    // Overrides the -1 set in the constructor. A script that holds the control can change the same
    // value through its Timeout property.
    FScript->SetTimeout(Value);
}

bool VorelkCoreScript::Get_AllowUI()
{
    return FScript->AllowUI();
}

void VorelkCoreScript::Set_AllowUI(bool Value)
{
    FScript->SetAllowUI(Value);
}

const platform::MemberTable& VorelkCoreScript::Members()
{
    using T = VorelkCoreScript;
    // The spelling here is "TimeOut", while the control's own table has "Timeout". The accessors
    // go to the same engine setting.
    static const platform::Members<T> members{
        "ICoreScript",
        {platform::Method("AddObject", &T::AddObject), platform::Method("Reset", &T::Reset),
         platform::Method("AddCode", &T::AddCode), platform::Method("Eval", &T::Eval),
         platform::Method("ExecuteStatement", &T::ExecuteStatement), platform::Property("Error", &T::Error),
         platform::Property("CodeObject", &T::CodeObject),
         platform::Property("Language", &T::Get_Language, &T::Set_Language),
         platform::Property("TimeOut", &T::Get_TimeOut, &T::Set_TimeOut),
         platform::Property("AllowUI", &T::Get_AllowUI, &T::Set_AllowUI)}};
    return members;
}

std::shared_ptr<ICoreScript> GetNewCoreScript(std::shared_ptr<core::IStackGlobal> BSG)
{
    // Both flags are off, so the script gets neither the application object nor the control.
    return std::make_shared<VorelkCoreScript>(std::move(BSG), false, false);
}

// The bool means ScriptControlSupport here, while in the two-argument constructor the same
// position means AppGlobalSupport. The two calls are therefore not interchangeable: true offers
// the control in one and asks for the application object in the other.
std::shared_ptr<ICoreScript> GetNewCoreScript(std::shared_ptr<core::IStackGlobal> BSG, bool ScriptControlSupport)
{
    return std::make_shared<VorelkCoreScript>(std::move(BSG), false, ScriptControlSupport);
}

} // namespace scripting
