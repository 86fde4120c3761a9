// The ODBC handles of one connection, owned by scope objects, and the diagnostics they carry after a call.
#pragma once

#include "platform/db/driver.h"

#include <sql.h>
#include <sqlext.h>

#include <QString>
#include <vector>

namespace platform::db::odbc {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "text crosses the driver manager as UTF-16");

// Severity given to a server's informational message (PRINT, warnings), which ODBC reports without one.
constexpr int InformationSeverity = 0;
// Severity given to a failure; ODBC does not report the server's own class.
constexpr int ErrorSeverity = 16;

// One ODBC handle of a given type, freed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    // Allocates a handle of the type under the parent; raises DatabaseError when the driver manager refuses.
    Handle(SQLSMALLINT type, SQLHANDLE parent);
    ~Handle();
    Handle(Handle&& other) noexcept;
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE Get() const { return handle_; }
    SQLSMALLINT Type() const { return type_; }
    explicit operator bool() const { return handle_ != SQL_NULL_HANDLE; }

private:
    void Free();

    SQLSMALLINT type_ = 0;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The process's one ODBC environment, set to ODBC 3 behaviour on first use.
SQLHENV Environment();

// Every diagnostic record that the last call on the handle left, in order, each marked with the severity given.
std::vector<ErrorRecord> Diagnostics(SQLSMALLINT type, SQLHANDLE handle, int severity);

bool Succeeded(SQLRETURN result);

// Raises DatabaseError with the handle's records when the call failed; a call that succeeded with information
// adds its records to `messages` when a list is given.
void Check(SQLRETURN result, const Handle& handle, std::vector<ErrorRecord>* messages = nullptr);

// A record that the driver layer writes itself, where no driver has spoken.
ErrorRecord OwnRecord(const char* state, const QString& text);

// Text handed to the driver manager as UTF-16 code units.
inline SQLWCHAR* Wide(const QString& text)
{
    return reinterpret_cast<SQLWCHAR*>(const_cast<QChar*>(text.constData()));
}

inline QString FromWide(const SQLWCHAR* text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

} // namespace platform::db::odbc
