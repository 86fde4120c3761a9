// The data layer on the embedded server: the statements it writes in the SQL Server dialect run there as meant.
#include "data/error_kinds.h"
#include "data/exceptions.h"
#include "data/query.h"
#include "data/transactions.h"
#include "family/connection_library.h"
#include "support/embedded_connection.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace {

using namespace data;
using platform::Variant;

// Gives each test three databases in a fresh folder. Run and Rows open a connection of their own,
// so what they return comes from the server and not from what a query still holds. The order of
// the fields matters: scope points at session and is declared after it, so it is destroyed first.
class EmbeddedServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        family::InstallConnectionLibrary({QStringLiteral("embedded"), folder.Path(), {}});
        session.host.clear();
        for (const char* name : {"SIRKET2024", "SIRKET2025", "VORELK"}) {
            Run({}, QStringLiteral("CREATE DATABASE ") + QLatin1String(name));
            // A stub that lets the query information sent before a write find its procedure and
            // changes nothing.
            Run(QLatin1String(name), QStringLiteral("CREATE PROCEDURE ZQK_SETQUERYINFO @BILGI NVARCHAR(MAX), "
                                                    "@EK NVARCHAR(10) AS BEGIN RETURN END"));
        }
    }
    void TearDown() override { platform::UnregisterLibrary(ConnectionLibraryFile); }

    // An empty dataFolder stands for the fixture's own folder. The database name stays empty for
    // CREATE DATABASE, when there is no database to connect to yet.
    platform::db::BatchResult Run(const QString& database, const QString& sql, const QString& dataFolder = {})
    {
        return testing_support::EmbeddedConnection(dataFolder.isEmpty() ? folder.Path() : dataFolder, database)
            ->Run(sql);
    }
    // Gives the rows of the batch's last row set, or none if it has no row set. Callers that take
    // [0][0] unchecked must therefore ask for an aggregate such as COUNT(*), which yields a row
    // even over an empty table.
    std::vector<platform::db::Row> Rows(const QString& database, const QString& sql)
    {
        const auto batch = Run(database, sql);
        return batch.LastRowSet() ? batch.LastRowSet()->rows : std::vector<platform::db::Row>{};
    }

    testing_support::TempFolder folder;
    testing_support::FakeSession session;
    SessionScope scope{&session};
};

