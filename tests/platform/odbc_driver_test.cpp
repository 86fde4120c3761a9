/*
 * Drives the ODBC connection through two drivers loaded by library path: SQLite, which really
 * stores data, and a scripted one whose statement text spells out the counts, rows, messages and
 * errors it hands back. The fixture builds settings or an open connection; a test then runs
 * statements and examines either the returned batch result or the records of the thrown
 * DatabaseError. Connections opened from unchanged fixture settings within one test reach the same
 * database file, which lets one connection check what another has committed. The closing tests of
 * connection strings and decimals open no connection and compare text only.
 */
#include "platform/db/driver.h"
#include "platform/db/odbc_connection_string.h"
#include "platform/db/odbc_results.h"
#include "support/temp_folder.h"

#include <sql.h>
#include <sqlext.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::db;

namespace {

// Where Debian's SQLite ODBC driver may lie; it stands in for a server, which cannot be had in a test.
QString SqliteDriverLibrary()
{
    // These fixed folders are tried in order and the first one holding the library wins; the scan
    // further down runs only when none of them does.
    const QStringList folders = {QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc"), QStringLiteral("/usr/lib/odbc"),
                                 QStringLiteral("/usr/local/lib/odbc")};
    for (const QString& folder : folders)
        if (QFile::exists(folder + QStringLiteral("/libsqlite3odbc.so")))
            return folder + QStringLiteral("/libsqlite3odbc.so");
    // Covers other architecture folders, such as /usr/lib/aarch64-linux-gnu/odbc. It looks exactly
    // one level below /usr/lib, not through the whole tree.
    for (const QFileInfo& folder : QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(folder.filePath() + QStringLiteral("/odbc/libsqlite3odbc.so")))
            return folder.filePath() + QStringLiteral("/odbc/libsqlite3odbc.so");
    // An empty result means "not installed", and SetUpTestSuite turns it into a failure.
    return QString();
}

// Names the SQLite driver ("SQLite3") and the test's own driver that plays back scripted results ("Scripted") by
// their library files, so that the test depends neither on the machine's driver list nor on when the driver
// manager of this process first read one.
class OdbcTest : public testing::Test {
protected:
    // Looks once for the suite instead of in each test, and names the package to install when the
    // library is not found.
    static void SetUpTestSuite()
    {
        ASSERT_FALSE(SqliteDriverLibrary().isEmpty()) << "the package libsqliteodbc is not installed";
    }

    // Maps the two short names to library paths. Any other name goes through unchanged, so a
    // caller may also pass a path or a driver name of its own.
    static QString DriverLibrary(const char* driver)
    {
        if (qstrcmp(driver, "SQLite3") == 0)
            return SqliteDriverLibrary();
        // The build must define this macro as a string literal, since QStringLiteral accepts
        // nothing else.
        if (qstrcmp(driver, "Scripted") == 0)
            return QStringLiteral(PALSO_SCRIPTED_ODBC);
        return QString::fromLatin1(driver);
    }

    // Puts the database file in the fixture's folder and the driver's library path in the options.
    // It returns a fresh copy, so a test may change the database, user or driver before
    // connecting.
    ConnectionSettings Settings(const char* driver = "SQLite3") const
    {
        ConnectionSettings settings;
        settings.driver = QStringLiteral("odbc");
        settings.database = folder_.File(QStringLiteral("company.db"));
        settings.options[QString::fromLatin1(odbc::DriverNameOption)] = DriverLibrary(driver);
        return settings;
    }

    // Each call makes a new connection owned by the caller. The transaction test relies on this to
    // look at the data from outside the writer.
    std::unique_ptr<Connection> Open(const char* driver = "SQLite3") const { return Connect(Settings(driver)); }

    // The table name is joined to the SQL as it stands, so pass a plain identifier. The temporary
    // batch result lives until the end of the full expression, long enough for ToInt to read the
    // cell inside it.
    static long long Count(Connection& connection, const QString& table)
    {
        return connection.Run(QStringLiteral("SELECT COUNT(*) FROM ") + table).LastRowSet()->rows.at(0).at(0).ToInt();
    }

