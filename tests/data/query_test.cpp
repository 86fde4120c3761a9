/*
 * Tests TXQuery from end to end against the fixture's server: opening and reading, writing by
 * Post, PostFrom and Delete, key conflicts, rights and lock dates, shared connections, and the
 * choice of company database. A test usually sets table name and key fields, opens with RecSQL,
 * changes fields and posts, then reads the tables directly through the server to see what was
 * stored. Where the wording or number of statements matters, the list of sent batches is cleared
 * first and examined afterwards. The session object supplies user, rights, defaults and server
 * type, and tests change it between calls to switch the rules in force.
 */
#include "data/blob_stream.h"
#include "data/connection_table.h"
#include "data/error_kinds.h"
#include "data/exceptions.h"
#include "data/query.h"
#include "data/transactions.h"
#include "data_fixture.h"

#include <QObject>
#include <thread>

namespace {

using namespace data;
using platform::TDateTime;
using platform::Variant;

class QueryTest : public testing_support::DataTest {
protected:
    // Both company databases get the same table, so a test can tell from the rows which of them a
    // write reached. KUR is created in the system database alone.
    void SetUp() override
    {
        for (const char* company : {"SIRKET2024", "SIRKET2025"})
            server.Exec(QLatin1String(company),
                        QStringLiteral("CREATE TABLE TBLCAHAR (ID INT IDENTITY(1,1) PRIMARY KEY, "
                                       "ACIKLAMA VARCHAR(50), NOTLAR VARCHAR(50), SUBE_KODU INT, TUTAR FLOAT, "
                                       "TARIH DATETIME, KAYITYAPANKUL VARCHAR(12), KAYITTARIHI DATETIME, "
                                       "DUZELTMEYAPANKUL VARCHAR(12), DUZELTMETARIHI DATETIME)"));
        server.Exec(QStringLiteral("VORELK"), QStringLiteral("CREATE TABLE KUR (KOD INT)"));
    }

    std::vector<platform::db::Row> Rows(const char* company, const char* sql)
    {
        return server.Rows(QLatin1String(company), QLatin1String(sql));
    }

