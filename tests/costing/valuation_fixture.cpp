/*
 * Prepares and ends the company session that valuation tests run in. SetUp names the settings
 * folder and installs the connection library over the company's folder before
 * StartValuationSession creates, fills and binds the session. TearDown goes the other way: the
 * session ends first and the settings folder is cleared last. ResetStharekMaliyetKontrol runs at
 * both ends of a session.
 */
#include "costing/valuation_fixture.h"

#include "core/helper_library.h"
#include "core/process_parameters.h"
#include "core/session_binding.h"
#include "costing/movement_table.h"
#include "erp/session_services.h"
#include "family/connection_library.h"
#include "family/libraries.h"
#include "platform/settings_store.h"

namespace costing_test {

std::unique_ptr<erp::TG_VClass> StartValuationSession()
{
    core::SetProcessParameters({});
    family::RegisterLibraries();
    core::UnloadHelperDLL(core::HelperSlot::Aciklama);
    erp::InstallSessionServices();
    auto session = core::TBasisClass::Create<erp::TG_VClass>(core::TVorelkProgram::npProf);
    session->SetDataBaseName(QStringLiteral("ORNEK"));
    session->SetSirk_Adi(QStringLiteral("ORNEK"));
    session->SetSirketYili(2024);
    session->SetVorelk_Sube(0);
    session->SetVorelk_User(1);
    session->SetVorelk_User_Name(QStringLiteral("YONETICI"));
    session->SetAdminMi(true);
    session->SetMerkezMi(true);
    session->SetLocal_Depo(QLatin1Char('H'));
    session->SetOzelMaliyet(QLatin1Char('H'));
    session->SetDovizli_Muhasebe(QLatin1Char('T'));
    session->SetFiat_Sistemi(QLatin1Char('E'));
    session->SetDetay_Fiyat_Listesi(QLatin1Char('E'));
    // The binding takes a raw pointer while the caller owns the session, so the caller must end it
    // through EndValuationSession.
    core::SetCurrentG_V(session.get());
    costing::ResetStharekMaliyetKontrol();
    return session;
}

void EndValuationSession(std::unique_ptr<erp::TG_VClass>& session)
{
    costing::ResetStharekMaliyetKontrol();
    // Unbound before the reset, or the binding would point at a destroyed session.
    core::SetCurrentG_V(nullptr);
    session.reset();
}

void ValuationFixture::SetUp()
{
    platform::SetMachineSettingsFolder(settings.Path());
    family::InstallConnectionLibrary({QStringLiteral("embedded"), company.Folder(), {}});
    session = StartValuationSession();
}

void ValuationFixture::TearDown()
{
    EndValuationSession(session);
    platform::SetMachineSettingsFolder(QString());
}

void ValuationFixture::Exec(const QString& sql)
{
    company.Db().Run(sql);
}

platform::TDateTime Day(int month, int day)
{
    // 2024 is a leap year, so Day(12, 31).AddDays(-366) is 31 December 2023.
    return platform::TDateTime::FromDate(2024, month, day);
}

} // namespace costing_test
