// The formula parser (recursive descent over a small grammar) and its evaluator with a per-change cache.
#include "reports/sheet/formula.h"

#include "reports/sheet/workbook.h"

#include <QHash>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace reports::sheet {

namespace {

struct Node;
using NodePtr = std::shared_ptr<const Node>;

// One struct serves the whole syntax tree, and `type` tells which fields count. Nodes are handed
// out as const because the cache shares them between evaluations.
struct Node {
    enum class Type { Number, Text, Bool, Ref, Range, Negate, Percent, Binary, Call };
    Type type = Type::Number;
    double number = 0;
    QString text; // a text literal, an operator or a function name
    // A Ref has both corners equal; a Range keeps the smaller row and column in the first corner.
    // Rows and columns count from 1.
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    // The operands: one for Negate and Percent, two for Binary, the arguments in order for Call.
    std::vector<NodePtr> args;
};

// Bounds the parser's recursion, and with it the depth of the tree that Eval walks.
constexpr int MaxDepth = 100;
// Cells that refer to cells in a chain longer than this give "#REF!", so that no chain exhausts the stack.
constexpr std::size_t MaxChain = 2000;

// One method per precedence level, from Comparison, which binds loosest, down to Primary; each
// reads its operands through the next tighter one. Errors leave as EFormulaError.
class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    // The formula comes without a leading "=". Text left after a complete expression is an error:
    // "1 2" fails at position 3.
    NodePtr Parse()
    {
        Skip();
        if (pos_ >= s_.size())
            Fail(QStringLiteral("empty formula"));
        NodePtr node = Comparison();
        Skip();
        if (pos_ < s_.size())
            Fail(QStringLiteral("unexpected \"%1\"").arg(s_.mid(pos_, 10)));
        return node;
    }

private:
    [[noreturn]] void Fail(const QString& why) const
    {
        throw EFormulaError(QStringLiteral("Invalid formula at %1: %2").arg(pos_ + 1).arg(why));
    }
    void Skip()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    // Skips spaces and then takes the token if it comes next; on a mismatch only the spaces have
    // been passed. It compares a mere prefix, so callers must try a longer operator before a
    // shorter one.
    bool Eat(QStringView token)
    {
        Skip();
        if (QStringView(s_).mid(pos_).startsWith(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }
    static NodePtr Binary(QString op, NodePtr a, NodePtr b)
    {
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Binary;
        node->text = std::move(op);
        node->args = {std::move(a), std::move(b)};
        return node;
    }
    // Counts nesting for the life of one call. Comparison and Unary hold one, as these are the
    // levels that a formula can re-enter through parentheses, arguments and signs.
    struct Depth {
        explicit Depth(Parser& p) : p(p)
        {
            if (++p.depth_ > MaxDepth)
                p.Fail(QStringLiteral("nested too deeply"));
        }
        ~Depth() { --p.depth_; }
        Parser& p;
    };

    NodePtr Comparison()
    {
        Depth depth(*this);
        NodePtr left = Concatenation();
        for (;;) {
            // The two-character operators come first in the list; otherwise "A1<=5" would be read
            // as "<" followed by a stray "=5".
            QString op;
            for (const char* candidate : {"<=", ">=", "<>", "=", "<", ">"})
                if (Eat(QString::fromLatin1(candidate))) {
                    op = QString::fromLatin1(candidate);
                    break;
                }
            if (op.isEmpty())
                return left;
            // The result becomes the left operand of the next operator, so chains group from the
            // left: 1<2=TRUE compares the outcome of 1<2 with TRUE.
            left = Binary(op, left, Concatenation());
        }
    }
    NodePtr Concatenation()
    {
        NodePtr left = Additive();
        while (Eat(u"&"))
            left = Binary(QStringLiteral("&"), left, Additive());
        return left;
    }
    NodePtr Additive()
    {
        // The loop, instead of recursion on the right, makes 10-3-2 group as (10-3)-2 and give 5.
        NodePtr left = Multiplicative();
        for (;;) {
            if (Eat(u"+"))
                left = Binary(QStringLiteral("+"), left, Multiplicative());
            else if (Eat(u"-"))
                left = Binary(QStringLiteral("-"), left, Multiplicative());
            else
                return left;
        }
    }
    NodePtr Multiplicative()
    {
        NodePtr left = Power();
        for (;;) {
            if (Eat(u"*"))
                left = Binary(QStringLiteral("*"), left, Power());
            else if (Eat(u"/"))
                left = Binary(QStringLiteral("/"), left, Power());
            else
                return left;
        }
    }
    // Groups from the left and takes signed operands, as spreadsheets do: 2^3^2 is 64, -2^2 is 4,
    // and 2^-1 needs no parentheses.
    NodePtr Power()
    {
        NodePtr left = Unary();
        while (Eat(u"^"))
            left = Binary(QStringLiteral("^"), left, Unary());
        return left;
    }
    NodePtr Unary()
    {
        // A row of signs such as "----1" recurses here without passing through Comparison, so the
        // depth is counted here as well.
        Depth depth(*this);
        if (Eat(u"-")) {
            auto node = std::make_shared<Node>();
            node->type = Node::Type::Negate;
            node->args = {Unary()};
            return node;
        }
        if (Eat(u"+"))
            return Unary();
        NodePtr node = Primary();
        // Percent signs bind tighter than a leading minus and may repeat: 50%% is 0.005.
        while (Eat(u"%")) {
            auto percent = std::make_shared<Node>();
            percent->type = Node::Type::Percent;
            percent->args = {node};
            node = percent;
        }
        return node;
    }
    // Reads a cell such as B7 or $B$7; the dollar signs are accepted and dropped. If the text does
    // not have this shape, the position goes back to the start so that Primary can read it as a
    // name.
    bool ReadReference(int& row, int& col)
    {
        const int start = pos_;
        if (pos_ < s_.size() && s_[pos_] == u'$')
            ++pos_;
        QString letters;
        while (pos_ < s_.size() && s_[pos_].isLetter() && s_[pos_].unicode() < 128)
            letters += s_[pos_++];
        if (pos_ < s_.size() && s_[pos_] == u'$')
            ++pos_;
        QString digits;
        while (pos_ < s_.size() && s_[pos_].isDigit())
            digits += s_[pos_++];
        // A letter, a digit or "(" right behind the digits means that this is the start of a name:
        // LOG10( is a function call, not cell LOG10.
        const bool followedByName = pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'(');
        if (letters.isEmpty() || digits.isEmpty() || letters.size() > 3 || followedByName) {
            pos_ = start;
            return false;
        }
        col = ColumnNumber(letters);
        row = digits.toInt();
        return col > 0 && row > 0;
    }
    NodePtr Primary()
    {
        Skip();
        if (pos_ >= s_.size())
            Fail(QStringLiteral("a value is missing"));
        const QChar c = s_[pos_];
        if (c == u'(') {
            ++pos_;
            // Parentheses leave no node of their own; the inner tree already holds the grouping.
            NodePtr inner = Comparison();
            if (!Eat(u")"))
                Fail(QStringLiteral("\")\" is missing"));
            return inner;
        }
        if (c == u'"') {
            QString text;
            for (++pos_;; ++pos_) {
                if (pos_ >= s_.size())
                    Fail(QStringLiteral("a text has no closing quote"));
                if (s_[pos_] == u'"') {
                    // A doubled quote stands for one quote inside the text. This step and the
                    // loop's own pass both of them, so "a""b" gives a"b.
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'"') {
                        text += u'"';
                        ++pos_;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                text += s_[pos_];
            }
            auto node = std::make_shared<Node>();
            node->type = Node::Type::Text;
            node->text = text;
            return node;
        }
        if (c.isDigit() || c == u'.') {
            const int start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == u'.'))
                ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == u'E' || s_[pos_] == u'e')) {
                ++pos_;
                if (pos_ < s_.size() && (s_[pos_] == u'+' || s_[pos_] == u'-'))
                    ++pos_;
                while (pos_ < s_.size() && s_[pos_].isDigit())
                    ++pos_;
            }
            bool ok = false;
            const double value = s_.mid(start, pos_ - start).toDouble(&ok);
            if (!ok)
                Fail(QStringLiteral("a number is malformed"));
            auto node = std::make_shared<Node>();
            node->number = value;
            return node;
        }
        int row = 0, col = 0;
        if (ReadReference(row, col)) {
            auto node = std::make_shared<Node>();
            node->type = Node::Type::Ref;
            node->row1 = node->row2 = row;
            node->col1 = node->col2 = col;
            if (Eat(u":")) {
                Skip();
                int row2 = 0, col2 = 0;
                if (!ReadReference(row2, col2))
                    Fail(QStringLiteral("a range has no end"));
                node->type = Node::Type::Range;
                // The corners may be typed in any order; C5:A1 is stored as A1:C5, so the loops
                // over a range can count upwards.
                node->row1 = std::min(row, row2);
                node->row2 = std::max(row, row2);
                node->col1 = std::min(col, col2);
                node->col2 = std::max(col, col2);
            }
            return node;
        }
        if (c.isLetter()) {
            QString name;
            while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'_'))
                name += s_[pos_++];
            name = name.toUpper();
            // Without a parenthesis only TRUE and FALSE are known names; another one ends the
            // parse.
            if (!Eat(u"(")) {
                if (name == u"TRUE" || name == u"FALSE") {
                    auto node = std::make_shared<Node>();
                    node->type = Node::Type::Bool;
                    node->number = name == u"TRUE";
                    return node;
                }
                Fail(QStringLiteral("unknown name %1").arg(name));
            }
            // The name is not checked here. An unknown function parses and becomes "#NAME?" when
            // Call evaluates it.
            auto node = std::make_shared<Node>();
            node->type = Node::Type::Call;
            node->text = name;
            // "()" gives no arguments. Otherwise a comma or a semicolon separates them, and an
            // omitted one, as in IF(1,,2), is an error because a value is missing.
            if (!Eat(u")")) {
                do
                    node->args.push_back(Comparison());
                while (Eat(u",") || Eat(u";"));
                if (!Eat(u")"))
                    Fail(QStringLiteral("\")\" is missing"));
            }
            return node;
        }
        Fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    // A reference, so the text must outlive the parser.
    const QString& s_;
    int pos_ = 0;
    int depth_ = 0;
};

