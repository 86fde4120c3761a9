// The selection and order clauses of list reports.
#include "reports/selection_clauses.h"

#include "core/field_types.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_text.h"
#include "reports/vrn_array.h"

#include <QRegularExpression>
#include <QStringList>

namespace reports {

namespace {

using platform::Variant;

// Bracket entries: their code from 250 and their text.
constexpr int FirstBracket = 250;
// Indexed by code minus 250, so the order is fixed: 250 closes, 251 to 254 open. Code 255 is
// NoValue and must stay outside the table.
const QString Brackets[] = {QStringLiteral(" ) "), QStringLiteral(" Not ( "), QStringLiteral(" Or ( "),
                            QStringLiteral(" And ( "), QStringLiteral(" ( ")};
constexpr int ConditionSlot = 249;

// Codes 0 and 7 give the same sign but differ in ConditionText, where 7 always lets NULL through
// and 0 does so only for the empty value. A code not listed gives an empty text.
QString OperatorText(int op)
{
    switch (op) {
    case 0:
    case 7: return QStringLiteral(" = ");
    case 1: return QStringLiteral(" < ");
    case 2: return QStringLiteral(" <= ");
    case 3: return QStringLiteral(" > ");
    case 4: return QStringLiteral(" >= ");
    case 5: return QStringLiteral(" BETWEEN ");
    case 6: return QStringLiteral(" LIKE ");
    case 8: return QStringLiteral(" <> ");
    case 10: return QStringLiteral(" IN ");
    default: return {};
    }
}

bool IsOracle()
{
    const core::TBasisClass* session = core::CurrentSession();
    // Without a session the answer is false, and HashtagCondition then writes the TOP 1 form.
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// Builds one condition in its own parentheses, so it can be joined by And or OR without changing
// its meaning. The value is inserted as stored and must already be SQL text.
QString ConditionText(TVrnArray& data, int slot, const std::function<QString(const QString&, const QString&)>& hashtag)
{
    const int field = static_cast<int>(data.GetVal1(ArrayId::SelectInfo, slot).ToInt());
    int op = static_cast<int>(data.GetVal1(ArrayId::SelectTypeInfo, slot).ToInt());
    const QString value = data.GetVal1(ArrayId::SelectInfoDetail, slot).ToString();
    if (op == HashtagOperator) {
        const QString view = data.GetVal1(ArrayId::StQueryViewName, 0).ToString();
        if (!view.isEmpty() && !value.isEmpty()) {
            try {
                // The hashtag condition replaces the whole text, so the negation and NULL handling
                // below do not apply to it.
                return hashtag(view, value);
            } catch (...) {
                // No hashtag filter then: the slot is an ordinary condition.
            }
        }
    }
    QString text = QStringLiteral("(");
    bool negated = false;
    // The flag reads the other way round from its name: true leaves the condition as it is, false
    // negates it. A negated equality becomes " <> ", other operators are wrapped in " Not ( )".
    if (!data.GetVal1(ArrayId::SelectInfoNot, slot).ToBool()) {
        if (op == 0 || op == 8) {
            op = 8;
        } else {
            text += QStringLiteral(" Not (");
            negated = true;
        }
    }
    const QString column = data.GetVal1(ArrayId::ColumnNames, field).ToString();
    text += column + QLatin1Char(' ');
    if (op == 10) {
        text += QStringLiteral(" IN ") + core::WrapInParens(value);
    } else {
        text += OperatorText(op) + value;
        const auto type = static_cast<core::TFieldType>(data.GetVal1(ArrayId::ColumnDataTypes, field).ToInt());
        const QString empty = core::DBEmptyValue(type, false).trimmed();
        // A BETWEEN value holds both bounds in one text. For "1 And 9" the separator is found at
        // 1, so the bounds are "1" and, from position 6, "9".
        const int and_ = value.indexOf(QLatin1String(" And "), 0, Qt::CaseInsensitive);
        const QString first = and_ < 0 ? value : value.left(and_);
        const QString second = and_ < 0 ? QString() : value.mid(and_ + 5);
        bool orNull = false;
        // A comparison with NULL is not true in SQL, so rows without a value would drop out.
        // Below, below or equal, code 7 and unequal always accept NULL; BETWEEN does when either
        // bound is the type's empty value, equality and LIKE when their value is. Above, and above
        // or equal, never do.
        if (op == 1 || op == 2 || op == 7 || op == 8)
            orNull = true;
        else if (op == 5)
            orNull = first.trimmed() == empty || second.trimmed() == empty;
        else if (op == 0 || op == 6 || op > 8)
            orNull = first.trimmed() == empty;
        if (orNull)
            text += QStringLiteral(" OR ") + column + QStringLiteral(" IS NULL ");
    }
    // The IS NULL part is inside this parenthesis, so a negated condition turns it round as well:
    // Not (X < 5 OR X IS NULL) leaves NULL rows out.
    if (negated)
        text += QLatin1Char(')');
    return text + QLatin1Char(')');
}

// Whether `name` occurs in `text` as a whole name, not inside a longer one.
bool HasWholeName(const QString& text, const QString& name)
{
    if (name.isEmpty())
        return false;
    // The character class has capitals only, so both texts must arrive in upper case, as
    // BuildBreakOrderBy passes them. KOD is found in "S.KOD", because a dot is not part of a name
    // here.
    const QRegularExpression whole(
        QStringLiteral("(?<![A-Z0-9_$#@])%1(?![A-Z0-9_$#@])").arg(QRegularExpression::escape(name)));
    return whole.match(text).hasMatch();
}

} // namespace

// Reads the view's key columns from the mapping table and compares the key built from them with
// the data tagged in HASHTAG. The report's query must know the view under this very name, since
// the columns are prefixed with it.
QString HashtagCondition(const QString& ViewName, const QString& Tag)
{
    QString result = QStringLiteral("1=1");
    const bool oracle = IsOracle();
    data::TXQuery query;
    query.AddSQL(QStringLiteral("SELECT ") + (oracle ? QString() : QStringLiteral("TOP 1")) +
                 QStringLiteral(" * FROM HASHTAGTABLEVIEW_MAPPING TTV"));
    query.AddSQL(QStringLiteral("WHERE TTV.VIEWNAME=") + core::Trnk(ViewName));
    if (oracle)
        query.AddSQL(QStringLiteral(" AND ROWNUM=1"));
    query.Open();
    if (query.Eof())
        return result;
    QString key = ViewName + QLatin1Char('.') + query.FieldByName(QStringLiteral("COLUMN1")).AsString();
    // Up to six columns form the key and the first blank one ends it. For view V with columns A
    // and B the key is V.A+'#$$#'+V.B.
    for (int i = 2; i <= 6; ++i) {
        const QString column = query.FieldByName(QStringLiteral("COLUMN%1").arg(i)).AsString();
        if (column.trimmed().isEmpty())
            break;
        key += QStringLiteral("+'#$$#'+") + ViewName + QLatin1Char('.') + column;
    }
    return key +
           QStringLiteral(" IN (SELECT HT.TAGGEDDATA FROM HASHTAG HT INNER JOIN HASHTAGTRATABLEVIEW TV ON "
                          "TV.TAGTRAID=HT.TAGTRAID WHERE HT.TAGTYPE='D' AND HT.TAG = ") +
           Tag + QStringLiteral(" AND TV.VIEWNAME=") + core::Trnk(ViewName) + QStringLiteral(" )");
}

QString BuildSelectionWhere(const QString& sql, TVrnArray& data,
                            const std::function<QString(const QString&, const QString&)>& hashtag)
{
    QStringList lines;
    bool afterOpening = false;
    for (int slot = 0; slot < SelectionSlots; ++slot) {
        const int bracket = static_cast<int>(data.GetVal1(ArrayId::Parantezler, slot).ToInt());
        if (bracket >= FirstBracket && bracket < FirstBracket + 5) {
            lines << Brackets[bracket - FirstBracket];
            // After an opening bracket the next condition takes no joiner, since the bracket text
            // brings its own; after a closing one it does. The slots condition, 253, condition,
            // 250 give "a And ( b )".
            afterOpening = bracket != FirstBracket;
            continue;
        }
        if (bracket != ConditionSlot && bracket != NoValue && bracket > ConditionSlot)
            continue;
        // An empty slot is passed over without touching `afterOpening`, so gaps between filled
        // slots do not affect the joiners.
        if (data.GetVal1(ArrayId::SelectInfo, slot).ToInt() == NoValue)
            continue;
        // The first entry has no joiner, whatever its slot: a clause never begins with And or OR.
        if (!lines.isEmpty() && !afterOpening)
            lines << (data.GetVal1(ArrayId::SelectInfoAndOr, slot).ToBool() ? QStringLiteral(" And ")
                                                                            : QStringLiteral(" OR "));
        lines << ConditionText(data, slot, hashtag);
        afterOpening = false;
    }
    if (lines.isEmpty())
        return sql;
    QString body;
    for (const QString& line : lines)
        body += line + QLatin1Char('\n');
    // The parentheses keep an OR of the selection from widening the query's own conditions: "x And
    // ( a OR b )" still demands x.
    if (sql.toUpper().contains(QLatin1String("WHERE")))
        return sql + QStringLiteral("\n And ( ") + body + QStringLiteral(" ) ");
    return sql + QStringLiteral("\nWHERE ") + body;
}

// Adds up to three break fields, ending at the first empty level. Texts and separators are
// collected as separate lines, so that a separator can be blanked afterwards by its position.
QString BuildBreakOrderBy(const QString& sql, TVrnArray& data)
{
    QStringList lines = sql.split(QLatin1Char('\n'));
    const data::TQueryResult order = data::QueryParse(sql, data::qtSelect, 6);
    const QString existing = order.Index > 0 ? order.Query.toUpper() : QString();
    const auto levelField = [&](int level) { return data.GetVal1(ArrayId::BreakInfo, level).ToInt(); };
    if (levelField(0) != NoValue)
        lines << (order.Index > 0 ? QStringLiteral(",") : QStringLiteral("ORDER BY "));
    for (int level = 0; level <= 2 && levelField(level) != NoValue; ++level) {
        const QString stored = data.GetVal1(ArrayId::ColumnNames, static_cast<int>(levelField(level))).ToString();
        QString name = stored.toUpper();
        // The table prefix is dropped for the comparison only, S.KOD being looked for as KOD; the
        // stored name goes into the SQL.
        if (const int dot = name.indexOf(QLatin1Char('.')); dot >= 0)
            name = name.mid(dot + 1);
        // Left out only when the column is already there as a whole name (KOD is not in STOK_KOD).
        if (!HasWholeName(existing, name.trimmed())) {
            lines << stored;
            lines << (data.GetVal1(ArrayId::BreakOrderInfo, level).ToBool() ? QStringLiteral(" ASC")
                                                                            : QStringLiteral(" DESC"));
        }
        // Written whenever another level follows, even if this level's column was left out; the
        // loop below removes the surplus.
        if (level < 2 && levelField(level + 1) != NoValue)
            lines << QStringLiteral(",");
    }
    // A separator left at the end, or one before another, goes.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i] != u",")
            continue;
        const bool last = i == lines.size() - 1;
        // With level 0 left out and level 1 added, the lines end in ",", ",", the name and its
        // direction. Going backwards, the second comma stays and the first is cleared.
        const bool doubled = !last && lines[i + 1] == u",";
        const bool afterStart = i > 0 && (lines[i - 1] == u"ORDER BY " || lines[i - 1] == u",");
        if (last || doubled || (afterStart && lines[i - 1] == u"ORDER BY "))
            lines[i].clear();
    }
    if (!lines.isEmpty() && lines.back() == u"ORDER BY ")
        lines.back().clear();
    return lines.join(QLatin1Char('\n'));
}

// Appends at the end of the SQL, so it has to run before SetOrderByClausePrm, and once per query
// text: a second call would add the selection again.
void SetWhereClausePrm(data::TXQuery& Query, TVrnArray& RaporData)
{
    Query.SetSQL(BuildSelectionWhere(Query.SQL(), RaporData));
}

void SetOrderByClausePrm(data::TXQuery& Query, TVrnArray& RaporData)
{
    Query.SetSQL(BuildBreakOrderBy(Query.SQL(), RaporData));
}

} // namespace reports
