// The catalogue's record types.
#include "tsql/catalog.h"

#include "tsql/lexer.h"

namespace tsql {

// Scans in stored order and returns the first match, an index that can be used directly in
// `columns`.
int TableInfo::FindColumn(std::string_view column) const
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (EqualsNoCase(columns[i].name, column))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace tsql
