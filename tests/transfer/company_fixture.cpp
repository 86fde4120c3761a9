/*
 * Sets up two companies in one data folder and an ERP session that works in the first, then lets
 * tests read and change either by name. Set-up creates the second company, points the connection
 * library at that folder and binds the session last, once its fields are filled. The query helpers
 * bypass the session: each call opens a connection of its own, and the value and text helpers only
 * reshape what Rows returns.
 */
#include "transfer/company_fixture.h"

#include "app/company_setup.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "platform/db/driver.h"
#include "platform/library.h"
#include "platform/settings_store.h"
#include "support/embedded_connection.h"

namespace transfer_test {

namespace {

std::unique_ptr<platform::db::Connection> Connect(const QString& folder, const QString& database)
{
    platform::db::ConnectionSettings settings;
    settings.driver = QStringLiteral("embedded");
    settings.dataFolder = folder;
    settings.database = database;
    return platform::db::Connect(settings);
}

} // namespace

void CompanyFixture::SetUp()
{
    // No database is named, as HEDEF does not exist before this call.
    app::CreateCompany(*Connect(sample.Folder(), {}), QStringLiteral("HEDEF"), 2025, QStringLiteral("YONETICI"));

    platform::SetMachineSettingsFolder(settings.Path());
    core::SetProcessParameters({});
    family::InstallConnectionLibrary({QStringLiteral("embedded"), sample.Folder(), {}});
    erp::InstallSessionServices();
    session = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
    session->SetDataBaseName(QStringLiteral("ORNEK"));
    session->SetSirketYili(2024);
    session->SetVorelk_Sube(0);
    session->SetVorelk_User(1);
    session->SetVorelk_User_Name(QStringLiteral("YONETICI"));
    session->SetAdminMi(true);
    session->SetMerkezMi(true);
    session->SetVorelk_Modul(24);
    core::SetCurrentG_V(session.get());
}

void CompanyFixture::TearDown()
{
    // Unbound before the session is destroyed, since the binding is a bare pointer to an object
    // this fixture owns.
    core::SetCurrentG_V(nullptr);
    session.reset();
    platform::SetMachineSettingsFolder(QString());
}

std::vector<QStringList> CompanyFixture::Rows(const QString& database, const QString& sql)
{
    // The temporary connection lives until the end of the statement, so the result becomes text
    // while it is still open.
    return testing_support::RowTexts(Connect(sample.Folder(), database)->Run(sql));
}

QString CompanyFixture::Value(const QString& database, const QString& sql)
{
    const auto rows = Rows(database, sql);
    // No row gives an empty string, a null value the text "NULL", so a test can tell them apart.
    return rows.empty() || rows.front().isEmpty() ? QString() : rows.front().front();
}

QStringList CompanyFixture::TextRows(const QString& database, const QString& sql)
{
    QStringList lines;
    for (const QStringList& row : Rows(database, sql))
        lines << row.join(QLatin1Char(' '));
    return lines;
}

std::string CompanyFixture::Text(const QString& database, const QString& sql)
{
    QStringList lines;
    for (const auto& row : Rows(database, sql))
        lines << row.join(QLatin1Char('|'));
    return lines.join(QLatin1Char('\n')).toStdString();
}

void CompanyFixture::Exec(const QString& database, const QString& sql)
{
    Connect(sample.Folder(), database)->Run(sql);
}

} // namespace transfer_test
