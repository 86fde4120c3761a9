#include "core/session_binding.h"

#include "core/binary_tree.h"
#include "core/debug_log.h"
#include "core/messages.h"
#include "core/session.h"

#include <QHash>
#include <atomic>
#include <shared_mutex>

namespace core {

namespace {

// The slots: a thread-local read, with no lookup, lock or counting on the way.
thread_local TBasisClass* threadSession = nullptr;
thread_local TRecordTree* threadModulRights = nullptr;
thread_local std::shared_ptr<IQlzGlobal> threadBridgeGlobal;
thread_local TBasisClass* threadG_V = nullptr;
thread_local QObject* threadMainDataModule = nullptr;

std::atomic<WindowHandle> mainFormHandle{0};

struct ProviderRegistry {
    std::shared_mutex lock;
    QHash<QString, std::shared_ptr<const TBasisSGProvider>> providers;
};

ProviderRegistry& Providers()
{
    static ProviderRegistry registry;
    return registry;
}

// Registers the plain provider at load, as every session kind finds its own by name.
const bool plainProviderRegistered = [] {
    RegisterSGProvider(QStringLiteral("TBasisSGProvider"), std::make_shared<TBasisSGProvider>());
    return true;
}();

} // namespace

TBasisClass* CurrentSession()
{
    return threadSession;
}
void SetCurrentSession(TBasisClass* session)
{
    threadSession = session;
}
TRecordTree* CurrentModulRights()
{
    return threadModulRights;
}
void SetCurrentModulRights(TRecordTree* rights)
{
    threadModulRights = rights;
}
const std::shared_ptr<IQlzGlobal>& CurrentBridgeGlobal()
{
    return threadBridgeGlobal;
}
void SetCurrentBridgeGlobal(std::shared_ptr<IQlzGlobal> global)
{
    threadBridgeGlobal = std::move(global);
}
TBasisClass* CurrentG_V()
{
    return threadG_V;
}
void SetCurrentG_V(TBasisClass* session)
{
    threadG_V = session;
}
QObject* CurrentMainDataModule()
{
    return threadMainDataModule;
}
void SetCurrentMainDataModule(QObject* module)
{
    threadMainDataModule = module;
}

WindowHandle ApplicationMainFormHandle()
{
    return mainFormHandle.load();
}
void SetApplicationMainFormHandle(WindowHandle handle)
{
    mainFormHandle.store(handle);
}

TBasisDataGlobal::TBasisDataGlobal(TBasisClass* BC, TRecordTree* HB, WindowHandle MG, std::shared_ptr<IQlzGlobal> BG)
    : FBasisClass(BC), FModulRights(HB), FModulHandle(MG), FQlzBridgeGlobal(std::move(BG))
{
}

TDataGlobalManager::~TDataGlobalManager()
{
    const std::lock_guard guard(FCRC);
    DebugInfo(QStringLiteral("DataGlobalManager"), QStringLiteral("Aktif kayıt sayısı %1").arg(FHolderList.size()));
    FHolderList.clear();
}

void TDataGlobalManager::AddToList(std::shared_ptr<IDataGlobal> DataGlb)
{
    const std::lock_guard guard(FCRC);
    FHolderList.push_back(std::move(DataGlb));
}

std::shared_ptr<IDataGlobal> TDataGlobalManager::ActiveDataGlobal()
{
    const std::lock_guard guard(FCRC);
    if (FHolderList.empty())
        throw EListError(QStringLiteral("List index out of bounds (-1)"));
    return FHolderList.back();
}

void TDataGlobalManager::RemoveFromList()
{
    const std::lock_guard guard(FCRC);
    if (!FHolderList.empty())
        FHolderList.pop_back();
}

int TDataGlobalManager::Count()
{
    const std::lock_guard guard(FCRC);
    return static_cast<int>(FHolderList.size());
}

TBasisStackGlobal::TBasisStackGlobal(const std::shared_ptr<IDataGlobal>& DataGlobal)
    : FBasisClass(DataGlobal->BasisClass()), FHakBelir(DataGlobal->ModulRights()),
      FQlzBridgeGlobal(DataGlobal->QlzBridgeGlobal())
{
    try {
        FDataGlobalManager = std::make_unique<TDataGlobalManager>();
    } catch (const std::exception& error) {
        ShowVorelkMesaj(QStringLiteral("hata 3") + QString::fromUtf8(error.what()), MessageKind::Information);
    }
}

TBasisStackGlobal::~TBasisStackGlobal() = default;

void TBasisStackGlobal::RestoreThreadContext()
{
    if (!FDataGlobalManager)
        throw EListError(QStringLiteral("List index out of bounds (-1)"));
    const auto saved = FDataGlobalManager->ActiveDataGlobal();
    RestoreFromDataGlobal(*saved);
    FDataGlobalManager->RemoveFromList();
}

void TBasisStackGlobal::Activate()
{
    threadSession = FBasisClass;
    threadModulRights = FHakBelir;
    threadBridgeGlobal = FQlzBridgeGlobal;
}

void TBasisStackGlobal::EnterIPSBlock()
{
    SaveThreadContext();
    Activate();
}

void TBasisStackGlobal::RestoreFromDataGlobal(const IDataGlobal& DataGlobal)
{
    threadSession = DataGlobal.BasisClass();
    threadModulRights = DataGlobal.ModulRights();
    threadBridgeGlobal = DataGlobal.QlzBridgeGlobal();
}

void TBasisStackGlobal::PushThreadContext()
{
    if (!FDataGlobalManager)
        throw EListError(QStringLiteral("The stack of saved contexts is missing"));
    FDataGlobalManager->AddToList(
        std::make_shared<TBasisDataGlobal>(threadSession, threadModulRights, 0, threadBridgeGlobal));
}

std::shared_ptr<IStackGlobal> TBasisSGProvider::GetCurrentStackGlobal() const
{
    return GetCurrentBasisStackGlobal();
}

std::shared_ptr<IStackGlobal> TBasisSGProvider::GetStackGlobal(const std::shared_ptr<IDataGlobal>& DG) const
{
    return std::make_shared<TBasisStackGlobal>(DG);
}

void RegisterSGProvider(const QString& className, std::shared_ptr<const TBasisSGProvider> provider)
{
    auto& registry = Providers();
    const std::unique_lock guard(registry.lock);
    registry.providers.insert(className.toUpper(), std::move(provider));
}

void UnregisterSGProvider(const QString& className)
{
    auto& registry = Providers();
    const std::unique_lock guard(registry.lock);
    registry.providers.remove(className.toUpper());
}

std::shared_ptr<const TBasisSGProvider> FindSGProvider(const QString& className)
{
    (void)plainProviderRegistered;
    auto& registry = Providers();
    const std::shared_lock guard(registry.lock);
    const auto found = registry.providers.constFind(className.toUpper());
    if (found == registry.providers.constEnd())
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(className));
    return found.value();
}

