// The embedded driver: values cross it unchanged both ways, with their column shapes, and server errors arrive
// as records with their numbers.
#include "family/embedded_driver.h"
#include "platform/db/driver.h"
#include "support/temp_folder.h"

#include "support/qt_printers.h"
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

TEST_F(EmbeddedDriver, KeepsTheTimeOfDatesBeforeTheEpoch)
{
    // Before 30 December 1899 the day number is negative while its time still counts forward from the day.
    auto connection = Open();
    for (const auto& date :
         {TDateTime::FromDateTime(1899, 12, 29, 6, 0, 0), TDateTime::FromDateTime(1753, 1, 1, 23, 59, 59),
          TDateTime::FromDateTime(1899, 12, 30, 12, 0, 0)}) {
        const auto row = connection->Run("SELECT ?, CONVERT(VARCHAR(30), ?, 120)", {{Variant(date)}, {Variant(date)}})
                             .LastRowSet()
                             ->rows.at(0);
        EXPECT_EQ(row[0].ToDate(), date) << date.ToIsoText().toStdString();
        EXPECT_EQ(row[1], Variant(date.ToIsoText())) << date.ToIsoText().toStdString();
    }
}

TEST_F(EmbeddedDriver, SendsATypedTextParameterWhole)
{
    auto connection = Open();
    for (const qsizetype length : {1, 4000, 4001, 100000}) {
        const QString text(length, QChar(0x015F)); // ş
        const auto row = connection
                             ->Run("SELECT LEN(?), ?",
                                   {{Variant(text), db::ColumnType::VarChar}, {Variant(text), db::ColumnType::Char}})
                             .LastRowSet()
                             ->rows.at(0);
        EXPECT_EQ(row[0], Variant(static_cast<long long>(length)));
        EXPECT_EQ(row[1], Variant(text)) << length;
    }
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
    db::ConnectionSettings noFolder;
    noFolder.driver = "embedded";
    EXPECT_THROW(db::Connect(noFolder), db::DatabaseError);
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

TEST_F(EmbeddedDriver, CopiesADatabaseUnderANewName)
{
    auto server = Open();
    server->Run("CREATE DATABASE SIRKET2026");
    auto source = Open("SIRKET2026");
    source->Run("CREATE TABLE TBLSTOK (KOD VARCHAR(10)) INSERT INTO TBLSTOK VALUES ('A'), ('B')");

    family::CopyDatabase(*source, "SIRKET2026", "SIRKET2027");
    EXPECT_EQ(Open("SIRKET2027")->Run("SELECT COUNT(*) FROM TBLSTOK").LastRowSet()->rows[0][0], Variant(2));

    const auto numberOf = [&](const QString& from, const QString& to) {
        try {
            family::CopyDatabase(*source, from, to);
        } catch (const db::DatabaseError& error) {
            return error.First().number;
        }
        return 0;
    };
    EXPECT_EQ(numberOf("SIRKET2026", "SIRKET2027"), 1801);
    EXPECT_EQ(numberOf("YOK", "SIRKET2028"), 911);
}

} // namespace
