// The embedded driver: values cross it unchanged both ways, with their column shapes, and server errors arrive
// as records with their numbers.
#include "platform/db/driver.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

namespace db = platform::db;
using platform::Decimal;
using platform::TDateTime;
using platform::Variant;

class EmbeddedDriver : public testing::Test {
protected:
    std::unique_ptr<db::Connection> Open(const QString& database = {})
    {
        db::ConnectionSettings settings;
        settings.driver = "embedded";
        settings.dataFolder = folder.Path();
        settings.database = database;
        return db::Connect(settings);
    }

    testing_support::TempFolder folder;
};

TEST_F(EmbeddedDriver, CarriesEveryKindOfValueBothWays)
{
    auto server = Open();
    server->Run("CREATE DATABASE FIRMA");
    auto connection = Open("FIRMA");
    EXPECT_EQ(connection->CurrentDatabase(), "FIRMA");
    connection->Run("CREATE TABLE T (ID INT IDENTITY(1,1), ADI VARCHAR(20), TUTAR DECIMAL(28,8), ORAN FLOAT, "
                    "TARIH DATETIME, VERI VARBINARY(MAX), AKTIF BIT)");
    const auto date = TDateTime::FromDateTime(2024, 2, 29, 13, 5, 9, 250);
    const QByteArray bytes("\0\x01\xff", 3);
    connection->Run("INSERT INTO T (ADI, TUTAR, ORAN, TARIH, VERI, AKTIF) VALUES (?, ?, ?, ?, ?, ?)",
                    {{Variant(QString("Şığ O'Neil"))},
                     {Variant(Decimal{"-1234.56789"})},
                     {Variant(0.25)},
                     {Variant(date)},
                     {Variant(bytes)},
                     {Variant(true)}});
    connection->Run("INSERT INTO T (ADI) VALUES (?)", {{Variant(), db::ColumnType::VarChar}});

    const auto result = connection->Run("SELECT ID, ADI, TUTAR, ORAN, TARIH, VERI, AKTIF FROM T ORDER BY ID");
    const auto* rows = result.LastRowSet();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->rows.size(), 2u);
    const auto& first = rows->rows[0];
    EXPECT_EQ(first[1], Variant(QString("Şığ O'Neil")));
    EXPECT_EQ(first[2], Variant(Decimal{"-1234.56789000"}));
    EXPECT_EQ(first[3], Variant(0.25));
    EXPECT_EQ(first[4].ToDate(), date);
    EXPECT_EQ(first[5], Variant(bytes));
    EXPECT_EQ(first[6], Variant(true));
    for (std::size_t column = 2; column < rows->rows[1].size(); ++column)
        EXPECT_TRUE(rows->rows[1][column].IsNull()) << column;

    const auto& columns = rows->columns;
    EXPECT_TRUE(columns[0].identity);
    EXPECT_EQ(columns[1].type, db::ColumnType::VarChar);
    EXPECT_EQ(columns[1].length, 20);
    EXPECT_EQ(columns[2].type, db::ColumnType::Decimal);
    EXPECT_EQ(columns[2].precision, 28);
    EXPECT_EQ(columns[2].scale, 8);
    EXPECT_EQ(columns[4].type, db::ColumnType::DateTime);
    EXPECT_EQ(columns[6].type, db::ColumnType::Boolean);
}

TEST_F(EmbeddedDriver, GivesServerErrorsAsRecords)
{
    auto server = Open();
    server->Run("CREATE DATABASE FIRMA");
    auto connection = Open("FIRMA");
    connection->Run("CREATE TABLE K (KOD VARCHAR(5) PRIMARY KEY)");
    connection->Run("INSERT INTO K VALUES ('A')");

    const auto numberOf = [&](const QString& sql) {
        try {
            connection->Run(sql);
        } catch (const db::DatabaseError& error) {
            return error.First().number;
        }
        return 0;
    };
    EXPECT_EQ(numberOf("INSERT INTO K VALUES ('a')"), 2627);
    EXPECT_EQ(numberOf("SELECT * FROM YOK"), 208);
    EXPECT_EQ(numberOf("RAISERROR('dur', 16, 1)"), 50000);
    EXPECT_EQ(connection->Run("SELECT COUNT(*) FROM K").LastRowSet()->rows[0][0], Variant(1));

    try {
        Open("OLMAYAN");
        FAIL() << "a missing database must not open";
    } catch (const db::DatabaseError& error) {
        EXPECT_EQ(error.First().number, 911);
    }
}

TEST_F(EmbeddedDriver, KeepsATransactionAcrossBatches)
{
    auto server = Open();
    server->Run("CREATE DATABASE FIRMA");
    auto connection = Open("FIRMA");
    connection->Run("CREATE TABLE K (KOD INT)");
    connection->Begin();
    EXPECT_TRUE(connection->InTransaction());
    connection->Run("INSERT INTO K VALUES (1)");
    connection->Rollback();
    EXPECT_FALSE(connection->InTransaction());
    EXPECT_EQ(connection->Run("SELECT COUNT(*) FROM K").LastRowSet()->rows[0][0], Variant(0));
    EXPECT_THROW(connection->Commit(), db::DatabaseError);
}

} // namespace
