// A file written before every road stored a text alike: its letters written as the code page's bytes read as
// Latin-1 become the letters once, when the server first opens it, keys and the rows that refer to them as one;
// and its indexes of texts, kept before punctuation sorted before the digits, are sorted again once.
#include "server_support.h"

#include "tsql/runtime.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

using namespace tsql;
using namespace tsql::testing;

// Runs SQL on the file itself, as the builds before did: the server's own rules do not stand in the way.
void OnFile(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    RegisterRuntime(db); // the server's collation, which its indexes are kept in
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<std::string> Lines(Session& session, const std::string& sql)
{
    const BatchResult result = session.Run(sql);
    EXPECT_FALSE(result.Failed()) << sql << ": " << (result.Failed() ? result.errors.front().text : "");
    return RowLines(result);
}

TEST(OldTexts, AreConvertedOnceWhenTheFileIsFirstOpened)
{
    TempFolder folder;
    const std::string file = (std::filesystem::path(folder.Path()) / "OLD.db").string();
    {
        Server server(folder.Path());
        auto session = server.Connect();
        ASSERT_TRUE(Lines(*session, "CREATE DATABASE OLD").empty());
        Lines(*session, "USE OLD CREATE TABLE KASA (KOD VARCHAR(10) PRIMARY KEY, ACIKLAMA VARCHAR(30), "
                        "NOT_ NVARCHAR(30), TUTAR INT) "
                        "CREATE TABLE HAR (KOD VARCHAR(10) REFERENCES KASA (KOD), ACIKLAMA VARCHAR(30))");
    }
    // The rows as a build before wrote them: the same texts in both forms, and no record of a conversion.
    OnFile(file, "DELETE FROM _tsql_meta WHERE key = 'texts';"
                 "INSERT INTO KASA VALUES ('KASÝM', 'NAKÝT ýðþ', 'ÞÐ', 1), ('KASİM2', 'NAKİT ığş', 'ŞĞ', 2),"
                 " ('Ý', 'İ', NULL, 3), ('İ', 'x', NULL, 4), ('ÇÖÜ', 'çöü Ç', 'çöü', 5);"
                 "INSERT INTO HAR VALUES ('KASÝM', 'ÝADE'), ('ÇÖÜ', NULL);");
    {
        Server server(folder.Path());
        auto session = server.Connect("OLD");
        EXPECT_EQ(Lines(*session, "SELECT KOD, ACIKLAMA, NOT_, TUTAR FROM KASA ORDER BY TUTAR"),
                  (std::vector<std::string>{"KASİM | NAKİT ığş | ŞĞ | 1", "KASİM2 | NAKİT ığş | ŞĞ | 2",
                                            "Ý | İ | NULL | 3", "İ | x | NULL | 4", "ÇÖÜ | çöü Ç | çöü | 5"}));
        EXPECT_EQ(Lines(*session, "SELECT H.KOD, H.ACIKLAMA, K.TUTAR FROM HAR H JOIN KASA K ON K.KOD = H.KOD "
                                  "ORDER BY K.TUTAR"),
                  (std::vector<std::string>{"KASİM | İADE | 1", "ÇÖÜ | NULL | 5"}));
        EXPECT_EQ(Lines(*session, "SELECT TUTAR FROM KASA WHERE ACIKLAMA LIKE '%NAKİT%' ORDER BY TUTAR"),
                  (std::vector<std::string>{"1", "2"}));
    }
    // Done once: what a later writer stores as it is stays so.
    OnFile(file, "UPDATE KASA SET NOT_ = 'Ý' WHERE TUTAR = 5");
    Server server(folder.Path());
    auto session = server.Connect("OLD");
    EXPECT_EQ(Lines(*session, "SELECT NOT_ FROM KASA WHERE TUTAR = 5"), std::vector<std::string>{"Ý"});
}

// A file opened while another connection writes it is read as it stands, without waiting, and converted at a
// later opening.
TEST(OldTexts, AreConvertedWhenNoOneElseWritesTheFile)
{
    TempFolder folder;
    const std::string file = (std::filesystem::path(folder.Path()) / "OLD.db").string();
    {
        Server server(folder.Path());
        auto session = server.Connect();
        Lines(*session, "CREATE DATABASE OLD");
        Lines(*session, "USE OLD CREATE TABLE T (V VARCHAR(10))");
    }
    OnFile(file, "DELETE FROM _tsql_meta WHERE key = 'texts'; INSERT INTO T VALUES ('ÝÞ');");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        Server server(folder.Path());
        auto session = server.Connect("OLD");
        EXPECT_EQ(Lines(*session, "SELECT V FROM T"), std::vector<std::string>{"ÝÞ"});
    }
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    Server server(folder.Path());
    auto session = server.Connect("OLD");
    EXPECT_EQ(Lines(*session, "SELECT V FROM T"), std::vector<std::string>{"İŞ"});
}

// A file written before punctuation sorted before the digits has its indexes of texts sorted again once, so that
// a search finds every row.
TEST(TextOrder, AnIndexKeptInTheEarlierOrderIsSortedAgainWhenTheFileIsFirstOpened)
{
    TempFolder folder;
    const std::string file = (std::filesystem::path(folder.Path()) / "OLD.db").string();
    {
        Server server(folder.Path());
        auto session = server.Connect();
        Lines(*session, "CREATE DATABASE OLD");
        Lines(*session, "USE OLD CREATE TABLE T (CODE VARCHAR(10) PRIMARY KEY, N INT) "
                        "INSERT INTO T VALUES ('A2', 1), ('A_', 2), ('A10', 3), ('A-B', 4)");
    }
    // The key index as a build before kept it: in the order of the codes, '_' after the digits.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_create_collation(
            db, "TSQLTEXT", SQLITE_UTF8, nullptr, [](void*, int aLength, const void* a, int bLength, const void* b) {
                const int common = std::memcmp(a, b, static_cast<std::size_t>(std::min(aLength, bLength)));
                return common != 0 ? common : aLength - bLength;
            });
        ASSERT_EQ(
            sqlite3_exec(db, "REINDEX T; DELETE FROM _tsql_meta WHERE key = 'text_order'", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    Server server(folder.Path());
    auto session = server.Connect("OLD");
    EXPECT_EQ(Lines(*session, "SELECT N FROM T WHERE CODE = 'A_'"), std::vector<std::string>{"2"});
    EXPECT_EQ(Lines(*session, "SELECT CODE FROM T WHERE CODE < 'A2' ORDER BY CODE"),
              (std::vector<std::string>{"A-B", "A_", "A10"}));
}

} // namespace
