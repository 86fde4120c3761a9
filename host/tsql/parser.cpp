/*
 * Turns the text of a T-SQL batch into a syntax tree by recursive descent, with no look at which
 * tables or columns exist. A `Parser` holds the token list and one cursor, and its methods each
 * read one construct from the cursor on and leave it on the first token they did not use.
 * Statements are chosen by their first word, while expressions go down a ladder of methods, one
 * for each level of precedence. The first error throws and ends the parse, so no partial tree
 * comes back. Limits on nesting and on operator chains bound the recursion that the input can
 * cause. The free functions at the end build one `Parser` for one input and run it once.
 */
#include "tsql/parser.h"

#include "tsql/error.h"
#include "tsql/lexer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <unordered_set>

namespace tsql {

namespace {

using namespace ast;

// Deeper nesting than this is refused with error 191 long before the stack could run out.
constexpr int MaxDepth = 200;
// A chain of operators of one level (a + b + c ...) builds a tree as deep as it is long.
constexpr int MaxChain = 4000;

// Words that never serve as an alias or a bare name.
constexpr std::array reservedWords{
    "ADD",
    "ALL",
    "ALTER",
    "AND",
    "ANY",
    "AS",
    "ASC",
    "BEGIN",
    "BETWEEN",
    "BREAK",
    "BY",
    "CASCADE",
    "CASE",
    "CHECK",
    "CLOSE",
    "CLUSTERED",
    "COLLATE",
    "COLUMN",
    "COMMIT",
    "CONSTRAINT",
    "CONTINUE",
    "CONVERT",
    "CREATE",
    "CROSS",
    "CURRENT",
    "CURSOR",
    "DATABASE",
    "DBCC",
    "DEALLOCATE",
    "DECLARE",
    "DEFAULT",
    "DELETE",
    "DESC",
    "DISTINCT",
    "DROP",
    "ELSE",
    "END",
    "ESCAPE",
    "EXCEPT",
    "EXEC",
    "EXECUTE",
    "EXISTS",
    "FETCH",
    "FOR",
    "FOREIGN",
    "FROM",
    "FULL",
    "FUNCTION",
    "GOTO",
    "GROUP",
    "HAVING",
    "IDENTITY",
    "IF",
    "IN",
    "INDEX",
    "INNER",
    "INSERT",
    "INTERSECT",
    "INTO",
    "IS",
    "JOIN",
    "KEY",
    "LEFT",
    "LIKE",
    "NOT",
    "NULL",
    "OF",
    "OFF",
    "ON",
    "OPEN",
    "OPTION",
    "OR",
    "ORDER",
    "OUTER",
    "OVER",
    "PERCENT",
    "PRIMARY",
    "PRINT",
    "PROC",
    "PROCEDURE",
    "RAISERROR",
    "REFERENCES",
    "RETURN",
    "RIGHT",
    "ROLLBACK",
    "SAVE",
    "SELECT",
    "SET",
    "SOME",
    "TABLE",
    "THEN",
    "TO",
    "TOP",
    "TRAN",
    "TRANSACTION",
    "TRIGGER",
    "TRUNCATE",
    "UNION",
    "UNIQUE",
    "UPDATE",
    "USE",
    "VALUES",
    "VIEW",
    "WHEN",
    "WHERE",
    "WHILE",
    "WITH",
    "NONCLUSTERED",
    "CURRENT_TIMESTAMP",
    "CURRENT_USER",
    "SESSION_USER",
    "SYSTEM_USER",
    "USER",
};

// Functions that are written without parentheses.
constexpr std::array niladicFunctions{"CURRENT_TIMESTAMP", "CURRENT_USER", "SESSION_USER", "SYSTEM_USER", "USER"};

// Words that begin a statement, and so end the one before when no ';' does.
constexpr std::array statementWords{"SELECT",   "INSERT", "UPDATE", "DELETE",    "TRUNCATE", "DECLARE",    "SET",
                                    "IF",       "WHILE",  "BREAK",  "CONTINUE",  "BEGIN",    "END",        "COMMIT",
                                    "ROLLBACK", "SAVE",   "RETURN", "RAISERROR", "PRINT",    "EXEC",       "EXECUTE",
                                    "USE",      "CREATE", "ALTER",  "DROP",      "ENABLE",   "DISABLE",    "DBCC",
                                    "ELSE",     "GOTO",   "OPEN",   "CLOSE",     "FETCH",    "DEALLOCATE", "WITH"};

// A set of words looked up without case, by their upper-case forms.
class WordSet {
public:
    // Keeps views of the words and no copies, so the arrays must hold string literals or other
    // text that lives as long as the set.
    template <std::size_t N>
    explicit WordSet(const std::array<const char*, N>& words) : words_(words.begin(), words.end())
    {
    }

    // Upper-cases the word into a buffer on the stack, so that a lookup for each identifier of a
    // batch allocates nothing.
    bool Contains(std::string_view word) const
    {
        // Must be at least as long as the longest word in the lists. The longest there is
        // CURRENT_TIMESTAMP with 17 characters, so a word of more than 32 cannot be in a set and
        // is refused before it could overrun the buffer.
        constexpr std::size_t Longest = 32;
        if (word.size() > Longest || word.empty())
            return false;
        char upper[Longest];
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = word[i];
            // ASCII letters alone are folded: 'a' (97) becomes 'A' (65). Other bytes, such as
            // those of accented letters, stay as they are and match no listed word.
            upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        }
        return words_.count(std::string_view(upper, word.size())) != 0;
    }

private:
    std::unordered_set<std::string_view> words_;
};

// These three sets are filled when the program starts, so no parse may run from the initialiser of
// another file's global object, which could come earlier.
const WordSet reservedSet(reservedWords);
const WordSet statementSet(statementWords);
const WordSet niladicSet(niladicFunctions);

bool IsReserved(std::string_view word)
{
    return reservedSet.Contains(word);
}
bool IsStatementWord(std::string_view word)
{
    return statementSet.Contains(word);
}
bool IsNiladic(std::string_view word)
{
    return niladicSet.Contains(word);
}

// Parses one input, once: the cursor and the parameter counter start at zero and are not reset.
// The token list stays unchanged after the constructor, which is why references to tokens remain
// valid while the cursor moves on.
class Parser {
public:
    // The list must hold at least one token and end with one of kind End: `Peek` subtracts one
    // from the size, and the loops stop at that kind. With `numberLiterals` each literal token
    // gets a running number, which `Literal` copies into its node.
    Parser(std::string_view source, std::vector<Token> tokens, bool numberLiterals = false)
        : source_(source), tokens_(std::move(tokens))
    {
        // Whether each word is reserved or starts a statement, looked up once.
        flags_.resize(tokens_.size(), 0);
        // -1 marks a token without a number, which is the state of every token when
        // `numberLiterals` is false.
        slots_.resize(tokens_.size(), -1);
        int literals = 0;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            // The count runs over the token list and not over the tree: in `SELECT 1, 'a'` the two
            // literals get 0 and 1. A literal token that the parser consumes without making a node
            // still uses up its number.
            if (numberLiterals && IsLiteralToken(tokens_[i].kind))
                slots_[i] = literals++;
            // A quoted token keeps its flags at 0, so [SELECT] or [ORDER] works as a plain name
            // wherever a name may stand.
            if (tokens_[i].kind != TokenKind::Identifier)
                continue;
            // The two flags are independent: ENABLE and DISABLE start a statement but are not
            // reserved, while FROM is reserved and starts none.
            if (IsReserved(tokens_[i].text))
                flags_[i] |= ReservedFlag;
            if (IsStatementWord(tokens_[i].text))
                flags_[i] |= StatementFlag;
        }
    }

    // Reads statements until the End token. No separator is needed between them, since each
    // statement stops at the first token it cannot use: `SELECT 1 SELECT 2` gives two.
    Batch ParseBatch()
    {
        Batch batch;
        bool first = true;
        while (!AtEnd()) {
            // Stray semicolons are skipped before `first` is cleared, so in `; P 1` the name P
            // still counts as the start of the batch and is read as a call.
            if (AcceptSymbol(";"))
                continue;
            // A batch may start with a procedure's name alone: that is a call.
            if (first && (Peek().kind == TokenKind::Identifier || Peek().kind == TokenKind::Quoted) &&
                !IsKeywordToken(Peek()) && !StartsStatement(Peek()) && !IsLabel())
                batch.statements.push_back(ImplicitExec());
            else
                batch.statements.push_back(ParseStatement());
            // From here on a bare name no longer begins a call; the second and later calls need
            // EXEC.
            first = false;
        }
        return batch;
    }

    // The whole input has to be one expression: `1 + 2 3` fails at the 3, and an empty input fails
    // in `ParsePrimary`.
    ExprPtr ParseStandaloneExpression()
    {
        ExprPtr expr = ParseExpr();
        if (!AtEnd())
            Fail();
        return expr;
    }

private:
    // -----------------------------------------------------------------------------------------------------------
    // Tokens

    const Token& Peek(std::size_t ahead = 0) const
    {
        // Looking past the end gives the last token again. Lookahead of two or three tokens
        // therefore needs no bounds check at the call.
        const std::size_t at = std::min(pos_ + ahead, tokens_.size() - 1);
        return tokens_[at];
    }
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    const Token& Next()
    {
        // The cursor stays on the last token once it gets there, so repeated calls keep returning
        // End. A loop that consumes tokens until it finds something must test `AtEnd` itself or it
        // would not stop.
        const Token& token = tokens_[pos_];
        if (pos_ + 1 < tokens_.size())
            ++pos_;
        return token;
    }

    // Quoted tokens do not match, whatever their text, so [FROM] is not taken for the keyword.
    static bool IsWordToken(const Token& token, std::string_view word)
    {
        return token.kind == TokenKind::Identifier && EqualsNoCase(token.text, word);
    }
    static constexpr std::uint8_t ReservedFlag = 1;
    static constexpr std::uint8_t StatementFlag = 2;
    // Finds the token's index from its address, so the argument must be a reference to an element
    // of `tokens_`. A copy of a token would give a meaningless index.
    std::uint8_t FlagsOf(const Token& token) const { return flags_[static_cast<std::size_t>(&token - tokens_.data())]; }
    bool IsKeywordToken(const Token& token) const { return (FlagsOf(token) & ReservedFlag) != 0; }
    bool StartsStatement(const Token& token) const { return (FlagsOf(token) & StatementFlag) != 0; }
    bool IsWord(std::string_view word, std::size_t ahead = 0) const { return IsWordToken(Peek(ahead), word); }
    // Moves the cursor only on a match. Callers rely on this to try one word after another, and
    // ignore the result for words that are optional noise.
    bool AcceptWord(std::string_view word)
    {
        if (!IsWord(word))
            return false;
        Next();
        return true;
    }
    // Fails with the cursor still on the unexpected token, which is the one that the message then
    // names.
    void ExpectWord(std::string_view word)
    {
        if (!AcceptWord(word))
            Fail();
    }
    bool IsSymbol(std::string_view symbol, std::size_t ahead = 0) const
    {
        const Token& token = Peek(ahead);
        return token.kind == TokenKind::Symbol && std::string_view(token.text) == symbol;
    }
    bool AcceptSymbol(std::string_view symbol)
    {
        if (!IsSymbol(symbol))
            return false;
        Next();
        return true;
    }
    void ExpectSymbol(std::string_view symbol)
    {
        if (!AcceptSymbol(symbol))
            Fail();
    }
    // Looks at the token behind the cursor alone; both callers have already checked that the
    // cursor stands on a name or word.
    bool IsLabel() const { return IsSymbol(":", 1); }

    // Reports the token under the cursor, so a check that should blame a certain token has to come
    // before that token is consumed.
    [[noreturn]] void Fail() const
    {
        const Token& token = Peek();
        // At the end of the input there is no token to show, so the last one before it is named:
        // `SELECT 1 +` gives "near '+'". With no tokens at all the name is empty.
        if (token.kind == TokenKind::End) {
            const std::string near = pos_ > 0 ? tokens_[pos_ - 1].text : std::string();
            throw Error(msg::SyntaxError, "Incorrect syntax near '" + near + "'.", 15);
        }
        // Reserved words get another error number and wording than other tokens, and appear in
        // upper case however they were typed.
        if (IsKeywordToken(token))
            throw Error(msg::IncorrectSyntax, "Incorrect syntax near the keyword '" + UpperAscii(token.text) + "'.",
                        15);
        std::string text = token.text;
        // The token's text lacks its quotes, so they are put back for the message.
        if (token.kind == TokenKind::String || token.kind == TokenKind::NString)
            text = "'" + text + "'";
        throw Error(msg::SyntaxError, "Incorrect syntax near '" + text + "'.", 15);
    }

    // For syntax that is recognised but not carried out. It has its own error number and severity
    // 16, so that a client can tell it from a syntax error with severity 15.
    [[noreturn]] void Unsupported(const std::string& what) const
    {
        throw Error(msg::NotSupported, what + " is not supported by this server.", 16);
    }

    // A name part: an unreserved identifier or a [quoted] name.
    bool IsNameToken(const Token& token) const
    {
        return token.kind == TokenKind::Quoted || (token.kind == TokenKind::Identifier && !IsKeywordToken(token));
    }
    // A name that may follow a table or an expression as its alias: a statement's first word may not.
    bool IsAliasToken(const Token& token) const
    {
        // The test for statement words matters for ENABLE and DISABLE, which are not reserved: in
        // `SELECT A FROM T ENABLE TRIGGER X ON T` the word ENABLE would otherwise become the alias
        // of T.
        return token.kind == TokenKind::Quoted ||
               (token.kind == TokenKind::Identifier && !IsKeywordToken(token) && !StartsStatement(token));
    }
    std::string ExpectName()
    {
        // The check comes before `Next`, so the error names the offending token and not the one
        // after it.
        if (!IsNameToken(Peek()))
            Fail();
        return Next().text;
    }
    // Any identifier, reserved or not, where the grammar leaves no doubt (after AS, option names ...).
    std::string ExpectAnyWord()
    {
        if (Peek().kind != TokenKind::Identifier && Peek().kind != TokenKind::Quoted)
            Fail();
        return Next().text;
    }

