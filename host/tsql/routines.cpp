// Procedures and functions: EXEC with positional, named, default and OUTPUT arguments, the system procedures
// this server knows, dynamic SQL, and scalar functions called from inside a statement.
#include "tsql/ast.h"
#include "tsql/engine.h"
#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"

#include <algorithm>
#include <utility>

namespace tsql {

namespace {

// Runs procedures, functions and dynamic SQL by pushing a frame, running the statements, and
// popping the frame in a destructor, so that options and temporary tables are put right after an
// error too. RunExec chooses between dynamic text, the system procedures and a procedure from the
// catalogue; CallFunction is the counterpart for scalar functions, whose arguments arrive as
// values. Both take the routine's tree from the plan cache and hand a filled frame to
// RunRoutineBody, which gives it back for the return value and OUTPUT parameters to be read. Row
// sets gather in result_, from which INSERT ... EXEC moves them out again.
constexpr int MaxNesting = 32;

const std::vector<std::unique_ptr<ast::Statement>>* BodyOf(const ast::Statement& statement)
{
    if (statement.createProcedure)
        return &statement.createProcedure->body;
    if (statement.createFunction)
        return &statement.createFunction->body;
    if (statement.createTrigger)
        return &statement.createTrigger->body;
    return nullptr;
}

// A trigger has a body but no parameters, so it gives null here, as does any statement that
// defines no routine.
const std::vector<ast::ParameterDef>* ParametersOf(const ast::Statement& statement)
{
    if (statement.createProcedure)
        return &statement.createProcedure->parameters;
    if (statement.createFunction)
        return &statement.createFunction->parameters;
    return nullptr;
}

} // namespace

std::shared_ptr<ParsedText> Executor::ParsedRoutine(const std::string& key, const std::string& definition)
{
    // The cache is keyed by the definition's text, so a changed definition is parsed anew; the key
    // serves the error message alone.
    auto parsed = Connection().plans.Parsed(definition);
    // Callers take the first statement without looking, which relies on this check.
    if (parsed->Batch().statements.empty())
        throw Error(msg::InternalError, "The stored text of '" + key + "' is empty.");
    return parsed;
}

// Takes the frame out of the caller's pointer for the run and puts it back at the end, also when
// the body raises. The caller can then read the return value and the variables from it.
Flow Executor::RunRoutineBody(const std::string& key, std::shared_ptr<ParsedText> text, std::unique_ptr<Frame>& frame)
{
    // The frame keeps the parsed text alive while it runs, even if the cache lets it go.
    const ast::Statement& statement = *text->Batch().statements.front();
    const auto* body = BodyOf(statement);
    if (!body)
        throw Error(msg::InternalError, "The stored text of '" + key + "' is no routine.");
    // Moving the pointer leaves the tree where it is, so the references to the statement and its
    // body remain good.
    frame->text = std::move(text);
    frames_.push_back(std::move(frame));
    // The # tables that the routine made go when it ends, and the SET options it changed come back, as they do
    // on the server.
    struct Pop {
        Executor& executor;
        std::vector<std::unique_ptr<Frame>>& frames;
        std::unique_ptr<Frame>& out;
        SessionOptions options;
        ~Pop()
        {
            // The temporary tables must go while the frame is still the last in the list; only
            // then is it handed back and its emptied place removed.
            executor.RestoreOptions(options);
            executor.DropTempTables(*frames.back());
            out = std::move(frames.back());
            frames.pop_back();
        }
    } pop{*this, frames_, frame, SaveOptions()};
    return RunBody(*body);
}

// Ends a temporary table in one of two ways: one without a recipe is dropped, one with a recipe is
// emptied and filed in keptTemp under its storage name.
void Executor::DropTempTable(const std::shared_ptr<TableInfo>& table)
{
    auto& connection = Connection();
    auto& handle = connection.handle;
    const std::string storage = table->storageName;
    const auto recipe = session_.tempRecipes.find(storage);
    // The mark is held both in the session and in the database, so taking it off has to reach
    // both.
    if (session_.reusedTemp.erase(storage)) {
        connection.unmarkReused.Bind(1, storage);
        connection.unmarkReused.Step();
        connection.unmarkReused.Reset();
    }
    if (recipe == session_.tempRecipes.end()) {
        handle.Exec("DROP TABLE IF EXISTS " + QuoteName(table->storageSchema) + "." + QuoteName(storage));
        return;
    }
    // Rows go before the table is filed as kept, so a delete that raises leaves it out of
    // keptTemp.
    handle.Exec("DELETE FROM " + QuoteName(table->storageSchema) + "." + QuoteName(storage));
    session_.keptTemp[storage] = SessionData::KeptTemp{recipe->second, table, handle.Rollbacks()};
    // Erased last, because the line above still reads the recipe through this iterator.
    session_.tempRecipes.erase(recipe);
}

SessionOptions Executor::SaveOptions() const
{
    // The values are given by position. An option added here needs its counterpart in
    // RestoreOptions, or a routine's change to it would outlast the routine.
    return {session_.noCount, session_.rowCountLimit, session_.lockTimeoutMs, session_.identityInsertTable};
}

void Executor::RestoreOptions(const SessionOptions& options)
{
    session_.noCount = options.noCount;
    session_.rowCountLimit = options.rowCountLimit;
    session_.lockTimeoutMs = options.lockTimeoutMs;
    session_.identityInsertTable = options.identityInsertTable;
}

void Executor::DropTempTables(const Frame& frame)
{
    // The frame's own tables must be gone before the hidden ones return below; in the other order
    // this loop would find the outer table under the same name and drop that.
    for (const auto& name : frame.tempTables) {
        const auto it = session_.tempTables.find(name);
        // The routine may have dropped the table itself, and then nothing is left to do for the
        // name.
        if (it == session_.tempTables.end())
            continue;
        try {
            DropTempTable(it->second);
        } catch (const Error&) {
            // What cannot be dropped now goes with the session.
        }
        // The name is forgotten even when the drop failed, so it no longer resolves to the ended
        // routine's table.
        session_.tempTables.erase(it);
        session_.tempIdentity.erase(name);
        session_.tempIds.erase(name);
    }
    // Tables of an outer scope that were hidden by one of the same name become visible again.
    for (const auto& [name, table] : frame.hiddenTempTables)
        session_.tempTables[name] = table;
}

void Executor::RunExec(const ast::ExecStatement& exec, std::vector<Row>* rowsOut, std::vector<ResultColumn>* columnsOut)
{
    // Marks where this call's results begin; sets before it belong to earlier statements and are
    // left alone.
    const std::size_t setsBefore = result_.sets.size();
    auto collect = [&] {
        if (!rowsOut)
            return;
        // INSERT ... EXEC takes the row sets that the procedure returned, instead of the client.
        std::vector<ResultSet> kept;
        for (std::size_t i = setsBefore; i < result_.sets.size(); ++i) {
            auto& set = result_.sets[i];
            // Skipped sets are not passed on to the client either: the resize below cuts them off
            // with the rest.
            if (!set.HasRows())
                continue;
            // The first row set fixes the columns if the caller gave none. Later sets must agree
            // in the number of columns; names and types are not compared.
            if (columnsOut->empty())
                *columnsOut = set.columns;
            else if (columnsOut->size() != set.columns.size())
                throw Error(msg::ColumnCount, "Column name or number of supplied values does not match table "
                                              "definition.");
            for (auto& row : set.rows)
                rowsOut->push_back(std::move(row));
        }
        result_.sets.resize(setsBefore);
    };

    // EXEC ('text'): the text runs as a batch of its own, in its own scope.
    if (exec.dynamicSql) {
        const Value text = Evaluate(*exec.dynamicSql);
        // Anything but a string, NULL included, runs nothing and raises nothing.
        const auto* sql = std::get_if<std::string>(&text);
        if (!sql)
            return;
        const auto parsed = Connection().plans.Parsed(*sql);
        const ast::Batch& batch = parsed->Batch();
        // USE inside the text holds only while it runs.
        struct RestoreDatabase {
            // Declared before the frame's guard and so destroyed after it: the frame and its
            // temporary tables go first, then the database name comes back.
            SessionData& session;
            std::string database;
            ~RestoreDatabase() { session.database = database; }
        } restore{session_, session_.database};
        // The new frame starts without variables, so the text does not see those of its caller.
        // Top() is read before the push, while it still means the caller.
        auto frame = std::make_unique<Frame>();
        frame->database = Top().database;
        frame->depth = Top().depth + 1;
        // Holds the tree for as long as the frame lives, should the cache evict the text
        // meanwhile.
        frame->text = parsed;
        frames_.push_back(std::move(frame));
        struct Pop {
            Executor& executor;
            std::vector<std::unique_ptr<Frame>>& frames;
            SessionOptions options;
            // Unlike the guard in RunRoutineBody this one does not hand the frame back, as nothing
            // is read from it afterwards.
            ~Pop()
            {
                executor.RestoreOptions(options);
                executor.DropTempTables(*frames.back());
                frames.pop_back();
            }
        } pop{*this, frames_, SaveOptions()};
        // RETURN ends the text alone; the calling batch goes on with its next statement.
        for (const auto& statement : batch.statements)
            if (Run(*statement) == Flow::Return)
                break;
        collect();
        return;
    }

    ast::ObjectName name = exec.procedure;
    if (!exec.procedureVariable.empty()) {
        // Variables are stored under upper-case names. An unknown variable or a value that is no
        // string leaves the name as it was written.
        const Value value = Top().variables.count(UpperAscii(exec.procedureVariable))
                                ? Top().variables.at(UpperAscii(exec.procedureVariable)).value
                                : Value{};
        if (const auto* text = std::get_if<std::string>(&value))
            name.name = *text;
    }

    // System procedures.
    if (EqualsNoCase(name.name, "sp_set_session_context")) {
        // The system procedures are told by the name part alone and before the catalogue is asked,
        // so a stored procedure of the same name is not reached.
        std::string key;
        Value value;
        bool readOnly = false;
        for (std::size_t i = 0; i < exec.args.size(); ++i) {
            const auto& arg = exec.args[i];
            const std::string param = UpperAscii(arg.name);
            const Value argValue = arg.value ? Evaluate(*arg.value) : Value{};
            // An argument counts by its name or, if it has none, by its place: in `'k', @read_only
            // = 1` the first is the key and the second is matched by name.
            if (param == "@KEY" || (param.empty() && i == 0)) {
                // A key that is no string becomes empty and is then reported below as not
                // supplied.
                const auto* text = std::get_if<std::string>(&argValue);
                key = text ? *text : std::string();
            } else if (param == "@VALUE" || (param.empty() && i == 1)) {
                value = argValue;
            } else if (param == "@READ_ONLY" || (param.empty() && i == 2)) {
                // Only an integer other than zero sets the flag; NULL or a value of another type
                // leaves the key writable.
                const auto* flag = std::get_if<std::int64_t>(&argValue);
                readOnly = flag && *flag != 0;
            } else {
                throw Error(8145, arg.name + " is not a parameter for procedure sp_set_session_context.");
            }
        }
        if (key.empty())
            throw Error(msg::MissingArgument, "Procedure or function 'sp_set_session_context' expects parameter "
                                              "'@key', which was not supplied.");
        // Tested before the write, so a refused call leaves the old value in place.
        if (session_.readOnlyContext.count(key))
            throw Error(15664, "Cannot set key '" + key +
                                   "' in the session context. The key has been set as "
                                   "read_only for this session.");
        session_.sessionContext[key] = value;
        // The key is locked after its value is stored, which lets the call that locks it also set
        // it.
        if (readOnly)
            session_.readOnlyContext.insert(key);
        if (!exec.returnVariable.empty())
            Assign(exec.returnVariable, std::int64_t{0}, IntType());
        return;
    }

    if (EqualsNoCase(name.name, "sp_getapplock") || EqualsNoCase(name.name, "sp_releaseapplock")) {
        RunAppLockProcedure(exec, EqualsNoCase(name.name, "sp_getapplock"));
        return;
    }

    if (EqualsNoCase(name.name, "sp_MStablerefs")) {
        // A database written in front of the procedure's name wins over the one the caller's frame
        // is in.
        RunTableRefs(exec, name.database.empty() ? Top().database : name.database);
        collect();
        return;
    }

    const auto routine = catalog_->FindRoutine(ObjectName{name.database, name.schema, name.name});
    if (!routine || routine->kind != RoutineKind::Procedure)
        throw Error(msg::UnknownProcedure, "Could not find stored procedure '" + name.name + "'.");
    // A caller at depth 31 may still make a call, which runs at 32; a caller at 32 would need 33
    // and is refused.
    if (Top().depth + 1 > MaxNesting)
        throw Error(217, "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");
    const std::string key = ObjectKey(routine->database, routine->name);
    const auto parsed = ParsedRoutine(key, routine->definition);
    const ast::Statement& definition = *parsed->Batch().statements.front();
    const auto* parameters = ParametersOf(definition);
    // Null here means that the stored text defines something other than a procedure or function.
    if (!parameters)
        throw Error(msg::InternalError, "The stored text of '" + routine->name + "' is no procedure.");

    // Arguments: positional ones first, then named ones; those not given take their defaults.
    std::vector<const ast::ExecArgument*> given(parameters->size(), nullptr);
    // Stays true from the first named argument on. With `1, @b = 2, 3` the third argument is
    // refused as parameter number 3.
    bool named = false;
    for (std::size_t i = 0; i < exec.args.size(); ++i) {
        const auto& arg = exec.args[i];
        if (arg.name.empty()) {
            if (named)
                throw Error(119, "Must pass parameter number " + std::to_string(i + 1) +
                                     " and subsequent parameters as '@name = value'. After the form '@name = value' "
                                     "has been used, all subsequent parameters must be passed in the form '@name = "
                                     "value'.");
            // Until a named argument appears, every argument before this one was positional, so i
            // is also the parameter's index.
            if (i >= parameters->size())
                throw Error(msg::TooManyArguments,
                            "Procedure or function " + routine->name + " has too many arguments specified.");
            given[i] = &arg;
            continue;
        }
        named = true;
        const auto found = std::find_if(parameters->begin(), parameters->end(),
                                        [&](const ast::ParameterDef& p) { return EqualsNoCase(p.name, arg.name); });
        if (found == parameters->end())
            throw Error(8145, arg.name + " is not a parameter for procedure " + routine->name + ".");
        given[found - parameters->begin()] = &arg;
    }
    auto frame = std::make_unique<Frame>();
    // The body runs in the database that holds the procedure, whatever the caller's is.
    frame->database = routine->database;
    frame->routine = routine->name;
    frame->depth = Top().depth + 1;
    frame->firingTriggers = Top().firingTriggers;
    // The new frame is not pushed yet, so the arguments are evaluated in the caller's frame and
    // see the caller's variables.
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        const auto& parameter = (*parameters)[i];
        Value value;
        // Starts as the parameter's type; Evaluate gets its address, and ConvertValue below reads
        // it as the type to convert from.
        SqlType type = parameter.type;
        // An argument present without a value is treated like one left out and falls through to
        // the default.
        if (given[i] && given[i]->value) {
            value = Evaluate(*given[i]->value, &type);
        } else if (parameter.defaultValue) {
            // The default is part of the routine's text, evaluated in the caller's frame: its plan is not kept.
            const auto callerText = std::exchange(Top().text, nullptr);
            // The caller's text must come back on both ways out; otherwise the rest of the
            // caller's body would run without it.
            try {
                value = Evaluate(*parameter.defaultValue, &type);
            } catch (...) {
                Top().text = callerText;
                throw;
            }
            Top().text = callerText;
        } else if (!parameter.output || !given[i]) {
            // One case passes by this error: an OUTPUT parameter with no default whose argument is
            // present but has no value. It starts out as an empty value of the declared type.
            throw Error(msg::MissingArgument, "Procedure or function '" + routine->name + "' expects parameter '" +
                                                  parameter.name + "', which was not supplied.");
        }
        frame->variables[UpperAscii(parameter.name)] =
            Variable{parameter.type, ConvertValue(value, type, parameter.type)};
    }
    // The frame comes back through the reference. If the body raises, nothing below runs, and the
    // caller's variables keep their values.
    RunRoutineBody(key, parsed, frame);
    // OUTPUT arguments take the parameters' last values.
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        const auto* arg = given[i];
        // A value flows back only if both the call and the parameter say OUTPUT and the argument
        // is a plain variable; other arguments are passed over silently.
        if (!arg || !arg->output || !(*parameters)[i].output || !arg->value ||
            arg->value->kind != ast::ExprKind::Variable)
            continue;
        const auto& variable = frame->variables.at(UpperAscii((*parameters)[i].name));
        // The routine's frame is popped by now, so the assignment reaches the caller's variable.
        Assign(arg->value->name, variable.value, variable.type);
    }
    if (!exec.returnVariable.empty()) {
        // The code is 0 when the procedure returned no value or returned NULL.
        Value code = std::int64_t{0};
        if (frame->returnValue && !IsNull(*frame->returnValue))
            code = *frame->returnValue;
        Assign(exec.returnVariable, code, IntType());
    }
    // Sets are gathered last, so a column mismatch is raised after the OUTPUT arguments and the
    // return code have been assigned.
    collect();
    session_.lastError = 0;
}

