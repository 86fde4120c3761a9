// An ODBC driver for tests that plays a batch back as a script of results, so that what no test server can show
// (several results of one batch, informational messages, a later statement failing) reaches the driver manager.
//
// A batch is a list of results separated by ';':
//   ROWS n                    a row set of one integer column N holding 1 to n
//   PARAMS                    a row set of the bound parameters: SQL type, size, digits, and 1 for NULL
//   COUNT n                   a change that touched n rows
//   NONE                      a change that touched no row, which ODBC answers with SQL_NO_DATA
//   USE name                  moves the connection into the database `name`
//   INFO state number text    an informational message (as PRINT gives)
//   ERROR state number text   a statement that failed
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Carries one message as the diagnostic calls hand it out: SQLSTATE, native error number and text.
// A USE result borrows the text field for its database name.
struct Diagnostic {
    std::string state;
    int number = 0;
    std::string text;
};

// The part that every handle shares, so that the diagnostic calls can read messages from a handle
// without knowing its type. There is no virtual destructor, so SQLFreeHandle has to delete by the
// real type.
struct Object {
    SQLSMALLINT type = 0;
    std::vector<Diagnostic> diagnostics;
};

// One parsed step of a batch. The value is the n of ROWS and COUNT; the diagnostic is filled for
// INFO and ERROR, and for USE holds the database name. A default Result is a change that touched 0
// rows.
struct Result {
    enum Kind { Rows, Params, Count, None, Use, Info, Error } kind = Count;
    long long value = 0;
    Diagnostic diagnostic;
};

// The catalog is set by the connection string, changed by a USE result of one of the connection's
// statements, and read back through SQLGetConnectAttrW.
struct Connection : Object {
    std::string catalog;
};

// A batch being played. When current equals results.size() no result is open; row is 0 before the
// first fetch and then the 1-based number of the fetched row; lastRead is the column last asked
// for in that row, 0 for none.
struct Statement : Object {
    Connection* connection = nullptr;
    std::vector<Result> results;
    size_t current = 0;
    std::vector<std::vector<long long>> parameters; // per marker: SQL type, size, digits, NULL
    long long row = 0;
    SQLUSMALLINT lastRead = 0;
};

// The order must match the four values that SQLBindParameter stores for each marker, since
// SQLGetData indexes them by the same column number.
const char* const ParameterColumns[] = {"TYPE", "SIZE", "DIGITS", "ISNULL"};

// With SQL_NTS the text runs to its zero, otherwise it is exactly `length` units. Each unit is cut
// to one byte, so characters above U+00FF do not survive.
std::string Narrow(const SQLWCHAR* text, SQLINTEGER length)
{
    std::string result;
    for (SQLINTEGER i = 0; length == SQL_NTS ? text[i] != 0 : i < length; ++i)
        result += static_cast<char>(text[i]);
    return result;
}

// Writes text as UTF-16 into a buffer of `room` units, ending it with a zero; gives its full length.
SQLSMALLINT WriteWide(const std::string& text, SQLWCHAR* buffer, SQLINTEGER room)
{
    // The room includes the closing zero: "03.00" in a room of 4 writes "03." and the zero, yet
    // the function returns 5, by which a caller can tell that the text was cut.
    if (buffer && room > 0) {
        const auto count = std::min<SQLINTEGER>(static_cast<SQLINTEGER>(text.size()), room - 1);
        // The cast to unsigned char keeps bytes above 127 from being sign-extended into wrong
        // 16-bit units.
        for (SQLINTEGER i = 0; i < count; ++i)
            buffer[i] = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        buffer[count] = 0;
    }
    return static_cast<SQLSMALLINT>(text.size());
}

// Handles are stored as Object pointers and cast back from void. This and the cast in StatementOf
// agree only while Object is the single base and sits at the start of the derived types, so a
// virtual function added to one of those would break it.
Object* ObjectOf(SQLHANDLE handle)
{
    return static_cast<Object*>(handle);
}

Statement* StatementOf(SQLHSTMT handle)
{
    return static_cast<Statement*>(handle);
}

