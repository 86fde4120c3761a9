// Typed parameters bound to a statement's "?" markers, their buffers kept alive until the statement has run.
#pragma once

#include "platform/db/odbc_handles.h"

#include <memory>
#include <vector>

namespace platform::db::odbc {

class BoundParameters {
public:
    // Binds each parameter, in order, to the statement's next marker. A value that does not fit its declared
    // type raises DatabaseError before anything is sent.
    BoundParameters(const Handle& statement, const std::vector<Parameter>& parameters, ServerKind kind);
    ~BoundParameters();
    BoundParameters(const BoundParameters&) = delete;
    BoundParameters& operator=(const BoundParameters&) = delete;

    struct Buffer;

private:
    std::vector<std::unique_ptr<Buffer>> buffers_;
};

} // namespace platform::db::odbc
