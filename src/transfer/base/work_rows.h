// Rows that a transfer works out one by one and writes set-based: they wait in a work table of the session on the
// writer's connection, many to an INSERT whose values go as parameters (so the server compiles the statement once),
// for the statements that copy them into their tables (the row query's set-based form, or INSERT ... SELECT joined
// with what was written before).
#pragma once

#include "data/transactions.h"

#include "platform/db/driver.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace data {
class TXQuery;
}

namespace transfer {

class WorkRows {
public:
    struct Column {
        QString name;
        // As CREATE TABLE writes it: VARCHAR(35), DECIMAL(28,8), SMALLINT, INT, CHAR(1), DATETIME.
        QString sqlType;
    };
    using Columns = std::vector<Column>;

    // Whether the session's database has work tables of the session (Oracle keeps none).
    static bool Available();
    // Writes rows into Table on Query's connection, many to a statement, their values as parameters of the
    // columns' types. With LongTexts every text goes as a long text, so that the statement's parameter types do
    // not change with the lengths of the values and the server compiles it once for all its rows.
    static void Insert(data::TXQuery& query, const QString& table, const Columns& columns,
                       const std::vector<platform::Variant>& values, bool longTexts = false);

    // Creates the work table #Name (dropping one left on the connection) on Query's connection. Query stays the
    // caller's: the statements that read the table run through it.
    WorkRows(data::TXQuery& query, const QString& name, Columns columns);
    // Drops the table.
    ~WorkRows();
    WorkRows(const WorkRows&) = delete;
    WorkRows& operator=(const WorkRows&) = delete;

    // A row, one value per column in their order (an empty Variant is NULL); written with the rows before it once
    // enough are waiting.
    void Add(const std::vector<platform::Variant>& values);
    // Writes the rows still waiting.
    void Flush();

    // The table's name, for FROM.
    const QString& Name() const { return name_; }
    QStringList ColumnNames() const;
    // Rows added since the table was made.
    int Count() const { return count_; }

private:
    data::TXQuery& query_;
    QString name_;
    Columns columns_;
    // The values of the rows not yet written, row after row.
    std::vector<platform::Variant> waiting_;
    int count_ = 0;
};

// A set-based write of rows all or none (data::WriteAllOrNone): when it is refused, the caller writes the rows
// one by one, so that each refusal is logged with its row as before and the other rows are written.
using data::WriteAllOrNone;

} // namespace transfer
