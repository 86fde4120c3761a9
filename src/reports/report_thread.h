// TCoreThread: a thread that does its work in the session of the thread that made it. TRaporThread: the report
// worker of one report window, listed while it runs, handing every step that touches the window to the main
// thread.
#pragma once

#include "core/session_binding.h"
#include "platform/date_time.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace reports {

class TRaporForm;

class TCoreThread : public QThread {
    Q_OBJECT
public:
    ~TCoreThread() override;

protected:
    // `sessionProvider`: the stack global of the session's own provider, else a plain one of the thread's context.
    explicit TCoreThread(bool sessionProvider);
    void run() override;
    virtual void DoExecute() {}

    std::shared_ptr<core::IStackGlobal> FStackGlobal;
};

class TRaporThread : public TCoreThread {
    Q_OBJECT
public:
    ~TRaporThread() override;

    // Makes a worker for the window, listed at once; it starts unless `Suspend`. The list keeps it alive until it
    // has finished; whoever holds the returned reference keeps it longer.
    template <class Worker, class... Args>
    static std::shared_ptr<Worker> Create(bool Suspend, TRaporForm* RpFrm, Args&&... args)
    {
        std::shared_ptr<Worker> worker(new Worker(RpFrm, std::forward<Args>(args)...), Release);
        worker->Listed(worker, Suspend);
        return worker;
    }

    // Runs the method in the main thread and waits for it; a method that raised (shown there) makes the worker's
    // current step end quietly.
    void Synchronize(const std::function<void()>& Method);
    void VrnSync(int OprCode, const std::function<void()>& Method);
    int OperationCode() const { return operationCode_; }
    // Stops and frees a worker from outside, serving its calls into the main thread while waiting; false when it
    // was already finishing.
    bool StopAndFree(bool RemoveSelf);
    // The running worker of a window, kept alive by the reference.
    static std::shared_ptr<TRaporThread> FindRaporThread(const TRaporForm* window);
    static int RunningCount();

    QString DesignedReportFile() const;
    bool DesignedReportExists() const;
    void RunDesignedReport();
    virtual void ShowElapsedTime();
    virtual void DoFormatReport();
    bool Terminating() const { return terminating_; }
    TRaporForm* RapFrm() const { return rapFrm_; }
    const QString& ThreadID() const { return threadId_; }

protected:
    explicit TRaporThread(TRaporForm* RpFrm, bool sessionProvider = true);
    void DoExecute() override;
    virtual void DoReport() {}
    virtual void DoAfterReport() {}
    virtual void DoModifyColumns() = 0;
    // Sets Terminating, fires the end, and takes the worker off the list unless it was stopped from outside.
    void DoTerminate();

    std::function<void()> OnTerminate;

private:
    static void Release(TRaporThread* worker);
    void Listed(const std::shared_ptr<TRaporThread>& self, bool suspend);

    TRaporForm* rapFrm_;
    std::atomic<int> operationCode_{-1};
    platform::TDateTime startTime_;
    QString threadId_;
    std::atomic<bool> terminating_{false};
    std::atomic<bool> freeOnTerminate_{true};
    bool suspended_ = false;
};

// The outside library that fills a window from a designed report file.
inline const QString DesignedReportLibrary = QStringLiteral("VrnExcRp50.DLL");

} // namespace reports