    // GoogleTest builds a new fixture object for each test, so no table survives into the next
    // one. Connections are locals of the test body and are therefore closed before this member is
    // destroyed.
    testing_support::TempFolder folder_;
};

// Needs a size of at least 11, because index 10 is written below.
QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(7);
    for (auto& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    // Guarantees a zero byte early on: code that took the blob for a C string would bring back at
    // most 10 bytes.
    bytes[10] = '\0';
    return bytes;
}

TEST_F(OdbcTest, RoundTripsEveryParameterTypeAndItsNull)
{
    const auto connection = Open();
    connection->Run(QStringLiteral("CREATE TABLE T (I INTEGER, B BIGINT, F DOUBLE, M VARCHAR(40), S VARCHAR(100), "
                                   "L TEXT, D TIMESTAMP, X BLOB, Y BIT)"));
    // Letters such as İ, ı and ğ lie outside Latin-1, so a one-byte conversion on the way would
    // show. The 26 characters repeated 1500 times below make 39,000.
    const QString turkish = QStringLiteral("İstanbul ığdır ŞÇĞÜÖ çğüöş");
    // Longer than one piece of a read, so that joining the pieces is seen.
    const QString longText = turkish.repeated(1500);
    const QByteArray blob = RandomBytes(100 * 1024);
    // The 250 milliseconds are there to be compared later: a driver path that kept whole seconds
    // only would fail.
    const TDateTime stamp = TDateTime::FromDateTime(2026, 12, 31, 10, 30, 15, 250);
    // A decimal that a double would round: it must travel as text.
    const Decimal amount{QStringLiteral("12345678901234567.89")};
    const QString insert = QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Only the Turkish text names its column type; the other parameters leave the choice to the
    // type of their value. Their order must follow the columns of the table.
    connection->Run(
        insert,
        {{42}, {9000000000LL}, {0.125}, {amount}, {turkish, ColumnType::VarChar}, {longText}, {stamp}, {blob}, {true}});
    // A bare null has no value from which a type could be inferred, so each one declares it. The
    // date column gets its null through the empty TDateTime instead.
    connection->Run(insert, {{{}, ColumnType::Integer},
                             {{}, ColumnType::BigInt},
                             {{}, ColumnType::Float},
                             {{}, ColumnType::Decimal},
                             {{}, ColumnType::VarChar},
                             {{}, ColumnType::Text},
                             {TDateTime::Empty(), ColumnType::DateTime},
                             {{}, ColumnType::Binary},
                             {{}, ColumnType::Boolean}});

    // SQLite ranks NULL below every other value, so descending order puts the row with 42 first
    // and the row of nulls second. The indices below depend on it.
    const BatchResult result = connection->Run(QStringLiteral("SELECT * FROM T ORDER BY I DESC"));
    // The reference points into the batch result, which therefore has to stay a named local.
    const ResultSet& set = *result.LastRowSet();
    ASSERT_EQ(set.rows.size(), 2u);
    const Row& row = set.rows[0];
    EXPECT_EQ(row[0], Variant(42));
    EXPECT_EQ(row[1], Variant(9000000000LL));
    EXPECT_EQ(row[2], Variant(0.125));
    // Compared as text, since a comparison through double could accept a rounded amount: its 19
    // digits are more than a double holds.
    EXPECT_EQ(row[3].ToString(), amount.text);
    EXPECT_EQ(row[4], Variant(turkish));
    EXPECT_EQ(row[5].ToString().size(), longText.size());
    EXPECT_EQ(row[5], Variant(longText));
    EXPECT_EQ(row[6], Variant(stamp));
    EXPECT_EQ(row[7].ToBytes().size(), blob.size());
    EXPECT_EQ(row[7], Variant(blob));
    EXPECT_EQ(row[8], Variant(true));
    // The column name in the message tells which type lost its null.
    for (size_t i = 0; i < set.rows[1].size(); ++i)
        EXPECT_TRUE(set.rows[1][i].IsNull()) << set.columns[i].name.toStdString();
}

TEST_F(OdbcTest, DescribesColumnsAlsoOfAnEmptyResult)
{
    const auto connection = Open();
    connection->Run(QStringLiteral("CREATE TABLE C (ID INTEGER PRIMARY KEY AUTOINCREMENT, CODE VARCHAR(17), "
                                   "AMOUNT DOUBLE, AT TIMESTAMP, DATA BLOB, DONE BIT)"));
    // The condition matches no row, so names, types and lengths have to come from the statement's
    // description and not from any value.
    const BatchResult result = connection->Run(QStringLiteral("SELECT * FROM C WHERE 1 = 0"));
    const ResultSet* set = result.LastRowSet();
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->rows.empty());
    const struct {
        const char* name;
        ColumnType type;
        // A length of -1 means that the length is not checked for this column; 0 is a real
        // expectation.
        int length;
        bool identity;
    } expected[] = {{"ID", ColumnType::Integer, 0, true},    {"CODE", ColumnType::VarChar, 17, false},
                    {"AMOUNT", ColumnType::Float, 0, false}, {"AT", ColumnType::DateTime, -1, false},
                    {"DATA", ColumnType::Binary, -1, false}, {"DONE", ColumnType::Boolean, -1, false}};
    // Stops the test on a mismatch, as the loop below indexes the columns by the size of the
    // expected table.
    ASSERT_EQ(set->columns.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Column& column = set->columns[i];
        EXPECT_EQ(column.name, QString::fromLatin1(expected[i].name));
        EXPECT_EQ(column.type, expected[i].type) << expected[i].name;
        if (expected[i].length >= 0) {
            EXPECT_EQ(column.length, expected[i].length) << expected[i].name;
        }
        EXPECT_EQ(column.identity, expected[i].identity) << expected[i].name;
    }
    EXPECT_GT(set->columns[0].precision, 0);
}

