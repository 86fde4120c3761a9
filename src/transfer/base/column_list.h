// The column list of a table for INSERT ... SELECT copies, with columns left out, renamed, qualified and
// redenominated, so that the INSERT list and the SELECT list come out in the same order.
#pragma once

#include <QHash>
#include <QString>

namespace transfer {

class TYTLColumn;

// The columns of TableName in table order, without those named in Exclude (names separated by commas or blanks);
// RenameMap holds lines NAME=EXPRESSION that replace a column; with Qualify a text without "." or blank gets
// TableName and "." before it; YTLColumns, when given, redenominates. Empty, or the list with one blank on
// each side.
QString KolonListesi(const QString& TableName, const QString& Exclude, bool Qualify, const QString& RenameMap = {},
                     const TYTLColumn* YTLColumns = nullptr);

// The defaults of TableName's nullable columns that have one, by column name, as SQL expressions: a copy that writes
// set-based gives them where the source holds NULL, as a row copied field by field (which leaves a NULL unset) gets
// them. Empty where the database has no standard catalogue views (Oracle).
QHash<QString, QString> DefaultsForNulls(const QString& TableName);

} // namespace transfer