TEST_F(EmbeddedServerTest, PagesEveryRowOnceAndLeavesNoRowLimitBehind)
{
    constexpr int Count = 600;
    QStringList values;
    // The keys come in pairs that share K1, and the first of each pair has a NULL in K2: i = 0
    // gives (0, NULL, 0), i = 1 gives (0, 1, 0), i = 2 gives (1, NULL, 0). Paging has to get past
    // NULLs inside a key, where a plain comparison in SQL is not true.
    for (int i = 0; i < Count; ++i)
        values << QStringLiteral("(%1, %2, %3)")
                      .arg(i / 2)
                      .arg(i % 2 == 0 ? QStringLiteral("NULL") : QString::number(i))
                      .arg(i / 7);
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE TABLE TBLPAGE (K1 INT, K2 INT, V INT, NAME VARCHAR(10))"));
    for (int from = 0; from < Count; from += 100)
        Run(QStringLiteral("SIRKET2024"),
            QStringLiteral("INSERT INTO TBLPAGE (K1, K2, V) VALUES ") + values.mid(from, 100).join(QLatin1Char(',')));
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLPAGE"));
    // The key fields are separated by a line break. K1 alone occurs twice, so only both together
    // identify a row.
    query.SetMasterFields(QStringLiteral("K1\nK2"));
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLPAGE")));
    const auto walk = [&query](bool forwards) {
        std::vector<std::pair<QString, qint64>> seen;
        // Walks from one end until the query finds no further row. The size limit ends a walk that
        // goes in circles after 601 rows, which the size checks then report.
        for (forwards ? query.First() : query.Last(); query.Found() && seen.size() <= Count;
             forwards ? query.Next() : query.Prior())
            seen.push_back({query.FieldByName(QStringLiteral("K1")).AsString() + QLatin1Char('/') +
                                query.FieldByName(QStringLiteral("K2")).AsString(),
                            query.FieldByName(QStringLiteral("V")).AsInteger()});
        return seen;
    };
    const auto forwards = walk(true);
    ASSERT_EQ(forwards.size(), static_cast<std::size_t>(Count));
    // The NULL in K2 reads as "0" in a string and sorts before the 1 of the same K1. The texts
    // stay unique, since the other K2 values are odd numbers.
    EXPECT_EQ(forwards[0].first, QStringLiteral("0/0"));
    EXPECT_EQ(forwards[1].first, QStringLiteral("0/1"));
    auto backwards = walk(false);
    // Turned round, the walk from last to first has to match the forward one row by row.
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, forwards);

    // V is not unique: up to seven rows share a value, so a page may end in the middle of equal
    // values and the key has to decide where the next one goes on.
    query.SetOrderFields(QStringLiteral("V"), QStringLiteral("ASC"));
    for (const bool direction : {true, false}) {
        const auto sorted = walk(direction);
        // The count alone is not enough: a row read twice and another one skipped still make 600,
        // but leave only 599 different keys.
        std::set<QString> keys;
        for (const auto& [key, value] : sorted)
            keys.insert(key);
        EXPECT_EQ(sorted.size(), static_cast<std::size_t>(Count)) << direction;
        EXPECT_EQ(keys.size(), static_cast<std::size_t>(Count)) << direction;
    }

    // A failed open on the same connection leaves no row limit for the statements after it.
    TXQuery broken;
    broken.SetTableName(QStringLiteral("TBLPAGE"));
    broken.SetMasterFields(QStringLiteral("K1"));
    // The column YOKKOLON does not exist, so the open fails on the server.
    EXPECT_THROW(broken.RecSQL(QStringLiteral("SELECT * FROM TBLPAGE WHERE YOKKOLON = 1")), EVrnDataBaseError);
    TXQuery update;
    // A limit in the manner of SET ROWCOUNT would cut an UPDATE short as well, and the count below
    // would stay under 600.
    update.Execute(QStringLiteral("UPDATE TBLPAGE SET NAME = 'x'"));
    EXPECT_EQ(Rows(QStringLiteral("SIRKET2024"), QStringLiteral("SELECT COUNT(*) FROM TBLPAGE WHERE NAME = 'x'"))[0][0]
                  .ToInt(),
              Count);
}

TEST_F(EmbeddedServerTest, MapsKeyConflictsAndRollsTheCallersTransactionBack)
{
    Run(QStringLiteral("SIRKET2024"),
        QStringLiteral("CREATE TABLE TBLKART (KOD VARCHAR(10) PRIMARY KEY, AD VARCHAR(20))"));
    // A second unique rule beside the primary key, so that a conflict on either can be told from
    // the other.
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE UNIQUE INDEX KART_AD ON TBLKART (AD)"));
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLKART"));
    query.SetMasterFields(QStringLiteral("KOD"));
    query.RecSQL(QStringLiteral("SELECT * FROM TBLKART WHERE 1=2"));
    const auto post = [&query](const char* code, const char* name) {
        query.Insert();
        query.FieldByName(QStringLiteral("KOD")).SetAsString(QLatin1String(code));
        query.FieldByName(QStringLiteral("AD")).SetAsString(QLatin1String(name));
        query.Post();
    };
    post("K1", "bir");
    EXPECT_THROW(post("K1", "iki"), EDuplicateKeyError);
    try {
        // K2 is a new key, but the name "bir" is taken, so only the index KART_AD is violated.
        // This is still a database error, yet not of the class that stands for a duplicate key.
        post("K2", "bir");
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_NE(error.ErrorClass(), DBErrorClass::DuplicateKey) << error.Message().toStdString();
    }
    try {
        TXQuery missing;
        missing.RecSQL(QStringLiteral("SELECT * FROM YOKTABLO"));
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_TRUE(IsDBErrorKind(&error, TDBErrorKind::TableMissing)) << error.Message().toStdString();
    }
    // The transaction is begun by the caller on the query's own connection; VrnTransac tells the
    // query that it is open.
    ASSERT_TRUE(BeginTransac(query.Connection()));
    query.VrnTransac = true;
    post("K3", "uc");
    // K1 exists from before the transaction. The conflict has to undo the whole transaction,
    // including K3, which was posted without an error, and to reset VrnTransac.
    EXPECT_THROW(post("K1", "dort"), EDuplicateKeyError);
    EXPECT_FALSE(query.VrnTransac);
    // K1 is the one row left. A count of 2 would mean that K3 survived.
    EXPECT_EQ(Rows(QStringLiteral("SIRKET2024"), QStringLiteral("SELECT COUNT(*) FROM TBLKART"))[0][0].ToInt(), 1);
}

