// The batch executor: runs statements in order with variables and control flow, sending queries and writes
// through the compiler, each statement undone as a whole when it fails.
#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"
#include "tsql/runtime.h"
#include "tsql/values.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string_view>
#include <thread>
#include <utility>

namespace tsql {

namespace {

// A test switch: with TSQL_UNORDERED_ROWS set to "reverse" or "shuffle", a grouped or DISTINCT query without ORDER
// BY gives the client its rows reversed or shuffled. SQL Server promises no order there, where SQLite happens to
// give sorted groups; a program that relies on that order shows it under the switch.
void UnorderRows(const ast::Query& query, std::vector<Row>& rows)
{
    // An ORDER BY fixes the order the client asked for, and fewer than two rows have no order to
    // lose, so both cases leave before the environment is read.
    if (!query.orderBy.empty() || rows.size() < 2)
        return;
    const char* value = std::getenv("TSQL_UNORDERED_ROWS");
    const std::string_view mode = value ? value : "";
    if (mode != "reverse" && mode != "shuffle")
        return;
    // One grouped or DISTINCT block is enough: a query of several blocks qualifies even when its
    // other blocks are plain.
    const bool grouped = std::any_of(query.blocks.begin(), query.blocks.end(), [](const ast::SelectBlock& block) {
        return block.distinct || !block.groupBy.empty();
    });
    if (!grouped)
        return;
    if (mode == "reverse") {
        std::reverse(rows.begin(), rows.end());
        return;
    }
    // The same order on every run, so that a failure can be repeated.
    thread_local std::mt19937 shuffle(55);
    // The generator lives as long as its thread and moves on with every shuffle, so an order comes
    // back on the next run when the thread shuffles the same results in the same sequence.
    std::shuffle(rows.begin(), rows.end(), shuffle);
}

// Errors after which SQL Server stops the whole batch rather than only the statement: names and types that
// cannot be resolved, conversions, and what this server refuses.
bool AbortsBatch(int number)
{
    // Run asks this about the errors it catches. A number that is missing here, such as 8134 for a
    // division by zero, normally ends its own statement and the batch goes on; Run itself adds
    // deadlocks, severities from 20 up and errors inside functions to the cases that end the
    // batch.
    static const int numbers[] = {msg::SyntaxError,
                                  msg::IncorrectSyntax,
                                  msg::NestedTooDeeply,
                                  msg::InvalidObject,
                                  msg::InvalidColumn,
                                  msg::AmbiguousColumn,
                                  msg::ConversionFailed,
                                  msg::DateSyntax,
                                  msg::DateOutOfRange,
                                  msg::MustDeclare,
                                  msg::AlreadyDeclared,
                                  msg::NotGrouped,
                                  msg::NumericConversion,
                                  msg::UnknownFunction,
                                  msg::UnknownProcedure,
                                  msg::TooManyArguments,
                                  msg::MissingArgument,
                                  msg::NotSupported,
                                  msg::DatabaseMissing,
                                  msg::DatabaseDamaged,
                                  msg::InternalError,
                                  msg::ColumnCount,
                                  105,
                                  113,
                                  3609,
                                  217};
    return std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers);
}

// The victim of a cycle of waits for locks.
[[noreturn]] void RaiseDeadlock()
{
    // Run knows a deadlock by its number, not by this severity of 13, which alone would not end
    // the batch.
    throw Error(msg::Deadlock,
                "Transaction was deadlocked on lock resources with another process and has been chosen as the "
                "deadlock victim. Rerun the transaction.",
                13);
}

// A type as part of a plan's context.
void AppendTypeKey(std::string& key, const SqlType& type)
{
    // Compared only for equality, so the numbers go in as their bytes.
    const int parts[] = {static_cast<int>(type.kind), type.length, type.precision, type.scale};
    // The four ints have a fixed width, so the keys of several types can follow one another
    // without a separator and still be told apart.
    key.append(reinterpret_cast<const char*>(parts), sizeof parts);
}

// Whether two tables compile alike: kept under the same name, with the same columns, identity and keys.
bool SameShape(const TableInfo& a, const TableInfo& b)
{
    // The counts are compared before the contents because the loops below index both tables by the
    // sizes of a; with unequal counts they would read past the end of b.
    if (a.storageSchema != b.storageSchema || a.storageName != b.storageName || a.name != b.name ||
        a.columns.size() != b.columns.size() || a.temporary != b.temporary || a.readOnly != b.readOnly ||
        a.identityValueSql != b.identityValueSql || a.identity.has_value() != b.identity.has_value() ||
        a.keys.size() != b.keys.size() || a.foreignKeys.size() != b.foreignKeys.size())
        return false;
    // Both tables are known by now to have an identity or to lack one, so testing a is enough
    // before b's is read.
    if (a.identity && (a.identity->column != b.identity->column || a.identity->seed != b.identity->seed ||
                       a.identity->increment != b.identity->increment))
        return false;
    for (std::size_t i = 0; i < a.columns.size(); ++i) {
        const ColumnInfo &x = a.columns[i], &y = b.columns[i];
        if (x.name != y.name || !(x.type == y.type) || x.nullable != y.nullable || x.identity != y.identity ||
            x.defaultSql != y.defaultSql)
            return false;
    }
    for (std::size_t i = 0; i < a.keys.size(); ++i)
        if (a.keys[i].primary != b.keys[i].primary || a.keys[i].columns != b.keys[i].columns)
            return false;
    return true;
}

// Context declares @@IDENTITY with this type and RunCompiled supplies its value with it. Keeping
// it in one place makes the compiled type and the bound value agree.
SqlType NumericIdentityType()
{
    return DecimalType(38, 0);
}

// Until the session has drawn an identity value there is nothing to show, and a default Value is
// given instead.
Value IdentityValue(const std::optional<Value>& value)
{
    return value ? *value : Value{};
}

// RAISERROR's message with its %s, %d, %i, %u, %x arguments put in.
std::string FormatRaiserror(const std::string& format, const std::vector<Value>& args)
{
    // Walks the format once and takes one argument for each specification. With the arguments 3
    // and 'ab', "%d of %5s" becomes "3 of ab": the characters between the percent sign and the
    // letter are passed over, not applied. Specifications beyond the last argument print (null),
    // and arguments left over are ignored.
    std::string text;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            text += format[i];
            continue;
        }
        // A doubled percent sign prints one and uses up no argument, so the pairing of later
        // specifications with their arguments does not shift.
        if (format[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && std::string_view("-+ #0123456789.*hl").find(format[j]) != std::string::npos)
            ++j;
        if (j >= format.size())
            break;
        const char conversion = format[j];
        std::string piece;
        if (next < args.size()) {
            const Value& value = args[next++];
            // The kind of the value decides how it is written, not the letter. The letter counts
            // only for an integer under x or X: 255 prints as ff with %x, as FF with %X and as 255
            // with anything else.
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                piece = conversion == 'x' || conversion == 'X' ? [&] {
                    char buffer[32];
                    std::snprintf(buffer, sizeof buffer, conversion == 'x' ? "%llx" : "%llX",
                                  static_cast<unsigned long long>(*number));
                    return std::string(buffer);
                }()
                                                               : std::to_string(*number);
            } else if (const auto* textValue = std::get_if<std::string>(&value)) {
                piece = *textValue;
            } else if (const auto* decimal = std::get_if<DecimalValue>(&value)) {
                piece = FormatDecimal(decimal->units, decimal->scale);
            } else if (const auto* real = std::get_if<double>(&value)) {
                piece = FormatFloat(*real);
            } else if (IsNull(value)) {
                piece = "(null)";
            }
        } else {
            piece = "(null)";
        }
        text += piece;
        i = j;
    }
    return text;
}

// The text that PRINT sends. A NULL gives an empty string here, unlike the (null) of
// FormatRaiserror, and a float is written in the short format.
std::string TextOf(const Value& value)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    if (const auto* decimal = std::get_if<DecimalValue>(&value))
        return FormatDecimal(decimal->units, decimal->scale);
    if (const auto* real = std::get_if<double>(&value))
        return FormatFloatShort(*real);
    if (const auto* date = std::get_if<DateValue>(&value))
        return FormatDateTime(date->ms);
    if (const auto* bytes = std::get_if<BytesValue>(&value))
        return bytes->bytes;
    return {};
}

// Reads a number out of whatever kind of value an expression gave. Fractions are cut off towards
// zero: 7.9 is held as 79 units of scale 1, and 79 / 10 gives 7. Kinds without a number, NULL
// among them, give nullopt, for which RAISERROR puts in its own defaults.
std::optional<std::int64_t> IntegerOf(const Value& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    if (const auto* decimal = std::get_if<DecimalValue>(&value)) {
        const Int128 whole = decimal->units / Pow10(decimal->scale);
        // A decimal can hold more than 64 bits, so the range is checked before the value is
        // narrowed.
        return FitsInt64(whole) ? std::optional<std::int64_t>(static_cast<std::int64_t>(whole)) : std::nullopt;
    }
    if (const auto* real = std::get_if<double>(&value))
        return static_cast<std::int64_t>(*real);
    if (const auto* text = std::get_if<std::string>(&value))
        return ParseInteger(*text);
    return std::nullopt;
}

} // namespace