    // The batches sent to a database that start with the text (after the query-information block).
    QStringList SentTo(const QString& database, const QString& start) const
    {
        QStringList found;
        // The text is matched anywhere in a batch, because the query-information block may stand
        // in front of the statement.
        for (const auto& batch : server.Sent())
            if (batch.database == database && batch.sql.contains(start))
                found << batch.sql;
        return found;
    }
};

TEST_F(QueryTest, ReadsNullsAsZeroEmptyTextOrEmptyDateAndStandsOnTheFirstRow)
{
    server.Exec(
        QStringLiteral("SIRKET2024"),
        QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA, TUTAR, TARIH) VALUES ('b', 2.5, '2024-02-29T10:30:00.000'),"
                       "(NULL, NULL, NULL)"));
    TXQuery query;
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR ORDER BY ID")));
    // The column is found although the name is given in lower case.
    EXPECT_EQ(query.FieldByName(QStringLiteral("aciklama")).AsString(), QStringLiteral("b"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("TARIH")).AsDateTime(), TDateTime::FromDateTime(2024, 2, 29, 10, 30, 0));
    query.Next();
    ASSERT_FALSE(query.Eof());
    // One field object of each sort is taken from the second row, where all the values set by the
    // insert are NULL.
    const auto& text = query.FieldByName(QStringLiteral("ACIKLAMA"));
    const auto& amount = query.FieldByName(QStringLiteral("TUTAR"));
    const auto& date = query.FieldByName(QStringLiteral("TARIH"));
    EXPECT_EQ(text.AsString(), QString());
    EXPECT_EQ(amount.AsFloat(), 0.0);
    EXPECT_EQ(query.FieldByName(QStringLiteral("SUBE_KODU")).AsInteger(), 0);
    EXPECT_TRUE(date.AsDateTime().IsEmpty());
    EXPECT_TRUE(query.IsNull(&text));
    EXPECT_TRUE(query.IsNull(&date));
    // The NULL number is not reported as null, unlike the text and the date. A caller that has to
    // tell a missing amount from a stored 0 cannot learn it from IsNull.
    EXPECT_FALSE(query.IsNull(&amount));
    query.Next();
    EXPECT_TRUE(query.Eof());
    EXPECT_THROW(query.FieldByName(QStringLiteral("YOK")), EDatabaseError);

    // A query with an owner inserts after an open, but RecSQL still stands on the first row.
    QObject owner;
    TXQuery owned(&owner);
    owned.SetSQL(QStringLiteral("SELECT * FROM TBLCAHAR ORDER BY ID"));
    owned.Open();
    EXPECT_EQ(owned.State(), dsInsert);
    // The order is reversed so that ID 2 proves the new result is being read and not the one from
    // the Open above.
    EXPECT_TRUE(owned.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR ORDER BY ID DESC")));
    EXPECT_EQ(owned.State(), dsBrowse);
    EXPECT_EQ(owned.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
}

TEST_F(QueryTest, NamesDuplicateAndUnnamedColumns)
{
    server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('a')"));
    TXQuery query;
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT A.ID, B.ID, A.ID, 1+1, A.ACIKLAMA FROM TBLCAHAR A, TBLCAHAR B")));
    QStringList names;
    for (int i = 0; i < query.FieldCount(); ++i)
        names << query.Fields(i).FieldName();
    // Repeated names get a counter from the second occurrence on. The expression without a name is
    // called after its position counted from one, hence COLUMN4 for the fourth column.
    EXPECT_EQ(names, (QStringList{"ID", "ID_1", "ID_2", "COLUMN4", "ACIKLAMA"}));
}

TEST_F(QueryTest, InsertsIntoTheSwitchedCompanyWithAuditColumnsAndDefaults)
{
    TXQuery query;
    query.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    query.SetTableName(QStringLiteral("TBLCAHAR"));
    query.SetMasterFields(QStringLiteral("ID"));
    query.GetLastRecordId = true;
    query.SequenceName = QStringLiteral("cahar_seq");
    // The condition is never true: the open brings the columns needed for an insert without any
    // row.
    query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE 1=2"));
    query.Insert();
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("Şığ O'Neil"));
    // An empty text is stored as NULL, as the check on the third column below shows.
    query.FieldByName(QStringLiteral("NOTLAR")).SetAsString(QString());
    query.FieldByName(QStringLiteral("SUBE_KODU")).SetAsInteger(5);
    query.Post();

    // The session's own company must stay untouched; the row belongs to the one the query was
    // switched to.
    EXPECT_TRUE(Rows("SIRKET2024", "SELECT * FROM TBLCAHAR").empty());
    const auto rows =
        Rows("SIRKET2025", "SELECT ID, ACIKLAMA, NOTLAR, SUBE_KODU, KAYITYAPANKUL, KAYITTARIHI FROM TBLCAHAR");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], Variant(QStringLiteral("Şığ O'Neil")));
    EXPECT_TRUE(rows[0][2].IsNull());
    EXPECT_EQ(rows[0][3].ToInt(), 0); // the company default overwrites the value set
    EXPECT_EQ(rows[0][4], Variant(QStringLiteral("ADMIN")));
    EXPECT_FALSE(rows[0][5].IsNull());
    // The identity comes back because GetLastRecordId is set and a sequence name is given. Further
    // down the same flag without a name leaves LastRecordId alone.
    EXPECT_EQ(query.LastRecordId, rows[0][0].ToInt());
    const QStringList inserts = SentTo(QStringLiteral("SIRKET2025"), QStringLiteral("INSERT INTO TBLCAHAR"));
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_TRUE(
        inserts[0].startsWith(QLatin1String("BEGIN \r\nEXEC ZQK_SETQUERYINFO ?,NULL;\r\nINSERT INTO TBLCAHAR (")))
        << inserts[0].toStdString();

    // Excepted from the defaults, and without a sequence name: no identity.
    query.DefDBValExceptions = QStringLiteral("ISLETME_KODU;SUBE_KODU");
    query.SequenceName.clear();
    // A value no identity can have here, so that an unchanged -1 proves that Post did not write to
    // it.
    query.LastRecordId = -1;
    query.Insert();
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("ikinci"));
    query.FieldByName(QStringLiteral("SUBE_KODU")).SetAsInteger(5);
    query.Post();
    EXPECT_EQ(query.LastRecordId, -1);
    // The same 5 that became 0 in the first row survives now, since SUBE_KODU is on the exception
    // list.
    EXPECT_EQ(Rows("SIRKET2025", "SELECT SUBE_KODU FROM TBLCAHAR WHERE ACIKLAMA = 'ikinci'")[0][0].ToInt(), 5);

    // A search by literal finds the Turkish text as it went in.
    TXQuery search;
    // Trnk is joined in without quotes around it, so it has to deliver the complete literal,
    // including the treatment of the apostrophe in the name.
    search.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    EXPECT_TRUE(search.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE ACIKLAMA = ") +
                              session.Trnk(QStringLiteral("Şığ O'Neil"))));

    // A statement on a system table goes to the system database for that open only.
    ASSERT_FALSE(search.RecSQL(QStringLiteral("SELECT * FROM KUR")));
    EXPECT_EQ(search.DataBaseName(), QStringLiteral("VORELK"));
    // The database name still reads VORELK at this point, yet this write must go to SIRKET2025
    // again. The two checks below cover both sides.
    search.Execute(QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('sonra')"));
    EXPECT_EQ(Rows("SIRKET2025", "SELECT COUNT(*) FROM TBLCAHAR WHERE ACIKLAMA = 'sonra'")[0][0].ToInt(), 1);
    EXPECT_TRUE(SentTo(QStringLiteral("VORELK"), QStringLiteral("INSERT")).isEmpty());
}

