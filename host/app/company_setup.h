// Creates the system database and company databases from the schema scripts, as `palso init` does.
#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace app {

// The name of the system database that lists the companies.
inline constexpr const char* SystemDatabase = "VORELK";

// Whether a name can be a company's database: the one rule of a company name (core::CompanyNameFault), which
// also keeps a name that goes into statements unquoted to letters and digits.
bool IsCompanyName(const QString& name);

// What refuses an existing database of collation `collation` (empty: not known): a collation whose VARCHAR texts
// cannot hold the Turkish letters, named in the message. Empty when it can.
QString CollationFault(const QString& database, const QString& collation);

// Creates the system database with its tables unless it exists; an existing one whose collation cannot hold the
// Turkish letters is refused (CollationFault). Databases are made with a Turkish collation. Leaves the connection
// in no particular database. A failed script raises platform::Exception naming the script.
void CreateSystemDatabase(platform::db::Connection& connection);

// Creates company `name` of `year` and registers it in the system database: the company scripts, then the
// empty company (head office branch 0, its parameter rows, `administrator`, whose name is passed as the
// user table keeps it); with `sampleScale` above 0 the sample company at that scale. An existing company is
// refused, never overwritten. Leaves the connection in the new company.
void CreateCompany(platform::db::Connection& connection, const QString& name, int year, const QString& administrator,
                   int sampleScale = 0);

} // namespace app
