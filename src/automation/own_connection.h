// A database connection that runs its statements on a thread of its own. The embedded server shares one handle
// among a thread's connections, so a write on an ordinary second connection would join the session's open
// transaction and vanish with its rollback; on its own thread the connection has its own handle, as a second
// connection to a real server has its own session.
#pragma once

#include "platform/db/driver.h"

#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace data {
class DbConnection;
}

namespace automation {

class OwnConnection {
public:
    // Takes a connection that has not connected yet; it connects on its thread at the first statement.
    explicit OwnConnection(std::unique_ptr<data::DbConnection> connection);
    ~OwnConnection();
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;

    // Runs a statement with the data layer's trace and error mapping; its failure is raised here.
    platform::db::BatchResult Run(const QString& kind, const QString& sql,
                                  const std::vector<platform::db::Parameter>& parameters = {});
    // Disconnects; the next statement connects again.
    void Close();

private:
    void Perform(const std::function<void()>& work);
    void Serve();

    std::unique_ptr<data::DbConnection> connection_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace automation
