// The SQL functions that generated statements call for what depends on the session at the moment they run:
// identities, object ids, the session context, the current database and scalar user functions.
#include "tsql/catalog.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"

#include <sqlite3.h>

#include <algorithm>

namespace tsql {

namespace {

// The executor is looked up at each call, not when the functions are registered, so one
// registration on a handle serves whichever executor is active on the connection at that moment.
// Null means that no statement of an executor is running.
Executor* ActiveOf(sqlite3_context* context)
{
    auto* connection = static_cast<ClientConnection*>(sqlite3_user_data(context));
    return connection ? connection->active : nullptr;
}

// NULL becomes an empty string here, so a function that must tell the two apart checks the value's
// type first.
std::string TextArg(sqlite3_value* value)
{
    // The text is fetched before its length: the fetch may convert the value to UTF-8, and the
    // byte count has to be that of the converted form. Taking the length from SQLite also keeps
    // text with embedded zero bytes whole.
    const auto* text = sqlite3_value_text(value);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_value_bytes(value)) : std::string();
}

// A value handed to SQLite in its storage form.
void ResultOf(sqlite3_context* context, const Value& value)
{
    // Decimals and dates leave as bare integers, without their scale or kind, so a reader needs
    // the SQL type to rebuild them, as ValueOf does. Text and bytes are passed with
    // SQLITE_TRANSIENT, which makes SQLite copy them before the value goes away. A value that
    // holds none of these types becomes NULL.
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        sqlite3_result_int64(context, *integer);
    else if (const auto* real = std::get_if<double>(&value))
        sqlite3_result_double(context, *real);
    else if (const auto* decimal = std::get_if<DecimalValue>(&value))
        sqlite3_result_int64(context, decimal->units);
    else if (const auto* text = std::get_if<std::string>(&value))
        sqlite3_result_text(context, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    else if (const auto* date = std::get_if<DateValue>(&value))
        sqlite3_result_int64(context, date->ms);
    else if (const auto* bytes = std::get_if<BytesValue>(&value))
        sqlite3_result_blob(context, bytes->bytes.data(), static_cast<int>(bytes->bytes.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
}

// A value given by SQLite in the storage form of a T-SQL type.
Value ValueOf(sqlite3_value* value, const SqlType& type)
{
    // The choice goes by what SQLite actually holds, and the declared type matters only for
    // integers, since several T-SQL types share that storage.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return Value{};
    case SQLITE_INTEGER: {
        const std::int64_t integer = sqlite3_value_int64(value);
        if (IsDate(type.kind))
            return DateValue{integer};
        // The integer counts units of the type's scale: 1250 with scale 2 stands for 12.50. Read
        // as a plain integer it would be a hundred times too large.
        if (type.kind == TypeKind::Decimal || type.kind == TypeKind::Money || type.kind == TypeKind::SmallMoney)
            return DecimalValue{integer, type.scale};
        // A whole number can arrive as an integer even for a floating type, so 3 is turned into
        // 3.0 to give the value the declared type's form.
        if (type.kind == TypeKind::Float || type.kind == TypeKind::Real)
            return static_cast<double>(integer);
        return integer;
    }
    case SQLITE_FLOAT: return sqlite3_value_double(value);
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        // SQLite returns a null pointer for a blob of zero length, and a std::string must not be
        // built from null, so an empty literal stands in. The result is an empty value, not NULL.
        return BytesValue{std::string(data ? data : "", sqlite3_value_bytes(value))};
    }
    default: return TextArg(value);
    }
}

// Runs the body of a function, turning the server's errors into SQLite's so that the statement fails with them.
template <typename Body>
void Guarded(sqlite3_context* context, Body body)
{
    // Without an active executor there is no session to read, so the call fails the statement
    // instead of answering NULL.
    Executor* executor = ActiveOf(context);
    if (!executor) {
        sqlite3_result_error(context, RuntimeErrorText(msg::InternalError, "No session is running.").c_str(), -1);
        return;
    }
    // The callers are SQLite's C frames, which a C++ exception must not pass through, so whatever
    // the body throws ends here. The error's number travels inside the text, and SQLite copies
    // that text, so the temporary string may die right after the call.
    try {
        body(*executor);
    } catch (const Error& error) {
        sqlite3_result_error(context, RuntimeErrorText(error.Number(), error.Text()).c_str(), -1);
    } catch (const BatchAbort& abort) {
        sqlite3_result_error(context, RuntimeErrorText(abort.error.Number(), abort.error.Text()).c_str(), -1);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, RuntimeErrorText(msg::InternalError, error.what()).c_str(), -1);
    } catch (...) {
        sqlite3_result_error(context, RuntimeErrorText(msg::InternalError, "A function failed.").c_str(), -1);
    }
}

void ScopeIdentity(sqlite3_context* context, int, sqlite3_value**)
{
    Guarded(context, [&](Executor& executor) {
        // The value belongs to the top frame, so an identity recorded in another frame, such as a
        // trigger's, is not what this reads. Until the frame has one, the answer is NULL.
        const auto& value = executor.Top().scopeIdentity;
        ResultOf(context, value ? *value : Value{});
    });
}

// The selector is a template argument because SQLite takes a plain function pointer: each value of
// What yields its own function for the table below.
template <int What>
void IdentFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    Guarded(context, [&](Executor& executor) {
        const auto value = executor.IdentCurrent(TextArg(argv[0]), What);
        ResultOf(context, value ? *value : Value{});
    });
}

void ObjectIdFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    Guarded(context, [&](Executor& executor) {
        if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        // A missing type and a NULL type both reach the lookup as an empty string.
        const auto id = executor.ObjectId(TextArg(argv[0]), argc > 1 ? TextArg(argv[1]) : std::string());
        if (id)
            sqlite3_result_int64(context, *id);
        else
            sqlite3_result_null(context);
    });
}

void SessionContextFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    Guarded(context, [&](Executor& executor) {
        const auto& values = executor.Session().sessionContext;
        // The key is compared exactly, case included, and one that was never set gives NULL.
        const auto it = values.find(TextArg(argv[0]));
        ResultOf(context, it == values.end() ? Value{} : it->second);
    });
}

void NextIdentityFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    Guarded(context,
            [&](Executor& executor) { ResultOf(context, executor.NextIdentity(TextArg(argv[0]), TextArg(argv[1]))); });
}

void DbNameFunction(sqlite3_context* context, int, sqlite3_value**)
{
    Guarded(context, [&](Executor& executor) {
        // An empty database name means the session is in none and reads as master, which agrees
        // with DbIdFunction giving 1 for an empty name.
        const std::string name = executor.Top().database.empty() ? "master" : executor.Top().database;
        sqlite3_result_text(context, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    });
}

// Databases are numbered as the server numbers its own: master 1, tempdb 2, and each other one by a number made
// from its name, the same in every session and process.
void DbIdFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    Guarded(context, [&](Executor& executor) {
        // An explicit NULL gives NULL, while leaving the argument out asks for the current
        // database.
        if (argc > 0 && sqlite3_value_type(argv[0]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
        const std::string name = argc > 0 ? TextArg(argv[0]) : executor.Top().database;
        if (name.empty() || EqualsNoCase(name, "master")) {
            sqlite3_result_int(context, 1);
            return;
        }
        if (EqualsNoCase(name, "tempdb")) {
            sqlite3_result_int(context, 2);
            return;
        }
        if (!executor.Connection().handle.DatabaseExists(name)) {
            sqlite3_result_null(context);
            return;
        }
        std::uint32_t hash = 2166136261u;
        // Upper-casing gives "Sales" and "SALES" the same number. The cast to unsigned char keeps
        // bytes above 127 from being sign-extended, which would make the result depend on the
        // platform's char.
        for (char c : UpperAscii(name))
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        // The remainder runs from 0 to 31999, so the numbers run from 5 to 32004 and stay clear of
        // the 1 and 2 given above.
        sqlite3_result_int(context, 5 + static_cast<int>(hash % 32000));
    });
}

void CallFunctionFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    Guarded(context, [&](Executor& executor) {
        const std::string database = TextArg(argv[0]);
        const std::string name = TextArg(argv[1]);
        // The routine is looked up here for its parameter types, without which an integer argument
        // could not be told from a decimal or a date.
        const auto routine = executor.CatalogView().FindRoutine(ObjectName{database, "", name});
        if (!routine)
            throw Error(msg::UnknownFunction, "'" + name + "' is not a recognized function name.");
        std::vector<Value> args;
        for (int i = 2; i < argc; ++i) {
            const std::size_t index = static_cast<std::size_t>(i - 2);
            // The first two arguments are the database and the name, so argument 2 is parameter 0.
            // Arguments beyond the declared parameters get a default type and are still passed on.
            const SqlType type = index < routine->Parameters().size() ? routine->Parameters()[index].type : SqlType{};
            args.push_back(ValueOf(argv[i], type));
        }
        ResultOf(context, executor.CallFunction(database, name, args));
    });
}

// Whether the write running now gathers rows into the capture: the SQLite triggers of a capture copy rows only
// for the statements that armed it.
void CapturingFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // This reads only the connection, so it needs no executor and skips Guarded. With no
    // connection the answer is 0, not an error.
    const auto* connection = static_cast<ClientConnection*>(sqlite3_user_data(context));
    const int id = sqlite3_value_int(argv[0]);
    const bool on = connection && std::find(connection->capturing.begin(), connection->capturing.end(), id) !=
                                      connection->capturing.end();
    sqlite3_result_int(context, on ? 1 : 0);
}

