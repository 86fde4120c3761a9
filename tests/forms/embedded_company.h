// A company database on the embedded server in a temporary folder, reached by the data layer through a
// connection library that points every login at it, with a session that a test sets.
#pragma once

#include "data/connection.h"
#include "data/session_link.h"
#include "platform/db/driver.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <memory>

namespace forms_test {

class EmbeddedLibrary : public data::ConnectionLibrary {
public:
    explicit EmbeddedLibrary(QString folder) : folder_(std::move(folder)) {}
    data::DbxConnectionSettings GetVorelkDBX(data::TDataBaseType, const QString&,
                                             const data::TConnParam& login) override
    {
        data::DbxConnectionSettings settings;
        settings.connection.driver = QStringLiteral("embedded");
        settings.connection.dataFolder = folder_;
        settings.connection.database = login.DBName;
        return settings;
    }
    bool GetSessInitInstructionSet(data::TDataBaseType, const QString&, const QString&, data::TVorelkProgram,
                                   QString& script) override
    {
        script.clear();
        return true;
    }

private:
    QString folder_;
};

struct EmbeddedCompany {
    testing_support::TempFolder folder;
    testing_support::FakeSession session;
    data::SessionScope scope{&session};
    std::unique_ptr<platform::db::Connection> connection;

    EmbeddedCompany()
    {
        // Every table of the test lies in the company database.
        session.systemTables.clear();
        data::RegisterConnectionLibrary(std::make_shared<EmbeddedLibrary>(folder.Path()));
        platform::db::ConnectionSettings settings;
        settings.driver = QStringLiteral("embedded");
        settings.dataFolder = folder.Path();
        platform::db::Connect(settings)->Run(QStringLiteral("CREATE DATABASE ") + session.dataBaseName);
        settings.database = session.dataBaseName;
        connection = platform::db::Connect(settings);
    }
    ~EmbeddedCompany() { data::RegisterConnectionLibrary(nullptr); }

    void Run(const QString& sql) { connection->Run(sql); }
};

} // namespace forms_test