// The set-based form writes every row of a work table as Post writes one: the same record stamps, the session's
// and the query's defaults over the row's values (but the exceptions), empty texts as NULL, one statement.
TEST_F(QueryTest, WritesTheRowsOfAWorkTableAsPostWritesEachRow)
{
    // The session brings two defaults and the query one. With NOTLAR excepted, a row is expected
    // to end with SUBE_KODU 3 and TUTAR 2.5 but its own NOTLAR, whatever it held for the first
    // two.
    session.defaults = QStringList{QStringLiteral("SUBE_KODU=3"), QStringLiteral("NOTLAR=varsayılan")};
    TXQuery query;
    query.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    query.SetTableName(QStringLiteral("TBLCAHAR"));
    query.SetMasterFields(QStringLiteral("ID"));
    query.DefaultDBValues = QStringList{QStringLiteral("TUTAR=2.5")};
    query.DefDBValExceptions = QStringLiteral("NOTLAR");
    query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE 1=2"));
    query.Insert();
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("tek"));
    query.FieldByName(QStringLiteral("NOTLAR")).SetAsString(QStringLiteral("n"));
    query.FieldByName(QStringLiteral("SUBE_KODU")).SetAsInteger(9);
    query.Post();

    // A # table is visible only to the SQL Server session that created it. PostFrom can read this
    // one because both queries use the same login and database and so share a connection.
    TXQuery work;
    work.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    work.Execute(QStringLiteral("CREATE TABLE #CAHAR_WORK (ACIKLAMA VARCHAR(50), NOTLAR VARCHAR(50), SUBE_KODU INT)"));
    // The first row repeats the values posted singly above, apart from its name; the second adds
    // the empty text that has to become NULL.
    work.Execute(QStringLiteral("INSERT INTO #CAHAR_WORK VALUES ('toplu', 'n', 9), ('toplu', '', 9)"));
    // Without this, the insert of the single Post would be counted along with the set-based one.
    server.ClearSent();
    query.PostFrom(QStringLiteral("#CAHAR_WORK"),
                   {QStringLiteral("ACIKLAMA"), QStringLiteral("NOTLAR"), QStringLiteral("SUBE_KODU")});

    EXPECT_EQ(SentTo(QStringLiteral("SIRKET2025"), QStringLiteral("INSERT INTO TBLCAHAR")).size(), 1);
    // NULL is turned into a visible word and the record time into 0 or 1, because the times of two
    // writes need not agree.
    const auto rows = Rows("SIRKET2025", "SELECT ACIKLAMA, COALESCE(NOTLAR, 'NULL'), SUBE_KODU, TUTAR, KAYITYAPANKUL,"
                                         " CASE WHEN KAYITTARIHI IS NULL THEN 0 ELSE 1 END FROM TBLCAHAR ORDER BY ID");
    ASSERT_EQ(rows.size(), 3u);
    // Starts at column 1 to leave out ACIKLAMA, which differs on purpose between the single row
    // and the work table's rows.
    const auto text = [](const platform::db::Row& row) {
        QStringList values;
        for (std::size_t i = 1; i < row.size(); ++i)
            values << row[i].ToString();
        return values.join(QLatin1Char(' ')).toStdString();
    };
    // SUBE_KODU went in as 9 and comes out as 3, the session's default; 2.5 is the query's default
    // and n the row's own text.
    EXPECT_EQ(text(rows[0]), "n 3 2.5 ADMIN 1");
    EXPECT_EQ(text(rows[1]), text(rows[0]));
    EXPECT_EQ(text(rows[2]), "NULL 3 2.5 ADMIN 1");

    // The insert right and the locked period hold for every row before any is written.
    session.admin = false;
    // An administrator is not held to the lock dates, so admin is switched off first for the date
    // check to apply.
    query.LockDateFields = QStringLiteral("TARIH");
    work.Execute(QStringLiteral("CREATE TABLE #DATED_WORK (ACIKLAMA VARCHAR(50), TARIH DATETIME)"));
    // The second date lies one day before the open period, which runs through 2024. One bad row
    // must stop the good one too.
    work.Execute(QStringLiteral("INSERT INTO #DATED_WORK VALUES ('içinde', '20240601'), ('dışında', '20231231')"));
    const QStringList dated{QStringLiteral("ACIKLAMA"), QStringLiteral("TARIH")};
    EXPECT_THROW(query.PostFrom(QStringLiteral("#DATED_WORK"), dated), EDatabaseError);
    work.Execute(QStringLiteral("DELETE FROM #DATED_WORK WHERE ACIKLAMA = 'dışında'"));
    session.rights = false;
    EXPECT_THROW(query.PostFrom(QStringLiteral("#DATED_WORK"), dated), EVrnDataBaseError);
    // Still the three rows from before: neither refused call wrote a part of its work table.
    EXPECT_EQ(Rows("SIRKET2025", "SELECT COUNT(*) FROM TBLCAHAR")[0][0].ToInt(), 3);
    session.rights = true;
    query.PostFrom(QStringLiteral("#DATED_WORK"), dated);
    EXPECT_EQ(Rows("SIRKET2025", "SELECT COUNT(*) FROM TBLCAHAR WHERE TARIH IS NOT NULL")[0][0].ToInt(), 1);
}

TEST_F(QueryTest, APostWithoutReadBackWritesTheSameRowsAndReadsNothing)
{
    // Each run posts the same rows, the second leaving a field unset that the first set, into a company of its own.
    std::vector<std::vector<platform::db::Row>> written;
    std::vector<int> selects;
    // Both runs go through the same steps, and each company starts with an empty table, so even
    // the identity values can be compared.
    for (const bool readBack : {true, false}) {
        const QString company = readBack ? QStringLiteral("SIRKET2024") : QStringLiteral("SIRKET2025");
        TXQuery query;
        query.SwitchMultiLogin(company);
        query.SetTableName(QStringLiteral("TBLCAHAR"));
        query.SetMasterFields(QStringLiteral("ID"));
        query.ReadBackAfterPost = readBack;
        int inserts = 0;
        query.AfterInsert = [&inserts] { ++inserts; };
        query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE 1=2"));
        // Clears after the open, whose own SELECT would otherwise count against the run without
        // read-back.
        server.ClearSent();
        query.Append();
        query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("bir"));
        query.FieldByName(QStringLiteral("NOTLAR")).SetAsString(QStringLiteral("not"));
        query.FieldByName(QStringLiteral("TUTAR")).SetAsFloat(1.5);
        query.Post();
        // Post starts a new row by itself after an Append, with or without the read-back.
        EXPECT_EQ(query.State(), dsInsert);
        query.Append();
        query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("iki"));
        query.Post();
        EXPECT_EQ(query.State(), dsInsert);
        // The first Append gives 1 and its Post 2. The second Append finds an unused new row and
        // adds nothing, and the last Post gives 3.
        EXPECT_EQ(inserts, 3); // the first Append and one new row after each Post
        selects.push_back(static_cast<int>(server.SentTexts().filter(QStringLiteral("SELECT")).size()));
        written.push_back(server.Rows(company, QStringLiteral("SELECT ID, ACIKLAMA, NOTLAR, TUTAR, SUBE_KODU, "
                                                              "KAYITYAPANKUL FROM TBLCAHAR ORDER BY ID")));
    }
    EXPECT_EQ(written[0], written[1]);
    ASSERT_EQ(written[1].size(), 2u);
    // The text set for the first row must not carry over into the second, where NOTLAR was never
    // set.
    EXPECT_TRUE(written[1][1][2].IsNull());
    // Shows that the count does notice a read-back, which gives the zero of the other run its
    // meaning.
    EXPECT_GT(selects[0], 0);
    EXPECT_EQ(selects[1], 0);
}