TEST_F(EmbeddedServerTest, InsertsIntoTheSwitchedCompanyOnly)
{
    // Both companies get the same table, so that an insert into the wrong one would not fail but
    // show up in the row checks.
    for (const char* company : {"SIRKET2024", "SIRKET2025"})
        Run(QLatin1String(company), QStringLiteral("CREATE TABLE TBLCAHAR (ID INT IDENTITY(1,1) PRIMARY KEY, "
                                                   "ACIKLAMA VARCHAR(30), NOTLAR VARCHAR(30), SUBE_KODU INT, "
                                                   "KAYITYAPANKUL VARCHAR(12), KAYITTARIHI DATETIME)"));
    Run(QStringLiteral("VORELK"), QStringLiteral("CREATE TABLE KUR (KOD INT)"));
    TXQuery query;
    // Without the switch a query goes to SIRKET2024, as in the tests above.
    query.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    query.SetTableName(QStringLiteral("TBLCAHAR"));
    query.SetMasterFields(QStringLiteral("ID"));
    // Has the new row's number read back into LastRecordId. The test creates no sequence on the
    // server: the number 1 comes from the identity column, which starts there.
    query.GetLastRecordId = true;
    query.SequenceName = QStringLiteral("cahar_seq");
    query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE 1=2"));
    query.Insert();
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("Şığ O'Neil"));
    // An empty text is stored as NULL, not as an empty string; the second column read below shows
    // it.
    query.FieldByName(QStringLiteral("NOTLAR")).SetAsString(QString());
    query.Post();
    EXPECT_EQ(query.LastRecordId, 1);
    EXPECT_TRUE(Rows(QStringLiteral("SIRKET2024"), QStringLiteral("SELECT * FROM TBLCAHAR")).empty());
    const auto rows =
        Rows(QStringLiteral("SIRKET2025"),
             QStringLiteral("SELECT ACIKLAMA, NOTLAR, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI FROM TBLCAHAR"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Variant(QStringLiteral("Şığ O'Neil")));
    EXPECT_TRUE(rows[0][1].IsNull());
    EXPECT_EQ(rows[0][2].ToInt(), 0);
    // The test does not set the user or the time of the record. The insert adds both.
    EXPECT_EQ(rows[0][3], Variant(QStringLiteral("ADMIN")));
    EXPECT_FALSE(rows[0][4].IsNull());

    TXQuery search;
    search.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    // Trnk turns the text into an SQL literal. Put between plain quotes, it would end at the
    // apostrophe of O'Neil.
    EXPECT_TRUE(search.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE ACIKLAMA = ") +
                              session.Trnk(QStringLiteral("Şığ O'Neil"))));
    // KUR exists only in VORELK and is empty. The false therefore means that the table was found
    // there despite the switch to SIRKET2025; a missing table raises an error, as YOKTABLO does in
    // the test above.
    EXPECT_FALSE(search.RecSQL(QStringLiteral("SELECT * FROM KUR")));
    // Execute follows the switch too, even after the read from VORELK: the second row has to land
    // in SIRKET2025.
    search.Execute(QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('sonra')"));
    EXPECT_EQ(Rows(QStringLiteral("SIRKET2025"), QStringLiteral("SELECT COUNT(*) FROM TBLCAHAR"))[0][0].ToInt(), 2);
}