TEST_F(OdbcTest, CountsRowsOfChangesThatReturnNoRows)
{
    const auto connection = Open();
    connection->Run(QStringLiteral("CREATE TABLE R (N INTEGER)"));
    EXPECT_EQ(connection->Run(QStringLiteral("INSERT INTO R VALUES (1), (2), (3)")).RowsAffected(), 3);
    // The rows hold 1, 2 and 3, so N > 1 matches two of them and leaves 1, 3 and 4. The delete
    // after it then finds nothing above 100 and must report 0.
    EXPECT_EQ(connection->Run(QStringLiteral("UPDATE R SET N = N + 1 WHERE N > 1")).RowsAffected(), 2);
    EXPECT_EQ(connection->Run(QStringLiteral("DELETE FROM R WHERE N > 100")).RowsAffected(), 0);
}

TEST_F(OdbcTest, GivesEveryErrorWithStateAndNumberAndKeepsWorking)
{
    const auto connection = Open();
    try {
        connection->Run(QStringLiteral("SELECT * FROM MISSING"));
        // FAIL records the failure and returns from the test; it is no DatabaseError, so the
        // handler below does not swallow it.
        FAIL() << "a missing table was not reported";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.First().state, QStringLiteral("HY000"));
        EXPECT_EQ(error.First().number, 1);
        EXPECT_TRUE(error.First().text.contains(QStringLiteral("no such table: MISSING"))) << error.what();
        // Errors carry severity 16, while the informational messages of the scripted driver carry
        // 0.
        EXPECT_EQ(error.First().severity, 16);
    }
    // A parameter that does not fit its declared type is refused before anything is sent.
    EXPECT_THROW(connection->Run(QStringLiteral("SELECT ?"), {{QStringLiteral("twelve"), ColumnType::Integer}}),
                 DatabaseError);
    // The same connection must still answer after two failures, one raised by the database and one
    // by the parameter check.
    EXPECT_EQ(connection->Run(QStringLiteral("SELECT 7")).LastRowSet()->rows.at(0).at(0), Variant(7));
}

TEST_F(OdbcTest, DrainsEveryResultOfABatchWithItsMessages)
{
    const auto connection = Open("Scripted");
    // The scripted driver takes the batch as steps parted by semicolons: COUNT reports changed
    // rows, ROWS returns that many rows, INFO gives a message with its state, number and text.
    const BatchResult result =
        connection->Run(QStringLiteral("COUNT 2; INFO 01000 0 Half way; ROWS 3; COUNT 1; INFO 01000 0 Done"));
    // Five steps give five sets, so a step that only carries a message takes a place in the list
    // too.
    ASSERT_EQ(result.sets.size(), 5u);
    EXPECT_EQ(result.sets[0].rowsAffected, 2);
    EXPECT_EQ(result.LastRowSet()->rows.size(), 3u);
    EXPECT_EQ(result.LastRowSet()->rows[2][0], Variant(3));
    // The count is that of the last change, 1, neither the first count of 2 nor the sum of 3. The
    // message step after it does not reset it.
    EXPECT_EQ(result.RowsAffected(), 1);
    ASSERT_EQ(result.messages.size(), 2u);
    // Only the end is compared, which leaves room for a prefix in front of the message text.
    EXPECT_TRUE(result.messages[0].text.endsWith(QStringLiteral("Half way")));
    EXPECT_EQ(result.messages[0].severity, 0);
    EXPECT_TRUE(result.messages[1].text.endsWith(QStringLiteral("Done")));
}

