#include "erp/automation_kernel.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "erp/integration_row.h"
#include "platform/settings_store.h"

namespace erp {

namespace {

// Shared by every instance; made by the first and released by the last, on the fixed-asset host's thread.
std::shared_ptr<const platform::Library> kernelLibrary;
std::shared_ptr<platform::DispatchObject> kernel;
std::shared_ptr<platform::DispatchObject> company;
int instances = 0;

using platform::Variant;
namespace m = kernel_members;

std::shared_ptr<platform::DispatchObject> AsObject(const Variant& value)
{
    return value.ToObject();
}

// The login that the installation keeps for the kernel; a secret that is read only, never logged or shown.
std::pair<QString, QString> InstallationLogin()
{
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine,
                                                 core::ProductLineKey(core::TVorelkProgram::npProf));
    if (!key)
        return {};
    return {key->ReadString(QStringLiteral("VeriTabaniKullanicisi")),
            key->ReadString(QStringLiteral("VeriTabaniSifresi"))};
}

} // namespace

TDemVrnOpObj::TDemVrnOpObj(const QString& DBName, const QString& DBUserName, const QString& DBPassword, bool MoreQuery)
    : FMoreQuery(MoreQuery)
{
    if (instances == 0) {
        const auto [user, password] = InstallationLogin();
        auto library = platform::LoadLibrary(AutomationKernelLibrary);
        auto newKernel = library->Call(CoKernelEntry);
        const core::TBasisClass* session = core::CurrentSession();
        const int kind = session && session->DataBaseType() != core::TDataBaseType::dtMsSQL ? 1 : 0;
        auto opened =
            AsObject(newKernel->Call(m::OpenCompany, {Variant(kind), Variant(DBName), Variant(user), Variant(password),
                                                      Variant(DBUserName), Variant(DBPassword), Variant(0)}));
        kernelLibrary = std::move(library);
        kernel = std::move(newKernel);
        company = std::move(opened);
    }
    Query = AsObject(kernel->Call(m::NewRecordSet, {Variant(company)}));
    if (MoreQuery) {
        Cari = AsObject(kernel->Call(m::NewCustomerAccount, {Variant(company)}));
        Casabit_q = AsObject(kernel->Call(m::NewRecordSet, {Variant(company)}));
        MuPlan_q = AsObject(kernel->Call(m::NewRecordSet, {Variant(company)}));
    }
    ++instances;
}

TDemVrnOpObj::~TDemVrnOpObj()
{
    Query.reset();
    Casabit_q.reset();
    MuPlan_q.reset();
    Cari.reset();
    if (--instances > 0)
        return;
    instances = 0;
    company.reset();
    if (kernel) {
        try {
            kernel->Call(m::Close);
        } catch (...) {
            // A kernel that fails to close is released all the same.
        }
    }
    kernel.reset();
    kernelLibrary.reset();
}

std::shared_ptr<platform::DispatchObject> TDemVrnOpObj::Kernel()
{
    return kernel;
}

std::shared_ptr<platform::DispatchObject> TDemVrnOpObj::Sirket()
{
    return company;
}

QString TDemVrnOpObj::rehberAc(const QString& TableName, const QString& FieldName1, const QString& DispName1,
                               std::int32_t FieldType1, const QString& FieldName2, const QString& DispName2,
                               std::int32_t FieldType2, const QString& FieldName3, const QString& DispName3,
                               std::int32_t FieldType3, const QString& FieldName4, const QString& DispName4,
                               std::int32_t FieldType4, const QString& FieldName5, const QString& DispName5,
                               std::int32_t FieldType5, const QString& FormCaption, const QString& Restriction,
                               std::uint8_t RetType, const QString& MasterFields)
{
    return company
        ->Call(m::LookUp, {Variant(TableName),
                           Variant(FieldName1),
                           Variant(DispName1),
                           Variant(FieldType1),
                           Variant(FieldName2),
                           Variant(DispName2),
                           Variant(FieldType2),
                           Variant(FieldName3),
                           Variant(DispName3),
                           Variant(FieldType3),
                           Variant(FieldName4),
                           Variant(DispName4),
                           Variant(FieldType4),
                           Variant(FieldName5),
                           Variant(DispName5),
                           Variant(FieldType5),
                           Variant(FormCaption),
                           Variant(Restriction),
                           Variant(static_cast<int>(RetType)),
                           Variant(MasterFields)})
        .ToString();
}

QString TDemVrnOpObj::VrnDateToDBStr(platform::TDateTime whichdate)
{
    return company->Call(m::DateToDBText, {Variant(whichdate)}).ToString();
}

bool TDemVrnOpObj::EntegrasyonEskiKayitlar(const QString& EntRefkey, const QString& EvetHayir)
{
    company->Call(m::EarlierIntegrationRecords,
                  {Variant(-1), Variant(EntRefkey), Variant(EvetHayir), Variant(-1), Variant(-1)});
    return true;
}

void TDemVrnOpObj::AddAccountRecordToList(platform::DispatchObject& AccountIntegration, const Enteg_rec& MuhaGecRecord)
{
    const auto record = AsObject(AccountIntegration.Call(m::NewAccountRecord));
    if (!record)
        throw platform::Exception(QStringLiteral("The account integration gave no record."));
    const Enteg_rec& r = MuhaGecRecord;
    const auto text = [](QChar c) { return Variant(QString(c)); };
    // The order in which the kernel expects the values.
    const std::pair<const char*, Variant> values[] = {{"Id", Variant(0)},
                                                      {"MGecDK", Variant(r.MGecDK)},
                                                      {"Ks_Kod", Variant(r.Ks_Kod)},
                                                      {"Tarih", Variant(r.Tarih)},
                                                      {"Kod", Variant(r.Kod)},
                                                      {"Aciklama", Variant(r.Aciklama)},
                                                      {"Miktar", Variant(r.Miktar)},
                                                      {"Tutar", Variant(r.Tutar)},
                                                      {"Kull_Id", Variant(static_cast<int>(r.Kull_Id))},
                                                      {"EvrakTarihi", Variant(r.EvrakTarihi)},
                                                      {"MuhRefKod", Variant(r.MuhRefKod)},
                                                      {"RefKod", Variant(r.RefKod)},
                                                      {"EntegrefKey", Variant(r.EntegrefKey)},
                                                      {"KayitTipi", Variant(static_cast<int>(r.KayitTipi))},
                                                      {"Doviz_Tipi", Variant(static_cast<int>(r.Doviz_Tipi))},
                                                      {"DovTut", Variant(r.DovTut)},
                                                      {"Update_kodu", text(r.Update_kodu)},
                                                      {"modulchoice", Variant(r.modulchoice)},
                                                      {"yontem", text(r.yontem)},
                                                      {"yedek", Variant(r.yedek)},
                                                      {"proje_kodu", Variant(r.proje_kodu)},
                                                      {"yedek1", Variant(r.yedek1)},
                                                      {"VadeGunu", Variant(static_cast<int>(r.VadeGunu))},
                                                      {"Yedek5", text(r.Yedek5)},
                                                      {"Yedek9", Variant(r.Yedek9)}};
    for (const auto& [name, value] : values)
        record->Put(QLatin1String(name), value);
}

int KernelUsers()
{
    return instances;
}

} // namespace erp
