// The driver that reaches SQL Server and Oracle through the ODBC driver manager, registered as "odbc".
#pragma once

#include "platform/db/driver.h"

namespace platform::db {

class OdbcDriver final : public Driver {
public:
    static constexpr char DriverName[] = "odbc";

    QString Name() const override { return QString::fromLatin1(DriverName); }
    // The ODBC driver, server, database and login come from the settings (see odbc_connection_string.h).
    std::unique_ptr<Connection> Connect(const ConnectionSettings& settings) override;
};

} // namespace platform::db
