#include "erp/erp_session.h"

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/number_helpers.h"
#include "core/session_interface.h"
#include "core/session_lists.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/bridge_command.h"
#include "erp/erp_global.h"
#include "erp/program_params.h"
#include "erp/zxb_programs.h"
#include "platform/string_list.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QPalette>

namespace erp {

namespace {

constexpr QChar BranchDelimiter = QLatin1Char('{');
constexpr int VatRates = 7;

// The product's variants in which the branch accounting and flexible structure do not exist.
bool IsVariant2or3(const core::TBasisClass& session)
{
    return session.VorelkPrgId() == 2 || session.VorelkPrgId() == 3;
}

QChar YN(core::WordBool value)
{
    return YesNo(value);
}

bool B(core::WordBool value)
{
    return value != 0;
}

QChar AsChar(std::int8_t code)
{
    return code < ' ' ? QLatin1Char(' ') : CodeChar(code);
}

const bool providerRegistered = [] {
    core::RegisterSGProvider(QStringLiteral("TGVSGProvider"), std::make_shared<TGVSGProvider>());
    return true;
}();

// Reads the columns of the open parameter query by name.
class Columns {
public:
    explicit Columns(data::TXQuery& query) : query_(query) {}

    bool Exists(const char* name) const { return query_.FindField(QLatin1String(name)) != nullptr; }
    QString Text(const char* name) const { return Field(name).AsString(); }
    qint64 Integer(const char* name) const { return Field(name).AsInteger(); }
    double Float(const char* name) const { return Field(name).AsFloat(); }
    // The first character, or the default for an empty text or one that begins below a blank.
    QChar First(const char* name, QChar fallback) const
    {
        const QString text = Text(name);
        return text.isEmpty() || text.at(0) < QLatin1Char(' ') ? fallback : text.at(0);
    }
    QChar FirstH(const char* name) const { return First(name, QLatin1Char('H')); }
    QChar FirstBlank(const char* name) const { return First(name, QLatin1Char(' ')); }

private:
    data::TXField& Field(const char* name) const { return query_.FieldByName(QLatin1String(name)); }
    data::TXQuery& query_;
};

// Runs one statement of the parameter load on the caller's query, with the no-lock rewriting.
void Run(data::TXQuery& query, const QString& sql)
{
    query.Close();
    query.SetSQL(data::SQLWithNoLock(sql));
    query.Open();
}

QString YesNoLiteral(bool value)
{
    return core::Trnk(value ? QStringLiteral("E") : QStringLiteral("H"));
}

} // namespace

TG_VClass::TG_VClass() = default;

TG_VClass::~TG_VClass()
{
    if (core::CurrentG_V() == this)
        core::SetCurrentG_V(nullptr);
}

// --- Values of the ERP session interface --------------------------------------------------------------------

QChar TG_VClass::Local_Depo() const
{
    return YN(GV().Get_LocalWarehouse());
}
void TG_VClass::SetLocal_Depo(QChar value)
{
    GV().Set_LocalWarehouse(FromYesNo(value));
}
QChar TG_VClass::Promosyon() const
{
    return YN(GV().Get_Promotion());
}
void TG_VClass::SetPromosyon(QChar value)
{
    GV().Set_Promotion(FromYesNo(value));
}
QChar TG_VClass::Fiat_Sistemi() const
{
    return YN(GV().Get_PriceSystem());
}
void TG_VClass::SetFiat_Sistemi(QChar value)
{
    GV().Set_PriceSystem(FromYesNo(value));
}
QChar TG_VClass::Birden_Fazla_Kasa() const
{
    return YN(GV().Get_MultipleCash());
}
void TG_VClass::SetBirden_Fazla_Kasa(QChar value)
{
    GV().Set_MultipleCash(FromYesNo(value));
}
QChar TG_VClass::Plasiyer_Var() const
{
    return YN(GV().Get_SalesmanSystem());
}
void TG_VClass::SetPlasiyer_Var(QChar value)
{
    GV().Set_SalesmanSystem(FromYesNo(value));
}
QChar TG_VClass::Doviz_Takibi() const
{
    return YN(GV().Get_FXSystem());
}
void TG_VClass::SetDoviz_Takibi(QChar value)
{
    GV().Set_FXSystem(FromYesNo(value));
}
QChar TG_VClass::CRapKod() const
{
    return YN(GV().Get_CustomerReportCode());
}
void TG_VClass::SetCRapKod(QChar value)
{
    GV().Set_CustomerReportCode(FromYesNo(value));
}
QChar TG_VClass::Mh_Hes_Ent() const
{
    return YN(GV().Get_IntegratedAccountSystem());
}
void TG_VClass::SetMh_Hes_Ent(QChar value)
{
    GV().Set_IntegratedAccountSystem(FromYesNo(value));
}
QChar TG_VClass::user_sor() const
{
    return YN(GV().Get_AskUserIdOnIntegration());
}
void TG_VClass::Setuser_sor(QChar value)
{
    GV().Set_AskUserIdOnIntegration(FromYesNo(value));
}
QChar TG_VClass::Seri_Takibi() const
{
    return YN(GV().Get_SerialIDSystem());
}
void TG_VClass::SetSeri_Takibi(QChar value)
{
    GV().Set_SerialIDSystem(FromYesNo(value));
}
QChar TG_VClass::Karma_Koli_Uygulamasi() const
{
    return YN(GV().Get_MixPackSystem());
}
void TG_VClass::SetKarma_Koli_Uygulamasi(QChar value)
{
    GV().Set_MixPackSystem(FromYesNo(value));
}
QChar TG_VClass::Detay_Fiyat_Listesi() const
{
    return YN(GV().Get_DetailedPriceList());
}
void TG_VClass::SetDetay_Fiyat_Listesi(QChar value)
{
    GV().Set_DetailedPriceList(FromYesNo(value));
}
QChar TG_VClass::OzelHesapProjeKont() const
{
    return YN(GV().Get_PrivateAccClosingByProject());
}
void TG_VClass::SetOzelHesapProjeKont(QChar value)
{
    GV().Set_PrivateAccClosingByProject(FromYesNo(value));
}
QChar TG_VClass::satiadeisk_mbaz() const
{
    return YN(GV().Get_SalesRetDiscountPerItem());
}
void TG_VClass::Setsatiadeisk_mbaz(QChar value)
{
    GV().Set_SalesRetDiscountPerItem(FromYesNo(value));
}
QChar TG_VClass::aliadeisk_mbaz() const
{
    return YN(GV().Get_PurchaseRetDiscountPerItem());
}
void TG_VClass::Setaliadeisk_mbaz(QChar value)
{
    GV().Set_PurchaseRetDiscountPerItem(FromYesNo(value));
}
std::uint8_t TG_VClass::Firma_Dov_Tipi() const
{
    return static_cast<std::uint8_t>(GV().Get_FirmFXType());
}
void TG_VClass::SetFirma_Dov_Tipi(std::uint8_t value)
{
    GV().Set_FirmFXType(static_cast<std::int8_t>(value));
}
std::uint8_t TG_VClass::Doviz_Cevrim() const
{
    return static_cast<std::uint8_t>(GV().Get_FXRatio());
}
void TG_VClass::SetDoviz_Cevrim(std::uint8_t value)
{
    GV().Set_FXRatio(static_cast<std::int8_t>(value));
}
QString TG_VClass::kf_ent_borckod() const
{
    return GV().Get_FXIntegrationDebitCode();
}
void TG_VClass::Setkf_ent_borckod(const QString& value)
{
    GV().Set_FXIntegrationDebitCode(value);
}
QString TG_VClass::kf_ent_alackod() const
{
    return GV().Get_FXIntegrationCreditCode();
}
void TG_VClass::Setkf_ent_alackod(const QString& value)
{
    GV().Set_FXIntegrationCreditCode(value);
}
bool TG_VClass::OzHesGostermesin() const
{
    return B(GV().Get_PrivateAccFormNotShow());
}
void TG_VClass::SetOzHesGostermesin(bool value)
{
    GV().Set_PrivateAccFormNotShow(core::ToWordBool(value));
}
bool TG_VClass::SubeDahilMaliyetSis() const
{
    return B(GV().Get_BranchIncludedCostingSystem());
}
void TG_VClass::SetSubeDahilMaliyetSis(bool value)
{
    GV().Set_BranchIncludedCostingSystem(core::ToWordBool(value));
}
bool TG_VClass::RefKullanim() const
{
    return B(GV().Get_RefCodeSupport());
}
void TG_VClass::SetRefKullanim(bool value)
{
    GV().Set_RefCodeSupport(core::ToWordBool(value));
}
bool TG_VClass::BankaEntegre() const
{
    return B(GV().Get_BankIntegrated());
}
void TG_VClass::SetBankaEntegre(bool value)
{
    GV().Set_BankIntegrated(core::ToWordBool(value));
}
bool TG_VClass::MerkezMi() const
{
    return B(GV().Get_IsHeadQuarter());
}
void TG_VClass::SetMerkezMi(bool value)
{
    GV().Set_IsHeadQuarter(core::ToWordBool(value));
}
bool TG_VClass::CokluSirket() const
{
    return B(GV().Get_MultipleCompany());
}
void TG_VClass::SetCokluSirket(bool value)
{
    GV().Set_MultipleCompany(core::ToWordBool(value));
}
bool TG_VClass::SubeliMuhasebe() const
{
    return !IsVariant2or3(*this) && B(GV().Get_BranchSupportAccounting());
}
void TG_VClass::SetSubeliMuhasebe(bool value)
{
    GV().Set_BranchSupportAccounting(core::ToWordBool(value));
}
bool TG_VClass::EsnekYapVarMi() const
{
    return !IsVariant2or3(*this) && B(GV().Get_VariantConfiguratorSystem());
}
void TG_VClass::SetEsnekYapVarMi(bool value)
{
    GV().Set_VariantConfiguratorSystem(core::ToWordBool(value));
}
TCariKulTipi TG_VClass::CariKulTipi() const
{
    return static_cast<TCariKulTipi>(GV().Get_CAUsageType());
}
void TG_VClass::SetCariKulTipi(TCariKulTipi value)
{
    GV().Set_CAUsageType(static_cast<std::int32_t>(value));
}
QString TG_VClass::AlOTVKod() const
{
    return GV().Get_PurchaseOTVCode();
}
void TG_VClass::SetAlOTVKod(const QString& value)
{
    GV().Set_PurchaseOTVCode(value);
}
QString TG_VClass::SatOTVKod() const
{
    return GV().Get_SalesOTVCode();
}
void TG_VClass::SetSatOTVKod(const QString& value)
{
    GV().Set_SalesOTVCode(value);
}
QString TG_VClass::AlIadeOTVKod() const
{
    return GV().Get_PurchRetOTVCode();
}
void TG_VClass::SetAlIadeOTVKod(const QString& value)
{
    GV().Set_PurchRetOTVCode(value);
}
QString TG_VClass::SatIadeOTVKod() const
{
    return GV().Get_SalesRetOTVCode();
}
void TG_VClass::SetSatIadeOTVKod(const QString& value)
{
    GV().Set_SalesRetOTVCode(value);
}
QChar TG_VClass::alOtv_hangi_satkod() const
{
    return AsChar(GV().Get_PurchOTVSalesCodeId());
}
void TG_VClass::SetalOtv_hangi_satkod(QChar value)
{
    GV().Set_PurchOTVSalesCodeId(CharCode(value));
}
QChar TG_VClass::SatOtv_hangi_satkod() const
{
    return AsChar(GV().Get_SalesOTVSalesCodeId());
}
void TG_VClass::SetSatOtv_hangi_satkod(QChar value)
{
    GV().Set_SalesOTVSalesCodeId(CharCode(value));
}
QChar TG_VClass::aliadeisk_hangi_satkod() const
{
    return AsChar(GV().Get_PurchaseRetDiscountSalesCodeId());
}
void TG_VClass::Setaliadeisk_hangi_satkod(QChar value)
{
    GV().Set_PurchaseRetDiscountSalesCodeId(CharCode(value));
}
QChar TG_VClass::satiadeisk_hangi_satkod() const
{
    return AsChar(GV().Get_SalesRetDiscountSalesCodeId());
}
void TG_VClass::Setsatiadeisk_hangi_satkod(QChar value)
{
    GV().Set_SalesRetDiscountSalesCodeId(CharCode(value));
}
std::int16_t TG_VClass::Isletme_Kodu() const
{
    return static_cast<std::int16_t>(GV().Get_EntityCode());
}
void TG_VClass::SetIsletme_Kodu(std::int16_t value)
{
    GV().Set_EntityCode(value);
}
std::int16_t TG_VClass::MerkezKodu() const
{
    return static_cast<std::int16_t>(GV().Get_HeadQuarterCode());
}
void TG_VClass::SetMerkezKodu(std::int16_t value)
{
    GV().Set_HeadQuarterCode(value);
}
QString TG_VClass::Isletme_Adi() const
{
    return GV().Get_EntityTitle();
}
void TG_VClass::SetIsletme_Adi(const QString& value)
{
    GV().Set_EntityTitle(value);
}
std::int32_t TG_VClass::YuvarlamaBazi() const
{
    return GV().Get_RoundScale();
}
void TG_VClass::SetYuvarlamaBazi(std::int32_t value)
{
    GV().Set_RoundScale(value);
}
QString TG_VClass::C_Yedek6() const
{
    return GV().Get_InventoryCASystemType_CBck6();
}
void TG_VClass::SetC_Yedek6(const QString& value)
{
    GV().Set_InventoryCASystemType_CBck6(value);
}
QString TG_VClass::C_Yedek7() const
{
    return GV().Get_InventoryCASystemType_CBck7();
}
void TG_VClass::SetC_Yedek7(const QString& value)
{
    GV().Set_InventoryCASystemType_CBck7(value);
}

QChar TG_VClass::EsnekAcikTipi() const
{
    switch (GV().Get_VariantConfDescType()) {
    case 0: return QLatin1Char('K');
    case 1: return QLatin1Char('A');
    default: return QLatin1Char('Y');
    }
}

void TG_VClass::SetEsnekAcikTipi(QChar value)
{
    GV().Set_VariantConfDescType(value == QLatin1Char('A') ? 1 : value == QLatin1Char('K') ? 0 : 2);
}

TCSKulTip TG_VClass::CSKulTip() const
{
    const bool dated = C_Yedek6().startsWith(QLatin1Char('E'));
    const bool branched = !C_Yedek7().startsWith(QLatin1Char('E'));
    if (dated && branched)
        return TCSKulTip::csTSVar;
    if (dated)
        return TCSKulTip::csTarihVar;
    if (branched)
        return TCSKulTip::csSubeVar;
    return TCSKulTip::csTSYok;
}

void TG_VClass::SetCSKulTip(TCSKulTip value)
{
    GV().Set_InventoryCASystemType(static_cast<std::int32_t>(value));
}

QString TG_VClass::Get_ResHesKod(int Index) const
{
    return GV().Get_ReferenceCode(static_cast<std::int8_t>(Index));
}

void TG_VClass::Set_ResHesKod(int Index, const QString& value)
{
    GV().Set_ReferenceCode(static_cast<std::int8_t>(Index), value);
}

double TG_VClass::GetKdvOranArr(int Index) const
{
    return core::Yuvarla(2, GV().Get_InvoiceIntegration()->Get_VATRatio(static_cast<std::int8_t>(Index)));
}

void TG_VClass::SetKdvOranArr(int Index, double value)
{
    GV().Get_InvoiceIntegration()->Set_VATRatio(static_cast<std::int8_t>(Index), value);
}

// --- Own and computed values ----------------------------------------------------------------------------------

std::int16_t TG_VClass::Vorelk_Sube() const
{
    return static_cast<std::int16_t>(TblWhrFNValue().ToInt());
}

void TG_VClass::SetVorelk_Sube(std::int16_t value)
{
    SetTblWhrFNValue(platform::Variant(static_cast<int>(value)));
}

void TG_VClass::SetSubelerListesi(std::unique_ptr<platform::TStringList> list)
{
    FSubelerListesi = std::move(list);
}

int TG_VClass::Sube_Sayisi() const
{
    return FSubelerListesi->Count();
}

int TG_VClass::GetSube_Kodu(int Index) const
{
    return (*FSubelerListesi)[Index].trimmed().toInt();
}

QString TG_VClass::WhrIsletmeVal() const
{
    return QStringLiteral(" (ISLETME_KODU = ") + QString::number(Isletme_Kodu()) + QStringLiteral(" ) ");
}

// --- Overrides ------------------------------------------------------------------------------------------------

void TG_VClass::FillIslemHesKodlari()
{
    core::TBasisClass::FillIslemHesKodlari();
    auto* list = dynamic_cast<core::TIslemHesKodlari*>(IslemHesKodlari());
    if (!list)
        return;
    list->Clear();
    QString condition;
    if (!HoldingMi())
        condition =
            QStringLiteral("  WHERE ( ISLETME_KODU IN (-1,") + QString::number(Isletme_Kodu()) + QStringLiteral(") ) ");
    if (!HoldingMi() && !MerkezMi())
        condition += (condition.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                     QStringLiteral(" (SUBE_KODU IN (-1,") + QString::number(Vorelk_Sube()) + QStringLiteral(") )");
    data::TXQuery query;
    try {
        query.SetSQL(QStringLiteral("SELECT * FROM TBLHESKODESLES ") + condition);
        query.Open();
    } catch (const std::exception&) {
        return;
    }
    for (; !query.Eof(); query.Next())
        list->Add({query.FieldByName(QStringLiteral("IslemTipi")).AsString(),
                   query.FieldByName(QStringLiteral("KAYNAKHESKOD")).AsString(),
                   query.FieldByName(QStringLiteral("HEDEFHESKOD")).AsString()});
}

void TG_VClass::FillZXBPrograms()
{
    core::TBasisClass::FillZXBPrograms();
    auto* programs = dynamic_cast<core::TZXBPrgObj*>(ZXBProgramObj());
    if (!programs)
        return;
    programs->Clear();
    data::TXQuery query;
    const QString unit = QString::number(Isletme_Kodu());
    try {
        query.SetSQL(QStringLiteral("SELECT * FROM ZXBBAGLANTI\r\nWHERE (ISLETME_KODU = ") + unit +
                     QStringLiteral(" And  SUBE_KODU = ") + QString::number(Vorelk_Sube()) +
                     QStringLiteral(") Or (ISLETME_KODU = ") + unit +
                     QStringLiteral(" And SUBE_KODU = -1) Or (ISLETME_KODU = -1 And SUBE_KODU = -1) "
                                    "ORDER BY ISLETME_KODU DESC, SUBE_KODU DESC"));
        query.Open();
    } catch (const std::exception&) {
        return;
    }
    programs->ZXBSirketAdi = query.FieldByName(QStringLiteral("ZXBSIRKETADI")).AsString().left(50);
    programs->OrtakBaglanti = query.FieldByName(QStringLiteral("ORTAKBAG")).AsInteger() == 1;
    QString password;
    if (programs->OrtakBaglanti) {
        QString user = query.FieldByName(QStringLiteral("ZXBKULADI")).AsString();
        core::ScrambleText10(user, false);
        programs->OrtakKulAdi = user.left(50);
        password = query.FieldByName(QStringLiteral("ZXBKULSIFRE")).AsString();
    } else {
        programs->OrtakKulAdi = Vorelk_User_Name().left(50);
        query.Close();
        query.SetSQL(QStringLiteral("SELECT SIFRE ZXBKULSIFRE FROM TBLKULLANP WHERE ") + TblWhrFN() +
                     QStringLiteral(" = ") + GetValue() + QStringLiteral(" AND KULLANICI_NO = ") +
                     QString::number(Vorelk_User()));
        query.Open();
        password = query.FieldByName(QStringLiteral("ZXBKULSIFRE")).AsString();
    }
    core::ZXBCodingText(password, false, 0, false);
    programs->OrtakKulSifre = password.left(50);
    query.Close();
    LoadZXBProgramRows(*this, *programs, true);
}

bool TG_VClass::CheckZXB(bool ObjCheck) const
{
    return CheckZXBPrograms(*this, core::TBasisClass::CheckZXB(false), ObjCheck);
}

void TG_VClass::FillTableNames()
{
    VorelkTableNames().Add(QStringLiteral("PROGRAM"));
    VorelkTableNames().Add(QStringLiteral("SIRKETLER30"));
}

std::shared_ptr<core::IQlzBasisClass> TG_VClass::CreateBridgeGlobal()
{
    return std::make_shared<TBzkQlzGlobal>();
}

void TG_VClass::AfterCreate()
{
    FSubelerListesi = std::make_unique<platform::TStringList>();
    FSubelerListesi->Delimiter = BranchDelimiter;
}

void TG_VClass::InitDefaultValues()
{
    auto& defaults = DefaultDBValues();
    defaults.Clear();
    defaults.Add(QStringLiteral("SUBE_KODU=") + QString::number(Vorelk_Sube()));
    defaults.Add(QStringLiteral("ISLETME_KODU=") + QString::number(Isletme_Kodu()));
    SetEnt_Kayit_Tar(platform::TDateTime::Today());
}

void TG_VClass::AssignBasisIntf(std::shared_ptr<core::IQlzBasisClass> QlzBasisClass)
{
    core::TBasisClass::AssignBasisIntf(QlzBasisClass);
    FQlzGV = dynamic_cast<IGV*>(QlzBasisClass.get());
    if (!FQlzGV)
        throw platform::Exception(QStringLiteral("The session interface has no ERP parameters"));
    FEnt_F = std::make_unique<TFatura_entegre>(FQlzGV->Get_InvoiceIntegration());
    FEnt_S = std::make_unique<TStok_entegre>(FQlzGV->Get_InventoryIntegration());
    FEnt_C = std::make_unique<TCari_entegre>(FQlzGV->Get_CAIntegration());
    FEnt_Bc = std::make_unique<TBCekEnt>(FQlzGV->Get_Company_CheckIntegration());
    FEnt_Bs = std::make_unique<TBSenEnt>(FQlzGV->Get_Company_PNIntegration());
    FEnt_Mc = std::make_unique<TMCekEnt>(FQlzGV->Get_Customer_CheckIntegration());
    FEnt_Ms = std::make_unique<TMSenEnt>(FQlzGV->Get_Customer_PNIntegration());
}

void TG_VClass::ChangeLookUpDefinition(int LookUp)
{
    core::TBasisClass::ChangeLookUpDefinition(LookUp);
    static constexpr platform::Entry<void(core::DataGlobalRef, int)> ChangeLookUpDefinitionEntry{
        "ChangeLookUpDefinition"};
    const QString path = Prog_Dir() + QStringLiteral("ProfDB.DLL");
    const core::LibraryHandle library = platform::FindLibrary(path);
    if (!library)
        return;
    if (const auto* entry = core::HelperDLLProc(core::HelperSlot::ProfDB, path, ChangeLookUpDefinitionEntry))
        core::CallDLLEntry(library, *entry, GetCurrentGVDataGlobal(), LookUp);
}

// --- Parameter load ---------------------------------------------------------------------------------------------

void TG_VClass::ParamDoldur(data::TXQuery& ParamQ)
{
    PrgParam()->LoadPrgItems();
    const QString identity =
        (DataBaseType() == core::TDataBaseType::dtOracle ? DB_UserName() : DataBaseName()).trimmed().toUpper();

    ParamQ.Close();
    ParamQ.SetSQL(QStringLiteral("Select PRM.*, SIRK.SIRKETYILI VRNSIRKETYILI From TBLPARAM PRM WITH (NOLOCK) ") +
                  QStringLiteral("LEFT OUTER JOIN ") +
                  core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("SIRKETLER30")) +
                  QStringLiteral(" SIRK ON (SIRK.SIRKET = ") + core::Trnk(identity) + QStringLiteral(" )  where ") +
                  WhereXValue());
    ParamQ.Open();
    const bool loaded = !ParamQ.Eof();
    const Columns c(ParamQ);

    int year = static_cast<int>(c.Integer("VRNSIRKETYILI"));
    if (year == 0 && VorelkPrgId() == 3)
        year = QDate::currentDate().year();
    SetSirketYili(static_cast<std::uint16_t>(year));

    SetLocal_Depo(c.FirstH("Local_Depo"));
    SetPromosyon(c.FirstH("Promosyon"));
    SetFiat_Sistemi(c.FirstH("Fiat_sistemi"));
    Muh_Ozel().SetHes_Sev_Sab(c.FirstH("hes_sev_sab"));
    Muh_Ozel().SetHs_Sev(static_cast<std::uint8_t>(c.Integer("hs_sev")));
    for (int level = 1; level <= 8; ++level)
        Muh_Ozel().Set_Seviyeler(level,
                                 static_cast<int>(c.Integer(QStringLiteral("Seviyeler%1").arg(level).toLatin1())));
    SetBirden_Fazla_Kasa(c.FirstH("Birden_fazla_kasa"));
    SetFirma_Dov_Tipi(static_cast<std::uint8_t>(c.Integer("Firma_dov_tipi")));
    SetPlasiyer_Var(c.FirstH("plasiyer_var"));
    SetDokumanSistemi(static_cast<std::uint8_t>(c.Integer("DOKUMAN")));
    SetDoviz_Takibi(c.FirstH("Doviz_takibi"));
    SetDoviz_Cevrim(static_cast<std::uint8_t>(c.Integer("Doviz_cevrim")));
    SetCRapKod(c.FirstH("Crapkod"));
    SetMh_Hes_Ent(c.FirstH("mh_hes_Ent"));

    Ent_Ms().Set_msen_ent(c.FirstH("msen_ent"));
    Ent_Ms().Set_msen_hes_kod(c.Text("msen_hes_kod"));
    Ent_Mc().Set_mcek_ent(c.FirstH("mcek_ent"));
    Ent_Mc().Set_mcek_hes_kod(c.Text("mcek_hes_kod"));
    Ent_Bs().Set_bsen_ent(c.FirstH("bsen_ent"));
    Ent_Bs().Set_bsen_hes_kod(c.Text("bsen_hes_kod"));
    Ent_Bc().Set_bcek_ent(c.FirstH("bcek_ent"));
    Ent_Bc().Set_bcek_hes_kod(c.Text("bcek_hes_kod"));

    Ent_C().Set_muh_mustd(c.FirstH("muh_mustd"));
    Ent_C().Set_muh_satd(c.FirstH("muh_satd"));
    Ent_C().Set_must_hes_kod(c.Text("must_hes_kod"));
    Ent_C().Set_sat_hes_kod(c.Text("sat_hes_kod"));

    Ent_S().Set_alis_hes_det(c.FirstH("alis_hes_det"));
    Ent_S().Set_alis_hes_kod(c.Text("alis_hes_kod"));
    Ent_S().Set_iadeal_hes_kod(c.Text("iadeal_hes_kod"));
    Ent_S().Set_satis_hes_det(c.FirstH("satis_hes_det"));
    Ent_S().Set_satis_hes_kod(c.Text("satis_hes_kod"));
    Ent_S().Set_iadesat_hes_kod(c.Text("iadesat_hes_kod"));
    Ent_S().Set_sat_hes_kod1(c.Text("sat_hes_kod1"));
    Ent_S().Set_sat_hes_kod2(c.Text("sat_hes_kod2"));
    Ent_S().Set_sat_hes_kod3(c.Text("sat_hes_kod3"));

    TFatura_entegre& f = Ent_F();
    f.Set_satis_fatura_ent(c.FirstH("satis_fatura_ent"));
    f.Set_alis_fatura_ent(c.FirstH("alis_fatura_ent"));
    f.Set_depo_trans_ent(c.FirstH("depo_trans_ent"));
    f.Set_okod1_satmuhkodd(c.FirstH("okod1_satmuhkodd"));
    f.Set_satis_kod_adeti(static_cast<std::int8_t>(c.Integer("satis_kod_adedi")));
    for (int n = 1; n <= 4; ++n) {
        f.Set_CodeValue(n, c.FirstBlank(QStringLiteral("kodun_degeri_%1").arg(n).toLatin1()));
        f.Set_SalesCode(n, c.FirstBlank(QStringLiteral("satis_kodu_%1").arg(n).toLatin1()));
    }
    f.Set_sat_isk_ent(c.FirstH("sat_isk_ent"));
    f.Set_alis_isk_ent(c.FirstH("alis_isk_ent"));
    f.Set_ozelkod2degisim(c.FirstH("ozelkod2degisim"));
    f.Set_ozelkod2degeri(c.FirstBlank("ozelkod2degeri"));
    for (int n = 1; n <= 2; ++n) {
        f.Set_PurchaseCostCode(n, c.Text(QStringLiteral("alism_hes_kod_%1").arg(n).toLatin1()));
        f.Set_SalesCostCode(n, c.Text(QStringLiteral("satism_hes_kod_%1").arg(n).toLatin1()));
    }
    f.Set_mik_muha_gecsin(c.FirstH("mik_muha_gecsin"));
    f.Set_sat_isk_al_degis(c.FirstH("sat_isk_al_degis"));
    f.Set_birden_fazla_kdv(c.FirstH("birden_fazla_kdv"));
    f.Set_kac_kdv(static_cast<std::int8_t>(c.Integer("kac_kdv")));
    for (int n = 1; n <= VatRates; ++n) {
        SetKdvOranArr(n, c.Float(QStringLiteral("kdv_oran_%1").arg(n).toLatin1()));
        f.Set_DiscountedVATAccCode(n, c.Text(QStringLiteral("ind_kdv_hes_kod_%1").arg(n).toLatin1()));
        f.Set_PromiseVATAccCode(n, c.Text(QStringLiteral("tahed_kdv_hes_kod_%1").arg(n).toLatin1()));
    }
    for (int n = 1; n <= VatRates; ++n) {
        f.Set_iadekdvind(n, c.Text(QStringLiteral("iadekdvind_%1").arg(n).toLatin1()));
        f.Set_iadekdvode(n, c.Text(QStringLiteral("iadekdvode_%1").arg(n).toLatin1()));
    }
    f.Set_malbazinda_iskonto(c.FirstH("malbazinda_iskonto"));
    f.Set_hangi_iskonto(c.FirstBlank("hangi_iskonto"));
    f.Set_alisk_mbaz(c.FirstBlank("alisk_mbaz"));
    f.Set_satisk_mbaz(c.FirstBlank("satisk_mbaz"));
    f.Set_alisk_hangi_satkod(c.FirstBlank("alisk_hangi_satkod"));
    f.Set_satisk_hangi_satkod(c.FirstBlank("satisk_hangi_satkod"));
    f.Set_hangi_miktar(c.FirstBlank("hangi_miktar"));
    f.Set_malBazKdv(c.FirstBlank("malBazKdv"));

    Setaliadeisk_mbaz(c.FirstBlank("yedek18"));
    Setsatiadeisk_mbaz(c.Integer("yedek25") == 1 ? QLatin1Char('E') : QLatin1Char('H'));
    const auto codeOf = [&c](const char* name) {
        const QString text = QString::number(c.Integer(name));
        return text.isEmpty() ? QLatin1Char(' ') : text.at(0);
    };
    Setaliadeisk_hangi_satkod(codeOf("yedek21"));
    Setsatiadeisk_hangi_satkod(codeOf("yedek22"));
    SetalOtv_hangi_satkod(codeOf("yedek23"));
    SetSatOtv_hangi_satkod(codeOf("yedek24"));
    SetAlIadeOTVKod(c.Text("YEDEK3"));
    SetSatIadeOTVKod(c.Text("YEDEK4"));
    SetScriptSystemEnabled(VorelkPrgId() == 0 && c.Exists("SCRIPTSYSTEM") &&
                           c.Text("SCRIPTSYSTEM") == QLatin1String("E"));
    QJMInternal().CanRunQJM = c.FirstH("YEDEK60") == QLatin1Char('E');
    f.Set_yuvarlamakodu(c.Text("YUVARLAMA_KODU"));
    SetYuvarlamaBazi(loaded ? static_cast<std::int32_t>(c.Integer("yedek33")) : -1);
    SetIslTipBazHesKodDegisim(c.Text("IslTipBazHesKodDegisim") == QLatin1String("E"));
    if (IslTipBazHesKodDegisim())
        FillIslemHesKodlari();
    SetAlOTVKod(c.Text("YEDEK1"));
    SetSatOTVKod(c.Text("YEDEK2"));
    Setkf_ent_borckod(c.Text("kf_ent_borckod"));
    Setkf_ent_alackod(c.Text("kf_ent_alackod"));
    Setuser_sor(c.FirstH("user_sor"));
    SetOtomatik_Islem_Tipi(c.FirstH("otomatik_islem_tipi"));
    SetFocusColor(core::StoredColour(c.Integer("YEDEK31"), FocusColor()));
    const qint64 formColor = c.Integer("Yedek32");
    if (formColor != 0)
        SetFormColor(core::StoredColour(formColor, FormColor()));
    else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        SetFormColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Button).rgba());
    else
        SetFormColor(0xFFF0F0F0);
    SetProje_Uygulamasi(c.FirstH("yedek11").toUpper());
    SetSeri_Takibi(c.FirstH("yedek12").toUpper());
    SetKarma_Koli_Uygulamasi(c.FirstH("yedek16"));
    SetOzelHesapProjeKont(c.FirstH("yedek17"));
    SetEPosta_Uygulamasi(c.FirstH("EPOSTAVAR"));
    SetMessageBeep(c.FirstH("YEDEK18") == QLatin1Char('E'));
    SetOzHesGostermesin(c.FirstH("YEDEK19") == QLatin1Char('E'));
    SetSMTPServerName(c.Text("SMTPSNAME"));
    SetSMTPUserName(c.Text("SMTPUNAME"));
    SetSMTPUserPassword(c.Text("SMTPUPWD"));
    SetEnterSupport(c.FirstH("Yedek14"));
    SetKurFarkiIsle(c.FirstH("yedek15"));
    SetBankaEntegre(c.FirstH("YEDEK20") == QLatin1Char('E'));
    SetDetay_Fiyat_Listesi(c.FirstH("DETAYLI_FIAT_LISTESI"));
    SetIleriGuvenlikSistemi(c.FirstH("IleriGuvenlikSistemi").toUpper());
    SetWorkPlaceVarMi(c.FirstH("WorkPlaceVarmi").toUpper() == QLatin1Char('E'));
    SetZXBVarMi(c.Integer("Yedek34") == 1);
    SetQWKVarMi(c.FirstH("FORMBAZIGUVENLIK").toUpper() == QLatin1Char('E'));
    switch (c.FirstH("HIZLIREHBERKULLAN").unicode()) {
    case 'D': SetLookUpType(core::TLookUpType::lutLikeDOS); break;
    case 'E': SetLookUpType(core::TLookUpType::lutNoSort); break;
    case 'H': SetLookUpType(core::TLookUpType::lutDefault); break;
    default: break;
    }
    SetTamSayiParaBr(c.Text("Yedek6"));
    SetOndalikParaBr(c.Text("Yedek7"));
    if (!(core::OnayliSurumKontrol(3, 0, 10, false) && !TamSayiParaBr().trimmed().isEmpty())) {
        SetTamSayiParaBr(YTLSirket() ? QStringLiteral("TL") : QString());
        SetOndalikParaBr(YTLSirket() ? QStringLiteral("Kr") : QString());
    }
    if (core::OnayliSurumKontrol(5, 0, 2, false) && c.Exists("MUHENTEG") && c.Exists("MUHCEVRIMICI") &&
        c.Exists("MUHTERSKAYIT")) {
        SetMuhEnteg(c.Integer("MUHENTEG") == 1);
        SetMuhCevrimIci(c.Integer("MUHCEVRIMICI") == 1);
        SetMuhTersKayit(c.Integer("MUHTERSKAYIT") == 1);
    } else {
        SetMuhEnteg(false);
        SetMuhCevrimIci(false);
        SetMuhTersKayit(false);
    }

    Run(ParamQ, QStringLiteral("SELECT DOVIZLI_MUHASEBE, REF, YEDEK4,YEDEK8 FROM TBLMUHAPRM WHERE ") + WhrIsletmeVal());
    SetSubeliMuhasebe(c.FirstH("YEDEK4") == QLatin1Char('E'));
    const QChar accounting = c.First("DOVIZLI_MUHASEBE", QLatin1Char('T'));
    const int variant = VorelkPrgId();
    const bool kept = variant == 0 || accounting == QLatin1Char('E') || accounting == QLatin1Char('I') ||
                      accounting == QLatin1Char('T') ||
                      (variant == 1 && (accounting == QLatin1Char('F') || accounting == QLatin1Char('T')));
    QChar d = kept ? accounting : QLatin1Char('T');
    const QString y = c.Text("YEDEK8");
    const QString dText(d);
    if ((dText == QLatin1String("I") || dText == QLatin1String("E") || dText == QLatin1String("B")) && dText == y)
        d = QLatin1Char('T');
    else if (((d == QLatin1Char('I') || d == QLatin1Char('E')) && y == QLatin1String("H")) ||
             (d == QLatin1Char('B') && (y == QLatin1String("I") || y == QLatin1String("E"))))
        d = QLatin1Char('I');
    else if (d == QLatin1Char('N'))
        d = QLatin1Char('F');
    SetDovizli_Muhasebe(d);
    SetRefKullanim(c.FirstH("REF") == QLatin1Char('E'));

    try {
        Run(ParamQ, QStringLiteral("SELECT C_YEDEK1 FROM TBLCARIPARAM WHERE ") + WhrIsletmeVal());
        SetCariKulTipi(static_cast<TCariKulTipi>(c.Integer("C_Yedek1")));
    } catch (const std::exception&) {
        SetCariKulTipi(TCariKulTipi::CktNormal);
    }

    Run(ParamQ,
        QStringLiteral("SELECT OZEL_MALIYET, C_YEDEK2, C_YEDEK5 ESNEKYAP, C_YEDEK6, C_YEDEK7, C_YEDEK8 ESNACIKTIP "
                       "FROM TBLSTOKPARAM WHERE ") +
            WhrIsletmeVal());
    SetEsnekYapVarMi(c.FirstH("ESNEKYAP") == QLatin1Char('E'));
    SetEsnekAcikTipi(c.First("ESNACIKTIP", QLatin1Char('Y')));
    SetOzelMaliyet(c.FirstH("OZEL_MALIYET"));
    SetSubeDahilMaliyetSis(c.FirstH("C_YEDEK2") == QLatin1Char('E'));
    SetC_Yedek6(c.Text("C_YEDEK6"));
    SetC_Yedek7(c.Text("C_YEDEK7"));

    if (IsVariant2or3(*this)) {
        SetLog_Tutulacak(QLatin1Char('H'));
        SetRapLogYazilsin(false);
    } else {
        Run(ParamQ, QStringLiteral("SELECT LOGTUTULSUN, RAPLOGAYAZILSIN, DUZELTESKITUT FROM TBLLOGPARAM WHERE ") +
                        WhereXValue());
        if (DBReadOnly()) {
            SetLog_Tutulacak(QLatin1Char('H'));
            SetOldLogRec(QLatin1Char('H'));
            SetRapLogYazilsin(false);
        } else {
            SetLog_Tutulacak(c.Text("LOGTUTULSUN") == QLatin1String("1") ? QLatin1Char('E') : QLatin1Char('H'));
            SetOldLogRec(c.Text("DUZELTESKITUT") == QLatin1String("1") ? QLatin1Char('E') : QLatin1Char('H'));
            SetRapLogYazilsin(c.First("RAPLOGAYAZILSIN", QLatin1Char('0')) == QLatin1Char('1'));
        }
    }

    SetVorelk_Modul(100);

    if (f.ozelkod2degisim() != QLatin1Char('E')) {
        try {
            Run(ParamQ, QStringLiteral("select * from TBLFATUISK where ") + WhereXValue() +
                            QStringLiteral(" and ozelkod2degeri Is Null"));
            f.Set_ozelkod2degeri(QLatin1Char(' '));
            for (int n = 1; n <= 5; ++n) {
                f.Set_PurchaseAccCode(n, c.Text(QStringLiteral("ALIS_HES_KOD_%1").arg(n).toLatin1()));
                f.Set_SalesDiscountAccCode(n, c.Text(QStringLiteral("VERISK_HES_KOD_%1").arg(n).toLatin1()));
            }
        } catch (const std::exception&) {
            // The discount accounts are optional; the parameters load without them.
        }
    }

    FSubelerListesi->Clear();
    Run(ParamQ, QStringLiteral(" SELECT SUBE_KODU, MERKEZMI FROM TBLSUBELER  Where SUBE_KODU > -1 AND ") +
                    core::DBIsNullExpr(QStringLiteral("AKTIF"), core::TFieldType::ftString) + QLatin1Char('=') +
                    core::Trnk(QStringLiteral("E")) + QStringLiteral(" AND ISLETME_KODU = ") +
                    QString::number(Isletme_Kodu()));
    for (; !ParamQ.Eof(); ParamQ.Next()) {
        if (ParamQ.FieldByName(QStringLiteral("MERKEZMI")).AsString() == QLatin1String("E"))
            SetMerkezKodu(static_cast<std::int16_t>(ParamQ.FieldByName(QStringLiteral("SUBE_KODU")).AsInteger()));
        else
            FSubelerListesi->Add(ParamQ.Fields(0).AsString());
    }
    GV().Set_BranchIDs(FSubelerListesi->DelimitedText());
    FSubelerListesi->SetDelimitedText(GV().Get_BranchIDs());

    SetVorelkSMSAcik(VrnPrgParams(PrgIds::piSMS).GetParam(QStringLiteral("SMSACIK")) == QLatin1String("E"));
    InitDefaultValues();
}

