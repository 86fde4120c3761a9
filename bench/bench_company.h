// A company of 2024 on the embedded server in a temporary data folder, filled by the benchmark, with a session
// bound to the thread while it lives; the benchmark sets the session's branch, user and switches.
#pragma once

#include "app/company_setup.h"
#include "core/process_parameters.h"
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

class BenchCompany {
public:
    BenchCompany(const QString& name, const std::function<void(platform::db::Connection&)>& fill,
                 const std::function<void(erp::TG_VClass&)>& configure)
        : name_(name)
    {
        platform::SetMachineSettingsFolder(settings_.path());
        platform::db::ConnectionSettings connection;
        connection.driver = QStringLiteral("embedded");
        connection.dataFolder = data_.path();
        app::CreateCompany(*platform::db::Connect(connection), name, 2024, QStringLiteral("YONETICI"), 0);
        connection.database = name;
        fill(*platform::db::Connect(connection));
        core::SetProcessParameters({});
        family::InstallConnectionLibrary({QStringLiteral("embedded"), data_.path(), {}});
        erp::InstallSessionServices();
        session_ = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
        session_->SetDataBaseName(name);
        configure(*session_);
        core::SetCurrentG_V(session_.get());
    }
    ~BenchCompany()
    {
        core::SetCurrentG_V(nullptr);
        session_.reset();
        platform::SetMachineSettingsFolder(QString());
    }
    BenchCompany(const BenchCompany&) = delete;
    BenchCompany& operator=(const BenchCompany&) = delete;

    // The company's database file.
    QString File() const { return data_.filePath(name_ + QStringLiteral(".db")); }

private:
    QString name_;
    QTemporaryDir settings_;
    QTemporaryDir data_;
    std::unique_ptr<erp::TG_VClass> session_;
};

} // namespace bench
