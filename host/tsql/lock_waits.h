// Who waits for whose write lock, on one data folder: each connection that waits for a database's write lock
// writes down that database and the ones it holds in `waits.lck`, which every process on the folder reads, so that
// a cycle of waits (a deadlock) is found whichever threads and processes it runs through.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tsql {

class LockWaits {
public:
    explicit LockWaits(std::string dataFolder);
    ~LockWaits();
    LockWaits(const LockWaits&) = delete;
    LockWaits& operator=(const LockWaits&) = delete;

    // Session `spid` waits for the write lock of `database` while it holds those of `held`, until Leave.
    void Enter(int spid, std::string_view database, const std::vector<std::string>& held);
    void Leave(int spid);
    // Whether the wait of `spid` closes a cycle of waits in which it is the one to give way: the one that began
    // waiting last (by process and session number when two began at once), so that every side of the cycle
    // chooses alike.
    bool IsVictim(int spid);

private:
    int fd_ = -1; // -1 where the file cannot be had (a read-only folder): waits are not written down
    // Session numbers are this process's own, so each waiting session takes a free slot of the shared file.
    std::mutex mutex_;
    std::map<int, long long> slots_; // spid -> its slot's offset, while it waits
};

} // namespace tsql
