// A company OLCEK of 2024 on the embedded server in a temporary data folder, its movements filled by the
// benchmark, with a head-office session bound to the thread while it lives.
#pragma once

#include "app/company_setup.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "platform/db/driver.h"
#include "platform/settings_store.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace bench {

class StockCompany {
public:
    explicit StockCompany(const std::function<void(platform::db::Connection&)>& fill)
    {
        platform::SetMachineSettingsFolder(settings_.path());
        platform::db::ConnectionSettings connection;
        connection.driver = QStringLiteral("embedded");
        connection.dataFolder = data_.path();
        app::CreateCompany(*platform::db::Connect(connection), QStringLiteral("OLCEK"), 2024,
                           QStringLiteral("YONETICI"), 0);
        connection.database = QStringLiteral("OLCEK");
        fill(*platform::db::Connect(connection));
        family::InstallConnectionLibrary({QStringLiteral("embedded"), data_.path(), {}});
        erp::InstallSessionServices();
        session_ = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
        session_->SetDataBaseName(QStringLiteral("OLCEK"));
        session_->SetVorelk_Sube(0);
        session_->SetMerkezMi(true);
        session_->SetLocal_Depo(QLatin1Char('H'));
        session_->SetOzelMaliyet(QLatin1Char('H'));
        core::SetCurrentG_V(session_.get());
    }
    ~StockCompany()
    {
        core::SetCurrentG_V(nullptr);
        session_.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    StockCompany(const StockCompany&) = delete;
    StockCompany& operator=(const StockCompany&) = delete;

    // The company's database file.
    QString File() const { return data_.filePath(QStringLiteral("OLCEK.db")); }

private:
    QTemporaryDir settings_;
    QTemporaryDir data_;
    std::unique_ptr<erp::TG_VClass> session_;
};

} // namespace bench
