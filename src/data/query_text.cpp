/*
 * Builds and rewrites SQL as plain text before it is sent. QueryParse finds a clause by its
 * keywords, and the table hint, the currency table rewrite and the system table test all rest on
 * the position and text it returns. Literals, character conversion and several rewrites follow the
 * current session; the literal functions have a plain form for when there is none. Statements are
 * finished by PrepareProviderSQL, which first lets WorkPlaceSQL add the lock timeout or the
 * marker, and WithQueryInfo joins a statement with its information call in one block.
 */
#include "data/query_text.h"

#include "data/exceptions.h"

#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace data {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString WorkPlaceComment = QStringLiteral("/* VORELK_WORKPLACE_SYSTEM */");
const QString LockTimeout = QStringLiteral("SET LOCK_TIMEOUT 1000000;");

bool IsMarker(QChar ch)
{
    return ch == QLatin1Char('#') || ch == QLatin1Char('$');
}

// A region of the text that came from a "#" value, so that a value reaching its own marker is found.
struct Expansion {
    // The position just after the inserted value. It moves whenever a later replacement inside the
    // value changes its length.
    qsizetype end;
    int parameter;
};

// Lists a statement's clause keywords in the order they are written; QueryParse counts them from
// 1. The blanks belong to the keywords, so " FROM " does not match inside a longer name.
const char* const* Keywords(TQueryType kind, int& count)
{
    static const char* const select[] = {"SELECT ", " FROM ", " WHERE ", " GROUP ", " HAVING ", " ORDER "};
    static const char* const insert[] = {"INSERT ", " INTO ", " VALUES "};
    static const char* const update[] = {"UPDATE ", " SET ", " WHERE "};
    static const char* const remove[] = {"DELETE ", " FROM ", " WHERE "};
    switch (kind) {
    case qtSelect: count = 6; return select;
    case qtInsert: count = 3; return insert;
    case qtUpdate: count = 3; return update;
    case qtDelete: count = 3; return remove;
    }
    count = 0;
    return nullptr;
}

bool IsWordChar(QChar ch)
{
    return ch.isLetterOrNumber() || ch == QLatin1Char('_') || ch == QLatin1Char('@') || ch == QLatin1Char('#') ||
           ch == QLatin1Char('$');
}

// The words of a statement outside literals, quoted or bracketed names and comments, upper-cased.
QStringList CodeWords(const QString& sql)
{
    const QString text = AsciiUpper(sql);
    QStringList words;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            words << word;
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('[')) {
            flush();
            const QChar close = ch == QLatin1Char('[') ? QLatin1Char(']') : ch;
            const qsizetype end = text.indexOf(close, i + 1);
            // Stops on the closing character, which the loop's own step then passes; without one
            // the rest of the text is skipped. A doubled quote reads as two literals side by side
            // and yields no word. "SELECT 'INTO' FROM [VIEW]" gives SELECT and FROM.
            i = end < 0 ? text.size() : end;
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            flush();
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? text.size() : end;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            flush();
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 1;
        } else if (IsWordChar(ch)) {
            word += ch;
        } else {
            flush();
        }
    }
    flush();
    return words;
}

bool IsFromSeparator(QChar ch)
{
    return ch == QLatin1Char(' ') || ch == QLatin1Char(',') || ch == QLatin1Char('.') || ch == QLatin1Char('\r') ||
           ch == QLatin1Char('\n') || ch == QLatin1Char('\t');
}

// Whether the word after a table name is its alias rather than what follows the table.
bool IsAlias(const QString& word)
{
    // These words can follow a table directly without naming it. AS is not among them, so "DOVIZ
    // AS D" counts as having an alias, while an empty word does not.
    static const QStringList notAliases{
        QStringLiteral("WHERE"), QStringLiteral("INNER"), QStringLiteral("LEFT"),   QStringLiteral("RIGHT"),
        QStringLiteral("FULL"),  QStringLiteral("CROSS"), QStringLiteral("OUTER"),  QStringLiteral("JOIN"),
        QStringLiteral("ON"),    QStringLiteral("GROUP"), QStringLiteral("ORDER"),  QStringLiteral("HAVING"),
        QStringLiteral("UNION"), QStringLiteral("WITH"),  QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT")};
    return !word.isEmpty() && !notAliases.contains(AsciiUpper(word));
}

} // namespace

// Changes only a to z, one character for one, whatever the locale. Positions found in the result
// therefore hold in the original text too, which QueryParse and its callers depend on.
QString AsciiUpper(const QString& text)
{
    const auto lower = [](QChar ch) { return ch >= QLatin1Char('a') && ch <= QLatin1Char('z'); };
    const auto first = std::find_if(text.cbegin(), text.cend(), lower);
    // A text without a small letter is shared as it is, not copied.
    if (first == text.cend())
        return text;
    QString result = text;
    for (auto it = result.begin() + (first - text.cbegin()); it != result.end(); ++it)
        if (lower(*it))
            *it = QChar(it->unicode() - 'a' + 'A');
    return result;
}