TEST_F(QueryTest, UpdatesTheRowByItsKeyAsReadInTheKeysOwnType)
{
    // The rows are chosen to catch a wrong key. Swapping day and month in 2024-02-03 would hit row
    // b, and leaving out ORAN would hit row c as well.
    server.Exec(QStringLiteral("SIRKET2024"),
                QStringLiteral("CREATE TABLE TBLKUR (TARIH DATETIME, ORAN FLOAT, ACIKLAMA VARCHAR(20), "
                               "PRIMARY KEY (TARIH, ORAN));"
                               "INSERT INTO TBLKUR VALUES ('2024-02-03T00:00:00.000', 1.5, 'a'),"
                               "('2024-03-02T00:00:00.000', 1.5, 'b'), ('2024-02-03T00:00:00.000', 2.5, 'c')"));
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLKUR"));
    query.SetMasterFields(QStringLiteral("TARIH\nORAN"));
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLKUR")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("ACIKLAMA")).AsString(), QStringLiteral("a"));
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("yeni"));
    // Setting a field is enough to start an edit; no separate call is made.
    EXPECT_EQ(query.State(), dsEdit);
    server.ClearSent();
    query.Post();
    const auto rows = Rows("SIRKET2024", "SELECT ACIKLAMA FROM TBLKUR ORDER BY TARIH, ORAN");
    ASSERT_EQ(rows.size(), 3u);
    // Ordered by date and rate the rows are a, c, b, so only the first of them may have changed.
    EXPECT_EQ(rows[0][0], Variant(QStringLiteral("yeni")));
    EXPECT_EQ(rows[1][0], Variant(QStringLiteral("c")));
    EXPECT_EQ(rows[2][0], Variant(QStringLiteral("b")));
    const auto sent = server.Sent();
    const auto update = std::find_if(
        sent.begin(), sent.end(), [](const auto& batch) { return batch.sql.contains(QLatin1String("UPDATE TBLKUR")); });
    ASSERT_NE(update, sent.end());
    EXPECT_TRUE(update->sql.contains(QLatin1String("SET ACIKLAMA =  ? ")));
    // The statement sets the changed column and no record stamp, for which this table has no
    // column.
    EXPECT_FALSE(update->sql.contains(QLatin1String("KAYITYAPANKUL")));
    // The query information's text, when it goes along, is the first parameter.
    const std::size_t first = update->sql.contains(QLatin1String("ZQK_SETQUERYINFO ?")) ? 1 : 0;
    // Three parameters belong to the update itself: the new text, then the date and the rate of
    // the key. They shift by one when the query information comes first.
    ASSERT_EQ(update->parameters.size(), first + 3);
    // The key values travel as a date and a double rather than as text, which leaves no room for a
    // date format or a decimal sign to be misread.
    EXPECT_EQ(update->parameters[first + 1].value.Type(), platform::VariantType::Date);
    EXPECT_EQ(update->parameters[first + 2].value.Type(), platform::VariantType::Double);
}

TEST_F(QueryTest, RefusesAnUpdateWithoutKeyFieldsAndWritesNothing)
{
    server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('a'), ('b')"));
    TXQuery query;
    // SetMasterFields is left out on purpose. Without a key the update could not be limited to one
    // row.
    query.SetTableName(QStringLiteral("TBLCAHAR"));
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR")));
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("hepsi"));
    server.ClearSent();
    EXPECT_THROW(query.Post(), EVrnDataBaseError);
    // The refusal has to come before anything is sent, not from the server.
    EXPECT_TRUE(server.SentTexts().isEmpty());
    EXPECT_EQ(Rows("SIRKET2024", "SELECT COUNT(*) FROM TBLCAHAR WHERE ACIKLAMA = 'hepsi'")[0][0].ToInt(), 0);

    // Inserts need no key.
    query.Insert();
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("c"));
    query.Post();
    // Two rows from the setup and the inserted one. The refused edit does not keep the query from
    // starting an insert.
    EXPECT_EQ(Rows("SIRKET2024", "SELECT COUNT(*) FROM TBLCAHAR")[0][0].ToInt(), 3);
}

