// Transactions on a shared connection: they cover every query of its thread and login.
#pragma once

namespace data {

class DbConnection;

// Each returns false when no connection is given and none of the session's login is in use on this thread.
bool BeginTransac(DbConnection* connection = nullptr);
bool CommitTransac(DbConnection* connection = nullptr);
// A failure of the rollback itself is ignored.
bool RollbackTransac(DbConnection* connection = nullptr);

// A transaction begun on the connection and rolled back on leaving the scope unless it was committed, so that a
// run that fails part-way leaves what it writes as it was before the run.
class TransactionScope {
public:
    explicit TransactionScope(DbConnection* connection);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

    void Commit();

private:
    DbConnection* connection_;
    bool open_ = false;
};

} // namespace data
