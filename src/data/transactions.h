// Transactions on a shared connection: they cover every query of its thread and login.
#pragma once

namespace data {

class DbConnection;

// Each returns false when no connection is given and none of the session's login is in use on this thread.
bool BeginTransac(DbConnection* connection = nullptr);
bool CommitTransac(DbConnection* connection = nullptr);
// A failure of the rollback itself is ignored.
bool RollbackTransac(DbConnection* connection = nullptr);

} // namespace data
