// A company database on the embedded server in a temporary folder, reached by the data layer through the
// family's connection library pointed at it, with a session that a test sets.
#pragma once

#include "data/connection.h"
#include "data/session_link.h"
#include "family/connection_library.h"
#include "platform/db/driver.h"
#include "platform/library.h"
#include "support/fake_session.h"
#include "support/temp_folder.h"

#include <memory>

namespace forms_test {

struct EmbeddedCompany {
    testing_support::TempFolder folder;
    testing_support::FakeSession session;
    data::SessionScope scope{&session};
    std::unique_ptr<platform::db::Connection> connection;

    // The connection library registered before, given back afterwards.
    std::shared_ptr<const platform::Library> previousLibrary = platform::FindLibrary(data::ConnectionLibraryFile);

    EmbeddedCompany()
    {
        // Every table of the test lies in the company database.
        session.systemTables.clear();
        family::InstallConnectionLibrary({QStringLiteral("embedded"), folder.Path(), {}});
        platform::db::ConnectionSettings settings;
        settings.driver = QStringLiteral("embedded");
        settings.dataFolder = folder.Path();
        platform::db::Connect(settings)->Run(QStringLiteral("CREATE DATABASE ") + session.dataBaseName);
        settings.database = session.dataBaseName;
        connection = platform::db::Connect(settings);
    }
    ~EmbeddedCompany()
    {
        if (previousLibrary)
            platform::RegisterLibrary(*previousLibrary);
        else
            platform::UnregisterLibrary(data::ConnectionLibraryFile);
    }

    void Run(const QString& sql) { connection->Run(sql); }
};

} // namespace forms_test
