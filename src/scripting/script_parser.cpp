/*
 * Turns script text into a Program tree in two passes. The Lexer runs over the whole text first
 * and delivers a vector of tokens that ends in an EndOfStatement and an EndOfText; the Parser then
 * walks it by index with recursive descent and builds statements, procedures and classes. Keywords
 * and names are matched in upper case, and a stack of scopes catches names declared twice. Errors
 * end the work at once: CompileError throws a ScriptError with the place of the token. ParseScript
 * is the way in, for a whole script or a single expression.
 */
#include "scripting/script_syntax.h"

#include "scripting/script_engine.h"

#include <QDate>
#include <QSet>
#include <cmath>

namespace scripting {

namespace {

// Comments and spaces yield no token. A colon and a line feed both yield EndOfStatement and differ
// only in the token's text, which the one-line If depends on.
enum class Tok { Name, Number, Text, Date, Symbol, EndOfStatement, EndOfText };

struct Token {
    Tok kind = Tok::EndOfText;
    QString text;  // as written
    QString upper; // names and symbols in upper case
    Value value;
    int line = 1;
    int column = 1;
    // Tells `f .x` from `f.x`: Postfix takes the dot after a name as a member access only when no
    // space stands before it.
    bool spaceBefore = false;
};

// Ends the parse by throwing; marked noreturn so that callers such as Identifier can go straight
// on to use a token they have checked. The description is looked up from the number.
[[noreturn]] void CompileError(int number, int line, int column)
{
    ScriptError error;
    error.number = number;
    error.description = ErrorText(number);
    error.source = QStringLiteral("VBScript compilation error");
    error.line = line;
    error.column = column;
    throw error;
}

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

// A whole number written in digits only, or none.
bool Digits(const QString& text, int& number)
{
    // Nine digits at most keep toInt in range, as 999999999 is below 2147483647. The test on the
    // character code is needed because isDigit also accepts digits of other scripts, which must
    // not count here.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    number = text.toInt();
    return true;
}

// A date literal: month first (m/d/yyyy) or ISO (yyyy-mm-dd), a time of day optional. A date that is no date
// of the years 100 to 9999, or a time that is no time of a day, is refused.
bool ReadDateLiteral(const QString& text, double& result)
{
    QString datePart = text.trimmed();
    QString timePart;
    const int space = datePart.indexOf(QLatin1Char(' '));
    if (space > 0) {
        timePart = datePart.mid(space + 1).trimmed();
        datePart = datePart.left(space);
    } else if (datePart.contains(QLatin1Char(':'))) {
        timePart = datePart;
        datePart.clear();
    }
    double day = 0;
    if (!datePart.isEmpty()) {
        // Both splits are made, and three parts from the dash select the ISO form. In 2024-03-05
        // the dash gives year, month, day; in 3/5/2024 the slash gives month, day, year, so the
        // numbers are picked by a different index in each form.
        const QStringList iso = datePart.split(QLatin1Char('-'));
        const QStringList us = datePart.split(QLatin1Char('/'));
        const QStringList& parts = iso.size() == 3 ? iso : us;
        int numbers[3] = {};
        if (parts.size() != 3)
            return false;
        for (int i = 0; i < 3; ++i)
            if (!Digits(parts[i], numbers[i]))
                return false;
        int year = iso.size() == 3 ? numbers[0] : numbers[2];
        // A year written with one or two digits in the slash form is placed in a century: 29
        // becomes 2029, 30 becomes 1930. In the ISO form it is left as written and then fails the
        // test for years below 100.
        if (iso.size() != 3 && parts[2].size() <= 2)
            year += year < 30 ? 2000 : 1900;
        const QDate date = iso.size() == 3 ? QDate(year, numbers[1], numbers[2]) : QDate(year, numbers[0], numbers[1]);
        if (!date.isValid() || year < 100 || year > 9999)
            return false;
        // Days are counted from 30 December 1899, so 1 January 1900 is 2 and dates before that
        // base are negative.
        day = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    }
    double time = 0;
    if (!timePart.isEmpty()) {
        QString clock = timePart.toUpper();
        const bool pm = clock.endsWith(QLatin1String("PM"));
        const bool am = clock.endsWith(QLatin1String("AM"));
        if (pm || am)
            clock = clock.left(clock.size() - 2).trimmed();
        const QStringList parts = clock.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3)
            return false;
        int hour = 0;
        int minute = 0;
        int second = 0;
        if (!Digits(parts[0], hour) || !Digits(parts[1], minute) || (parts.size() == 3 && !Digits(parts[2], second)))
            return false;
        // With AM or PM the clock has twelve hours, so 0 and 13 are refused here, before the
        // 24-hour test would let them pass.
        if ((am || pm) && (hour < 1 || hour > 12))
            return false;
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        // Twelve is the odd one: 12 PM stays 12 and 12 AM becomes 0. With 1:30 PM the hour becomes
        // 13, and 13 * 3600 + 30 * 60 = 48600 seconds make 0.5625 of a day.
        if (pm && hour < 12)
            hour += 12;
        if (am && hour == 12)
            hour = 0;
        time = (hour * 3600 + minute * 60 + second) / 86400.0;
    }
    // The fraction counts away from zero, so on a negative day it is subtracted: 29 December 1899
    // at 6:00 is day -1 and time 0.25, stored as -1.25.
    result = day < 0 ? day - time : day + time;
    return true;
}

// Reads the text once from front to back. The order of the tests in Run decides doubtful
// characters: a continuation is tried before names because both can start with an underscore, and
// numbers and & literals come before the symbols dot and ampersand.
class Lexer {
public:
    explicit Lexer(const QString& text) : text_(text) {}

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        // Remembers whether a space or a joined line came just before the next token; each token
        // takes the flag and clears it.
        bool space = false;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xFEFF)) {
                Advance();
                space = true;
                continue;
            }
            if (c == QLatin1Char('_') && IsContinuation()) {
                Advance();
                // Skips the rest of the line and then the line feed itself, so no EndOfStatement
                // arises and the statement runs on into the next line.
                while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\n'))
                    Advance();
                Advance();
                space = true;
                continue;
            }
            Token token;
            token.line = line_;
            token.column = column_;
            token.spaceBefore = space;
            space = false;
            if (c == QLatin1Char('\'')) {
                SkipLine();
                continue;
            }
            if (c == QLatin1Char('\r')) {
                Advance();
                continue;
            }
            if (c == QLatin1Char('\n') || c == QLatin1Char(':')) {
                token.kind = Tok::EndOfStatement;
                token.text = c;
                Advance();
                tokens.push_back(token);
                continue;
            }
            if (IsNameStart(c)) {
                const int start = pos_;
                while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == QLatin1Char('_')))
                    Advance();
                token.kind = Tok::Name;
                token.text = text_.mid(start, pos_ - start);
                token.upper = token.text.toUpper();
                // Rem is recognised only after the entire word is read, so a name like Remark is
                // not cut into a comment.
                if (token.upper == QLatin1String("REM")) {
                    SkipLine();
                    continue;
                }
                tokens.push_back(token);
                continue;
            }
            if (c == QLatin1Char('[')) {
                // A name in brackets may hold characters that are no part of an ordinary name,
                // such as spaces; the brackets are dropped. It has to close on the same line.
                const int start = pos_ + 1;
                while (pos_ < text_.size() && text_[pos_] != QLatin1Char(']') && text_[pos_] != QLatin1Char('\n'))
                    Advance();
                if (pos_ >= text_.size() || text_[pos_] != QLatin1Char(']'))
                    CompileError(1032, token.line, token.column);
                token.kind = Tok::Name;
                token.text = text_.mid(start, pos_ - start);
                token.upper = token.text.toUpper();
                Advance();
                tokens.push_back(token);
                continue;
            }
            // The dot needs a digit after it to start a number: .5 is one, .Name is a member
            // access.
            if (c.isDigit() || (c == QLatin1Char('.') && Peek(1).isDigit())) {
                ReadNumber(token);
                tokens.push_back(token);
                continue;
            }
            if (c == QLatin1Char('&') && (Peek(1) == QLatin1Char('H') || Peek(1) == QLatin1Char('h') ||
                                          Peek(1) == QLatin1Char('O') || Peek(1) == QLatin1Char('o'))) {
                const bool hex = Peek(1).toUpper() == QLatin1Char('H');
                Advance();
                Advance();
                const int start = pos_;
                // Octal digits are collected with isDigit, so 8 and 9 get in here and the base-8
                // conversion refuses them with 1002, as it does when no digit follows the letter.
                while (pos_ < text_.size() && (hex ? isxdigit(text_[pos_].toLatin1()) : text_[pos_].isDigit()))
                    Advance();
                const QString digits = text_.mid(start, pos_ - start);
                // A trailing "&" makes the literal a Long: &HFFFF& is 65535, &HFFFF the Integer -1.
                const bool isLong = pos_ < text_.size() && text_[pos_] == QLatin1Char('&');
                if (isLong)
                    Advance();
                bool ok = false;
                const qulonglong number = digits.toULongLong(&ok, hex ? 16 : 8);
                if (!ok)
                    CompileError(1002, token.line, token.column);
                token.kind = Tok::Number;
                // The cast keeps the bit pattern: up to 0xFFFF the value is read as a signed
                // 16-bit number, up to 0xFFFFFFFF as a signed 32-bit one, so &HFFFFFFFF is -1
                // while &H10000 is 65536. Larger numbers become a Double.
                if (number <= 0xFFFF && !isLong)
                    token.value = Value::Integer(static_cast<std::int16_t>(number));
                else if (number <= 0xFFFFFFFFULL)
                    token.value = Value::Long(static_cast<std::int32_t>(number));
                else
                    token.value = Value::Double(static_cast<double>(number));
                tokens.push_back(token);
                continue;
            }
            if (c == QLatin1Char('"')) {
                Advance();
                QString value;
                for (;;) {
                    if (pos_ >= text_.size() || text_[pos_] == QLatin1Char('\n'))
                        CompileError(1033, token.line, token.column);
                    // Two quotes in a row stand for one quote inside the text; a single one ends
                    // it. So "a""b" holds the three characters a"b.
                    if (text_[pos_] == QLatin1Char('"')) {
                        if (Peek(1) == QLatin1Char('"')) {
                            value += QLatin1Char('"');
                            Advance();
                            Advance();
                            continue;
                        }
                        Advance();
                        break;
                    }
                    value += text_[pos_];
                    Advance();
                }
                token.kind = Tok::Text;
                token.value = Value::String(value);
                tokens.push_back(token);
                continue;
            }
            if (c == QLatin1Char('#')) {
                Advance();
                const int start = pos_;
                // A date literal has to close on its own line; what stands between the signs is
                // checked by ReadDateLiteral, and both failures give 1002 at the opening sign.
                while (pos_ < text_.size() && text_[pos_] != QLatin1Char('#') && text_[pos_] != QLatin1Char('\n'))
                    Advance();
                double date = 0;
                if (pos_ >= text_.size() || text_[pos_] != QLatin1Char('#') ||
                    !ReadDateLiteral(text_.mid(start, pos_ - start), date))
                    CompileError(1002, token.line, token.column);
                Advance();
                token.kind = Tok::Date;
                token.value = Value::Date(date);
                tokens.push_back(token);
                continue;
            }
            // Pairs are tried before single characters, or <= would come out as two tokens. The
            // reversed spellings =< and => are stored as <= and >=, so the parser knows one form
            // of each.
            static const QString pairs[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                            QStringLiteral("=<"), QStringLiteral("=>")};
            token.kind = Tok::Symbol;
            for (const auto& pair : pairs) {
                if (text_.mid(pos_, 2) == pair) {
                    token.text = pair == QLatin1String("=<")   ? QStringLiteral("<=")
                                 : pair == QLatin1String("=>") ? QStringLiteral(">=")
                                                               : pair;
                    Advance();
                    Advance();
                    break;
                }
            }
            if (token.text.isEmpty()) {
                if (!QStringLiteral("+-*/\\^&=<>(),.").contains(c))
                    CompileError(1032, token.line, token.column);
                token.text = c;
                Advance();
            }
            token.upper = token.text;
            tokens.push_back(token);
        }
        // The closing EndOfStatement lets a last line without a line feed end like the others. Its
        // text stays empty. EndOfText must be the last token because Parser::Next stops there and
        // never moves past it.
        Token end;
        end.kind = Tok::EndOfStatement;
        end.line = line_;
        end.column = column_;
        tokens.push_back(end);
        end.kind = Tok::EndOfText;
        tokens.push_back(end);
        return tokens;
    }

