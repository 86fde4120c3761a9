// A company database made from the schema scripts once per build and copied for each test: empty (set up
// with its head office and administrator) or filled with the sample company of 2024 at scale 1.
#pragma once

#include "platform/db/driver.h"
#include "support/temp_folder.h"

#include <memory>

namespace testing_support {

enum class CompanyKind { Empty, Sample };

class ReadyCompany {
public:
    explicit ReadyCompany(CompanyKind kind);

    platform::db::Connection& Db() { return *connection_; }
    // The data folder that holds the company (ORNEK) and the system database.
    QString Folder() const { return folder_.Path(); }
    // Runs a batch and gives its last row set; a failure raises the server's error.
    platform::db::ResultSet Rows(const QString& sql);
    // The first column of the first row of a batch's last row set.
    platform::Variant Value(const QString& sql);

private:
    TempFolder folder_;
    std::unique_ptr<platform::db::Connection> connection_;
};

} // namespace testing_support
