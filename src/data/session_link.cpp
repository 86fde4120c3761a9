/*
 * Finds the calling thread's session: a binding made by SessionScope wins, and without one the
 * process-wide resolver is asked.
 */
#include "data/session_link.h"

#include <mutex>

namespace data {

namespace {

thread_local SessionLink* boundSession = nullptr;

struct Resolver {
    std::mutex lock;
    std::function<SessionLink*()> find;
};

Resolver& TheResolver()
{
    static Resolver resolver;
    return resolver;
}

} // namespace

SessionLink* Session()
{
    if (boundSession)
        return boundSession;
    auto& resolver = TheResolver();
    std::function<SessionLink*()> find;
    {
        // The resolver is copied under the lock and called after its release, so it may itself
        // call SetSessionResolver without deadlock.
        const std::lock_guard guard(resolver.lock);
        find = resolver.find;
    }
    return find ? find() : nullptr;
}

void SetSessionResolver(std::function<SessionLink*()> resolver)
{
    auto& table = TheResolver();
    const std::lock_guard guard(table.lock);
    table.find = std::move(resolver);
}

SessionScope::SessionScope(SessionLink* session) : previous_(boundSession)
{
    boundSession = session;
}

SessionScope::~SessionScope()
{
    boundSession = previous_;
}

} // namespace data