// The return code by which the caller learns the kind of a result. Row sets, counts and USE all
// give plain success and are told apart by column and row counts.
SQLRETURN CodeOf(const Result& result)
{
    switch (result.kind) {
    case Result::Info: return SQL_SUCCESS_WITH_INFO;
    case Result::Error: return SQL_ERROR;
    case Result::None: return SQL_NO_DATA;
    default: return SQL_SUCCESS;
    }
}

// Makes the current result the statement's, with its message among the diagnostics.
SQLRETURN Enter(Statement& statement)
{
    // Messages and the read position belong to one result, so those of the previous one must go
    // before the new one is entered.
    statement.diagnostics.clear();
    statement.row = 0;
    statement.lastRead = 0;
    const Result& result = statement.results[statement.current];
    // USE acts when its result is reached, not when the batch is parsed: after "COUNT 1;USE B" the
    // catalog changes only with the first SQLMoreResults.
    if (result.kind == Result::Use)
        statement.connection->catalog = result.diagnostic.text;
    if (result.kind == Result::Info || result.kind == Result::Error)
        statement.diagnostics.push_back(result.diagnostic);
    return CodeOf(result);
}

// Reads one piece of a batch. Leading blanks are skipped, and verbs are case-sensitive. "ERROR
// 23000 547 Row is in use" becomes state 23000, number 547 and the rest of the line as text.
Result Parse(const std::string& text)
{
    std::istringstream words(text);
    std::string verb;
    words >> verb;
    Result result;
    if (verb == "PARAMS") {
        result.kind = Result::Params;
        return result;
    }
    if (verb == "NONE") {
        result.kind = Result::None;
        return result;
    }
    if (verb == "USE") {
        result.kind = Result::Use;
        words >> result.diagnostic.text;
        return result;
    }
    if (verb == "ROWS" || verb == "COUNT") {
        result.kind = verb == "ROWS" ? Result::Rows : Result::Count;
        words >> result.value;
        return result;
    }
    result.kind = verb == "INFO" ? Result::Info : Result::Error;
    words >> result.diagnostic.state >> result.diagnostic.number;
    std::getline(words, result.diagnostic.text);
    // getline leaves the blank that stood after the number. If there is no text at all, the search
    // gives npos and the erase just leaves it empty.
    result.diagnostic.text.erase(0, result.diagnostic.text.find_first_not_of(' '));
    // An unknown verb already has the kind Error; whatever was read after it is replaced, so
    // "SELECT 1" fails with state 42000, number 102 and "Incorrect syntax near 'SELECT'."
    if (verb != "INFO" && verb != "ERROR")
        result.diagnostic = {"42000", 102, "Incorrect syntax near '" + verb + "'."};
    return result;
}

// Gives null before the first batch, after the last result and after SQL_CLOSE; the callers then
// answer as for a statement without a result.
const Result* Current(Statement& statement)
{
    return statement.current < statement.results.size() ? &statement.results[statement.current] : nullptr;
}

} // namespace

extern "C" {

// For a statement the parent is its connection, which is kept but not owned and must outlive the
// statement because Enter writes the catalog through it. Other types than statement and connection
// need only the shared part.
SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE parent, SQLHANDLE* output)
{
    Object* object = nullptr;
    if (type == SQL_HANDLE_STMT) {
        auto* statement = new Statement;
        statement->connection = static_cast<Connection*>(parent);
        object = statement;
    } else {
        object = type == SQL_HANDLE_DBC ? new Connection : new Object;
    }
    object->type = type;
    *output = object;
    return SQL_SUCCESS;
}

// The type must be the one given at allocation, since it picks the destructor that frees the
// strings and vectors of the derived object.
SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle)
{
    if (type == SQL_HANDLE_STMT)
        delete StatementOf(handle);
    else if (type == SQL_HANDLE_DBC)
        delete static_cast<Connection*>(handle);
    else
        delete ObjectOf(handle);
    return SQL_SUCCESS;
}