Value Executor::CallFunction(std::string_view database, std::string_view name, const std::vector<Value>& args)
{
    // The schema is left empty, since the caller passes only a database and a name.
    const auto routine = catalog_->FindRoutine(ObjectName{std::string(database), "", std::string(name)});
    if (!routine || routine->kind != RoutineKind::ScalarFunction)
        throw Error(msg::UnknownFunction, "'" + std::string(name) + "' is not a recognized function name.");
    if (Top().depth + 1 > MaxNesting)
        throw Error(217, "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32).");
    const std::string key = ObjectKey(routine->database, routine->name);
    const auto parsed = ParsedRoutine(key, routine->definition);
    const ast::Statement& definition = *parsed->Batch().statements.front();
    const auto* parameters = ParametersOf(definition);
    // A procedure's text has parameters too, so having them is not enough to prove a function.
    if (!parameters || !definition.createFunction)
        throw Error(msg::InternalError, "The stored text of '" + routine->name + "' is no function.");
    // Too many arguments are refused before a frame is made; too few are found in the loop below,
    // at the first parameter without a value.
    if (args.size() > parameters->size())
        throw Error(msg::TooManyArguments,
                    "Procedure or function " + routine->name + " has too many arguments specified.");
    auto frame = std::make_unique<Frame>();
    frame->database = routine->database;
    frame->routine = routine->name;
    frame->isFunction = true;
    frame->returnType = definition.createFunction->returns;
    frame->depth = Top().depth + 1;
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        const auto& parameter = (*parameters)[i];
        // Defaults are not consulted here: a function call has to bring a value for each
        // parameter.
        if (i >= args.size())
            throw Error(313, "An insufficient number of arguments were supplied for the procedure or function " +
                                 routine->name + ".");
        frame->variables[UpperAscii(parameter.name)] = Variable{parameter.type, args[i]};
    }
    RunRoutineBody(key, parsed, frame);
    // A body that ended without giving a return value yields an empty value.
    if (!frame->returnValue)
        return Value{};
    return *frame->returnValue;
}

} // namespace tsql

