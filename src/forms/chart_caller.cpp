/*
 * Runs one entry of the chart library per kind of data; the three overloads differ only in the
 * entry and argument they pass to Call. Call looks up the library and then the entry each time,
 * throws if either is absent, and otherwise returns the library's own bool.
 */
#include "forms/chart_caller.h"

#include "core/messages.h"
#include "forms/form_session.h"

#include <QApplication>

namespace forms {

namespace {

// The hourglass for the length of a call, restored however it ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy's destructor would restore once too often.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

template <typename Signature, typename... Arguments>
bool Call(const platform::Entry<Signature>& entry, Arguments&... arguments)
{
    // Comes first so that the lookup is covered too and a throw below still restores the cursor.
    const WaitCursor cursor;
    const FormSession& session = CurrentFormSession();
    const auto library = platform::FindLibrary(ChartLibraryFile);
    if (!library)
        throw core::EVorelkWarning(QStringLiteral("VrnChart.dll ") + session.Text(ChartLibraryMissing));
    const auto* function = library->Find(entry);
    if (!function)
        throw platform::Exception(QStringLiteral("VrnChart.DLL:  ") + QLatin1String(entry.name) + QLatin1Char(' ') +
                                  session.Text(ChartEntryMissing));
    return (*function)(arguments...);
}

} // namespace

bool ChartDLLCaller::LoadChartFunction()
{
    return Call(PrepChartByClipboardEntry);
}

bool ChartDLLCaller::LoadChartFunction(QObject& RaporBook)
{
    return Call(PrepChartByReportEntry, RaporBook);
}

bool ChartDLLCaller::LoadChartFunction(TStrGrid& Grid)
{
    return Call(PrepChartByGridEntry, Grid);
}

} // namespace forms