    // The depth guard: every recursion that the input can drive passes through one.
    class Depth {
    public:
        // Counts one level for the lifetime of the object. When this constructor throws, the
        // destructor does not run and `depth_` stays one too high; that has no effect, because
        // nothing in the parser catches the error and goes on.
        explicit Depth(Parser& parser) : parser_(parser)
        {
            // The limit counts guards, not parentheses. In `SELECT ((1))` the statement, the
            // query, each parenthesis and the literal take one each, five in all. So 197
            // parentheses around the literal still pass with 200, and 198 fail.
            if (++parser_.depth_ > MaxDepth)
                throw Error(msg::NestedTooDeeply,
                            "Some part of your SQL statement is nested too deeply. Rewrite the query or break it "
                            "up into smaller queries.",
                            15);
        }
        ~Depth() { --parser_.depth_; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;

    private:
        Parser& parser_;
    };

    // `length` belongs to the calling loop and starts at 0, so the 4001st call in one loop throws.
    // A left-leaning tree built by a loop costs the parser no stack, but later code that recurses
    // into it, its own destruction included, goes as deep as the chain is long.
    void CountChain(int& length) const
    {
        if (++length > MaxChain)
            throw Error(msg::NestedTooDeeply,
                        "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up "
                        "into smaller queries.",
                        15);
    }

