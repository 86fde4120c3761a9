#include "transfer/base/run_protocol.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "erp/record_log.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"

#include <QElapsedTimer>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr Message QuietEnd{Module::Vorelk, 224};
constexpr Message RunStarted{Module::Palso, 492};
constexpr Message RunFailed{Module::Palso, 493};
constexpr Message RunEnded{Module::Palso, 494};
constexpr Message FinishedWithoutErrors{Module::Palso, 491};
constexpr Message FinishedWithErrors{Module::Palso, 489};
constexpr Message ElapsedTime{Module::Palso, 490};

const QString LogKey = QStringLiteral("Palso");

// Keeps record logging off while the body runs and puts the session's switch back in every case.
class LoggingOff {
public:
    explicit LoggingOff(core::TBasisClass& session) : session_(session), saved_(session.Log_Tutulacak())
    {
        session_.SetLog_Tutulacak(QLatin1Char('H'));
    }
    ~LoggingOff() { Restore(); }
    LoggingOff(const LoggingOff&) = delete;
    LoggingOff& operator=(const LoggingOff&) = delete;
    void Restore() { session_.SetLog_Tutulacak(saved_); }

private:
    core::TBasisClass& session_;
    QChar saved_;
};

// Writes an entry of the operation log; the reason when it could not be written (a full disk), else nothing.
QString LogFailure(const QString& text)
{
    try {
        erp::OperationLog(LogKey, text);
        return {};
    } catch (const platform::Exception& failure) {
        return failure.Message();
    } catch (const std::exception& failure) {
        return QString::fromLocal8Bit(failure.what());
    }
}

RunEnd Failed(const QString& caption, const QString& message, const RunView& view, LoggingOff& loggingOff)
{
    loggingOff.Restore();
    view.enableOk(true);
    const QString logFailure =
        LogFailure(caption + QLatin1Char(' ') + core::MesajGetir(RunFailed) + QLatin1Char(' ') + message);
    view.hataYaz(message);
    if (!logFailure.isEmpty())
        view.hataYaz(logFailure);
    view.hatalariGoster();
    return RunEnd::Failed;
}

// The end of the run is logged last. When even that cannot be written, the run has failed: the reason goes to the
// error log and OK comes back, so that the window is never left waiting for an end that was not told.
RunEnd LogEnd(const QString& caption, RunEnd end, const RunView& view)
{
    const QString logFailure = LogFailure(caption + QLatin1Char(' ') + core::MesajGetir(RunEnded));
    if (logFailure.isEmpty())
        return end;
    view.enableOk(true);
    view.hataYaz(logFailure);
    view.hatalariGoster();
    return RunEnd::Failed;
}

} // namespace

void GeriCik()
{
    throw CikisExp(core::MesajGetir(QuietEnd));
}

RunEnd ProcessProc(const QString& caption, const std::function<void()>& body, const RunView& view)
{
    auto* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("No session is bound to this thread."));
    // A run whose start cannot be logged does not begin.
    if (const QString logFailure = LogFailure(caption + QLatin1Char(' ') + core::MesajGetir(RunStarted));
        !logFailure.isEmpty()) {
        view.clearErrors();
        view.hataYaz(logFailure);
        view.hatalariGoster();
        return RunEnd::Failed;
    }
    LoggingOff loggingOff(*session);
    QElapsedTimer timer;
    timer.start();
    view.enableOk(false);
    view.clearErrors();
    RunEnd end = RunEnd::Finished;
    try {
        body();
        loggingOff.Restore();
        const platform::TDateTime elapsed(static_cast<double>(timer.elapsed()) / (24.0 * 60 * 60 * 1000));
        view.processInfo(core::MesajGetir(view.hasErrors() ? FinishedWithErrors : FinishedWithoutErrors) +
                         QLatin1Char('\n') + core::MesajGetir(ElapsedTime) +
                         platform::TimeToStr(elapsed, platform::FormatSettings()));
    } catch (const CikisExp&) {
        view.enableOk(true);
        return RunEnd::Stopped;
    } catch (const platform::Exception& failure) {
        end = Failed(caption, failure.Message(), view, loggingOff);
    } catch (const std::exception& failure) {
        end = Failed(caption, QString::fromLocal8Bit(failure.what()), view, loggingOff);
    }
    return LogEnd(caption, end, view);
}

} // namespace transfer
