/*
 * Builds the text that OdbcDriver::Connect hands to the driver manager from the fields of
 * ConnectionSettings. A complete connection string among the options wins over everything else;
 * otherwise the server kind picks the Oracle or the SQL Server builder, and DB2 is refused. Both
 * builders split the server at its comma, append pairs made by ConnectionPair and finish with the
 * credentials. The functions keep no state, so the same settings give the same text.
 */
#include "platform/db/odbc_connection_string.h"

#include "platform/db/driver.h"

namespace platform::db::odbc {

namespace {

// A missing option and one of blanks alone both come back empty, so callers need a single isEmpty
// test.
QString Option(const ConnectionSettings& settings, const char* name)
{
    const auto found = settings.options.find(QString::fromLatin1(name));
    return found == settings.options.end() ? QString() : found->second.trimmed();
}

QString DriverName(const ConnectionSettings& settings)
{
    const QString named = Option(settings, DriverNameOption);
    if (!named.isEmpty())
        return named;
    return QString::fromLatin1(settings.kind == ServerKind::Oracle ? DefaultOracleDriver : DefaultSqlServerDriver);
}

// "host[,port]" split at its comma; the port is empty when none is given.
void SplitServer(const QString& server, QString& host, QString& port)
{
    const qsizetype comma = server.indexOf(QLatin1Char(','));
    host = (comma < 0 ? server : server.left(comma)).trimmed();
    port = comma < 0 ? QString() : server.mid(comma + 1).trimmed();
}

// Without a user neither pair is written, even if a password is set. A user with an empty password
// still gives "PWD=;".
void AddCredentials(QString& text, const ConnectionSettings& settings)
{
    if (settings.user.isEmpty())
        return;
    text += ConnectionPair(QStringLiteral("UID"), settings.user);
    text += ConnectionPair(QStringLiteral("PWD"), settings.password);
}

QString SqlServerString(const ConnectionSettings& settings, const QString& driver)
{
    QString host;
    QString port;
    SplitServer(settings.server, host, port);
    QString text = ConnectionPair(QStringLiteral("DRIVER"), driver);
    // The default driver takes the port as a keyword of its own; others read "host,port" as the server.
    if (driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)) {
        // "db1, 1433" becomes "SERVER=db1;PORT=1433;" here, and "SERVER=db1,1433;" in the other
        // branch.
        if (!host.isEmpty())
            text += ConnectionPair(QStringLiteral("SERVER"), host);
        if (!port.isEmpty())
            text += ConnectionPair(QStringLiteral("PORT"), port);
    } else if (!host.isEmpty()) {
        text += ConnectionPair(QStringLiteral("SERVER"), port.isEmpty() ? host : host + QLatin1Char(',') + port);
    }
    if (!settings.database.isEmpty())
        text += ConnectionPair(QStringLiteral("DATABASE"), settings.database);
    AddCredentials(text, settings);
    return text;
}

// The database of an Oracle login is its service, reached at host[:port]/service or by its alias alone.
QString OracleString(const ConnectionSettings& settings, const QString& driver)
{
    QString host;
    QString port;
    SplitServer(settings.server, host, port);
    QString target = settings.database;
    // Server "ora1,1521" with database "sales" gives "ora1:1521/sales"; without a host the target
    // stays "sales", to be resolved as an alias.
    if (!host.isEmpty())
        target = host + (port.isEmpty() ? QString() : QLatin1Char(':') + port) + QLatin1Char('/') + settings.database;
    QString text = ConnectionPair(QStringLiteral("DRIVER"), driver);
    if (!target.isEmpty())
        text += ConnectionPair(QStringLiteral("DBQ"), target);
    AddCredentials(text, settings);
    return text;
}

bool NeedsBraces(const QString& value)
{
    // front() and back() below need at least one character.
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace())
        return true;
    for (const QChar c : value)
        if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('='))
            return true;
    return false;
}

} // namespace

QString ConnectionPair(const QString& key, const QString& value)
{
    // Other values stay bare unless NeedsBraces finds a character that could end or confuse the
    // pair. The password "a;b}c" becomes "PWD={a;b}}c};", so its semicolon does not start a new
    // keyword and its brace does not close the value.
    const bool braced = key == QLatin1String("DRIVER") || NeedsBraces(value);
    if (!braced)
        return key + QLatin1Char('=') + value + QLatin1Char(';');
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    return key + QLatin1String("={") + escaped + QLatin1String("};");
}

QString DriverNameOf(const ConnectionSettings& settings)
{
    // Empty here makes the connect failure message say "through ODBC" instead of naming a driver.
    return Option(settings, ConnectionStringOption).isEmpty() ? DriverName(settings) : QString();
}

QString ConnectionString(const ConnectionSettings& settings)
{
    const QString complete = Option(settings, ConnectionStringOption);
    // Tested before the server kind, so a DB2 login that brings its own string gets past the
    // refusal below.
    if (!complete.isEmpty())
        return complete;
    if (settings.kind == ServerKind::Db2)
        throw DatabaseError({{QStringLiteral("IM002"), 0,
                              QStringLiteral("A DB2 login needs a complete ODBC connection string in the option '%1'")
                                  .arg(QString::fromLatin1(ConnectionStringOption)),
                              16}});
    const QString driver = DriverName(settings);
    return settings.kind == ServerKind::Oracle ? OracleString(settings, driver) : SqlServerString(settings, driver);
}

} // namespace platform::db::odbc