TEST_F(OdbcTest, CountsAChangeThatTouchedNothingAndFollowsTheDatabase)
{
    ConnectionSettings settings = Settings("Scripted");
    // The scripted driver needs no file, so a plain name replaces the path that the fixture filled
    // in.
    settings.database = QStringLiteral("CO2026");
    const auto connection = Connect(settings);
    EXPECT_EQ(connection->CurrentDatabase(), QStringLiteral("CO2026"));
    // ODBC answers "no data" for a change that touched no row: that is a count of zero, not a failure.
    const BatchResult result = connection->Run(QStringLiteral("NONE; COUNT 4"));
    ASSERT_EQ(result.sets.size(), 2u);
    EXPECT_EQ(result.sets[0].rowsAffected, 0);
    EXPECT_EQ(result.RowsAffected(), 4);
    // A statement can change the database after connecting, so the name given in the settings is
    // not enough to answer CurrentDatabase.
    connection->Run(QStringLiteral("USE CO2027"));
    EXPECT_EQ(connection->CurrentDatabase(), QStringLiteral("CO2027"));
}

TEST_F(OdbcTest, LosesNoErrorOfABatch)
{
    const auto connection = Open("Scripted");
    // In the first four cases the opening step succeeds, so errors of later steps are still
    // collected. In the last one the opening step fails, and 208 behind it is never reached.
    const struct {
        const char* batch;
        std::vector<int> numbers; // of the error records, in order
    } cases[] = {
        {"ROWS 1; COUNT 1; ERROR 42S02 208 Invalid object name 'X'.", {208}},
        {"COUNT 1; ERROR 23000 2627 Violation of PRIMARY KEY; COUNT 1; ERROR 42S02 208 Invalid object name 'X'.",
         {2627, 208}},
        // Two statements may fail alike; neither hides what follows.
        {"COUNT 1; ERROR 23000 2627 Duplicate key (1); ERROR 23000 2627 Duplicate key (1); ERROR 23000 547 Conflict",
         {2627, 2627, 547}},
        // The message that came before the failure follows its error.
        {"INFO 01000 0 Before; ERROR 42000 102 Incorrect syntax; ROWS 2", {102, 0}},
        // Once the execution itself has failed, the driver manager gives no later result.
        {"ERROR 42000 102 Incorrect syntax; COUNT 1; ERROR 42S02 208 Invalid object name 'X'.", {102}},
    };
    for (const auto& c : cases) {
        try {
            connection->Run(QString::fromLatin1(c.batch));
            // Unlike FAIL, this does not leave the test, so the remaining batches are still tried.
            ADD_FAILURE() << "a failing batch succeeded: " << c.batch;
        } catch (const DatabaseError& error) {
            std::vector<int> numbers;
            for (const auto& record : error.Records())
                numbers.push_back(record.number);
            // Comparing the whole list catches a lost, doubled or reordered record alike.
            EXPECT_EQ(numbers, c.numbers) << c.batch;
            // The first record has to be an error even when a message came earlier: INFO with
            // number 0 before error 102 is expected as 102, 0.
            EXPECT_EQ(error.First().severity, 16);
        }
    }
}

