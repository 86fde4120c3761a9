/*
 * Owns ODBC handles and turns the outcome of ODBC calls into DatabaseError. A connection handle is
 * allocated under the shared environment and statement handles under a connection; each Handle
 * frees what it holds when destroyed or overwritten. After a call, its return code goes to Check,
 * which reads the handle's records through Diagnostics and either returns, collects messages or
 * throws. Check has to come before the next call on the same handle, because that call replaces
 * the records.
 */
#include "platform/db/odbc_handles.h"

#include <algorithm>
#include <utility>

namespace platform::db::odbc {

namespace {

// The longest message text asked for at first; a longer one is read again with the size the driver reports.
constexpr SQLSMALLINT FirstMessageLength = 1024;
// A record number past which a driver that never answers SQL_NO_DATA is not followed.
constexpr SQLSMALLINT MostRecords = 1000;

} // namespace

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type)
{
    const SQLRETURN result = SQLAllocHandle(type, parent, &handle_);
    if (Succeeded(result))
        return;
    // A constructor that throws gets no destructor call, so nothing is left to free. The reason
    // for the refusal is recorded on the parent, hence the parent's handle type: a connection for
    // a statement, the environment otherwise.
    handle_ = nullptr;
    std::vector<ErrorRecord> records;
    if (parent != SQL_NULL_HANDLE && type != SQL_HANDLE_ENV)
        records = Diagnostics(type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV, parent, ErrorSeverity);
    if (records.empty())
        records.push_back(OwnRecord("HY001", QStringLiteral("The ODBC driver manager could not allocate a handle")));
    throw DatabaseError(std::move(records));
}

Handle::~Handle()
{
    Free();
}

// The source is left with a null handle, so its destructor frees nothing and the handle has one
// owner.
Handle::Handle(Handle&& other) noexcept : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}

Handle& Handle::operator=(Handle&& other) noexcept
{
    // Without this test, assigning a handle to itself would free it. The type moves along with the
    // handle because SQLFreeHandle needs the matching one.
    if (this != &other) {
        Free();
        type_ = other.type_;
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

void Handle::Free()
{
    if (handle_ != SQL_NULL_HANDLE)
        SQLFreeHandle(type_, handle_);
    handle_ = nullptr;
}

SQLHENV Environment()
{
    // Never freed: connections may close during the process's exit, after static objects are gone.
    static SQLHENV environment = []() -> SQLHENV {
        SQLHENV handle = nullptr;
        if (!Succeeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle)))
            return nullptr;
        // The version must be set before a connection can be allocated under the environment.
        if (!Succeeded(SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
            SQLFreeHandle(SQL_HANDLE_ENV, handle);
            return nullptr;
        }
        return handle;
    }();
    // The initializer runs once, so a failed setup is remembered and later calls throw as well.
    if (!environment)
        throw DatabaseError({OwnRecord("IM004", QStringLiteral("The ODBC environment could not be set up"))});
    return environment;
}

std::vector<ErrorRecord> Diagnostics(SQLSMALLINT type, SQLHANDLE handle, int severity)
{
    std::vector<ErrorRecord> records;
    // Records are numbered from 1, and reading one does not remove it, so the same number can be
    // read twice.
    for (SQLSMALLINT number = 1; number <= MostRecords; ++number) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> text(FirstMessageLength + 1);
        SQLSMALLINT length = 0;
        SQLRETURN result = SQLGetDiagRecW(type, handle, number, state, &native, text.data(),
                                          static_cast<SQLSMALLINT>(text.size()), &length);
        // The length excludes the terminator: 1024 units fit the first buffer of 1025, while 1025
        // units were cut and are read again into 1026.
        if (result == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(text.size())) {
            text.assign(static_cast<size_t>(length) + 1, 0);
            result = SQLGetDiagRecW(type, handle, number, state, &native, text.data(),
                                    static_cast<SQLSMALLINT>(text.size()), &length);
        }
        if (!Succeeded(result))
            break;
        // Never takes more than the buffer holds besides its terminator, whatever length was
        // reported.
        const qsizetype kept = std::min<qsizetype>(length, static_cast<qsizetype>(text.size()) - 1);
        qsizetype stateLength = 0;
        while (stateLength < SQL_SQLSTATE_SIZE && state[stateLength] != 0)
            ++stateLength;
        records.push_back(
            {FromWide(state, stateLength), static_cast<int>(native), FromWide(text.data(), kept), severity});
    }
    return records;
}

bool Succeeded(SQLRETURN result)
{
    return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO;
}

void Check(SQLRETURN result, const Handle& handle, std::vector<ErrorRecord>* messages)
{
    if (result == SQL_SUCCESS)
        return;
    if (result == SQL_SUCCESS_WITH_INFO) {
        if (messages) {
            auto records = Diagnostics(handle.Type(), handle.Get(), InformationSeverity);
            messages->insert(messages->end(), records.begin(), records.end());
        }
        return;
    }
    // An invalid handle has no records to read, so the layer writes its own.
    if (result == SQL_INVALID_HANDLE)
        throw DatabaseError({OwnRecord("HY000", QStringLiteral("An ODBC call was given an invalid handle"))});
    // Any other code counts as failure, SQL_NO_DATA included, so a caller that expects it must
    // handle it first. Records 01000, 42S02, 01004 are thrown as 42S02, 01000, 01004, which lets
    // DatabaseError::First() give the real cause.
    auto records = Diagnostics(handle.Type(), handle.Get(), ErrorSeverity);
    // Warnings that came with the failure follow the record that tells what failed.
    std::stable_partition(records.begin(), records.end(),
                          [](const ErrorRecord& record) { return !record.state.startsWith(QLatin1String("01")); });
    // DatabaseError::First() reads the front of the list, so the list must not be empty.
    if (records.empty())
        records.push_back(OwnRecord("HY000", QStringLiteral("An ODBC call failed (code %1)").arg(result)));
    throw DatabaseError(std::move(records));
}

ErrorRecord OwnRecord(const char* state, const QString& text)
{
    return {QString::fromLatin1(state), 0, text, ErrorSeverity};
}

} // namespace platform::db::odbc
