// The entries of the family's report library ("ReportEx.DLL"): stored report designs, draft settings and page
// layouts per report, mailing and page counts.
#pragma once

#include "core/family_entries.h"

#include <QString>
#include <array>

class QWidget;

namespace reports {

inline const QString ReportLibrary = QStringLiteral("ReportEx.DLL");

struct TDraftParam;

// The page layout's header and footer cells (4 lines by 3 sections), as the library keeps them.
using HeaderCells = std::array<std::array<QString, 3>, 4>;

inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* window)> RaporOkuEntry{"RaporOku"};
inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* window)> RaporSaklaEntry{"RaporSakla"};
inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* window)> TaslakGosterEntry{"TaslakGoster"};
inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* window)> RaporPostalaEntry{"RaporPostala"};
inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* window, TDraftParam& param)> TaslakParamOkuEntry{
    "TaslakParamOku"};
inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* window)> PrintDraftReportEntry{"PrintDraftReport"};
inline constexpr platform::Entry<int(QWidget* window)> NumberOfPageEntry{"NumberOfPage"};
inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* window, int pages)> ShowInformationEntry{
    "ShowInformation"};
// Reads the stored layout of the form's report into the cells; false when there is none.
inline constexpr platform::Entry<bool(core::DataGlobalRef, QWidget* form, HeaderCells& header, HeaderCells& footer)>
    SayfaDuzeniOkuEntry{"SayfaDuzeniOku"};
inline constexpr platform::Entry<void(core::DataGlobalRef, QWidget* form, const HeaderCells& header,
                                      const HeaderCells& footer)>
    SayfaDuzeniSaklaEntry{"SayfaDuzeniSakla"};

} // namespace reports