private:
    // Past the end a null character comes back, which matches none of the callers' tests, so they
    // need not check the length.
    QChar Peek(int ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : QChar(); }
    void Advance()
    {
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('\n')) {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++pos_;
    }
    void SkipLine()
    {
        while (pos_ < text_.size() && text_[pos_] != QLatin1Char('\n'))
            Advance();
    }
    // " _" at the end of a line joins the next line to this one.
    bool IsContinuation() const
    {
        // A space must stand before the underscore, so `f(1)_` is no continuation; the test on
        // pos_ guards the look back at the start of the text.
        if (pos_ > 0 && !text_[pos_ - 1].isSpace())
            return false;
        int next = pos_ + 1;
        while (next < text_.size() && (text_[next] == QLatin1Char(' ') || text_[next] == QLatin1Char('\t') ||
                                       text_[next] == QLatin1Char('\r')))
            ++next;
        return next >= text_.size() || text_[next] == QLatin1Char('\n');
    }
    void ReadNumber(Token& token)
    {
        const int start = pos_;
        bool real = false;
        while (pos_ < text_.size() && text_[pos_].isDigit())
            Advance();
        if (pos_ < text_.size() && text_[pos_] == QLatin1Char('.')) {
            real = true;
            Advance();
            while (pos_ < text_.size() && text_[pos_].isDigit())
                Advance();
        }
        // The e counts as an exponent only if a digit follows, with or without a sign; otherwise
        // it is left for the next token. The two steps after it pass the e and then the sign or
        // first digit.
        if (pos_ < text_.size() && (text_[pos_] == QLatin1Char('e') || text_[pos_] == QLatin1Char('E')) &&
            (Peek(1).isDigit() ||
             ((Peek(1) == QLatin1Char('+') || Peek(1) == QLatin1Char('-')) && Peek(2).isDigit()))) {
            real = true;
            Advance();
            Advance();
            while (pos_ < text_.size() && text_[pos_].isDigit())
                Advance();
        }
        const QString digits = text_.mid(start, pos_ - start);
        token.kind = Tok::Number;
        token.text = digits;
        const double number = digits.toDouble();
        // Whole literals up to 2147483647 keep a whole type; 2147483648 and anything with a dot or
        // exponent, even 3.0, become a Double. The comparison is done first so that toLongLong
        // gets only numbers that fit.
        if (!real && number <= 2147483647.0)
            token.value = Value::Whole(digits.toLongLong());
        else
            token.value = Value::Double(number);
    }

    // Held by reference, so the text has to outlive the Lexer.
    const QString& text_;
    int pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

