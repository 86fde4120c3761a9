// The family's connection library: it chooses the driver for a login and gives the script a new connection runs.
#pragma once

#include "data/connection.h"

namespace family {

// Where connections go: the embedded server's folder, or a server reached over ODBC.
struct ConnectionTarget {
    QString driver = QStringLiteral("embedded"); // "embedded" or "odbc"
    QString dataFolder;                          // for the embedded server
    QString odbcDriver;                          // the ODBC driver's name; empty: the driver's default
};

class ConnectionLibrary {
public:
    explicit ConnectionLibrary(ConnectionTarget target) : target_(std::move(target)) {}
    data::DbxConnectionSettings GetVorelkDBX(data::TDataBaseType type, const QString& options,
                                             const data::TConnParam& login) const;
    // The script is the session's own package of statements; nothing is added to it.
    bool GetSessInitInstructionSet(data::TDataBaseType type, const QString& ipsSessionId,
                                   const QString& packageInstructionSet, data::TVorelkProgram program,
                                   QString& script) const;

private:
    ConnectionTarget target_;
};

// Registers the library under its file name, so that the data layer connects through it.
void InstallConnectionLibrary(ConnectionTarget target);
// The library's table of entries.
platform::Library ConnectionLibraryTable(ConnectionTarget target);

} // namespace family