// A server refuses a value that is longer than the type it is bound as, and converts a NULL only from the
// type it was declared with: each parameter must reach it with a fitting type.
TEST_F(OdbcTest, BindsEachParameterAsATypeTheServerTakes)
{
    // Text of 4000 characters still fits SQL_WVARCHAR, and one more turns it into
    // SQL_WLONGVARCHAR. For -123.456 the size is 6 and the digits are 3, as sign and point are not
    // counted; 0.1 gives 2 and 1, with its leading zero counted. An empty text is not null, yet is
    // bound with size 1. An empty date is null but keeps size 23 and 3 digits, the length of a
    // timestamp written with milliseconds.
    const struct {
        Parameter parameter;
        SQLSMALLINT type;
        // A size of 0 means that the size is not checked, as for the BIGINT case.
        long long size;
        int digits;
        bool null;
    } cases[] = {
        {{QString(4000, QLatin1Char('x'))}, SQL_WVARCHAR, 4000, 0, false},
        {{QString(4001, QLatin1Char('x'))}, SQL_WLONGVARCHAR, 4001, 0, false},
        {{QStringLiteral("abc"), ColumnType::VarChar}, SQL_VARCHAR, 3, 0, false},
        {{QString()}, SQL_WVARCHAR, 1, 0, false},
        {{Decimal{QStringLiteral("-123.456")}}, SQL_DECIMAL, 6, 3, false},
        // A double sent as a decimal carries its shortest digits, not the noise of its binary form.
        {{0.1, ColumnType::Decimal}, SQL_DECIMAL, 2, 1, false},
        {{QByteArray(9000, '\x01')}, SQL_LONGVARBINARY, 9000, 0, false},
        {{{}, ColumnType::Binary}, SQL_VARBINARY, 1, 0, true},
        {{{}, ColumnType::Decimal}, SQL_DECIMAL, 1, 0, true},
        {{TDateTime::Empty()}, SQL_TYPE_TIMESTAMP, 23, 3, true},
        {{3000000000LL}, SQL_BIGINT, 0, 0, false},
    };
    std::vector<Parameter> parameters;
    for (const auto& c : cases)
        parameters.push_back(c.parameter);
    const auto connection = Open("Scripted");
    // PARAMS answers with one row for each bound parameter: SQL type, size, decimal digits and a
    // flag that is 1 for null. Row i thus belongs to case i.
    const BatchResult result = connection->Run(QStringLiteral("PARAMS"), parameters);
    const ResultSet& bound = *result.LastRowSet();
    ASSERT_EQ(bound.rows.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Row& row = bound.rows[i];
        EXPECT_EQ(row[0].ToInt(), cases[i].type) << "parameter " << i + 1;
        if (cases[i].size > 0) {
            EXPECT_EQ(row[1].ToInt(), cases[i].size) << "parameter " << i + 1;
        }
        EXPECT_EQ(row[2].ToInt(), cases[i].digits) << "parameter " << i + 1;
        EXPECT_EQ(row[3].ToInt() == 1, cases[i].null) << "parameter " << i + 1;
    }
}

TEST_F(OdbcTest, CommitsRollsBackAndNestsTransactions)
{
    const auto writer = Open();
    // Created outside a transaction, so the rollback that follows takes back the row and not the
    // table.
    writer->Run(QStringLiteral("CREATE TABLE X (N INTEGER)"));

    writer->Begin();
    writer->Run(QStringLiteral("INSERT INTO X VALUES (1)"));
    writer->Rollback();
    EXPECT_FALSE(writer->InTransaction());
    EXPECT_EQ(Count(*writer, QStringLiteral("X")), 0);

    // Begin nests by depth: two calls need two commits, and only the second commit makes the row
    // permanent.
    writer->Begin();
    writer->Begin();
    writer->Run(QStringLiteral("INSERT INTO X VALUES (2)"));
    writer->Commit();
    EXPECT_TRUE(writer->InTransaction()) << "an inner commit ends no transaction";
    writer->Commit();
    EXPECT_FALSE(writer->InTransaction());
    // Counted through a second connection, since the writer would see its own row even if it were
    // still uncommitted.
    EXPECT_EQ(Count(*Open(), QStringLiteral("X")), 1);

    try {
        // Both levels are closed by now, so one more commit must raise an error instead of passing
        // silently.
        writer->Commit();
        FAIL() << "a commit without a transaction was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.First().number, 3902);
    }

    // Closing a connection with an open transaction loses its work rather than committing it.
    {
        // The block ends the connection's life before the count below, with its transaction still
        // open. Only the row with 2 may remain.
        const auto closing = Open();
        closing->Begin();
        closing->Run(QStringLiteral("INSERT INTO X VALUES (3)"));
    }
    EXPECT_EQ(Count(*writer, QStringLiteral("X")), 1);
}

TEST_F(OdbcTest, NamesAMissingDriverAndHidesThePassword)
{
    ConnectionSettings settings = Settings();
    settings.options[QString::fromLatin1(odbc::DriverNameOption)] = QStringLiteral("NoSuchDriver");
    settings.user = QStringLiteral("sa");
    // The semicolon would split an unquoted connection string. The check below looks for the part
    // before it, so even a cut-off password in the message is noticed.
    settings.password = QStringLiteral("Secret;pw");
    try {
        Connect(settings);
        FAIL() << "a missing driver connected";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("'NoSuchDriver'"))) << error.what();
        EXPECT_FALSE(error.Message().contains(QStringLiteral("Secret"))) << error.what();
        EXPECT_FALSE(error.First().state.isEmpty());
    }
}

