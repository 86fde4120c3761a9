// A compared company HEDEF beside the session's company whose transferred amounts agree with its opening
// vouchers in every area of the difference lists, by branch or by business unit.
#pragma once

#include "transfer/company_fixture.h"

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

} // namespace yearend_test
