/*
 * Runs all statements of a connection on one worker thread. Run and Close hand their work to
 * Perform, which queues it under mutex_, wakes Serve and waits for the end, so that results and
 * failures come back to the caller. Jobs run in the order they were queued. Work must not call
 * Perform itself, because it would wait for a job that the busy worker cannot start.
 */
#include "automation/own_connection.h"

#include "data/connection.h"

#include <future>

namespace automation {

// thread_ is declared last, so Serve starts with the lock and queue already made.
OwnConnection::OwnConnection(std::unique_ptr<data::DbConnection> connection)
    : connection_(std::move(connection)), thread_([this] { Serve(); })
{
}

OwnConnection::~OwnConnection()
{
    try {
        Close(); // the handle goes on the thread that made it
    } catch (...) {
        // A connection that cannot close cleanly is dropped all the same.
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void OwnConnection::Serve()
{
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
            // Tests the queue and not stopping_, so jobs already queued still run before the
            // thread ends.
            if (work_.empty())
                return;
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
}

void OwnConnection::Perform(const std::function<void()>& work)
{
    std::promise<void> done;
    auto finished = done.get_future();
    {
        const std::lock_guard lock(mutex_);
        work_.emplace_back([&] {
            try {
                work();
                done.set_value();
            } catch (...) {
                done.set_exception(std::current_exception());
            }
        });
    }
    wake_.notify_one();
    finished.get();
}

platform::db::BatchResult OwnConnection::Run(const QString& kind, const QString& sql,
                                             const std::vector<platform::db::Parameter>& parameters)
{
    platform::db::BatchResult result;
    Perform([&] { result = data::TracedRun(*connection_, kind, sql, parameters); });
    return result;
}

void OwnConnection::Close()
{
    Perform([this] { connection_->Close(); });
}

} // namespace automation