    // Cuts the source from the start of `startToken` to the start of the token under the cursor,
    // so it must be called right after the construct has been read. The token offsets have to
    // refer to this same `source_`.
    std::string TextFrom(std::size_t startToken) const
    {
        const std::size_t begin = tokens_[startToken].offset;
        // At the End token the text runs to the end of the source, so whatever follows the last
        // token, such as a closing comment, is part of it.
        std::size_t end = Peek().kind == TokenKind::End ? source_.size() : Peek().offset;
        // The lengths are unsigned, so an end before the beginning would wrap around to a huge
        // count; here it gives an empty text.
        if (end < begin)
            end = begin;
        std::string_view text = source_.substr(begin, end - begin);
        // Blanks, line ends and semicolons between two statements belong to neither: for `SELECT 1
        // ; SELECT 2` the first text is `SELECT 1`.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r' ||
                                 text.back() == '\t' || text.back() == ';'))
            text.remove_suffix(1);
        return std::string(text);
    }

    // -----------------------------------------------------------------------------------------------------------
    // Names

    // A dotted name of up to four parts; empty parts stand for the defaults (`DB..T`).
    std::vector<std::string> ParseNameParts()
    {
        // The first part is read outside the loop and so cannot be empty: `.T` is refused.
        std::vector<std::string> parts;
        parts.push_back(ExpectName());
        while (IsSymbol(".")) {
            Next();
            // Each further dot right after a dot adds an empty part. `DB..T` gives DB, an empty
            // part and T; `S...T` gives S, two empty parts and T.
            while (IsSymbol(".")) {
                Next();
                parts.emplace_back();
            }
            parts.push_back(ExpectName());
        }
        // The count includes the empty parts and is checked when the whole name has been read.
        if (parts.size() > 4)
            Fail();
        return parts;
    }

    // Counts from the right, because the object's own name is last and the parts before it are
    // optional: `DB..T` gives name T, an empty schema and database DB. `parts` must not be empty.
    static ObjectName ToObjectName(const std::vector<std::string>& parts)
    {
        ObjectName name;
        const std::size_t n = parts.size();
        name.name = parts[n - 1];
        if (n >= 2)
            name.schema = parts[n - 2];
        if (n >= 3)
            name.database = parts[n - 3];
        if (n >= 4)
            name.server = parts[n - 4];
        return name;
    }

    ObjectName ParseObjectName() { return ToObjectName(ParseNameParts()); }

    // -----------------------------------------------------------------------------------------------------------
    // Types

    // CAST(x AS VARCHAR) without a length is 30 characters long, unlike a declaration's 1.
    SqlType ParseCastType()
    {
        // The number of tokens that `ParseType` consumes tells whether a length was written:
        // `VARCHAR` takes one, `VARCHAR(10)` takes four.
        const std::size_t start = pos_;
        SqlType type = ParseType();
        const bool lengthGiven = pos_ > start + 1;
        // Types outside this list keep the length that `ParseType` gave them, since the default of
        // 30 applies to character and binary types alone.
        if (!lengthGiven &&
            (type.kind == TypeKind::Char || type.kind == TypeKind::VarChar || type.kind == TypeKind::NChar ||
             type.kind == TypeKind::NVarChar || type.kind == TypeKind::Binary || type.kind == TypeKind::VarBinary))
            type.length = 30;
        return type;
    }

    SqlType ParseType()
    {
        const Token& token = Peek();
        // A quoted type name such as [int] is accepted too, so the reserved words play no part
        // here.
        if (token.kind != TokenKind::Identifier && token.kind != TokenKind::Quoted)
            Fail();
        // A copy and not a reference, because the two-word spellings below replace it by a
        // one-word name.
        std::string name = Next().text;
        // The second word is consumed when the first one matches and not otherwise, as && stops at
        // the first false test.
        if (EqualsNoCase(name, "DOUBLE") && AcceptWord("PRECISION"))
            name = "FLOAT";
        if ((EqualsNoCase(name, "CHARACTER") || EqualsNoCase(name, "CHAR")) && AcceptWord("VARYING"))
            name = "VARCHAR";
        // Left empty when no parentheses follow, which lets `TypeFromName` tell a missing length
        // from a given one: `DECIMAL(10, 2)` passes 10 and 2, `DECIMAL` passes neither.
        std::optional<int> first, second;
        bool max = false;
        if (AcceptSymbol("(")) {
            if (AcceptWord("MAX"))
                max = true;
            else
                first = ExpectInt();
            if (AcceptSymbol(","))
                second = ExpectInt();
            ExpectSymbol(")");
        }
        const auto type = TypeFromName(name, first, second, max);
        // An empty result covers both a bad length and an unknown name. The message depends on
        // whether a length or MAX was written: with one, the length is blamed, and without one,
        // the name.
        if (!type) {
            if (first || max)
                throw Error(msg::BadTypeLength,
                            "Column, parameter, or variable: cannot use the type " + name +
                                " with the length or precision given.",
                            16);
            throw Error(msg::UnknownType, "Column, parameter, or variable: Cannot find data type " + name + ".", 16);
        }
        return *type;
    }

    // Reads an unsigned number, as a sign is a token of its own. A value beyond the range of int
    // makes `from_chars` report an error and is refused, not cut off.
    int ExpectInt()
    {
        if (Peek().kind != TokenKind::Integer)
            Fail();
        const std::string& text = Next().text;
        int value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc())
            Fail();
        return value;
    }

    // The sign is a separate token and is applied to the value at the end, so the range is
    // symmetric: up to 9223372036854775807 on either side of zero.
    std::int64_t ExpectSignedInt64()
    {
        const bool negative = AcceptSymbol("-");
        if (!negative)
            AcceptSymbol("+");
        if (Peek().kind != TokenKind::Integer && Peek().kind != TokenKind::Decimal)
            Fail();
        const std::string text = Next().text;
        std::int64_t value = 0;
        // A decimal is cut at its point, not rounded: `1.9` gives 1. With nothing before the point
        // there are no digits to convert, and the value is refused.
        const std::string digits = text.substr(0, text.find('.'));
        if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc())
            Fail();
        return negative ? -value : value;
    }

    // -----------------------------------------------------------------------------------------------------------
    // Expressions

    ExprPtr Make(ExprKind kind, int line)
    {
        auto expr = std::make_unique<Expr>();
        expr->kind = kind;
        expr->line = line;
        return expr;
    }

    // The left operand is `args[0]` and the right one `args[1]`; whoever reads the tree depends on
    // that order for `-`, `/` and comparisons.
    ExprPtr MakeBinary(std::string op, ExprPtr left, ExprPtr right, int line)
    {
        auto expr = Make(ExprKind::Binary, line);
        expr->op = std::move(op);
        expr->args.push_back(std::move(left));
        expr->args.push_back(std::move(right));
        return expr;
    }

    // The top of the precedence ladder: OR, AND, NOT, predicates, additive, multiplicative, unary,
    // primary, from loosest to tightest. `A = 1 OR B = 2 AND NOT C = 3` becomes OR of `A = 1` and
    // an AND, whose second operand is the NOT.
    ExprPtr ParseExpr() { return ParseOr(); }

    // AND and OR keep all operands of a chain in one node, so that a long list of conditions stays flat.
    ExprPtr ParseOr() { return ParseChain("OR", &Parser::ParseAnd); }
    ExprPtr ParseAnd() { return ParseChain("AND", &Parser::ParseNot); }

    // Operands joined by one word (AND, OR), each parsed by `operand`, in one node.
    ExprPtr ParseChain(const char* word, ExprPtr (Parser::*operand)())
    {
        // Without a following `word` the operand is returned as it is, so levels that are not used
        // leave no nodes in the tree.
        ExprPtr left = (this->*operand)();
        if (!IsWord(word))
            return left;
        auto node = Make(ExprKind::Binary, left->line);
        node->op = word;
        node->args.push_back(std::move(left));
        // `A AND B AND C` gives one node with three operands. A Binary node for AND or OR can
        // therefore hold more than two, unlike one from `MakeBinary`. The flat form is also why no
        // chain limit is needed here.
        while (AcceptWord(word))
            node->args.push_back((this->*operand)());
        return node;
    }

    ExprPtr ParseNot()
    {
        // NOT binds looser than a comparison: `NOT A = 1` negates the whole of `A = 1`. The guard
        // is needed because a run of NOTs calls this method again without passing `ParsePrimary`,
        // where the next guard is.
        if (IsWord("NOT")) {
            const Depth depth(*this);
            const int line = Next().line;
            auto expr = Make(ExprKind::Unary, line);
            expr->op = "NOT";
            expr->args.push_back(ParseNot());
            return expr;
        }
        return ParsePredicate();
    }

    // Accepts the one-character signs =, < and >, and the pairs <>, <=, >=, !=, !< and !>. The
    // pairs have to arrive as one token.
    static bool IsComparison(const Token& token)
    {
        if (token.kind != TokenKind::Symbol || token.text.empty() || token.text.size() > 2)
            return false;
        const char first = token.text[0];
        if (token.text.size() == 1)
            return first == '=' || first == '<' || first == '>';
        const char second = token.text[1];
        return (first == '<' && (second == '>' || second == '=')) || (first == '>' && second == '=') ||
               (first == '!' && (second == '=' || second == '<' || second == '>'));
    }

    ExprPtr ParsePredicate()
    {
        const int line = Peek().line;
        // EXISTS takes a query and no left operand, so it is handled before an operand is read,
        // and it returns without looking for a further predicate.
        if (IsWord("EXISTS")) {
            Next();
            auto expr = Make(ExprKind::Exists, line);
            expr->query = ParseParenthesizedQuery();
            return expr;
        }
        // Each pass of the loop wraps what has been read so far into a new node, which makes the
        // result lean to the left: `A = B IS NULL` is read as `(A = B) IS NULL`.
        ExprPtr left = ParseAdditive();
        int chain = 0;
        for (;;) {
            // Counts passes and not predicates: the last pass finds no predicate and returns, so a
            // plain operand already counts as one.
            CountChain(chain);
            if (IsComparison(Peek())) {
                std::string op = Next().text;
                // The two spellings of "not equal" become one here, so the code that uses the tree
                // has to know `<>` alone. `!<` and `!>` stay as written.
                if (op == "!=")
                    op = "<>";
                if (IsWord("ANY") || IsWord("SOME") || IsWord("ALL")) {
                    auto expr = Make(ExprKind::Quantified, line);
                    // Has to be read before `Next` moves past the word. SOME means the same as ANY
                    // and is stored as ANY.
                    expr->quantifier = IsWord("ALL") ? "ALL" : "ANY";
                    Next();
                    expr->op = op;
                    expr->args.push_back(std::move(left));
                    expr->query = ParseParenthesizedQuery();
                    left = std::move(expr);
                    continue;
                }
                // The right side is an additive expression and not a full one, so AND and OR after
                // it go back to the callers up the ladder.
                left = MakeBinary(op, std::move(left), ParseAdditive(), line);
                continue;
            }
            if (IsWord("IS")) {
                Next();
                // The node's kind is the same for both forms; `IS NOT NULL` differs from `IS NULL`
                // in `negated` alone.
                auto expr = Make(ExprKind::IsNull, line);
                expr->negated = AcceptWord("NOT");
                ExpectWord("NULL");
                expr->args.push_back(std::move(left));
                left = std::move(expr);
                continue;
            }
            // NOT is taken when one of these three words follows, and is otherwise left in place.
            // In the column definition `A INT DEFAULT 0 NOT NULL` the default must end before NOT,
            // so that `ParseColumnDef` finds its NOT NULL.
            const bool negated = IsWord("NOT") && (IsWord("BETWEEN", 1) || IsWord("IN", 1) || IsWord("LIKE", 1));
            if (negated)
                Next();
            if (AcceptWord("BETWEEN")) {
                auto expr = Make(ExprKind::Between, line);
                expr->negated = negated;
                expr->args.push_back(std::move(left));
                // The bounds are additive expressions, which cannot contain AND. In `X BETWEEN 1
                // AND 2 AND Y = 3` the first AND is therefore taken here, and the second is left
                // for `ParseAnd`. The operands are the tested value, the lower and the upper
                // bound.
                expr->args.push_back(ParseAdditive());
                ExpectWord("AND");
                expr->args.push_back(ParseAdditive());
                left = std::move(expr);
                continue;
            }
            if (AcceptWord("IN")) {
                ExpectSymbol("(");
                // The opening parenthesis is already consumed. A SELECT next, or behind more
                // parentheses, makes it a query; anything else, as in `IN ((1), 2)`, is a list of
                // values.
                if (IsWord("SELECT") || (IsSymbol("(") && StartsQueryAfterParens())) {
                    auto expr = Make(ExprKind::InQuery, line);
                    expr->negated = negated;
                    expr->args.push_back(std::move(left));
                    expr->query = std::make_unique<Query>(ParseQuery());
                    ExpectSymbol(")");
                    left = std::move(expr);
                    continue;
                }
                // `args[0]` is the tested value and the rest is the list, which has at least one
                // entry: `X IN ()` fails when the first one is read.
                auto expr = Make(ExprKind::InList, line);
                expr->negated = negated;
                expr->args.push_back(std::move(left));
                do
                    expr->args.push_back(ParseExpr());
                while (AcceptSymbol(","));
                ExpectSymbol(")");
                left = std::move(expr);
                continue;
            }
            if (AcceptWord("LIKE")) {
                auto expr = Make(ExprKind::Like, line);
                expr->negated = negated;
                expr->args.push_back(std::move(left));
                expr->args.push_back(ParseAdditive());
                // The escape character is an optional third operand, so the number of `args`, 2 or
                // 3, tells whether it was given.
                if (AcceptWord("ESCAPE"))
                    expr->args.push_back(ParseAdditive());
                left = std::move(expr);
                continue;
            }
            if (negated)
                Fail();
            return left;
        }
    }

    // After '(' : does a query follow, perhaps behind more parentheses?
    bool StartsQueryAfterParens() const
    {
        // The count starts at the cursor itself, which stands on the first parenthesis. For
        // `((SELECT` the loop stops at 2 and tests that token. Nothing is consumed, and the End
        // token stops the loop when the input runs out.
        std::size_t ahead = 0;
        while (IsSymbol("(", ahead))
            ++ahead;
        return IsWord("SELECT", ahead);
    }

    // The bit operators &, | and ^ share one level with + and -, and the loop groups from the
    // left: `10 - 3 - 2` is `(10 - 3) - 2`.
    ExprPtr ParseAdditive()
    {
        ExprPtr left = ParseMultiplicative();
        int chain = 0;
        while (Peek().kind == TokenKind::Symbol && (Peek().text == "+" || Peek().text == "-" || Peek().text == "&" ||
                                                    Peek().text == "|" || Peek().text == "^")) {
            CountChain(chain);
            const Token& token = Next();
            // The operand reader does not touch `left`, so it makes no difference whether the move
            // or the call is evaluated first.
            left = MakeBinary(token.text, std::move(left), ParseMultiplicative(), token.line);
        }
        return left;
    }

    // Reads its operands one level further down than `ParseAdditive`, which is what makes `2 + 3 *
    // 4` an addition whose right side is the product.
    ExprPtr ParseMultiplicative()
    {
        ExprPtr left = ParseUnary();
        int chain = 0;
        while (Peek().kind == TokenKind::Symbol && (Peek().text == "*" || Peek().text == "/" || Peek().text == "%")) {
            CountChain(chain);
            const Token& token = Next();
            left = MakeBinary(token.text, std::move(left), ParseUnary(), token.line);
        }
        return left;
    }

    // A sign becomes a node of its own and is not merged into the number: `-5` is a Unary over the
    // literal 5, so the literal keeps the text and the slot of its token. The sign binds tighter
    // than `*`.
    ExprPtr ParseUnary()
    {
        if (Peek().kind == TokenKind::Symbol && (Peek().text == "-" || Peek().text == "+" || Peek().text == "~")) {
            // Calls itself for each sign, so a long run such as `- - - 1` needs the guard here.
            const Depth depth(*this);
            const Token& token = Next();
            auto expr = Make(ExprKind::Unary, token.line);
            expr->op = token.text;
            expr->args.push_back(ParseUnary());
            return expr;
        }
        return ParsePrimary();
    }

    // Needs a reference into `tokens_`, as `Next` returns, since the slot is found from the
    // token's address. The text is stored as the token has it; turning it into a value is left to
    // the user of the tree.
    ExprPtr Literal(LiteralKind kind, const Token& token)
    {
        auto expr = Make(ExprKind::Literal, token.line);
        expr->literalKind = kind;
        expr->text = token.text;
        expr->slot = slots_[static_cast<std::size_t>(&token - tokens_.data())];
        return expr;
    }

    ExprPtr ParsePrimary()
    {
        // Parentheses, calls, CASE and subqueries all come back to this method for their inner
        // expressions, so this one guard bounds the nesting of them all.
        const Depth depth(*this);
        const Token& token = Peek();
        switch (token.kind) {
        case TokenKind::Integer: return Literal(LiteralKind::Integer, Next());
        case TokenKind::Decimal: return Literal(LiteralKind::Decimal, Next());
        case TokenKind::Float: return Literal(LiteralKind::Float, Next());
        case TokenKind::String: return Literal(LiteralKind::String, Next());
        case TokenKind::NString: return Literal(LiteralKind::NString, Next());
        case TokenKind::Binary: return Literal(LiteralKind::Binary, Next());
        case TokenKind::Variable: {
            auto expr = Make(ExprKind::Variable, token.line);
            expr->name = Next().text;
            // A lone `@` or `@@` comes from the lexer as a variable and is refused here, because
            // there is no name behind it.
            if (expr->name == "@" || expr->name == "@@")
                Fail();
            return expr;
        }
        case TokenKind::Parameter: {
            auto expr = Make(ExprKind::Parameter, token.line);
            // Parameters are numbered from 0 in the order in which they are read, which is their
            // order in the text. The caller has to supply the values in that order.
            expr->index = parameterCount_++;
            Next();
            return expr;
        }
        case TokenKind::Symbol:
            if (token.text == "(") {
                const int line = Next().line;
                // A SELECT after the parenthesis makes a subquery that is used as a value. A
                // further pair around it, as in `((SELECT 1))`, reaches this point again through
                // `ParseExpr`.
                if (IsWord("SELECT")) {
                    auto expr = Make(ExprKind::Subquery, line);
                    expr->query = std::make_unique<Query>(ParseQuery());
                    ExpectSymbol(")");
                    return expr;
                }
                // Plain parentheses leave no node behind: the shape of the tree already shows the
                // grouping.
                ExprPtr inner = ParseExpr();
                ExpectSymbol(")");
                return inner;
            }
            Fail();
        case TokenKind::Identifier:
        case TokenKind::Quoted: return ParseNamedPrimary();
        case TokenKind::End: Fail();
        }
        Fail();
    }

    ExprPtr ParseNamedPrimary()
    {
        const Token& token = Peek();
        const int line = token.line;
        // Keywords are tested on unquoted words alone, so [CASE] or [NULL] falls through to the
        // names below.
        if (token.kind == TokenKind::Identifier) {
            const std::string word = UpperAscii(token.text);
            // NULL is a word and not a literal token. Its node has no text, and no slot is
            // assigned to it.
            if (word == "NULL") {
                Next();
                return Make(ExprKind::Literal, line);
            }
            if (word == "CASE")
                return ParseCase();
            // CAST is not reserved, so the parenthesis decides: without one the word is read as an
            // ordinary name below.
            if ((word == "CAST" || word == "TRY_CAST") && IsSymbol("(", 1)) {
                if (word == "TRY_CAST")
                    Unsupported("TRY_CAST");
                // Skips the word and its parenthesis, both of which the condition has already
                // checked.
                Next();
                Next();
                auto expr = Make(ExprKind::Cast, line);
                expr->args.push_back(ParseExpr());
                ExpectWord("AS");
                expr->type = ParseCastType();
                ExpectSymbol(")");
                return expr;
            }
            if (word == "CONVERT" && IsSymbol("(", 1)) {
                Next();
                Next();
                auto expr = Make(ExprKind::Cast, line);
                // CONVERT shares the Cast node with CAST and is told apart by this flag. The type
                // comes first in the text, yet the value still goes to `args[0]`; the optional
                // style number goes to `args[1]`.
                expr->isConvert = true;
                expr->type = ParseCastType();
                ExpectSymbol(",");
                expr->args.push_back(ParseExpr());
                if (AcceptSymbol(","))
                    expr->args.push_back(ParseExpr());
                ExpectSymbol(")");
                return expr;
            }
            // These functions take no parentheses and become calls without arguments. They are
            // reserved words, so they have to be caught before `ExpectName` below would refuse
            // them.
            if (IsNiladic(word)) {
                Next();
                auto expr = Make(ExprKind::Function, line);
                expr->name = word;
                return expr;
            }
            // LEFT, RIGHT and the like are keywords but also functions.
            if (IsKeywordToken(token) && IsSymbol("(", 1) && (word == "LEFT" || word == "RIGHT")) {
                // Steps over the name alone, as `ParseCall` expects the cursor on the opening
                // parenthesis.
                Next();
                return ParseCall(word, ObjectName{}, line);
            }
            if (word == "DEFAULT") {
                Next();
                auto expr = Make(ExprKind::Function, line);
                // DEFAULT in the place of a value, as in `VALUES (1, DEFAULT)`, is carried as a
                // function of that name without arguments. It is up to the user of the tree to
                // know where it may stand.
                expr->name = "DEFAULT";
                return expr;
            }
        }
        std::vector<std::string> parts;
        // The first part must not be a reserved word. This is where `SELECT FROM T` fails, at
        // FROM.
        parts.push_back(ExpectName());
        while (IsSymbol(".")) {
            Next();
            while (IsSymbol(".")) {
                Next();
                parts.emplace_back();
            }
            // `T.*` keeps the qualifier in `parts`. The bare `*` of a select list comes from
            // `ParseSelectItem` and has none.
            if (IsSymbol("*")) {
                Next();
                auto expr = Make(ExprKind::Star, line);
                expr->parts = std::move(parts);
                return expr;
            }
            // After a dot any word will do, so `T.KEY` needs no brackets although KEY is reserved.
            parts.push_back(ExpectAnyWord());
        }
        if (parts.size() > 4)
            Fail();
        // A name before a parenthesis is a call. It may have a schema and a database in front, but
        // no server, hence three parts at most.
        if (IsSymbol("(")) {
            ObjectName qualifier;
            if (parts.size() > 3)
                Fail();
            if (parts.size() >= 2)
                qualifier.schema = parts[parts.size() - 2];
            if (parts.size() == 3)
                qualifier.database = parts[0];
            // The function's name is stored in upper case while its qualifier stays as written:
            // `dbo.MyFunc(1)` gives MYFUNC with schema dbo. A lookup cannot depend on the case
            // that was typed.
            return ParseCall(UpperAscii(parts.back()), qualifier, line);
        }
        // The parts are kept as they are. Whether the first of `A.B` is a table, an alias or a
        // schema has to be settled where the tables are known.
        auto expr = Make(ExprKind::Column, line);
        expr->parts = std::move(parts);
        return expr;
    }

    // The cursor must be on the opening parenthesis. Built-in and user functions take this same
    // way; whether the name exists and the number of arguments fits is not checked here.
    ExprPtr ParseCall(std::string name, ObjectName qualifier, int line)
    {
        ExpectSymbol("(");
        auto expr = Make(ExprKind::Function, line);
        expr->name = std::move(name);
        expr->qualifier = std::move(qualifier);
        // The star, as in COUNT(*), is a flag and not an argument, so `args` stays empty as it
        // does for `F()`; `star` tells the two apart.
        if (IsSymbol("*")) {
            Next();
            expr->star = true;
        } else if (!IsSymbol(")")) {
            // DISTINCT is kept, while ALL is the default and leaves no trace.
            if (AcceptWord("DISTINCT"))
                expr->distinct = true;
            else
                AcceptWord("ALL");
            do
                expr->args.push_back(ParseExpr());
            while (AcceptSymbol(","));
        }
        ExpectSymbol(")");
        // Both parts of the window are optional. `OVER ()` gives a window with two empty lists,
        // whereas a call without OVER has no window at all.
        if (AcceptWord("OVER")) {
            ExpectSymbol("(");
            auto window = std::make_unique<Window>();
            if (AcceptWord("PARTITION")) {
                ExpectWord("BY");
                do
                    window->partitionBy.push_back(ParseExpr());
                while (AcceptSymbol(","));
            }
            if (AcceptWord("ORDER")) {
                ExpectWord("BY");
                window->orderBy = ParseOrderList();
            }
            // A frame is refused rather than skipped, because ignoring it would change the results
            // without notice.
            if (IsWord("ROWS") || IsWord("RANGE"))
                Unsupported("A window frame");
            ExpectSymbol(")");
            expr->over = std::move(window);
        }
        return expr;
    }

    // All parts go into one flat list: the operand if there is one, then WHEN and THEN in pairs,
    // then the ELSE value. `CASE X WHEN 1 THEN 'a' ELSE 'b' END` gives X, 1, 'a', 'b'. Only
    // `hasOperand` and `hasElse` tell this from two WHEN pairs, which also have four entries.
    ExprPtr ParseCase()
    {
        const int line = Next().line;
        auto expr = Make(ExprKind::Case, line);
        if (!IsWord("WHEN")) {
            expr->hasOperand = true;
            expr->args.push_back(ParseExpr());
        }
        // At least one WHEN is required, with or without an operand before it.
        if (!IsWord("WHEN"))
            Fail();
        while (AcceptWord("WHEN")) {
            expr->args.push_back(ParseExpr());
            ExpectWord("THEN");
            expr->args.push_back(ParseExpr());
        }
        if (AcceptWord("ELSE")) {
            expr->hasElse = true;
            expr->args.push_back(ParseExpr());
        }
        ExpectWord("END");
        return expr;
    }

    // Can the next token begin an expression (after RETURN, or as an EXEC argument)?
    bool StartsExpression() const
    {
        const Token& token = Peek();
        switch (token.kind) {
        case TokenKind::End: return false;
        case TokenKind::Symbol: return token.text == "(" || token.text == "-" || token.text == "+" || token.text == "~";
        case TokenKind::Identifier:
            // Comes first so that in `RETURN SELECT 1` the SELECT is the next statement and not
            // the value of RETURN.
            if (StartsStatement(token))
                return false;
            if (!IsKeywordToken(token))
                return true;
            // The reserved words that can begin a value. LEFT and RIGHT count when a parenthesis
            // follows, since otherwise they belong to a join.
            return IsWord("CASE") || IsWord("NULL") || IsWord("CONVERT") || IsWord("NOT") || IsWord("EXISTS") ||
                   IsWord("DEFAULT") || IsNiladic(token.text) ||
                   ((IsWord("LEFT") || IsWord("RIGHT")) && IsSymbol("(", 1));
        // Literals, variables, parameters and quoted names begin an expression whatever they
        // contain.
        default: return true;
        }
    }

    // Serves both the ORDER BY of a query and the one inside OVER. The caller has already consumed
    // ORDER BY.
    std::vector<OrderItem> ParseOrderList()
    {
        std::vector<OrderItem> items;
        do {
            OrderItem item;
            item.expr = ParseExpr();
            if (AcceptWord("DESC"))
                item.descending = true;
            else
                AcceptWord("ASC");
            items.push_back(std::move(item));
        } while (AcceptSymbol(","));
        return items;
    }

    // -----------------------------------------------------------------------------------------------------------
    // Queries

    QueryPtr ParseParenthesizedQuery()
    {
        ExpectSymbol("(");
        auto query = std::make_unique<Query>(ParseQuery());
        ExpectSymbol(")");
        return query;
    }

    // `blocks` holds the SELECTs and `operators` what stands between them, so there is one
    // operator fewer than blocks, and `operators[i]` joins blocks i and i + 1. They are listed as
    // written, with no precedence applied.
    Query ParseQuery()
    {
        const Depth depth(*this);
        Query query;
        query.line = Peek().line;
        ParseQueryTerm(query);
        for (;;) {
            if (AcceptWord("UNION"))
                query.operators.push_back(AcceptWord("ALL") ? SetOperator::UnionAll : SetOperator::Union);
            else if (AcceptWord("EXCEPT"))
                query.operators.push_back(SetOperator::Except);
            else if (AcceptWord("INTERSECT"))
                query.operators.push_back(SetOperator::Intersect);
            else
                break;
            ParseQueryTerm(query);
        }
        // Read after the last SELECT, so in `SELECT A FROM T UNION SELECT B FROM U ORDER BY 1` the
        // order applies to the combined rows and not to the second SELECT.
        if (IsWord("ORDER")) {
            Next();
            ExpectWord("BY");
            query.orderBy = ParseOrderList();
        }
        if (IsWord("OPTION") && IsSymbol("(", 1)) {
            Next();
            // Query hints are skipped without being looked at, up to the matching parenthesis.
            SkipParenthesized();
        }
        if (IsWord("FOR") && (IsWord("XML", 1) || IsWord("BROWSE", 1) || IsWord("UPDATE", 1)))
            Unsupported("FOR " + UpperAscii(Peek(1).text));
        return query;
    }

    // One SELECT of a set operation, or a parenthesised query that holds a single SELECT.
    void ParseQueryTerm(Query& query)
    {
        if (IsSymbol("(")) {
            Next();
            Query inner = ParseQuery();
            ExpectSymbol(")");
            // The flat list of blocks has no place for a group, so just a single SELECT without
            // ORDER BY can be taken out of its parentheses. `(SELECT 1) UNION (SELECT 2)` passes,
            // and `(SELECT 1 UNION SELECT 2) EXCEPT SELECT 3` is refused.
            if (inner.blocks.size() != 1 || !inner.orderBy.empty())
                Unsupported("A parenthesised set operation inside a set operation");
            query.blocks.push_back(std::move(inner.blocks.front()));
            return;
        }
        query.blocks.push_back(ParseSelectBlock());
    }

    // Counts parentheses by their tokens, so one inside a string does not disturb the count. It
    // uses a loop and no recursion, and needs no depth guard.
    void SkipParenthesized()
    {
        ExpectSymbol("(");
        int level = 1;
        while (level > 0) {
            // Without this test a missing parenthesis would keep the loop running, because `Next`
            // stays on the End token.
            if (AtEnd())
                Fail();
            const Token& token = Next();
            if (token.kind == TokenKind::Symbol && token.text == "(")
                ++level;
            else if (token.kind == TokenKind::Symbol && token.text == ")")
                --level;
        }
    }

    // Reads the clauses in their fixed order, each of them optional after the list. A clause out
    // of order is left at the cursor and fails in a caller. ORDER BY is left on purpose for
    // `ParseQuery`.
    SelectBlock ParseSelectBlock()
    {
        SelectBlock selectBlock;
        selectBlock.line = Peek().line;
        ExpectWord("SELECT");
        if (AcceptWord("DISTINCT"))
            selectBlock.distinct = true;
        else
            AcceptWord("ALL");
        if (AcceptWord("TOP")) {
            if (AcceptSymbol("(")) {
                selectBlock.top = ParseExpr();
                ExpectSymbol(")");
            } else {
                // Without parentheses TOP takes one primary and no more. In `SELECT TOP 5 * FROM
                // T` a full expression would read the star as a multiplication.
                selectBlock.top = ParsePrimary();
            }
            selectBlock.topPercent = AcceptWord("PERCENT");
            // Both words are checked before either is consumed, as a WITH alone does not belong to
            // TOP.
            if (IsWord("WITH") && IsWord("TIES", 1)) {
                Next();
                Next();
                selectBlock.withTies = true;
            }
        }
        do
            selectBlock.items.push_back(ParseSelectItem());
        while (AcceptSymbol(","));
        if (AcceptWord("INTO"))
            selectBlock.into = ParseObjectName();
        if (AcceptWord("FROM"))
            selectBlock.from = ParseFromList();
        if (AcceptWord("WHERE"))
            selectBlock.where = ParseExpr();
        if (IsWord("GROUP")) {
            Next();
            ExpectWord("BY");
            AcceptWord("ALL");
            do
                selectBlock.groupBy.push_back(ParseExpr());
            while (AcceptSymbol(","));
        }
        // Tested on its own and not within GROUP BY, so a HAVING without groups is accepted.
        if (AcceptWord("HAVING"))
            selectBlock.having = ParseExpr();
        return selectBlock;
    }

    static bool IsAssignOp(const Token& token)
    {
        return token.kind == TokenKind::Symbol && (token.text == "=" || token.text == "+=" || token.text == "-=" ||
                                                   token.text == "*=" || token.text == "/=");
    }

    // The order of the tests decides between readings of the same sign: `@V = 1` assigns, `Total =
    // A + B` names a column, and what remains is an expression. A comparison on its own would not
    // be a valid column anyway.
    SelectItem ParseSelectItem()
    {
        SelectItem item;
        const Token& token = Peek();
        if (token.kind == TokenKind::Symbol && token.text == "*") {
            item.expr = Make(ExprKind::Star, Next().line);
            return item;
        }
        // Has to come before `ParseExpr`, which would read `@V = 1` as a comparison.
        if (token.kind == TokenKind::Variable && IsAssignOp(Peek(1))) {
            item.assignTo = Next().text;
            item.assignOp = Next().text;
            item.expr = ParseExpr();
            return item;
        }
        // alias = expr, also written as 'alias' = expr
        if ((IsNameToken(token) || token.kind == TokenKind::String) && IsSymbol("=", 1)) {
            // The condition has seen the name and the `=`; the name is stored and the sign
            // skipped, and the expression follows.
            item.alias = Next().text;
            Next();
            item.expr = ParseExpr();
            return item;
        }
        item.expr = ParseExpr();
        if (AcceptWord("AS")) {
            // After AS any word is a valid alias, even a reserved one. Without AS, below, reserved
            // words and statement words are not, so `SELECT 1 UPDATE T SET A = 1` is two
            // statements.
            const Token& alias = Peek();
            if (alias.kind == TokenKind::String || alias.kind == TokenKind::NString ||
                alias.kind == TokenKind::Identifier || alias.kind == TokenKind::Quoted)
                item.alias = Next().text;
            else
                Fail();
        } else if (IsAliasToken(Peek()) || Peek().kind == TokenKind::String) {
            item.alias = Next().text;
        }
        return item;
    }

    std::vector<TableRefPtr> ParseFromList()
    {
        // Each entry between commas is a join tree of its own; a join binds tighter than the
        // comma.
        std::vector<TableRefPtr> from;
        do
            from.push_back(ParseJoined());
        while (AcceptSymbol(","));
        return from;
    }

    // Consumes the words of a join when all of them are there. Otherwise the cursor stays where it
    // was and the result is empty, so the caller can go on with ON, WHERE or whatever follows.
    std::optional<JoinKind> AcceptJoin()
    {
        if (AcceptWord("JOIN"))
            return JoinKind::Inner;
        if (IsWord("INNER") && IsWord("JOIN", 1)) {
            Next();
            Next();
            return JoinKind::Inner;
        }
        if (IsWord("CROSS") && IsWord("JOIN", 1)) {
            Next();
            Next();
            return JoinKind::Cross;
        }
        if (IsWord("CROSS") && IsWord("APPLY", 1))
            Unsupported("CROSS APPLY");
        // OUTER is optional and adds nothing: `LEFT JOIN` and `LEFT OUTER JOIN` give the same
        // kind.
        for (const auto& [word, kind] : {std::pair{"LEFT", JoinKind::Left}, std::pair{"RIGHT", JoinKind::Right},
                                         std::pair{"FULL", JoinKind::Full}}) {
            if (!IsWord(word))
                continue;
            if (IsWord("JOIN", 1)) {
                Next();
                Next();
                return kind;
            }
            if (IsWord("OUTER", 1) && IsWord("JOIN", 2)) {
                Next();
                Next();
                Next();
                return kind;
            }
        }
        return std::nullopt;
    }

    // Builds the tree to the left: `A JOIN B ON x JOIN C ON y` is the join of (A with B) and C. On
    // each pass the join finished so far becomes the left side of the next.
    TableRefPtr ParseJoined()
    {
        const Depth depth(*this);
        TableRefPtr left = ParseTablePrimary();
        while (const auto kind = AcceptJoin()) {
            auto join = std::make_unique<TableRef>();
            join->kind = TableRefKind::Join;
            // Taken before `left` is moved into the node, as the pointer is empty afterwards.
            join->line = left->line;
            join->join = *kind;
            join->left = std::move(left);
            join->right = ParseTablePrimary();
            // A nested join: A JOIN B JOIN C ON .. ON ..
            while (!IsWord("ON") && *kind != JoinKind::Cross) {
                // In `A JOIN B JOIN C ON x ON y` no ON follows B, so B and C are joined first with
                // x, and this join takes B's place on the right. The loop then sees the second ON,
                // and y goes to the join with A.
                if (const auto innerKind = AcceptJoin()) {
                    auto inner = std::make_unique<TableRef>();
                    inner->kind = TableRefKind::Join;
                    inner->join = *innerKind;
                    inner->line = join->right->line;
                    inner->left = std::move(join->right);
                    inner->right = ParseTablePrimary();
                    if (*innerKind != JoinKind::Cross) {
                        ExpectWord("ON");
                        inner->on = ParseExpr();
                        ParseHintsAfterOn(*inner->right);
                    }
                    join->right = std::move(inner);
                } else {
                    Fail();
                }
            }
            // A cross join has no condition, so an ON after it is not consumed here.
            if (*kind != JoinKind::Cross) {
                ExpectWord("ON");
                join->on = ParseExpr();
                ParseHintsAfterOn(*join->right);
            }
            left = std::move(join);
        }
        return left;
    }

    // Hints may also follow a join's condition; they belong to the table just joined and change nothing.
    void ParseHintsAfterOn(TableRef& table)
    {
        // With WITH the parenthesis alone is enough. Without it the first word inside has to be a
        // known hint, since a parenthesis here could belong to something else.
        if (IsWord("WITH") && IsSymbol("(", 1)) {
            Next();
            ParseHintList(table.hints);
        } else if (IsSymbol("(") && IsHintWord(Peek(1))) {
            ParseHintList(table.hints);
        }
    }

    static bool IsHintWord(const Token& token)
    {
        static constexpr std::array hints{
            "NOLOCK",       "UPDLOCK", "ROWLOCK", "HOLDLOCK",     "READUNCOMMITTED", "TABLOCK",
            "TABLOCKX",     "PAGLOCK", "XLOCK",   "READPAST",     "READCOMMITTED",   "REPEATABLEREAD",
            "SERIALIZABLE", "NOWAIT",  "INDEX",   "FASTFIRSTROW", "NOEXPAND",        "FORCESEEK"};
        // Built at the first call and shared by later ones; the language makes that first
        // construction thread-safe.
        static const WordSet set(hints);
        return token.kind == TokenKind::Identifier && set.Contains(token.text);
    }

    // Collects the hints in upper case. An unknown word is an error and not skipped, which catches
    // misspelt hints.
    void ParseHintList(std::vector<std::string>& hints)
    {
        ExpectSymbol("(");
        do {
            if (!IsHintWord(Peek()))
                Fail();
            hints.push_back(UpperAscii(Next().text));
            // INDEX carries the index it names, as `INDEX = X` or `INDEX(1, 2)`. That part is
            // skipped, and the bare word INDEX is all that stays in the list.
            if (hints.back() == "INDEX") {
                if (AcceptSymbol("=")) {
                    Next();
                } else if (IsSymbol("(")) {
                    SkipParenthesized();
                }
            }
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
    }

    void ParseTableAliasAndHints(TableRef& table)
    {
        // After AS a name is required. Without it, APPLY, PIVOT and UNPIVOT must be kept out by
        // hand, because they are not in the reserved list and would pass as an alias.
        if (AcceptWord("AS"))
            table.alias = ExpectName();
        else if (IsAliasToken(Peek()) && !IsWord("APPLY") && !IsWord("PIVOT") && !IsWord("UNPIVOT"))
            table.alias = Next().text;
        if (IsWord("WITH") && IsSymbol("(", 1)) {
            Next();
            ParseHintList(table.hints);
        } else if (IsSymbol("(") && IsHintWord(Peek(1))) {
            ParseHintList(table.hints);
        }
    }

    // (VALUES (a, b), (c, d)) AS V (X, Y): a derived table of the rows one after the other, as UNION ALL of
    // selections without a table gives them; the alias and a name for each column are required.
    TableRefPtr ParseValuesTable(TableRefPtr table)
    {
        ExpectSymbol("(");
        ExpectWord("VALUES");
        table->kind = TableRefKind::Derived;
        table->query = std::make_unique<Query>();
        Query& query = *table->query;
        query.line = table->line;
        // Each row becomes a SELECT without FROM. `(VALUES (1, 2), (3, 4)) AS V (X, Y)` gives two
        // blocks of two items with one UNION ALL between them, which the rest of the program can
        // treat like any derived table.
        do {
            SelectBlock block;
            block.line = Peek().line;
            ExpectSymbol("(");
            do
                block.items.push_back(SelectItem{ParseExpr(), {}, {}, {}});
            while (AcceptSymbol(","));
            ExpectSymbol(")");
            // Rows are compared with the first one. This must happen before the block is added, as
            // the first row would otherwise be compared with itself.
            if (!query.blocks.empty() && block.items.size() != query.blocks.front().items.size())
                throw Error(10709, "The number of columns for each row in a table value constructor must be the same.",
                            15);
            // Added from the second row on, which keeps the rule of one operator fewer than
            // blocks.
            if (!query.blocks.empty())
                query.operators.push_back(SetOperator::UnionAll);
            query.blocks.push_back(std::move(block));
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        AcceptWord("AS");
        table->alias = ExpectName();
        if (!AcceptSymbol("("))
            throw Error(msg::NoColumnName, "No column name was specified for column 1 of '" + table->alias + "'.", 16);
        do
            table->columnAliases.push_back(ExpectName());
        while (AcceptSymbol(","));
        ExpectSymbol(")");
        const std::size_t columns = query.blocks.front().items.size();
        // 8158 stands for more columns in the rows than names in the list, 8159 for fewer.
        // Comparing with the first row is enough, since the rows are known to have the same width.
        if (table->columnAliases.size() != columns)
            throw Error(columns > table->columnAliases.size() ? 8158 : 8159,
                        "'" + table->alias + "' has " + (columns > table->columnAliases.size() ? "more" : "fewer") +
                            " columns than were specified in the column list.",
                        16);
        return table;
    }

    // One operand of a join: a VALUES list, a derived table, a join in parentheses, a table
    // function or a named table.
    TableRefPtr ParseTablePrimary()
    {
        const Depth depth(*this);
        auto table = std::make_unique<TableRef>();
        table->line = Peek().line;
        // Tested first, because `StartsQueryAfterParens` looks for SELECT and would send VALUES on
        // to the branch for joins.
        if (IsSymbol("(") && IsWord("VALUES", 1))
            return ParseValuesTable(std::move(table));
        if (IsSymbol("(")) {
            if (StartsQueryAfterParens()) {
                // Takes the outer parenthesis alone; further ones are part of the query and are
                // read by `ParseQueryTerm`.
                Next();
                table->kind = TableRefKind::Derived;
                table->query = std::make_unique<Query>(ParseQuery());
                ExpectSymbol(")");
                AcceptWord("AS");
                // The alias is required here, with or without AS.
                table->alias = ExpectName();
                // A parenthesis after the alias can begin column names or hints, and the first
                // word inside decides: `D (X, Y)` names columns and `D (NOLOCK)` gives a hint.
                if (IsSymbol("(") && !IsHintWord(Peek(1))) {
                    Next();
                    do
                        table->columnAliases.push_back(ExpectName());
                    while (AcceptSymbol(","));
                    ExpectSymbol(")");
                }
                ParseTargetHints(table->hints);
                return table;
            }
            // A parenthesised join.
            Next();
            // The parentheses leave no node. The join comes back as it is and serves as one
            // operand of the surrounding join.
            TableRefPtr inner = ParseJoined();
            ExpectSymbol(")");
            return inner;
        }
        if (Peek().kind == TokenKind::Variable)
            Unsupported("A table variable");
        table->name = ParseObjectName();
        // The same question for a plain name: `F(1)` calls a table function, while `T (NOLOCK)` is
        // a table with a hint.
        if (IsSymbol("(") && !IsHintWord(Peek(1))) {
            table->kind = TableRefKind::Function;
            Next();
            if (!IsSymbol(")")) {
                do
                    table->args.push_back(ParseExpr());
                while (AcceptSymbol(","));
            }
            ExpectSymbol(")");
        }
        ParseTableAliasAndHints(*table);
        return table;
    }

    // -----------------------------------------------------------------------------------------------------------
    // Statements

    StatementPtr MakeStatement(StatementKind kind, int line)
    {
        auto statement = std::make_unique<Statement>();
        statement->kind = kind;
        statement->line = line;
        return statement;
    }

    // The way in for statements other than the implicit call. It adds the depth guard for nested
    // blocks and the source text, so the methods for single statements need to do neither.
    StatementPtr ParseStatement()
    {
        const Depth depth(*this);
        const std::size_t start = pos_;
        StatementPtr statement = ParseStatementBody();
        // Nested statements have texts of their own, and the text of the outer one contains them:
        // that of an IF covers its condition and both branches.
        statement->text = TextFrom(start);
        return statement;
    }

    // The chosen method finds the cursor still on the first word and consumes it itself; branches
    // written out here call `Next` first.
    StatementPtr ParseStatementBody()
    {
        const Token& token = Peek();
        const int line = token.line;
        if (token.kind == TokenKind::Symbol && token.text == ";") {
            Next();
            return MakeStatement(StatementKind::Empty, line);
        }
        // A query may start with a parenthesis, as in `(SELECT 1) UNION SELECT 2`; any other
        // symbol fails below.
        if (token.kind == TokenKind::Symbol && token.text == "(" && StartsQueryAfterParens())
            return ParseSelectStatement();
        if (token.kind != TokenKind::Identifier)
            Fail();
        if (IsLabel())
            Unsupported("A label");
        const std::string word = UpperAscii(token.text);
        if (word == "SELECT")
            return ParseSelectStatement();
        if (word == "INSERT")
            return ParseInsert();
        if (word == "UPDATE")
            return ParseUpdate();
        if (word == "DELETE")
            return ParseDelete();
        if (word == "TRUNCATE") {
            Next();
            ExpectWord("TABLE");
            auto statement = MakeStatement(StatementKind::Truncate, line);
            statement->truncate = std::make_unique<TruncateStatement>();
            statement->truncate->table = ParseObjectName();
            return statement;
        }
        if (word == "DECLARE")
            return ParseDeclare();
        if (word == "SET")
            return ParseSet();
        if (word == "IF")
            return ParseIf();
        if (word == "WHILE") {
            Next();
            auto statement = MakeStatement(StatementKind::While, line);
            statement->whileStatement = std::make_unique<WhileStatement>();
            statement->whileStatement->condition = ParseExpr();
            // The body is a single statement; several need BEGIN and END around them.
            statement->whileStatement->body = ParseStatementNotEmpty();
            return statement;
        }
        if (word == "BREAK" || word == "CONTINUE") {
            Next();
            return MakeStatement(word == "BREAK" ? StatementKind::Break : StatementKind::Continue, line);
        }
        if (word == "BEGIN")
            return ParseBegin();
        if (word == "COMMIT" || word == "ROLLBACK")
            return ParseCommitOrRollback(word == "COMMIT");
        if (word == "SAVE") {
            Next();
            if (!AcceptWord("TRAN"))
                ExpectWord("TRANSACTION");
            auto statement = MakeStatement(StatementKind::SaveTransaction, line);
            statement->transaction = std::make_unique<TransactionStatement>();
            statement->transaction->name = ParseTransactionName();
            // A savepoint has to have a name, unlike BEGIN, COMMIT and ROLLBACK, where an empty
            // one is accepted.
            if (statement->transaction->name.empty())
                Fail();
            return statement;
        }
        if (word == "RETURN") {
            Next();
            auto statement = MakeStatement(StatementKind::Return, line);
            statement->returnStatement = std::make_unique<ReturnStatement>();
            // The value is optional, and no separator marks its absence. `StartsExpression`
            // decides whether the next token is a value or the next statement.
            if (StartsExpression())
                statement->returnStatement->value = ParseExpr();
            return statement;
        }
        if (word == "RAISERROR")
            return ParseRaiserror();
        if (word == "PRINT") {
            Next();
            auto statement = MakeStatement(StatementKind::Print, line);
            statement->print = std::make_unique<PrintStatement>();
            statement->print->value = ParseExpr();
            return statement;
        }
        if (word == "EXEC" || word == "EXECUTE") {
            Next();
            auto statement = MakeStatement(StatementKind::Exec, line);
            statement->exec = ParseExecBody();
            return statement;
        }
        if (word == "USE") {
            Next();
            auto statement = MakeStatement(StatementKind::Use, line);
            statement->use = std::make_unique<UseStatement>();
            statement->use->database = ExpectName();
            return statement;
        }
        if (word == "CREATE" || word == "ALTER")
            return ParseCreateOrAlter(word == "ALTER");
        if (word == "DROP")
            return ParseDrop();
        if (word == "ENABLE" || word == "DISABLE")
            return ParseEnableTrigger();
        if (word == "DBCC")
            return ParseDbcc();
        if (word == "WITH")
            Unsupported("A common table expression");
        // Words of known statements that get the "not supported" error; any other word is a syntax
        // error.
        if (word == "GOTO" || word == "OPEN" || word == "CLOSE" || word == "FETCH" || word == "DEALLOCATE" ||
            word == "MERGE" || word == "WAITFOR" || word == "GRANT" || word == "REVOKE" || word == "DENY")
            Unsupported(word);
        Fail();
    }

    // The statement that follows IF, ELSE or WHILE.
    StatementPtr ParseStatementNotEmpty()
    {
        // Refuses an empty branch, as in `IF @A = 1 ;`, instead of taking the statement after the
        // semicolon as the branch.
        if (AtEnd() || IsWord("END") || IsWord("ELSE") || IsSymbol(";"))
            Fail();
        return ParseStatement();
    }

    // A call without the word EXEC, so there is no first word to skip. It sets its own text, as it
    // does not pass through `ParseStatement`.
    StatementPtr ImplicitExec()
    {
        const std::size_t start = pos_;
        auto statement = MakeStatement(StatementKind::Exec, Peek().line);
        statement->exec = ParseExecBody();
        statement->text = TextFrom(start);
        return statement;
    }

    StatementPtr ParseSelectStatement()
    {
        auto statement = MakeStatement(StatementKind::Select, Peek().line);
        statement->select = std::make_unique<SelectStatement>();
        statement->select->query = ParseQuery();
        return statement;
    }

    // The TOP of UPDATE and DELETE. The parentheses are required here, unlike in SELECT, and the
    // result is null when there is no TOP.
    ExprPtr ParseTop()
    {
        if (!AcceptWord("TOP"))
            return nullptr;
        ExpectSymbol("(");
        ExprPtr top = ParseExpr();
        ExpectSymbol(")");
        if (IsWord("PERCENT"))
            Unsupported("TOP PERCENT in a change");
        return top;
    }

    void ParseTargetHints(std::vector<std::string>& hints)
    {
        if (IsWord("WITH") && IsSymbol("(", 1)) {
            Next();
            ParseHintList(hints);
        } else if (IsSymbol("(") && IsHintWord(Peek(1))) {
            ParseHintList(hints);
        }
    }

    StatementPtr ParseInsert()
    {
        const int line = Next().line;
        auto statement = MakeStatement(StatementKind::Insert, line);
        statement->insert = std::make_unique<InsertStatement>();
        InsertStatement& insert = *statement->insert;
        if (IsWord("TOP"))
            Unsupported("INSERT TOP");
        AcceptWord("INTO");
        if (Peek().kind == TokenKind::Variable)
            Unsupported("A table variable");
        insert.target = ParseObjectName();
        // The hints on an INSERT target are checked for their syntax and then dropped with this
        // local list; UPDATE and DELETE keep theirs in `targetHints`.
        std::vector<std::string> hints;
        ParseTargetHints(hints);
        // A parenthesis after the target can open the column list or a query: `INSERT T (A, B)
        // VALUES ...` against `INSERT T (SELECT 1)`. An empty `columns` means that no list was
        // written.
        if (IsSymbol("(") && !StartsQueryAfterParens()) {
            Next();
            do
                insert.columns.push_back(ExpectName());
            while (AcceptSymbol(","));
            ExpectSymbol(")");
        }
        if (IsWord("OUTPUT"))
            Unsupported("OUTPUT");
        if (AcceptWord("VALUES")) {
            insert.source = InsertSource::Values;
            // Rows are kept as they come. Their lengths are not compared with each other or with
            // `columns` here, so this is left to the user of the tree.
            do {
                ExpectSymbol("(");
                std::vector<ExprPtr> row;
                do
                    row.push_back(ParseExpr());
                while (AcceptSymbol(","));
                ExpectSymbol(")");
                insert.rows.push_back(std::move(row));
            } while (AcceptSymbol(","));
        } else if (IsWord("DEFAULT") && IsWord("VALUES", 1)) {
            Next();
            Next();
            insert.source = InsertSource::DefaultValues;
        } else if (IsWord("SELECT") || (IsSymbol("(") && StartsQueryAfterParens())) {
            insert.source = InsertSource::Query;
            insert.query = std::make_unique<Query>(ParseQuery());
        } else if (IsWord("EXEC") || IsWord("EXECUTE")) {
            Next();
            insert.source = InsertSource::Exec;
            insert.exec = ParseExecBody();
        } else {
            Fail();
        }
        return statement;
    }

    StatementPtr ParseUpdate()
    {
        const int line = Next().line;
        auto statement = MakeStatement(StatementKind::Update, line);
        statement->update = std::make_unique<UpdateStatement>();
        UpdateStatement& update = *statement->update;
        update.top = ParseTop();
        if (Peek().kind == TokenKind::Variable)
            Unsupported("A table variable");
        update.target = ParseObjectName();
        ParseTargetHints(update.targetHints);
        ExpectWord("SET");
        // Each entry sets a column, a variable or both, with = or with a combined sign such as +=,
        // which is kept in `op`.
        do {
            Assignment assignment;
            if (Peek().kind == TokenKind::Variable) {
                assignment.variable = Next().text;
                if (!IsAssignOp(Peek()))
                    Fail();
                assignment.op = Next().text;
                // @V = C = expr sets both.
                if (IsNameToken(Peek()) && IsSymbol("=", 1) && assignment.op == "=") {
                    // `@V = C = 5` stores variable @V, column C and value 5. Without this branch
                    // `C = 5` would be read as a comparison and become the value of the variable.
                    assignment.column = ParseNameParts();
                    ExpectSymbol("=");
                }
            } else {
                // The column may be qualified, as in `SET T.C = 1`, so all its parts are kept.
                assignment.column = ParseNameParts();
                if (!IsAssignOp(Peek()))
                    Fail();
                assignment.op = Next().text;
            }
            assignment.value = ParseExpr();
            update.sets.push_back(std::move(assignment));
        } while (AcceptSymbol(","));
        ParseWriteClauses(update.from, update.where);
        return statement;
    }

    StatementPtr ParseDelete()
    {
        const int line = Next().line;
        auto statement = MakeStatement(StatementKind::Delete, line);
        statement->del = std::make_unique<DeleteStatement>();
        DeleteStatement& del = *statement->del;
        del.top = ParseTop();
        // This FROM is optional and stands before the target. A second one brings in other tables
        // and is read by `ParseWriteClauses`: `DELETE FROM T FROM T JOIN S ON ...`.
        AcceptWord("FROM");
        if (Peek().kind == TokenKind::Variable)
            Unsupported("A table variable");
        del.target = ParseObjectName();
        ParseTargetHints(del.targetHints);
        ParseWriteClauses(del.from, del.where);
        return statement;
    }

    // The clauses that UPDATE and DELETE share after their target: FROM, WHERE and a query hint (skipped).
    void ParseWriteClauses(std::vector<TableRefPtr>& from, ExprPtr& where)
    {
        // Refused rather than skipped, because a client that writes OUTPUT waits for the rows it
        // returns.
        if (IsWord("OUTPUT"))
            Unsupported("OUTPUT");
        if (AcceptWord("FROM"))
            from = ParseFromList();
        if (AcceptWord("WHERE")) {
            // Must be tested before `ParseExpr`, which would fail at the reserved word CURRENT
            // with a plain syntax error.
            if (IsWord("CURRENT") && IsWord("OF", 1))
                Unsupported("WHERE CURRENT OF");
            where = ParseExpr();
        }
        if (IsWord("OPTION") && IsSymbol("(", 1)) {
            Next();
            SkipParenthesized();
        }
    }

    StatementPtr ParseDeclare()
    {
        const int line = Next().line;
        auto statement = MakeStatement(StatementKind::Declare, line);
        statement->declare = std::make_unique<DeclareStatement>();
        do {
            VariableDecl decl;
            if (Peek().kind != TokenKind::Variable)
                Fail();
            decl.name = Next().text;
            AcceptWord("AS");
            if (IsWord("CURSOR"))
                Unsupported("A cursor");
            // A table variable has columns instead of a type and cannot have an initial value
            // here.
            if (AcceptWord("TABLE")) {
                decl.isTable = true;
                ExpectSymbol("(");
                std::vector<ConstraintDef> constraints;
                ParseColumnsAndConstraints(decl.tableColumns, constraints);
                ExpectSymbol(")");
            } else {
                // Uses `ParseType` and not `ParseCastType`, so that a VARCHAR without a length
                // does not get the 30 characters of a cast.
                decl.type = ParseType();
                if (AcceptSymbol("="))
                    decl.initial = ParseExpr();
            }
            statement->declare->variables.push_back(std::move(decl));
        } while (AcceptSymbol(","));
        return statement;
    }

    // Splits on the next token: a variable makes it an assignment, and a word makes it a session
    // option.
    StatementPtr ParseSet()
    {
        const int line = Next().line;
        if (Peek().kind == TokenKind::Variable) {
            auto statement = MakeStatement(StatementKind::SetVariable, line);
            statement->setVariable = std::make_unique<SetVariableStatement>();
            statement->setVariable->name = Next().text;
            if (!IsAssignOp(Peek()))
                Fail();
            statement->setVariable->op = Next().text;
            statement->setVariable->value = ParseExpr();
            return statement;
        }
        auto statement = MakeStatement(StatementKind::SetOption, line);
        statement->setOption = std::make_unique<SetOptionStatement>();
        SetOptionStatement& option = *statement->setOption;
        if (Peek().kind != TokenKind::Identifier)
            Fail();
        option.names.push_back(UpperAscii(Next().text));
        // A reference into `names`. The loop further down adds to that vector and may move its
        // contents, so `first` must not be used after that loop.
        const std::string& first = option.names.front();
        if (first == "TRANSACTION") {
            ExpectWord("ISOLATION");
            ExpectWord("LEVEL");
            std::string level;
            // Gathers the words of the level into one text with single blanks: READ and
            // UNCOMMITTED give `READ UNCOMMITTED`. Which combinations are real levels is not
            // checked here.
            while (Peek().kind == TokenKind::Identifier &&
                   (IsWord("READ") || IsWord("UNCOMMITTED") || IsWord("COMMITTED") || IsWord("REPEATABLE") ||
                    IsWord("SNAPSHOT") || IsWord("SERIALIZABLE"))) {
                if (!level.empty())
                    level += ' ';
                level += UpperAscii(Next().text);
            }
            if (level.empty())
                Fail();
            option.word = level;
            return statement;
        }
        if (first == "IDENTITY_INSERT") {
            // The table's name travels in `value` as a Column node, because the option has no
            // field for an object name, and ON or OFF goes to `word`.
            auto table = Make(ExprKind::Column, Peek().line);
            table->parts = ParseNameParts();
            option.value = std::move(table);
            if (!IsWord("ON") && !IsWord("OFF"))
                Fail();
            option.word = UpperAscii(Next().text);
            return statement;
        }
        // Several options can share one setting: `SET ANSI_NULLS, ANSI_PADDING ON` gives two names
        // and one word.
        while (AcceptSymbol(",")) {
            if (Peek().kind != TokenKind::Identifier)
                Fail();
            option.names.push_back(UpperAscii(Next().text));
        }
        if (IsWord("ON") || IsWord("OFF")) {
            option.word = UpperAscii(Next().text);
        } else if (Peek().kind == TokenKind::Identifier && !StartsStatement(Peek())) {
            option.word = UpperAscii(Next().text);
        } else if (Peek().kind == TokenKind::Integer || Peek().kind == TokenKind::Variable || IsSymbol("-") ||
                   Peek().kind == TokenKind::String || Peek().kind == TokenKind::NString ||
                   Peek().kind == TokenKind::Binary) {
            // Reads a signed literal or a variable and stops there, so that operators or words
            // after it are not drawn into the value.
            option.value = ParseUnary();
        } else {
            Fail();
        }
        return statement;
    }

    StatementPtr ParseIf()
    {
        const int line = Next().line;
        auto statement = MakeStatement(StatementKind::If, line);
        statement->ifStatement = std::make_unique<IfStatement>();
        statement->ifStatement->condition = ParseExpr();
        statement->ifStatement->then = ParseStatementNotEmpty();
        // Semicolons may stand between the branch and ELSE, as in `IF @A = 1 PRINT 'x'; ELSE PRINT
        // 'y'`. When no ELSE follows they are used up all the same, and `TextFrom` trims them from
        // the text.
        while (AcceptSymbol(";")) {
        }
        // An ELSE goes to the nearest IF, because the inner IF is still being parsed when the word
        // appears.
        if (AcceptWord("ELSE"))
            statement->ifStatement->otherwise = ParseStatementNotEmpty();
        return statement;
    }

    StatementPtr ParseBegin()
    {
        const int line = Next().line;
        // BEGIN opens a transaction or a block, and the next word decides. DISTRIBUTED is accepted
        // and gives the same statement as without it.
        if (IsWord("TRAN") || IsWord("TRANSACTION") || IsWord("DISTRIBUTED")) {
            AcceptWord("DISTRIBUTED");
            if (!AcceptWord("TRAN"))
                ExpectWord("TRANSACTION");
            auto statement = MakeStatement(StatementKind::BeginTransaction, line);
            statement->transaction = std::make_unique<TransactionStatement>();
            statement->transaction->name = ParseTransactionName();
            if (IsWord("WITH") && IsWord("MARK", 1))
                Unsupported("WITH MARK");
            return statement;
        }
        if (IsWord("TRY") || IsWord("CATCH"))
            Unsupported("BEGIN TRY");
        if (IsWord("CONVERSATION") || IsWord("DIALOG"))
            Unsupported("BEGIN " + UpperAscii(Peek().text));
        auto statement = MakeStatement(StatementKind::Block, line);
        statement->block = std::make_unique<BlockStatement>();
        for (;;) {
            // Reaching the end of the input before END is an error.
            if (AtEnd())
                Fail();
            if (AcceptSymbol(";"))
                continue;
            // Tested before a statement is read, since END is not one that `ParseStatementBody`
            // can handle. An inner block takes its own END first, so this one closes the right
            // block.
            if (AcceptWord("END"))
                break;
            statement->block->body.push_back(ParseStatement());
        }
        return statement;
    }

    // Returns an empty text when no name follows. Reserved words do not count as names, so in
    // `COMMIT TRAN SELECT 1` the SELECT begins the next statement. A variable gives its own name
    // and not its value.
    std::string ParseTransactionName()
    {
        if (Peek().kind == TokenKind::Variable)
            return Next().text;
        if (IsNameToken(Peek()))
            return Next().text;
        return {};
    }

    StatementPtr ParseCommitOrRollback(bool commit)
    {
        const int line = Next().line;
        auto statement = MakeStatement(commit ? StatementKind::Commit : StatementKind::Rollback, line);
        statement->transaction = std::make_unique<TransactionStatement>();
        // A name is read after TRAN or TRANSACTION alone; WORK is noise and takes none.
        if (AcceptWord("TRAN") || AcceptWord("TRANSACTION"))
            statement->transaction->name = ParseTransactionName();
        else
            AcceptWord("WORK");
        return statement;
    }

    StatementPtr ParseRaiserror()
    {
        const int line = Next().line;
        auto statement = MakeStatement(StatementKind::Raiserror, line);
        statement->raiserror = std::make_unique<RaiserrorStatement>();
        RaiserrorStatement& raise = *statement->raiserror;
        ExpectSymbol("(");
        // Message, severity and state are all required, and whatever follows them goes to `args`:
        // `RAISERROR('%d', 16, 1, 5)` has the single argument 5.
        raise.message = ParseExpr();
        ExpectSymbol(",");
        raise.severity = ParseExpr();
        ExpectSymbol(",");
        raise.state = ParseExpr();
        while (AcceptSymbol(","))
            raise.args.push_back(ParseExpr());
        ExpectSymbol(")");
        if (AcceptWord("WITH")) {
            do {
                if (Peek().kind != TokenKind::Identifier)
                    Fail();
                raise.options.push_back(UpperAscii(Next().text));
            } while (AcceptSymbol(","));
        }
        return statement;
    }

    // The part after EXEC, shared by the statement, the call without EXEC and `INSERT ... EXEC`.
    std::unique_ptr<ExecStatement> ParseExecBody()
    {
        auto exec = std::make_unique<ExecStatement>();
        if (IsSymbol("(")) {
            // `EXEC (...)` runs text as SQL. It takes an expression, has no arguments and returns
            // at once.
            Next();
            exec->dynamicSql = ParseExpr();
            ExpectSymbol(")");
            return exec;
        }
        if (Peek().kind == TokenKind::Variable) {
            // What a leading variable means depends on the next token: in `EXEC @R = P` it
            // receives the return code, and in `EXEC @P 1` it holds the procedure's name.
            std::string variable = Next().text;
            if (AcceptSymbol("="))
                exec->returnVariable = std::move(variable);
            else
                exec->procedureVariable = std::move(variable);
        }
        // Still empty after `@R =` as well as when no variable came first. In both cases the
        // procedure follows, as a name or in a variable, so `EXEC @R = @P` works too.
        if (exec->procedureVariable.empty()) {
            if (Peek().kind == TokenKind::Variable)
                exec->procedureVariable = Next().text;
            else
                exec->procedure = ParseObjectName();
        }
        // No arguments: the next token starts another statement or ends the batch.
        if (!StartsExpression() && Peek().kind != TokenKind::Variable)
            return exec;
        do {
            ExecArgument argument;
            // `@X = 1` names the parameter, and `@X` alone passes the variable's value; the sign
            // after it tells them apart.
            if (Peek().kind == TokenKind::Variable && IsSymbol("=", 1)) {
                argument.name = Next().text;
                Next();
            }
            if (AcceptWord("DEFAULT")) {
                // no value: the parameter's default
            } else if (IsNameToken(Peek()) && !IsSymbol("(", 1) && !IsSymbol(".", 1)) {
                // A bare word is a text, as in EXEC P abc.
                auto text = Make(ExprKind::Literal, Peek().line);
                // Such a node gets no slot from `Literal`, as the word is not a literal token. A
                // name followed by a parenthesis or a dot is not a bare word and is read as an
                // expression.
                text->literalKind = LiteralKind::String;
                text->text = Next().text;
                argument.value = std::move(text);
            } else {
                argument.value = ParseAdditive();
            }
            // Comes after the value, which ends before the word because OUTPUT is no operator.
            if (AcceptWord("OUTPUT") || AcceptWord("OUT"))
                argument.output = true;
            exec->args.push_back(std::move(argument));
        } while (AcceptSymbol(","));
        if (IsWord("WITH") && IsWord("RECOMPILE", 1)) {
            Next();
            Next();
        }
        return exec;
    }

    // -----------------------------------------------------------------------------------------------------------
    // Definitions

    ReferentialAction ParseAction()
    {
        // The four actions of a foreign key. Those of one word or beginning with SET are tried
        // first, and what is left has to be NO ACTION.
        if (AcceptWord("CASCADE"))
            return ReferentialAction::Cascade;
        if (AcceptWord("SET")) {
            if (AcceptWord("NULL"))
                return ReferentialAction::SetNull;
            ExpectWord("DEFAULT");
            return ReferentialAction::SetDefault;
        }
        ExpectWord("NO");
        ExpectWord("ACTION");
        return ReferentialAction::NoAction;
    }

    // Starts behind the word REFERENCES. `refColumns` stays empty when no columns are named, which
    // leaves the choice of key to the user of the tree.
    void ParseReferences(ConstraintDef& constraint)
    {
        constraint.refTable = ParseObjectName();
        if (AcceptSymbol("(")) {
            do
                constraint.refColumns.push_back(ExpectName());
            while (AcceptSymbol(","));
            ExpectSymbol(")");
        }
        // The second word is checked because a plain ON after a constraint can name a storage
        // place, which `SkipStorageOptions` handles. The two actions can come in either order, and
        // a repeated one replaces the first.
        while (IsWord("ON") && (IsWord("DELETE", 1) || IsWord("UPDATE", 1))) {
            Next();
            const bool onDelete = AcceptWord("DELETE");
            if (!onDelete)
                ExpectWord("UPDATE");
            (onDelete ? constraint.onDelete : constraint.onUpdate) = ParseAction();
        }
        if (IsWord("NOT") && IsWord("FOR", 1)) {
            Next();
            Next();
            ExpectWord("REPLICATION");
        }
    }

    // Fills `columns` and `descending` side by side, with one flag for each column at the same
    // index; whoever adds to one has to add to the other.
    void ParseKeyColumns(ConstraintDef& constraint)
    {
        ExpectSymbol("(");
        do {
            constraint.columns.push_back(ExpectName());
            bool descending = false;
            if (AcceptWord("DESC"))
                descending = true;
            else
                AcceptWord("ASC");
            constraint.descending.push_back(descending);
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
    }

    // The flag is set for CLUSTERED. NONCLUSTERED and no word at all look the same in the tree, so
    // the default for primary keys has to be chosen later.
    void ParseClustered(ConstraintDef& constraint)
    {
        if (AcceptWord("CLUSTERED"))
            constraint.clustered = true;
        else
            AcceptWord("NONCLUSTERED");
    }

    // WITH (FILLFACTOR = 90 ...) and ON [PRIMARY] after a key or a table place storage; here they mean nothing.
    void SkipStorageOptions()
    {
        // Takes the options in any order and number, and stops at the first token that is none of
        // them. It consumes nothing when there are no options.
        for (;;) {
            if (IsWord("WITH") && IsSymbol("(", 1)) {
                Next();
                // The list in parentheses is not read at all, so unknown options inside it cause
                // no error.
                SkipParenthesized();
            } else if (IsWord("WITH") && IsWord("FILLFACTOR", 1)) {
                Next();
                Next();
                ExpectSymbol("=");
                ExpectInt();
            } else if (IsWord("ON") && (IsNameToken(Peek(1)) || Peek(1).kind == TokenKind::Quoted) &&
                       !IsWord("DELETE", 1) && !IsWord("UPDATE", 1)) {
                Next();
                Next();
            } else if (IsWord("TEXTIMAGE_ON")) {
                Next();
                ExpectName();
            } else {
                return;
            }
        }
    }

    // A constraint that starts at CONSTRAINT, PRIMARY, UNIQUE, FOREIGN, CHECK or DEFAULT.
    bool StartsConstraint() const
    {
        // These words are all reserved, so a column with such a name has to be quoted and is not
        // mistaken for a constraint.
        return IsWord("CONSTRAINT") || IsWord("PRIMARY") || IsWord("UNIQUE") || IsWord("FOREIGN") || IsWord("CHECK") ||
               IsWord("DEFAULT");
    }

    // For constraints that stand beside the columns, and so list their columns themselves. The
    // name stays empty when CONSTRAINT is left out.
    ConstraintDef ParseTableConstraint()
    {
        ConstraintDef constraint;
        if (AcceptWord("CONSTRAINT"))
            constraint.name = ExpectName();
        if (AcceptWord("PRIMARY")) {
            ExpectWord("KEY");
            constraint.kind = ConstraintKind::PrimaryKey;
            ParseClustered(constraint);
            ParseKeyColumns(constraint);
        } else if (AcceptWord("UNIQUE")) {
            constraint.kind = ConstraintKind::Unique;
            ParseClustered(constraint);
            ParseKeyColumns(constraint);
        } else if (AcceptWord("FOREIGN")) {
            ExpectWord("KEY");
            constraint.kind = ConstraintKind::ForeignKey;
            ParseKeyColumns(constraint);
            ExpectWord("REFERENCES");
            ParseReferences(constraint);
        } else if (AcceptWord("CHECK")) {
            constraint.kind = ConstraintKind::Check;
            ExpectSymbol("(");
            // The parentheses are consumed outside `ParseSpanned`, so the stored text is without
            // them: `CHECK (A > 0)` keeps `A > 0`.
            constraint.expr = ParseSpanned(constraint.exprText);
            ExpectSymbol(")");
        } else if (AcceptWord("DEFAULT")) {
            constraint.kind = ConstraintKind::Default;
            constraint.expr = ParseSpanned(constraint.exprText);
            // A default at table level has to name its column, since there is no column definition
            // around it.
            ExpectWord("FOR");
            constraint.forColumn = ExpectName();
        } else {
            Fail();
        }
        SkipStorageOptions();
        return constraint;
    }

    // An expression with its source text.
    ExprPtr ParseSpanned(std::string& text)
    {
        // The text is cut from the source and not rebuilt from the tree, so it keeps the blanks
        // and the case as typed.
        const std::size_t start = pos_;
        ExprPtr expr = ParseExpr();
        text = TextFrom(start);
        return expr;
    }

    ColumnDef ParseColumnDef()
    {
        ColumnDef column;
        column.name = ExpectName();
        // A computed column has no type of its own and ends here; options after the expression are
        // not read.
        if (AcceptWord("AS")) {
            column.computed = ParseSpanned(column.computedText);
            return column;
        }
        column.type = ParseType();
        // The properties of a column may come in any order, so the loop tries each of them until a
        // token fits none, which is usually a comma or the closing parenthesis.
        for (;;) {
            if (AcceptWord("COLLATE")) {
                column.collation = ExpectAnyWord();
            } else if (AcceptWord("IDENTITY")) {
                column.identity = true;
                // Seed and increment come together or not at all; without them the fields keep
                // their initial values.
                if (AcceptSymbol("(")) {
                    column.identitySeed = ExpectSignedInt64();
                    ExpectSymbol(",");
                    column.identityIncrement = ExpectSignedInt64();
                    ExpectSymbol(")");
                }
                if (IsWord("NOT") && IsWord("FOR", 1)) {
                    Next();
                    Next();
                    ExpectWord("REPLICATION");
                }
            } else if (AcceptWord("NULL")) {
                // Set when NULL or NOT NULL is written. A column that says neither keeps the field
                // as it was created, and the default is decided elsewhere.
                column.nullable = true;
            } else if (IsWord("NOT") && IsWord("NULL", 1)) {
                Next();
                Next();
                column.nullable = false;
            } else if (IsWord("ROWGUIDCOL")) {
                Next();
            } else if (StartsConstraint()) {
                // The name is read first, because a default stores it in the column while the
                // other kinds store it in a constraint.
                std::string name;
                if (AcceptWord("CONSTRAINT"))
                    name = ExpectName();
                if (AcceptWord("DEFAULT")) {
                    // A default lives in the column's own fields and not in `constraints`. The
                    // expression ends by itself before NOT NULL or the next constraint.
                    column.defaultValue = ParseSpanned(column.defaultText);
                    column.defaultName = name;
                    if (IsWord("WITH") && IsWord("VALUES", 1)) {
                        Next();
                        Next();
                        column.defaultWithValues = true;
                    }
                    // Goes straight to the next property, past the code below that builds a
                    // constraint.
                    continue;
                }
                ConstraintDef constraint;
                constraint.name = name;
                // The column itself is the only key column, stored in the form that
                // `ParseKeyColumns` gives, so both ways of writing a key look alike to the user of
                // the tree.
                constraint.columns.push_back(column.name);
                constraint.descending.push_back(false);
                if (AcceptWord("PRIMARY")) {
                    ExpectWord("KEY");
                    constraint.kind = ConstraintKind::PrimaryKey;
                    ParseClustered(constraint);
                } else if (AcceptWord("UNIQUE")) {
                    constraint.kind = ConstraintKind::Unique;
                    ParseClustered(constraint);
                } else if (AcceptWord("CHECK")) {
                    constraint.kind = ConstraintKind::Check;
                    ExpectSymbol("(");
                    constraint.expr = ParseSpanned(constraint.exprText);
                    ExpectSymbol(")");
                } else if (AcceptWord("FOREIGN")) {
                    // `FOREIGN KEY REFERENCES T` and `REFERENCES T` mean the same on a column, and
                    // both end as one kind.
                    ExpectWord("KEY");
                    ExpectWord("REFERENCES");
                    constraint.kind = ConstraintKind::ForeignKey;
                    ParseReferences(constraint);
                } else if (AcceptWord("REFERENCES")) {
                    constraint.kind = ConstraintKind::ForeignKey;
                    ParseReferences(constraint);
                } else {
                    Fail();
                }
                SkipStorageOptions();
                column.constraints.push_back(std::move(constraint));
            } else if (AcceptWord("REFERENCES")) {
                // A REFERENCES without CONSTRAINT in front arrives here, as `StartsConstraint`
                // does not count this word.
                ConstraintDef constraint;
                constraint.kind = ConstraintKind::ForeignKey;
                constraint.columns.push_back(column.name);
                constraint.descending.push_back(false);
                ParseReferences(constraint);
                column.constraints.push_back(std::move(constraint));
            } else {
                return column;
            }
        }
    }

    // Columns and constraints may be mixed in the text and are sorted into two lists, each in its
    // written order. The caller reads the parentheses, because ALTER TABLE ADD has none.
    void ParseColumnsAndConstraints(std::vector<ColumnDef>& columns, std::vector<ConstraintDef>& constraints)
    {
        do {
            if (StartsConstraint())
                constraints.push_back(ParseTableConstraint());
            else
                columns.push_back(ParseColumnDef());
        } while (AcceptSymbol(","));
    }

    StatementPtr ParseCreateOrAlter(bool alter)
    {
        // Marks the word CREATE or ALTER itself, so that the stored source of a routine or view
        // begins there and can be parsed again.
        const std::size_t start = pos_;
        const int line = Next().line;
        // From here on CREATE OR ALTER follows the path of ALTER.
        if (!alter && IsWord("OR") && IsWord("ALTER", 1)) {
            Next();
            Next();
            alter = true;
        }
        bool unique = false, clustered = false;
        // The words before INDEX can come in any order; NONCLUSTERED is the default and just
        // skipped.
        for (;;) {
            if (AcceptWord("UNIQUE"))
                unique = true;
            else if (AcceptWord("CLUSTERED"))
                clustered = true;
            else if (!AcceptWord("NONCLUSTERED"))
                break;
        }
        // After UNIQUE or CLUSTERED an INDEX has to follow, which `ExpectWord` below enforces.
        // ALTER INDEX is refused.
        if (unique || clustered || IsWord("INDEX")) {
            if (alter)
                Fail();
            ExpectWord("INDEX");
            return ParseCreateIndex(line, unique, clustered);
        }
        if (AcceptWord("DATABASE")) {
            if (alter)
                Unsupported("ALTER DATABASE");
            auto statement = MakeStatement(StatementKind::CreateDatabase, line);
            statement->database = std::make_unique<DatabaseStatement>();
            statement->database->names.push_back(ExpectName());
            // The end of these options is found by the next statement word, a semicolon or the end
            // of the batch, as nothing else marks it.
            while (!AtEnd() && !StartsStatement(Peek()) && !IsSymbol(";"))
                Next(); // COLLATE, ON (file ...) and the like place the files; they are ours to place
            return statement;
        }
        if (AcceptWord("TABLE")) {
            if (alter)
                return ParseAlterTable(line);
            auto statement = MakeStatement(StatementKind::CreateTable, line);
            statement->createTable = std::make_unique<CreateTableStatement>();
            CreateTableStatement& create = *statement->createTable;
            create.name = ParseObjectName();
            ExpectSymbol("(");
            ParseColumnsAndConstraints(create.columns, create.constraints);
            ExpectSymbol(")");
            SkipStorageOptions();
            return statement;
        }
        if (AcceptWord("VIEW")) {
            auto statement = MakeStatement(StatementKind::CreateView, line);
            statement->createView = std::make_unique<CreateViewStatement>();
            CreateViewStatement& view = *statement->createView;
            // Creating and altering share one statement, and this flag tells them apart.
            // Procedures, functions and triggers do the same.
            view.alter = alter;
            view.name = ParseObjectName();
            if (AcceptSymbol("(")) {
                do
                    view.columns.push_back(ExpectName());
                while (AcceptSymbol(","));
                ExpectSymbol(")");
            }
            if (AcceptWord("WITH")) {
                // The options are read for their syntax and not stored in the tree.
                ExpectAnyWord(); // SCHEMABINDING, ENCRYPTION, VIEW_METADATA
                while (AcceptSymbol(","))
                    ExpectAnyWord();
            }
            ExpectWord("AS");
            view.query = ParseQuery();
            if (IsWord("WITH") && IsWord("CHECK", 1)) {
                Next();
                Next();
                ExpectWord("OPTION");
            }
            // Taken last, when the cursor is behind the whole definition, so that the text covers
            // all of it.
            view.sourceText = TextFrom(start);
            return statement;
        }
        if (AcceptWord("PROCEDURE") || AcceptWord("PROC")) {
            auto statement = MakeStatement(StatementKind::CreateProcedure, line);
            statement->createProcedure = std::make_unique<CreateProcedureStatement>();
            CreateProcedureStatement& procedure = *statement->createProcedure;
            procedure.alter = alter;
            procedure.name = ParseObjectName();
            // The parentheses around a procedure's parameters are optional, but an opening one has
            // to be closed.
            const bool parenthesised = AcceptSymbol("(");
            if (Peek().kind == TokenKind::Variable)
                procedure.parameters = ParseParameters();
            if (parenthesised)
                ExpectSymbol(")");
            SkipRoutineOptions();
            ExpectWord("AS");
            // Takes all that is left of the batch, so statements after a procedure become part of
            // it; a batch can hold nothing behind it.
            procedure.body = ParseBody();
            procedure.sourceText = TextFrom(start);
            return statement;
        }
        if (AcceptWord("FUNCTION"))
            return ParseCreateFunction(line, start, alter);
        if (AcceptWord("TRIGGER"))
            return ParseCreateTrigger(line, start, alter);
        Fail();
    }

    void SkipRoutineOptions()
    {
        if (!AcceptWord("WITH"))
            return;
        do {
            // `EXECUTE AS` is followed by a string or a word, so it takes more tokens than the
            // other options, which are one word each.
            if (AcceptWord("EXECUTE") || AcceptWord("EXEC")) {
                ExpectWord("AS");
                if (Peek().kind == TokenKind::String)
                    Next();
                else
                    ExpectAnyWord();
            } else {
                ExpectAnyWord(); // RECOMPILE, ENCRYPTION, SCHEMABINDING, RETURNS NULL ON NULL INPUT ...
            }
        } while (AcceptSymbol(","));
    }

    // The rest of the batch: a routine's or trigger's statements.
    std::vector<StatementPtr> ParseBody()
    {
        std::vector<StatementPtr> body;
        while (!AtEnd()) {
            // Runs to the End token and not to the word END, since a body needs no BEGIN around
            // it.
            if (AcceptSymbol(";"))
                continue;
            body.push_back(ParseStatement());
        }
        return body;
    }

    // The caller makes sure that there is at least one parameter; the list cannot be empty here.
    std::vector<ParameterDef> ParseParameters()
    {
        std::vector<ParameterDef> parameters;
        do {
            ParameterDef parameter;
            if (Peek().kind != TokenKind::Variable)
                Fail();
            parameter.name = Next().text;
            AcceptWord("AS");
            parameter.type = ParseType();
            AcceptWord("VARYING");
            // The default is a signed primary and not a full expression, so the words OUTPUT and
            // READONLY after it are left for the loop below.
            if (AcceptSymbol("="))
                parameter.defaultValue = ParseUnary();
            for (;;) {
                if (AcceptWord("OUTPUT") || AcceptWord("OUT"))
                    parameter.output = true;
                else if (AcceptWord("READONLY"))
                    parameter.readOnly = true;
                else
                    break;
            }
            parameters.push_back(std::move(parameter));
        } while (AcceptSymbol(","));
        return parameters;
    }

    // What follows RETURNS decides the kind: TABLE for a single query, a variable for a table
    // filled by statements, and a type for a scalar. `start` is the position of CREATE, for the
    // source text.
    StatementPtr ParseCreateFunction(int line, std::size_t start, bool alter)
    {
        auto statement = MakeStatement(StatementKind::CreateFunction, line);
        statement->createFunction = std::make_unique<CreateFunctionStatement>();
        CreateFunctionStatement& function = *statement->createFunction;
        function.alter = alter;
        function.name = ParseObjectName();
        ExpectSymbol("(");
        if (!IsSymbol(")"))
            function.parameters = ParseParameters();
        ExpectSymbol(")");
        ExpectWord("RETURNS");
        if (AcceptWord("TABLE")) {
            function.functionKind = FunctionKind::InlineTable;
            SkipRoutineOptions();
            AcceptWord("AS");
            ExpectWord("RETURN");
            // The outer parentheses are removed here and not left to `ParseQueryTerm`, which
            // refuses a set operation inside parentheses. So `RETURN (SELECT 1 UNION SELECT 2)` is
            // accepted.
            if (IsSymbol("(") && StartsQueryAfterParens()) {
                Next();
                function.query = std::make_unique<Query>(ParseQuery());
                ExpectSymbol(")");
            } else {
                function.query = std::make_unique<Query>(ParseQuery());
            }
            while (AcceptSymbol(";")) {
            }
            // The function is this one query, so anything after it, apart from semicolons, is an
            // error. The other two kinds read to the end of the batch through `ParseBody`.
            if (!AtEnd())
                Fail();
        } else if (Peek().kind == TokenKind::Variable) {
            function.functionKind = FunctionKind::MultiStatementTable;
            // The statements of the body fill this variable, and its columns are the columns of
            // the result.
            function.tableVariable = Next().text;
            ExpectWord("TABLE");
            ExpectSymbol("(");
            std::vector<ConstraintDef> constraints;
            ParseColumnsAndConstraints(function.tableColumns, constraints);
            ExpectSymbol(")");
            SkipRoutineOptions();
            AcceptWord("AS");
            function.body = ParseBody();
        } else {
            function.functionKind = FunctionKind::Scalar;
            function.returns = ParseType();
            SkipRoutineOptions();
            AcceptWord("AS");
            function.body = ParseBody();
        }
        function.sourceText = TextFrom(start);
        return statement;
    }

    StatementPtr ParseCreateTrigger(int line, std::size_t start, bool alter)
    {
        auto statement = MakeStatement(StatementKind::CreateTrigger, line);
        statement->createTrigger = std::make_unique<CreateTriggerStatement>();
        CreateTriggerStatement& trigger = *statement->createTrigger;
        trigger.alter = alter;
        trigger.name = ParseObjectName();
        ExpectWord("ON");
        trigger.table = ParseObjectName();
        SkipRoutineOptions();
        if (IsWord("INSTEAD")) {
            Next();
            ExpectWord("OF");
            // AFTER and FOR mean the same and leave this flag unset.
            trigger.insteadOf = true;
        } else if (!AcceptWord("AFTER")) {
            ExpectWord("FOR");
        }
        // At least one event is required. They are kept in the order written, and a repeated one
        // is kept twice.
        do {
            if (AcceptWord("INSERT"))
                trigger.events.push_back(TriggerEvent::Insert);
            else if (AcceptWord("UPDATE"))
                trigger.events.push_back(TriggerEvent::Update);
            else if (AcceptWord("DELETE"))
                trigger.events.push_back(TriggerEvent::Delete);
            else
                Fail();
        } while (AcceptSymbol(","));
        if (IsWord("NOT") && IsWord("FOR", 1)) {
            Next();
            Next();
            ExpectWord("REPLICATION");
        }
        ExpectWord("AS");
        trigger.body = ParseBody();
        trigger.sourceText = TextFrom(start);
        return statement;
    }

    StatementPtr ParseCreateIndex(int line, bool unique, bool clustered)
    {
        auto statement = MakeStatement(StatementKind::CreateIndex, line);
        statement->createIndex = std::make_unique<CreateIndexStatement>();
        CreateIndexStatement& index = *statement->createIndex;
        index.unique = unique;
        index.clustered = clustered;
        // The index's own name has no schema; that belongs to the table after ON.
        index.name = ExpectName();
        ExpectWord("ON");
        index.table = ParseObjectName();
        ExpectSymbol("(");
        do {
            IndexColumn column;
            column.name = ExpectName();
            if (AcceptWord("DESC"))
                column.descending = true;
            else
                AcceptWord("ASC");
            index.columns.push_back(std::move(column));
        } while (AcceptSymbol(","));
        ExpectSymbol(")");
        // Included columns go to a list of their own and have no direction, as they are not part
        // of the key.
        if (AcceptWord("INCLUDE")) {
            ExpectSymbol("(");
            do
                index.include.push_back(ExpectName());
            while (AcceptSymbol(","));
            ExpectSymbol(")");
        }
        // Refused rather than ignored: a unique index without its filter would reject rows that
        // the filter leaves out.
        if (IsWord("WHERE"))
            Unsupported("A filtered index");
        SkipStorageOptions();
        return statement;
    }

    // The caller has consumed ALTER TABLE. Each form sets `action`, which tells which of the other
    // fields hold something.
    StatementPtr ParseAlterTable(int line)
    {
        auto statement = MakeStatement(StatementKind::AlterTable, line);
        statement->alterTable = std::make_unique<AlterTableStatement>();
        AlterTableStatement& alter = *statement->alterTable;
        alter.table = ParseObjectName();
        if (IsWord("WITH") && (IsWord("CHECK", 1) || IsWord("NOCHECK", 1))) {
            Next();
            Next(); // WITH [NO]CHECK before ADD: whether existing rows are checked
        }
        if (AcceptWord("ADD")) {
            ParseColumnsAndConstraints(alter.columns, alter.constraints);
            // With columns and constraints in one ADD the action is AddColumns, and `constraints`
            // is filled too. Code that carries out AddColumns has to look at both lists.
            alter.action = alter.columns.empty() ? AlterAction::AddConstraints : AlterAction::AddColumns;
            return statement;
        }
        if (AcceptWord("DROP")) {
            if (AcceptWord("COLUMN")) {
                alter.action = AlterAction::DropColumns;
            } else {
                // The word is optional, so `DROP X` without it drops a constraint and not a
                // column.
                AcceptWord("CONSTRAINT");
                alter.action = AlterAction::DropConstraints;
            }
            if (IsWord("IF") && IsWord("EXISTS", 1)) {
                Next();
                Next();
                alter.ifExists = true;
            }
            do
                alter.names.push_back(ExpectName());
            while (AcceptSymbol(","));
            return statement;
        }
        if (AcceptWord("ALTER")) {
            ExpectWord("COLUMN");
            alter.action = AlterAction::AlterColumn;
            // Uses the full definition of a column, so type, collation and nullability are read as
            // in CREATE TABLE.
            alter.columns.push_back(ParseColumnDef());
            return statement;
        }
        if (IsWord("ENABLE") || IsWord("DISABLE")) {
            // Must be read before `Next` moves past the word that it depends on.
            alter.action = IsWord("ENABLE") ? AlterAction::EnableTriggers : AlterAction::DisableTriggers;
            Next();
            ExpectWord("TRIGGER");
            if (AcceptWord("ALL")) {
                alter.allTriggers = true;
            } else {
                do
                    alter.names.push_back(ExpectName());
                while (AcceptSymbol(","));
            }
            return statement;
        }
        if (IsWord("CHECK") || IsWord("NOCHECK")) {
            alter.action = AlterAction::CheckConstraints;
            // The first entry of `names` is the word CHECK or NOCHECK, and the constraints follow
            // it: `NOCHECK CONSTRAINT A, B` gives NOCHECK, A, B. A loop over the constraints has
            // to start at index 1.
            alter.names.push_back(UpperAscii(Next().text));
            ExpectWord("CONSTRAINT");
            if (AcceptWord("ALL")) {
                // The flag is shared with ENABLE TRIGGER ALL; with this action it means all
                // constraints.
                alter.allTriggers = true;
            } else {
                do
                    alter.names.push_back(ExpectName());
                while (AcceptSymbol(","));
            }
            return statement;
        }
        Fail();
    }

    StatementPtr ParseDrop()
    {
        const int line = Next().line;
        // IF EXISTS stands behind the kind of object, so each branch calls this once it has read
        // that kind.
        auto ifExists = [&] {
            if (IsWord("IF") && IsWord("EXISTS", 1)) {
                Next();
                Next();
                return true;
            }
            return false;
        };
        if (AcceptWord("DATABASE")) {
            auto statement = MakeStatement(StatementKind::DropDatabase, line);
            statement->database = std::make_unique<DatabaseStatement>();
            statement->database->ifExists = ifExists();
            do
                statement->database->names.push_back(ExpectName());
            while (AcceptSymbol(","));
            return statement;
        }
        if (AcceptWord("INDEX")) {
            auto statement = MakeStatement(StatementKind::DropIndex, line);
            statement->dropIndex = std::make_unique<DropIndexStatement>();
            statement->dropIndex->ifExists = ifExists();
            do {
                // Two spellings are read: `IX ON dbo.T`, where the index has a single part, and
                // `dbo.T.IX`, where it is the last part and the rest names the table.
                std::vector<std::string> parts = ParseNameParts();
                if (AcceptWord("ON")) {
                    if (parts.size() != 1)
                        Fail();
                    statement->dropIndex->indexes.emplace_back(ParseObjectName(), parts[0]);
                } else {
                    if (parts.size() < 2)
                        Fail();
                    // Copied before `pop_back` destroys the part. At least two parts are left from
                    // the check above, so `ToObjectName` gets a list that is not empty.
                    const std::string index = parts.back();
                    parts.pop_back();
                    statement->dropIndex->indexes.emplace_back(ToObjectName(parts), index);
                }
            } while (AcceptSymbol(","));
            return statement;
        }
        // The remaining kinds share one statement and differ in `objectKind`. They have names of
        // the same form, so they can share the list below.
        auto statement = MakeStatement(StatementKind::Drop, line);
        statement->drop = std::make_unique<DropStatement>();
        DropStatement& drop = *statement->drop;
        if (AcceptWord("TABLE"))
            drop.objectKind = ObjectKind::Table;
        else if (AcceptWord("VIEW"))
            drop.objectKind = ObjectKind::View;
        else if (AcceptWord("PROCEDURE") || AcceptWord("PROC"))
            drop.objectKind = ObjectKind::Procedure;
        else if (AcceptWord("FUNCTION"))
            drop.objectKind = ObjectKind::Function;
        else if (AcceptWord("TRIGGER"))
            drop.objectKind = ObjectKind::Trigger;
        else
            Fail();
        drop.ifExists = ifExists();
        do
            drop.names.push_back(ParseObjectName());
        while (AcceptSymbol(","));
        return statement;
    }

    StatementPtr ParseEnableTrigger()
    {
        // Has to be looked at before the word is consumed on the next line.
        const bool enable = IsWord("ENABLE");
        const int line = Next().line;
        ExpectWord("TRIGGER");
        auto statement = MakeStatement(StatementKind::EnableTrigger, line);
        statement->enableTrigger = std::make_unique<EnableTriggerStatement>();
        EnableTriggerStatement& trigger = *statement->enableTrigger;
        trigger.enable = enable;
        if (AcceptWord("ALL")) {
            trigger.allTriggers = true;
        } else {
            do
                trigger.names.push_back(ParseObjectName());
            while (AcceptSymbol(","));
        }
        ExpectWord("ON");
        // ON DATABASE and ON ALL SERVER stand where the table's name would be, and are refused
        // with a message of their own.
        if (IsWord("DATABASE") || IsWord("ALL"))
            Unsupported("A database trigger");
        trigger.table = ParseObjectName();
        return statement;
    }

    StatementPtr ParseDbcc()
    {
        const int line = Next().line;
        auto statement = MakeStatement(StatementKind::Dbcc, line);
        statement->dbcc = std::make_unique<DbccStatement>();
        DbccStatement& dbcc = *statement->dbcc;
        // Any command is accepted here; whether it is known is decided where it is run.
        dbcc.command = UpperAscii(ExpectAnyWord());
        if (AcceptSymbol("(")) {
            if (!IsSymbol(")")) {
                do
                    dbcc.args.push_back(ParseExpr());
                while (AcceptSymbol(","));
            }
            ExpectSymbol(")");
        }
        if (AcceptWord("WITH")) {
            do
                dbcc.options.push_back(UpperAscii(ExpectAnyWord()));
            while (AcceptSymbol(","));
        }
        return statement;
    }

    // A view of the caller's text, which must stay alive while the parser is in use.
    std::string_view source_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::vector<std::uint8_t> flags_; // per token: ReservedFlag, StatementFlag
    std::vector<int> slots_;          // per token: its place among the literal tokens, or -1
    // Counts the `Depth` guards that are alive at the moment, and is back at 0 after a parse that
    // succeeds.
    int depth_ = 0;
    int parameterCount_ = 0;
};

} // namespace

// Literals are not numbered this way, so the slot of each literal node is -1.
ast::Batch Parse(std::string_view batch)
{
    Parser parser(batch, Tokenize(batch));
    return parser.ParseBatch();
}

// For a caller that has the tokens already. They must come from this same `batch`, because the
// texts of the statements are cut from it by the tokens' offsets. Literal nodes carry their
// numbers here, which link each of them to its place among the caller's literal tokens.
ast::Batch Parse(std::string_view batch, std::vector<Token> tokens)
{
    Parser parser(batch, std::move(tokens), true);
    return parser.ParseBatch();
}

// For an expression that stands alone, such as the stored text of a default or a check; anything
// behind it is an error.
ast::ExprPtr ParseExpression(std::string_view text)
{
    Parser parser(text, Tokenize(text));
    return parser.ParseStandaloneExpression();
}

} // namespace tsql
