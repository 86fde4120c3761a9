#include "transfer/base/work_rows.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "mrp/production_helpers.h"

namespace transfer {

namespace {

// Rows per INSERT: SQL Server takes at most a thousand in one VALUES list.
constexpr int RowsPerInsert = 500;

} // namespace

bool WorkRows::Available()
{
    const core::TBasisClass* session = core::CurrentSession();
    return !session || session->DataBaseType() != core::TDataBaseType::dtOracle;
}

WorkRows::WorkRows(data::TXQuery& query, const QString& name, Columns columns)
    : query_(query), name_(QLatin1Char('#') + name), columns_(std::move(columns))
{
    mrp::TempTabloOlustur(columns_, {}, {}, name_, nullptr, {}, &query_);
}

WorkRows::~WorkRows()
{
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
    for (const auto& [name, type] : columns_)
        names << name;
    return names;
}

void WorkRows::Add(const QStringList& literals)
{
    waiting_ << QLatin1Char('(') + literals.join(QStringLiteral(", ")) + QLatin1Char(')');
    ++count_;
    if (waiting_.size() >= RowsPerInsert)
        Flush();
}

void WorkRows::Flush()
{
    if (waiting_.isEmpty())
        return;
    const QString rows = waiting_.join(QStringLiteral(",\r\n"));
    waiting_.clear();
    query_.Execute(core::Sql("INSERT INTO {t} ({columns}) VALUES {rows}",
                             {{"t", name_}, {"columns", ColumnNames().join(QStringLiteral(", "))}, {"rows", rows}}));
}

void WorkRows::Clear()
{
    waiting_.clear();
    count_ = 0;
    query_.Execute(core::Sql("DELETE FROM {t}", {{"t", name_}}));
}

} // namespace transfer
