// The per-thread session slots, the carriers that hand a session over, and the IPS block that runs code under
// another thread's session.
#pragma once

#include "core/session_types.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class QThread;

namespace core {

class TBasisClass;
class TRecordTree;
class IQlzGlobal;

// A class name that is not registered.
class EClassNotFound : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EClassNotFound"); }
};

// --- The slots of the calling thread. All start empty on a new thread. ---------------------------------------

// The session object; plain, the session belongs to its creator.
TBasisClass* CurrentSession();
void SetCurrentSession(TBasisClass* session);
// The user's module-rights tree; plain.
TRecordTree* CurrentModulRights();
void SetCurrentModulRights(TRecordTree* rights);
// The automation global; counted.
const std::shared_ptr<IQlzGlobal>& CurrentBridgeGlobal();
void SetCurrentBridgeGlobal(std::shared_ptr<IQlzGlobal> global);
// The ERP session (an ERP session object, kept as its base); plain; written by the ERP stack global only.
TBasisClass* CurrentG_V();
void SetCurrentG_V(TBasisClass* session);
// The module's main data module; plain.
QObject* CurrentMainDataModule();
void SetCurrentMainDataModule(QObject* module);

// --- Carriers -------------------------------------------------------------------------------------------------

// What the host hands over: a session, the rights tree, the main window and the automation global.
class IDataGlobal {
public:
    virtual ~IDataGlobal() = default;
    // May be null when the carrier was built on a thread without a session.
    virtual TBasisClass* BasisClass() const = 0;
    virtual TRecordTree* ModulRights() const = 0;
    virtual WindowHandle ModulHandle() const = 0;
    virtual std::shared_ptr<IQlzGlobal> QlzBridgeGlobal() const = 0;
};

class TBasisDataGlobal : public IDataGlobal {
public:
    TBasisDataGlobal(TBasisClass* BC, TRecordTree* HB, WindowHandle MG, std::shared_ptr<IQlzGlobal> BG);
    TBasisClass* BasisClass() const override { return FBasisClass; }
    TRecordTree* ModulRights() const override { return FModulRights; }
    WindowHandle ModulHandle() const override { return FModulHandle; }
    std::shared_ptr<IQlzGlobal> QlzBridgeGlobal() const override { return FQlzBridgeGlobal; }

private:
    TBasisClass* FBasisClass;
    TRecordTree* FModulRights;
    WindowHandle FModulHandle;
    std::shared_ptr<IQlzGlobal> FQlzBridgeGlobal;
};

// The stack of saved contexts of one stack global; the top is the last item.
class TDataGlobalManager {
public:
    TDataGlobalManager() = default;
    // Writes how many entries were left, then frees them.
    ~TDataGlobalManager();
    TDataGlobalManager(const TDataGlobalManager&) = delete;
    TDataGlobalManager& operator=(const TDataGlobalManager&) = delete;

    void AddToList(std::shared_ptr<IDataGlobal> DataGlb);
    // The top carrier; an empty stack raises core::EListError.
    std::shared_ptr<IDataGlobal> ActiveDataGlobal();
    // Drops the top carrier; nothing happens on an empty stack.
    void RemoveFromList();
    int Count();

private:
    std::mutex FCRC;
    std::vector<std::shared_ptr<IDataGlobal>> FHolderList;
};

// A session context that can be activated on a thread, or entered and left around a piece of work.
class IStackGlobal {
public:
    virtual ~IStackGlobal() = default;
    virtual void SaveThreadContext() = 0;
    virtual void RestoreThreadContext() = 0;
    virtual void Activate() = 0;
    virtual void ActivateIPSBlock() = 0;
    // Saves the calling thread's context, then activates this one.
    virtual void EnterIPSBlock() = 0;
    // Puts back the context saved by the matching EnterIPSBlock.
    virtual void LeaveIPSBlock() = 0;
};

