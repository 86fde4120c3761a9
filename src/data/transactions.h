// Transactions on a shared connection: they cover every query of its thread and login.
#pragma once

#include <QString>
#include <functional>

namespace data {

class DbConnection;
class TXQuery;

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

// Runs Write, which writes on Query's connection, so that it writes all or nothing: in a transaction of its own,
// or under a savepoint of the transaction that is open, which then stays open with what it held before. False
// when Write raised (its text in Error when given), and nothing of what it wrote is left.
bool WriteAllOrNone(TXQuery& Query, const std::function<void()>& Write, QString* Error = nullptr);

} // namespace data
