// An empty company on the embedded server with an ERP session of its head office bound to the test's thread, in
// which a test states a small stock history and values it.
#pragma once

#include "erp/erp_session.h"
#include "schema/ready_company.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace costing_test {

// An ERP session of the head office of company ORNEK, bound to the test's thread, over whatever connection
// library the test has installed.
std::unique_ptr<erp::TG_VClass> StartValuationSession();
void EndValuationSession(std::unique_ptr<erp::TG_VClass>& session);

class ValuationFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a batch in the company.
    void Exec(const QString& sql);

    testing_support::TempFolder settings;
    testing_support::ReadyCompany company{testing_support::CompanyKind::Empty};
    std::unique_ptr<erp::TG_VClass> session;
};

// A date of the company's year 2024.
platform::TDateTime Day(int month, int day);

} // namespace costing_test
