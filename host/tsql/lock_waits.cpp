#include "tsql/lock_waits.h"

#include "tsql/lexer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>

namespace tsql {

namespace {

constexpr int FirstSpid = 51;
constexpr std::size_t MaxHeld = 27;

// One waiting session's slot of 256 bytes, the first free one when it began to wait. `sum` covers the rest, so
// that a slot read while it is being written counts as empty; a slot whose process is gone counts as empty too.
struct Record {
    std::uint64_t sum = 0;
    std::int64_t pid = 0; // 0: not waiting
    std::int64_t started = 0;
    std::uint64_t waits = 0;
    std::uint32_t count = 0;
    std::uint32_t spid = 0;
    std::uint64_t held[MaxHeld] = {};
};
static_assert(sizeof(Record) == 256);

std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

std::uint64_t DatabaseKey(std::string_view database)
{
    const std::string upper = UpperAscii(database);
    return Fnv(upper.data(), upper.size()) | 1; // never 0
}

std::uint64_t SumOf(const Record& record)
{
    return Fnv(reinterpret_cast<const char*>(&record) + sizeof record.sum, sizeof record - sizeof record.sum);
}

bool Alive(std::int64_t pid)
{
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool Taken(const Record& slot)
{
    return slot.pid != 0 && slot.sum == SumOf(slot) && slot.count <= MaxHeld && Alive(slot.pid);
}

std::vector<Record> ReadSlots(int fd)
{
    const off_t size = lseek(fd, 0, SEEK_END);
    if (size <= 0)
        return {};
    std::vector<Record> slots(static_cast<std::size_t>(size) / sizeof(Record));
    const ssize_t read = pread(fd, slots.data(), slots.size() * sizeof(Record), 0);
    slots.resize(read > 0 ? static_cast<std::size_t>(read) / sizeof(Record) : 0);
    return slots;
}

// Holds the file against the other processes while a slot is chosen.
struct FileLock {
    int fd;
    explicit FileLock(int fd) : fd(fd) { (void)!flock(fd, LOCK_EX); }
    ~FileLock() { (void)!flock(fd, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
};

// A waiting session, named across processes.
using Waiter = std::pair<std::int64_t, int>; // pid, spid

} // namespace

LockWaits::LockWaits(std::string dataFolder)
{
    const std::string file = (std::filesystem::path(std::move(dataFolder)) / "waits.lck").string();
    fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
}

LockWaits::~LockWaits()
{
    if (fd_ >= 0)
        close(fd_);
}

void LockWaits::Enter(int spid, std::string_view database, const std::vector<std::string>& held)
{
    if (fd_ < 0 || spid < FirstSpid)
        return;
    Record record;
    record.pid = getpid();
    record.started = std::chrono::system_clock::now().time_since_epoch().count();
    record.waits = DatabaseKey(database);
    record.spid = static_cast<std::uint32_t>(spid);
    for (const std::string& name : held)
        if (record.count < MaxHeld)
            record.held[record.count++] = DatabaseKey(name);
    record.sum = SumOf(record);
    const std::lock_guard<std::mutex> lock(mutex_);
    auto slot = slots_.find(spid);
    if (slot == slots_.end()) {
        const FileLock file(fd_);
        const std::vector<Record> slots = ReadSlots(fd_);
        std::size_t free = 0;
        while (free < slots.size() && Taken(slots[free]))
            ++free;
        slot = slots_.emplace(spid, static_cast<long long>(free * sizeof(Record))).first;
        (void)!pwrite(fd_, &record, sizeof record, static_cast<off_t>(slot->second));
        return;
    }
    (void)!pwrite(fd_, &record, sizeof record, static_cast<off_t>(slot->second));
}

void LockWaits::Leave(int spid)
{
    if (fd_ < 0 || spid < FirstSpid)
        return;
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto slot = slots_.find(spid);
    if (slot == slots_.end())
        return;
    const Record empty;
    (void)!pwrite(fd_, &empty, sizeof empty, static_cast<off_t>(slot->second));
    slots_.erase(slot);
}

bool LockWaits::IsVictim(int spid)
{
    if (fd_ < 0 || spid < FirstSpid)
        return false;
    const std::vector<Record> slots = ReadSlots(fd_);
    std::map<Waiter, const Record*> waiting;
    for (const Record& slot : slots)
        if (Taken(slot))
            waiting[{slot.pid, static_cast<int>(slot.spid)}] = &slot;
    const Waiter self{getpid(), spid};
    if (!waiting.count(self))
        return false;
    // A waits for B when B holds the database that A waits for. Searching from this session for a way back to it,
    // each session reached remembers the one it was reached from.
    const auto waitsFor = [](const Record& a, const Record& b) {
        return &a != &b && std::find(b.held, b.held + b.count, a.waits) != b.held + b.count;
    };
    std::map<Waiter, Waiter> from{{self, {}}};
    std::vector<Waiter> frontier{self};
    while (!frontier.empty()) {
        const Waiter current = frontier.back();
        frontier.pop_back();
        for (const auto& [next, record] : waiting) {
            if (!waitsFor(*waiting.at(current), *record))
                continue;
            if (next == self) {
                // The cycle: back from `current` to this session. The one that began waiting last gives way.
                std::pair<std::int64_t, Waiter> last{waiting.at(self)->started, self};
                for (Waiter member = current; member != self; member = from.at(member))
                    last = std::max(last, std::pair<std::int64_t, Waiter>{waiting.at(member)->started, member});
                return last.second == self;
            }
            if (from.emplace(next, current).second)
                frontier.push_back(next);
        }
    }
    return false;
}

} // namespace tsql
