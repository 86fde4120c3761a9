// Rows that a transfer works out one by one and writes set-based: they wait in a work table of the session on the
// writer's connection, many to an INSERT, for the statements that copy them into their tables (the row query's
// set-based form, or INSERT ... SELECT joined with what was written before).
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace data {
class TXQuery;
}

namespace transfer {

class WorkRows {
public:
    // Column names and SQL types, in the order of each row's literals.
    using Columns = std::vector<std::pair<QString, QString>>;

    // Whether the session's database has work tables of the session (Oracle keeps none).
    static bool Available();

    // Creates the work table #Name (dropping one left on the connection) on Query's connection. Query stays the
    // caller's: the statements that read the table run through it.
    WorkRows(data::TXQuery& query, const QString& name, Columns columns);
    // Drops the table.
    ~WorkRows();
    WorkRows(const WorkRows&) = delete;
    WorkRows& operator=(const WorkRows&) = delete;

    // A row of SQL literals, one per column; written with the rows before it once enough are waiting.
    void Add(const QStringList& literals);
    // Writes the rows still waiting.
    void Flush();
    // Empties the table after its rows have been copied.
    void Clear();

    // The table's name, for FROM.
    const QString& Name() const { return name_; }
    QStringList ColumnNames() const;
    // Rows added since the table was made or emptied.
    int Count() const { return count_; }

private:
    data::TXQuery& query_;
    QString name_;
    Columns columns_;
    QStringList waiting_;
    int count_ = 0;
};

} // namespace transfer
