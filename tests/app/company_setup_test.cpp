// Creating a company never overwrites one, takes only plain database names, and loads the scripts in order.
#include "app/company_setup.h"

#include "platform/db/driver.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace {

namespace db = platform::db;
using platform::Variant;

// Knows some databases, refuses to create them again as a server does, and records every batch it is sent.
class RecordingConnection : public db::Connection {
public:
    // Compared letter for letter with the name in the statement, so "Ornek" is not found beside
    // "ORNEK". Each CREATE DATABASE that succeeds adds its name, so a second one for the same name
    // fails within the same test.
    std::vector<QString> existing;
    std::vector<QString> sent;
    QString collation = QStringLiteral("Turkish_CI_AS");
    db::BatchResult Run(const QString& sql, const std::vector<db::Parameter>&) override
    {
        // Recorded before the answer is worked out, so a batch that ends in an error is in the
        // list too.
        sent.push_back(sql);
        const auto known = [&](const QString& name) {
            return std::find(existing.begin(), existing.end(), name) != existing.end();
        };
        db::BatchResult result;
        // A null ID says that the system database is not there yet; the 5 only has to be something
        // other than null.
        if (sql.startsWith(QLatin1String("SELECT OBJECT_ID('VORELK..SIRKETLER30')"))) {
            db::ResultSet set;
            set.columns = {{"ID"}};
            set.rows = {{known("VORELK") ? Variant(5) : Variant()}};
            result.sets = {set};
        } else if (sql.startsWith(QLatin1String("SELECT CAST(DATABASEPROPERTYEX("))) {
            db::ResultSet set;
            set.columns = {{"COLLATION"}};
            set.rows = {{Variant(collation)}};
            result.sets = {set};
        } else if (sql.startsWith(QLatin1String("CREATE DATABASE "))) {
            // "CREATE DATABASE " is 16 characters long, and the name ends at the next space:
            // "CREATE DATABASE YENI2024 COLLATE Turkish_CI_AS" gives "YENI2024".
            const QString name = sql.mid(16).section(QLatin1Char(' '), 0, 0);
            if (known(name))
                throw db::DatabaseError(
                    {{"42000", 1801, QStringLiteral("Database '%1' already exists.").arg(name), 16}});
            existing.push_back(name);
        }
        return result;
    }
    void Begin() override {}
    void Commit() override {}
    void Rollback() override {}
    bool InTransaction() const override { return false; }
    db::ServerKind Kind() const override { return db::ServerKind::SqlServer; }
    QString CurrentDatabase() override { return {}; }
};

TEST(CompanySetup, RefusesAnExistingCompanyOrAnUnsafeName)
{
    // "Ornek" differs from the existing company only in case, so it is refused only if case is
    // levelled first. The others hold a character that is not allowed, begin with a digit, or are
    // empty.
    for (const char* name : {"ORNEK", "Ornek", "X;DROP", "A..B", "1ABC", ""}) {
        RecordingConnection connection;
        connection.existing = {"VORELK", "ORNEK"};
        EXPECT_THROW(app::CreateCompany(connection, QLatin1String(name), 2024, "YONETICI"), platform::Exception)
            << name;
        // Looks for tables only: a CREATE DATABASE that the server itself turned down may be in
        // the list, but no script may have followed it.
        for (const QString& sql : connection.sent)
            EXPECT_FALSE(sql.contains(QLatin1String("CREATE TABLE"))) << name;
    }
}

TEST(CompanySetup, CreatesTheSystemDatabaseOnceAndTheCompanyAfterIt)
{
    RecordingConnection connection;
    app::CreateCompany(connection, "yeni2024", 2024, "YON'ETICI", 2);

    // The index of the first batch that contains the text, or sent.size() when there is none. That
    // is greater than any index, so a missing text on the left of a comparison fails it.
    const auto at = [&](const QString& text) {
        return std::find_if(connection.sent.begin(), connection.sent.end(),
                            [&](const QString& sql) { return sql.contains(text); }) -
               connection.sent.begin();
    };
    const auto count = static_cast<long>(connection.sent.size());
    EXPECT_LT(at("CREATE DATABASE VORELK COLLATE Turkish_CI_AS"), at("CREATE TABLE SIRKETLER30"));
    EXPECT_LT(at("CREATE TABLE SIRKETLER30"), at("CREATE DATABASE YENI2024 COLLATE Turkish_CI_AS"));
    EXPECT_LT(at("CREATE DATABASE YENI2024"), at("CREATE TABLE TBLSTHAR"));
    EXPECT_LT(at("CREATE TABLE TBLSTHAR"), at("EXEC ZQK_KISAADLAR"));
    // The name given as "yeni2024" arrives in capitals, and the quote in the user's name is
    // doubled to stay inside its SQL literal.
    EXPECT_LT(at("EXEC ZQK_KISAADLAR"), at("EXEC ZQK_SIRKETKUR 'YENI2024', 'YON''ETICI'"));
    EXPECT_LT(at("EXEC ZQK_SIRKETKUR"), at("EXEC ZQK_ORNEKSIRKET 2024, 2"));
    EXPECT_LT(at("EXEC ZQK_ORNEKSIRKET"), at("INSERT INTO VORELK..SIRKETLER30"));
    // This text stood only on the right before, where a missing one would pass as sent.size(); the
    // comparison with the count catches that.
    EXPECT_LT(at("INSERT INTO VORELK..SIRKETLER30"), count);

    // The system database is there and the last argument is left out, so neither its creation nor
    // the sample script may be sent.
    RecordingConnection second;
    second.existing = {"VORELK"};
    app::CreateCompany(second, "DIGER", 2024, "YONETICI");
    for (const QString& sql : second.sent)
        EXPECT_FALSE(sql.contains(QLatin1String("CREATE DATABASE VORELK")) || sql.contains("ZQK_ORNEKSIRKET"));
}

// A server whose collation keeps texts in a code page without the Turkish letters would turn each into "?".
TEST(CompanySetup, RefusesAnExistingSystemDatabaseWhoseCollationCannotHoldTurkishLetters)
{
    // CP1254 and CP1 differ only in the digits after "CP1", so a match on that beginning would mix
    // an accepted collation with a refused one.
    const struct {
        const char* collation;
        bool refused;
    } cases[] = {{"Turkish_CI_AS", false},
                 {"SQL_Latin1_General_CP1254_CI_AS", false},
                 {"Latin1_General_100_CI_AS_SC_UTF8", false},
                 {"SQL_Latin1_General_CP1_CI_AS", true},
                 {"Latin1_General_CI_AS", true}};
    for (const auto& [collation, refused] : cases) {
        RecordingConnection connection;
        // The collation is a matter of the system database already there, so it has to be in the
        // list for the question to arise.
        connection.existing = {"VORELK"};
        connection.collation = QLatin1String(collation);
        if (!refused) {
            EXPECT_NO_THROW(app::CreateCompany(connection, "DIGER", 2024, "YONETICI")) << collation;
            continue;
        }
        try {
            app::CreateCompany(connection, "DIGER", 2024, "YONETICI");
            ADD_FAILURE() << collation << " was taken";
        } catch (const platform::Exception& error) {
            EXPECT_TRUE(error.Message().contains(QLatin1String(collation))) << error.Message().toStdString();
        }
        // The refusal has to come before the new company's database is created, or an empty one
        // would be left on the server.
        for (const QString& sql : connection.sent)
            EXPECT_FALSE(sql.startsWith(QLatin1String("CREATE DATABASE"))) << collation;
    }
}

} // namespace
