#include "data/transactions.h"

#include "data/connection_table.h"

namespace data {

namespace {

DbConnection* Resolve(DbConnection* connection)
{
    if (connection)
        return connection;
    int slot = -1;
    return FindDataBaseFromLogged(SessionConnParam(), slot);
}

} // namespace

bool BeginTransac(DbConnection* connection)
{
    auto* target = Resolve(connection);
    if (!target)
        return false;
    try {
        target->BeginTrans();
    } catch (...) {
        RaiseADOError(std::current_exception(), target->Type());
    }
    return true;
}

bool CommitTransac(DbConnection* connection)
{
    auto* target = Resolve(connection);
    if (!target)
        return false;
    try {
        target->CommitTrans();
    } catch (...) {
        RaiseADOError(std::current_exception(), target->Type());
    }
    return true;
}

bool RollbackTransac(DbConnection* connection)
{
    auto* target = Resolve(connection);
    if (!target)
        return false;
    try {
        target->RollbackTrans();
    } catch (...) {
    }
    return true;
}

TransactionScope::TransactionScope(DbConnection* connection) : connection_(connection)
{
    open_ = BeginTransac(connection_);
}

TransactionScope::~TransactionScope()
{
    if (open_)
        RollbackTransac(connection_);
}

void TransactionScope::Commit()
{
    if (!open_)
        return;
    open_ = false;
    CommitTransac(connection_);
}

} // namespace data
