// Application locks in memory for this process's connections and as byte-range locks for other processes, and the
// procedures sp_getapplock and sp_releaseapplock over them.
#include "tsql/applock.h"

#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/values.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>

namespace tsql {

namespace {

constexpr std::array<const char*, 5> ModeNames = {"IntentShared", "Shared", "Update", "IntentExclusive", "Exclusive"};

// Rows: the mode held; columns: the mode asked for (IntentShared, Shared, Update, IntentExclusive, Exclusive).
constexpr bool Compatible[5][5] = {
    {true, true, true, true, false},     // IntentShared
    {true, true, true, false, false},    // Shared
    {true, true, false, false, false},   // Update
    {true, false, false, true, false},   // IntentExclusive
    {false, false, false, false, false}, // Exclusive
};

int Index(AppLockMode mode)
{
    return static_cast<int>(mode);
}

// Each resource owns eight bytes of the lock file: byte `mode` is read-locked while this process holds that mode,
// and byte 7 is held for writing while a process looks at the others' bytes and marks its own, so that no two
// processes are granted conflicting modes between looking and marking.
constexpr off_t BytesPerResource = 8;
constexpr off_t GuardByte = 7;

off_t BaseOf(const std::string& resource)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : resource)
        hash = (hash ^ c) * 1099511628211ull;
    return static_cast<off_t>(hash % (std::uint64_t{1} << 40)) * BytesPerResource;
}

bool FileLock(int fd, int command, short type, off_t start)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    return fcntl(fd, command, &lock) == 0;
}

// Whether another open file description holds a lock on the byte (one of this process's own never counts).
bool HeldElsewhere(int fd, off_t start)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return false;
    return lock.l_type != F_UNLCK;
}

} // namespace

std::optional<AppLockMode> ParseAppLockMode(std::string_view name)
{
    for (std::size_t i = 0; i < ModeNames.size(); ++i)
        if (EqualsNoCase(name, ModeNames[i]))
            return static_cast<AppLockMode>(i);
    return std::nullopt;
}

bool AppLocksCompatible(AppLockMode held, AppLockMode asked)
{
    return Compatible[Index(held)][Index(asked)];
}

AppLocks::AppLocks(std::string dataFolder)
    : file_((std::filesystem::path(std::move(dataFolder)) / "applocks.lck").string())
{
}

AppLocks::~AppLocks()
{
    if (fd_ >= 0)
        close(fd_);
}

int AppLocks::LockFile()
{
    if (fd_ < 0)
        fd_ = open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
    if (fd_ < 0)
        throw Error(msg::InternalError, "The lock file of the data folder cannot be opened: " + file_);
    return fd_;
}

std::vector<const void*> AppLocks::Blockers(const void* connection, const std::string& resource, AppLockMode mode) const
{
    std::vector<const void*> blockers;
    const auto it = grants_.find(resource);
    if (it == grants_.end())
        return blockers;
    for (const Grant& grant : it->second)
        if (grant.connection != connection && !AppLocksCompatible(grant.mode, mode) &&
            std::find(blockers.begin(), blockers.end(), grant.connection) == blockers.end())
            blockers.push_back(grant.connection);
    return blockers;
}

// A request waits for a cycle when a connection in its way waits, directly or through others, for the requester.
bool AppLocks::WouldDeadlock(const void* connection, std::vector<const void*> blockers) const
{
    std::vector<const void*> seen;
    while (!blockers.empty()) {
        const void* next = blockers.back();
        blockers.pop_back();
        if (next == connection)
            return true;
        if (std::find(seen.begin(), seen.end(), next) != seen.end())
            continue;
        seen.push_back(next);
        const auto waits = waiting_.find(next);
        if (waits == waiting_.end())
            continue;
        for (const void* further : Blockers(next, waits->second.resource, waits->second.mode))
            blockers.push_back(further);
    }
    return false;
}

