// The parser: statements as the product writes them, errors with the server's numbers, and input that would
// otherwise nest deep enough to exhaust the stack.
#include "tsql/ast.h"
#include "tsql/error.h"
#include "tsql/parser.h"

#include <gtest/gtest.h>

#include <string>

namespace tsql {
namespace {

using ast::StatementKind;

// Gives the number of the error that parsing the batch throws, or 0 when it parses. Only Error is
// caught, so an exception of another type escapes and fails the test that called this.
int ErrorOf(const std::string& batch)
{
    try {
        Parse(batch);
    } catch (const Error& error) {
        return error.Number();
    }
    return 0;
}

// The text joined to itself count times; a count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

TEST(Parser, RefusesBadSyntaxWithTheServersNumbers)
{
    // Expected numbers depend on where the text breaks as well as on what is wrong: "SELECT *
    // FROM" runs out of input and gives SyntaxError, while "SELECT FROM T" meets a keyword where
    // an item should stand and gives IncorrectSyntax. An unknown column type and a WITH query are
    // refused by the parse itself, before anything is run.
    const std::pair<std::string, int> cases[] = {
        {"DELETE FROM TBLENTRY SELECT 1 FROM )", msg::SyntaxError},
        {"SELECT * FROM", msg::SyntaxError},
        {"SELECT FROM T", msg::IncorrectSyntax},
        {"SELECT 'open", 105},
        {"SELECT 1 /* open", 113},
        {"IF 1 = 1", msg::SyntaxError},
        {"BEGIN SELECT 1", msg::SyntaxError},
        {"INSERT INTO T (A VALUES (1)", msg::IncorrectSyntax},
        {"CREATE TABLE T (A NOSUCHTYPE)", msg::UnknownType},
        {"UPDATE T SET", msg::SyntaxError},
        {"SELECT CASE WHEN 1 = 1 THEN 2", msg::SyntaxError},
        {"WITH C AS (SELECT 1 X) SELECT * FROM C", msg::NotSupported},
    };
    for (const auto& [batch, number] : cases)
        EXPECT_EQ(ErrorOf(batch), number) << batch;
}

// Each batch nests through a different construct, since a depth check missing from one recursive
// path would not show through the others. A stack overflow would end the whole test program rather
// than fail one case, so the parser has to stop with an error of its own.
TEST(Parser, DeepNestingIsAnErrorNotACrash)
{
    const int depth = 100000;
    // The space in "- " matters: two minus signs side by side would start a line comment and leave
    // no nested negations. The last case has no brackets at all, yet its chain of additions groups
    // to the left and counts as nesting too.
    const std::string cases[] = {
        "SELECT " + Repeat("(", depth) + "1" + Repeat(")", depth),
        "SELECT " + Repeat("- ", depth) + "1",
        "SELECT 1 WHERE " + Repeat("NOT ", depth) + "1 = 1",
        "SELECT " + Repeat("(SELECT ", depth) + "1" + Repeat(")", depth),
        Repeat("IF 1 = 1 ", depth) + "SELECT 1",
        Repeat("BEGIN ", depth) + Repeat("END ", depth),
        "SELECT * FROM " + Repeat("(", depth) + "T" + Repeat(")", depth),
        "SELECT " + Repeat("1 + ", depth) + "1",
    };
    // Only the first 40 characters are printed on failure, as these batches run to hundreds of
    // thousands of characters.
    for (const std::string& batch : cases)
        EXPECT_EQ(ErrorOf(batch), msg::NestedTooDeeply) << batch.substr(0, 40);
}

// The counterpart of the depth limit: long input that does not nest must still parse. Lists,
// chains of OR and statement sequences therefore have to grow sideways, not one level for each
// element.
TEST(Parser, KeepsLongFlatListsFlat)
{
    std::string in = "SELECT 1 WHERE X IN (0";
    std::string ors = "SELECT 1 WHERE X = 0";
    for (int i = 1; i < 10000; ++i) {
        in += "," + std::to_string(i);
        ors += " OR X = " + std::to_string(i);
    }
    const ast::Batch inBatch = Parse(in + ")");
    // The tested expression X is the first argument, followed by the values 0 to 9999: 1 + 10000 =
    // 10001.
    EXPECT_EQ(inBatch.statements[0]->select->query.blocks[0].where->args.size(), 10001u);
    const ast::Batch orBatch = Parse(ors);
    // All 10000 comparisons are arguments of one OR node; a tree of two-sided ORs would have 2
    // arguments here and be thousands of levels deep.
    EXPECT_EQ(orBatch.statements[0]->select->query.blocks[0].where->args.size(), 10000u);
    std::string inserts;
    for (int i = 0; i < 10000; ++i)
        inserts += "INSERT INTO T (A) VALUES (" + std::to_string(i) + ")\n";
    EXPECT_EQ(Parse(inserts).statements.size(), 10000u);
}

TEST(Parser, SplitsStatementsWithoutSeparators)
{
    // Only top-level statements are listed, so a block, a loop or an IF counts once, with its
    // bodies inside it. ELSE takes a single statement, which leaves the PRINT after it on its own.
    // BEGIN TRANSACTION must not open a block, and a name at the start of a batch is a procedure
    // call without EXEC.
    const std::pair<std::string, std::vector<StatementKind>> cases[] = {
        {"Begin\nINSERT INTO T (C) VALUES ('X') INSERT INTO T (C) VALUES ('Y');\nEnd;", {StatementKind::Block}},
        {"DECLARE @I INT SET @I = 0 WHILE @I < 3 BEGIN SET @I = @I + 1 END SELECT @I",
         {StatementKind::Declare, StatementKind::SetVariable, StatementKind::While, StatementKind::Select}},
        {"IF @A = 1 SELECT 1 ELSE SELECT 2 PRINT 'x'", {StatementKind::If, StatementKind::Print}},
        {"BEGIN TRANSACTION DELETE FROM DST..T ROLLBACK SELECT @@TRANCOUNT",
         {StatementKind::BeginTransaction, StatementKind::Delete, StatementKind::Rollback, StatementKind::Select}},
        {"LIST_FROM\n6", {StatementKind::Exec}},
        {"SET NOCOUNT ON SET ROWCOUNT 2 SET LOCK_TIMEOUT -1 SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED",
         {StatementKind::SetOption, StatementKind::SetOption, StatementKind::SetOption, StatementKind::SetOption}},
        {"ALTER TABLE TBLENTRY  DISABLE  TRIGGER KEEP_TOTAL", {StatementKind::AlterTable}},
        {"DBCC CHECKIDENT (TBLENTRY, RESEED, 40) TRUNCATE TABLE TBLENTRY",
         {StatementKind::Dbcc, StatementKind::Truncate}},
        {"IF OBJECT_ID('tempdb..#T') IS NULL CREATE TABLE #T (CODE VARCHAR(35))", {StatementKind::If}},
    };
    for (const auto& [batch, kinds] : cases) {
        const ast::Batch parsed = Parse(batch);
        std::vector<StatementKind> got;
        for (const auto& statement : parsed.statements)
            got.push_back(statement->kind);
        // Comparing whole lists checks the number of statements as well as their order and kinds.
        EXPECT_EQ(got, kinds) << batch;
    }
}

TEST(Parser, ReadsNamesArgumentsAndHintsAsWritten)
{
    // The first argument follows the name without a space, and its doubled quote stands for one:
    // 'O''N' reads as O'N. 12.0 keeps its text, so the written scale is not lost. DEFAULT is told
    // from a value by a null pointer.
    const ast::Batch exec = Parse("EXEC ADD_ENTRY'O''N',12.0,'03/04/2026', @NOTE = DEFAULT, @OUT = @X OUTPUT");
    const ast::ExecStatement& call = *exec.statements[0]->exec;
    EXPECT_EQ(call.procedure.name, "ADD_ENTRY");
    ASSERT_EQ(call.args.size(), 5u);
    EXPECT_EQ(call.args[0].value->text, "O'N");
    EXPECT_EQ(call.args[1].value->text, "12.0");
    EXPECT_EQ(call.args[3].name, "@NOTE");
    EXPECT_EQ(call.args[3].value, nullptr);
    EXPECT_TRUE(call.args[4].output);

    // Joins group to the left, so the outermost node is the LEFT JOIN with T3 on its right and the
    // INNER JOIN on its left. A hint written after the ON condition belongs to the table joined
    // there, here T2.
    const ast::Batch join = Parse("SELECT A.X FROM DB..T1 A WITH (NOLOCK) INNER JOIN T2 B ON (B.K = A.K) WITH (NOLOCK) "
                                  "LEFT JOIN T3 (NOLOCK) ON B.K = T3.K");
    const ast::TableRef& from = *join.statements[0]->select->query.blocks[0].from[0];
    ASSERT_EQ(from.kind, ast::TableRefKind::Join);
    EXPECT_EQ(from.join, ast::JoinKind::Left);
    EXPECT_EQ(from.right->hints, std::vector<std::string>{"NOLOCK"});
    const ast::TableRef& inner = *from.left;
    EXPECT_EQ(inner.left->name.database, "DB");
    EXPECT_EQ(inner.left->name.schema, "");
    EXPECT_EQ(inner.left->alias, "A");
    EXPECT_EQ(inner.right->hints, std::vector<std::string>{"NOLOCK"});

    // Y is followed by two bracketed lists: the first names its columns, the second is a hint
    // without WITH.
    const ast::Batch derived = Parse("SELECT X.A FROM (SELECT 1 A) X WITH (NOLOCK) , (SELECT 2 B) Y (B) (NOLOCK)");
    EXPECT_EQ(derived.statements[0]->select->query.blocks[0].from[0]->hints, std::vector<std::string>{"NOLOCK"});
    EXPECT_EQ(derived.statements[0]->select->query.blocks[0].from[1]->columnAliases, std::vector<std::string>{"B"});

    const ast::Batch column = Parse("SELECT DST..TBLITEM.CODE");
    // The empty schema between the two dots stays as a part of its own, so positions still tell
    // database, schema, table and column apart.
    EXPECT_EQ(column.statements[0]->select->query.blocks[0].items[0].expr->parts,
              (std::vector<std::string>{"DST", "", "TBLITEM", "CODE"}));
}

TEST(Parser, KeepsTheSourceOfStoredObjects)
{
    const std::string text = "CREATE PROCEDURE P @A INT, @B VARCHAR(50) = 'none' OUTPUT AS\nBEGIN\n  RETURN\nEND";
    const ast::Batch batch = Parse(text);
    const ast::CreateProcedureStatement& procedure = *batch.statements[0]->createProcedure;
    // The source is kept exactly, line breaks included.
    EXPECT_EQ(procedure.sourceText, text);
    ASSERT_EQ(procedure.parameters.size(), 2u);
    EXPECT_EQ(procedure.parameters[1].type, VarCharType(50));
    EXPECT_TRUE(procedure.parameters[1].output);
    EXPECT_EQ(procedure.parameters[1].defaultValue->text, "none");

    const ast::Batch table = Parse("CREATE TABLE T (ID INT IDENTITY(5,2) PRIMARY KEY, K CHAR(1) DEFAULT 'H', "
                                   "Q DECIMAL(28,8) NOT NULL DEFAULT (0), CONSTRAINT FK FOREIGN KEY (ID) "
                                   "REFERENCES U (ID) ON DELETE CASCADE)");
    const ast::CreateTableStatement& create = *table.statements[0]->createTable;
    ASSERT_EQ(create.columns.size(), 3u);
    EXPECT_TRUE(create.columns[0].identity);
    EXPECT_EQ(create.columns[0].identitySeed, 5);
    EXPECT_EQ(create.columns[0].identityIncrement, 2);
    // Column defaults are kept as source text, with quotes and brackets, unlike the parameter
    // default above, whose parsed text is none without quotes.
    EXPECT_EQ(create.columns[1].defaultText, "'H'");
    EXPECT_EQ(create.columns[2].defaultText, "(0)");
    EXPECT_EQ(create.columns[2].nullable, false);
    // The PRIMARY KEY written on column ID is not counted here; only the table-level foreign key
    // is.
    ASSERT_EQ(create.constraints.size(), 1u);
    EXPECT_EQ(create.constraints[0].onDelete, ast::ReferentialAction::Cascade);

    const ast::Batch alter = Parse("ALTER TABLE T ADD C INT NULL CONSTRAINT DF_C DEFAULT 0 WITH VALUES");
    const ast::ColumnDef& added = alter.statements[0]->alterTable->columns.at(0);
    EXPECT_EQ(added.defaultName, "DF_C");
    EXPECT_TRUE(added.defaultWithValues);
}

} // namespace
} // namespace tsql
