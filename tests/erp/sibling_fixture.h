// A ready ERP company beside a small database of a sibling product, loaded from that product's schema scripts,
// with the connection library pointed at their data folder and the message box answered.
#pragma once

#include "app/sql_script.h"
#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "erp/session_services.h"
#include "family/bridge_library.h"
#include "family/connection_library.h"
#include "family/libraries.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"
#include "schema/ready_company.h"
#include "schema/schema_scripts.h"
#include "support/temp_folder.h"

#include <QTextStream>
#include <gtest/gtest.h>

namespace testing_support {

class SiblingDatabase : public testing::Test {
protected:
    // The ERP company of the ready fixture.
    static constexpr const char* ErpDatabase = "ORNEK";

    // Loads the area's scripts into the database, creating it first unless it is the ERP company.
    void Load(const char* database, schema::Area area)
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        family::RegisterLibraries();
        core::UnloadHelperDLL(core::HelperSlot::Aciklama);
        family::InstallConnectionLibrary({QStringLiteral("embedded"), company.Folder(), QString()});
        erp::InstallSessionServices();
        family::SetDialogAnswerer([this](const QString& text, int) {
            shown << text;
            return 1;
        });
        if (QLatin1String(database) != QLatin1String(ErpDatabase))
            Run({}, QStringLiteral("CREATE DATABASE ") + QLatin1String(database));
        auto connection = Connect(QLatin1String(database));
        for (const QString& path : schema::Scripts(area)) {
            QString rows;
            QString messages;
            QTextStream rowStream(&rows);
            QTextStream messageStream(&messages);
            app::SqlScriptOutput output{rowStream, messageStream};
            ASSERT_TRUE(app::RunSqlScript(*connection, schema::ScriptText(path), output))
                << path.toStdString() << ": " << messages.toStdString();
        }
    }
    void TearDown() override
    {
        family::SetDialogAnswerer(nullptr);
        core::SetProcessParameters({});
        platform::SetMachineSettingsFolder(QString());
    }
    std::unique_ptr<platform::db::Connection> Connect(const QString& database)
    {
        platform::db::ConnectionSettings connection;
        connection.driver = QStringLiteral("embedded");
        connection.dataFolder = company.Folder();
        connection.database = database;
        return platform::db::Connect(connection);
    }
    void Run(const QString& database, const QString& sql) { Connect(database)->Run(sql); }
    // The rows of a statement, each as its values joined by "|".
    QStringList Rows(const QString& database, const QString& sql)
    {
        const auto result = Connect(database)->Run(sql);
        QStringList lines;
        if (const auto* rows = result.LastRowSet())
            for (const auto& row : rows->rows) {
                QStringList values;
                for (const auto& value : row)
                    values << app::CellText(value);
                lines << values.join(QLatin1Char('|'));
            }
        return lines;
    }

    TempFolder settings;
    ReadyCompany company{CompanyKind::Empty};
    QStringList shown;
};

} // namespace testing_support
