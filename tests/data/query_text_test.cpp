/*
 * Checks helpers that rewrite SQL as plain text, comparing whole returned strings, spaces and line
 * breaks included, without running anything on a server. Where a test walks a table of cases, the
 * input is added to the failure message to show which case broke. The no-lock test alone installs
 * a session, because SQLWithNoLock is given no database type and follows the current session,
 * whereas RewriteCurrencyTable takes the type as an argument.
 */
#include "data/exceptions.h"
#include "data/query_text.h"
#include "support/fake_session.h"

#include <gtest/gtest.h>

namespace {

using namespace data;

// Handed to ExpandMarkers as the quoting for $ markers: O'Neil becomes 'O''Neil'. The text is
// copied first because QString::replace changes the string it is called on.
QString Quote(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

TEST(QueryText, FillsMarkersOutsideLiterals)
{
    TVrnParams parameters;
    parameters[0] = QStringLiteral("O'Neil");
    parameters[1] = QStringLiteral("12.5");
    // A # value is scanned for markers again, so #2 becomes #1 + 1 and then 12.5 + 1. A marker has
    // one digit: #10 is #1 followed by a plain 0, hence 12.50.
    parameters[2] = QStringLiteral("#1 + 1");
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"WHERE A = $0 AND B = #1", "WHERE A = 'O''Neil' AND B = 12.5"},
        {"WHERE A = '#1' AND B = $x", "WHERE A = '#1' AND B = $x"},
        {"WHERE B = #10", "WHERE B = 12.50"},
        {"WHERE B = #2", "WHERE B = 12.5 + 1"},
        {"WHERE A = $0 + '$0'", "WHERE A = 'O''Neil' + '$0'"},
        {"no markers", "no markers"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ExpandMarkers(QString::fromUtf8(text), parameters, Quote), QString::fromUtf8(expected)) << text;
}

TEST(QueryText, RefusesAHashValueThatReachesItsOwnMarker)
{
    TVrnParams parameters;
    parameters[0] = QStringLiteral("#1");
    // #0 leads to #1 and #1 back to #0, so expanding them would never end.
    parameters[1] = QStringLiteral("(#0)");
    EXPECT_THROW(ExpandMarkers(QStringLiteral("SELECT #0"), parameters, Quote), EVrnDataBaseError);
    parameters[3] = QStringLiteral("A = #3");
    EXPECT_THROW(ExpandMarkers(QStringLiteral("SELECT #3"), parameters, Quote), EVrnDataBaseError);
}

TEST(QueryText, ParsesClausesInTheirOwnCase)
{
    const QString sql = QStringLiteral("select a, b from Stok_Kart order by a");
    const auto from = QueryParse(sql, qtSelect, 2);
    EXPECT_EQ(from.Query, QStringLiteral("Stok_Kart"));
    // Index counts from 1: the table name starts at offset 17, so 18 is expected. A clause that is
    // absent gives -1.
    EXPECT_EQ(from.Index, sql.indexOf(QLatin1String("Stok_Kart")) + 1);
    EXPECT_EQ(QueryParse(sql, qtSelect, 3).Index, -1);
    EXPECT_EQ(QueryParse(QStringLiteral("UPDATE T SET A = 1 WHERE B = 2"), qtUpdate, 3).Query, QStringLiteral("B = 2"));
}

TEST(QueryText, AddsTheNoLockHintOnSqlServerOnly)
{
    testing_support::FakeSession session;
    const SessionScope scope(&session);
    EXPECT_EQ(SQLWithNoLock(QStringLiteral("SELECT * FROM STHAR WHERE A = 1")),
              QStringLiteral("SELECT * FROM STHAR WITH (NOLOCK)  WHERE A = 1"));
    EXPECT_EQ(SQLWithNoLock(QStringLiteral("SELECT 1")), QStringLiteral("SELECT 1"));
    // The scope holds a pointer to this session, so the new type applies from the next call.
    session.type = dtOracle;
    EXPECT_EQ(SQLWithNoLock(QStringLiteral("SELECT * FROM STHAR WHERE A = 1")),
              QStringLiteral("SELECT * FROM STHAR WHERE A = 1"));
}

TEST(QueryText, ClassesStatementsByTheirOwnWords)
{
    // Words inside a literal, a comment or a longer name such as INSERT_INTO do not count; a
    // statement after a semicolon does.
    const struct {
        const char* text;
        bool executed;
    } cases[] = {
        {"UPDATE T SET A = 1", true},
        {"SELECT * FROM T WHERE A = 'INSERT INTO'", false},
        {"SELECT CREATE_VIEW, INSERT_INTO FROM T", false},
        {"SELECT * FROM T -- CREATE VIEW", false},
        {"SELECT A INTO #X FROM T; INSERT INTO Y SELECT * FROM #X", true},
        {"INSERT INTO T SELECT * FROM U", true},
        {"CREATE VIEW V AS SELECT * FROM T", true},
        {"SELECT * FROM T", false},
    };
    for (const auto& [text, executed] : cases)
        EXPECT_EQ(IsExecStatement(QString::fromUtf8(text)), executed) << text;
}

TEST(QueryText, RewritesOnlyTheCurrencyTableItself)
{
    // An unaliased DOVIZ keeps its old name as alias, so a column written DOVIZ.A still resolves;
    // Oracle accepts no AS before a table alias. DOVIZKUR and YTLDOVIZ merely contain the name and
    // stay unchanged.
    const struct {
        const char* text;
        TDataBaseType type;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM DOVIZ WHERE A = 1", dtMsSQL, "SELECT * FROM YTLDOVIZ AS DOVIZ WHERE A = 1"},
        {"SELECT * FROM DOVIZ", dtOracle, "SELECT * FROM YTLDOVIZ DOVIZ"},
        {"SELECT * FROM DOVIZ D WHERE D.A = 1", dtMsSQL, "SELECT * FROM YTLDOVIZ D WHERE D.A = 1"},
        {"SELECT * FROM DOVIZKUR, DOVIZ WHERE 1=1", dtMsSQL, "SELECT * FROM DOVIZKUR, YTLDOVIZ AS DOVIZ WHERE 1=1"},
        {"SELECT * FROM YTLDOVIZ", dtMsSQL, "SELECT * FROM YTLDOVIZ"},
    };
    for (const auto& [text, type, expected] : cases)
        EXPECT_EQ(RewriteCurrencyTable(QString::fromUtf8(text), type), QString::fromUtf8(expected)) << text;
    EXPECT_EQ(RewriteCurrencyTableName(QStringLiteral(" doviz ")), QStringLiteral("YTLDOVIZ"));
}

TEST(QueryText, WrapsWorkPlaceStatementsOnce)
{
    const QString marked = QStringLiteral("/* VORELK_WORKPLACE_SYSTEM */\r\nUPDATE T SET A = 1");
    const QString wrapped = WorkPlaceSQL(false, false, marked);
    EXPECT_EQ(wrapped, QStringLiteral("SET LOCK_TIMEOUT 1000000;\r\n") + marked +
                           QStringLiteral("\r\nSET LOCK_TIMEOUT -1;\r\n"));
    // Text that is already wrapped comes back as it is, so a second pass does not nest the
    // timeouts.
    EXPECT_EQ(WorkPlaceSQL(true, false, wrapped), wrapped);
    EXPECT_EQ(WorkPlaceSQL(false, false, QStringLiteral("UPDATE T SET A = 1")), QStringLiteral("UPDATE T SET A = 1"));
    EXPECT_EQ(WorkPlaceSQL(true, true, QStringLiteral("UPDATE T")),
              QStringLiteral("/* VORELK_WORKPLACE_SYSTEM */\r\nUPDATE T"));
}

} // namespace
