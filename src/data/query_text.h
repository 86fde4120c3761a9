// The SQL text work of a query: parameter markers, clause parsing, the no-lock hint, the statement kind, the
// currency-table rewriting, the system-database redirection and the work-place wrapping.
#pragma once

#include "data/session_link.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace data {

inline constexpr int ParameterCount = 66;
using TVrnParams = std::array<QString, ParameterCount>;

// Replaces "$n" by the quoted literal and "#n" by the bare text of parameter n, outside quoted literals.
// A "#" value is scanned again; one that reaches its own marker raises EVrnDataBaseError.
QString ExpandMarkers(const QString& sql, const TVrnParams& parameters, const std::function<QString(QString)>& quote);

enum TQueryType { qtSelect, qtInsert, qtUpdate, qtDelete };

struct TQueryResult {
    int Index = -1; // 1-based start of the clause, -1 when missing
    QString Query;
};

// The clause of that 1-based number of a statement of that kind.
TQueryResult QueryParse(const QString& sql, TQueryType kind, int clause);

// The no-lock hint of the session's database: " WITH (NOLOCK) " on SQL Server, a blank on every other.
QString NoLockHint();
// The text with the no-lock hint after its table list, on an SQL Server session.
QString SQLWithNoLock(const QString& sql);

// Whether a text is executed rather than opened for rows.
bool IsExecStatement(const QString& sql);

// The SELECT with its currency table replaced by the redenominated one, for SQL Server or Oracle.
QString RewriteCurrencyTable(const QString& sql, TDataBaseType type);
// The same for the table name of the table provider.
QString RewriteCurrencyTableName(const QString& tableName);

// Whether the statement's own table is one of the system database's tables.
bool TargetsSystemTable(const QString& sql, bool executing, const QStringList& systemTables);

// The comment that marks work-place statements, when the session's work-place system is on.
QString WorkPlaceMarker();
QString WorkPlaceSQL(bool force, bool markerOnly, const QString& statement);
// The final preparation of a statement for the provider: the work-place wrapping, then (unless plain) the
// Turkish letters as the connection expects them.
QString PrepareProviderSQL(bool workPlace, bool plain, const QString& statement);

// SQL literals through the session's dialect helpers; without a session, the SQL Server forms.
QString QuotedLiteral(const QString& text);
QString FloatLiteral(double value);
QString DateLiteral(bool withTime, platform::TDateTime date);
// A date-time literal to the millisecond that SQL Server reads the same under every date format.
QString FullDateTimeLiteral(platform::TDateTime date);
// The characters that a quoted literal of Text carries to an SQL Server, so that a literal sent as a parameter
// reaches it alike: Text with the Turkish letters replaced as PrepareProviderSQL replaces them in a statement.
QString LiteralParameterText(const QString& text);
// Upper-cases the letters a to z only, whatever the locale.
QString AsciiUpper(const QString& text);

// The statement joined with the query-information call in one block. Information is the call's first argument:
// a quoted literal, or "?" where the text goes as the block's first parameter.
QString WithQueryInfo(const QString& information, const QString& statement, TDataBaseType sessionType,
                      TDataBaseType queryType);

} // namespace data
