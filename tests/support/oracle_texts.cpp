/*
 * Searches SQL texts for SQL Server syntax and builds the row sets that stand for an Oracle
 * server's answers. The search first empties the quoted literals, then tries a table of patterns
 * in order and reports the first hit by name. On the answering side, RowSet derives column types
 * from sample values, and OracleAnswers picks a stored row set by a fragment of the batch.
 */
#include "support/oracle_texts.h"

#include <QRegularExpression>

namespace testing_support {

namespace {

using platform::db::Column;
using platform::db::ColumnType;
using platform::db::ResultSet;

// The batch with each quoted literal emptied, so that words inside texts are not taken for syntax.
QString WithoutLiterals(const QString& sql)
{
    // A doubled quote switches the state twice, so 'O''Neil' becomes '''' and the text after it is
    // still read as syntax. After an unclosed quote the rest of the batch is dropped.
    QString result;
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            // The quote marks stay because the "+ on texts" pattern looks for a plus next to one:
            // 'A' + X is searched as '' + X.
            result += c;
        } else if (!quoted) {
            result += c;
        }
    }
    return result;
}

struct Construct {
    const char* name;
    const char* pattern;
};

// The order decides which name is reported when several match: SELECT TOP 5 ISNULL(A, 0) gives
// TOP.
const Construct SqlServerConstructs[] = {
    {"TOP", R"(\bTOP\s*\(?\s*\d)"},
    {"square brackets", R"([\[\]])"},
    {"ISNULL", R"(\bISNULL\s*\()"},
    {"+ on texts", R"('\s*\+|\+\s*')"},
    {"WITH (NOLOCK)", R"(\bNOLOCK\b)"},
    {"GETDATE", R"(\bGETDATE\b)"},
    {"db..table", R"(\w\.\.\w)"},
    {"DBO. owner", R"(\bDBO\.)"},
    {"EXEC", R"(^\s*EXEC\b)"},
    {"identity", R"(@@IDENTITY|SCOPE_IDENTITY|IDENT_CURRENT)"},
    {"CONVERT", R"(\bCONVERT\s*\()"},
    {"SUBSTRING", R"(\bSUBSTRING\s*\()"},
    {"LEN", R"(\bLEN\s*\()"},
    {"DATEADD", R"(\bDATEADD\s*\()"},
    {"AS before a table alias", R"(\b(?:FROM|JOIN)\s+[\w.]+\s+AS\s+\w+)"},
};

// Values of a type not listed, texts among them, become VarChar.
ColumnType TypeOf(const platform::Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Bool: return ColumnType::Boolean;
    case platform::VariantType::Int: return ColumnType::Integer;
    case platform::VariantType::Double: return ColumnType::Float;
    case platform::VariantType::Decimal: return ColumnType::Decimal;
    case platform::VariantType::Date: return ColumnType::DateTime;
    case platform::VariantType::Bytes: return ColumnType::Binary;
    default: return ColumnType::VarChar;
    }
}

} // namespace

QString SqlServerOnly(const QString& sql)
{
    const QString text = WithoutLiterals(sql);
    for (const Construct& construct : SqlServerConstructs) {
        // The multiline option lets the ^ of the EXEC pattern match at the start of each line, not
        // just at the start of the batch.
        const QRegularExpression pattern(QLatin1String(construct.pattern), QRegularExpression::CaseInsensitiveOption |
                                                                               QRegularExpression::MultilineOption);
        if (pattern.match(text).hasMatch())
            return QLatin1String(construct.name);
    }
    return {};
}

QString SqlServerOnlyBatches(const QStringList& batches)
{
    QStringList found;
    for (const QString& batch : batches) {
        const QString construct = SqlServerOnly(batch);
        if (!construct.isEmpty())
            found << construct + QStringLiteral(": ") + batch;
    }
    return found.join(QLatin1Char('\n'));
}

ResultSet RowSet(const QStringList& columns, const std::vector<platform::db::Row>& rows)
{
    ResultSet set;
    for (int index = 0; index < columns.size(); ++index) {
        Column column;
        column.name = columns[index];
        // Only the first row is looked at, so it needs a value for every column, and later rows
        // should hold the same types. Without rows every column is VarChar.
        column.type = rows.empty() ? ColumnType::VarChar : TypeOf(rows.front()[size_t(index)]);
        column.length = 100;
        column.precision = 18;
        column.scale = 6;
        set.columns.push_back(column);
    }
    set.rows = rows;
    return set;
}

platform::db::BatchResult OracleAnswers::operator()(const QString& sql) const
{
    platform::db::BatchResult result;
    // Fragments are tried in the order they were added, so a specific one must be added before a
    // general one that the same batch contains.
    for (const auto& [fragment, rows] : answers_)
        if (sql.contains(fragment, Qt::CaseInsensitive)) {
            result.sets.push_back(rows);
            break;
        }
    // A batch that matches no fragment gets a result without row sets, not an error.
    return result;
}

} // namespace testing_support
