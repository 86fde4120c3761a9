/*
 * Gives tests a folder of their own for data and turns what a session returns into plain strings
 * they can compare. RunScript cuts a script into batches and runs them in order on one session, so
 * session state carries over from batch to batch. Rows go through RowLines, which renders each
 * cell with FormatCell.
 */
#include "server_support.h"

#include "tsql/lexer.h"
#include "tsql/values.h"

#include <cstdlib>
#include <filesystem>
#include <random>

namespace tsql::testing {

TempFolder::TempFolder()
{
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        const auto candidate = base / ("tsql-test-" + std::to_string(random()));
        // False means the name is already taken, so another number is tried; other failures throw
        // and end the loop.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    // With an error code given, a failed removal is ignored instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string FormatCell(const Value& value)
{
    if (IsNull(value))
        return "NULL";
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* decimal = std::get_if<DecimalValue>(&value)) {
        std::string text = FormatDecimal(decimal->units, decimal->scale);
        // Zeros are cut only after a point, so 100 stays 100, while 1.50 becomes 1.5 and 2.00
        // becomes 2.
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        return text;
    }
    if (const auto* real = std::get_if<double>(&value))
        return FormatFloat(*real);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    // The first 19 characters end at the seconds, dropping any fraction.
    if (const auto* date = std::get_if<DateValue>(&value))
        return FormatDateTime(date->ms).substr(0, 19);
    std::string hex = "0x";
    for (const char byte : std::get<BytesValue>(value).bytes) {
        hex += "0123456789ABCDEF"[(static_cast<unsigned char>(byte) >> 4) & 15];
        hex += "0123456789ABCDEF"[static_cast<unsigned char>(byte) & 15];
    }
    return hex;
}

std::vector<std::string> RowLines(const BatchResult& result)
{
    std::vector<std::string> lines;
    for (const auto& set : result.sets) {
        for (const auto& row : set.rows) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i)
                line += (i ? " | " : "") + FormatCell(row[i]);
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> RunScript(Session& session, const std::string& script)
{
    // Errors are gathered apart and added after all rows, so a line's place does not show which
    // batch failed. A failed batch does not stop the ones after it.
    std::vector<std::string> lines, errors;
    for (const auto& batch : SplitBatches(script)) {
        const BatchResult result = session.Run(batch);
        for (auto& line : RowLines(result))
            lines.push_back(std::move(line));
        for (const auto& error : result.errors)
            errors.push_back("Msg " + std::to_string(error.number) +
                             (std::getenv("TSQL_VERBOSE") ? ": " + error.text : std::string()));
    }
    lines.insert(lines.end(), errors.begin(), errors.end());
    return lines;
}

} // namespace tsql::testing
