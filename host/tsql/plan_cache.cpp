// The cache of parsed texts and their plans, least recently used first out.
#include "tsql/plan_cache.h"

#include "tsql/error.h"
#include "tsql/lexer.h"
#include "tsql/parser.h"

#include <algorithm>

namespace tsql {

// Keeps parsed texts in a list ordered by last use, with an index whose keys are views of the
// strings held in that list. Both ways in ask Found first and call Keep after a miss, so a text
// that fails to parse raises before anything is stored. A batch has a second chance to avoid
// parsing: its shape may lead to the tree of another text, which it then shares while holding its
// own literals. The Note functions gather, without repeats, what a plan was compiled against.
void PlanDependencies::NoteDatabase(const std::string& upper, std::uint64_t generation)
{
    // Name and generation must both match to be skipped; one name seen under two generations is
    // recorded twice.
    for (const auto& [name, seen] : databases)
        if (name == upper && seen == generation)
            return;
    databases.emplace_back(upper, generation);
}

void PlanDependencies::NoteTable(const std::string& upper, std::shared_ptr<const TableInfo> found)
{
    // The tables are compared by address, and null equals null, so a lookup that found nothing is
    // also noted once.
    for (const auto& [name, seen] : tables)
        if (name == upper && seen == found)
            return;
    tables.emplace_back(upper, std::move(found));
}

std::shared_ptr<ParsedText> PlanCache::Found(std::string_view text)
{
    const auto found = index_.find(text);
    if (found == index_.end())
        return nullptr;
    // Splicing relinks the node without moving its contents, so the iterators and the string views
    // in index_ stay valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->parsed;
}

// Expects a text that is not in the index yet: emplace would leave an existing key pointing at its
// old entry.
void PlanCache::Keep(std::string_view text, std::shared_ptr<ParsedText> parsed)
{
    entries_.push_front(Entry{std::string(text), std::move(parsed)});
    // The key must view the entry's own string, as the caller's text may be gone after the call.
    index_.emplace(entries_.front().text, entries_.begin());
    while (entries_.size() > MaxTexts) {
        // A text still running keeps its tree and plans through its own reference.
        index_.erase(entries_.back().text);
        // The entry goes after its index key, which is a view of this entry's string.
        entries_.pop_back();
    }
    // Shapes hold weak references and do not keep trees alive. Expired ones are swept once the map
    // passes 4000, not at each eviction.
    if (shapes_.size() > 2 * MaxTexts)
        std::erase_if(shapes_, [](const auto& shape) { return shape.second.expired(); });
}

std::shared_ptr<ParsedText> PlanCache::Parsed(std::string_view text)
{
    if (auto found = Found(text))
        return found;
    auto parsed = std::make_shared<ParsedText>();
    parsed->tree = std::make_shared<ParsedTree>();
    parsed->tree->batch = Parse(text);
    Keep(text, parsed);
    return parsed;
}

namespace {

// Statements whose literals the compiler alone reads: the kinds a client's batch of queries and data changes
// holds. A definition keeps its source text, so a batch that defines anything shares nothing.
bool ShareableKind(ast::StatementKind kind)
{
    switch (kind) {
    case ast::StatementKind::Select:
    case ast::StatementKind::Insert:
    case ast::StatementKind::Update:
    case ast::StatementKind::Delete:
    case ast::StatementKind::SetOption:
    case ast::StatementKind::Declare:
    case ast::StatementKind::SetVariable:
    case ast::StatementKind::Exec:
    case ast::StatementKind::Empty: return true;
    default: return false;
    }
}

// The shape of a text: its tokens, each literal as the type it has (a literal that has none, or is of a kind
// never bound, as itself).
std::string ShapeOf(const std::vector<Token>& tokens, std::vector<std::string>& literals)
{
    std::string shape;
    for (const Token& token : tokens) {
        // The kind's letter keeps apart tokens that have the same text but differ in kind.
        shape += static_cast<char>('a' + static_cast<int>(token.kind));
        if (IsLiteralToken(token.kind)) {
            // Collected in token order, so a literal's index here is the slot that the parser
            // gives it.
            literals.push_back(token.text);
            const ast::LiteralKind kind = token.kind == TokenKind::Integer   ? ast::LiteralKind::Integer
                                          : token.kind == TokenKind::Decimal ? ast::LiteralKind::Decimal
                                          : token.kind == TokenKind::String  ? ast::LiteralKind::String
                                          : token.kind == TokenKind::NString ? ast::LiteralKind::NString
                                                                             : ast::LiteralKind::Null;
            bool typed = false;
            if (kind != ast::LiteralKind::Null) {
                try {
                    // This call comes before anything is appended, so when it raises, the shape is
                    // untouched and the literal's own text is used below.
                    const SqlType type = LiteralValue(kind, token.text).second;
                    for (int part : {static_cast<int>(type.kind), type.length, type.precision, type.scale})
                        shape += std::to_string(part) + ',';
                    typed = true;
                } catch (const Error&) {
                }
            }
            if (!typed)
                shape += token.text;
        } else {
            shape += token.text;
        }
        shape += '\x1f';
    }
    return shape;
}

} // namespace

std::shared_ptr<ParsedText> PlanCache::ParsedBatch(std::string_view text)
{
    if (auto found = Found(text))
        return found;
    std::vector<Token> tokens = Tokenize(text);
    std::vector<std::string> literals;
    const std::string shape = ShapeOf(tokens, literals);
    auto parsed = std::make_shared<ParsedText>();
    if (const auto known = shapes_.find(shape); known != shapes_.end()) {
        // The lock yields null once no text holds the tree any more; the batch is then parsed
        // afresh.
        if (auto tree = known->second.lock()) {
            bool fits = tree->literals.size() == literals.size();
            // A slot not marked Binding, Unknown included, needs the very same literal text, since
            // a plan may have been compiled around its value.
            for (std::size_t i = 0; fits && i < literals.size(); ++i)
                fits = tree->literalUses[i] == LiteralUse::Binding || tree->literals[i] == literals[i];
            if (fits) {
                parsed->tree = std::move(tree);
                parsed->literals = std::move(literals);
                Keep(text, parsed);
                return parsed;
            }
        }
    }
    auto tree = std::make_shared<ParsedTree>();
    tree->batch = Parse(text, std::move(tokens));
    tree->shareable = std::all_of(tree->batch.statements.begin(), tree->batch.statements.end(),
                                  [](const auto& statement) { return ShareableKind(statement->kind); });
    if (tree->shareable) {
        tree->literalUses.assign(literals.size(), LiteralUse::Unknown);
        tree->literals = literals;
        parsed->literals = std::move(literals);
        // Replaces a tree of the same shape that did not fit; that one lives on through the texts
        // that hold it.
        shapes_[shape] = tree;
    }
    parsed->tree = std::move(tree);
    Keep(text, parsed);
    return parsed;
}

void PlanCache::Clear()
{
    // The index goes first because its keys view strings owned by the entries.
    index_.clear();
    entries_.clear();
    shapes_.clear();
}

} // namespace tsql