TEST_F(QueryTest, MapsKeyConflictsAndRollsTheCallersTransactionBack)
{
    // KOD is the primary key and AD has a separate unique index, so either kind of conflict can be
    // provoked alone.
    server.Exec(QStringLiteral("SIRKET2024"),
                QStringLiteral("CREATE TABLE TBLKART (KOD VARCHAR(10) PRIMARY KEY, AD VARCHAR(20));"
                               "CREATE UNIQUE INDEX KART_AD ON TBLKART (AD);"
                               "INSERT INTO TBLKART VALUES ('K1', 'bir')"));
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
    EXPECT_THROW(post("K1", "iki"), EDuplicateKeyError);
    try {
        // K2 is a new key, but the name is taken. A conflict in the unique index must not be
        // reported as a duplicate key.
        post("K2", "bir");
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_NE(error.ErrorClass(), DBErrorClass::DuplicateKey);
    }
    try {
        TXQuery missing;
        missing.RecSQL(QStringLiteral("SELECT * FROM YOKTABLO"));
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_TRUE(IsDBErrorKind(&error, TDBErrorKind::TableMissing)) << error.Message().toStdString();
    }

    ASSERT_TRUE(BeginTransac(query.Connection()));
    // Tells the query that it writes inside a transaction the caller began on the same connection.
    query.VrnTransac = true;
    post("K3", "uc");
    // K3 was written in this transaction and is lost with it: the failing Post rolls everything
    // back and clears VrnTransac, so the caller has nothing left to commit.
    EXPECT_THROW(post("K1", "dort"), EDuplicateKeyError);
    EXPECT_FALSE(query.VrnTransac);
    // Only K1 from the setup remains.
    EXPECT_EQ(Rows("SIRKET2024", "SELECT COUNT(*) FROM TBLKART")[0][0].ToInt(), 1);
}

TEST_F(QueryTest, ChecksRightsAndTheLockPeriod)
{
    // The rights and lock-date checks below need a user without administrator rights.
    session.admin = false;
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLCAHAR"));
    query.SetMasterFields(QStringLiteral("ID"));
    query.LockDateFields = QStringLiteral("TARIH");
    query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR WHERE 1=2"));
    const auto post = [&query](TDateTime date) {
        query.Insert();
        query.FieldByName(QStringLiteral("TARIH")).SetAsDateTime(date);
        query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("x"));
        query.Post();
    };
    try {
        post(TDateTime::FromDate(2023, 12, 31));
        FAIL();
    } catch (const EDatabaseError& error) {
        // The second line names the open period as day, month and year. 31.12.2023 misses it by a
        // single day.
        EXPECT_EQ(error.Message(), QStringLiteral("Mesaj -303\r\nMesaj -819 01.01.2024 31.12.2024"));
    }
    // The rights record's own range holds over the user's lock dates.
    session.hasRange = true;
    // This range contains the date refused above, and the same Post then succeeds although the
    // user's lock dates have not changed.
    session.rangeBegin = TDateTime::FromDate(2023, 12, 1);
    session.rangeEnd = TDateTime::FromDate(2023, 12, 31);
    post(TDateTime::FromDate(2023, 12, 31));
    session.rights = false;
    try {
        post(TDateTime::FromDate(2023, 12, 31));
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("Mesaj -1343\r\nPalso\r\nStok")));
    }
    session.admin = true;
    session.rights = true;
    session.hasRange = false;
    // The date lies outside both ranges used above; as an administrator the user may post it all
    // the same.
    post(TDateTime::FromDate(2020, 1, 1));
    // The rights range let one row through and the administrator wrote the other. The two refused
    // posts left nothing behind.
    EXPECT_EQ(Rows("SIRKET2024", "SELECT COUNT(*) FROM TBLCAHAR")[0][0].ToInt(), 2);
}

TEST_F(QueryTest, SharesOneConnectionPerThreadAndLogin)
{
    // Slots may already be taken when the test starts, so later counts are compared with this
    // number and not with zero.
    const int before = ConnectionSlotsInUse();
    {
        TXQuery first;
        TXQuery second;
        TXQuery third;
        // Another session id counts as another login, which forces a connection of its own even on
        // the same thread.
        third.SetIPSSessionId(QStringLiteral("other"));
        for (TXQuery* query : {&first, &second, &third})
            query->RecSQL(QStringLiteral("SELECT 1"));
        EXPECT_EQ(first.Connection(), second.Connection());
        EXPECT_NE(first.Connection(), third.Connection());
        EXPECT_EQ(server.connects, 2);
        // Close ends the result but not the login. The slot is given back when the last query
        // using it is destroyed, as the count after the block shows.
        first.Close();
        EXPECT_TRUE(first.LoggedIn());
        EXPECT_EQ(ConnectionSlotsInUse(), before + 2);
    }
    EXPECT_EQ(ConnectionSlotsInUse(), before);

    // A failed creation leaves no use and no taken slot; a full table gives the query no connection.
    platform::UnregisterLibrary(ConnectionLibraryFile);
    TXQuery failing;
    // With the library unregistered no connection object can be created. The slot count below must
    // be back at its old value, or repeated failures would use up the table.
    EXPECT_THROW(failing.RecSQL(QStringLiteral("SELECT 1")), EVorelkDataBaseException);
    EXPECT_FALSE(failing.LoggedIn());
    EXPECT_EQ(ConnectionSlotsInUse(), before);
}

