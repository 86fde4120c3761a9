/*
 * Checks how the text of a server error becomes a tagged line, an error kind and finally an
 * exception of the right class. Error records are joined into text whose tags carry state and
 * native code, and the kind checks and MapDBError then work from text, so the tests hand them
 * plain strings. The MapDBError tests first install a fake session through a SessionScope and set
 * its server type or secret to steer the outcome.
 */
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error_kinds.h"
#include "data/exceptions.h"
#include "support/fake_session.h"

#include <gtest/gtest.h>

namespace {

using namespace data;
using platform::db::ErrorRecord;

TEST(ErrorText, TagsEachRecordByTheConnectionsServer)
{
    // The third record has no state and a native code of 0, so its tag is expected without
    // numbers. The last member of a record, 14, 0 or 16 here, leaves no mark in the text.
    const std::vector<ErrorRecord> records{{QStringLiteral("23000"), 2627, QStringLiteral("Violation"), 14},
                                           {QStringLiteral("01000"), 3621, QStringLiteral("Terminated"), 0},
                                           {QString(), 0, QStringLiteral("Provider says"), 16}};
    EXPECT_EQ(TaggedErrorText(records, dtMsSQL),
              QStringLiteral("Violation(VorelkMS-23000,2627)\r\nTerminated(VorelkMS-01000,3621)\r\n"
                             "Provider says(VorelkADO)\r\n"));
    EXPECT_EQ(TaggedErrorText({records[0]}, dtOracle), QStringLiteral("Violation(VorelkORA-23000,2627)\r\n"));
}

TEST(ErrorText, FindsKindsWhateverTheSessionsServer)
{
    // No session is installed in this test: the kind has to come from the text itself, whether
    // that holds a tag or a bare ORA number.
    EXPECT_TRUE(MessageIsOfKind(QStringLiteral("x(VorelkMS-42S02,208)"), TDBErrorKind::TableMissing));
    EXPECT_TRUE(MessageIsOfKind(QStringLiteral("ORA-00942: table or view does not exist"), TDBErrorKind::TableMissing));
    // SQL Server reports 2601 for a unique index and 2627 for a key constraint, so 2601 is kept
    // apart from DuplicateKey. Oracle has ORA-00001 for both cases, which is why the error below
    // answers to both kinds.
    EXPECT_FALSE(MessageIsOfKind(QStringLiteral("x(VorelkMS-23000,2601)"), TDBErrorKind::DuplicateKey));
    const EVorelkADOLayerException error(QStringLiteral("ORA-00001: unique constraint"));
    EXPECT_TRUE(IsDBErrorKind(&error, TDBErrorKind::DuplicateInUniqueIndex));
    EXPECT_TRUE(IsDBErrorKind(&error, TDBErrorKind::DuplicateKey));
    EXPECT_FALSE(IsDBErrorKind(nullptr, TDBErrorKind::DuplicateKey));
    EXPECT_EQ(UpperSQL(QStringLiteral("select a from t where b = 'abc'")),
              QStringLiteral("SELECT A FROM T WHERE B = 'abc'"));
    EXPECT_EQ(UpperSQL(QStringLiteral("exec sp_helpfile")), QStringLiteral("exec sp_helpfile"));
}

// Plain stands for an error of neither other class: both class comparisons in the loop must then
// come out false.
enum class Expect { Plain, Duplicate, Refusal };

TEST(ErrorMapping, ChoosesTheClassByTheServersTag)
{
    testing_support::FakeSession session;
    const SessionScope scope(&session);
    const struct {
        TDataBaseType type;
        const char* text;
        Expect expected;
        const char* message; // nullptr: not checked
    } cases[] = {
        {dtMsSQL, "Violation of PRIMARY KEY(VorelkMS-23000,2627)", Expect::Duplicate, nullptr},
        {dtMsSQL, "Cannot insert duplicate key row(VorelkMS-23000,2601)", Expect::Plain, nullptr},
        {dtOracle, "ORA-00001: unique constraint violated", Expect::Duplicate, nullptr},
        {dtMsSQL, "MSSQLVALIDATION  Fiyat girilmeli ", Expect::Refusal, "Fiyat girilmeli"},
        {dtOracle, "ORA-20000: Fiyat girilmeli\nORA-06512: at line 4", Expect::Refusal, "Fiyat girilmeli"},
        {dtOracle, "ORA-20000: Fiyat girilmeli ", Expect::Refusal, "Fiyat girilmeli"},
        {dtMsSQL, "Blocked(VorelkMS-42000,33504)", Expect::Refusal, "Mesaj -5964"},
        // Another user writes the same records: told so, without the statement.
        {dtMsSQL, "Lock request time out period exceeded.(VorelkMS-HYT00,1222)", Expect::Refusal, "Mesaj -2592"},
        {dtMsSQL, "Transaction was deadlocked(VorelkMS-40001,1205)", Expect::Refusal, "Mesaj -2593"},
        {dtOracle, "ORA-00060: deadlock detected while waiting for resource", Expect::Refusal, "Mesaj -2593"},
    };
    for (const auto& [type, text, expected, message] : cases) {
        session.type = type;
        try {
            MapDBError(QString::fromUtf8(text), QStringLiteral("qry"), QStringLiteral("INSERT X"), nullptr,
                       QString::fromUtf8(text));
            // Reached only when MapDBError returns, which is a failure for every row of the table.
            ADD_FAILURE() << text;
        } catch (const EVrnDataBaseError& error) {
            EXPECT_EQ(error.ErrorClass() == DBErrorClass::DuplicateKey, expected == Expect::Duplicate) << text;
            EXPECT_EQ(error.ErrorClass() == DBErrorClass::Refusal, expected == Expect::Refusal) << text;
            if (message) {
                EXPECT_EQ(error.Message(), QString::fromUtf8(message)) << text;
            }
            if (expected == Expect::Duplicate) {
                EXPECT_FALSE(error.Message().contains(QLatin1String("Violation"))) << text;
            }
            if (expected == Expect::Plain) {
                // A plain error keeps the query's name and statement in front of the server's
                // text; the refusals above must match their short message exactly.
                EXPECT_TRUE(error.Message().startsWith(QLatin1String("DBQuery : qry\r\nSQL : INSERT X\r\n"))) << text;
            }
        }
    }
}

TEST(ErrorMapping, MasksTheSessionSecretInTraceAndErrorText)
{
    testing_support::FakeSession session;
    session.trace = true;
    session.secret = QStringLiteral("s3cr3t");
    const SessionScope scope(&session);
    const QString statement = QStringLiteral("EXEC ZQK_ODQVRNSESGUNCELLE 1,'s3cr3t'");
    {
        // The inner block ends the trace's life before the lines are read, so the single expected
        // line covers its destructor too.
        const SqlTrace trace(TraceExec, statement, QStringLiteral("'s3cr3t'"));
    }
    ASSERT_EQ(session.debugLines.size(), 1);
    EXPECT_TRUE(session.debugLines[0].startsWith(QLatin1String("QSQL|[Mem-KB]")));
    EXPECT_TRUE(session.debugLines[0].contains(QLatin1String("[Exec]EXEC ZQK_ODQVRNSESGUNCELLE")));
    EXPECT_FALSE(session.debugLines[0].contains(QLatin1String("s3cr3t")));
    try {
        // The secret goes in twice, within the statement and within the server's text, and the
        // message built from both may show neither.
        MapDBError(QStringLiteral("failed"), QString(), statement, nullptr, QStringLiteral("failed near 's3cr3t'"));
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_TRUE(error.Message().startsWith(QLatin1String("DBQuery : \r\nSQL : ")));
        EXPECT_FALSE(error.Message().contains(QLatin1String("s3cr3t")));
    }
}

} // namespace