// Gives the tree of a formula text, parsing it once per thread; being thread-local, the cache
// needs no lock. A formula that fails throws before it is stored.
NodePtr ParseCached(const QString& formula)
{
    thread_local std::unordered_map<QString, NodePtr> cache;
    if (const auto found = cache.find(formula); found != cache.end())
        return found->second;
    NodePtr node = Parser(formula).Parse();
    // Clearing drops only the cache's references. A caller that still holds a returned pointer,
    // such as an evaluation in progress, keeps its tree alive.
    if (cache.size() > 10000)
        cache.clear();
    cache.emplace(formula, node);
    return node;
}

using V = FormulaValue;

// Evaluates the formulas of one sheet as it stands; a cell's value is kept until the book changes.
class Evaluator {
public:
    explicit Evaluator(const Sheet& sheet) : sheet_(sheet) {}

    // Gives a cell's value; formula cells are evaluated through Eval, which comes back here for
    // the cells they refer to. `busy_` holds the formula cells of the chain currently being worked
    // out.
    V Cell(int row, int col)
    {
        const sheet::Cell* cell = sheet_.Find(row, col);
        // An empty cell reads as the number 0, so A1+1 gives 1 for an empty A1.
        if (!cell || cell->kind == CellKind::Empty)
            return V::Number(0);
        if (cell->kind == CellKind::Number)
            return V::Number(cell->number);
        if (cell->kind == CellKind::Text)
            return V::Text(cell->text);
        // Row and column in one number: row 3, column 2 gives 3145730. Columns must stay below
        // 1048576, or they would run into the row's bits.
        const qint64 key = (static_cast<qint64>(row) << 20) | col;
        if (const auto found = values_.find(key); found != values_.end())
            return found->second;
        if (busy_.size() > MaxChain)
            return V::Error(QStringLiteral("#REF!"));
        // The cell is already in the chain, so its value depends on itself.
        if (!busy_.insert(key).second)
            return V::Error(QStringLiteral("#CYCLE!"));
        V value;
        try {
            value = Eval(*ParseCached(cell->text));
        } catch (const EFormulaError&) {
            value = V::Error(QStringLiteral("#NAME?"));
        }
        // Must come before the checks of `busy_.empty()` below, which tell whether this was the
        // cell first asked for.
        busy_.erase(key);
        // A cell inside a cycle shows the cycle, whoever asked first.
        if (value.kind == V::Kind::Error && value.text == u"#CYCLE!")
            cycle_ = true;
        // Values found while a cycle is open depend on where the evaluation entered it, so only
        // the first cell is kept. With A1 referring to B1 and B1 to A1, asking for A1 stores just
        // A1; B1 is worked out when it is asked for, and finds the stored "#CYCLE!".
        if (!cycle_ || busy_.empty())
            values_[key] = value;
        if (busy_.empty())
            cycle_ = false;
        return value;
    }

private:
    // Booleans count as 1 and 0, blank text as 0, and other text must be a number written with a
    // dot. An error gives false, so callers test for errors first, or the original error would
    // turn into "#VALUE!".
    static bool ToNumber(const V& v, double& out)
    {
        switch (v.kind) {
        case V::Kind::Number:
        case V::Kind::Bool: out = v.number; return true;
        case V::Kind::Text: {
            if (v.text.trimmed().isEmpty()) {
                out = 0;
                return true;
            }
            bool ok = false;
            out = v.text.trimmed().toDouble(&ok);
            return ok;
        }
        case V::Kind::Error: return false;
        }
        return false;
    }
    static QString ToText(const V& v)
    {
        switch (v.kind) {
        // Fifteen significant digits hide the binary remainder: 0.1+0.2 joins to a text as 0.3.
        case V::Kind::Number: return QString::number(v.number, 'g', 15);
        case V::Kind::Bool: return v.number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        default: return v.text;
        }
    }
    // Walks the values of an argument: every cell of a range, or the one value.
    void Each(const Node& node, const std::function<void(const V&, bool fromRange)>& visit)
    {
        if (node.type == Node::Type::Range) {
            for (int r = node.row1; r <= node.row2; ++r) {
                // Rows that the sheet does not hold are skipped whole, and empty cells below are
                // not visited, so they do not count in AVERAGE or COUNT.
                const auto& rows = sheet_.Rows();
                if (rows.find(r) == rows.end())
                    continue;
                for (int c = node.col1; c <= node.col2; ++c)
                    if (const sheet::Cell* cell = sheet_.Find(r, c); cell && cell->kind != CellKind::Empty)
                        visit(Cell(r, c), true);
            }
        } else {
            // A single reference counts as coming from the sheet, so a text in A1 is skipped by
            // SUM(A1) as in a range; the result of an expression such as A1+1 is treated as typed.
            visit(Eval(node), node.type == Node::Type::Ref);
        }
    }

