/*
 * Tests that TXQuery reads a table in packets and still meets each row once, forwards and
 * backwards, whether it goes by the key fields or by a sort column. The fixture fills a table with
 * NULL keys and tied values, and the tests then open a query with RecSQL, navigate it and look at
 * both the rows met and the texts sent. Table name and key fields are set before the open, because
 * the conditions for the next packet are built on the keys. The last test needs no server and
 * compares generated statements as text.
 */
#include "data/exceptions.h"
#include "data/providers.h"
#include "data/query.h"
#include "data_fixture.h"

#include <QRegularExpression>
#include <set>

namespace {

using namespace data;
using platform::Variant;

// More than two packets of 250 rows, so a full walk has to cross a packet's end at least twice.
constexpr int RowCount = 600;

class PagingTest : public testing_support::DataTest {
protected:
    void SetUp() override
    {
        // Two keys, the second NULL on every other row; V ties in runs of seven, across the packets' ends.
        QStringList values;
        // Row 14 becomes (7, NULL, 2) and row 15 becomes (7, 15, 2): K1 alone never identifies a
        // row, and the NULL has to take part in the paging condition.
        for (int i = 0; i < RowCount; ++i)
            values << QStringLiteral("(%1, %2, %3, 'r%4')")
                          .arg(i / 2)
                          .arg(i % 2 == 0 ? QStringLiteral("NULL") : QString::number(i))
                          .arg(i / 7)
                          .arg(i);
        server.Exec(QStringLiteral("SIRKET2024"),
                    QStringLiteral("CREATE TABLE TBLPAGE (K1 INT, K2 INT, V INT, NAME VARCHAR(10));"
                                   "INSERT INTO TBLPAGE VALUES ") +
                        values.join(QLatin1Char(',')));
        query.SetTableName(QStringLiteral("TBLPAGE"));
        query.SetMasterFields(QStringLiteral("K1\nK2"));
    }

    QString Key() const
    {
        // A NULL K2 reads as 0 here. That stays unambiguous because row 0 has a NULL as well, so
        // no row stores a real 0.
        return query.FieldByName(QStringLiteral("K1")).AsString() + QLatin1Char('/') +
               query.FieldByName(QStringLiteral("K2")).AsString();
    }

    // Every row's key in the order walked, and the sort value beside it.
    std::vector<std::pair<QString, qint64>> Walk(bool forwards)
    {
        std::vector<std::pair<QString, qint64>> seen;
        if (forwards)
            query.First();
        else
            query.Last();
        // The size limit lets at most 601 rows in, so a walk that keeps repeating rows ends and
        // fails the size check instead of running forever.
        while (query.Found() && seen.size() <= RowCount) {
            seen.push_back({Key(), query.FieldByName(QStringLiteral("V")).AsInteger()});
            if (forwards)
                query.Next();
            else
                query.Prior();
        }
        return seen;
    }

    TXQuery query;
};

TEST_F(PagingTest, WalksEveryRowOnceInKeyOrderBothWays)
{
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLPAGE")));
    const auto forwards = Walk(true);
    ASSERT_EQ(forwards.size(), static_cast<std::size_t>(RowCount));
    for (int i = 0; i < RowCount; ++i)
        EXPECT_EQ(forwards[static_cast<std::size_t>(i)].first,
                  QStringLiteral("%1/%2").arg(i / 2).arg(i % 2 == 0 ? QStringLiteral("0") : QString::number(i)));
    auto backwards = Walk(false);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, forwards);
    // No statement read more than a packet, and the pages' conditions carry the remembered keys as parameters,
    // so the few shapes of the condition are the only texts.
    const QRegularExpression literal(QStringLiteral("K[12]\\s*[=<>]\\s*-?\\d"));
    std::set<QString> pages;
    for (const QString& sent : Sent()) {
        if (sent.contains(QLatin1String("FROM TBLPAGE"))) {
            EXPECT_TRUE(sent.startsWith(QLatin1String("SET ROWCOUNT 250\r\n"))) << sent.toStdString();
            EXPECT_FALSE(literal.match(sent).hasMatch()) << sent.toStdString();
            pages.insert(sent);
        }
    }
    // The set folds equal texts together. One walk takes at least three packets, so a text per
    // packet and direction would already exceed five.
    EXPECT_LE(pages.size(), 5u);
}

TEST_F(PagingTest, WalksEveryRowOnceSortedOnAColumnWithTies)
{
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLPAGE")));
    // Rows 245 to 251 share V = 35 while the first packet ends after row 249. Going on from V
    // alone would skip or repeat rows of that run, so the key has to break the tie.
    query.SetOrderFields(QStringLiteral("TBLPAGE.V"), QStringLiteral("ASC"));
    for (const bool forwards : {true, false}) {
        const auto seen = Walk(forwards);
        std::set<QString> keys;
        for (const auto& [key, value] : seen)
            keys.insert(key);
        // The distinct keys show that no row was lost, the plain count below that none came twice.
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(RowCount)) << forwards;
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(RowCount)) << forwards;
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_TRUE(forwards ? seen[i - 1].second <= seen[i].second : seen[i - 1].second >= seen[i].second);
    }
}