// --- Database session row ---------------------------------------------------------------------------------------

QString TG_VClass::SessionStatement(bool Guncelle) const
{
    const bool oracle = DataBaseType() == core::TDataBaseType::dtOracle;
    if (!Guncelle)
        return oracle ? QStringLiteral("BEGIN ZQK_VRNSESSIL; END;") : QStringLiteral("EXEC ZQK_VRNSESSIL");
    QString procedure = QStringLiteral("ZQK_ODQVRNSESGUNCELLE");
    if (Vorelk_UserGrp() == -999)
        procedure += QStringLiteral("_EX");
    QString userName = Vorelk_User_Name();
    if (oracle)
        core::ScrambleText10(userName, true);
    const QStringList arguments{QString::number(Vorelk_User()),
                                core::Trnk(userName),
                                QString::number(Isletme_Kodu()),
                                QString::number(Vorelk_Sube()),
                                YesNoLiteral(MerkezMi()),
                                core::Trnk(QString(Log_Tutulacak())),
                                core::Trnk(QString(IleriGuvenlikSistemi())),
                                QString::number(Vorelk_UserGrp()),
                                YesNoLiteral(WorkPlaceVarMi()),
                                QString::number(static_cast<int>(CariKulTipi())),
                                SubeliMuhasebe() ? QStringLiteral("1") : QStringLiteral("0"),
                                YesNoLiteral(EsnekYapVarMi()),
                                core::Trnk(core::DBOturumSifresi())};
    if (oracle)
        return QStringLiteral("BEGIN ") + procedure + QLatin1Char('(') + arguments.join(QLatin1Char(',')) +
               QStringLiteral("); END;");
    return QStringLiteral("EXEC ") + procedure + QLatin1Char(' ') + arguments.join(QLatin1Char(','));
}