namespace tsql {

namespace {

// A table name as a caller may write it: with a schema, in brackets.
std::string PlainTableName(std::string name)
{
    // The dot is looked for before the brackets: `[dbo].[Orders]` becomes `[Orders]` and then
    // `Orders`. Stripping first would take the outer brackets of two different parts.
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name = name.substr(dot + 1);
    // The length test keeps a lone bracket from being taken as both the opening and the closing
    // one.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    return name;
}

// Sizes both the column list and the rows, which have to agree: 3 names, twice 16 key columns and
// 2 cascade flags make 37.
constexpr int TableRefColumns = 16;

} // namespace

// sp_MStablerefs @tablename, @type, @direction, @reftable: the foreign keys between a table and the others of its
// database, one row per key with its columns and the columns it refers to. @direction 'primary' gives the keys
// that refer to the table, 'foreign' the table's own keys, anything else both.
void Executor::RunTableRefs(const ast::ExecStatement& exec, const std::string& database)
{
    // One slot for each parameter, in the order of the names below; what is not given stays empty.
    std::vector<std::string> texts(4);
    for (std::size_t i = 0; i < exec.args.size(); ++i) {
        const auto& arg = exec.args[i];
        static const char* const names[] = {"@TABLENAME", "@TYPE", "@DIRECTION", "@REFTABLE"};
        std::size_t position = i;
        if (!arg.name.empty()) {
            const std::string upper = UpperAscii(arg.name);
            // A name that is not found gives the array's length, 4, which the next test refuses.
            position =
                std::find_if(std::begin(names), std::end(names), [&](const char* known) { return upper == known; }) -
                std::begin(names);
            if (position >= texts.size())
                throw Error(8145, arg.name + " is not a parameter for procedure sp_MStablerefs.");
        }
        // Reached by a fifth positional argument, whose index is past the last slot.
        if (position >= texts.size())
            throw Error(msg::TooManyArguments,
                        "Procedure or function sp_MStablerefs has too many arguments specified.");
        const Value value = arg.value ? Evaluate(*arg.value) : Value{};
        // NULL and values that are no string leave the slot empty, as if the argument had not been
        // given.
        if (const auto* text = std::get_if<std::string>(&value))
            texts[position] = *text;
    }
    if (database.empty())
        throw Error(msg::UnknownProcedure, "Could not find stored procedure 'sp_MStablerefs'.");
    const std::string table = PlainTableName(texts[0]);
    const std::string direction = UpperAscii(texts[2]);
    const std::string other = PlainTableName(texts[3]);
    // Each flag is off only for the opposite direction, so an empty or unknown direction leaves
    // both on.
    const bool referring = direction != "FOREIGN";
    const bool own = direction != "PRIMARY";

    ResultSet set;
    // Columns are appended in call order, and the rows below must be filled in the same order.
    auto column = [&](std::string columnName, SqlType type) {
        ResultColumn result;
        result.name = std::move(columnName);
        result.type = type;
        set.columns.push_back(std::move(result));
    };
    column("PK_Table", NVarCharType(128));
    column("FK_Table", NVarCharType(128));
    column("Constraint", NVarCharType(128));
    for (int i = 1; i <= TableRefColumns; ++i)
        column("cKeyCol" + std::to_string(i), NVarCharType(128));
    for (int i = 1; i <= TableRefColumns; ++i)
        column("cRefCol" + std::to_string(i), NVarCharType(128));
    column("DeleteCascade", IntType());
    column("UpdateCascade", IntType());

    const auto& objects = Connection().catalogue.Load(database);
    for (const auto& [key, info] : objects.tables) {
        for (const auto& foreign : info->foreignKeys) {
            const bool fromTable = EqualsNoCase(info->name, table);
            const bool toTable = EqualsNoCase(foreign.refTable, table);
            // One test covers both directions, so a key by which a table refers to itself gives a
            // single row.
            if (!((own && fromTable) || (referring && toTable)))
                continue;
            // The filter looks at the far end of the key: the table referred to when the key is
            // the named table's own, otherwise the table that holds the key.
            if (!other.empty() && !EqualsNoCase(fromTable ? foreign.refTable : info->name, other))
                continue;
            Row row;
            row.emplace_back(foreign.refTable);
            row.emplace_back(info->name);
            row.emplace_back(foreign.name);
            // Each list is padded to 16 places: a key of two columns gives 2 names and 14 empty
            // values, then the same for the columns referred to. Columns beyond the sixteenth are
            // left out.
            for (const auto* names : {&foreign.columns, &foreign.refColumns})
                for (int i = 0; i < TableRefColumns; ++i)
                    row.push_back(static_cast<std::size_t>(i) < names->size() ? Value{(*names)[i]} : Value{});
            // The server keeps no cascading actions.
            row.emplace_back(std::int64_t{0});
            row.emplace_back(std::int64_t{0});
            set.rows.push_back(std::move(row));
        }
    }
    // The set is added even without rows, so the columns are returned for a table that has no
    // keys.
    result_.sets.push_back(std::move(set));
}

} // namespace tsql