class TBasisStackGlobal : public IStackGlobal {
public:
    explicit TBasisStackGlobal(const std::shared_ptr<IDataGlobal>& DataGlobal);
    ~TBasisStackGlobal() override;

    void SaveThreadContext() final { PushThreadContext(); }
    void RestoreThreadContext() final;
    void Activate() override;
    void ActivateIPSBlock() override { Activate(); }
    void EnterIPSBlock() final;
    void LeaveIPSBlock() final { RestoreThreadContext(); }

protected:
    virtual void RestoreFromDataGlobal(const IDataGlobal& DataGlobal);
    virtual void PushThreadContext();

    TBasisClass* FBasisClass;
    TRecordTree* FHakBelir;
    std::shared_ptr<IQlzGlobal> FQlzBridgeGlobal;
    // Null when the stack could not be made; the object can still Activate but not run IPS blocks.
    std::unique_ptr<TDataGlobalManager> FDataGlobalManager;
};

// Finds the stack-global kind that a session names by its provider class name.
class TBasisSGProvider {
public:
    virtual ~TBasisSGProvider() = default;
    // A stack global of the calling thread's present context.
    virtual std::shared_ptr<IStackGlobal> GetCurrentStackGlobal() const;
    // A new stack global around the carrier.
    virtual std::shared_ptr<IStackGlobal> GetStackGlobal(const std::shared_ptr<IDataGlobal>& DG) const;
};

// The module's class registry of providers. Registering a name again replaces its provider.
void RegisterSGProvider(const QString& className, std::shared_ptr<const TBasisSGProvider> provider);
void UnregisterSGProvider(const QString& className);
// Raises EClassNotFound ("Class %s not found") for a name that is not registered.
std::shared_ptr<const TBasisSGProvider> FindSGProvider(const QString& className);

// --- Free functions; all act on the calling thread. -----------------------------------------------------------

// Binds the calling thread to a session handed over by the host. A carrier without a session, or a session whose
// provider is not registered, raises and leaves the slots unchanged.
void ActivateDataGlobal(const std::shared_ptr<IDataGlobal>& DataGlobal);
// Binds through a plain stack global, without a provider lookup.
void ActivateBasisDataGlobal(const std::shared_ptr<IDataGlobal>& DataGlobal);
std::shared_ptr<IDataGlobal> NewDataGlobal(TBasisClass* BC, TRecordTree* HB, WindowHandle MG,
                                           std::shared_ptr<IQlzGlobal> BG);
// A new carrier of the calling thread's context; handed to every outside library the framework calls.
std::shared_ptr<IDataGlobal> GetDataGlobal();
std::shared_ptr<IStackGlobal> GetCurrentBasisStackGlobal();
// The stack global of the kind the session names, for the calling thread's present context.
std::shared_ptr<IStackGlobal> GetSessionStackGlobal(TBasisClass* Session);
// Whether the session came from the host or a thread bound to it.
bool BridgeGlobalVarMi();

using TIPSBlockProc = std::function<void(QThread* thread, const platform::Variant& arg, platform::Variant& result)>;
// Runs Proc with StackGlobal's context on the calling thread and restores the thread's own afterwards, also when
// Proc raises (the exception then travels on). Result starts as Null.
void RunInIPSBlock(const std::shared_ptr<IStackGlobal>& StackGlobal, const platform::Variant& Arg,
                   platform::Variant& Result, const TIPSBlockProc& Proc, QThread* Thread = nullptr);

// Enters an IPS block for its lifetime.
class IPSBlock {
public:
    explicit IPSBlock(std::shared_ptr<IStackGlobal> stackGlobal);
    ~IPSBlock();
    IPSBlock(const IPSBlock&) = delete;
    IPSBlock& operator=(const IPSBlock&) = delete;

private:
    std::shared_ptr<IStackGlobal> stackGlobal_;
};

// The main-window handle that the ERP carriers report; set by the desktop.
WindowHandle ApplicationMainFormHandle();
void SetApplicationMainFormHandle(WindowHandle handle);

} // namespace core
