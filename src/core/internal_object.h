// The objects that the modules of one process share by name, and the process table that owns them.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace core {

// Base of an object kept in the shared-object registry.
class InternalObject {
public:
    virtual ~InternalObject() = default;
};

// The process table of shared objects. A parameter store refers to an object by the decimal text of its number;
// a number that this process never gave (read from a table, say) finds nothing and frees nothing.
namespace InternalObjects {
// Takes ownership and gives the object's number.
std::int64_t Add(std::unique_ptr<InternalObject> object);
// The object with this number, or null.
InternalObject* Find(std::int64_t number);
// Frees the object with this number; false when there was none.
bool Free(std::int64_t number);
} // namespace InternalObjects

} // namespace core