TEST_F(EmbeddedServerTest, AnAmountOfSeventeenIntegralDigitsGoesInAndComesBackAsTyped)
{
    // Amounts are DECIMAL(28,8): this one leaves 64 bits at eight decimals, and no double holds it.
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE TABLE TBLCAHAR (INC_KEY_NUMBER INT IDENTITY(1,1) PRIMARY "
                                                     "KEY, CARI_KOD VARCHAR(15), BORC DECIMAL(28,8) NOT NULL DEFAULT "
                                                     "0, ALACAK DECIMAL(28,8) NOT NULL DEFAULT 0)"));
    TXQuery query;
    query.SwitchMultiLogin(QStringLiteral("SIRKET2024"));
    query.SetTableName(QStringLiteral("TBLCAHAR"));
    query.SetMasterFields(QStringLiteral("INC_KEY_NUMBER"));
    query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE 1=2"));
    // The first amount has 17 integral digits and two decimals. The second is the lowest value
    // that DECIMAL(28,8) can hold, with 20 integral digits and 8 decimals.
    for (const char* amount : {"12345678901234567.89", "-99999999999999999999.99999999"}) {
        query.Insert();
        query.FieldByName(QStringLiteral("CARI_KOD")).SetAsString(QStringLiteral("120-01"));
        // The amount is passed as a Decimal made from its text. On the way through a double, the
        // 19 digits of the first one would be rounded.
        query.FieldByName(QStringLiteral("BORC")).SetAsVariant(Variant(platform::Decimal{QLatin1String(amount)}));
        query.Post();
    }
    TXQuery read;
    read.SwitchMultiLogin(QStringLiteral("SIRKET2024"));
    // The descending order puts the positive amount first and the negative one after Next. BAKIYE
    // subtracts a zero, to show that a computed column keeps its digits as well.
    ASSERT_TRUE(read.RecSQL(QStringLiteral("SELECT BORC, BORC - ALACAK AS BAKIYE FROM TBLCAHAR ORDER BY BORC DESC")));
    EXPECT_EQ(read.FieldByName(QStringLiteral("BORC")).AsVariant(),
              Variant(platform::Decimal{QStringLiteral("12345678901234567.89000000")}));
    // As a string the amount loses the closing zeros that the variant above keeps from the
    // column's eight decimals.
    EXPECT_EQ(read.FieldByName(QStringLiteral("BAKIYE")).AsString(), QStringLiteral("12345678901234567.89"));
    read.Next();
    EXPECT_EQ(read.FieldByName(QStringLiteral("BORC")).AsString(), QStringLiteral("-99999999999999999999.99999999"));
    // An amount that a double holds reads as before.
    read.Execute(QStringLiteral("UPDATE TBLCAHAR SET ALACAK = 1000.10"));
    ASSERT_TRUE(read.RecSQL(QStringLiteral("SELECT ALACAK FROM TBLCAHAR")));
    EXPECT_EQ(read.FieldByName(QStringLiteral("ALACAK")).AsVariant(), Variant(1000.1));
    // Fifteen significant digits are what a double keeps; zeros closing the fraction do not count, integral ones do.
    const struct {
        // The digit count decides which type is read. -0.00012345 has five significant digits and
        // comes as a double; 1234567890123456 has sixteen and comes as a Decimal. So does
        // 1000000000000000, although a double could hold it, and 12345678.12345678 with eight
        // digits on each side of the point.
        const char* stored;
        Variant read;
    } digits[] = {
        {"123456789012345", Variant(123456789012345.0)},
        {"-0.00012345", Variant(-0.00012345)},
        {"0", Variant(0.0)},
        {"1234567890123456", Variant(platform::Decimal{QStringLiteral("1234567890123456.00000000")})},
        {"1000000000000000", Variant(platform::Decimal{QStringLiteral("1000000000000000.00000000")})},
        {"12345678.12345678", Variant(platform::Decimal{QStringLiteral("12345678.12345678")})},
    };
    for (const auto& amount : digits) {
        read.Execute(QStringLiteral("UPDATE TBLCAHAR SET ALACAK = ") + QLatin1String(amount.stored));
        ASSERT_TRUE(read.RecSQL(QStringLiteral("SELECT ALACAK FROM TBLCAHAR")));
        EXPECT_EQ(read.FieldByName(QStringLiteral("ALACAK")).AsVariant(), amount.read) << amount.stored;
    }
    // The sum runs on the server over both amounts and must be exact to the last decimal:
    // 12345678901234567.89 less 99999999999999999999.99999999.
    EXPECT_EQ(Rows(QStringLiteral("SIRKET2024"), QStringLiteral("SELECT SUM(BORC) FROM TBLCAHAR"))[0][0],
              Variant(platform::Decimal{QStringLiteral("-99987654321098765432.10999999")}));
}

