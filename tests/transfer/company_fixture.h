// The sample company ORNEK of 2024 on the embedded server with an ERP session bound to the test's thread, and an
// empty company HEDEF beside it, listed in the system database, as a transfer's target.
#pragma once

#include "erp/erp_session.h"
#include "schema/ready_company.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace transfer_test {

class CompanyFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a batch in a database of the data folder; its last row set as text rows ("NULL" for a null).
    std::vector<QStringList> Rows(const QString& database, const QString& sql);
    QString Value(const QString& database, const QString& sql);
    // The last row set, each row's texts joined by a blank.
    QStringList TextRows(const QString& database, const QString& sql);
    void Exec(const QString& database, const QString& sql);
    // The rows as one text, a line per row and "|" between values, so that a failure shows them readably.
    std::string Text(const QString& database, const QString& sql);

    testing_support::TempFolder settings;
    testing_support::ReadyCompany sample{testing_support::CompanyKind::Sample};
    std::unique_ptr<erp::TG_VClass> session;
};

} // namespace transfer_test