    // Gathers sum, count and extreme in one walk and picks the result by name at the end. The
    // first error met becomes the result, for COUNT too.
    V Aggregate(const Node& node)
    {
        const QString& name = node.text;
        double sum = 0;
        double best = 0;
        int count = 0;
        std::optional<V> error;
        for (const NodePtr& arg : node.args)
            Each(*arg, [&](const V& v, bool fromReference) {
                if (v.kind == V::Kind::Error) {
                    if (!error)
                        error = v;
                    return;
                }
                double x = 0;
                // Texts and Booleans in cells are skipped; typed ones count as numbers.
                if (fromReference && v.kind != V::Kind::Number)
                    return;
                if (!ToNumber(v, x)) {
                    if (!error)
                        error = V::Error(QStringLiteral("#VALUE!"));
                    return;
                }
                // The first number is taken unconditionally; starting from 0 would make MAX(-3,-5)
                // give 0.
                if (count == 0 || (name == u"MIN" ? x < best : x > best))
                    best = x;
                sum += x;
                ++count;
            });
        if (error)
            return *error;
        if (name == u"SUM")
            return V::Number(sum);
        if (name == u"COUNT")
            return V::Number(count);
        // An average without numbers is a division by zero, while MIN and MAX then give 0.
        if (name == u"AVERAGE")
            return count == 0 ? V::Error(QStringLiteral("#DIV/0!")) : V::Number(sum / count);
        return V::Number(count == 0 ? 0 : best);
    }