TEST_F(QueryTest, FailsCleanlyWhenAllSlotsAreInUse)
{
    std::vector<std::unique_ptr<TXQuery>> queries;
    // Begins at the slots already in use, so the loop fills exactly what is free. The different
    // session ids keep the queries from sharing a connection.
    for (int i = ConnectionSlotsInUse(); i < ConnectionSlotCount; ++i) {
        queries.push_back(std::make_unique<TXQuery>());
        queries.back()->SetIPSSessionId(QString::number(i));
        queries.back()->RecSQL(QStringLiteral("SELECT 1"));
    }
    TXQuery extra;
    extra.SetIPSSessionId(QStringLiteral("extra"));
    try {
        extra.RecSQL(QStringLiteral("SELECT 1"));
        FAIL();
    } catch (const EVrnDataBaseError& error) {
        EXPECT_TRUE(error.Message().contains(QLatin1String("Total database count exceeded")));
    }
    EXPECT_FALSE(extra.LoggedIn());
    // Destroying one query frees its slot, and the query refused before can then log in without
    // being set up anew.
    queries.pop_back();
    EXPECT_TRUE(extra.RecSQL(QStringLiteral("SELECT 1")));
}

TEST_F(QueryTest, InitialisesEachNewConnection)
{
    // The script has to run while the connection is being made. The count on OTURUM further down
    // works only if the table exists by then.
    server.initScript = QStringLiteral("CREATE TABLE OTURUM (A INT)");
    // The security context is set here for a user who is not an administrator, with row security
    // switched on.
    session.admin = false;
    session.rowSecurity = true;
    TXQuery query;
    query.RecSQL(QStringLiteral("SELECT 1"));
    EXPECT_EQ(Rows("SIRKET2024", "SELECT COUNT(*) FROM OTURUM")[0][0].ToInt(), 0);
    EXPECT_TRUE(Sent().contains(QStringLiteral(
        "BEGIN exec sp_set_session_context 'VORELK_USER_ID', '7' exec sp_set_session_context 'VORELK_GROUP_ID', '3' END;")));
    // The connection's later statements run in that security context.
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT CAST(SESSION_CONTEXT(N'VORELK_USER_ID') AS VARCHAR(10)) AS K")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("K")).AsString(), QStringLiteral("7"));
    // No line with this heading may be in the log after the context was set.
    EXPECT_FALSE(session.debugLines.join(QLatin1Char('\n')).contains(QLatin1String("SetContextForRLS|")));

    server.initScript = QStringLiteral("BOZUK BETIK");
    TXQuery other;
    // An open connection would be shared without running the script again. The new session id
    // makes sure that a connection is created.
    other.SetIPSSessionId(QStringLiteral("x"));
    try {
        other.RecSQL(QStringLiteral("SELECT 1"));
        FAIL();
    } catch (const EVorelkWarning& warning) {
        EXPECT_TRUE(warning.Message().startsWith(QLatin1String("OnAfterConnect:\r\n")));
        // The failing script itself closes the message, so the user can see which text the server
        // refused.
        EXPECT_TRUE(warning.Message().endsWith(QLatin1String("\r\nBOZUK BETIK")));
    }
}

TEST_F(QueryTest, ReadsAndWritesTheSupplementaryTableByKey)
{
    server.Exec(QStringLiteral("SIRKET2024"),
                QStringLiteral("CREATE TABLE TBLCASABIT (CARI_KOD VARCHAR(15) PRIMARY KEY, CARI_ISIM VARCHAR(30));"
                               "CREATE TABLE TBLCASABITEK (CARI_KOD VARCHAR(15) PRIMARY KEY, EK VARCHAR(30));"
                               "INSERT INTO TBLCASABIT VALUES ('C1', 'bir'), ('C2', 'iki');"
                               "INSERT INTO TBLCASABITEK VALUES ('C1', 'ek bir')"));
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLCASABIT"));
    query.SetMasterFields(QStringLiteral("CARI_KOD\n*CARI_KOD"));
    query.SuppTableName = QStringLiteral("TBLCASABITEK");
    // Matches the two columns of the supplementary table, CARI_KOD and EK.
    query.SuppFieldCount = 2;
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLCASABIT")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("TBLCASABITEK.EK")).AsString(), QStringLiteral("ek bir"));
    // Fields of the second table are addressed with its name in front. Changing one must lead to
    // an update of that table and leave CARI_ISIM as it was.
    query.FieldByName(QStringLiteral("TBLCASABITEK.EK")).SetAsString(QStringLiteral("yeni ek"));
    query.Post();
    EXPECT_EQ(Rows("SIRKET2024", "SELECT EK FROM TBLCASABITEK WHERE CARI_KOD = 'C1'")[0][0],
              Variant(QStringLiteral("yeni ek")));
    EXPECT_EQ(Rows("SIRKET2024", "SELECT CARI_ISIM FROM TBLCASABIT WHERE CARI_KOD = 'C1'")[0][0],
              Variant(QStringLiteral("bir")));
    query.Next();
    EXPECT_EQ(query.FieldByName(QStringLiteral("CARI_KOD")).AsString(), QStringLiteral("C2"));
    // C2 has no supplementary row. It is still delivered, and the missing column reads as empty
    // text.
    EXPECT_EQ(query.FieldByName(QStringLiteral("TBLCASABITEK.EK")).AsString(), QString());

    query.Insert();
    // The key is set once for each table, since both have a column of that name and a single Post
    // writes both rows.
    query.FieldByName(QStringLiteral("TBLCASABIT.CARI_KOD")).SetAsString(QStringLiteral("C3"));
    query.FieldByName(QStringLiteral("TBLCASABITEK.CARI_KOD")).SetAsString(QStringLiteral("C3"));
    query.FieldByName(QStringLiteral("TBLCASABITEK.EK")).SetAsString(QStringLiteral("uc"));
    query.Post();
    EXPECT_EQ(Rows("SIRKET2024", "SELECT EK FROM TBLCASABITEK WHERE CARI_KOD = 'C3'").size(), 1u);
    EXPECT_EQ(Rows("SIRKET2024", "SELECT COUNT(*) FROM TBLCASABIT")[0][0].ToInt(), 3);
}

