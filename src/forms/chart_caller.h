// ChartDLLCaller: the one place that hands data to the family's chart library: the clipboard, a report book or
// a string grid.
#pragma once

#include "core/modules.h"
#include "platform/library.h"

#include <QString>

class QObject;

namespace forms {

using Module = core::Module;
class TStrGrid;

inline const QString ChartLibraryFile = QStringLiteral("VrnChart.DLL");
constexpr platform::Entry<bool()> PrepChartByClipboardEntry{"PrepChartByClipboard"};
// The report book is the report window's spreadsheet component.
constexpr platform::Entry<bool(QObject& book)> PrepChartByReportEntry{"PrepChartByReport"};
constexpr platform::Entry<bool(TStrGrid& grid)> PrepChartByGridEntry{"PrepChartByGrid"};

// The common messages of a library that cannot be loaded and of a missing entry.
constexpr core::Message ChartLibraryMissing{Module::Vorelk, 2570};
constexpr core::Message ChartEntryMissing{Module::Vorelk, 2493};

class ChartDLLCaller {
public:
    // Each gives what the chart library answers; a missing library raises the warning, a missing entry the
    // plain exception.
    static bool LoadChartFunction();
    static bool LoadChartFunction(QObject& RaporBook);
    static bool LoadChartFunction(TStrGrid& Grid);
};

} // namespace forms
