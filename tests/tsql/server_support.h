// Shared by the server's tests: a data folder that removes itself, and rows printed as the command line does.
#pragma once

#include "tsql/server.h"

#include <string>
#include <vector>

namespace tsql::testing {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// NULL, plain decimals without trailing zeros, dates as "YYYY-MM-DD HH:MM:SS".
std::string FormatCell(const Value& value);
// Each row of each row set, cells joined by " | ".
std::vector<std::string> RowLines(const BatchResult& result);

// Runs a script of batches separated by GO lines; gives the row lines, then "Msg N" for each error.
std::vector<std::string> RunScript(Session& session, const std::string& script);

} // namespace tsql::testing
