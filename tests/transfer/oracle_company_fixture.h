// Company ORNEK on an Oracle login, with HEDEF as a listed target: every batch is recorded, none reaches a server,
// and each read is answered with what the same read gives on the embedded server, where both companies are
// empty until the test fills them.
#pragma once

#include "erp/erp_session.h"
#include "schema/ready_company.h"
#include "support/recording_server.h"
#include "transfer/base/target_company.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace transfer_test {

class OracleCompanyFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows for the reads to find, in T-SQL, in ORNEK or in another company.
    void State(const QString& sql) { company.Db().Run(sql); }
    void State(const QString& database, const QString& sql);
    // What the runs sent since the last call, one text; each batch checked for SQL Server-only constructs.
    QString Sent();

    const transfer::TargetCompany& Target() const { return *target_; }

    testing_support::TempFolder settings;
    testing_support::ReadyCompany company{testing_support::CompanyKind::Empty};
    testing_support::RecordingServer server;
    std::unique_ptr<erp::TG_VClass> session;
    QStringList errors;

private:
    platform::db::BatchResult Answer(const QString& sql);
    std::optional<transfer::TargetCompany> target_;
};

} // namespace transfer_test