    // Checks the argument count of IF, ROUND and ABS before it reads an argument, so the indexes
    // into `args` below stay in range.
    V Call(const Node& node)
    {
        const QString& name = node.text;
        const auto argc = node.args.size();
        if (name == u"SUM" || name == u"AVERAGE" || name == u"MIN" || name == u"MAX" || name == u"COUNT")
            return Aggregate(node);
        if (name == u"IF") {
            if (argc < 2 || argc > 3)
                return V::Error(QStringLiteral("#VALUE!"));
            const V condition = Eval(*node.args[0]);
            double truth = 0;
            if (condition.kind == V::Kind::Error)
                return condition;
            if (!ToNumber(condition, truth))
                return V::Error(QStringLiteral("#VALUE!"));
            // Only the chosen branch is evaluated, so IF(A1=0,0,1/A1) raises no division error for
            // a zero in A1. Without a third argument the false case gives FALSE.
            if (truth != 0)
                return Eval(*node.args[1]);
            return argc == 3 ? Eval(*node.args[2]) : V::Bool(false);
        }
        if (name == u"ROUND" || name == u"ABS") {
            if ((name == u"ROUND" && argc != 2) || (name == u"ABS" && argc != 1))
                return V::Error(QStringLiteral("#VALUE!"));
            double x = 0, digits = 0;
            const V a = Eval(*node.args[0]);
            if (a.kind == V::Kind::Error)
                return a;
            if (!ToNumber(a, x))
                return V::Error(QStringLiteral("#VALUE!"));
            if (name == u"ABS")
                return V::Number(std::fabs(x));
            const V d = Eval(*node.args[1]);
            if (d.kind == V::Kind::Error)
                return d;
            if (!ToNumber(d, digits))
                return V::Error(QStringLiteral("#VALUE!"));
            // The digits are cut to a whole number and may be negative: ROUND(1234,-2) has the
            // factor 0.01, rounds 12.34 to 12 and gives 1200.
            const double factor = std::pow(10.0, std::trunc(digits));
            // Half away from zero on the decimal digits shown, as a reader of the cell would round.
            const double scaled = QString::number(x * factor, 'f', 9).toDouble();
            // For ROUND(1.005,2) the product lies just under 100.5; the nine-decimal text above
            // brings it to 100.5, which rounds to 101 and gives 1.01.
            return V::Number(std::round(scaled) / factor);
        }
        return V::Error(QStringLiteral("#NAME?"));
    }

