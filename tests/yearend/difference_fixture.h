// A compared company HEDEF beside the session's company whose transferred amounts agree with its opening
// vouchers in every area of the difference lists, by branch or by business unit.
#pragma once

#include "reports/report_book.h"
#include "transfer/company_fixture.h"

#include <utility>

namespace yearend_test {

inline const QString Target = QStringLiteral("HEDEF");

class DifferenceCompany : public transfer_test::CompanyFixture {
protected:
    void SetUp() override;
    // Accounting by branch (with a branch-wise customer kind), else by business unit.
    void Mode(bool branches);
    // The compared company's voucher-line procedure fails on every voucher's second line.
    void FailSecondVoucherLine();
};

// Whether a cell of a list's book is bold, and its font colour.
std::pair<bool, reports::TColor> BoldAndColour(reports::IRaporBook& book, int row, int col);

} // namespace yearend_test
