/*
 * Maps error numbers to SQLSTATEs and carries errors through SQLite as plain message text.
 * RuntimeErrorText packs number and text into one string, and ParseRuntimeError takes it apart
 * again. An Error keeps only its number and looks its SQLSTATE up when asked.
 */
#include "tsql/error.h"

#include <charconv>
#include <utility>

namespace tsql {

std::string SqlStateOf(int number)
{
    static const std::pair<int, const char*> states[] = {
        {msg::ForeignKey, "23000"},         {msg::DuplicateIndexKey, "23000"},
        {msg::DuplicateKey, "23000"},       {msg::NullNotAllowed, "23000"},
        {msg::ExplicitIdentity, "23000"},   {msg::InvalidObject, "42S02"},
        {msg::InvalidColumn, "42S22"},      {msg::ObjectExists, "42S01"},
        {msg::IndexExists, "42S11"},        {msg::PrimaryKeyExists, "42S11"},
        {msg::CannotDrop, "42S02"},         {msg::IndexMissing, "42S12"},
        {msg::ColumnExists, "42S21"},       {msg::ConstraintMissing, "42S12"},
        {msg::Truncated, "22001"},          {msg::DivideByZero, "22012"},
        {msg::Overflow, "22003"},           {msg::DateOutOfRange, "22007"},
        {msg::DateSyntax, "22007"},         {msg::ConversionFailed, "22018"},
        {msg::NumericConversion, "22018"},  {msg::SubqueryRows, "21000"},
        {msg::LockTimeout, "HYT00"},        {msg::Deadlock, "40001"},
        {msg::CommitWithoutBegin, "25000"}, {msg::RollbackWithoutBegin, "25000"},
        {msg::ColumnCount, "21S01"},        {msg::DatabaseDamaged, "HY000"},
    };
    for (const auto& [n, state] : states)
        if (n == number)
            return state;
    // A number without a row above gets 42000, so a new number needs a row only if its state
    // differs.
    return "42000";
}

// The base class is built first and copies text; only then does text_ take it by move.
Error::Error(int number, std::string text, int severity, int state)
    : std::runtime_error(text), number_(number), severity_(severity), state_(state), text_(std::move(text))
{
}

std::string RuntimeErrorText(int number, std::string_view text)
{
    return "tsql:" + std::to_string(number) + ":" + std::string(text);
}

// "tsql:8134:Divide" gives 8134 and "Divide". On false, number and text keep their old values.
bool ParseRuntimeError(std::string_view message, int& number, std::string& text)
{
    if (message.substr(0, 5) != "tsql:")
        return false;
    message.remove_prefix(5);
    const auto colon = message.find(':');
    if (colon == std::string_view::npos)
        return false;
    if (std::from_chars(message.data(), message.data() + colon, number).ec != std::errc())
        return false;
    // Only the first colon after the number separates, so the text may hold colons itself.
    text = std::string(message.substr(colon + 1));
    return true;
}

} // namespace tsql