QString QuotedLiteral(const QString& text)
{
    if (const auto* session = Session())
        return session->Trnk(text);
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString LiteralParameterText(const QString& text)
{
    const auto* session = Session();
    if (!session || !session->DBTurkishReplacementOn())
        return text;
    // Between quotes, so that the replacement's trimming leaves the text's own blanks alone.
    const QString quoted = session->WideToDBTurkish(QLatin1Char('\'') + text + QLatin1Char('\''));
    // Takes off the two quotes that were added only for the conversion.
    return quoted.mid(1, quoted.size() - 2);
}

QString FloatLiteral(double value)
{
    if (const auto* session = Session())
        return session->DBFloatStr(value);
    // Ten decimals, then the trailing zeros and a point left bare are removed: 12.5 passes through
    // "12.5000000000" back to "12.5", and 100 keeps its own zeros because the match must start at
    // the point.
    return QString::number(value, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

QString DateLiteral(bool withTime, platform::TDateTime date)
{
    if (const auto* session = Session())
        return session->DBDateLiteral(withTime, date);
    // Without the time the literal still has a time part, set to midnight.
    return FullDateTimeLiteral(withTime ? date : date.DatePart());
}

QString FullDateTimeLiteral(platform::TDateTime date)
{
    return QLatin1Char('\'') + date.ToQDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QLatin1Char('\'');
}

// Fills in "$n" and "#n", where n is one digit, so "#12" is parameter 1 followed by a 2. A "$"
// value goes through quote and is not looked at again; a "#" value is inserted as it is and read
// again, so markers inside it are filled in too. Markers inside quoted literals stay as they are.
QString ExpandMarkers(const QString& sql, const TVrnParams& parameters, const std::function<QString(QString)>& quote)
{
    if (!sql.contains(QLatin1Char('#')) && !sql.contains(QLatin1Char('$')))
        return sql;
    QString text = sql;
    std::vector<Expansion> expansions;
    bool inLiteral = false;
    qsizetype i = 0;
    while (i < text.size()) {
        // Inserted values nest, so the innermost one is last and ends first. Once its end is
        // passed, the same parameter may be used again.
        while (!expansions.empty() && expansions.back().end <= i)
            expansions.pop_back();
        const QChar ch = text[i];
        if (ch == QLatin1Char('\'')) {
            inLiteral = !inLiteral;
            ++i;
            continue;
        }
        // isDigit also accepts digits of other scripts; the limit of 128 keeps the number below
        // within 0 to 9.
        const bool marker =
            !inLiteral && IsMarker(ch) && i + 1 < text.size() && text[i + 1].isDigit() && text[i + 1].unicode() < 128;
        if (!marker) {
            ++i;
            continue;
        }
        const int number = text[i + 1].unicode() - '0';
        if (ch == QLatin1Char('$')) {
            const QString literal = quote(parameters[static_cast<std::size_t>(number)]);
            text.replace(i, 2, literal);
            // The two characters of the marker give way to the literal, so each value still being
            // read grows or shrinks with it: a literal of 5 characters moves the ends by 3.
            for (auto& expansion : expansions)
                expansion.end += literal.size() - 2;
            i += literal.size();
            continue;
        }
        // Still being inside the value of the same parameter means that it refers to itself,
        // directly or through another one. Without this test the text would grow without end.
        for (const auto& expansion : expansions)
            if (expansion.parameter == number)
                throw EVrnDataBaseError(
                    QStringLiteral("The value of parameter #%1 refers to itself and cannot be filled in.").arg(number));
        const QString& value = parameters[static_cast<std::size_t>(number)];
        text.replace(i, 2, value);
        for (auto& expansion : expansions)
            expansion.end += value.size() - 2;
        // The position stays at the start of the value, so that the value is read next. An empty
        // value ends where it starts and is dropped on the next turn.
        expansions.push_back({i + value.size(), number});
    }
    return text;
}

// Returns the text of one clause and its position counted from 1. For "select A from T where X=1"
// and clause 2, " FROM " is found at 8 and the clause starts at 14, so Index is 15 and Query is
// "T". Callers take a negative Index to mean that the clause was not found.
TQueryResult QueryParse(const QString& sql, TQueryType kind, int clause)
{
    TQueryResult result;
    if (sql.trimmed().isEmpty())
        return result;
    QString upper = AsciiUpper(sql);
    // Line breaks and tabs become blanks one for one, so the keywords match across lines and the
    // positions still fit the original text.
    for (auto& ch : upper)
        if (ch.unicode() >= 1 && ch.unicode() <= 31)
            ch = QLatin1Char(' ');
    int count = 0;
    const char* const* keywords = Keywords(kind, count);
    if (clause < 1 || clause > count)
        return result;
    const qsizetype found = upper.indexOf(QLatin1String(keywords[clause - 1]));
    if (found < 0)
        return result;
    qsizetype start = found;
    while (start < upper.size() && upper[start] == QLatin1Char(' '))
        ++start;
    while (start < upper.size() && upper[start] != QLatin1Char(' '))
        ++start;
    while (start < upper.size() && upper[start] == QLatin1Char(' '))
        ++start;
    qsizetype end = upper.size();
    // The clause ends at the next keyword that is present; those that are absent are passed over,
    // so without a WHERE it may end at GROUP or ORDER, or at the end of the text.
    for (int next = clause; next < count; ++next) {
        const qsizetype at = upper.indexOf(QLatin1String(keywords[next]));
        if (at >= 0) {
            end = at;
            break;
        }
    }
    result.Index = static_cast<int>(start) + 1;
    QString text = end > start ? sql.mid(start, end - start).trimmed() : QString();
    const qsizetype hint = AsciiUpper(text).indexOf(QLatin1String(" WITH (NOLOCK)"));
    if (hint >= 0)
        text = text.left(hint);
    result.Query = text;
    return result;
}

QString NoLockHint()
{
    const auto* session = Session();
    return session && session->DataBaseType() == dtMsSQL ? QStringLiteral(" WITH (NOLOCK) ") : QStringLiteral(" ");
}

QString SQLWithNoLock(const QString& sql)
{
    const auto* session = Session();
    if (!session || session->DataBaseType() != dtMsSQL || sql.trimmed().isEmpty())
        return sql;
    const QString upper = AsciiUpper(sql);
    if (!upper.contains(QLatin1String("SELECT")) || !upper.contains(QLatin1String("FROM")))
        return sql;
    const TQueryResult from = QueryParse(sql, qtSelect, 2);
    if (from.Index < 0 || from.Query.trimmed().isEmpty())
        return sql;
    QString result = sql;
    // Index counts from 1, hence the minus one. The clause text starts on a character that is not
    // blank, so adding its length gives the place just behind it: 15 - 1 + 1 for the example at
    // QueryParse.
    result.insert(from.Index - 1 + from.Query.size(), QStringLiteral(" WITH (NOLOCK) "));
    return result;
}

// A text without SELECT is always executed. Otherwise one of the word pairs decides, so "INSERT
// INTO T SELECT A FROM S" is executed and a plain query is not.
bool IsExecStatement(const QString& sql)
{
    const QString upper = AsciiUpper(sql);
    if (!upper.contains(QLatin1String("SELECT")))
        return true;
    const auto pairs = [](const auto& holds) {
        return (holds("CREATE") && holds("TRIGGER")) || (holds("CREATE") && holds("VIEW")) ||
               (holds("INSERT") && holds("INTO")) || (holds("CREATE") && holds("PROCEDURE"));
    };
    if (upper.trimmed().startsWith(QLatin1String("SELECT"))) {
        // A query's literals and names may hold these words; only the statement's own words count.
        const QStringList words = CodeWords(sql);
        return pairs([&words](const char* word) { return words.contains(QLatin1String(word)); });
    }
    return pairs([&upper](const char* word) { return upper.contains(QLatin1String(word)); });
}

QString RewriteCurrencyTable(const QString& sql, TDataBaseType type)
{
    if (type != dtMsSQL && type != dtOracle)
        return sql;
    const TQueryResult from = QueryParse(sql, qtSelect, 2);
    if (from.Index < 0 || !from.Query.contains(QLatin1String("DOVIZ"), Qt::CaseInsensitive))
        return sql;
    QString clause = from.Query;
    const QString upper = AsciiUpper(clause);
    // The table is the whole word DOVIZ; YTLDOVIZ or DOVIZKUR are other tables.
    qsizetype at = -1;
    for (qsizetype found = upper.indexOf(QLatin1String("DOVIZ")); found >= 0;
         found = upper.indexOf(QLatin1String("DOVIZ"), found + 1)) {
        const bool startsWord = found == 0 || IsFromSeparator(upper[found - 1]);
        const qsizetype after = found + 5;
        const bool endsWord =
            after >= upper.size() || IsFromSeparator(upper[after]) || upper[after] == QLatin1Char(')');
        if (startsWord && endsWord) {
            at = found;
            break;
        }
    }
    if (at < 0)
        return sql;
    qsizetype next = at + 5;
    while (next < clause.size() && clause[next].isSpace())
        ++next;
    qsizetype wordEnd = next;
    while (wordEnd < clause.size() && IsWordChar(clause[wordEnd]))
        ++wordEnd;
    const bool hasAlias = IsAlias(clause.mid(next, wordEnd - next));
    QString replacement = QStringLiteral("YTLDOVIZ");
    // The old name becomes the alias, so that columns written as DOVIZ.X elsewhere in the
    // statement still resolve. Oracle does not accept AS before a table alias.
    if (!hasAlias)
        replacement += type == dtMsSQL ? QStringLiteral(" AS DOVIZ") : QStringLiteral(" DOVIZ");
    clause.replace(at, 5, replacement);
    QString result = sql;
    // Replaces the clause by its old length; the new text is longer.
    result.replace(from.Index - 1, from.Query.size(), clause);
    return result;
}

QString RewriteCurrencyTableName(const QString& tableName)
{
    return tableName.trimmed().compare(QLatin1String("DOVIZ"), Qt::CaseInsensitive) == 0 ? QStringLiteral("YTLDOVIZ")
                                                                                         : tableName;
}

// Tells whether the statement's target is exactly one of the given tables. The names must be in
// capitals, since they are compared with upper-cased text. The plain search comes first and spares
// most of the parsing for texts that mention none of them.
bool TargetsSystemTable(const QString& sql, bool executing, const QStringList& systemTables)
{
    if (sql.trimmed().isEmpty())
        return false;
    const QString upper = AsciiUpper(sql);
    bool named = false;
    for (const auto& table : systemTables)
        named = named || upper.contains(table);
    if (!named)
        return false;
    TQueryResult target = QueryParse(sql, qtInsert, 2);
    if (target.Index < 0 && !executing)
        target = QueryParse(sql, qtSelect, 2);
    if (target.Index < 0)
        target = QueryParse(sql, qtUpdate, 1);
    if (target.Index < 0)
        target = QueryParse(sql, qtDelete, 2);
    return target.Index >= 0 && systemTables.contains(AsciiUpper(target.Query.trimmed()));
}

QString WorkPlaceMarker()
{
    const auto* session = Session();
    return session && session->WorkPlaceVarMi() ? CrLf + WorkPlaceComment + CrLf : QString();
}

QString WorkPlaceSQL(bool force, bool markerOnly, const QString& statement)
{
    // A statement that already starts its own timeout is returned as it is, so wrapping twice does
    // no harm. Unless forced, only statements that carry the marker are wrapped.
    if ((!force && !statement.contains(WorkPlaceComment)) || statement.contains(LockTimeout + CrLf))
        return statement;
    if (markerOnly)
        return statement.contains(WorkPlaceComment) ? statement : WorkPlaceComment + CrLf + statement;
    // The setting lasts for the connection, not for the statement, so it is put back to -1,
    // waiting without limit, at the end.
    return LockTimeout + CrLf + statement + CrLf + QStringLiteral("SET LOCK_TIMEOUT -1;") + CrLf;
}

// A plain statement gets at most the marker and is trimmed, but its characters are not converted;
// the conversion also needs a session.
QString PrepareProviderSQL(bool workPlace, bool plain, const QString& statement)
{
    const QString wrapped = WorkPlaceSQL(workPlace, plain, statement);
    const auto* session = Session();
    if (plain || !session)
        return wrapped.trimmed();
    return session->WideToDBTurkish(wrapped);
}

// The session's type decides how the call is written, the query's type how the block ends. The
// information goes into the call without quoting, so it must arrive as a finished SQL expression.
QString WithQueryInfo(const QString& information, const QString& statement, TDataBaseType sessionType,
                      TDataBaseType queryType)
{
    const QString call = sessionType == dtMsSQL
                             ? QStringLiteral("EXEC ZQK_SETQUERYINFO ") + information + QStringLiteral(",") +
                                   QStringLiteral("NULL ") + QStringLiteral(" ") + CrLf
                             : CrLf + QStringLiteral("ZQK_SETQUERYINFO(") + information + QStringLiteral(",") +
                                   QStringLiteral("NULL ") + QStringLiteral(") ") + CrLf;
    QString block = QStringLiteral("BEGIN ") + CrLf;
    for (const QString& part : {call, statement}) {
        const QString trimmed = part.trimmed();
        // Each part ends in exactly one added or existing semicolon: "Update T Set A = 1" gets
        // one, and a statement that already ends in one is left alone.
        block += trimmed + (trimmed.endsWith(QLatin1Char(';')) ? QString() : QStringLiteral(";")) + CrLf;
    }
    block += QStringLiteral(" END");
    if (queryType == dtOracle)
        block += QStringLiteral(";");
    return block;
}

} // namespace data
