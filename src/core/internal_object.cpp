#include "core/internal_object.h"

#include <map>
#include <mutex>

namespace core::InternalObjects {

namespace {

struct Table {
    std::mutex lock;
    std::map<std::int64_t, std::unique_ptr<InternalObject>> objects;
    std::int64_t next = 1;
};

Table& Objects()
{
    static Table table;
    return table;
}

} // namespace

std::int64_t Add(std::unique_ptr<InternalObject> object)
{
    auto& table = Objects();
    const std::lock_guard guard(table.lock);
    const std::int64_t number = table.next++;
    table.objects.emplace(number, std::move(object));
    return number;
}

InternalObject* Find(std::int64_t number)
{
    auto& table = Objects();
    const std::lock_guard guard(table.lock);
    const auto found = table.objects.find(number);
    return found == table.objects.end() ? nullptr : found->second.get();
}

bool Free(std::int64_t number)
{
    std::unique_ptr<InternalObject> object;
    {
        auto& table = Objects();
        const std::lock_guard guard(table.lock);
        const auto found = table.objects.find(number);
        if (found == table.objects.end())
            return false;
        object = std::move(found->second);
        table.objects.erase(found);
    }
    return true; // the object dies here, outside the lock
}

} // namespace core::InternalObjects
