/*
 * Builds column lists from the live table instead of a fixed list. KolonListesi opens a query that
 * returns no rows, reads the field names from it, and takes each name through exclusion, renaming,
 * qualification and redenomination in that order. DefaultsForNulls asks the catalogue views
 * instead. Both read through the session's own connection.
 */
#include "transfer/base/column_list.h"

#include "transfer/base/ascii_upper.h"
#include "transfer/base/redenomination.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace transfer {

QString KolonListesi(const QString& TableName, const QString& Exclude, bool Qualify, const QString& RenameMap,
                     const TYTLColumn* YTLColumns)
{
    QHash<QString, QString> renames;
    if (!RenameMap.isEmpty()) {
        // The whole map is upper-cased, expressions included, so a quoted text inside one changes
        // case as well.
        for (const QString& line : AsciiUpper(RenameMap).split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
            const int equals = line.indexOf(QLatin1Char('='));
            // The first line for a name wins. The split is at the first "=", so A=B=C replaces A
            // by "B=C"; a line that starts with "=" is dropped.
            if (equals > 0 && !renames.contains(line.left(equals)))
                renames.insert(line.left(equals), line.mid(equals + 1));
        }
    }
    QStringList excluded;
    for (const QString& name : Exclude.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts))
        excluded << AsciiUpper(name);

    data::TXQuery query;
    // The false condition fetches no rows but still delivers the fields in table order.
    query.RecSQL(QStringLiteral("SELECT * FROM ") + TableName + QStringLiteral(" WHERE 1 = 2"));
    QStringList columns;
    for (int i = 0; i < query.FieldCount(); ++i) {
        const QString name = query.Fields(i).FieldName();
        if (excluded.contains(name))
            continue;
        QString text = renames.value(AsciiUpper(name));
        if (text.isEmpty())
            text = name;
        // Must come before the redenomination, which then wraps the qualified name: column A of T
        // becomes T.A, a replacement X.B stays as it is.
        if (Qualify && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char(' ')))
            text = TableName + QLatin1Char('.') + text;
        if (YTLColumns)
            text = YTLColumns->GetYTLFld(text);
        columns << text;
    }
    if (columns.isEmpty())
        return {};
    return QLatin1Char(' ') + columns.join(QLatin1Char(',')) + QLatin1Char(' ');
}

QHash<QString, QString> DefaultsForNulls(const QString& TableName)
{
    QHash<QString, QString> defaults;
    const core::TBasisClass* session = core::CurrentSession();
    // Without a session the catalogue is still asked; a session on another database gets an empty
    // map.
    if (session && session->DataBaseType() != core::TDataBaseType::dtMsSQL)
        return defaults;
    data::TXQuery query;
    query.RecSQL(core::Sql(R"(
        SELECT COLUMN_NAME, COLUMN_DEFAULT FROM INFORMATION_SCHEMA.COLUMNS
        WHERE TABLE_NAME = {table} AND IS_NULLABLE = 'YES' AND COLUMN_DEFAULT IS NOT NULL)",
                           {{"table", core::Trnk(AsciiUpper(TableName))}}));
    for (query.First(); !query.Eof(); query.Next())
        defaults.insert(AsciiUpper(query.Fields(0).AsString()), query.Fields(1).AsString());
    return defaults;
}

} // namespace transfer
