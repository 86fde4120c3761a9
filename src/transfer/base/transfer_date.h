// The dates of a transfer: the default transfer date, the company's year it lies in, the date edit every
// transfer window uses, and the checks its OK makes on the dates typed.
#pragma once

#include "platform/date_time.h"

#include <QString>
#include <optional>

class QWidget;

namespace forms {
class TVrnMaskEdit;
}

namespace transfer {

// As date-time text: 31 December of the stored transfer year (the last day of its twelfth month in the Persian
// calendar), or the day before the first of the fiscal year's first month when that month is not January. A
// company that has stored no transfer year yet takes the session's company year.
QString PalsoTarihi();

// The current company's year: from the day after the same date a year before PalsoTarihi up to PalsoTarihi.
struct CompanyYear {
    platform::TDateTime first;
    platform::TDateTime last;
    bool Holds(platform::TDateTime date) const { return first <= date && date <= last; }
};
CompanyYear CurrentCompanyYear();

// The date edit of a transfer window: the session's date mask, and a date typed whole. An empty or partly typed
// date cannot be left: a date filled in from the clock would move movements between years unseen.
forms::TVrnMaskEdit* TransferDateEdit(QWidget* parent, const QString& name);

// The date an edit holds, or nothing when its text is no whole date.
std::optional<platform::TDateTime> EditDate(const forms::TVrnMaskEdit& edit);

// Why OK refuses a base date and a transfer date: the base date must lie in the company's year and before the
// transfer date, the transfer date in the new company's year (the next one). Empty when they may be used; without
// a transfer date only the base date's year is checked.
QString BaseDateRefusal(platform::TDateTime base, std::optional<platform::TDateTime> transferDate);
// Why OK refuses the date of a voucher written into the current company (the closing voucher): it must lie in
// the company's year. Empty when it may be used.
QString CompanyDateRefusal(platform::TDateTime date);

} // namespace transfer
