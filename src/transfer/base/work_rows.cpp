/*
 * Collects rows in memory and writes them to a temporary table by multi-row INSERTs with
 * parameters. Add appends a row's values to one flat list and calls Flush when enough are waiting;
 * Flush hands the list to the static Insert, which takes any table name. All of it uses the
 * connection of the caller's query, since a # table is visible only on the connection that made
 * it. Flush must be called before the table is read, because the destructor drops it without
 * writing what still waits.
 */
#include "transfer/base/work_rows.h"

#include "transfer/base/sql_fragments.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_template.h"
#include "data/connection.h"
#include "data/providers.h"
#include "data/query.h"
#include "data/transactions.h"
#include "mrp/production_helpers.h"
#include "platform/exceptions.h"

#include <algorithm>

namespace transfer {

namespace {

// Parameters per INSERT: SQL Server takes at most 2100 in one statement.
constexpr int ParametersPerInsert = 2000;

// The parameter type of a column by its SQL type.
platform::db::ColumnType TypeOf(const QString& sqlType)
{
    using platform::db::ColumnType;
    // The length in brackets is not looked at, so "varchar(35)" and "CHAR(1)" both give VarChar;
    // the whole-number and date names must match exactly.
    const QString type = sqlType.trimmed().toUpper();
    if (type.startsWith(QLatin1String("VARCHAR")) || type.startsWith(QLatin1String("CHAR")))
        return ColumnType::VarChar;
    if (type.startsWith(QLatin1String("DECIMAL")))
        return ColumnType::Decimal;
    if (type == QLatin1String("SMALLINT"))
        return ColumnType::SmallInt;
    if (type == QLatin1String("INT"))
        return ColumnType::Integer;
    if (type == QLatin1String("DATETIME"))
        return ColumnType::DateTime;
    return ColumnType::Unknown;
}

} // namespace

bool WorkRows::Available()
{
    // Without a current session the answer is true.
    const core::TBasisClass* session = core::CurrentSession();
    return !session || session->DataBaseType() != core::TDataBaseType::dtOracle;
}

WorkRows::WorkRows(data::TXQuery& query, const QString& name, Columns columns)
    : query_(query), name_(QLatin1Char('#') + name), columns_(std::move(columns))
{
    // Reads the member, because the parameter columns was moved from in the initializer list.
    mrp::TStringArray definitions;
    for (const Column& column : columns_)
        definitions.emplace_back(column.name, column.sqlType);
    mrp::TempTabloOlustur(definitions, {}, {}, name_, nullptr, {}, &query_);
}

WorkRows::~WorkRows()
{
    // An exception leaving a destructor would end the program, so whatever the drop throws stops
    // here.
    try {
        const bool ddl = query_.DDLStatement;
        query_.DDLStatement = true;
        query_.Execute(core::Sql("DROP TABLE {t}", {{"t", name_}}));
        query_.DDLStatement = ddl;
    } catch (...) {
        // A table left behind goes with the connection.
    }
}

QStringList WorkRows::ColumnNames() const
{
    QStringList names;
    for (const Column& column : columns_)
        names << column.name;
    return names;
}

void WorkRows::Add(const std::vector<platform::Variant>& values)
{
    // Short rows are filled up with empty values, so that waiting_ stays a multiple of the column
    // count, on which Insert relies to find each row.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        waiting_.push_back(i < values.size() ? values[i] : platform::Variant());
    ++count_;
    if (waiting_.size() >= static_cast<std::size_t>(ParametersPerInsert))
        Flush();
}

void WorkRows::Flush()
{
    // The list is emptied only after Insert returns; when it throws, the rows stay waiting.
    Insert(query_, name_, columns_, waiting_, true);
    waiting_.clear();
}

void WorkRows::Insert(data::TXQuery& query, const QString& table, const Columns& columns,
                      const std::vector<platform::Variant>& values, bool longTexts)
{
    if (columns.empty() || values.empty())
        return;
    if (!query.Connection())
        OpenTransacQuery(query);
    std::vector<platform::db::ColumnType> types;
    QStringList marks;
    for (const Column& column : columns) {
        const auto type = TypeOf(column.sqlType);
        types.push_back(longTexts && type == platform::db::ColumnType::VarChar ? platform::db::ColumnType::Text : type);
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    const std::size_t width = columns.size();
    // With 7 columns 2000 / 7 gives 285 rows, or 1995 parameters, so 286 rows take two statements.
    // The lower bound of 1 keeps the loop advancing when a table has more than 2000 columns.
    const std::size_t perInsert = std::max<std::size_t>(1, ParametersPerInsert / width);
    const std::size_t rows = values.size() / width;
    QStringList names;
    for (const Column& column : columns)
        names << column.name;
    for (std::size_t first = 0; first < rows; first += perInsert) {
        const std::size_t count = std::min(perInsert, rows - first);
        QStringList placeholders;
        for (std::size_t i = 0; i < count; ++i)
            placeholders << row;
        data::TVorelkADOQuery insert;
        insert.Set_xqADOConnection(query.Connection());
        insert.SetSQL(core::Sql("INSERT INTO {t} ({columns}) VALUES {rows}",
                                {{"t", table},
                                 {"columns", names.join(QStringLiteral(", "))},
                                 {"rows", placeholders.join(QStringLiteral(", "))}}));
        // The values lie row after row, so i % width is the column: with 7 columns, value 9 is the
        // third of the second row.
        for (std::size_t i = first * width; i < (first + count) * width; ++i)
            insert.Parameters.push_back({values[i], types[i % width]});
        insert.VorelkExecSQL();
    }
}

} // namespace transfer
