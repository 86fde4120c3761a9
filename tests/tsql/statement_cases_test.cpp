// Runs the statement cases of data/statements.cases, each on a fresh data folder after data/fixture.sql.
#include "server_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using namespace tsql;
using namespace tsql::testing;

struct Case {
    std::string name;
    std::string script;
    std::vector<std::string> expected;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One flag carries the state: a "### " heading opens a case in script mode, the exact line "---
// expect" turns to its output, and the next heading turns back. So "### a", "SELECT 1", "---
// expect", "1" gives case a with one script line and one expected line.
std::vector<Case> ReadCases(const std::string& path)
{
    std::vector<Case> cases;
    std::istringstream input(ReadFile(path));
    std::string line;
    bool expecting = false;
    while (std::getline(input, line)) {
        if (line.rfind("### ", 0) == 0) {
            cases.push_back(Case{line.substr(4), {}, {}});
            expecting = false;
        } else if (cases.empty()) {
            // Text before the first heading is dropped. This check must stay ahead of the branches
            // that use cases.back(), which needs a case to exist.
            continue;
        } else if (line == "--- expect") {
            expecting = true;
        } else if (expecting) {
            // Blank lines in the expected part are only spacing, while those of a script are kept.
            if (!line.empty())
                cases.back().expected.push_back(line);
        } else {
            cases.back().script += line + "\n";
        }
    }
    return cases;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        const auto bar = line.find(" | ", start);
        // Without a further bar, bar is npos and the huge count makes substr take the rest: "1 |
        // first" gives "1" and "first", and an empty line gives one empty cell.
        cells.push_back(line.substr(start, bar - start));
        if (bar == std::string::npos)
            return cells;
        start = bar + 3;
    }
}

// A number as the command line prints it: an optional minus, digits without a leading zero, a fraction.
bool IsNumber(const std::string& text)
{
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t start = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    // Refuses a text without leading digits, such as "-" or ".5", and one such as "007", which
    // therefore compares as text and differs from "7".
    if (i == start || (text[start] == '0' && i - start > 1))
        return false;
    if (i == text.size())
        return true;
    if (text[i] != '.' || i + 1 == text.size())
        return false;
    for (++i; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Numbers compare by value, so that 0.6 and 0.60000000 are the same answer.
bool SameCell(const std::string& want, const std::string& got)
{
    if (IsNumber(want) && IsNumber(got)) {
        const double a = std::stod(want), b = std::stod(got);
        // The absolute part decides for small values and the relative part for large ones: near 1
        // the tolerance is about 1e-9, near 1e12 about 0.001.
        return std::fabs(a - b) <= 1e-9 + 1e-15 * std::fabs(a);
    }
    return want == got;
}

bool SameLines(const std::vector<std::string>& want, const std::vector<std::string>& got)
{
    // The sizes are checked first because the loop indexes both lists; rows must also come in the
    // expected order.
    if (want.size() != got.size())
        return false;
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto a = Split(want[i]), b = Split(got[i]);
        if (a.size() != b.size())
            return false;
        for (std::size_t c = 0; c < a.size(); ++c)
            if (!SameCell(a[c], b[c]))
                return false;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "  " + line + "\n";
    return text;
}

TEST(StatementCases, GiveTheServersRowsAndErrors)
{
    const std::string data = std::string(PALSO_TEST_DATA) + "/tsql/data/";
    const std::string fixture = ReadFile(data + "fixture.sql");
    const auto cases = ReadCases(data + "statements.cases");
    ASSERT_FALSE(cases.empty());
    const char* only = std::getenv("TSQL_CASE");
    for (const auto& c : cases) {
        if (only && c.name.find(only) == std::string::npos)
            continue;
        TempFolder folder;
        Server server(folder.Path());
        auto session = server.Connect();
        const auto setup = RunScript(*session, fixture);
        // ASSERT ends the whole test, as no case means anything on a failed fixture, while the
        // EXPECT below lets the remaining cases run after a mismatch.
        ASSERT_TRUE(setup.empty()) << "fixture: " << Joined(setup);
        const auto got = RunScript(*session, c.script);
        EXPECT_TRUE(SameLines(c.expected, got)) << c.name << "\n want:\n"
                                                << Joined(c.expected) << " got:\n"
                                                << Joined(got);
    }
}

} // namespace