void ActivateDataGlobal(const std::shared_ptr<IDataGlobal>& DataGlobal)
{
    TBasisClass* const session = DataGlobal ? DataGlobal->BasisClass() : nullptr;
    // A carrier built on a thread without a session has no provider to ask.
    if (!session)
        throw platform::Exception(QStringLiteral("The session carrier holds no session"));
    const auto provider = FindSGProvider(session->GetSGProviderClassName());
    const auto stackGlobal = provider->GetStackGlobal(DataGlobal);
    stackGlobal->ActivateIPSBlock();
}

void ActivateBasisDataGlobal(const std::shared_ptr<IDataGlobal>& DataGlobal)
{
    TBasisStackGlobal(DataGlobal).ActivateIPSBlock();
}

std::shared_ptr<IDataGlobal> NewDataGlobal(TBasisClass* BC, TRecordTree* HB, WindowHandle MG,
                                           std::shared_ptr<IQlzGlobal> BG)
{
    return std::make_shared<TBasisDataGlobal>(BC, HB, MG, std::move(BG));
}

std::shared_ptr<IDataGlobal> GetDataGlobal()
{
    const WindowHandle handle = threadSession ? static_cast<WindowHandle>(threadSession->MainFormHandle()) : 0;
    return NewDataGlobal(threadSession, threadModulRights, handle, threadBridgeGlobal);
}

std::shared_ptr<IStackGlobal> GetCurrentBasisStackGlobal()
{
    return std::make_shared<TBasisStackGlobal>(GetDataGlobal());
}

std::shared_ptr<IStackGlobal> GetSessionStackGlobal(TBasisClass* Session)
{
    return FindSGProvider(Session->GetSGProviderClassName())->GetCurrentStackGlobal();
}

bool BridgeGlobalVarMi()
{
    return threadBridgeGlobal != nullptr;
}

void RunInIPSBlock(const std::shared_ptr<IStackGlobal>& StackGlobal, const platform::Variant& Arg,
                   platform::Variant& Result, const TIPSBlockProc& Proc, QThread* Thread)
{
    const IPSBlock block(StackGlobal);
    Result = platform::Variant();
    Proc(Thread, Arg, Result);
}

IPSBlock::IPSBlock(std::shared_ptr<IStackGlobal> stackGlobal) : stackGlobal_(std::move(stackGlobal))
{
    stackGlobal_->EnterIPSBlock();
}

IPSBlock::~IPSBlock()
{
    stackGlobal_->LeaveIPSBlock();
}

} // namespace core