// Closing moves past the last result, so the rest of the batch is dropped and SQLMoreResults then
// gives SQL_NO_DATA. Other options change nothing; the recorded parameters stay in either case.
SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT handle, SQLUSMALLINT option)
{
    if (option == SQL_CLOSE)
        StatementOf(handle)->current = StatementOf(handle)->results.size();
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV, SQLINTEGER, SQLPOINTER, SQLINTEGER)
{
    return SQL_SUCCESS;
}

// Reports ODBC 3 whatever was set before, because SQLSetEnvAttr keeps nothing.
SQLRETURN SQL_API SQLGetEnvAttr(SQLHENV, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER, SQLINTEGER*)
{
    if (attribute == SQL_ATTR_ODBC_VERSION && value)
        *static_cast<SQLINTEGER*>(value) = SQL_OV_ODBC3;
    return SQL_SUCCESS;
}

// The connection starts in the database that the string's DATABASE keyword names.
SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC handle, SQLHWND, SQLWCHAR* text, SQLSMALLINT length, SQLWCHAR* out,
                                    SQLSMALLINT outRoom, SQLSMALLINT* outLength, SQLUSMALLINT)
{
    const std::string settings = Narrow(text, length);
    const auto start = settings.find("DATABASE=");
    if (start != std::string::npos) {
        const auto from = start + std::strlen("DATABASE=");
        // "DATABASE=ORNEK;UID=x" gives ORNEK. When the keyword comes last, find returns npos and
        // the huge count makes substr take the rest of the string.
        static_cast<Connection*>(handle)->catalog = settings.substr(from, settings.find(';', from) - from);
    }
    const SQLSMALLINT written = WriteWide("DRIVER=Scripted;", out, outRoom);
    if (outLength)
        *outLength = written;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC)
{
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetInfoW(SQLHDBC, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT room, SQLSMALLINT* length)
{
    switch (type) {
    case SQL_DRIVER_ODBC_VER: {
        // The caller counts in bytes and WriteWide in 16-bit units, so the room is halved and the
        // length doubled: "03.00" is reported as 10 bytes.
        const SQLSMALLINT units = WriteWide("03.00", static_cast<SQLWCHAR*>(value), room / 2);
        if (length)
            *length = static_cast<SQLSMALLINT>(units * 2);
        return SQL_SUCCESS;
    }
    // Says that open cursors survive the end of a transaction, which holds here because SQLEndTran
    // touches no statement.
    case SQL_CURSOR_COMMIT_BEHAVIOR:
    case SQL_CURSOR_ROLLBACK_BEHAVIOR:
        if (value)
            *static_cast<SQLUSMALLINT*>(value) = SQL_CB_PRESERVE;
        return SQL_SUCCESS;
    default:
        // Four zero bytes read as an empty string as well as a 16-bit or 32-bit zero, so one
        // answer fits the other types of information.
        if (value && room >= 4)
            std::memset(value, 0, 4);
        if (length)
            *length = 0;
        return SQL_SUCCESS;
    }
}

// Accepts attributes without keeping them; setting the current catalog this way does not move the
// connection.
SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC, SQLINTEGER, SQLPOINTER, SQLINTEGER)
{
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC handle, SQLINTEGER attribute, SQLPOINTER value, SQLINTEGER room,
                                     SQLINTEGER* length)
{
    if (attribute != SQL_ATTR_CURRENT_CATALOG)
        return SQL_ERROR;
    const SQLSMALLINT units =
        WriteWide(static_cast<Connection*>(handle)->catalog, static_cast<SQLWCHAR*>(value), room / 2);
    if (length)
        *length = units * 2;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLEndTran(SQLSMALLINT, SQLHANDLE, SQLSMALLINT)
{
    return SQL_SUCCESS;
}

// Splits the whole batch into results first and then enters the first one; SQLMoreResults enters
// the others. Parameters are left alone, so that PARAMS can show what was bound before the call.
SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT handle, SQLWCHAR* text, SQLINTEGER length)
{
    Statement& statement = *StatementOf(handle);
    statement.results.clear();
    statement.current = 0;
    std::istringstream parts(Narrow(text, length));
    // Pieces of blanks only are skipped, so a closing ';' adds no result. A message text cannot
    // contain ';', as it would be split there.
    for (std::string part; std::getline(parts, part, ';');)
        if (part.find_first_not_of(' ') != std::string::npos)
            statement.results.push_back(Parse(part));
    // Enter indexes the current result, so there must be at least one; an empty batch counts as a
    // change of 0 rows.
    if (statement.results.empty())
        statement.results.push_back({});
    return Enter(statement);
}