// Upper case makes the key the same however the names were written. FlushIdentity cuts the table
// name off again at the first dot, so the form has to stay database, dot, table.
std::string ObjectKey(std::string_view database, std::string_view name)
{
    return UpperAscii(database) + "." + UpperAscii(name);
}

// Executor ----------------------------------------------------------------------------------------------------

Executor::Executor(SessionData& session, BatchResult& result, const std::vector<Parameter>& parameters,
                   std::shared_ptr<ParsedText> text)
    : session_(session), result_(result), parameters_(parameters)
{
    // The bottom frame is the batch itself. Its depth of 1 counts as nesting level 0 in
    // @@NESTLEVEL, and BeginStatementState and USE also tell the batch from what it calls by the
    // number of frames.
    auto frame = std::make_unique<Frame>();
    frame->database = session.database;
    frame->text = std::move(text);
    frames_.push_back(std::move(frame));
    // The parameters stay the same for the whole batch, so their part of the plan key is built
    // once. A parameter without a type of its own takes that of its value, by the same rule as in
    // Context; if the two differed, a plan could be reused for parameters of other types.
    for (const auto& parameter : parameters)
        AppendTypeKey(parametersKey_,
                      parameter.type.kind == TypeKind::Null ? TypeOfValue(parameter.value) : parameter.type);
    catalog_ = MakeSessionCatalog(*this);
    // Only the outermost executor on a connection starts a batch in the catalogue. One made while
    // another is active belongs to the batch already running.
    if (!session.connection->active)
        session.connection->catalogue.BeginBatch();
    // The executor that was active is remembered and the destructor puts it back, so executors on
    // one connection nest and have to end in the reverse order of their making.
    previousActive_ = session.connection->active;
    session.connection->active = this;
}

Executor::~Executor()
{
    session_.connection->active = previousActive_;
}

const Catalog& Executor::CatalogView() const
{
    return *catalog_;
}

// Adds an informational message, always with state 1. It goes to the messages and not to the
// errors, and nothing is thrown, so the batch runs on.
void Executor::Message(int number, int severity, const std::string& text, int line)
{
    result_.messages.push_back(Diagnostic{number, 1, severity, text, line, Top().routine});
}

void Executor::RunBatch(const ast::Batch& batch)
{
    for (const auto& statement : batch.statements) {
        try {
            // Return is the one flow that ends the batch here. Errors that cost only their own
            // statement have already been recorded by Run, which then reports a normal flow.
            if (Run(*statement) == Flow::Return)
                break;
        } catch (const BatchAbort& abort) {
            // The error comes with the exception, but the line and the routine are read from the
            // executor as they stand when the exception arrives here.
            result_.errors.push_back(Diagnostic{abort.error.Number(), abort.error.State(), abort.error.Severity(),
                                                abort.error.Text(), line_, Top().routine});
            break;
        }
    }
}