TEST_F(OdbcTest, APasswordCannotChooseTheDriver)
{
    ConnectionSettings settings = Settings();
    settings.user = QStringLiteral("sa");
    // The first password holds a separator and a keyword; the second also holds a closing brace,
    // which would end a braced value early unless doubled. A successful query shows that the
    // SQLite library was loaded, as connecting with NoSuchDriver fails in the test above.
    for (const char* password : {"x;DRIVER={NoSuchDriver}", "a}b;DRIVER=NoSuchDriver;"}) {
        settings.password = QString::fromLatin1(password);
        EXPECT_EQ(Connect(settings)->Run(QStringLiteral("SELECT 1")).LastRowSet()->rows.size(), 1u) << password;
    }
}

TEST(OdbcConnectionString, BuildsEachServerKindWithQuotedValues)
{
    // Keeps each case to the parts that vary; the user is the same throughout.
    const auto settings = [](ServerKind kind, const char* server, const char* database, const char* password,
                             std::map<QString, QString> options) {
        ConnectionSettings result;
        result.kind = kind;
        result.server = QString::fromUtf8(server);
        result.database = QString::fromUtf8(database);
        result.user = QStringLiteral("sa");
        result.password = QString::fromUtf8(password);
        result.options = std::move(options);
        return result;
    };
    const QString driver = QString::fromLatin1(odbc::DriverNameOption);
    // With the default driver "db.local,1444" is split into SERVER and PORT, while a driver named
    // in the options gets it whole. An empty database drops its keyword. Oracle joins host, port
    // and database as host:port/database, or uses the database name alone without a server. In a
    // braced value each closing brace is doubled, hence the three at the end of the password. A
    // complete connection string in the options replaces all the rest.
    const struct {
        ConnectionSettings settings;
        const char* expected;
    } cases[] = {
        {settings(ServerKind::SqlServer, "db.local,1444", "CO2026", "pw", {}),
         "DRIVER={FreeTDS};SERVER=db.local;PORT=1444;DATABASE=CO2026;UID=sa;PWD=pw;"},
        {settings(ServerKind::SqlServer, "db.local,1444", "", "pw", {{driver, "Other SQL Driver"}}),
         "DRIVER={Other SQL Driver};SERVER=db.local,1444;UID=sa;PWD=pw;"},
        {settings(ServerKind::Oracle, "ora.local,1521", "ORCL", "pw", {}),
         "DRIVER={Oracle};DBQ=ora.local:1521/ORCL;UID=sa;PWD=pw;"},
        {settings(ServerKind::Oracle, "", "TNSALIAS", "pw", {}), "DRIVER={Oracle};DBQ=TNSALIAS;UID=sa;PWD=pw;"},
        // A password cannot add a keyword of its own.
        {settings(ServerKind::SqlServer, "h", "D", "x;DRIVER={Evil}", {}),
         "DRIVER={FreeTDS};SERVER=h;DATABASE=D;UID=sa;PWD={x;DRIVER={Evil}}};"},
        {settings(ServerKind::Oracle, "h", "D", "pw",
                  {{QString::fromLatin1(odbc::ConnectionStringOption), "DSN=Mine"}}),
         "DSN=Mine"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odbc::ConnectionString(c.settings), QString::fromUtf8(c.expected));
    // Without a connection string of its own in the options, this server kind is refused rather
    // than given a guessed string.
    EXPECT_THROW(odbc::ConnectionString(settings(ServerKind::Db2, "h", "D", "pw", {})), DatabaseError);
}

TEST(OdbcDecimal, KeepsTheScaleAndEveryDigit)
{
    // The scale is a minimum of decimal places, not a limit: .5 with scale 2 is filled up to 0.50,
    // but 12.345 keeps its third place instead of being rounded. A scale of 0 adds no point to 7.
    const struct {
        const char* text;
        int scale;
        const char* expected;
    } cases[] = {{".5", 2, "0.50"},       {"-.5", 2, "-0.50"}, {"12", 2, "12.00"},
                 {"12.345", 2, "12.345"}, {"7", 0, "7"},       {"12345678901234567.89", 2, "12345678901234567.89"}};
    for (const auto& c : cases)
        EXPECT_EQ(odbc::CanonicalDecimal(QString::fromLatin1(c.text), c.scale), QString::fromLatin1(c.expected))
            << c.text;
}

} // namespace
