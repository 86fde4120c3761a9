// Compiled plans kept between batches: each text parsed once, and for each statement, expression and condition
// of it the plans compiled from it, with the catalogue they were compiled against and their prepared SQLite
// statements.
#pragma once

#include "tsql/ast.h"
#include "tsql/catalog.h"
#include "tsql/compiler.h"
#include "tsql/storage.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tsql {

// What a plan was compiled from besides its text: it may run again only while every one of these still holds.
struct PlanDependencies {
    // Databases by upper-case name, with the generation of the catalogue read from each.
    std::vector<std::pair<std::string, std::uint64_t>> databases;
    // Temporary tables and a trigger's rows by the name looked up, with what was found (null: none). Holding them
    // keeps their addresses from being given to another table.
    std::vector<std::pair<std::string, std::shared_ptr<const TableInfo>>> tables;

    void NoteDatabase(const std::string& upper, std::uint64_t generation);
    void NoteTable(const std::string& upper, std::shared_ptr<const TableInfo> found);
};

enum class PlanKind : std::uint8_t { Statement, Expression, Condition };

struct Plan {
    PlanKind kind = PlanKind::Statement;
    std::string context; // the variables' and parameters' types, the database, IDENTITY_INSERT
    PlanDependencies dependencies;
    CompiledStatement compiled;
    std::vector<Statement> prepared; // one a step, prepared when first run
    bool running = false;            // its prepared statements are in use (a routine that calls itself)
    std::uint64_t lastUse = 0;
};

// A batch as parsed, with the plans of its parts. The parts' addresses are the plans' keys, so plans live and
// die with the tree they were compiled from.
struct ParsedTree {
    ast::Batch batch;
    std::unordered_map<const void*, std::vector<std::shared_ptr<Plan>>> plans;
    // A client's batch of queries and data changes, whose literals are numbered (ast::Expr::slot): another text
    // of its shape may share it (see LiteralUse).
    bool shareable = false;
    std::vector<LiteralUse> literalUses; // by slot
    std::vector<std::string> literals;   // by slot, as the text parsed wrote them
};

// One text: its tree, perhaps shared with texts that differ only in literals that every plan binds, and the
// values of its own literals.
struct ParsedText {
    std::shared_ptr<ParsedTree> tree;
    std::vector<std::string> literals; // by slot; only for a shareable tree
    const ast::Batch& Batch() const { return tree->batch; }
};

class PlanCache {
public:
    // The text parsed, from the cache or parsed now (raising the parser's errors, which are not kept).
    std::shared_ptr<ParsedText> Parsed(std::string_view text);
    // The same for a batch a client sends: a text of the shape of one parsed before, whose other literals are
    // those of that one, shares its tree.
    std::shared_ptr<ParsedText> ParsedBatch(std::string_view text);
    // Forgets every text and plan (the handle goes, or its statements must be finalised).
    void Clear();
    // A tick of the cache's clock, for the plans' last use.
    std::uint64_t Tick() { return ++clock_; }

    // Texts kept at most; the least recently used goes first.
    static constexpr std::size_t MaxTexts = 2000;
    // Plans of one part under different contexts at most.
    static constexpr std::size_t MaxVariants = 8;

private:
    struct Entry {
        std::string text;
        std::shared_ptr<ParsedText> parsed;
    };
    std::shared_ptr<ParsedText> Found(std::string_view text);
    void Keep(std::string_view text, std::shared_ptr<ParsedText> parsed);

    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    // Shareable trees by their texts' shape: the tokens, with each literal written as its type.
    std::unordered_map<std::string, std::weak_ptr<ParsedTree>> shapes_;
    std::uint64_t clock_ = 0;
};

} // namespace tsql