SQLRETURN SQL_API SQLMoreResults(SQLHSTMT handle)
{
    Statement& statement = *StatementOf(handle);
    statement.diagnostics.clear();
    // Adding 1 to current, rather than subtracting from the size, also covers an empty list and a
    // closed statement. With two results the first call enters the second and the next one ends
    // the batch. A failed result does not end it.
    if (statement.current + 1 >= statement.results.size()) {
        statement.current = statement.results.size();
        return SQL_NO_DATA;
    }
    ++statement.current;
    return Enter(statement);
}

// Zero columns tells the caller that the current result is no row set and has nothing to fetch.
SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT handle, SQLSMALLINT* count)
{
    const Result* result = Current(*StatementOf(handle));
    *count = !result ? 0 : result->kind == Result::Rows ? 1 : result->kind == Result::Params ? 4 : 0;
    return SQL_SUCCESS;
}

// Gives -1, meaning unknown, for row sets, messages, USE and no result; only COUNT and NONE have a
// number.
SQLRETURN SQL_API SQLRowCount(SQLHSTMT handle, SQLLEN* count)
{
    const Result* result = Current(*StatementOf(handle));
    *count = !result ? -1 : result->kind == Result::Count ? result->value : result->kind == Result::None ? 0 : -1;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT handle, SQLUSMALLINT column, SQLWCHAR* name, SQLSMALLINT room,
                                  SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                                  SQLSMALLINT* nullable)
{
    const Result* result = Current(*StatementOf(handle));
    // The column number is checked before it indexes the names; anything else is called N. All
    // columns are described alike, as non-null integers of 10 digits.
    const bool parameters = result && result->kind == Result::Params && column >= 1 && column <= 4;
    const SQLSMALLINT length = WriteWide(parameters ? ParameterColumns[column - 1] : "N", name, room);
    if (nameLength)
        *nameLength = length;
    if (type)
        *type = SQL_INTEGER;
    if (size)
        *size = 10;
    if (digits)
        *digits = 0;
    if (nullable)
        *nullable = SQL_NO_NULLS;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLColAttributeW(SQLHSTMT, SQLUSMALLINT, SQLUSMALLINT, SQLPOINTER, SQLSMALLINT, SQLSMALLINT*,
                                   SQLLEN* number)
{
    if (number)
        *number = SQL_FALSE;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch(SQLHSTMT handle)
{
    Statement& statement = *StatementOf(handle);
    statement.diagnostics.clear();
    const Result* result = Current(statement);
    // PARAMS has one row for each marker recorded by SQLBindParameter, in marker order; results
    // that are no row set have none.
    const long long rows = !result                          ? 0
                           : result->kind == Result::Rows   ? result->value
                           : result->kind == Result::Params ? static_cast<long long>(statement.parameters.size())
                                                            : 0;
    if (statement.row >= rows)
        return SQL_NO_DATA;
    // The row number is also the value of N: "ROWS 2" fetches 1, then 2, then gives SQL_NO_DATA
    // with row left at 2.
    ++statement.row;
    statement.lastRead = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetData(SQLHSTMT handle, SQLUSMALLINT column, SQLSMALLINT type, SQLPOINTER value, SQLLEN,
                             SQLLEN* indicator)
{
    Statement& statement = *StatementOf(handle);
    statement.diagnostics.clear();
    // A value is delivered once and whole, so asking again for the same column ends the read. A
    // fetch resets this.
    if (statement.lastRead == column)
        return SQL_NO_DATA;
    statement.lastRead = column;
    // Only 64-bit integers are handed out, so a caller must ask for SQL_C_SBIGINT; another type
    // fails with state 07006.
    if (type != SQL_C_SBIGINT) {
        statement.diagnostics.push_back({"07006", 0, "Restricted data type attribute violation"});
        return SQL_ERROR;
    }
    // Rows and columns both count from 1 and the vectors from 0: row 2, column 3 reads
    // parameters[1][2], the digits of the second marker.
    const Result* result = Current(statement);
    const bool parameters = result && result->kind == Result::Params;
    *static_cast<long long*>(value) =
        parameters ? statement.parameters[static_cast<size_t>(statement.row) - 1][column - 1u] : statement.row;
    if (indicator)
        *indicator = sizeof(long long);
    return SQL_SUCCESS;
}

// Records how a marker was bound, not its value. The indicator is read here and not at execution,
// so NULL must be set in it before the call.
SQLRETURN SQL_API SQLBindParameter(SQLHSTMT handle, SQLUSMALLINT number, SQLSMALLINT, SQLSMALLINT, SQLSMALLINT type,
                                   SQLULEN size, SQLSMALLINT digits, SQLPOINTER, SQLLEN, SQLLEN* indicator)
{
    Statement& statement = *StatementOf(handle);
    // Markers count from 1 and the list grows to the highest one seen, so they may be bound in any
    // order.
    if (statement.parameters.size() < number)
        statement.parameters.resize(number);
    statement.parameters[number - 1u] = {type, static_cast<long long>(size), digits,
                                         indicator && *indicator == SQL_NULL_DATA ? 1 : 0};
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT number, SQLWCHAR* state, SQLINTEGER* native,
                                 SQLWCHAR* text, SQLSMALLINT room, SQLSMALLINT* textLength)
{
    const Object* object = ObjectOf(handle);
    // Callers ask for records 1, 2 and so on until SQL_NO_DATA ends the loop.
    if (number < 1 || static_cast<size_t>(number) > object->diagnostics.size())
        return SQL_NO_DATA;
    const Diagnostic& diagnostic = object->diagnostics[static_cast<size_t>(number) - 1];
    // A state is five characters, and the extra unit takes the closing zero.
    WriteWide(diagnostic.state, state, SQL_SQLSTATE_SIZE + 1);
    if (native)
        *native = diagnostic.number;
    const SQLSMALLINT length = WriteWide(diagnostic.text, text, room);
    if (textLength)
        *textLength = length;
    // The zero needs a unit too: a text of 10 units fits a room of 11, while a room of 10 cuts it
    // and is answered with SQL_SUCCESS_WITH_INFO.
    return length < room ? SQL_SUCCESS : SQL_SUCCESS_WITH_INFO;
}

SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT, SQLHANDLE handle, SQLSMALLINT number, SQLSMALLINT field,
                                   SQLPOINTER value, SQLSMALLINT room, SQLSMALLINT* length)
{
    const Object* object = ObjectOf(handle);
    // The number of records belongs to the handle and not to a record, so it is answered before
    // the record number is checked.
    if (field == SQL_DIAG_NUMBER) {
        *static_cast<SQLINTEGER*>(value) = static_cast<SQLINTEGER>(object->diagnostics.size());
        return SQL_SUCCESS;
    }
    if (number < 1 || static_cast<size_t>(number) > object->diagnostics.size())
        return SQL_NO_DATA;
    const Diagnostic& diagnostic = object->diagnostics[static_cast<size_t>(number) - 1];
    std::string text;
    switch (field) {
    // The native number is written as an integer and returns at once; the other fields are text
    // and share the copying below, where an unknown field comes out empty.
    case SQL_DIAG_NATIVE: *static_cast<SQLINTEGER*>(value) = diagnostic.number; return SQL_SUCCESS;
    case SQL_DIAG_SQLSTATE: text = diagnostic.state; break;
    case SQL_DIAG_MESSAGE_TEXT: text = diagnostic.text; break;
    case SQL_DIAG_CLASS_ORIGIN:
    case SQL_DIAG_SUBCLASS_ORIGIN: text = "ODBC 3.0"; break;
    default: break;
    }
    const SQLSMALLINT units = WriteWide(text, static_cast<SQLWCHAR*>(value), room / 2);
    if (length)
        *length = static_cast<SQLSMALLINT>(units * 2);
    return SQL_SUCCESS;
}

} // extern "C"
