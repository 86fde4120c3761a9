// The server's built-in scalar functions: their result types and the SQL that computes them.
#pragma once

#include "tsql/generator.h"

#include <string_view>
#include <vector>

namespace tsql {

// Binds a call of a built-in scalar function (not an aggregate) to already bound arguments. Raises 195 for an
// unknown name and 174 for a wrong number of arguments. `rawArgs` gives the arguments' written text where a
// function takes a word (DATEADD's part).
Bound BindBuiltin(std::string_view name, std::vector<Bound>& args, const std::vector<std::string>& words);

// Whether a name is a function that takes a date part as its first argument (DATEADD, DATEDIFF, DATEPART, DATENAME).
bool TakesDatePart(std::string_view name);

} // namespace tsql
