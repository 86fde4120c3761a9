// Checks on the statements sent on an Oracle login: constructs that only SQL Server accepts, and row sets that a
// test gives back as the Oracle server's answer.
#pragma once

#include "platform/db/driver.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace testing_support {

// The first construct of the batch that Oracle would reject or read differently (TOP, square brackets, ISNULL,
// + on texts, WITH (NOLOCK), GETDATE, "db..table", the DBO. owner, EXEC, identities, AS before a table alias), or an
// empty text. Quoted literals are left out of the search.
QString SqlServerOnly(const QString& sql);

// Every batch of the list with its SQL Server-only construct, one line each; empty when all are clean.
QString SqlServerOnlyBatches(const QStringList& batches);

// A row set with the given columns (the type of each taken from the first row) and rows.
platform::db::ResultSet RowSet(const QStringList& columns, const std::vector<platform::db::Row>& rows);

// Answers an Oracle batch with the row set of the first fragment that the batch contains, else with nothing.
class OracleAnswers {
public:
    void Add(const QString& fragment, platform::db::ResultSet rows) { answers_.emplace_back(fragment, rows); }
    platform::db::BatchResult operator()(const QString& sql) const;

private:
    std::vector<std::pair<QString, platform::db::ResultSet>> answers_;
};

} // namespace testing_support
