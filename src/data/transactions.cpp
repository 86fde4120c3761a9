/*
 * Begins, commits and rolls back transactions on a given connection or, for null, on the one found
 * by the session's connection parameters; with neither, the calls return false. TransactionScope
 * rolls back on leaving its block unless Commit came first. WriteAllOrNone runs a write in a
 * transaction of its own or, inside an open one, under a savepoint, so that a failed write leaves
 * the caller's earlier work in place.
 */
#include "data/transactions.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "data/connection.h"
#include "data/connection_table.h"
#include "data/providers.h"
#include "data/query.h"
#include "platform/exceptions.h"

namespace data {

namespace {

DbConnection* Resolve(DbConnection* connection)
{
    if (connection)
        return connection;
    int slot = -1;
    return FindDataBaseFromLogged(SessionConnParam(), slot);
}

// The savepoint that a write goes under when a transaction is open already.
const QString WriteSavepoint = QStringLiteral("PALSOSATIRLARI");

void Run(DbConnection* connection, const QString& sql)
{
    TVorelkADOQuery statement;
    statement.Set_xqADOConnection(connection);
    statement.SetSQL(sql);
    statement.VorelkExecSQL();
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
    // A failed rollback is swallowed and still returns true: the TransactionScope destructor calls
    // this, possibly during unwinding, where an escaping exception would end the program.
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
    // Cleared before the commit, so the destructor does not roll back after it.
    open_ = false;
    CommitTransac(connection_);
}

bool WriteAllOrNone(TXQuery& Query, const std::function<void()>& Write, QString* Error)
{
    if (!Query.Connection())
        Query.OpenForTestConnection();
    DbConnection* connection = Query.Connection();
    // Read before anything is begun, since it decides who ends the transaction: with one already
    // open, the final commit stays with the caller.
    const bool own = !connection->InTransaction();
    const core::TBasisClass* session = core::CurrentSession();
    // Picks the savepoint syntax; without a session the SQL Server form is used.
    const bool msSql = !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
    if (own)
        BeginTransac(connection);
    else
        Run(connection, (msSql ? QStringLiteral("SAVE TRANSACTION ") : QStringLiteral("SAVEPOINT ")) + WriteSavepoint);
    try {
        Write();
    } catch (const platform::Exception& error) {
        if (own)
            RollbackTransac(connection);
        else
            Run(connection,
                (msSql ? QStringLiteral("ROLLBACK TRANSACTION ") : QStringLiteral("ROLLBACK TO SAVEPOINT ")) +
                    WriteSavepoint);
        if (Error)
            *Error = error.Message();
        return false;
    }
    // Outside the try block, so an exception from the commit reaches the caller instead of filling
    // Error.
    if (own)
        CommitTransac(connection);
    return true;
}

} // namespace data