    V Eval(const Node& node)
    {
        switch (node.type) {
        case Node::Type::Number: return V::Number(node.number);
        case Node::Type::Text: return V::Text(node.text);
        case Node::Type::Bool: return V::Bool(node.number != 0);
        case Node::Type::Ref: return Cell(node.row1, node.col1);
        // A range has a meaning only as an argument of the aggregates, where Each walks it without
        // coming here.
        case Node::Type::Range: return V::Error(QStringLiteral("#VALUE!"));
        case Node::Type::Negate:
        case Node::Type::Percent: {
            const V a = Eval(*node.args[0]);
            double x = 0;
            if (a.kind == V::Kind::Error)
                return a;
            if (!ToNumber(a, x))
                return V::Error(QStringLiteral("#VALUE!"));
            return V::Number(node.type == Node::Type::Negate ? -x : x / 100);
        }
        case Node::Type::Call: return Call(node);
        case Node::Type::Binary: break;
        }
        // Both sides are evaluated before the operator is looked at; if both fail, the left error
        // is the result.
        const V a = Eval(*node.args[0]);
        const V b = Eval(*node.args[1]);
        if (a.kind == V::Kind::Error)
            return a;
        if (b.kind == V::Kind::Error)
            return b;
        const QString& op = node.text;
        if (op == u"&")
            return V::Text(ToText(a) + ToText(b));
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=") {
            // Texts compare without regard to case, and a text ranks above a number or Boolean:
            // "5"=5 is FALSE, although "5"+1 gives 6. Booleans compare as 1 and 0, so TRUE=1
            // holds.
            int order = 0;
            const bool aText = a.kind == V::Kind::Text, bText = b.kind == V::Kind::Text;
            if (aText && bText)
                order = QString::compare(a.text, b.text, Qt::CaseInsensitive);
            else if (aText != bText)
                order = aText ? 1 : -1; // texts sort after numbers
            else
                order = a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
            const bool result = op == u"="    ? order == 0
                                : op == u"<>" ? order != 0
                                : op == u"<"  ? order < 0
                                : op == u">"  ? order > 0
                                : op == u"<=" ? order <= 0
                                              : order >= 0;
            return V::Bool(result);
        }
        double x = 0, y = 0;
        if (!ToNumber(a, x) || !ToNumber(b, y))
            return V::Error(QStringLiteral("#VALUE!"));
        if (op == u"+")
            return V::Number(x + y);
        if (op == u"-")
            return V::Number(x - y);
        if (op == u"*")
            return V::Number(x * y);
        if (op == u"/")
            return y == 0 ? V::Error(QStringLiteral("#DIV/0!")) : V::Number(x / y);
        // What remains is "^". A root of a negative number, as in (-8)^0.5, or 0^-1 has no finite
        // result and gives "#NUM!".
        const double power = std::pow(x, y);
        return std::isfinite(power) ? V::Number(power) : V::Error(QStringLiteral("#NUM!"));
    }

    const Sheet& sheet_;
    std::unordered_map<qint64, V> values_;
    // Its size is the length of the current chain, which Cell holds against MaxChain.
    std::set<qint64> busy_;
    // Set once a value in the current chain came out as "#CYCLE!", and cleared when the chain is
    // finished.
    bool cycle_ = false;
};

} // namespace

// Throws EFormulaError for a malformed text and leaves a good one parsed in this thread's cache.
// It evaluates nothing, so an unknown function name passes.
void CheckFormula(const QString& formula)
{
    ParseCached(formula);
}

// Each thread keeps one evaluator, for the sheet it asked about last, so reading many cells of an
// unchanged sheet works out each shared formula once.
FormulaValue CellValue(const Sheet& sheet, int row, int col)
{
    struct Cached {
        const Sheet* sheet = nullptr;
        std::uint64_t generation = 0;
        std::unique_ptr<Evaluator> evaluator;
    };
    thread_local Cached cached;
    // Another sheet or a changed generation discards the stored values. A change to the book must
    // therefore raise its generation, or old results would still be shown.
    if (cached.sheet != &sheet || cached.generation != sheet.Book().Generation() || !cached.evaluator) {
        cached.sheet = &sheet;
        cached.generation = sheet.Book().Generation();
        cached.evaluator = std::make_unique<Evaluator>(sheet);
    }
    return cached.evaluator->Cell(row, col);
}

} // namespace reports::sheet
