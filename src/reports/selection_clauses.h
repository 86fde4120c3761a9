// The selection and the break order of a list report, from its keyed arrays into its query's SQL: the WHERE
// part of the condition slots (with record hashtag filters) and the ORDER BY part of the break fields.
#pragma once

#include <QString>
#include <functional>

namespace data {
class TXQuery;
}

namespace reports {

class TVrnArray;

// The identifiers of the arrays that hold a report's selection and breaks.
namespace ArrayId {
constexpr int BreakInfo = 1;
constexpr int BreakOrderInfo = 3;
constexpr int OrderSum = 4;
constexpr int SelectInfo = 5;
constexpr int SelectTypeInfo = 6;
constexpr int SelectInfoDetail = 7;
constexpr int SelectInfoAndOr = 8;
constexpr int SelectInfoNot = 9;
constexpr int ColumnNames = 10;
constexpr int ColumnDataTypes = 11;
constexpr int SahaBaslik = 12;
constexpr int ColWidthArr = 13;
constexpr int ExceptionalColumns = 14;
constexpr int DegisenSaha = 15;
constexpr int Reset_Deger = 18;
constexpr int Toplam = 19;
constexpr int Toplam_Genel = 20;
constexpr int KaySay = 21;
constexpr int Parantezler = 22;
constexpr int QJDOlcek = 23;
constexpr int QJDKolon = 24;
constexpr int StQueryViewName = 25;
constexpr int TagFieldIndex = 26;
} // namespace ArrayId

// The number of condition slots and the code of an empty one.
constexpr int SelectionSlots = 250;
constexpr int NoValue = 255;
// The operator code of a record hashtag filter.
constexpr int HashtagOperator = 'c';

// The condition of a hashtag filter for a view's records tagged with `tag` (an SQL literal); "1=1" when the view
// has no mapping row. Raises what the database raises.
QString HashtagCondition(const QString& ViewName, const QString& Tag);

// The SQL with the selection's WHERE part appended; unchanged when no slot is filled. `hashtag` makes the
// condition of a hashtag filter (HashtagCondition by default).
QString BuildSelectionWhere(const QString& sql, TVrnArray& RaporData,
                            const std::function<QString(const QString&, const QString&)>& hashtag = HashtagCondition);
// The SQL with the break fields added to its ORDER BY part.
QString BuildBreakOrderBy(const QString& sql, TVrnArray& RaporData);

void SetWhereClausePrm(data::TXQuery& Query, TVrnArray& RaporData);
void SetOrderByClausePrm(data::TXQuery& Query, TVrnArray& RaporData);

} // namespace reports
