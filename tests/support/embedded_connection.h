// A connection of the embedded server in a data folder, for a test's set-up and checks beside the data layer.
#pragma once

#include "platform/db/driver.h"

#include <memory>

namespace testing_support {

inline std::unique_ptr<platform::db::Connection> EmbeddedConnection(const QString& folder, const QString& database)
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = folder;
    settings.database = database;
    return platform::db::Connect(settings);
}

} // namespace testing_support
