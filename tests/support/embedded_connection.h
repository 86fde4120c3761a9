// A connection of the embedded server in a data folder, for a test's set-up and checks beside the data layer.
#pragma once

#include "platform/db/driver.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace testing_support {

inline std::unique_ptr<platform::db::Connection> EmbeddedConnection(const QString& folder, const QString& database)
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = folder;
    settings.database = database;
    return platform::db::Connect(settings);
}

// The last row set of a result as texts, NULL for a null value.
inline std::vector<QStringList> RowTexts(const platform::db::BatchResult& result)
{
    std::vector<QStringList> rows;
    if (const auto* set = result.LastRowSet())
        for (const auto& row : set->rows) {
            QStringList texts;
            for (const auto& value : row)
                texts << (value.IsNull() ? QStringLiteral("NULL") : value.ToString());
            rows.push_back(texts);
        }
    return rows;
}

} // namespace testing_support