// APPLOCK_MODE and APPLOCK_TEST: what the session holds, and whether another request would be granted now.
void AppLockModeFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    Guarded(context, [&](Executor& executor) {
        // The request is parsed by the same helper as in APPLOCK_TEST, and the key includes the
        // current database, so the same resource name in another database is looked up under a
        // different key.
        const AppLockRequest request =
            ReadAppLockArguments("APPLOCK_MODE", TextArg(argv[0]), TextArg(argv[1]), TextArg(argv[2]));
        const std::string mode = executor.Connection().appLocks->ModeHeld(
            &executor.Session(), request.owner,
            AppLockKey(executor.Top().database, request.principal, request.resource));
        sqlite3_result_text(context, mode.data(), static_cast<int>(mode.size()), SQLITE_TRANSIENT);
    });
}

void AppLockTestFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    Guarded(context, [&](Executor& executor) {
        // Argument 2 is the lock mode, which the shared reader does not take, so arguments 0, 1
        // and 3 go to it and the mode is parsed separately below.
        const AppLockRequest request =
            ReadAppLockArguments("APPLOCK_TEST", TextArg(argv[0]), TextArg(argv[1]), TextArg(argv[3]));
        CheckAppLockTransaction(request, executor.Session().tranCount > 0);
        const auto mode = ParseAppLockMode(TextArg(argv[2]));
        if (!mode)
            throw Error(1225,
                        "An invalid parameter \"@LockMode\" was passed to the application lock function or procedure.");
        auto& connection = executor.Connection();
        // This only asks and takes no lock, so the answer holds for the moment of the call.
        const bool free = connection.appLocks->CouldGrant(
            &connection, AppLockKey(executor.Top().database, request.principal, request.resource), *mode);
        sqlite3_result_int(context, free ? 1 : 0);
    });
}

struct FunctionEntry {
    const char* name;
    int arguments; // -1: any number
    void (*function)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite resolves a function by name and argument count, so one with an optional argument has an
// entry for each count. With a fixed count SQLite rejects other calls when it prepares the
// statement, which is why those functions index argv unchecked: a changed count must match the
// highest index read.
const FunctionEntry functions[] = {
    {engine_sql::ScopeIdentity, 0, ScopeIdentity},
    {engine_sql::IdentCurrent, 1, IdentFunction<0>},
    {engine_sql::IdentSeed, 1, IdentFunction<1>},
    {engine_sql::IdentIncrement, 1, IdentFunction<2>},
    {engine_sql::ObjectId, 1, ObjectIdFunction},
    {engine_sql::ObjectId, 2, ObjectIdFunction},
    {engine_sql::SessionContext, 1, SessionContextFunction},
    {engine_sql::CallFunction, -1, CallFunctionFunction},
    {engine_sql::NextIdentity, 2, NextIdentityFunction},
    {engine_sql::DbName, 0, DbNameFunction},
    {engine_sql::DbId, 0, DbIdFunction},
    {engine_sql::DbId, 1, DbIdFunction},
    {engine_sql::Capturing, 1, CapturingFunction},
    {engine_sql::AppLockModeOf, 3, AppLockModeFunction},
    {engine_sql::AppLockTest, 4, AppLockTestFunction},
};

} // namespace

// The connection is handed over as a raw pointer with no destructor, so SQLite does not own it and
// it must stay alive, at the same address, for as long as statements can run on the handle.
void RegisterEngineFunctions(sqlite3* db, ClientConnection* connection)
{
    // None is deterministic: each reads the session as the statement runs.
    for (const auto& entry : functions)
        sqlite3_create_function_v2(db, entry.name, entry.arguments, SQLITE_UTF8, connection, entry.function, nullptr,
                                   nullptr, nullptr);
}

} // namespace tsql