void TG_VClass::VrnSessionAyarla(bool Guncelle)
{
    const auto command = TBridgeCommand::GetNewBridgeCommand();
    command->Set_CommandText(SessionStatement(Guncelle));
    command->Execute();
}

// --- Stack global -----------------------------------------------------------------------------------------------

TGVStackGlobal::TGVStackGlobal(const std::shared_ptr<core::IDataGlobal>& DataGlobal)
    : core::TBasisStackGlobal(DataGlobal), FG_V(dynamic_cast<TG_VClass*>(DataGlobal->BasisClass()))
{
}

void TGVStackGlobal::Activate()
{
    core::TBasisStackGlobal::Activate();
    core::SetCurrentG_V(FG_V);
}

void TGVStackGlobal::RestoreFromDataGlobal(const core::IDataGlobal& DataGlobal)
{
    core::TBasisStackGlobal::RestoreFromDataGlobal(DataGlobal);
    core::SetCurrentG_V(DataGlobal.BasisClass());
}

std::shared_ptr<core::IStackGlobal> TGVSGProvider::GetCurrentStackGlobal() const
{
    (void)providerRegistered;
    return GetCurrentGVStackGlobal();
}

std::shared_ptr<core::IStackGlobal> TGVSGProvider::GetStackGlobal(const std::shared_ptr<core::IDataGlobal>& DG) const
{
    return std::make_shared<TGVStackGlobal>(DG);
}

std::shared_ptr<core::IDataGlobal> GetCurrentGVDataGlobal()
{
    return core::NewDataGlobal(core::CurrentG_V(), core::CurrentModulRights(), core::ApplicationMainFormHandle(),
                               core::CurrentBridgeGlobal());
}

std::shared_ptr<core::IStackGlobal> GetCurrentGVStackGlobal()
{
    return std::make_shared<TGVStackGlobal>(GetCurrentGVDataGlobal());
}

TG_VClass* CurrentGV()
{
    return dynamic_cast<TG_VClass*>(core::CurrentG_V());
}

} // namespace erp
