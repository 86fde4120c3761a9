// The report workers and the module-wide list of those that run.
#include "reports/report_thread.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "platform/ui/handler_guard.h"
#include "reports/list_report.h"

#include <QFileInfo>
#include <QStatusBar>
#include <QTime>

namespace reports {

namespace {

// The running workers; the list keeps each alive until it has finished.
struct RunningList {
    std::mutex lock;
    std::vector<std::shared_ptr<TRaporThread>> items;
};

RunningList& Running()
{
    static RunningList list;
    return list;
}

// Takes the worker off the list and tells whether it was there. Erasing may drop the last
// reference, so a caller that still uses the worker passes taken, which receives that reference.
bool RemoveFromList(const TRaporThread* worker, std::shared_ptr<TRaporThread>* taken = nullptr)
{
    RunningList& list = Running();
    const std::lock_guard guard(list.lock);
    const auto found =
        std::find_if(list.items.begin(), list.items.end(), [&](const auto& item) { return item.get() == worker; });
    if (found == list.items.end())
        return false;
    if (taken)
        *taken = std::move(*found);
    list.items.erase(found);
    return true;
}

using DesignedReportEntry =
    platform::Entry<void(core::DataGlobalRef, const QString& fileName, QWidget* window, QThread* thread)>;
constexpr DesignedReportEntry CopyQTRXReportToVF1Entry{"CopyQTRXReportToVF1"};

} // namespace

// ---- TCoreThread

TCoreThread::TCoreThread(bool sessionProvider)
{
    // Read here, on the creating thread, because run uses it on the new one. The session's stack
    // is taken only when asked for and a session exists; otherwise the current one is.
    FStackGlobal = sessionProvider && core::CurrentSession() ? core::GetSessionStackGlobal(core::CurrentSession())
                                                             : core::GetCurrentBasisStackGlobal();
}

TCoreThread::~TCoreThread()
{
    wait();
}

void TCoreThread::run()
{
    platform::Variant result;
    core::RunInIPSBlock(
        FStackGlobal, platform::Variant(), result,
        [this](QThread*, const platform::Variant&, platform::Variant&) { DoExecute(); }, this);
}

// ---- TRaporThread

TRaporThread::TRaporThread(TRaporForm* RpFrm, bool sessionProvider)
    : TCoreThread(sessionProvider), rapFrm_(RpFrm), startTime_(platform::TDateTime::Now()),
      threadId_(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")))
{
    // Asking for winId makes Qt create the native window now, on the constructing thread.
    if (rapFrm_)
        rapFrm_->winId();
}

TRaporThread::~TRaporThread() = default;

void TRaporThread::Release(TRaporThread* worker)
{
    // The last reference may go on the worker's own thread as it ends; the object is freed on its owner's thread,
    // once the thread has finished.
    if (QThread::currentThread() == worker) {
        worker->deleteLater();
        return;
    }
    // Waiting before the delete, not only in the base destructor, keeps the derived parts that
    // DoExecute uses alive until the thread ends.
    worker->wait();
    delete worker;
}

void TRaporThread::Listed(const std::shared_ptr<TRaporThread>& self, bool suspend)
{
    {
        RunningList& list = Running();
        const std::lock_guard guard(list.lock);
        // Listed before it starts: a quick worker could otherwise reach DoTerminate first, find
        // nothing to remove, and then stay on the list after its end.
        list.items.push_back(self);
    }
    suspended_ = suspend;
    if (!suspend)
        start();
}

int TRaporThread::RunningCount()
{
    RunningList& list = Running();
    const std::lock_guard guard(list.lock);
    return static_cast<int>(list.items.size());
}

// Returns a counted reference, so the worker stays alive after the lock is released. The first
// match in list order wins; null when there is none.
std::shared_ptr<TRaporThread> TRaporThread::FindRaporThread(const TRaporForm* window)
{
    RunningList& list = Running();
    const std::lock_guard guard(list.lock);
    for (const auto& item : list.items)
        if (item->rapFrm_ == window)
            return item;
    return nullptr;
}

void TRaporThread::Synchronize(const std::function<void()>& Method)
{
    if (!rapFrm_) {
        Method();
        return;
    }
    // The failure has already been shown on the main thread; EAbort carries only the stop, and
    // DoExecute swallows it without a second message.
    if (!rapFrm_->Synchronized(Method))
        throw platform::EAbort();
}

void TRaporThread::VrnSync(int OprCode, const std::function<void()>& Method)
{
    // Holds OprCode only while Method runs and is -1 again on either way out.
    operationCode_ = OprCode;
    try {
        Synchronize(Method);
    } catch (...) {
        operationCode_ = -1;
        throw;
    }
    operationCode_ = -1;
}

bool TRaporThread::StopAndFree(bool RemoveSelf)
{
    // The first to set the flag owns the ending, whether this call or DoTerminate; a later call
    // returns false at once, without waiting.
    if (terminating_.exchange(true))
        return false;
    // Holds the listed reference until this method returns, so taking the worker off the list
    // cannot free it during the wait.
    std::shared_ptr<TRaporThread> keep;
    if (RemoveSelf)
        RemoveFromList(this, &keep);
    freeOnTerminate_ = false;
    OnTerminate = nullptr;
    // A suspended worker is started so that it can run to its end. requestInterruption has no
    // effect on a thread that is not running, so the start must come first.
    if (suspended_) {
        suspended_ = false;
        start();
    }
    requestInterruption();
    // The worker's calls into the main thread are served while waiting, so that it can reach its end.
    while (!wait(10))
        if (rapFrm_)
            rapFrm_->ServeSynchronized();
    return true;
}

QString TRaporThread::DesignedReportFile() const
{
    const core::TBasisClass* session = core::CurrentSession();
    const QString folder = session ? session->Prog_Dir() : QString();
    const int culture = session ? static_cast<int>(session->VorelkCulture()) : 0;
    // With folder "/p/", identifier "ABC" and culture 0 this gives "/p/ABC_0.QTRX". No separator
    // is added, so the folder must already end with one.
    return folder + (rapFrm_ ? rapFrm_->ReportUniqueID : QString()) + QStringLiteral("_%1.QTRX").arg(culture);
}

bool TRaporThread::DesignedReportExists() const
{
    // An empty identifier is refused first, since it would look for a bare "_0.QTRX".
    return rapFrm_ && !rapFrm_->ReportUniqueID.isEmpty() && QFileInfo::exists(DesignedReportFile());
}

void TRaporThread::RunDesignedReport()
{
    const core::TBasisClass* session = core::CurrentSession();
    const QString path = (session ? session->OrtakProgDir() : QString()) + DesignedReportLibrary;
    const core::LibraryHandle library = core::LoadDLL(path);
    if (!library)
        core::RaiseWarning(path + QStringLiteral(" dosyası ") + DesignedReportFile() +
                           QStringLiteral(" için okunamadı"));
    const auto* entry = library->Find(CopyQTRXReportToVF1Entry);
    if (!entry) {
        // Freed before the warning is raised, because raising leaves the method.
        core::FreeHelperDLL(library);
        core::RaiseWarning(QStringLiteral("CopyQTRXReportToVF1 method not found.\r\n") + DesignedReportFile() +
                           QStringLiteral(" rapor dosyasını çalıştırmak için VrnExcRp.dll dosyasının sürümü eski "
                                          "olabilir."));
    }
    try {
        // DoExecute calls this method through Synchronize, so the entry works on the window from
        // the main thread, although it is also handed the worker.
        core::CallDLLEntry(library, *entry, core::GetDataGlobal(), DesignedReportFile(), rapFrm_, this);
    } catch (...) {
        core::FreeHelperDLL(library);
        throw;
    }
    core::FreeHelperDLL(library);
}

void TRaporThread::ShowElapsedTime()
{
    if (!rapFrm_)
        return;
    auto* status = rapFrm_->findChild<QStatusBar*>(QStringLiteral("RaporStatus"));
    if (!status)
        return;
    const double elapsed = platform::TDateTime::Now().Value() - startTime_.Value();
    // The difference is in days: 90 seconds are about 0.00104167, which times 86400000 gives about
    // 90000 ms, or 00:01:30.
    const QTime time = QTime(0, 0).addMSecs(static_cast<int>(elapsed * 86400000.0));
    status->showMessage(core::MesajGetir(RaporMessage::Elapsed) + QStringLiteral("  -  ") +
                        core::MesajGetir(RaporMessage::ElapsedTime) + QLatin1Char(' ') +
                        time.toString(QStringLiteral("HH:mm:ss")));
}

// DoExecute calls this after a failed report as well, so the window is formatted then too.
void TRaporThread::DoFormatReport()
{
    if (!rapFrm_)
        return;
    if (!rapFrm_->Closing())
        if (auto* status = rapFrm_->findChild<QStatusBar*>(QStringLiteral("RaporStatus")))
            status->repaint();
    // A window that is already finished (a difference list writes its totals and finishes itself) is not
    // finished again: that would log the report twice and mirror its columns back.
    if (rapFrm_->Finished())
        return;
    rapFrm_->RapFormat();
}

void TRaporThread::DoTerminate()
{
    // A worker stopped from outside has had its end cleared and been taken off the list by the one who stops it,
    // which may be doing so right now.
    if (terminating_.exchange(true))
        return;
    if (OnTerminate)
        OnTerminate();
    // The last step, since the list's reference may be the only one left.
    if (freeOnTerminate_)
        RemoveFromList(this);
}

void TRaporThread::DoExecute()
{
    operationCode_ = -1;
    // The window's hook and identifier, like all of the window, are set, cleared and read on the main thread.
    const auto hookColumns = [this](bool on) {
        if (rapFrm_)
            rapFrm_->OnModifyColumns = on ? std::function<void()>([this] { DoModifyColumns(); }) : nullptr;
    };
    const auto report = [this, &hookColumns] {
        try {
            try {
                bool designed = false;
                // VrnSync returns only once the lambda has run, so capturing locals by reference
                // holds and designed is set by the time it is tested.
                VrnSync(-1, [this, &hookColumns, &designed] {
                    hookColumns(true);
                    DoModifyColumns();
                    designed = DesignedReportExists();
                });
                if (designed)
                    Synchronize([this] { RunDesignedReport(); });
                else
                    DoReport();
            } catch (...) {
                Synchronize([this] { DoFormatReport(); });
                throw;
            }
            Synchronize([this] { DoFormatReport(); });
        } catch (const platform::EAbort&) {
        } catch (const std::exception& error) {
            // The application's handler shows it, on the main thread.
            const QString text = QString::fromUtf8(error.what());
            try {
                Synchronize([text] { platform::ui::Guarded([&] { throw platform::Exception(text); }); });
            } catch (...) {
            }
        }
    };
    try {
        report();
    } catch (...) {
    }
    // Runs after a failed report too. Each stage has its own catch, so one failure does not skip
    // the next and no exception escapes the thread, which would end the program.
    try {
        Synchronize([this] { DoAfterReport(); });
    } catch (...) {
    }
    try {
        Synchronize([this, &hookColumns] {
            // The hook captures this worker, so it is cleared before DoTerminate may give the
            // worker up.
            hookColumns(false);
            ShowElapsedTime();
        });
    } catch (...) {
    }
    DoTerminate();
}

} // namespace reports
