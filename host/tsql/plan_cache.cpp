// The cache of parsed texts and their plans, least recently used first out.
#include "tsql/plan_cache.h"

#include "tsql/parser.h"

namespace tsql {

void PlanDependencies::NoteDatabase(const std::string& upper, std::uint64_t generation)
{
    for (const auto& [name, seen] : databases)
        if (name == upper && seen == generation)
            return;
    databases.emplace_back(upper, generation);
}

void PlanDependencies::NoteTable(const std::string& upper, std::shared_ptr<const TableInfo> found)
{
    for (const auto& [name, seen] : tables)
        if (name == upper && seen == found)
            return;
    tables.emplace_back(upper, std::move(found));
}

std::shared_ptr<ParsedText> PlanCache::Parsed(std::string_view text)
{
    if (const auto found = index_.find(text); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->parsed;
    }
    auto parsed = std::make_shared<ParsedText>();
    parsed->batch = Parse(text);
    entries_.push_front(Entry{std::string(text), parsed});
    index_.emplace(entries_.front().text, entries_.begin());
    while (entries_.size() > MaxTexts) {
        // A text still running keeps its tree and plans through its own reference.
        index_.erase(entries_.back().text);
        entries_.pop_back();
    }
    return parsed;
}

void PlanCache::Clear()
{
    index_.clear();
    entries_.clear();
}

} // namespace tsql