// Recursive descent over the token vector: each parsing method starts at the current token and
// leaves the position behind what it has read. One Parser serves one parse, since the position
// only moves forward.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::shared_ptr<Program> Script()
    {
        program_ = std::make_shared<Program>();
        SkipEnds();
        // Option Explicit is taken only here, in front of everything else; Statement refuses the
        // word anywhere later with 1002.
        if (IsWord("OPTION")) {
            Next();
            ExpectWord("EXPLICIT", 1002);
            program_->optionExplicit = true;
            EndStatement();
            SkipEnds();
        }
        scopes_.assign(1, Scope());
        while (Current().kind != Tok::EndOfText) {
            // Declarations are told apart by looking ahead, because Public and Private also start
            // plain variable and constant statements.
            if (StartsProcedureOrClass()) {
                TopLevelDeclaration();
            } else {
                auto stmt = Statement();
                if (stmt)
                    program_->body.push_back(std::move(stmt));
                EndStatement();
            }
            SkipEnds();
        }
        for (auto& proc : program_->procedures)
            proc->optionExplicit = program_->optionExplicit;
        for (auto& cls : program_->classes)
            for (auto& proc : cls->procedures)
                proc->optionExplicit = program_->optionExplicit;
        return program_;
    }

    std::shared_ptr<Program> ExpressionOnly()
    {
        program_ = std::make_shared<Program>();
        SkipEnds();
        auto stmt = std::make_unique<Stmt>();
        // The expression rides in the value of a statement of kind Nothing, so a caller finds it
        // in the first statement of the body. Empty lines around it are allowed, a second
        // statement is not.
        stmt->kind = Stmt::Kind::Nothing;
        stmt->line = Current().line;
        stmt->column = Current().column;
        stmt->value = Expression();
        SkipEnds();
        if (Current().kind != Tok::EndOfText)
            Fail(1025);
        program_->body.push_back(std::move(stmt));
        return program_;
    }

private:
    const Token& Current() const { return tokens_[index_]; }
    // Looking beyond the end gives the last token, EndOfText, so lookahead needs no check by the
    // callers.
    const Token& Ahead(std::size_t n) const { return tokens_[std::min(index_ + n, tokens_.size() - 1)]; }
    // Returns the token just passed and moves on, except on the last one, where it stays, so that
    // index_ remains valid. The reference stays good since tokens_ is not changed after
    // construction.
    const Token& Next() { return tokens_[index_ < tokens_.size() - 1 ? index_++ : index_]; }
    bool IsWord(const char* word) const
    {
        return Current().kind == Tok::Name && Current().upper == QLatin1String(word);
    }
    bool IsWordAt(std::size_t n, const char* word) const
    {
        return Ahead(n).kind == Tok::Name && Ahead(n).upper == QLatin1String(word);
    }
    bool IsSymbol(const char* symbol) const
    {
        return Current().kind == Tok::Symbol && Current().text == QLatin1String(symbol);
    }
    bool AcceptWord(const char* word)
    {
        if (!IsWord(word))
            return false;
        Next();
        return true;
    }
    bool AcceptSymbol(const char* symbol)
    {
        if (!IsSymbol(symbol))
            return false;
        Next();
        return true;
    }
    [[noreturn]] void Fail(int number) const { CompileError(number, Current().line, Current().column); }
    void ExpectWord(const char* word, int number)
    {
        if (!AcceptWord(word))
            Fail(number);
    }
    void ExpectSymbol(const char* symbol, int number)
    {
        if (!AcceptSymbol(symbol))
            Fail(number);
    }
    bool AtEnd() const { return Current().kind == Tok::EndOfStatement || Current().kind == Tok::EndOfText; }
    void EndStatement()
    {
        // The end of the text is as good as a separator but is not consumed, so that callers still
        // see it. Anything else left on the line is refused with 1025.
        if (Current().kind == Tok::EndOfText)
            return;
        if (Current().kind != Tok::EndOfStatement)
            Fail(1025);
        Next();
    }
    void SkipEnds()
    {
        while (Current().kind == Tok::EndOfStatement)
            Next();
    }
    // Each step down into a nested statement or expression: refused with error 28 before the stack runs out.
    void CheckDepth() const
    {
        if (StackNearlyFull())
            Fail(28);
    }

    // The names a scope declares (the script's or a procedure's): a second declaration is refused, and a
    // procedure's Dim names are local from its start.
    struct Scope {
        QSet<QString> names;
        // Null for the script's own scope. For a procedure it points into the Procedure being
        // parsed, and the scope is popped before that object is handed on.
        std::vector<QString>* locals = nullptr;
    };
    void Declare(const QString& name, const Token& at, bool isDim)
    {
        Scope& scope = scopes_.back();
        if (scope.names.contains(name))
            CompileError(1041, at.line, at.column);
        scope.names.insert(name);
        // Names of constants, parameters, procedures and classes only block a second declaration;
        // Dim names are listed as locals too, and only inside a procedure.
        if (isDim && scope.locals)
            scope.locals->push_back(name);
    }

    // Deeper expressions than this are refused: evaluating and freeing one follows its height.
    static constexpr int maxExpressionHeight = 4000;
    // Has to be called once the children are in place, as the height is one more than the tallest
    // of them. A chain like 1 + 1 + 1 grows in the loop of Level without deeper recursion, so
    // CheckDepth does not notice it; the height does, at one step per operator.
    ExprPtr Measured(ExprPtr expr) const
    {
        int height = 0;
        if (expr->left)
            height = expr->left->height;
        if (expr->right)
            height = std::max(height, expr->right->height);
        for (const auto& argument : expr->arguments)
            height = std::max(height, argument->height);
        expr->height = height + 1;
        if (expr->height > maxExpressionHeight)
            CompileError(28, expr->line, expr->column);
        return expr;
    }

