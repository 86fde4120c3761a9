// `palso sql`'s script runner: batches, the printed form of values, and a failed batch that does not stop the rest.
#include "app/sql_script.h"

#include "platform/db/driver.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace {

using platform::Decimal;
using platform::TDateTime;
using platform::Variant;
namespace db = platform::db;

TEST(SqlScript, SplitsBatchesAtLinesHoldingOnlyGo)
{
    // Case and surrounding blanks do not matter, but GO inside a text and GOTO do not split. Two
    // separators in a row give an empty batch, and so does one at the very end.
    EXPECT_EQ(app::SplitBatches("SELECT 1\ngo\n  GO  \nSELECT 'GO'\nGOTO\nGo"),
              QStringList({"SELECT 1", "", "SELECT 'GO'\nGOTO", ""}));
    // The byte order mark is dropped. The "\r" of a Windows line end does not hide the GO, but
    // stays in the batch before it.
    EXPECT_EQ(app::SplitBatches(QChar(0xFEFF) + QStringLiteral("SELECT 1\r\nGO\r\nSELECT 2\r\n")),
              QStringList({"SELECT 1\r", "SELECT 2\r\n"}));
}

TEST(SqlScript, PrintsValuesPlainly)
{
    // A double gets as many digits as it takes to read the same value back, so 0.1 + 0.2 shows its
    // 17 while 12.5 stays short. A decimal keeps its trailing zeros.
    const std::vector<std::pair<Variant, QString>> cases{
        {Variant(), "NULL"},
        {Variant(42), "42"},
        {Variant(0.1 + 0.2), "0.30000000000000004"},
        {Variant(12.5), "12.5"},
        {Variant(Decimal{"-0.10000000"}), "-0.10000000"},
        {Variant(QString("Şığ")), "Şığ"},
        {Variant(TDateTime::FromDateTime(2024, 2, 29, 13, 5, 9)), "2024-02-29 13:05:09"},
        {Variant(QByteArray("\x01\xab", 2)), "0x01AB"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(app::CellText(value), text);
}

// Answers each batch from a script of its own: a result, or an error.
class ScriptedConnection : public db::Connection {
public:
    std::vector<QString> sent;
    db::BatchResult Run(const QString& sql, const std::vector<db::Parameter>&) override
    {
        sent.push_back(sql);
        if (sql.contains("fail"))
            throw db::DatabaseError({{"42S02", 208, "Invalid object name 'X'.", 16}});
        db::ResultSet set;
        // Both columns have the same name, so a printer that looked values up by name would lose
        // the null.
        set.columns = {{"A"}, {"A"}};
        set.rows = {{Variant(1), Variant()}};
        db::BatchResult result;
        // The first set has no columns and must add nothing to the printed rows.
        result.sets = {db::ResultSet{{}, {}, 3}, set};
        return result;
    }
    void Begin() override {}
    void Commit() override {}
    void Rollback() override {}
    bool InTransaction() const override { return false; }
    db::ServerKind Kind() const override { return db::ServerKind::SqlServer; }
    QString CurrentDatabase() override { return {}; }
};

TEST(SqlScript, ReportsAFailedBatchAndRunsTheNext)
{
    ScriptedConnection connection;
    QString rows, messages;
    QTextStream rowStream(&rows), messageStream(&messages);
    app::SqlScriptOutput output{rowStream, messageStream, true};

    // One failed batch makes the whole result false, even though the last one worked. The empty
    // batch between the two GO lines is not sent.
    EXPECT_FALSE(app::RunSqlScript(connection, "SELECT fail\nGO\n\nGO\nSELECT 1", output));

    EXPECT_EQ(connection.sent, std::vector<QString>({"SELECT fail", "SELECT 1"}));
    EXPECT_EQ(rows, "A\tA\n1\tNULL\n");
    EXPECT_EQ(messages, "Msg 208: Invalid object name 'X'.\n");
}

} // namespace