bool AppLocks::BlockedOnThisThread(const void* connection, const std::string& resource, AppLockMode mode) const
{
    const auto it = grants_.find(resource);
    if (it == grants_.end())
        return false;
    const auto thread = std::this_thread::get_id();
    return std::any_of(it->second.begin(), it->second.end(), [&](const Grant& grant) {
        return grant.connection != connection && grant.thread == thread && !AppLocksCompatible(grant.mode, mode);
    });
}

bool AppLocks::OtherProcessesAllow(const std::string& resource, AppLockMode mode, bool take)
{
    const auto it = grants_.find(resource);
    // While this process holds the mode, no other process can have been granted one in its way.
    if (it != grants_.end() &&
        std::any_of(it->second.begin(), it->second.end(), [&](const Grant& grant) { return grant.mode == mode; }))
        return true;
    const int fd = LockFile();
    const off_t base = BaseOf(resource);
    if (take && !FileLock(fd, F_OFD_SETLKW, F_WRLCK, base + GuardByte))
        throw Error(msg::InternalError, "The lock file of the data folder cannot be locked: " + file_);
    bool allowed = true;
    for (int other = 0; other < static_cast<int>(ModeNames.size()) && allowed; ++other)
        if (!Compatible[other][Index(mode)] && HeldElsewhere(fd, base + other))
            allowed = false;
    if (take) {
        if (allowed && !FileLock(fd, F_OFD_SETLK, F_RDLCK, base + Index(mode)))
            allowed = false;
        FileLock(fd, F_OFD_SETLK, F_UNLCK, base + GuardByte);
    }
    return allowed;
}

void AppLocks::DropProcessHold(const std::string& resource, AppLockMode mode)
{
    const auto it = grants_.find(resource);
    if (it != grants_.end() &&
        std::any_of(it->second.begin(), it->second.end(), [&](const Grant& grant) { return grant.mode == mode; }))
        return;
    if (fd_ >= 0)
        FileLock(fd_, F_OFD_SETLK, F_UNLCK, BaseOf(resource) + Index(mode));
}

int AppLocks::Acquire(const void* connection, const void* holder, AppLockOwner owner, const std::string& resource,
                      AppLockMode mode, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    // Other processes give no signal when they release, so a waiter looks again this often.
    constexpr auto Poll = std::chrono::milliseconds(20);
    const auto deadline =
        timeoutMs < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex_);
    bool waited = false;
    struct StopWaiting {
        std::map<const void*, Waiting>& waiting;
        const void* connection;
        ~StopWaiting() { waiting.erase(connection); }
    } stopWaiting{waiting_, connection};
    for (;;) {
        const auto blockers = Blockers(connection, resource, mode);
        if (blockers.empty() && OtherProcessesAllow(resource, mode, true)) {
            grants_[resource].push_back(Grant{connection, std::this_thread::get_id(), holder, owner, mode});
            return waited ? applock::GrantedAfterWaiting : applock::Granted;
        }
        if (!blockers.empty() && WouldDeadlock(connection, blockers))
            return applock::DeadlockVictim;
        const auto now = Clock::now();
        if (now >= deadline)
            return applock::TimedOut;
        if (BlockedOnThisThread(connection, resource, mode))
            RefuseWaitOnOwnThread("application lock '" + resource + "'");
        waiting_[connection] = Waiting{resource, mode};
        waited = true;
        changed_.wait_until(lock, deadline - now < Poll ? deadline : now + Poll);
    }
}

void AppLocks::Forget(std::vector<Grant>& grants, std::size_t index, const std::string& resource)
{
    const AppLockMode mode = grants[index].mode;
    grants.erase(grants.begin() + static_cast<std::ptrdiff_t>(index));
    if (grants.empty())
        grants_.erase(resource);
    DropProcessHold(resource, mode);
}

bool AppLocks::Release(const void* holder, AppLockOwner owner, const std::string& resource)
{
    const std::lock_guard lock(mutex_);
    const auto it = grants_.find(resource);
    if (it == grants_.end())
        return false;
    auto& grants = it->second;
    for (std::size_t i = grants.size(); i-- > 0;) {
        if (grants[i].holder == holder && grants[i].owner == owner) {
            Forget(grants, i, resource);
            changed_.notify_all();
            return true;
        }
    }
    return false;
}

