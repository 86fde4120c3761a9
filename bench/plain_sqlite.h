// What the benchmarks need of plain SQLite beside their own prepared statements: a batch run, failing loudly.
#pragma once

#include <sqlite3.h>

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

} // namespace bench
