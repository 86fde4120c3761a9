// Small SQL pieces that the transfers share: a comparison with a value or NULL, the NULL replacement of the
// session's database, batched IN lists and the statement that opens a query's connection.
#pragma once

#include "core/sql_template.h"

#include <QString>

namespace data {
class TXQuery;
}

namespace transfer {

// An IN list holds at most this many values, as Oracle requires; one statement at most ten such groups.
constexpr int InListGroupSize = 1000;
constexpr int InListBatchSize = 10000;

// " = 'Value' " for a value that is not blank after trimming, " is null " otherwise.
QString EqualOrIsNull(const QString& Value);
// " IsNull(A, B) " on MS SQL, " NVL(A, B) " on any other database.
QString IsNullExpr(const QString& A, const QString& B);
// Appends value Index (0-based over all Count values) to the batched IN condition on FieldName in Query's SQL:
// a group opens at every thousandth value, with "OR " unless it starts a batch of ten thousand.
void InListesiEkle(int Index, const QString& FieldName, const QString& Value, data::TXQuery& Query, int Count);
// Statements are written whole with {name} placeholders.
using core::Sql;
// Opens a one-row statement so that the query's connection is open before a transaction starts on it.
void OpenTransacQuery(data::TXQuery& Q);

} // namespace transfer