TEST_F(QueryTest, DeletesByKeyAndCancelsEdits)
{
    server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('a'), ('b')"));
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLCAHAR"));
    query.SetMasterFields(QStringLiteral("ID"));
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLCAHAR")));
    query.FieldByName(QStringLiteral("ACIKLAMA")).SetAsString(QStringLiteral("degisti"));
    // Gives up the edit: the query is back to browsing and the field shows the value read from the
    // table.
    query.Cancel();
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.FieldByName(QStringLiteral("ACIKLAMA")).AsString(), QStringLiteral("a"));
    // Removes the row the query stands on, found by its ID; b must survive.
    query.Delete();
    const auto rows = Rows("SIRKET2024", "SELECT ACIKLAMA FROM TBLCAHAR");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Variant(QStringLiteral("b")));
    // While inserting, a delete does nothing.
    query.Insert();
    query.Delete();
    // Still one row: the delete called on the new row neither removed b nor reached the server's
    // table in another way.
    EXPECT_EQ(Rows("SIRKET2024", "SELECT COUNT(*) FROM TBLCAHAR")[0][0].ToInt(), 1);
}

TEST_F(QueryTest, CanBeReadFromAnotherThreadWhileItsOwnerWaits)
{
    server.Exec(QStringLiteral("SIRKET2024"),
                QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('a'), ('b'), ('c')"));
    TXQuery query;
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT ACIKLAMA FROM TBLCAHAR ORDER BY ID")));
    QStringList seen;
    // The query was opened on the main thread, although connections are otherwise kept per thread.
    // The reader has to work on the rows already opened, and nobody else may touch the query
    // before join.
    std::thread reader([&] {
        for (; !query.Eof(); query.Next())
            seen << query.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
    });
    reader.join();
    EXPECT_EQ(seen, (QStringList{"a", "b", "c"}));
    // The option goes along while the session translates characters itself. The test with
    // autoTranslateChar off expects it to be missing.
    EXPECT_TRUE(server.optionsSeen.constLast().contains(QLatin1String("{DONTCONVERT}")));
}

TEST_F(QueryTest, RunsARepeatedStatementWithItsNewParameters)
{
    server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('a'), ('b')"));
    // No query is open yet, so there is no connection to begin a transaction on, and the call
    // answers false.
    EXPECT_FALSE(BeginTransac());
    TXQuery query;
    const QString sql = QStringLiteral("SELECT * FROM TBLCAHAR WHERE ACIKLAMA = $0");
    query.SetParams(0, QStringLiteral("a"));
    ASSERT_TRUE(query.RecSQL(sql));
    query.SetParams(0, QStringLiteral("b"));
    // The statement text is the same as before, so a result kept by text alone would return the
    // row with ID 1. The ID checked next shows that the new parameter was used.
    ASSERT_TRUE(query.RecSQL(sql));
    EXPECT_EQ(query.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    query.SetParams(0, QStringLiteral("c"));
    EXPECT_FALSE(query.RecSQL(sql));
    EXPECT_TRUE(query.Eof());
    // Once a query of the session's login is open, the session's transaction calls find its connection.
    EXPECT_TRUE(RollbackTransac());
}

TEST_F(QueryTest, StreamsABlobFieldOfTheCurrentRow)
{
    server.Exec(QStringLiteral("SIRKET2024"), QStringLiteral("CREATE TABLE TBLNOT (ID INT PRIMARY KEY, METIN TEXT);"
                                                             "INSERT INTO TBLNOT VALUES (1, 'abcdef')"));
    TXQuery query;
    query.SetTableName(QStringLiteral("TBLNOT"));
    query.SetMasterFields(QStringLiteral("ID"));
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT * FROM TBLNOT")));
    auto& text = query.FieldByName(QStringLiteral("METIN"));
    char bytes[16] = {};
    TVrnBlobStream reader(text, bmRead);
    // From offset 4 of abcdef two bytes remain, so a request for ten returns 2 and fills no more.
    reader.Seek(4, soBeginning);
    EXPECT_EQ(reader.Read(bytes, 10), 2);
    EXPECT_EQ(QByteArray(bytes, 2), QByteArray("ef"));
    EXPECT_EQ(query.State(), dsBrowse);
    TVrnBlobStream writer(text, bmWrite);
    // The two bytes replace the whole former value and not just its beginning. The stream still
    // exists when Post runs, so the write must have reached the field by then.
    writer.Write("xy", 2);
    query.Post();
    EXPECT_EQ(Rows("SIRKET2024", "SELECT METIN FROM TBLNOT")[0][0], Variant(QStringLiteral("xy")));
}

TEST_F(QueryTest, ResolvesMessageReferencesAndRewritesTheCurrencyTable)
{
    TXQuery query;
    // A reference with two numbers and one with a single number resolve differently: 23,22 gives
    // 255/22, while 48 alone gives -1/48.
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT '__@@##__23,22' AS A, '__@@##__48' AS B, 'x' AS C")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("A")).AsString(), QStringLiteral("Mesaj 255/22"));
    EXPECT_EQ(query.FieldByName(QStringLiteral("B")).AsString(), QStringLiteral("Mesaj -1/48"));
    // A reference whose first part is no number stops the open with a warning instead of showing
    // the raw text.
    EXPECT_THROW(query.RecSQL(QStringLiteral("SELECT '__@@##__x,1' AS A")), EVorelkWarning);

    session.ytlSirket = true;
    query.SetSQL(QStringLiteral("SELECT * FROM DOVIZ"));
    // The old name is kept as an alias, so columns written as DOVIZ.X elsewhere in a statement
    // would still resolve.
    EXPECT_EQ(query.PreparedSQL(), QStringLiteral("SELECT * FROM YTLDOVIZ AS DOVIZ"));
    query.SetOptions(xqoNoDovizConvert, true);
    // Set twice to show that the marker line is added to the statement once. With it in place the
    // table name is no longer rewritten.
    query.SetOptions(xqoNoDovizConvert, true);
    EXPECT_EQ(query.SQL(), QStringLiteral("SELECT * FROM DOVIZ\n--XQueryOptionNoDovizConvert"));
    EXPECT_EQ(query.PreparedSQL(), query.SQL());
}

TEST_F(QueryTest, SendsNoQueryInformationToTheSystemDatabase)
{
    TXQuery query;
    query.Execute(QStringLiteral("INSERT INTO KUR VALUES (1)"));
    const QStringList sent = SentTo(QStringLiteral("VORELK"), QStringLiteral("INSERT INTO KUR"));
    ASSERT_EQ(sent.size(), 1);
    // The block is left out for this database even though it is a write, which carries it in a
    // company database.
    EXPECT_FALSE(sent[0].contains(QLatin1String("ZQK_SETQUERYINFO")));
    EXPECT_EQ(server.Rows(QStringLiteral("VORELK"), QStringLiteral("SELECT KOD FROM KUR")).size(), 1u);
}

// A write carries the query information only when its connection's session does not hold that text already:
// after the text changed, and after a statement that failed.
TEST_F(QueryTest, SendsTheQueryInformationOnlyWhenItsTextChanges)
{
    TXQuery query;
    const auto write = [&query](int row) {
        query.Execute(QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES ('row %1')").arg(row));
    };
    write(1);
    write(2);
    // Switching the log on changes the information text, so the next write has to send it again.
    query.SetLog(true);
    write(3);
    write(4);
    // After a failure it is unknown what the server's session still holds, so the following write
    // sends the text again although it has not changed.
    EXPECT_ANY_THROW(query.Execute(QStringLiteral("INSERT INTO TBLNOSUCH (A) VALUES (1)")));
    write(5);
    std::vector<bool> informed;
    for (int row = 1; row <= 5; ++row) {
        QStringList sent;
        for (const QString& text : server.SentTexts())
            if (text.contains(QStringLiteral("VALUES ('row %1')").arg(row)))
                sent << text;
        ASSERT_EQ(sent.size(), 1) << row;
        informed.push_back(sent[0].contains(QLatin1String("ZQK_SETQUERYINFO")));
    }
    // Row 1 is the first write, row 3 follows the log switch and row 5 the failure. Rows 2 and 4
    // find the text already in place.
    EXPECT_EQ(informed, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(QueryTest, TurnsReplacedTurkishLettersBack)
{
    session.autoTranslateChar = false;
    TXQuery query;
    query.Execute(QStringLiteral("INSERT INTO TBLCAHAR (ACIKLAMA) VALUES (") +
                  session.Trnk(QStringLiteral("Şığ O'Neil")) + QStringLiteral(")"));
    const QString sent = SentTo(QStringLiteral("SIRKET2024"), QStringLiteral("INSERT INTO TBLCAHAR")).constLast();
    // The three letters leave as characters 222, 253 and 240, their places in the Turkish Windows
    // code page. Reading turns them back, so the caller sees the original text.
    EXPECT_TRUE(sent.contains(QString(QChar(222)) + QChar(253) + QChar(240)));
    ASSERT_TRUE(query.RecSQL(QStringLiteral("SELECT ACIKLAMA FROM TBLCAHAR")));
    EXPECT_EQ(query.FieldByName(QStringLiteral("ACIKLAMA")).AsString(), QStringLiteral("Şığ O'Neil"));
    EXPECT_FALSE(server.optionsSeen.constLast().contains(QLatin1String("{DONTCONVERT}")));
}

TEST_F(QueryTest, SwitchesToACompanyByName)
{
    TXQuery query;
    // The session's company is recognised whatever the case of the name, and the query keeps the
    // default database.
    query.SwitchMultiLogin(QStringLiteral("sirket2024"));
    EXPECT_TRUE(query.DefaultDataBase());
    query.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    EXPECT_FALSE(query.DefaultDataBase());
    EXPECT_EQ(query.DataBaseName(), QStringLiteral("SIRKET2025"));
    EXPECT_EQ(query.UserName(), QStringLiteral("sa"));

    // On Oracle a company is a user and not a database. The comparison therefore goes by dbUser,
    // and the database name stays ORCL after a switch.
    session.type = dtOracle;
    session.dataBaseName = QStringLiteral("ORCL");
    session.dbUser = QStringLiteral("SIRKET2024");
    query.SwitchMultiLogin(QStringLiteral("Sirket2024"));
    EXPECT_TRUE(query.DefaultDataBase());
    query.SwitchMultiLogin(QStringLiteral("SIRKET2025"));
    EXPECT_EQ(query.DataBaseName(), QStringLiteral("ORCL"));
    EXPECT_EQ(query.UserName(), QStringLiteral("SIRKET2025"));
    // After the switch the company's name serves as user name and as password.
    EXPECT_EQ(query.PassWord(), QStringLiteral("SIRKET2025"));
}

} // namespace
