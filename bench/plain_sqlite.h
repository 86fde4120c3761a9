// What the benchmarks need of plain SQLite beside their own prepared statements: a batch run, failing loudly.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bench {

// Runs the statements; an error of SQLite is thrown with its text.
inline void PlainExec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text);
    }
}

// The server's text collation as plain SQLite would have it: letters without case.
inline int CompareWithoutCase(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const int common = std::min(lengthA, lengthB);
    const int order = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), common);
    return order != 0 ? order : lengthA - lengthB;
}

// A company's database file opened straight in SQLite, with the server's text collation; exits 2 when it cannot.
inline sqlite3* OpenPlain(const std::string& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", file.c_str());
        std::exit(2);
    }
    sqlite3_create_collation(db, "TSQLTEXT", SQLITE_UTF8, nullptr, CompareWithoutCase);
    return db;
}

// A prepared statement; exits 2 with SQLite's text when it cannot be prepared.
inline sqlite3_stmt* PlainPrepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    return statement;
}

} // namespace bench