TEST_F(EmbeddedServerTest, ALiteralSentAsAParameterKeepsItsType)
{
    using platform::db::ColumnType;
    struct Case {
        const char* literal;
        platform::db::Parameter parameter;
        const char* further = " * 3"; // an expression over the value, whose type follows the value's
    };
    // The cases take in a sign, a value below one, a negative integer and a doubled apostrophe.
    // The longest number has 29 integral digits and 9 decimals, together the 38 that SQL Server
    // allows a DECIMAL at most.
    const Case cases[] = {
        {"-12.50", {Variant(platform::Decimal{QStringLiteral("-12.50")}), ColumnType::Decimal}},
        {"0.5", {Variant(platform::Decimal{QStringLiteral("0.5")}), ColumnType::Decimal}},
        {"12345678901234567890123456789.123456789",
         {Variant(platform::Decimal{QStringLiteral("12345678901234567890123456789.123456789")}), ColumnType::Decimal}},
        {"-7", {Variant(-7LL), ColumnType::Integer}},
        {"'O''Neil'", {Variant(QStringLiteral("O'Neil")), ColumnType::VarChar}, " + 'x'"},
    };
    auto connection = testing_support::EmbeddedConnection(folder.Path(), QStringLiteral("SIRKET2024"));
    for (const Case& one : cases) {
        SCOPED_TRACE(one.literal);
        const QString further = QLatin1String(one.further) + QStringLiteral(" AS W");
        // For the first case this sends SELECT -12.50 AS V, -12.50 * 3 AS W.
        const auto literal = connection->Run(QStringLiteral("SELECT ") + QLatin1String(one.literal) +
                                             QStringLiteral(" AS V, ") + QLatin1String(one.literal) + further);
        // The same statement with placeholders. The value stands in it twice, so the parameter is
        // passed twice.
        const auto bound =
            connection->Run(QStringLiteral("SELECT ? AS V, ?") + further, {one.parameter, one.parameter});
        ASSERT_TRUE(literal.LastRowSet() && bound.LastRowSet());
        const auto& expected = *literal.LastRowSet();
        const auto& got = *bound.LastRowSet();
        // Column 0 is the bare value, column 1 the expression over it. The literal 12.50 has
        // precision 4 and scale 2; a parameter declared wider could return an equal number and
        // still give the expression another precision.
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(got.columns[i].type, expected.columns[i].type);
            EXPECT_EQ(got.columns[i].length, expected.columns[i].length);
            EXPECT_EQ(got.columns[i].precision, expected.columns[i].precision);
            EXPECT_EQ(got.columns[i].scale, expected.columns[i].scale);
            EXPECT_EQ(got.rows[0][i], expected.rows[0][i]);
        }
    }
}