TEST_F(PagingTest, LiftsTheRowLimitAfterAFailedOpen)
{
    TXQuery broken;
    broken.SetTableName(QStringLiteral("TBLPAGE"));
    broken.SetMasterFields(QStringLiteral("K1"));
    EXPECT_THROW(broken.RecSQL(QStringLiteral("SELECT * FROM TBLPAGE WHERE YOKKOLON = 1")), EVrnDataBaseError);
    EXPECT_EQ(Sent().constLast(), QStringLiteral("SET ROWCOUNT 0"));
    TXQuery update;
    update.Execute(QStringLiteral("UPDATE TBLPAGE SET NAME = 'x'"));
    // SET ROWCOUNT also limits updates on SQL Server. Had the limit of 250 stayed on a shared
    // connection, fewer than 600 rows would carry the new name.
    EXPECT_EQ(server.Rows(QStringLiteral("SIRKET2024"),
                          QStringLiteral("SELECT COUNT(*) FROM TBLPAGE WHERE NAME = 'x'"))[0][0],
              Variant(static_cast<long long>(RowCount)));
}

TEST_F(PagingTest, BracketsTheExtraFilterAndSearchesByKey)
{
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLPAGE WHERE K1 < 2")));
    // K1 < 2 leaves rows 0 to 3, and the filter keeps the two with K1 = 1. Without brackets round
    // the filter, its OR would let in the two rows with K1 = 5 as well.
    query.SetFilter(QStringLiteral("K1 = 1 OR K1 = 5"));
    const auto seen = Walk(true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, QStringLiteral("1/0"));

    query.SetFilter(QString());
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLPAGE")));
    EXPECT_TRUE(query.FindKey({QStringLiteral("7"), QStringLiteral("15")}));
    EXPECT_EQ(Key(), QStringLiteral("7/15"));
    EXPECT_TRUE(query.FindKey({QStringLiteral("7"), QStringLiteral("#Null#")}));
    EXPECT_EQ(Key(), QStringLiteral("7/0"));
    // With one value for a two-part key, the search stops on the first row of K1 = 9, the one
    // whose K2 is NULL.
    EXPECT_TRUE(query.FindKey({QStringLiteral("9")}));
    EXPECT_EQ(Key(), QStringLiteral("9/0"));
    // A search that finds nothing leaves the reader where it was.
    EXPECT_FALSE(query.FindKey({QStringLiteral("9999"), QStringLiteral("1")}));
    query.Next();
    EXPECT_EQ(Key(), QStringLiteral("9/19"));
}

TEST_F(PagingTest, PagesOnDateTimesToTheSecond)
{
    server.Exec(QStringLiteral("SIRKET2024"),
                QStringLiteral("CREATE TABLE TBLZAMAN (ZAMAN DATETIME PRIMARY KEY);"
                               "INSERT INTO TBLZAMAN VALUES ('2024-02-29T10:00:01.000'), ('2024-02-29T10:00:02.000'),"
                               "('2024-02-29T10:00:03.500')"));
    TXQuery times;
    times.SetTableName(QStringLiteral("TBLZAMAN"));
    times.SetMasterFields(QStringLiteral("ZAMAN"));
    times.PacketSize = 1;
    ASSERT_TRUE(times.RecSQL(QStringLiteral("SELECT * FROM TBLZAMAN")));
    int count = 0;
    // A packet of one row makes each step depend on the remembered time. The limit of 10 turns a
    // step that stands still into a wrong count rather than a hang.
    for (; times.Found() && count < 10; times.Next())
        ++count;
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(times.FindKey({QStringLiteral("2024-02-29T10:00:03.500")}));
}

TEST_F(PagingTest, IgnoresNavigationOnAnEmptyTable)
{
    server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE TABLE TBLBOS (K INT)"));
    TXQuery empty;
    empty.SetTableName(QStringLiteral("TBLBOS"));
    empty.SetMasterFields(QStringLiteral("K"));
    EXPECT_FALSE(empty.RecSQL(QStringLiteral("SELECT * FROM TBLBOS")));
    // Forgets the texts of the open, so that whatever is left at the end was sent by the
    // navigation calls.
    server.ClearSent();
    empty.Last();
    empty.Prior();
    EXPECT_EQ(empty.MoveBy(5), 0);
    EXPECT_FALSE(empty.Found());
    EXPECT_TRUE(Sent().isEmpty());
}

TEST(TableReader, WritesItsStatementsInEachDialect)
{
    TIntSQLQuery oracle(dtOracle);
    oracle.SetTableName(QStringLiteral("VORELK.TBLSTHAR"));
    // Oracle numbers rows before it sorts them, so the ordered select has to be nested and ROWNUM
    // tested outside it.
    oracle.SetMaxRecord(250);
    EXPECT_EQ(oracle.BuildSelectSQL(dnFirst),
              QStringLiteral("SELECT  * FROM (SELECT  * FROM \"VORELK\".\"TBLSTHAR\" ORDER BY ) WHERE ROWNUM <= 250"));
    TIntSQLQuery unlimited(dtMsSQL);
    unlimited.SetTableName(QStringLiteral("TBLSTHAR"));
    EXPECT_EQ(unlimited.BuildSelectSQL(dnFirst), QStringLiteral("SELECT  * FROM TBLSTHAR With(NoLock)  ORDER BY "));
}

} // namespace