public:
    // Expects the word in upper case. Words with a meaning in one place only, such as Preserve,
    // Error or Resume, are not in the set and so remain usable as names.
    static bool IsReserved(const QString& upper)
    {
        static const QSet<QString> words{
            QStringLiteral("AND"),   QStringLiteral("CALL"),   QStringLiteral("CASE"),     QStringLiteral("CLASS"),
            QStringLiteral("CONST"), QStringLiteral("DIM"),    QStringLiteral("DO"),       QStringLiteral("EACH"),
            QStringLiteral("ELSE"),  QStringLiteral("ELSEIF"), QStringLiteral("END"),      QStringLiteral("EQV"),
            QStringLiteral("EXIT"),  QStringLiteral("FOR"),    QStringLiteral("FUNCTION"), QStringLiteral("IF"),
            QStringLiteral("IMP"),   QStringLiteral("IN"),     QStringLiteral("IS"),       QStringLiteral("LOOP"),
            QStringLiteral("MOD"),   QStringLiteral("NEW"),    QStringLiteral("NEXT"),     QStringLiteral("NOT"),
            QStringLiteral("ON"),    QStringLiteral("OR"),     QStringLiteral("PRIVATE"),  QStringLiteral("PUBLIC"),
            QStringLiteral("REDIM"), QStringLiteral("SELECT"), QStringLiteral("SET"),      QStringLiteral("SUB"),
            QStringLiteral("THEN"),  QStringLiteral("TO"),     QStringLiteral("UNTIL"),    QStringLiteral("WEND"),
            QStringLiteral("WHILE"), QStringLiteral("WITH"),   QStringLiteral("XOR"),      QStringLiteral("OPTION"),
            QStringLiteral("ERASE"), QStringLiteral("LET"),    QStringLiteral("GET"),      QStringLiteral("STEP")};
        return words.contains(upper);
    }

