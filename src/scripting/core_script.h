// VorelkCoreScript (ICoreScript): the script host that framework code and scripts are given. It owns one script
// engine with the root object "VorelkCore" in it, forwards code, statements and expressions to the engine, and
// turns an engine error of a statement or an expression into one composed text.
#pragma once

#include "core/automation_object.h"
#include "scripting/script_engine.h"

#include <QString>
#include <memory>

namespace core {
class IStackGlobal;
}

namespace scripting {

class ScriptControl;
class VorelkCore;

// The core script library's objects bind their interfaces from the wrappers' type library (live_wrappers.h).
inline const QString ICoreScriptGuid = QStringLiteral("{FF79A866-BA58-4804-85A4-4A2D52E45C05}");

// The debug channel that every statement run through a host is recorded on.
inline const QString ScriptDebugChannel = QStringLiteral("VRNSCRIPT");

class VorelkCoreScript : public core::TBasisAutoIntfObject {
public:
    // A host for the session context BSG. AppGlobalSupport asks for the application object "AppGlobal", which
    // this system has no provider of; ScriptControlSupport adds the host itself as "InternalScriptControlInterface".
    VorelkCoreScript(std::shared_ptr<core::IStackGlobal> BSG, bool AppGlobalSupport, bool ScriptControlSupport);
    VorelkCoreScript(std::shared_ptr<core::IStackGlobal> BSG, bool AppGlobalSupport);
    ~VorelkCoreScript() override;
    VorelkCoreScript(const VorelkCoreScript&) = delete;
    VorelkCoreScript& operator=(const VorelkCoreScript&) = delete;

    void AddObject(const QString& Name, const std::shared_ptr<platform::DispatchObject>& Object, bool AddMembers);
    // Discards all code and all added objects, "VorelkCore" among them.
    void Reset();
    // The engine's own error text on failure.
    void AddCode(const QString& Code);
    // A failure raises the composed script error.
    platform::Variant Eval(const QString& Expression);
    // Records the statement on the channel "VRNSCRIPT", then runs it; a failure raises the composed script error.
    void ExecuteStatement(const QString& Statement);
    // The engine's last error as an object with Number, Source, Description, Line and Column.
    platform::Variant Error();
    // The global procedures of the code added so far, as members of one object.
    platform::Variant CodeObject();
    QString Get_Language();
    void Set_Language(const QString& Value);
    // Milliseconds a call may run; -1 for no limit.
    int Get_TimeOut();
    void Set_TimeOut(int Value);
    bool Get_AllowUI();
    void Set_AllowUI(bool Value);

    // The engine itself, for a host that routes message boxes or reads the error of the last call.
    ScriptEngine& Engine();
    // The root object placed as "VorelkCore" at construction.
    const std::shared_ptr<VorelkCore>& Core() const { return FVorelkCore; }

    static const platform::MemberTable& Members();

private:
    // The composed script error of an engine error, as a plain exception.
    [[noreturn]] void RaiseComposed(const EScriptError& error);

    std::shared_ptr<ScriptControl> FScript;
    std::shared_ptr<VorelkCore> FVorelkCore;
    platform::Variant FAppGlobal;
    std::shared_ptr<core::IStackGlobal> FBSG;
};

using ICoreScript = VorelkCoreScript;

// A host for the context BSG without "AppGlobal" and without "InternalScriptControlInterface"; framework code
// passes the calling thread's context (core::GetCurrentBasisStackGlobal).
std::shared_ptr<ICoreScript> GetNewCoreScript(std::shared_ptr<core::IStackGlobal> BSG);
std::shared_ptr<ICoreScript> GetNewCoreScript(std::shared_ptr<core::IStackGlobal> BSG, bool ScriptControlSupport);

// The root script object "VorelkCore" for the context BSG (defined with the core library, core_library.h).
std::shared_ptr<VorelkCore> GetNewCore(std::shared_ptr<core::IStackGlobal> BSG);

} // namespace scripting