TEST_F(EmbeddedServerTest, AConnectionLibraryInstalledAgainGivesNewConnections)
{
    // A query that outlives the installation, as the parameter cache's do, keeps its connection to the old folder.
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE TABLE TBLESKI (K INT)"));
    TXQuery held;
    // False because the table is empty. The query now has its connection to the first folder.
    ASSERT_FALSE(held.RecSQL(QStringLiteral("SELECT * FROM TBLESKI")));
    testing_support::TempFolder other;
    // The second folder gets a database of the same name but with another table, so only the
    // folder tells the two connections apart.
    Run({}, QStringLiteral("CREATE DATABASE SIRKET2024"), other.Path());
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE TABLE TBLYENI (K INT)"), other.Path());
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("INSERT INTO TBLYENI VALUES (7)"), other.Path());
    family::InstallConnectionLibrary({QStringLiteral("embedded"), other.Path(), {}});

    TXQuery query;
    // TBLYENI exists only in the second folder, so a connection kept from before the installation
    // would fail here.
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT K FROM TBLYENI")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("K")).AsInteger(), 7);
    // TBLESKI exists only in the first folder. A plain false instead of an error shows that this
    // query still reads there.
    EXPECT_FALSE(held.RecSQL(QStringLiteral("SELECT * FROM TBLESKI")));
}

TEST_F(EmbeddedServerTest, AGridTakesTheNavigationAndHearsOfAFoundKeySearch)
{
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE TABLE TBLGRID (KOD VARCHAR(10) PRIMARY KEY, SIRA INT)"));
    Run(QStringLiteral("SIRKET2024"), QStringLiteral("INSERT INTO TBLGRID VALUES ('K1', 1), ('K2', 2), ('K3', 3)"));
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLGRID"));
    query.SetMasterFields(QStringLiteral("KOD ASC"));
    std::vector<TFetchOperation> retrieved;
    // Both handlers append to local lists, so the checks can compare which calls came and in what
    // order.
    query.OnRetrieveData = [&retrieved](TFetchOperation operation, bool) { retrieved.push_back(operation); };
    std::vector<std::tuple<QString, QString, int>> changes;
    query.OnDataChanged = [&changes](const QString& values, const QString& newValues, int kind) {
        changes.emplace_back(values, newValues, kind);
    };
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLGRID")));
    // Set after the open, and the list is emptied, so that the checks see only what the key
    // searches cause.
    query.FromGridCx = true;
    retrieved.clear();

    // A found key search of a data-aware grid is reported with kind 0 and the key typed as its field.
    ASSERT_TRUE(query.FindKey({QStringLiteral("K2")}));
    EXPECT_EQ(query.FieldByName(QStringLiteral("SIRA")).AsInteger(), 2);
    ASSERT_EQ(changes.size(), 1u);
    // The second argument carries the key as field name, colon and value.
    EXPECT_EQ(std::get<1>(changes[0]), QStringLiteral("KOD:K2"));
    EXPECT_EQ(std::get<2>(changes[0]), TXQuery::ChangeKeySearch);
    // There is no K9, so the search fails, and the grid hears nothing of it: the list still has
    // its one entry.
    EXPECT_FALSE(query.FindKey({QStringLiteral("K9")}));
    EXPECT_EQ(changes.size(), 1u);
    // A key search is reported through OnDataChanged alone, whether it finds its row or not.
    EXPECT_TRUE(retrieved.empty());

    // A self-navigating grid gets every move but the current row's, and the query stays where it was.
    query.FromGridCx = false;
    query.FromGrid = true;
    std::vector<TFetchOperation> handed;
    query.OnNavigateData2 = [&handed](TFetchOperation operation) { handed.push_back(operation); };
    query.Next();
    query.Last();
    EXPECT_EQ(handed, (std::vector<TFetchOperation>{foNext, foLast}));
    // Both moves went to the grid's handler, so the query is still on the row that FindKey found.
    EXPECT_EQ(query.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("K2"));

    // With both flags off the query moves by itself again, from K2 to K3.
    query.FromGrid = false;
    query.Next();
    EXPECT_EQ(query.FieldByName(QStringLiteral("KOD")).AsString(), QStringLiteral("K3"));
    // The single entry belongs to this last move. The Next and Last handed to the grid did not
    // reach OnRetrieveData.
    EXPECT_EQ(retrieved, (std::vector<TFetchOperation>{foNext}));
}

} // namespace