private:
    QString Identifier(QString* written = nullptr)
    {
        if (Current().kind != Tok::Name)
            Fail(1010);
        if (written)
            *written = Current().text;
        return Next().upper;
    }
    // A member name after "." may be any word, reserved or not.
    QString MemberName(QString* written)
    {
        if (Current().kind != Tok::Name)
            Fail(1010);
        *written = Current().text;
        return Next().upper;
    }

    bool StartsProcedureOrClass() const
    {
        // Only looks, consumes nothing. `Public Default Function` is recognised at its third word;
        // `Private x` fails the test at the second word and is left to Statement.
        std::size_t n = 0;
        if (IsWordAt(0, "PUBLIC") || IsWordAt(0, "PRIVATE"))
            n = IsWordAt(1, "DEFAULT") ? 2 : 1;
        return IsWordAt(n, "SUB") || IsWordAt(n, "FUNCTION") || IsWordAt(n, "PROPERTY") ||
               (n == 0 && IsWordAt(0, "CLASS"));
    }

    void TopLevelDeclaration()
    {
        if (AcceptWord("CLASS")) {
            const Token at = Current();
            program_->classes.push_back(ClassDeclaration());
            Declare(program_->classes.back()->name, at, false);
            return;
        }
        bool isPublic = true;
        bool isDefault = false;
        if (AcceptWord("PRIVATE"))
            isPublic = false;
        else
            AcceptWord("PUBLIC");
        if (AcceptWord("DEFAULT"))
            isDefault = true;
        if (IsWord("PROPERTY"))
            Fail(1048);
        // The current word is Sub or Function, so the next token is the name. It is declared after
        // the body, once ProcedureDeclaration has popped its own scope, so it lands in the
        // script's scope.
        const Token at = Ahead(1);
        program_->procedures.push_back(ProcedureDeclaration(isPublic, isDefault));
        Declare(program_->procedures.back()->name, at, false);
    }

    std::shared_ptr<ClassDef> ClassDeclaration()
    {
        auto cls = std::make_shared<ClassDef>();
        cls->name = Identifier(&cls->written);
        EndStatement();
        SkipEnds();
        bool haveDefault = false;
        QSet<QString> fieldNames;
        // Members are read until the word End; an End Sub and the like are consumed by
        // ProcedureDeclaration, so an End seen here has to be the class's own.
        while (!IsWord("END")) {
            if (Current().kind == Tok::EndOfText)
                Fail(1047);
            bool isPublic = true;
            bool isDefault = false;
            bool modifier = false;
            if (AcceptWord("PRIVATE")) {
                isPublic = false;
                modifier = true;
            } else if (AcceptWord("PUBLIC")) {
                modifier = true;
            }
            if (AcceptWord("DEFAULT")) {
                if (!isPublic)
                    Fail(1057);
                isDefault = true;
            }
            if (IsWord("SUB") || IsWord("FUNCTION") || IsWord("PROPERTY")) {
                if (isDefault && haveDefault)
                    Fail(1052);
                haveDefault = haveDefault || isDefault;
                cls->procedures.push_back(ProcedureDeclaration(isPublic, isDefault));
            } else if (modifier || AcceptWord("DIM")) {
                do {
                    ClassField field;
                    field.isPublic = isPublic;
                    const Token at = Current();
                    field.name = Identifier();
                    if (fieldNames.contains(field.name))
                        CompileError(1041, at.line, at.column);
                    fieldNames.insert(field.name);
                    if (AcceptSymbol("(")) {
                        field.isArray = true;
                        if (!IsSymbol(")")) {
                            do {
                                // Bounds of a field are literal numbers, not expressions, unlike
                                // those of Dim in Statement; `Private a()` leaves the list empty.
                                // The cap keeps large numbers within the range of the cast to int.
                                if (Current().kind != Tok::Number || Current().value.ToDouble() > 100000000)
                                    Fail(1026);
                                field.bounds.push_back(static_cast<int>(Next().value.ToLong()));
                            } while (AcceptSymbol(","));
                        }
                        ExpectSymbol(")", 1006);
                    }
                    cls->fields.push_back(field);
                } while (AcceptSymbol(","));
                EndStatement();
            } else {
                Fail(1024);
            }
            SkipEnds();
        }
        Next();
        ExpectWord("CLASS", 1047);
        return cls;
    }

    std::shared_ptr<Procedure> ProcedureDeclaration(bool isPublic, bool isDefault)
    {
        auto proc = std::make_shared<Procedure>();
        proc->isPublic = isPublic;
        proc->isDefault = isDefault;
        proc->line = Current().line;
        const char* endWord = "SUB";
        if (AcceptWord("SUB")) {
            proc->kind = Procedure::Kind::Sub;
        } else if (AcceptWord("FUNCTION")) {
            proc->kind = Procedure::Kind::Function;
            endWord = "FUNCTION";
        } else {
            ExpectWord("PROPERTY", 1050);
            endWord = "PROPERTY";
            if (AcceptWord("GET"))
                proc->kind = Procedure::Kind::PropertyGet;
            else if (AcceptWord("LET"))
                proc->kind = Procedure::Kind::PropertyLet;
            else if (AcceptWord("SET"))
                proc->kind = Procedure::Kind::PropertySet;
            else
                Fail(1049);
        }
        proc->name = Identifier(&proc->written);
        // From here on declarations go to the procedure: parameters first, so that a Dim of the
        // same name in the body is refused with 1041. The scope must be popped again before the
        // method returns.
        scopes_.push_back(Scope{{}, &proc->locals});
        if (AcceptSymbol("(")) {
            if (!IsSymbol(")")) {
                do {
                    Parameter parameter;
                    if (AcceptWord("BYVAL"))
                        parameter.byRef = false;
                    else
                        AcceptWord("BYREF");
                    const Token at = Current();
                    parameter.name = Identifier();
                    Declare(parameter.name, at, false);
                    if (AcceptSymbol("("))
                        ExpectSymbol(")", 1006);
                    proc->parameters.push_back(parameter);
                } while (AcceptSymbol(","));
            }
            ExpectSymbol(")", 1006);
        }
        if ((proc->name == QLatin1String("CLASS_INITIALIZE") || proc->name == QLatin1String("CLASS_TERMINATE")) &&
            !proc->parameters.empty())
            Fail(1053);
        // Both words are tested, so a stray End If does not close the procedure but fails in
        // Statement. BlockUntil leaves the closing words unread, hence the two Next calls below.
        proc->body = BlockUntil([&] { return IsWord("END") && IsWordAt(1, endWord); });
        scopes_.pop_back();
        Next();
        Next();
        return proc;
    }

    // Reads the statements of a body up to the words that close it, which stay unread because the
    // caller may have to tell Else from End If. The heading's own line must end first, by a line
    // feed or a colon; a text that ends before the closing words gives 1014.
    template <typename Stop>
    Block BlockUntil(Stop stop)
    {
        Block block;
        EndStatement();
        for (;;) {
            SkipEnds();
            if (Current().kind == Tok::EndOfText || stop())
                break;
            auto stmt = Statement();
            if (stmt)
                block.push_back(std::move(stmt));
            // The closing words may follow an assignment directly on the same line, as in `x = x +
            // 1 Loop`, so they are tried before a separator is demanded.
            if (stop())
                break;
            EndStatement();
        }
        if (Current().kind == Tok::EndOfText)
            Fail(1014);
        return block;
    }

    std::unique_ptr<Stmt> Make(Stmt::Kind kind, const Token& at)
    {
        auto stmt = std::make_unique<Stmt>();
        stmt->kind = kind;
        stmt->line = at.line;
        stmt->column = at.column;
        return stmt;
    }

    std::unique_ptr<Stmt> ConstStatement(const Token& at)
    {
        ExpectWord("CONST", 1024);
        auto stmt = Make(Stmt::Kind::Const, at);
        do {
            const Token nameAt = Current();
            QString name = Identifier();
            Declare(name, nameAt, false);
            ExpectSymbol("=", 1011);
            stmt->constants.emplace_back(name, Expression());
        } while (AcceptSymbol(","));
        return stmt;
    }

    std::unique_ptr<Stmt> Statement()
    {
        CheckDepth();
        const Token at = Current();
        if (at.kind != Tok::Name && !IsSymbol("."))
            Fail(1024);
        const QString word = at.kind == Tok::Name ? at.upper : QString();
        // Has to come before the next test, which would take Public and Private for a Dim and
        // Const for a variable name.
        if ((word == QLatin1String("PUBLIC") || word == QLatin1String("PRIVATE")) && IsWordAt(1, "CONST")) {
            Next();
            return ConstStatement(at);
        }
        if (word == QLatin1String("DIM") || word == QLatin1String("PUBLIC") || word == QLatin1String("PRIVATE")) {
            Next();
            auto stmt = Make(Stmt::Kind::Dim, at);
            do {
                DimItem item;
                const Token nameAt = Current();
                item.name = Identifier();
                Declare(item.name, nameAt, true);
                if (AcceptSymbol("(")) {
                    item.isArray = true;
                    if (!IsSymbol(")")) {
                        do
                            item.bounds.push_back(Expression());
                        while (AcceptSymbol(","));
                    }
                    ExpectSymbol(")", 1006);
                }
                stmt->dims.push_back(std::move(item));
            } while (AcceptSymbol(","));
            return stmt;
        }
        if (word == QLatin1String("REDIM")) {
            Next();
            auto stmt = Make(Stmt::Kind::ReDim, at);
            stmt->preserve = AcceptWord("PRESERVE");
            // ReDim does not call Declare, since it may name an array that already exists. The
            // parentheses with at least one bound are required.
            do {
                DimItem item;
                item.name = Identifier();
                item.isArray = true;
                ExpectSymbol("(", 1005);
                do
                    item.bounds.push_back(Expression());
                while (AcceptSymbol(","));
                ExpectSymbol(")", 1006);
                stmt->dims.push_back(std::move(item));
            } while (AcceptSymbol(","));
            return stmt;
        }
        if (word == QLatin1String("ERASE")) {
            Next();
            auto stmt = Make(Stmt::Kind::Erase, at);
            stmt->variable = Identifier();
            return stmt;
        }
        if (word == QLatin1String("CONST"))
            return ConstStatement(at);
        if (word == QLatin1String("IF"))
            return IfStatement();
        if (word == QLatin1String("SELECT"))
            return SelectStatement();
        if (word == QLatin1String("FOR"))
            return ForStatement();
        if (word == QLatin1String("DO")) {
            Next();
            auto stmt = Make(Stmt::Kind::Do, at);
            // The condition may stand after Do or after Loop but not at both ends: once value is
            // set, a While after Loop is left unread and refused as text behind the statement.
            // With neither, value stays null.
            if (IsWord("WHILE") || IsWord("UNTIL")) {
                stmt->until = IsWord("UNTIL");
                Next();
                stmt->value = Expression();
            }
            stmt->body = BlockUntil([&] { return IsWord("LOOP"); });
            Next();
            if (!stmt->value && (IsWord("WHILE") || IsWord("UNTIL"))) {
                stmt->until = IsWord("UNTIL");
                Next();
                stmt->conditionFirst = false;
                stmt->value = Expression();
            }
            return stmt;
        }
        if (word == QLatin1String("WHILE")) {
            Next();
            auto stmt = Make(Stmt::Kind::While, at);
            stmt->value = Expression();
            stmt->body = BlockUntil([&] { return IsWord("WEND"); });
            Next();
            return stmt;
        }
        if (word == QLatin1String("EXIT")) {
            Next();
            auto stmt = Make(Stmt::Kind::Exit, at);
            if (AcceptWord("DO"))
                stmt->exitKind = Stmt::ExitKind::Do;
            else if (AcceptWord("FOR"))
                stmt->exitKind = Stmt::ExitKind::For;
            else if (AcceptWord("SUB"))
                stmt->exitKind = Stmt::ExitKind::Sub;
            else if (AcceptWord("FUNCTION"))
                stmt->exitKind = Stmt::ExitKind::Function;
            else if (AcceptWord("PROPERTY"))
                stmt->exitKind = Stmt::ExitKind::Property;
            else
                Fail(1002);
            return stmt;
        }
        if (word == QLatin1String("WITH")) {
            Next();
            auto stmt = Make(Stmt::Kind::With, at);
            stmt->value = Expression();
            stmt->body = BlockUntil([&] { return IsWord("END") && IsWordAt(1, "WITH"); });
            Next();
            Next();
            return stmt;
        }
        if (word == QLatin1String("ON")) {
            Next();
            ExpectWord("ERROR", 1002);
            if (AcceptWord("RESUME")) {
                ExpectWord("NEXT", 1002);
                return Make(Stmt::Kind::OnErrorResumeNext, at);
            }
            ExpectWord("GOTO", 1002);
            if (Current().kind != Tok::Number || Current().value.ToLong() != 0)
                Fail(1002);
            Next();
            return Make(Stmt::Kind::OnErrorGoto0, at);
        }
        if (word == QLatin1String("STOP")) {
            Next();
            return Make(Stmt::Kind::Nothing, at);
        }
        if (word == QLatin1String("OPTION"))
            Fail(1002);
        if (word == QLatin1String("SET")) {
            Next();
            auto stmt = Make(Stmt::Kind::Set, at);
            // The target is read with Postfix and not Expression, which would swallow the = as a
            // comparison.
            stmt->target = Postfix();
            ExpectSymbol("=", 1011);
            stmt->value = Expression();
            return stmt;
        }
        if (word == QLatin1String("CALL")) {
            Next();
            auto stmt = Make(Stmt::Kind::Call, at);
            stmt->target = Postfix();
            return stmt;
        }
        if (!word.isEmpty() && IsReserved(word))
            Fail(1024);
        ExprPtr target = Postfix();
        // The first = after the target assigns, those inside the value compare: x = y = 2 stores
        // the result of y = 2 in x.
        if (AcceptSymbol("=")) {
            auto stmt = Make(Stmt::Kind::Assign, at);
            stmt->target = std::move(target);
            stmt->value = Expression();
            return stmt;
        }
        auto stmt = Make(Stmt::Kind::Call, at);
        // Without Call, parentheses around arguments are those of expressions: `f (x)` passes x by value.
        if (target->hasArguments) {
            // Postfix has already taken `(x)` as an argument list, so each argument gets its Paren
            // node back after the fact. An omitted one has no value to wrap and stays Missing.
            for (auto& argument : target->arguments) {
                if (argument->kind == Expr::Kind::Missing)
                    continue;
                auto paren = std::make_unique<Expr>();
                paren->kind = Expr::Kind::Paren;
                paren->line = argument->line;
                paren->column = argument->column;
                paren->left = std::move(argument);
                argument = std::move(paren);
            }
            if (AtEnd()) {
                // `s(a, b)` as a statement: the parentheses of a call need Call.
                if (target->arguments.size() > 1)
                    CompileError(1044, at.line, at.column);
                stmt->target = std::move(target);
                return stmt;
            }
            // More text follows the closing parenthesis. With exactly one argument the parentheses
            // can still be the start of an expression; a list such as `f (a, b) + 1` cannot.
            if (target->arguments.size() != 1)
                Fail(1025);
            // `f (a) + 1, b`: the parenthesised text was the start of the first argument.
            ExprPtr first = std::move(target->arguments[0]);
            // For `f (a) + 1, b` the node for (a) is moved out, ContinueExpression makes it the
            // left side of + 1, and the sum goes back as the first argument before b is read. In
            // `f (a), b` nothing continues it and it returns unchanged.
            target->arguments.clear();
            target->hasArguments = false;
            first = ContinueExpression(std::move(first));
            target->hasArguments = true;
            target->arguments.push_back(std::move(first));
            while (AcceptSymbol(","))
                target->arguments.push_back(Argument());
        } else if (!AtEnd()) {
            target->hasArguments = true;
            do
                target->arguments.push_back(Argument());
            while (AcceptSymbol(","));
        }
        if (!AtEnd())
            Fail(1025);
        stmt->target = std::move(target);
        return stmt;
    }

    ExprPtr Argument()
    {
        // An omitted argument becomes a node of its own so that the later ones keep their
        // positions: `f(a,,b)` has three, the middle one Missing.
        if (IsSymbol(",") || IsSymbol(")") || AtEnd()) {
            auto missing = std::make_unique<Expr>();
            missing->kind = Expr::Kind::Missing;
            missing->line = Current().line;
            missing->column = Current().column;
            return missing;
        }
        return Expression();
    }

    std::unique_ptr<Stmt> IfStatement()
    {
        const Token at = Next();
        auto stmt = Make(Stmt::Kind::If, at);
        ExprPtr condition = Expression();
        ExpectWord("THEN", 1017);
        // What follows Then selects the form: a line feed opens a block that needs End If, while a
        // statement or a colon on the same line makes it a one-line If.
        if (Current().kind != Tok::EndOfStatement || Current().text == QLatin1String(":")) {
            if (Current().kind == Tok::EndOfStatement)
                Next();
            // One line: statements up to the line's end, an Else part optional.
            Block thenBody;
            Block elseBody;
            Block* into = &thenBody;
            // The colon and the line feed share a kind, so the text is compared. The line feed
            // stays unread for the caller to end the statement with. When an If is nested on the
            // same line, the inner loop meets an Else first, so the Else belongs to the inner If.
            while (Current().kind != Tok::EndOfText && Current().text != QLatin1String("\n")) {
                if (Current().kind == Tok::EndOfStatement) {
                    Next();
                    continue;
                }
                if (AcceptWord("ELSE")) {
                    into = &elseBody;
                    continue;
                }
                if (IsWord("END") && IsWordAt(1, "IF")) {
                    Next();
                    Next();
                    break;
                }
                auto inner = Statement();
                if (inner)
                    into->push_back(std::move(inner));
                if (!AtEnd() && !IsWord("ELSE"))
                    Fail(1025);
            }
            stmt->branches.emplace_back(std::move(condition), std::move(thenBody));
            stmt->elseBody = std::move(elseBody);
            return stmt;
        }
        // Shared by the Then and ElseIf bodies, as both may be followed by another branch. The
        // Else body uses a stricter test of its own, so an ElseIf after Else is refused by
        // Statement as a reserved word.
        auto stop = [&] { return IsWord("ELSEIF") || IsWord("ELSE") || (IsWord("END") && IsWordAt(1, "IF")); };
        stmt->branches.emplace_back(std::move(condition), BlockUntil(stop));
        for (;;) {
            if (AcceptWord("ELSEIF")) {
                ExprPtr next = Expression();
                ExpectWord("THEN", 1017);
                stmt->branches.emplace_back(std::move(next), BlockUntil(stop));
            } else if (AcceptWord("ELSE")) {
                stmt->elseBody = BlockUntil([&] { return IsWord("END") && IsWordAt(1, "IF"); });
            } else {
                break;
            }
        }
        if (!(IsWord("END") && IsWordAt(1, "IF")))
            Fail(1012);
        Next();
        Next();
        return stmt;
    }

    std::unique_ptr<Stmt> SelectStatement()
    {
        const Token at = Next();
        ExpectWord("CASE", 1021);
        auto stmt = Make(Stmt::Kind::Select, at);
        stmt->value = Expression();
        EndStatement();
        SkipEnds();
        while (AcceptWord("CASE")) {
            CaseClause clause;
            // Case Else ends the list: its body runs to End Select, and a Case behind it is
            // refused by Statement.
            if (AcceptWord("ELSE")) {
                clause.body = BlockUntil([&] { return IsWord("END") && IsWordAt(1, "SELECT"); });
                stmt->elseBody = std::move(clause.body);
                break;
            }
            do
                clause.values.push_back(Expression());
            while (AcceptSymbol(","));
            clause.body = BlockUntil([&] { return IsWord("CASE") || (IsWord("END") && IsWordAt(1, "SELECT")); });
            stmt->cases.push_back(std::move(clause));
        }
        if (!(IsWord("END") && IsWordAt(1, "SELECT")))
            Fail(1022);
        Next();
        Next();
        return stmt;
    }

    std::unique_ptr<Stmt> ForStatement()
    {
        const Token at = Next();
        if (AcceptWord("EACH")) {
            auto stmt = Make(Stmt::Kind::ForEach, at);
            stmt->variable = Identifier();
            ExpectWord("IN", 1046);
            stmt->value = Expression();
            // Next closes the loop without a name; in `Next i` the i is left over and refused as
            // text after the statement.
            stmt->body = BlockUntil([&] { return IsWord("NEXT"); });
            Next();
            return stmt;
        }
        auto stmt = Make(Stmt::Kind::For, at);
        stmt->variable = Identifier();
        ExpectSymbol("=", 1011);
        stmt->from = Expression();
        ExpectWord("TO", 1013);
        stmt->to = Expression();
        // Without the word, step stays null; no literal 1 is put in its place.
        if (AcceptWord("STEP"))
            stmt->step = Expression();
        stmt->body = BlockUntil([&] { return IsWord("NEXT"); });
        Next();
        return stmt;
    }

    // Expressions, from the weakest operator to the strongest.
    ExprPtr Binary(Operator op, ExprPtr left, ExprPtr right, const Token& at)
    {
        auto expr = std::make_unique<Expr>();
        expr->kind = Expr::Kind::Binary;
        expr->op = op;
        expr->line = at.line;
        expr->column = at.column;
        expr->left = std::move(left);
        expr->right = std::move(right);
        return Measured(std::move(expr));
    }

    ExprPtr Expression()
    {
        CheckDepth();
        return Level(0);
    }

    // Carries on an expression whose first operand is already parsed, at every level of precedence.
    ExprPtr ContinueExpression(ExprPtr first)
    {
        // Power picks the parked operand up instead of reading one, since the way down the levels
        // ends there. The first Power reached takes it, before any further token is read, and
        // leaves pending_ empty for nested expressions.
        pending_ = std::move(first);
        return Expression();
    }

    // The binary operators from the loosest to the tightest binding, each level left-associative; a word is an
    // operator written in letters (And, Mod), a symbol one written in signs. Not stands between And and the
    // comparisons; below the last level come "^" and, binding tighter still, the signs (-3 ^ 2 is 9).
    struct LevelOperator {
        const char* text;
        bool word;
        Operator op;
    };
    static const std::vector<std::vector<LevelOperator>>& Levels()
    {
        static const std::vector<std::vector<LevelOperator>> levels = {
            {{"IMP", true, Operator::Imp}},
            {{"EQV", true, Operator::Eqv}},
            {{"XOR", true, Operator::Xor}},
            {{"OR", true, Operator::Or}},
            {{"AND", true, Operator::And}},
            {{"=", false, Operator::Equal},
             {"<>", false, Operator::NotEqual},
             {"<", false, Operator::Less},
             {">", false, Operator::Greater},
             {"<=", false, Operator::LessEqual},
             {">=", false, Operator::GreaterEqual},
             {"IS", true, Operator::Is}},
            {{"&", false, Operator::Concat}},
            {{"+", false, Operator::Add}, {"-", false, Operator::Subtract}},
            {{"MOD", true, Operator::Mod}},
            {{"\\", false, Operator::IntDivide}},
            {{"*", false, Operator::Multiply}, {"/", false, Operator::Divide}},
        };
        return levels;
    }
    // These two repeat the positions of the And row and the comparison row in Levels, so inserting
    // or removing a row above them has to change them too.
    static constexpr std::size_t AndLevel = 4;
    static constexpr std::size_t ComparisonLevel = 5;

    // The operand of a level: Not after And, a power after the last level, else the next level.
    ExprPtr Operand(std::size_t level)
    {
        // Placing Not between And and the comparisons gives `Not a = b And c` the meaning (Not (a
        // = b)) And c.
        if (level == AndLevel)
            return Not();
        if (level + 1 == Levels().size())
            return Power();
        return Level(level + 1);
    }
    ExprPtr Level(std::size_t level)
    {
        // Reads one operand and then folds in operators of this level for as long as they come.
        // For 10 - 4 - 3 the left side grows from 10 to 10 - 4 to (10 - 4) - 3, which is 3. An
        // operator of a looser level ends the loop and is picked up by a caller further out.
        auto left = Operand(level);
        for (;;) {
            const LevelOperator* found = nullptr;
            for (const LevelOperator& candidate : Levels()[level])
                if (candidate.word ? IsWord(candidate.text) : IsSymbol(candidate.text)) {
                    found = &candidate;
                    break;
                }
            if (!found)
                return left;
            const Token at = Next();
            left = Binary(found->op, std::move(left), Operand(level), at);
        }
    }
    ExprPtr Not()
    {
        // A parked operand means the start of this expression is already read, so a Not found now
        // stands after it and cannot be a prefix. Repeated Not makes the method call itself, which
        // is why it checks the depth.
        if (!pending_ && IsWord("NOT")) {
            CheckDepth();
            const Token at = Next();
            auto expr = std::make_unique<Expr>();
            expr->kind = Expr::Kind::Unary;
            expr->op = Operator::Not;
            expr->line = at.line;
            expr->column = at.column;
            expr->left = Not();
            return Measured(std::move(expr));
        }
        return Level(ComparisonLevel);
    }
    // Powers group from the left: 2 ^ 3 ^ 2 is 64.
    ExprPtr Power()
    {
        // Both sides come from Signed, so 2 ^ -1 works and a sign belongs to its number before the
        // power is taken.
        auto left = pending_ ? std::move(pending_) : Signed();
        while (IsSymbol("^")) {
            const Token at = Next();
            left = Binary(Operator::Power, std::move(left), Signed(), at);
        }
        return left;
    }
    ExprPtr Signed()
    {
        if (!IsSymbol("-") && !IsSymbol("+"))
            return Postfix();
        CheckDepth();
        const Token at = Next();
        auto operand = Signed();
        if (at.text == QLatin1String("+"))
            return operand;
        auto expr = std::make_unique<Expr>();
        expr->kind = Expr::Kind::Unary;
        expr->op = Operator::Negate;
        expr->line = at.line;
        expr->column = at.column;
        expr->left = std::move(operand);
        return Measured(std::move(expr));
    }

    ExprPtr Postfix()
    {
        const Token at = Current();
        auto expr = std::make_unique<Expr>();
        expr->line = at.line;
        expr->column = at.column;
        // A literal returns at once, as does a parenthesised expression below, so a dot or
        // parenthesis after it is not read as a member access or an argument list.
        if (at.kind == Tok::Number || at.kind == Tok::Text || at.kind == Tok::Date) {
            Next();
            expr->kind = Expr::Kind::Literal;
            expr->literal = at.value;
            return expr;
        }
        if (IsSymbol("(")) {
            Next();
            expr->kind = Expr::Kind::Paren;
            expr->left = Expression();
            ExpectSymbol(")", 1006);
            return Measured(std::move(expr));
        }
        if (IsSymbol(".")) {
            // `.Name` inside With: a member of the With object.
            Next();
            expr->kind = Expr::Kind::WithObject;
            auto member = std::make_unique<Expr>();
            member->kind = Expr::Kind::Member;
            member->line = at.line;
            member->column = at.column;
            member->name = MemberName(&member->written);
            member->left = std::move(expr);
            expr = std::move(member);
        } else if (at.kind == Tok::Name) {
            Next();
            const QString& word = at.upper;
            if (word == QLatin1String("TRUE") || word == QLatin1String("FALSE")) {
                expr->kind = Expr::Kind::Literal;
                expr->literal = Value::Boolean(word == QLatin1String("TRUE"));
                return expr;
            }
            if (word == QLatin1String("NULL")) {
                expr->kind = Expr::Kind::Literal;
                expr->literal = Value::Null();
                return expr;
            }
            if (word == QLatin1String("EMPTY")) {
                expr->kind = Expr::Kind::Literal;
                return expr;
            }
            if (word == QLatin1String("NOTHING")) {
                expr->kind = Expr::Kind::Literal;
                expr->literal = Value::Object(nullptr);
                return expr;
            }
            if (word == QLatin1String("NEW")) {
                expr->kind = Expr::Kind::New;
                expr->name = Identifier(&expr->written);
                return expr;
            }
            if (word == QLatin1String("ME")) {
                expr->kind = Expr::Kind::Me;
            } else {
                if (IsReserved(word))
                    CompileError(1023, at.line, at.column);
                expr->kind = Expr::Kind::Name;
                expr->name = word;
                expr->written = at.text;
            }
        } else {
            Fail(1023);
        }
        for (;;) {
            // A node takes one argument list; a second one goes to the last branch of the loop. Me
            // takes none.
            if (IsSymbol("(") && !expr->hasArguments && expr->kind != Expr::Kind::Me) {
                Next();
                expr->hasArguments = true;
                if (!IsSymbol(")")) {
                    do
                        expr->arguments.push_back(Argument());
                    while (AcceptSymbol(","));
                }
                ExpectSymbol(")", 1006);
                expr = Measured(std::move(expr));
                continue;
            }
            if (IsSymbol(".") && !Current().spaceBefore) {
                const Token dot = Next();
                auto member = std::make_unique<Expr>();
                member->kind = Expr::Kind::Member;
                member->line = dot.line;
                member->column = dot.column;
                member->name = MemberName(&member->written);
                member->left = std::move(expr);
                expr = Measured(std::move(member));
                continue;
            }
            if (IsSymbol("(") && expr->hasArguments) {
                // a(1)(2): the result indexed again
                auto outer = std::make_unique<Expr>();
                // Reads no token: it wraps a(1) in a Member without a name, and as this new node
                // has no arguments yet, the next turn of the loop reads (2) into it.
                outer->kind = Expr::Kind::Member;
                outer->line = Current().line;
                outer->column = Current().column;
                outer->left = std::move(expr);
                expr = Measured(std::move(outer));
                continue;
            }
            break;
        }
        return expr;
    }

    std::vector<Token> tokens_;
    std::size_t index_ = 0;
    std::shared_ptr<Program> program_;
    ExprPtr pending_;
    // The last entry is the scope being parsed. It starts with one so that back() is valid even
    // when Script has not set it up.
    std::vector<Scope> scopes_ = std::vector<Scope>(1);
};

} // namespace

bool IsIdentifier(const QString& name)
{
    // Stricter than the Lexer, which also lets a name begin with an underscore.
    if (name.isEmpty() || !name[0].isLetter())
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    const QString upper = name.toUpper();
    // Rem is not in the reserved set because the Lexer drops it as a comment before the Parser
    // could see it, so it is tested on its own.
    return upper != QLatin1String("REM") && !Parser::IsReserved(upper);
}

std::shared_ptr<Program> ParseScript(const QString& text, bool expression)
{
    // The Lexer is a temporary that refers to text and is gone once Run has returned its tokens.
    // As it reads all of the text first, a bad character on the last line is reported before a
    // grammar error on the first.
    Parser parser(Lexer(text).Run());
    return expression ? parser.ExpressionOnly() : parser.Script();
}

} // namespace scripting