// The first flow that is not normal skips the rest of the block and is handed up unchanged, so
// that the WHILE around it, or the batch, can act on it.
Flow Executor::RunBody(const std::vector<std::unique_ptr<ast::Statement>>& body)
{
    for (const auto& statement : body) {
        const Flow flow = Run(*statement);
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

// Runs one statement; a failure ends the statement (undone by its scope) and, for the errors that do so, the
// batch. Control flow passes through.
Flow Executor::Run(const ast::Statement& statement)
{
    // Every statement passes through here, nested ones too, so a diagnostic names the line of the
    // inner statement and not that of the IF or WHILE around it.
    line_ = statement.line;
    // RunStatement writes the flow through a reference. When it throws instead, the flow is still
    // normal, and the caller goes on with the next statement.
    Flow flow = Flow::Normal;
    try {
        RunStatement(statement, flow);
    } catch (const Error& raw) {
        // The key is named first because that can change the number from 2627 to 2601, and @@ERROR
        // has to show the number that the client receives.
        const Error error = NameTheKey(raw);
        session_.lastError = error.Number();
        const bool abort = AbortsBatch(error.Number()) || error.Severity() >= 20 || error.Number() == msg::Deadlock;
        // A deadlock's victim loses its whole transaction, as on SQL Server.
        if (error.Number() == msg::Deadlock && session_.tranCount > 0)
            RollbackTransaction(session_);
        // An error inside a function ends the batch whatever its number, since the expression that
        // called the function has no value to go on with. This test comes before the one for
        // triggers, so an error that aborts the batch does so from a trigger as well.
        if (Top().isFunction || abort)
            throw BatchAbort{error};
        if (Top().isTrigger)
            throw; // the statement that fired the trigger fails with it
        result_.errors.push_back(
            Diagnostic{error.Number(), error.State(), error.Severity(), error.Text(), line_, Top().routine});
        // A failed statement may leave what was read stale: the catalogue is read again, and # tables that its
        // undoing took away are forgotten.
        session_.connection->catalogue.InvalidateAll();
        ForgetLostTempTables(session_);
    }
    return flow;
}

// A duplicate key as the server reports it: 2627 for a primary key or unique constraint, 2601 for a unique index.
Error Executor::NameTheKey(const Error& error)
{
    // Expects the text to be the prefix followed by a list of table.column items. "Orders.Id,
    // Orders.Line" gives the table Orders and the columns Id and Line, which are then matched
    // against the catalogue's indexes to find the constraint's name. Other errors come back
    // unchanged.
    if (error.Number() != msg::DuplicateKey || !error.Text().starts_with(DuplicateKeyPrefix))
        return error;
    const std::string columnsText = error.Text().substr(std::string_view(DuplicateKeyPrefix).size());
    std::string table;
    std::vector<std::string> columns;
    std::size_t start = 0;
    while (start < columnsText.size()) {
        auto end = columnsText.find(", ", start);
        // For the last item end is npos, and substr cuts the oversized length down to what is left
        // of the text.
        const std::string item = columnsText.substr(start, end - start);
        const auto dot = item.find('.');
        table = item.substr(0, dot);
        columns.push_back(dot == std::string::npos ? item : item.substr(dot + 1));
        start = end == std::string::npos ? columnsText.size() : end + 2;
    }
    const IndexInfo* found = nullptr;
    try {
        // Temporary tables are named as the statement wrote them, not as SQLite keeps them.
        for (const auto& [name, temp] : session_.tempTables)
            if (EqualsNoCase(temp->storageName, table))
                return Error(msg::DuplicateKey,
                             "Violation of PRIMARY KEY constraint. Cannot insert duplicate key in "
                             "object '" +
                                 temp->name + "'.",
                             14, 1);
        // The failing table belongs to the database of the last compiled statement, which need not
        // be the current one. The current database is the fallback when that statement named no
        // target.
        const std::string database = lastTargetDatabase_.empty() ? Top().database : lastTargetDatabase_;
        if (!database.empty()) {
            for (const auto& index : Connection().catalogue.Load(database).indexes) {
                if (!EqualsNoCase(index.table, table) || index.columns.size() != columns.size())
                    continue;
                bool same = true;
                // The columns have to match in number and in order, without regard to case.
                for (std::size_t i = 0; i < columns.size(); ++i)
                    same = same && EqualsNoCase(index.columns[i], columns[i]);
                // Several indexes can cover the same columns. A primary key or unique constraint
                // replaces whatever was found before it, while a plain unique index counts only as
                // long as nothing else has been found.
                if (same && (!found || index.kind == "PK" || index.kind == "UQ"))
                    found = &index;
            }
        }
        if (found && found->kind == "UX")
            return Error(msg::DuplicateIndexKey,
                         "Cannot insert duplicate key row in object 'dbo." + table + "' with unique index '" +
                             found->name + "'.",
                         14, 1);
        // Without a matching index the message still has to name something: it then speaks of a
        // primary key and puts the table's name in the constraint's place.
        const std::string kind = found && found->kind == "UQ" ? "UNIQUE KEY" : "PRIMARY KEY";
        return Error(msg::DuplicateKey,
                     "Violation of " + kind + " constraint '" + (found ? found->name : table) +
                         "'. Cannot insert duplicate key in object 'dbo." + table + "'.",
                     14, 1);
    } catch (const Error&) {
        // If the catalogue cannot be read, the client gets the original error about the key rather
        // than the one from this search.
        return error;
    }
}

void Executor::BeginStatementState()
{
    // Runs before every statement, including those inside IF, WHILE and blocks, so a changed lock
    // time-out holds from the next statement on. The value -2 means that the session has set none,
    // and the connection's default applies.
    auto& connection = Connection();
    connection.catalogue.BeginStatement(frames_.size() == 1);
    connection.handle.SetLockTimeout(session_.lockTimeoutMs == -2 ? connection.defaultLockTimeoutMs
                                                                  : session_.lockTimeoutMs);
}

void Executor::RunStatement(const ast::Statement& statement, Flow& flow)
{
    using K = ast::StatementKind;
    BeginStatementState();
    switch (statement.kind) {
    case K::Select:
    case K::Insert:
    case K::Update:
    case K::Delete: RunDml(statement); break;
    case K::Declare:
        for (const auto& variable : statement.declare->variables) {
            // Variables are kept under their upper-case names; Assign and RunCompiled convert a
            // name the same way before they look it up.
            const std::string name = UpperAscii(variable.name);
            if (Top().variables.count(name))
                throw Error(msg::AlreadyDeclared,
                            "The variable name '" + variable.name +
                                "' has already been declared. Variable names must be unique within a query batch "
                                "or stored procedure.");
            if (variable.isTable)
                throw Error(msg::NotSupported, "Table variables are not supported; use a #table.");
            // The variable exists before its initial value is worked out, because Assign looks it
            // up. Variables are finished one by one, so in DECLARE @A int = 1, @B int = @A + 1 the
            // second can read the first and becomes 2.
            Top().variables[name] = Variable{variable.type, Value{}};
            if (variable.initial) {
                SqlType type;
                const Value value = Evaluate(*variable.initial, &type);
                Assign(variable.name, value, type);
            }
        }
        session_.lastError = 0;
        break;
    case K::SetVariable: {
        const auto& set = *statement.setVariable;
        SqlType type;
        const Value value = Evaluate(*set.value, &type);
        Assign(set.name, value, type, set.op);
        session_.lastError = 0;
        break;
    }
    case K::SetOption: RunSetOption(statement); break;
    case K::If:
        // Condition gives false for an unknown result as well, so a comparison with NULL takes the
        // ELSE branch.
        if (Condition(*statement.ifStatement->condition))
            flow = Run(*statement.ifStatement->then);
        else if (statement.ifStatement->otherwise)
            flow = Run(*statement.ifStatement->otherwise);
        break;
    case K::While:
        while (Condition(*statement.whileStatement->condition)) {
            // Continue needs no test of its own: RunBody has already skipped the rest of the body,
            // and the loop returns to its condition. Break ends here and is not passed on, while
            // Return has to reach the caller.
            const Flow inner = Run(*statement.whileStatement->body);
            if (inner == Flow::Break)
                break;
            if (inner == Flow::Return) {
                flow = inner;
                break;
            }
        }
        break;
    case K::Break: flow = Flow::Break; break;
    case K::Continue: flow = Flow::Continue; break;
    case K::Block: flow = RunBody(statement.block->body); break;
    case K::Return:
        if (statement.returnStatement->value) {
            SqlType type;
            Value value = Evaluate(*statement.returnStatement->value, &type);
            // A function converts to the return type it declares. Where the frame has none, the
            // value becomes an int.
            const SqlType declared = Top().returnType ? *Top().returnType : IntType();
            Top().returnValue = ConvertValue(value, type, declared);
        }
        flow = Flow::Return;
        break;
    case K::Raiserror: {
        const auto& raise = *statement.raiserror;
        const Value message = Evaluate(*raise.message);
        // A severity that is NULL or not a number counts as 16, and such a state counts as 1.
        const auto severity = IntegerOf(Evaluate(*raise.severity)).value_or(16);
        const auto state = raise.state ? IntegerOf(Evaluate(*raise.state)).value_or(1) : 1;
        std::vector<Value> args;
        for (const auto& arg : raise.args)
            args.push_back(Evaluate(*arg));
        int number = msg::UserError;
        std::string text;
        if (std::holds_alternative<std::string>(message))
            text = FormatRaiserror(std::get<std::string>(message), args);
        else
            number = static_cast<int>(IntegerOf(message).value_or(msg::UserError));
        // Up to severity 10 this is a message and not an error: @@ERROR keeps its value and the
        // batch goes on. The general number 50000 is sent as 0.
        if (severity <= 10) {
            Message(number == msg::UserError ? 0 : number, static_cast<int>(severity), text, line_);
            break;
        }
        // Severities above 25 are lowered to 25. From 20 up, Run ends the whole batch; from 11 to
        // 19 with number 50000, the statement alone fails, unless it stands in a function or
        // trigger.
        throw Error(number, text, static_cast<int>(std::min<std::int64_t>(severity, 25)), static_cast<int>(state));
    }
    case K::Print: Message(0, 0, TextOf(Evaluate(*statement.print->value)), line_); break;
    case K::Exec: RunExec(*statement.exec, nullptr, nullptr); break;
    case K::BeginTransaction:
    case K::Commit:
    case K::Rollback:
    case K::SaveTransaction: RunTransaction(statement); break;
    case K::Use: {
        // The ban covers frames that carry a routine's name. A nested frame without one may still
        // change the database.
        if (frames_.size() > 1 && !Top().routine.empty())
            throw Error(154, "a USE database statement is not allowed in a procedure, function or trigger.");
        const auto found = catalog_->FindDatabase(statement.use->database);
        if (!found || *found == "tempdb") {
            // When the catalogue knows no master, USE master succeeds all the same and leaves the
            // session without a current database. Asking for tempdb ends in the error below.
            if (EqualsNoCase(statement.use->database, "master")) {
                session_.database.clear();
                Top().database.clear();
                break;
            }
            throw Error(msg::DatabaseMissing, "Database '" + statement.use->database +
                                                  "' does not exist. Make sure that the name is entered correctly.");
        }
        // Both are needed: the frame's database resolves the names in the statements that follow,
        // and the session's is what the next executor copies into its first frame.
        session_.database = *found;
        Top().database = *found;
        break;
    }
    case K::Truncate: Truncate(statement); break;
    case K::Dbcc: RunDbcc(statement); break;
    case K::Empty: break;
    default: RunDdl(statement); break;
    }
}

// Compiling and running ---------------------------------------------------------------------------------------

CompileContext Executor::Context() const
{
    // Collects what the compiler may know of this frame: its variables, the server's @@ names and
    // the parameters' types, but no values. The plan can therefore be run again after the values
    // have changed.
    CompileContext context;
    context.catalog = catalog_.get();
    const Frame& frame = *frames_.back();
    for (const auto& [name, variable] : frame.variables)
        context.variables.push_back(VariableInfo{name, variable.type});
    // These names and types have to match the branches of variableOf in RunCompiled, which
    // supplies the values. A name listed here without a branch there would compile and then fail
    // at run time with error 137.
    static const std::pair<const char*, SqlType> globals[] = {
        {"@@ROWCOUNT", IntType()},
        {"@@IDENTITY", NumericIdentityType()},
        {"@@TRANCOUNT", IntType()},
        {"@@ERROR", IntType()},
        {"@@SPID", SqlType{TypeKind::SmallInt, 2, 5}},
        {"@@LOCK_TIMEOUT", IntType()},
        {"@@FETCH_STATUS", IntType()},
        {"@@VERSION", NVarCharType(300)},
        {"@@NESTLEVEL", IntType()},
        {"@@SERVERNAME", NVarCharType(128)},
        {"@@LANGUAGE", NVarCharType(128)},
        {"@@DATEFIRST", SqlType{TypeKind::TinyInt, 1, 3}},
    };
    for (const auto& [name, type] : globals)
        context.variables.push_back(VariableInfo{name, type});
    for (const auto& parameter : parameters_)
        context.parameters.push_back(parameter.type.kind == TypeKind::Null ? TypeOfValue(parameter.value)
                                                                           : parameter.type);
    // Only a tree marked shareable passes its literal uses on to the compiler. RunCompiled fetches
    // the value of a literal binding from the text of the running frame.
    if (frame.text && frame.text->tree->shareable)
        context.literalUses = &frame.text->tree->literalUses;
    return context;
}

// Something is noted only while PlanFor compiles. At other times recording_ is null, so lookups
// such as the one for USE leave no trace in a plan.
void Executor::NoteDatabase(const std::string& upper, std::uint64_t generation) const
{
    if (recording_)
        recording_->NoteDatabase(upper, generation);
}

// A null table is a finding too: StillValid then gives the plan up once a table of that name has
// appeared.
void Executor::NoteTable(const std::string& upper, std::shared_ptr<const TableInfo> found) const
{
    if (recording_)
        recording_->NoteTable(upper, std::move(found));
}

// Expects the name in upper case. INSERTED and DELETED belong to the top frame alone, so a
// procedure called from a trigger does not see the trigger's. Names with ## are shared through the
// connection, the others are the session's own, and an unknown name gives null.
std::shared_ptr<const TableInfo> Executor::SessionTable(const std::string& upper) const
{
    if (upper == "INSERTED")
        return frames_.back()->inserted;
    if (upper == "DELETED")
        return frames_.back()->deleted;
    const auto& tables = upper.starts_with("##") ? session_.connection->globalTemp : session_.tempTables;
    const auto it = tables.find(upper);
    return it == tables.end() ? nullptr : it->second;
}

// The part of a plan's context that the catalogue does not give: where unqualified names resolve, the table
// under IDENTITY_INSERT, the variables in scope and the parameters' types.
const std::string& Executor::ContextKey()
{
    Frame& frame = Top();
    // The number of variables is enough to show that the key is out of date, because DECLARE only
    // adds variables and their types stay fixed. Assign adds a helper variable for a moment, but
    // it sets the frame's text aside meanwhile, so no key is built with it.
    if (frame.keyedVariables != frame.variables.size()) {
        frame.variablesKey.clear();
        for (const auto& [name, variable] : frame.variables) {
            frame.variablesKey += name + ':';
            AppendTypeKey(frame.variablesKey, variable.type);
        }
        frame.keyedVariables = frame.variables.size();
    }
    // The string is reused by every call on this thread, so the reference holds only until the
    // next call. PlanFor copies it before compiling for that reason.
    static thread_local std::string key;
    // The separators keep neighbouring parts apart. Without them a database AB with no identity
    // table would give the same key as a database A with the table B.
    key =
        frame.database + '\x1f' + session_.identityInsertTable + '\x1f' + parametersKey_ + '\x1f' + frame.variablesKey;
    return key;
}

// Tells whether a kept plan would still compile to the same thing. It is not const towards the
// plan, because a # table that was made again alike is put in the place of the one recorded.
bool Executor::StillValid(Plan& plan)
{
    auto& connection = Connection();
    try {
        // Generation 0 stands for a database that was missing when the plan was made: the plan
        // holds while it stays missing. For the others the catalogue's generation has to be the
        // same as then.
        for (const auto& [database, generation] : plan.dependencies.databases) {
            if (generation == 0) {
                if (connection.handle.DatabaseExists(database))
                    return false;
            } else if (connection.catalogue.Load(database).generation != generation) {
                return false;
            }
        }
    } catch (const Error&) {
        return false; // compiled again, to fail as the statement now does
    }
    for (auto& [name, table] : plan.dependencies.tables) {
        auto now = SessionTable(name);
        if (now == table)
            continue;
        // A # table made again alike (a procedure's or trigger's work table, each run) keeps the plans made for
        // it: the generated SQL names it and its columns in the same way.
        if (!now || !table || !SameShape(*now, *table))
            return false;
        // With the new table recorded, the next check is settled by comparing pointers and need
        // not compare the shapes again.
        table = std::move(now);
    }
    return true;
}

// Finds or makes the plan for one node of the syntax tree. Plans are kept in the tree under the
// node's address, with one variant for each context it was compiled in, such as other variable
// types or another database. A variant is reused if its kind, its context and its dependencies all
// still fit.
std::shared_ptr<Plan> Executor::PlanFor(const void* part, PlanKind kind,
                                        CompiledStatement (*compile)(const void* part, const CompileContext& context))
{
    auto compileNow = [&] {
        auto plan = std::make_shared<Plan>();
        plan->kind = kind;
        // The recorder in force is saved and put back on both ways out. Without that a failed
        // compilation would leave recording_ pointing into a plan that is already gone.
        PlanDependencies* outer = recording_;
        recording_ = &plan->dependencies;
        try {
            plan->compiled = compile(part, Context());
        } catch (...) {
            recording_ = outer;
            throw;
        }
        recording_ = outer;
        return plan;
    };
    // A frame without a text has no tree to keep plans in, so the part is compiled for this one
    // use. Assign and INSERT ... EXEC take the text away for a while to get just that.
    const std::shared_ptr<ParsedText> text = Top().text;
    if (!text)
        return compileNow();
    const std::string& key = ContextKey();
    auto& variants = text->tree->plans[part];
    const std::uint64_t now = Connection().plans.Tick();
    for (const auto& plan : variants) {
        // The cheap comparisons come first: StillValid may have to ask the catalogue. The kind
        // matters because Evaluate and Condition compile a node in different ways.
        if (plan->kind == kind && plan->context == key && StillValid(*plan)) {
            plan->lastUse = now;
            return plan;
        }
    }
    // Copied before compiling, since a ContextKey call made meanwhile would overwrite the shared
    // string.
    std::string context = key;
    auto plan = compileNow();
    plan->context = std::move(context);
    plan->lastUse = now;
    if (variants.size() < PlanCache::MaxVariants) {
        variants.push_back(plan);
    } else {
        // The variant least recently used makes room; one still running lives on through its runner.
        auto oldest = std::min_element(variants.begin(), variants.end(),
                                       [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        *oldest = plan;
    }
    return plan;
}

namespace {

struct VariableSource {
    Value value;
    SqlType type;
};

} // namespace

// Runs the steps in order and returns the rows of those that give any. The counts are added to
// changes, so the caller sets it to zero first. A rowLimit of 0 means no limit. Without a plan, or
// with one already running, statements are prepared for this run alone.
std::vector<Row> Executor::RunCompiled(const CompiledStatement& compiled, std::int64_t* changes, std::int64_t rowLimit,
                                       Plan* plan)
{
    // A plan's prepared statements serve one run at a time: a routine that calls itself prepares its own.
    struct Claim {
        Plan* plan;
        // Only the run that made the claim gives it up. A nested run of the same plan has a null
        // pointer here and leaves the mark standing.
        ~Claim()
        {
            if (plan)
                plan->running = false;
        }
    } claim{plan && !plan->running ? plan : nullptr};
    if (claim.plan) {
        claim.plan->running = true;
        // There is one slot for each step, empty steps included, so a step finds its statement by
        // its index. Slots filled by earlier runs are kept.
        claim.plan->prepared.resize(compiled.steps.size());
    }
    std::vector<Row> rows;
    sqlite3* db = Connection().handle.Db();
    // Gives the value at the moment a step is bound, so a later step sees what an earlier one has
    // changed. The @@ names are tried before the frame's own variables.
    auto variableOf = [&](const std::string& name) -> VariableSource {
        const std::string upper = UpperAscii(name);
        if (upper == "@@ROWCOUNT")
            return {session_.rowCount, IntType()};
        if (upper == "@@IDENTITY")
            return {IdentityValue(session_.lastIdentity), NumericIdentityType()};
        if (upper == "@@TRANCOUNT") {
            // Inside a trigger the statement's own transaction counts.
            const bool inTrigger =
                std::any_of(frames_.begin(), frames_.end(), [](const auto& f) { return f->isTrigger; });
            return {static_cast<std::int64_t>(std::max(session_.tranCount, inTrigger ? 1 : 0)), IntType()};
        }
        if (upper == "@@ERROR")
            return {static_cast<std::int64_t>(session_.lastError), IntType()};
        if (upper == "@@SPID")
            return {static_cast<std::int64_t>(session_.spid), SqlType{TypeKind::SmallInt, 2, 5}};
        if (upper == "@@LOCK_TIMEOUT")
            return {
                std::int64_t{session_.lockTimeoutMs == -2 ? Connection().defaultLockTimeoutMs : session_.lockTimeoutMs},
                IntType()};
        if (upper == "@@FETCH_STATUS")
            return {std::int64_t{-1}, IntType()};
        if (upper == "@@VERSION")
            return {std::string("Embedded T-SQL server 1.0 on SQLite ") + sqlite3_libversion(), NVarCharType(300)};
        if (upper == "@@NESTLEVEL")
            return {static_cast<std::int64_t>(frames_.size() - 1), IntType()};
        if (upper == "@@SERVERNAME")
            return {std::string("EMBEDDED"), NVarCharType(128)};
        if (upper == "@@LANGUAGE")
            return {std::string("us_english"), NVarCharType(128)};
        if (upper == "@@DATEFIRST")
            return {std::int64_t{7}, SqlType{TypeKind::TinyInt, 1, 3}};
        // Only the top frame is searched: a routine does not see the variables of its caller.
        const auto& variables = Top().variables;
        const auto it = variables.find(upper);
        if (it == variables.end())
            throw Error(msg::MustDeclare, "Must declare the scalar variable \"" + name + "\".", 15);
        return {it->second.value, it->second.type};
    };
    for (std::size_t stepIndex = 0; stepIndex < compiled.steps.size(); ++stepIndex) {
        const SqlStep& step = compiled.steps[stepIndex];
        if (step.sql.empty())
            continue;
        Statement local;
        // A null here means that the step uses the local statement, which ends with this turn of
        // the loop.
        Statement* kept = claim.plan ? &claim.plan->prepared[stepIndex] : nullptr;
        // A kept statement is reset when its step ends, whatever happens, so that it holds no read lock.
        struct Reset {
            Statement* statement;
            ~Reset()
            {
                if (statement && statement->Get())
                    statement->Reset();
            }
        } reset{kept};
        try {
            if (!kept)
                local = Statement(db, step.sql);
            else if (!kept->Get())
                *kept = Statement(db, step.sql);
        } catch (const Error&) {
            // SQLite knows the file's schema afresh: a statement compiled from a stale catalogue fails here.
            if (confirmDepth_ == frames_.size() && !Connection().catalogue.ConfirmUsed()) {
                // Only the query that was compiled without asking the files has its depth in
                // confirmDepth_, so a failure in a function it calls is not taken for a stale
                // catalogue. The exception makes RunDml compile again; when the catalogue proves
                // current, the error is a real one and goes on.
                confirmDepth_ = 0;
                throw StaleCatalogue{};
            }
            throw;
        }
        Statement& statement = kept ? *kept : local;
        // SQLite numbers its parameters from 1, hence the i + 1 below. A reset keeps old bindings,
        // so a kept statement has every one of them bound anew on each run.
        for (std::size_t i = 0; i < step.bindings.size(); ++i) {
            const Binding& binding = step.bindings[i];
            VariableSource source;
            if (binding.source == Binding::Source::Variable) {
                source = variableOf(binding.variable);
            } else if (binding.source == Binding::Source::Literal) {
                // The plan may serve another text of its shape: the value is this text's.
                const ParsedText* text = Top().text.get();
                // The index comes from the plan while the literals come from the text now running,
                // so it is checked before use.
                if (!text || binding.parameter < 0 || binding.parameter >= static_cast<int>(text->literals.size()))
                    throw Error(msg::InternalError, "A literal of the batch is missing.", 16);
                const auto [value, type] =
                    LiteralValue(binding.literalKind, text->literals[static_cast<std::size_t>(binding.parameter)]);
                source = {value, type};
            } else {
                if (binding.parameter < 0 || binding.parameter >= static_cast<int>(parameters_.size()))
                    throw Error(msg::MissingArgument, "The batch expects a parameter that was not supplied.");
                const Parameter& parameter = parameters_[binding.parameter];
                source = {parameter.value,
                          parameter.type.kind == TypeKind::Null ? TypeOfValue(parameter.value) : parameter.type};
            }
            // A value is converted only where its type differs from the one compiled for. A
            // binding of type Null accepts the value as it is, and the source's type is used to
            // bind it.
            const Value value = source.type == binding.type || binding.type.kind == TypeKind::Null
                                    ? source.value
                                    : ConvertValue(source.value, source.type, binding.type);
            BindValue(statement.Get(), static_cast<int>(i) + 1, value,
                      binding.type.kind == TypeKind::Null ? source.type : binding.type);
        }
        if (step.returnsRows) {
            const int count = sqlite3_column_count(statement.Get());
            bool more = false;
            try {
                more = statement.Step();
            } catch (const Error&) {
                // SQLite found the file's schema changed under the statement and could not prepare it again.
                if (confirmDepth_ == frames_.size() && !Connection().catalogue.ConfirmUsed()) {
                    confirmDepth_ = 0;
                    throw StaleCatalogue{};
                }
                throw;
            }
            // The first step has opened the read snapshot, so from here on other connections
            // cannot change what this query sees. This is the moment to ask whether the catalogue
            // it was compiled from is still current, before a single row is read. Clearing the
            // depth makes the check happen once.
            if (confirmDepth_ == frames_.size()) {
                confirmDepth_ = 0;
                if (!Connection().catalogue.ConfirmUsed())
                    throw StaleCatalogue{};
            }
            for (; more; more = statement.Step()) {
                // Tested before a row is read. With a limit of 2, two rows are kept, and the loop
                // ends when the third has been stepped to.
                if (rowLimit > 0 && static_cast<std::int64_t>(rows.size()) >= rowLimit)
                    break;
                Row row;
                row.reserve(count);
                for (int c = 0; c < count; ++c) {
                    // A column beyond the compiled lists is read without a type and with the
                    // default scale, rather than past the end of the vectors.
                    const SqlType type =
                        c < static_cast<int>(compiled.columns.size()) ? compiled.columns[c].type : SqlType{};
                    const int scale =
                        c < static_cast<int>(compiled.storageScales.size()) ? compiled.storageScales[c] : DefaultScale;
                    row.push_back(ReadValue(statement.Get(), c, type, scale));
                }
                rows.push_back(std::move(row));
            }
        } else {
            // A step that returns no rows to the caller is still stepped to its end, as SQLite
            // does the work while stepping.
            while (statement.Step()) {
            }
        }
        // SQLite reports the count of the last finished write on the connection, so it has to be
        // read before the next step runs. Steps that do not count rows, for which countsRows is
        // false, stay out of the total.
        if (step.countsRows && changes)
            *changes += sqlite3_changes64(db);
    }
    return rows;
}

// Gives the value of a single expression and, if asked, its compiled type. A constant is returned
// without going to SQLite at all, and a result without rows gives a default Value.
Value Executor::Evaluate(const ast::Expr& expr, SqlType* type)
{
    const auto plan = PlanFor(&expr, PlanKind::Expression, [](const void* part, const CompileContext& context) {
        return CompileExpression(*static_cast<const ast::Expr*>(part), context);
    });
    if (type)
        *type = plan->compiled.columns.empty() ? SqlType{} : plan->compiled.columns.front().type;
    if (plan->compiled.constant)
        return *plan->compiled.constant;
    const auto rows = RunCompiled(plan->compiled, nullptr, 0, plan.get());
    if (rows.empty() || rows.front().empty())
        return Value{};
    return rows.front().front();
}

bool Executor::Condition(const ast::Expr& expr)
{
    const auto plan = PlanFor(&expr, PlanKind::Condition, [](const void* part, const CompileContext& context) {
        return CompileCondition(*static_cast<const ast::Expr*>(part), context);
    });
    const auto rows = RunCompiled(plan->compiled, nullptr, 0, plan.get());
    // No row, and likewise a value that is neither an integer nor a decimal, counts as false. A
    // NULL falls under this too, so an unknown condition does not hold.
    if (rows.empty() || rows.front().empty())
        return false;
    const Value& value = rows.front().front();
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number != 0;
    if (const auto* decimal = std::get_if<DecimalValue>(&value))
        return decimal->units != 0;
    return false;
}

// A plain assignment converts the value to the variable's declared type. A compound one is worked
// out by the compiler: with @N at 5, SET @N += 3 evaluates @N + @@ASSIGN_RIGHT and stores 8, so
// the type rules are those of the ordinary operator.
void Executor::Assign(const std::string& name, const Value& value, const SqlType& from, const std::string& op)
{
    const std::string upper = UpperAscii(name);
    auto& variables = Top().variables;
    auto it = variables.find(upper);
    if (it == variables.end())
        throw Error(msg::MustDeclare, "Must declare the scalar variable \"" + name + "\".", 15);
    if (op == "=" || op.empty()) {
        it->second.value = ConvertValue(value, from, it->second.type);
        return;
    }
    // A compound assignment: computed by the compiler as @V op @right.
    const std::string right = "@@ASSIGN_RIGHT";
    variables[right] = Variable{from, value};
    ast::Expr left;
    left.kind = ast::ExprKind::Variable;
    left.name = upper;
    ast::Expr rightExpr;
    rightExpr.kind = ast::ExprKind::Variable;
    rightExpr.name = right;
    ast::Expr binary;
    binary.kind = ast::ExprKind::Binary;
    // The operator without its equals sign: "+=" becomes "+".
    binary.op = op.substr(0, 1);
    binary.args.push_back(std::make_unique<ast::Expr>(std::move(left)));
    binary.args.push_back(std::make_unique<ast::Expr>(std::move(rightExpr)));
    SqlType type;
    Value result;
    // The tree is made here for this once: its plan is not kept.
    const auto text = std::exchange(Top().text, nullptr);
    try {
        result = Evaluate(binary, &type);
    } catch (...) {
        // Both ways out put the text back and remove the helper variable. If it stayed, the
        // frame's variable count would change, and with it the context key under which plans are
        // found.
        Top().text = text;
        variables.erase(right);
        throw;
    }
    Top().text = text;
    variables.erase(right);
    // Looked up again instead of using the earlier iterator, because entries have been added and
    // removed in between.
    it = variables.find(upper);
    it->second.value = ConvertValue(result, type, it->second.type);
}

// @@ROWCOUNT is set in every case. The count is sent to the client as a result without rows only
// when NOCOUNT is off and the statement is not part of a function or trigger.
void Executor::AddRowCount(std::int64_t rows)
{
    session_.rowCount = rows;
    if (session_.noCount || Top().isFunction || Top().isTrigger)
        return;
    ResultSet set;
    set.rowsAffected = rows;
    result_.sets.push_back(std::move(set));
}

// One path for queries and writes: get a plan, arm the captures for triggers, open a scope if the
// statement writes, run with retries, settle the identity counters, fire the triggers, commit, and
// hand over the rows or the count. INSERT ... EXEC is turned into an ordinary INSERT and comes
// through here a second time.
void Executor::RunDml(const ast::Statement& statement)
{
    auto& connection = Connection();
    const bool isQuery = statement.kind == ast::StatementKind::Select;
    if (statement.kind == ast::StatementKind::Insert && statement.insert->source == ast::InsertSource::Exec) {
        // INSERT ... EXEC: the procedure's rows go into the table through a work table.
        StatementScope scope(connection.handle);
        std::vector<Row> rows;
        std::vector<ResultColumn> columns;
        // With these two pointers the procedure's rows are collected here, to be inserted below.
        RunExec(*statement.insert->exec, &rows, &columns);
        // The serial number keeps the work tables apart when a procedure called here runs an
        // INSERT ... EXEC of its own.
        const std::string work = "#INSERT_EXEC_" + std::to_string(++connection.serial);
        ast::CreateTableStatement create;
        create.name.name = work;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            ast::ColumnDef column;
            // The columns are named C1, C2 and so on, as a procedure's columns may have no names
            // or the same name twice. The rows are later taken by position with SELECT *. A column
            // without a known type becomes an int.
            column.name = "C" + std::to_string(i + 1);
            column.type = columns[i].type.kind == TypeKind::Null ? IntType() : columns[i].type;
            column.nullable = true;
            create.columns.push_back(std::move(column));
        }
        CreateTable(create, nullptr);
        const auto table = session_.tempTables.at(UpperAscii(work));
        std::string insert =
            "INSERT INTO " + QuoteName(table->storageSchema) + "." + QuoteName(table->storageName) + " VALUES (";
        for (std::size_t i = 0; i < columns.size(); ++i)
            insert += i ? ", ?" : "?";
        insert += ")";
        {
            Statement put(connection.handle.Db(), insert);
            for (const auto& row : rows) {
                // SQLite accepts new bindings only after a statement has been reset, so this comes
                // before the values of each row.
                put.Reset();
                for (std::size_t i = 0; i < row.size() && i < columns.size(); ++i)
                    BindValue(put.Get(), static_cast<int>(i) + 1, row[i], table->columns[i].type);
                put.Step();
            }
        }
        // The rest is written as T-SQL and parsed, so that the target gets the treatment of an
        // ordinary INSERT ... SELECT, identity values and triggers included.
        std::string text = "INSERT INTO ";
        const auto& target = statement.insert->target;
        if (!target.database.empty())
            text += QuoteName(target.database) + ".";
        // A database without a schema still needs both dots: database Shop and table T give
        // Shop..T, apart from the quoting.
        if (!target.database.empty() || !target.schema.empty())
            text += (target.schema.empty() ? std::string() : QuoteName(target.schema)) + ".";
        text += QuoteName(target.name);
        if (!statement.insert->columns.empty()) {
            text += " (";
            for (std::size_t i = 0; i < statement.insert->columns.size(); ++i)
                text += (i ? ", " : "") + QuoteName(statement.insert->columns[i]);
            text += ")";
        }
        text += " SELECT * FROM " + QuoteName(work);
        const ast::Batch batch = Parse(text);
        // The statement names a work table of this run only: its plan is not kept.
        const auto kept = std::exchange(Top().text, nullptr);
        struct GiveBack {
            Frame& frame;
            std::shared_ptr<ParsedText> text;
            ~GiveBack() { frame.text = std::move(text); }
        } giveBack{Top(), kept};
        try {
            RunDml(*batch.statements.front());
        } catch (...) {
            // The work table has to disappear from SQLite and from both of the session's maps, on
            // failure as on success. An entry left behind would name a table that no longer
            // exists.
            connection.handle.Exec("DROP TABLE IF EXISTS " + QuoteName(table->storageSchema) + "." +
                                   QuoteName(table->storageName));
            session_.tempTables.erase(UpperAscii(work));
            session_.tempRecipes.erase(table->storageName);
            throw;
        }
        connection.handle.Exec("DROP TABLE IF EXISTS " + QuoteName(table->storageSchema) + "." +
                               QuoteName(table->storageName));
        session_.tempTables.erase(UpperAscii(work));
        session_.tempRecipes.erase(table->storageName);
        // The scope was opened before the procedure ran, so a failure of the insert undoes the
        // procedure's writes as well.
        scope.Commit();
        return;
    }

    // SET ROWCOUNT limits writes too; the compiler cannot limit them, so they are refused rather than run whole.
    if (!isQuery && session_.rowCountLimit > 0)
        throw Error(msg::NotSupported, "INSERT, UPDATE and DELETE under SET ROWCOUNT are not supported by this "
                                       "server; use TOP.");
    // A query is compiled from what was read before, and confirmed while its first step holds its snapshot:
    // it saves asking every file before every query whether another connection changed it.
    auto compileStatement = [](const void* part, const CompileContext& context) {
        return Compile(*static_cast<const ast::Statement*>(part), context);
    };
    std::shared_ptr<Plan> plan;
    const bool optimistic = isQuery && !Top().isFunction;
    if (optimistic) {
        // The optimistic mode is on during this one compilation only. Each way out switches it
        // off, or later statements would trust the cache without the check that follows here.
        connection.catalogue.SetOptimistic(true);
        try {
            plan = PlanFor(&statement, PlanKind::Statement, compileStatement);
        } catch (const Error& error) {
            connection.catalogue.SetOptimistic(false);
            // A name the cache lacks may be one that another connection has made since: asked again of the files.
            if (error.Number() != msg::InvalidObject && error.Number() != msg::InvalidColumn)
                throw;
            connection.catalogue.InvalidateAll();
            plan = PlanFor(&statement, PlanKind::Statement, compileStatement);
        } catch (...) {
            connection.catalogue.SetOptimistic(false);
            throw;
        }
        connection.catalogue.SetOptimistic(false);
        if (!plan->compiled.intoTable.empty()) {
            // SELECT INTO writes: its plan is checked again with every file asked.
            plan = PlanFor(&statement, PlanKind::Statement, compileStatement);
        } else {
            // Tells RunCompiled that the query at this depth still has to confirm its catalogue at
            // its first step. For plans made with the files asked it stays unset.
            confirmDepth_ = frames_.size();
        }
    } else {
        plan = PlanFor(&statement, PlanKind::Statement, compileStatement);
    }
    const CompiledStatement* compiled = &plan->compiled;
    // NameTheKey reads this if the statement fails on a duplicate key.
    lastTargetDatabase_ = compiled->targetDatabase;
    // SELECT INTO counts as a write: it needs a scope, and a function may not run it.
    const bool writes = !isQuery || !compiled->intoTable.empty();
    std::optional<StatementScope> scope;
    if (writes && Top().isFunction)
        throw Error(443, "Invalid use of a side-effecting operator within a function.");
    const std::vector<Capture*> captures =
        compiled->targetTable.empty() ? std::vector<Capture*>{} : ArmCaptures(*compiled);
    if (writes)
        scope.emplace(connection.handle);
    // Its waits for a write lock are written down for every connection of the data folder to see.
    struct WriteWait {
        Handle& handle;
        Handle::Writing outer;
        // Statements nest through triggers and procedures, so the end gives back the writing state
        // that was in force before, on failure too.
        ~WriteWait() { handle.EndWrite(std::move(outer)); }
    } const writeWait{connection.handle, connection.handle.BeginWrite(writes ? connection.lockWaits.get() : nullptr,
                                                                      session_.spid, compiled->targetDatabase)};
    std::int64_t changes = 0;
    const std::int64_t limit = isQuery && compiled->intoTable.empty() ? session_.rowCountLimit : 0;
    std::vector<Row> rows;
    try {
        // The armed captures gather the rows of this statement's steps only, not those of its triggers.
        struct Capturing {
            std::vector<int>& on;
            std::vector<int> outer;
            Capturing(std::vector<int>& capturing, const std::vector<Capture*>& captures)
                : on(capturing), outer(capturing)
            {
                // While this object lives, the connection's list names this statement's captures
                // alone. The destructor restores the list of the statement around it, and by
                // ending before the triggers fire it keeps their rows out.
                on.clear();
                for (const Capture* capture : captures)
                    on.push_back(capture->id);
            }
            ~Capturing() { on = std::move(outer); }
        };
        std::optional<std::chrono::steady_clock::time_point> waitUntil;
        for (bool restarted = false;;) {
            // A snapshot of the count of waits that ran out. If it is unchanged after a lock
            // time-out, SQLite refused without waiting, and WaitToWrite may wait instead; if it
            // has moved, the time is used up and the error stands.
            const std::uint64_t waitsRunOut = connection.handle.WaitsRunOut();
            try {
                // RunCompiled adds to the count, so each new try has to start from zero.
                changes = 0;
                const Capturing capturing(connection.capturing, captures);
                rows = RunCompiled(*compiled, &changes, limit, plan.get());
                break;
            } catch (const StaleCatalogue&) {
                confirmDepth_ = 0;
                // Another connection changed a catalogue this query was compiled from: compiled again, asked.
                connection.catalogue.InvalidateAll();
                plan = PlanFor(&statement, PlanKind::Statement, compileStatement);
                // The pointer has to follow the new plan, since the old one may be dropped from
                // the cache. This second run is not retried: an error in it leaves through the
                // outer handler.
                compiled = &plan->compiled;
                const Capturing capturing(connection.capturing, captures);
                rows = RunCompiled(*compiled, &changes, limit, plan.get());
                break;
            } catch (const Error& error) {
                // The handle remembers that a wait was ended because of a deadlock. Asked first,
                // it turns whatever error SQLite gave into error 1205.
                if (connection.handle.TakeDeadlock())
                    RaiseDeadlock();
                if (error.Number() == msg::Deadlock && !restarted && RestartReadOnlyTransaction(scope, writes)) {
                    // One restart is allowed without waiting. If the same refusal comes straight
                    // after it, the error is passed on instead of looping.
                    restarted = true;
                    continue;
                }
                // Refused at once rather than after waiting: the statement waits for the lock itself.
                if (error.Number() == msg::LockTimeout && writes && connection.handle.WaitsRunOut() == waitsRunOut &&
                    WaitToWrite(scope, waitUntil)) {
                    // After a wait the situation is a new one, so a restart is allowed again.
                    restarted = false;
                    continue;
                }
                throw;
            }
        }
        if (compiled->effect == StatementEffect::Insert && !session_.identityInsertTable.empty())
            RaiseIdentityToExplicit(*compiled);
        // The counters are written while the statement's scope is still open, and before the
        // triggers fire. The map is empty afterwards, so an insert made by a trigger starts from
        // the stored values and does not mix with this statement's counters.
        FlushIdentity();
        if (!captures.empty())
            FireTriggers(*compiled, captures);
    } catch (...) {
        // A failed statement leaves nothing for the next one: no pending confirmation, no
        // unwritten identity values and no captured rows.
        confirmDepth_ = 0;
        identity_.clear();
        ClearCaptures(captures);
        throw;
    }
    confirmDepth_ = 0;
    if (!compiled->intoTable.empty()) {
        ast::CreateTableStatement create;
        create.name.database = compiled->intoDatabase;
        create.name.name = compiled->intoTable;
        // The table is made from the columns of the finished query, whose rows are all in memory
        // by now. It is looked up afterwards to learn the names under which SQLite keeps it.
        CreateTable(create, &compiled->columns, compiled->intoIdentity);
        const auto table = FindTableOrFail(create.name);
        std::string insert =
            "INSERT INTO " + QuoteName(table->storageSchema) + "." + QuoteName(table->storageName) + " VALUES (";
        for (std::size_t i = 0; i < table->columns.size(); ++i)
            insert += i ? ", ?" : "?";
        insert += ")";
        Statement put(connection.handle.Db(), insert);
        std::int64_t maxIdentity = 0;
        bool anyIdentity = false;
        for (const auto& row : rows) {
            put.Reset();
            for (std::size_t i = 0; i < row.size() && i < table->columns.size(); ++i) {
                BindValue(put.Get(), static_cast<int>(i) + 1, row[i], table->columns[i].type);
                if (table->identity && table->identity->column == static_cast<int>(i)) {
                    if (const auto id = IntegerOf(row[i])) {
                        // The first value replaces the starting zero instead of being compared
                        // with it: for the values -5 and -3 the result is -3 and not 0.
                        maxIdentity = anyIdentity ? std::max(maxIdentity, *id) : *id;
                        anyIdentity = true;
                    }
                }
            }
            put.Step();
        }
        // The identity column goes on after the highest value copied.
        if (anyIdentity && table->identity && table->temporary) {
            auto& state = session_.tempIdentity[UpperAscii(table->name)];
            // Marking the counter as used makes NextIdentity add the increment first. With a
            // highest copied value of 7 and an increment of 1, the next row gets 8.
            state.current = maxIdentity;
            state.used = true;
        } else if (anyIdentity && table->identity) {
            const auto& objects = connection.catalogue.Load(table->database);
            const auto id = objects.tableIds.at(UpperAscii(table->name));
            connection.catalogue.WriteIdentity(table->database, id, maxIdentity, true);
        }
        // Creation, rows and identity counter are committed together, so a failure in the middle
        // leaves no half-filled table.
        if (scope)
            scope->Commit();
        AddRowCount(static_cast<std::int64_t>(rows.size()));
        return;
    }
    if (scope)
        scope->Commit();
    if (isQuery && !compiled->assignments.empty()) {
        // The last row wins: if the query gives 1, 2 and 3, SELECT @A = X leaves 3 in @A. Without
        // a row the variables keep their values. The client gets no result set either way.
        if (!rows.empty()) {
            const Row& last = rows.back();
            for (std::size_t i = 0; i < compiled->assignments.size() && i < last.size(); ++i)
                Assign(compiled->assignments[i].first, last[i], compiled->columns[i].type,
                       compiled->assignments[i].second);
        }
        session_.rowCount = static_cast<std::int64_t>(rows.size());
        session_.lastError = 0;
        return;
    }
    session_.lastError = 0;
    if (isQuery) {
        session_.rowCount = static_cast<std::int64_t>(rows.size());
        // Reached only by a SELECT that neither assigns nor writes, as the others have returned by
        // now.
        if (Top().isFunction)
            throw Error(444, "Select statements included within a function cannot return data to a client.");
        UnorderRows(statement.select->query, rows);
        ResultSet set;
        set.columns = compiled->columns;
        set.rows = std::move(rows);
        result_.sets.push_back(std::move(set));
        return;
    }
    AddRowCount(changes);
}

// A transaction that has only read sees the state of its first read; a write then finds that another
// connection has committed since and cannot proceed. Having written nothing, the transaction can end and begin
// again at once, which is what reading committed rows promises, and the statement runs once more.
bool Executor::RestartReadOnlyTransaction(std::optional<StatementScope>& scope, bool writes)
{
    auto& connection = Connection();
    sqlite3* db = connection.handle.Db();
    // COMMIT would release the savepoints that the session has set, and a later rollback to one of
    // them would fail, so such a transaction is not restarted.
    if (!connection.handle.InTransaction() || session_.userSavepoints)
        return false;
    // In no transaction of the session, the statement's own savepoint is the whole transaction.
    const bool statementOnly = session_.tranCount == 0;
    // A transaction that the session holds through a savepoint cannot be ended and begun by COMMIT
    // and BEGIN.
    if (!statementOnly && !session_.transactionSavepoint.empty())
        return false;
    // Goes through the attached files until SQLite gives no more names. One with a write open
    // means that there are changes to lose. The temp schema does not count: it belongs to this
    // connection alone.
    for (int i = 0; const char* schema = sqlite3_db_name(db, i); ++i)
        if (std::string_view(schema) != "temp" && sqlite3_txn_state(db, schema) == SQLITE_TXN_WRITE)
            return false;
    // Undoing the statement's savepoint takes away what its captures gathered.
    identity_.clear();
    scope.reset();
    if (!statementOnly) {
        // Ending the transaction lets go of the old snapshot, and the one begun next reads the
        // newest rows. If COMMIT is refused, the caller goes on as if no restart had been
        // possible.
        if (!connection.handle.TryExec("COMMIT"))
            return false;
        connection.handle.Exec("BEGIN");
    }
    // The other connection may have changed tables as well as rows, so the catalogue is read
    // again.
    connection.catalogue.InvalidateAll();
    // Opened after BEGIN so that the statement's savepoint lies inside the new transaction.
    if (writes)
        scope.emplace(connection.handle);
    return true;
}

// SQLite refuses at once the write lock of a file that the transaction has read while another connection holds
// that lock: it cannot wait, as its snapshot of the file would be old once it got the lock. The statement waits
// instead, as long as the lock time-out, trying again every few milliseconds. A transaction that has written
// nothing begins again with the newest rows, as it would after the other's commit; one that has written keeps
// its rows and its snapshot and gets the lock when the other rolls back or dies, or error 1205 when it commits.
bool Executor::WaitToWrite(std::optional<StatementScope>& scope,
                           std::optional<std::chrono::steady_clock::time_point>& until)
{
    using Clock = std::chrono::steady_clock;
    auto& handle = Connection().handle;
    const Clock::time_point now = Clock::now();
    // The caller keeps this deadline across its tries, so the lock time-out covers all waits of
    // the statement together and does not start again with each try. A negative time-out waits
    // without end.
    if (!until) {
        const int timeout = handle.LockTimeout();
        until = timeout < 0 ? Clock::time_point::max() : now + std::chrono::milliseconds(timeout);
    }
    // Asked on every round, before the deadline, because a cycle can form while the statement is
    // already waiting.
    if (handle.WaitIsDeadlocked())
        RaiseDeadlock();
    if (now >= *until) {
        // Noting it lets RunDml see that the time has been spent. False makes it pass on the lock
        // time-out error.
        handle.NoteWaitRunOut();
        return false;
    }
    if (handle.LockTimeout() != 0) {
        // A lock held by another connection of this same thread could not be released while the
        // thread sleeps here, so the wait is refused instead.
        const std::string holder = handle.OwnThreadHolder();
        if (!holder.empty())
            RefuseWaitOnOwnThread("database '" + holder + "'");
    }
    // Never sleeps past the deadline: with 4 ms left it sleeps 4 ms and not 10.
    std::this_thread::sleep_for(std::min<Clock::duration>(std::chrono::milliseconds(10), *until - now));
    if (RestartReadOnlyTransaction(scope, true))
        return true;
    // The transaction has to go on, so only the statement is undone and given a new savepoint. The
    // identity values drawn by the failed try are dropped along with its rows.
    identity_.clear();
    scope.reset();
    scope.emplace(handle);
    return true;
}

std::string Executor::ResolveDatabase(const std::string& written) const
{
    // Unqualified names belong to the database of the running frame, not to that of the session.
    return written.empty() ? frames_.back()->database : written;
}

std::shared_ptr<const TableInfo> Executor::FindTableOrFail(const ast::ObjectName& name)
{
    const auto table = catalog_->FindTable(ObjectName{name.database, name.schema, name.name});
    if (!table)
        throw Error(msg::InvalidObject, "Invalid object name '" + name.name + "'.");
    return table;
}

// Identity ----------------------------------------------------------------------------------------------------

Value Executor::NextIdentity(std::string_view database, std::string_view table)
{
    // Draws the next value for one row. The counter is fetched at the first draw of a statement
    // and then advanced in memory, so an insert of a thousand rows reads it once and FlushIdentity
    // writes it once.
    const std::string key = ObjectKey(database.empty() ? "TEMPDB" : database, table);
    auto it = identity_.find(key);
    if (it == identity_.end()) {
        IdentityCounter counter;
        if (database.empty() || EqualsNoCase(database, "tempdb")) {
            // An empty database name marks the counter as a temporary table's, which is how
            // FlushIdentity knows where to store it.
            counter.database.clear();
            counter.state = session_.tempIdentity[UpperAscii(table)];
        } else {
            auto& catalogue = Connection().catalogue;
            const auto& objects = catalogue.Load(database);
            const auto id = objects.tableIds.find(UpperAscii(table));
            if (id == objects.tableIds.end())
                throw Error(msg::InvalidObject, "Invalid object name '" + std::string(table) + "'.");
            counter.database = std::string(database);
            counter.tableId = id->second;
            counter.state = catalogue.ReadIdentity(database, id->second);
        }
        it = identity_.emplace(key, std::move(counter)).first;
    }
    auto& state = it->second.state;
    // A counter that has not been used gives its current value as it stands, and the increment is
    // added from then on. Starting at 10 with an increment of 5, the draws are 10, 15 and 20.
    if (state.used)
        state.current += state.increment;
    state.used = true;
    it->second.dirty = true;
    const Value value = DecimalValue{state.current, 0};
    session_.lastIdentity = value;
    // The session's last value is overwritten by draws in triggers and procedures too, while this
    // one belongs to the frame that made the insert.
    Top().scopeIdentity = value;
    return std::int64_t{state.current};
}

// Explicit values written under IDENTITY_INSERT move the counter on past them, as the server does.
void Executor::RaiseIdentityToExplicit(const CompiledStatement& compiled)
{
    const bool temporary = compiled.targetTable.starts_with('#');
    // Built in the same form as ObjectKey, so that it can be compared with the table named by
    // IDENTITY_INSERT. An insert into another table leaves the counters alone.
    const std::string key = (temporary ? std::string("TEMPDB") : UpperAscii(compiled.targetDatabase)) + "." +
                            UpperAscii(compiled.targetTable);
    if (key != session_.identityInsertTable)
        return;
    const auto table =
        catalog_->FindTable(ObjectName{temporary ? "" : compiled.targetDatabase, "", compiled.targetTable});
    if (!table || !table->identity)
        return;
    Statement max(Connection().handle.Db(), "SELECT max(" + QuoteName(table->columns[table->identity->column].name) +
                                                ") FROM " + QuoteName(table->storageSchema) + "." +
                                                QuoteName(table->storageName));
    // An empty table gives a NULL maximum, and the counter then stays as it is.
    if (!max.Step() || max.IsNull(0))
        return;
    const std::int64_t highest = max.Int(0);
    auto& connection = Connection();
    if (temporary) {
        auto& state = session_.tempIdentity[UpperAscii(table->name)];
        // The counter moves forward only. With an increment of 1 and the counter at 7, an explicit
        // 50 sets it to 50 and the next row gets 51, while an explicit 3 changes nothing.
        if (!state.used || (state.increment > 0 ? highest > state.current : highest < state.current)) {
            state.current = highest;
            state.used = true;
        }
        return;
    }
    const std::int64_t tableId = connection.catalogue.Load(table->database).tableIds.at(UpperAscii(table->name));
    auto state = connection.catalogue.ReadIdentity(table->database, tableId);
    if (!state.used || (state.increment > 0 ? highest > state.current : highest < state.current))
        connection.catalogue.WriteIdentity(table->database, tableId, highest, true);
}

void Executor::FlushIdentity()
{
    // Stores the counters that the statement has advanced and forgets them all, so that the next
    // statement reads the stored state afresh.
    for (auto& [key, counter] : identity_) {
        if (!counter.dirty)
            continue;
        // The session keeps temporary counters under the table name alone, so the database is cut
        // off the key: "TEMPDB.#T" becomes "#T".
        if (counter.database.empty())
            session_.tempIdentity[key.substr(key.find('.') + 1)] = counter.state;
        else
            Connection().catalogue.WriteIdentity(counter.database, counter.tableId, counter.state.current,
                                                 counter.state.used);
    }
    identity_.clear();
}

std::optional<Value> Executor::IdentCurrent(std::string_view tableName, int what)
{
    ast::ObjectName name;
    // "DB..T", "DB.dbo.T", "dbo.T" or "T"
    std::vector<std::string> parts;
    std::string part;
    for (char c : tableName) {
        if (c == '.') {
            // A dot always separates, and brackets are dropped wherever they stand. "Shop.dbo.[T]"
            // gives Shop, dbo and T, and "Shop..T" gives an empty schema.
            parts.push_back(part);
            part.clear();
        } else if (c != '[' && c != ']') {
            part += c;
        }
    }
    // The last part has no dot after it and is added here. The list therefore holds at least one
    // part, even for an empty name, and back() can be used.
    parts.push_back(part);
    name.name = parts.back();
    if (parts.size() >= 2)
        name.schema = parts[parts.size() - 2];
    if (parts.size() >= 3)
        name.database = parts[parts.size() - 3];
    const auto table = catalog_->FindTable(ObjectName{name.database, name.schema, name.name});
    // A missing table and a table without an identity column both give no value rather than an
    // error.
    if (!table || !table->identity)
        return std::nullopt;
    StoredCatalogue::IdentityState state;
    if (table->temporary) {
        state = session_.tempIdentity[UpperAscii(table->name)];
    } else {
        const auto& objects = Connection().catalogue.Load(table->database);
        state = Connection().catalogue.ReadIdentity(table->database, objects.tableIds.at(UpperAscii(table->name)));
    }
    // A what of 1 asks for the seed and 2 for the increment; other values give the counter as it
    // stands.
    if (what == 1)
        return Value{DecimalValue{table->identity->seed, 0}};
    if (what == 2)
        return Value{DecimalValue{table->identity->increment, 0}};
    return Value{DecimalValue{state.current, 0}};
}

std::optional<std::int64_t> Executor::ObjectId(std::string_view written, std::string_view type)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : written) {
        if (c == '.') {
            parts.push_back(part);
            part.clear();
        } else if (c != '[' && c != ']') {
            part += c;
        }
    }
    parts.push_back(part);
    const std::string name = parts.back();
    // Only the first and last of three parts are used: the schema plays no role in the search.
    const std::string database = parts.size() >= 3 ? parts[parts.size() - 3] : std::string();
    if (name.starts_with('#')) {
        const std::string upper = UpperAscii(name);
        // Looks in the same two places as SessionTable, the connection's for ## and the session's
        // for #.
        const bool exists =
            upper.starts_with("##") ? Connection().globalTemp.count(upper) != 0 : session_.tempTables.count(upper) != 0;
        if (!exists)
            return std::nullopt;
        auto& ids = session_.tempIds;
        auto it = ids.find(upper);
        // A temporary table gets its number when it is first asked for, counting down from the
        // last one given. The number is remembered, so asking again for the same name gives the
        // same one.
        if (it == ids.end())
            it = ids.emplace(upper, session_.nextTempId--).first;
        return it->second;
    }
    const std::string db = database.empty() ? Top().database : database;
    // Without a database, or with one that does not exist, there is no such object, so nullopt is
    // returned and nothing is raised.
    if (db.empty() || !Connection().handle.DatabaseExists(db))
        return std::nullopt;
    const auto& objects = Connection().catalogue.Load(db);
    const auto it = objects.objects.find(UpperAscii(name));
    if (it == objects.objects.end())
        return std::nullopt;
    // An empty type accepts an object of whatever kind. Otherwise blanks at the end and case do
    // not matter: "u " finds an object of type U.
    if (!type.empty() && !EqualsNoCase(TrimRight(type), it->second.type))
        return std::nullopt;
    return it->second.id;
}

} // namespace tsql