void AppLocks::ReleaseAll(const void* holder, AppLockOwner owner)
{
    const std::lock_guard lock(mutex_);
    bool released = false;
    for (auto it = grants_.begin(); it != grants_.end();) {
        const std::string resource = it->first;
        auto& grants = it->second;
        ++it; // Forget may erase the entry
        for (std::size_t i = grants.size(); i-- > 0;) {
            if (grants[i].holder != holder || grants[i].owner != owner)
                continue;
            const bool last = grants.size() == 1;
            Forget(grants, i, resource);
            released = true;
            if (last)
                break;
        }
    }
    if (released)
        changed_.notify_all();
}

std::string AppLocks::ModeHeld(const void* holder, AppLockOwner owner, const std::string& resource) const
{
    const std::lock_guard lock(mutex_);
    bool held[5] = {};
    if (const auto it = grants_.find(resource); it != grants_.end())
        for (const Grant& grant : it->second)
            if (grant.holder == holder && grant.owner == owner)
                held[Index(grant.mode)] = true;
    const bool intentExclusive = held[Index(AppLockMode::IntentExclusive)];
    if (held[Index(AppLockMode::Exclusive)])
        return "Exclusive";
    if (held[Index(AppLockMode::Update)])
        return intentExclusive ? "UpdateIntentExclusive" : "Update";
    if (held[Index(AppLockMode::Shared)])
        return intentExclusive ? "SharedIntentExclusive" : "Shared";
    if (intentExclusive)
        return "IntentExclusive";
    if (held[Index(AppLockMode::IntentShared)])
        return "IntentShared";
    return "NoLock";
}

bool AppLocks::CouldGrant(const void* connection, const std::string& resource, AppLockMode mode)
{
    const std::lock_guard lock(mutex_);
    return Blockers(connection, resource, mode).empty() && OtherProcessesAllow(resource, mode, false);
}

// The procedures ---------------------------------------------------------------------------------------------

namespace {

constexpr int InvalidResource = 1224;
constexpr int InvalidParameter = 1225;
constexpr int NotHeld = 1223;
constexpr int InvalidPrincipal = 1230;
constexpr int NoTransaction = 1265;
// A resource is an NVARCHAR(255): longer names are cut there.
constexpr std::int64_t MaxResource = 255;

} // namespace

std::string AppLockKey(std::string_view database, std::string_view principal, std::string_view resource)
{
    resource = resource.substr(0, ByteOffset(resource, MaxResource));
    // Locks belong to the database they are taken in; the principal and the resource are compared as written.
    return UpperAscii(database.empty() ? std::string_view("master") : database) + '\x1f' + std::string(principal) +
           '\x1f' + std::string(resource);
}

AppLockRequest ReadAppLockArguments(std::string_view procedure, std::string_view principal, std::string_view resource,
                                    std::string_view owner)
{
    AppLockRequest request;
    const std::string name(procedure);
    if (resource.empty())
        throw Error(InvalidResource, "An invalid application lock resource was passed to " + name + ".");
    if (principal.empty())
        throw Error(InvalidPrincipal, "An invalid database principal was passed to " + name + ".");
    if (EqualsNoCase(owner, "Session"))
        request.owner = AppLockOwner::Session;
    else if (!EqualsNoCase(owner, "Transaction"))
        throw Error(InvalidParameter,
                    "An invalid parameter \"@LockOwner\" was passed to the application lock function or procedure.");
    request.resource = std::string(resource.substr(0, ByteOffset(resource, MaxResource)));
    request.principal = std::string(principal);
    return request;
}

void CheckAppLockTransaction(const AppLockRequest& request, bool inTransaction)
{
    if (request.owner == AppLockOwner::Transaction && !inTransaction)
        throw Error(NoTransaction,
                    "You attempted to acquire a transactional application lock without an active transaction.");
}

void Executor::RunAppLockProcedure(const ast::ExecStatement& exec, bool get)
{
    const char* procedure = get ? "sp_getapplock" : "sp_releaseapplock";
    static const char* const getNames[] = {"@RESOURCE", "@LOCKMODE", "@LOCKOWNER", "@LOCKTIMEOUT", "@DBPRINCIPAL"};
    static const char* const releaseNames[] = {"@RESOURCE", "@LOCKOWNER", "@DBPRINCIPAL"};
    const char* const* names = get ? getNames : releaseNames;
    const std::size_t count = get ? std::size(getNames) : std::size(releaseNames);
    std::vector<std::optional<Value>> values(count);
    for (std::size_t i = 0; i < exec.args.size(); ++i) {
        const auto& arg = exec.args[i];
        std::size_t position = i;
        if (!arg.name.empty()) {
            const std::string upper = UpperAscii(arg.name);
            position = std::find_if(names, names + count, [&](const char* known) { return upper == known; }) - names;
            if (position >= count)
                throw Error(8145, arg.name + " is not a parameter for procedure " + procedure + ".");
        }
        if (position >= count)
            throw Error(msg::TooManyArguments,
                        std::string("Procedure or function ") + procedure + " has too many arguments specified.");
        values[position] = arg.value ? Evaluate(*arg.value) : Value{};
    }
    auto text = [&](std::size_t index, const char* fallback) {
        if (!values[index])
            return std::string(fallback);
        const Value converted = ConvertValue(*values[index], TypeOfValue(*values[index]), NVarCharType(MaxLength));
        const auto* written = std::get_if<std::string>(&converted);
        return written ? *written : std::string();
    };
    for (std::size_t required = 0; required < (get ? 2u : 1u); ++required)
        if (!values[required])
            throw Error(msg::MissingArgument,
                        std::string("Procedure or function '") + procedure + "' expects parameter '" +
                            (required == 0 ? "@Resource" : "@LockMode") + "', which was not supplied.");

    int code = applock::Granted;
    try {
        const std::string owner = text(get ? 2 : 1, "Transaction");
        const std::string principal = text(get ? 4 : 2, "public");
        const AppLockRequest request = ReadAppLockArguments(procedure, principal, text(0, ""), owner);
        const std::string key = AppLockKey(Top().database, request.principal, request.resource);
        auto& locks = *Connection().appLocks;
        if (get) {
            const auto mode = ParseAppLockMode(text(1, ""));
            if (!mode)
                throw Error(InvalidParameter, "An invalid parameter \"@LockMode\" was passed to the application "
                                              "lock function or procedure.");
            int timeout = session_.lockTimeoutMs == -2 ? Connection().defaultLockTimeoutMs : session_.lockTimeoutMs;
            if (values[3] && !IsNull(*values[3])) {
                const Value ms = ConvertValue(*values[3], TypeOfValue(*values[3]), IntType());
                const auto* given = std::get_if<std::int64_t>(&ms);
                if (!given || *given < -1)
                    throw Error(InvalidParameter, "An invalid parameter \"@LockTimeout\" was passed to the "
                                                  "application lock function or procedure.");
                timeout = static_cast<int>(std::min<std::int64_t>(*given, 0x7fffffff));
            }
            CheckAppLockTransaction(request, session_.tranCount > 0);
            code = locks.Acquire(session_.connection.get(), &session_, request.owner, key, *mode, timeout);
        } else if (!locks.Release(&session_, request.owner, key)) {
            throw Error(NotHeld, "Cannot release the application lock (Database Principal: '" + request.principal +
                                     "', Resource: '" + request.resource + "') because it is not currently held.");
        }
    } catch (const Error& error) {
        // A wrong argument is reported and the procedure returns -999; the batch goes on.
        session_.lastError = error.Number();
        result_.errors.push_back(
            Diagnostic{error.Number(), error.State(), error.Severity(), error.Text(), line_, procedure});
        code = applock::CallError;
    }
    if (!exec.returnVariable.empty())
        Assign(exec.returnVariable, std::int64_t{code}, IntType());
}

} // namespace tsql
