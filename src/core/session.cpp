#include "core/session.h"

#include "core/automation_global.h"
#include "core/debug_log.h"
#include "core/hash_bridge.h"
#include "core/installation_settings.h"
#include "core/internal_object.h"
#include "core/process_parameters.h"
#include "core/report_list.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/session_lists.h"
#include "platform/settings_store.h"
#include "platform/string_list.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QSysInfo>
#include <dlfcn.h>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace core {

namespace {

constexpr int KeyRecordSize = 39;
constexpr int KeyBlockSize = KeyRecordSize * VorelkProgramCount;
constexpr int MaxOsNameLength = 51;

// The security-key block of the process: loaded by the first session, kept until the module unloads.
std::mutex keyBlockLock;
std::optional<TVrnDBKeys> keyBlock;

std::mutex referenceCodeLock;
QString integrationReferenceCode;

// Names of the database kinds, by TDataBaseType.
const std::array<QLatin1String, 4> DataBaseTypeNames{QLatin1String("MSSQL"), QLatin1String(""), QLatin1String("Oracle"),
                                                     QLatin1String("AS400")};

// The tables that live in the system database.
const char* const SystemTables[] = {
    "DOVIZ",      "KUR",       "MODUL",      "TABLO",     "VRNTBLS",      "VRNFLDS",       "VRNYAPI",     "RAPSVDIR",
    "OZELREHBER", "FATALAN",   "TAKVIMMAS",  "TAKVIMTRA", "VORELKJOB",    "VRNSQLMAKRO",   "EMAILBASLIK", "ULKESABIT",
    "SEHIRSABIT", "ILCESABIT", "PRGOZELPRM", "YTLDOVIZ",  "ZXBNESNELERI", "VORELKREGISTRY"};

QString WithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

bool ReadBoolValue(const platform::SettingsKey& key, const QString& name, bool fallback)
{
    const auto value = key.Value(name);
    if (!value)
        return fallback;
    if (value->kind == platform::SettingKind::Integer)
        return value->integer != 0;
    const QString text = value->text.trimmed();
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
           text.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
}

std::optional<std::int64_t> ReadIntegerValue(const platform::SettingsKey& key, const QString& name)
{
    const auto value = key.Value(name);
    if (!value)
        return std::nullopt;
    if (value->kind == platform::SettingKind::Integer)
        return value->integer;
    bool ok = false;
    const auto number = value->text.trimmed().toLongLong(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value->text));
    return number;
}

// The index of a database kind's name, letter case ignored; the unnamed entry matches the empty text.
std::optional<TDataBaseType> DataBaseTypeByName(const QString& name)
{
    for (std::size_t index = 0; index < DataBaseTypeNames.size(); ++index)
        if (name.compare(DataBaseTypeNames[index], Qt::CaseInsensitive) == 0)
            return static_cast<TDataBaseType>(index);
    return std::nullopt;
}

TColor PaletteColour(QPalette::ColorRole role, TColor fallback)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fallback;
    return QGuiApplication::palette().color(QPalette::Active, role).rgba();
}

QString OsName(QString name)
{
    return name.left(MaxOsNameLength).trimmed().toUpper();
}

QString CdataElement(const QString& name, const QString& value)
{
    QString text = value.trimmed();
    if (text.isEmpty())
        text = QStringLiteral(" ");
    // A value holding the end marker is split over two sections, so that it can neither end the element early
    // nor forge elements of its own.
    text.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QLatin1Char('<') + name + QStringLiteral("><![CDATA[") + text + QStringLiteral("]]></") + name +
           QLatin1Char('>');
}

InternalObject* InternalObjectFromText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return nullptr;
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return InternalObjects::Find(number);
}

std::uint32_t ModuleInstance()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&ModuleInstance), &info))
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    return 0;
}

} // namespace

QString ShortKeyText(const TShortKey& key)
{
    const int length = std::min<int>(key[0], KeyRecordSize - 1);
    return QString::fromLatin1(reinterpret_cast<const char*>(key.data() + 1), length);
}

QString ProductLineKey(TVorelkProgram program)
{
    switch (program) {
    case TVorelkProgram::npProf: return CommonKey + QStringLiteral("\\Ticari");
    case TVorelkProgram::npDemirbas: return CommonKey + QStringLiteral("\\Demirbas");
    case TVorelkProgram::npPersonel: return CommonKey + QStringLiteral("\\Personel");
    case TVorelkProgram::npIsletme: return CommonKey + QStringLiteral("\\Isletme");
    case TVorelkProgram::npMuhPaket: return CommonKey + QStringLiteral("\\MuhasebeciPaketi");
    case TVorelkProgram::npZXB: return CommonKey + QStringLiteral("\\VrnFile");
    default: return QString();
    }
}

QString IntegrationReferenceCode()
{
    const std::lock_guard guard(referenceCodeLock);
    return integrationReferenceCode;
}

void SetIntegrationReferenceCode(const QString& code)
{
    const std::lock_guard guard(referenceCodeLock);
    integrationReferenceCode = code.left(8);
}

void LoadSessionUnit()
{
    RegisterSGProvider(QStringLiteral("TBasisSGProvider"), std::make_shared<TBasisSGProvider>());
    SetCurrentBridgeGlobal(nullptr);
    SetCurrentModulRights(nullptr);
    SetIntegrationReferenceCode(QString());
    const std::lock_guard guard(keyBlockLock);
    keyBlock.reset();
}

void UnloadSessionUnit()
{
    UnregisterSGProvider(QStringLiteral("TBasisSGProvider"));
    {
        const std::lock_guard guard(keyBlockLock);
        keyBlock.reset();
    }
    SetCurrentBridgeGlobal(nullptr);
}

QString VarToText(const platform::Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Int: return QString::number(value.ToInt());
    case platform::VariantType::Text: return *value.TextIf();
    default: return QString();
    }
}

QString VarToSQLText(const platform::Variant& value)
{
    if (const QString* text = value.TextIf()) {
        QString quoted = *text;
        quoted.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    return VarToText(value);
}

void NullVariant(platform::Variant& value)
{
    value = platform::Variant();
}

// --- Construction ------------------------------------------------------------------------------------------

TBasisClass::TBasisClass() = default;

void TBasisClass::ConstructWithoutHost(TVorelkProgram VorelkProgram)
{
    AssignBasisIntf(CreateBridgeGlobal());
    FQlzGlobalActive = false;
    InitSession(VorelkProgram);
}

void TBasisClass::ConstructOnHost(TVorelkProgram VorelkProgram, std::shared_ptr<IQlzBasisClass> QlzGlobal)
{
    AssignBasisIntf(std::move(QlzGlobal));
    FQlzGlobalActive = true;
    InitSession(VorelkProgram);
    InitDefaultValues();
}

void TBasisClass::InitSession(TVorelkProgram VorelkProgram)
{
    if (!FQlzBasisClass)
        throw platform::Exception(QStringLiteral("The session has no session interface"));
    FVorelkTableNames = std::make_unique<platform::TStringList>();
    FDefaultDBValues = std::make_unique<platform::TStringList>();
    FOnayliVer = std::make_unique<TOnayliVer>(FQlzBasisClass);
    FMuhRec = std::make_unique<TMuhRec>(FQlzBasisClass);
    OnProgName = nullptr;
    OnAutoEntTarDegis = nullptr;

    FMainFormHandle = 0;
    FDBReadOnly = false;
    FApplicationHandle = QString::number(ApplicationMainFormHandle());
    FApplicationInstance = ModuleInstance();
    FFocusColor = PaletteColour(QPalette::Highlight, 0xFF0078D7);
    FFormColor = PaletteColour(QPalette::Button, 0xFFF0F0F0);
    FGVZSesSistemiAcik = false;

    FVorelkProgram = VorelkProgram;
    FVorelkKey = ProductLineKey(VorelkProgram);
    FFormInfoKey = FVorelkKey + QStringLiteral("\\FormInfo");

    if (!FQlzGlobalActive) {
        SetVorelkCulture(TVorelkCulture::ncTurkey);
        SetVorelkAppEnv(TVorelkAppEnv::naeWindows);
        SetScriptSystemEnabled(false);
    }
    FQJMInternal.QJMModNo = 0;
    FQJMInternal.QJMModHandle = 0;
    FQJMInternal.QJMActive = false;

    SetCurrentSession(this);

    for (const char* table : SystemTables)
        FVorelkTableNames->Add(QLatin1String(table));
    FillTableNames();

    FVorelkDebug = CmdLineSwitchVarMi(QStringLiteral("DEBUG"));
    ReadRegistry();
    ReadCommandLine();

    if (!FQlzGlobalActive)
        SetTblWhrFNValue(platform::Variant());

    ReadOperatingSystem();
    LoadSecurityKeys();
    if (FRightToLeft)
        DoRightToLeft();
    AfterCreate();
}

void TBasisClass::ReadRegistry()
{
    using platform::SettingsKey;
    using platform::SettingsRoot;
    // SQL literals need both formats even when no key holds them.
    struct FormatDefaults {
        TBasisClass& session;
        ~FormatDefaults()
        {
            if (session.FFormatDate.isEmpty()) {
                if (session.DataBaseType() == TDataBaseType::dtMsSQL)
                    session.FFormatDate = QStringLiteral("mm/dd/yyyy");
                else if (session.DataBaseType() == TDataBaseType::dtOracle)
                    session.FFormatDate = QStringLiteral("dd/mm/yyyy");
            }
            if (session.FFormatFloat.isNull())
                session.FFormatFloat = QLatin1Char('.');
        }
    } defaults{*this};
    FFormatDate.clear();
    FFormatFloat = QChar();

    const auto common = SettingsKey::Open(SettingsRoot::Machine, CommonKey);
    if (!common)
        return;
    const QString root = common->ReadString(QStringLiteral("KokDizin"));
    FRootProgDir = root.isEmpty() ? QString() : WithSeparator(root);
    if (!CmdLineSwitchVarMi(QStringLiteral("RIGHTTOLEFT"))) {
        if (common->ValueExists(QStringLiteral("RightToLeft")))
            FRightToLeft = ReadBoolValue(*common, QStringLiteral("RightToLeft"), false);
    } else {
        FRightToLeft = true;
    }
    SettingsRoot lineRoot = SettingsRoot::Machine;
    if (FVorelkProgram == TVorelkProgram::npProf && ReadBoolValue(*common, QStringLiteral("KullaniciDetayliTS"), false))
        lineRoot = SettingsRoot::User;

    if (FVorelkKey.isEmpty())
        return;
    const auto line = SettingsKey::Open(lineRoot, FVorelkKey);
    if (!line)
        return;
    if (!FQlzGlobalActive) {
        if (line->ValueExists(QStringLiteral("VeriTabaniAdi")))
            SetDataBaseName(line->ReadString(QStringLiteral("VeriTabaniAdi")));
        SetDataBaseType(
            DataBaseTypeByName(line->ReadString(QStringLiteral("VeriTabaniTipi"))).value_or(TDataBaseType::dtMsSQL));
        if (line->ValueExists(QStringLiteral("VeriTabaniSunucusu")))
            SetDB_HostName(line->ReadString(QStringLiteral("VeriTabaniSunucusu")));
        if (line->ValueExists(QStringLiteral("VeriTabaniKullanicisi")))
            SetDB_UserName(line->ReadString(QStringLiteral("VeriTabaniKullanicisi")));
        if (line->ValueExists(QStringLiteral("VeriTabaniSifresi")))
            SetDB_PassWord(line->ReadString(QStringLiteral("VeriTabaniSifresi")));
        SetAutoTranslateChar(ReadBoolValue(*line, QStringLiteral("VeriTabaniKarakterCevir"), false));
        SetVorelk_Dil(static_cast<std::uint8_t>(ReadIntegerValue(*line, QStringLiteral("DilNumarasi")).value_or(0)));
        if (FRightToLeft)
            SetVorelk_Dil(2);
        if (const auto culture = ReadIntegerValue(*line, QStringLiteral("CalismaKulturNumarasi")))
            SetVorelkCulture(static_cast<TVorelkCulture>(*culture));
    }
    const QString dateFormat = line->ReadString(QStringLiteral("VeriTabaniTarihFormati"));
    if (!dateFormat.isEmpty())
        FFormatDate = dateFormat;
    const QString floatFormat = line->ReadString(QStringLiteral("VeriTabaniSayiFormati"));
    FFormatFloat = floatFormat.isEmpty() ? QLatin1Char('.') : floatFormat.at(0);
    const QString programFolder = line->ReadString(QStringLiteral("ProgramDizini"));
    FProg_Dir =
        programFolder.isEmpty() ? WithSeparator(QCoreApplication::applicationDirPath()) : WithSeparator(programFolder);
}

void TBasisClass::ReadCommandLine()
{
    const QStringList parameters = ProcessParameters();
    if (parameters.isEmpty())
        return;
    platform::TStringList list;
    for (QString parameter : parameters) {
        // Only the switch mark goes: a "/" inside a value belongs to it (a password, a folder, SRV/INST).
        parameter = parameter.trimmed();
        if (parameter.startsWith(QLatin1Char('/')))
            parameter.remove(0, 1);
        list.Add(parameter.trimmed());
    }
    const auto value = [&list](const char* name) { return list.Values(QLatin1String(name)); };

    if (const QString root = value("KokDizin"); !root.isEmpty())
        FRootProgDir = WithSeparator(root);
    if (const QString folder = value("ProgramDizini"); !folder.isEmpty())
        FProg_Dir = WithSeparator(folder);
    if (const QString package = value("Paket"); !package.isEmpty()) {
        bool ok = false;
        const int number = package.trimmed().toInt(&ok);
        if (!ok)
            throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(package));
        if (number != static_cast<int>(FVorelkProgram))
            return;
    }
    if (const QString name = value("VeriTabaniAdi"); !name.isEmpty())
        SetDataBaseName(name);
    if (const QString user = value("VeriTabaniKullanicisi"); !user.isEmpty())
        SetDB_UserName(user);
    if (const QString password = value("VeriTabaniSifresi"); !password.isEmpty())
        SetDB_PassWord(password);
    if (const QString host = value("VeriTabaniSunucusu"); !host.isEmpty())
        SetDB_HostName(host);
    if (const QString type = value("VeriTabaniTipi"); !type.isEmpty())
        if (const auto kind = DataBaseTypeByName(type))
            SetDataBaseType(*kind);
}

void TBasisClass::ReadOperatingSystem()
{
    FIsTerminalServer = !qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("XRDP_SESSION");
    QString user;
    if (const passwd* entry = getpwuid(geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = qEnvironmentVariable("USER");
    FLoginName = OsName(user);
    FClientName = OsName(QSysInfo::machineHostName());
}

void TBasisClass::LoadSecurityKeys()
{
    TVrnDBKeys keys{};
    {
        const std::lock_guard guard(keyBlockLock);
        if (!keyBlock) {
            keyBlock.emplace();
            QFile file(DBGuvenlikDir() + QStringLiteral("DBSecur.Key"));
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.read(KeyBlockSize);
                for (int index = 0; index < bytes.size(); ++index)
                    (*keyBlock)[static_cast<std::size_t>(index / KeyRecordSize)]
                               [static_cast<std::size_t>(index % KeyRecordSize)] =
                                   static_cast<std::uint8_t>(bytes[index]);
            }
        }
        keys = *keyBlock;
    }
    if (keys[static_cast<std::size_t>(TVorelkProgram::npVorelk)][0] == 0)
        return;
    FVrnDBKeys = keys;
    if (BridgeGlobalVarMi())
        return;
    SetDBSecurityKey(ShortKeyText(FVrnDBKeys[static_cast<std::size_t>(FVorelkProgram)]).trimmed());
    SetDBVrnSecurityKey(ShortKeyText(FVrnDBKeys[static_cast<std::size_t>(TVorelkProgram::npVorelk)]).trimmed());
    SetDB_PassWord(CalcDBPassword(DataBaseType(), DB_UserName(), DB_PassWord()));
}

TBasisClass::~TBasisClass()
{
    try {
        if (FQlzBasisClass && !FQlzGlobalActive)
            SetTblWhrFNValue(platform::Variant());
    } catch (...) {
        // The host's store may already be gone; the session still goes.
    }
    FOnayliVer.reset();
    FMuhRec.reset();
    FVorelkTableNames.reset();
    FDefaultDBValues.reset();
    FQlzBasisClass.reset();
    if (CurrentSession() == this)
        SetCurrentSession(nullptr);
}

// --- Virtual operations ------------------------------------------------------------------------------------

std::shared_ptr<IQlzBasisClass> TBasisClass::CreateBridgeGlobal()
{
    return std::make_shared<TOdqQlzGlobal>();
}

void TBasisClass::AssignBasisIntf(std::shared_ptr<IQlzBasisClass> QlzBasisClass)
{
    FQlzBasisClass = std::move(QlzBasisClass);
}

bool TBasisClass::Ver302() const
{
    const auto padded = [](std::uint16_t number) { return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')); };
    const QString version = padded(FOnayliVer->Major()) + QLatin1Char('.') + padded(FOnayliVer->Minor()) +
                            QLatin1Char('.') + padded(FOnayliVer->Release());
    return version >= QLatin1String("003.000.002");
}

void TBasisClass::FillIslemHesKodlari()
{
    if (!IslemHesKodlari())
        SetInternalObj(QLatin1String(IslemHesKodlariObjectName), std::make_unique<TIslemHesKodlari>());
}

void TBasisClass::FillZXBPrograms()
{
    if (!ZXBProgramObj())
        SetInternalObj(QLatin1String(ZXBProgramObjectName), std::make_unique<TZXBPrgObj>(GetZXBPaketNo()));
}

bool TBasisClass::CheckZXB(bool ObjCheck) const
{
    (void)ObjCheck;
    return platform::SettingsKey::Exists(platform::SettingsRoot::Machine, ProductLineKey(TVorelkProgram::npZXB));
}

QString TBasisClass::GetSessInitPckInstructionSet(std::optional<std::vector<SessionParameter>>& Parameters) const
{
    Parameters.reset();
    return QString();
}

void TBasisClass::PrepareReportList()
{
    if (!ReportList())
        SetInternalObj(QLatin1String(ReportListObjectName), std::make_unique<TReportList>());
}

void TBasisClass::DoRightToLeft()
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        application->setLayoutDirection(Qt::RightToLeft);
}

// --- Shared objects and the entry date ---------------------------------------------------------------------

InternalObject* TBasisClass::GetInternalObj(const QString& name) const
{
    return InternalObjectFromText(PrgParam()->Get_GrpStrValue(QLatin1String(InternalObjectGroup), name));
}

void TBasisClass::SetInternalObj(const QString& name, std::unique_ptr<InternalObject> object)
{
    const auto params = PrgParam();
    if (params->FindGrpVal(QLatin1String(InternalObjectGroup), name))
        return; // the registered object stays; the new one is not kept
    params->AddPrgItem(QLatin1String(InternalObjectGroup), name,
                       QString::number(InternalObjects::Add(std::move(object))));
}

InternalObject* TBasisClass::ZXBProgramObj() const
{
    return GetInternalObj(QLatin1String(ZXBProgramObjectName));
}

InternalObject* TBasisClass::IslemHesKodlari() const
{
    return GetInternalObj(QLatin1String(IslemHesKodlariObjectName));
}

InternalObject* TBasisClass::ReportList() const
{
    return GetInternalObj(QLatin1String(ReportListObjectName));
}

platform::TDateTime TBasisClass::Ent_Kayit_Tar()
{
    if (OnAutoEntTarDegis) {
        auto handler = std::move(OnAutoEntTarDegis);
        OnAutoEntTarDegis = nullptr;
        struct PutBack {
            TBasisClass& session;
            TOnAutoEntTarDegis& handler;
            ~PutBack() { session.OnAutoEntTarDegis = std::move(handler); }
        } putBack{*this, handler};
        const auto offset = [](platform::TDateTime date) {
            return static_cast<int>(platform::TDateTime::Today().Value() - date.DatePart().Value());
        };
        const QString stored = PrgParam()->Get_Value(QLatin1String(EntryDateKey));
        const int present = offset(FInternal_Ent_Kayit_Tar);
        if (stored != QString::number(present)) {
            bool ok = false;
            const int storedOffset = stored.trimmed().toInt(&ok);
            if (!ok)
                throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(stored));
            handler(storedOffset - present);
        }
    }
    return FInternal_Ent_Kayit_Tar;
}

void TBasisClass::SetEnt_Kayit_Tar(platform::TDateTime value)
{
    const int offset = static_cast<int>(platform::TDateTime::Today().Value() - value.DatePart().Value());
    PrgParam()->Set_Value(QLatin1String(EntryDateKey), QString::number(offset));
    FInternal_Ent_Kayit_Tar = value;
}

// --- Operations ----------------------------------------------------------------------------------------------

QString TBasisClass::WhereXValue() const
{
    return QStringLiteral(" (") + TblWhrFN() + QStringLiteral(" = ") + VarToSQLText(TblWhrFNValue()) +
           QStringLiteral(") ");
}

QString TBasisClass::GetValue() const
{
    return VarToText(TblWhrFNValue());
}

QString TBasisClass::GetValueState() const
{
    return VarToSQLText(TblWhrFNValue());
}

QString TBasisClass::GetExecutedSQLInfo(bool LogTutulacak) const
{
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><VrnQInfo>");
    text += CdataElement(QStringLiteral("MNo"), QString::number(Vorelk_Modul()));
    text += CdataElement(QStringLiteral("PNo"), QString::number(Vorelk_Program()));
    text += CdataElement(QStringLiteral("NKul"), QString::number(Vorelk_User()));
    text += CdataElement(QStringLiteral("LName"), LoginName());
    text += CdataElement(QStringLiteral("PCName"), ClientName());
    text += CdataElement(QStringLiteral("Log"), LogTutulacak ? QStringLiteral("E") : QStringLiteral("H"));
    text += CdataElement(QStringLiteral("OldLogRec"), OldLogRec());
    text += CdataElement(QStringLiteral("ExPrgName"), ModuleFileName());
    text += CdataElement(QStringLiteral("FrmCap"), Vorelk_Menu_Baslik());
    text += QStringLiteral("</VrnQInfo>\r\n");
    return text;
}

QString TBasisClass::CalcDBPassword(TDataBaseType DBType, const QString& UserName, const QString& PassWord) const
{
    return CalcNPDBPassWord(DBType, FVorelkProgram, UserName, PassWord);
}

QString TBasisClass::CalcNPDBPassWord(TDataBaseType DBType, TVorelkProgram NP, const QString& UserName,
                                      const QString& PassWord) const
{
    (void)DBType;
    if (NP == TVorelkProgram::npYedek4)
        return PassWord;
    if (UserName.toUpper() != QLatin1String("VORELK")) {
        const QString key = ShortKeyText(FVrnDBKeys[static_cast<std::size_t>(NP)]);
        if (!key.trimmed().isEmpty())
            return TVorelkHashObj::DBPassWord(OrtakProgDir(), UserName, key);
        if (DataBaseType() != TDataBaseType::dtOracle)
            return PassWord;
        // A schema's password is the installation's; unless set otherwise it is the user name.
        const auto schemas = platform::SettingsKey::Open(platform::SettingsRoot::Machine, SchemaPasswordsKey);
        if (schemas && schemas->ValueExists(UserName.toUpper()))
            return schemas->ReadString(UserName.toUpper());
        return UserName;
    }
    const QString networkKey = DBVrnSecurityKey();
    if (!networkKey.isEmpty())
        return TVorelkHashObj::DBPassWord(OrtakProgDir(), QStringLiteral("VORELK"), networkKey);
    return InstallationSecret(DefaultVorelkPasswordSetting).value_or(QString());
}

QString TBasisClass::OrtakProgDir() const
{
    return FRootProgDir + QStringLiteral("Ortak/");
}
QString TBasisClass::YardimProgDir() const
{
    return FRootProgDir + QStringLiteral("Yardim/");
}
QString TBasisClass::DilProgDir() const
{
    return FRootProgDir + QStringLiteral("Diller/");
}
QString TBasisClass::BelgeArsivDir() const
{
    return FRootProgDir + QStringLiteral("BelgeArsiv/");
}
QString TBasisClass::DBGuvenlikDir() const
{
    return FRootProgDir + QStringLiteral("VTGuvenlik/");
}

// --- Host-backed values --------------------------------------------------------------------------------------

namespace {
QChar YesNo(WordBool value)
{
    return value != 0 ? QLatin1Char('E') : QLatin1Char('H');
}
WordBool FromYesNo(QChar value)
{
    return ToWordBool(value == QLatin1Char('E'));
}
} // namespace

QString TBasisClass::DataBaseName() const
{
    return FQlzBasisClass->Get_DataBaseName();
}
void TBasisClass::SetDataBaseName(const QString& value)
{
    if (DataBaseType() == TDataBaseType::dtOracle) {
        SetDB_UserName(value);
        SetDB_PassWord(CalcDBPassword(DataBaseType(), value, value));
        return;
    }
    FQlzBasisClass->Set_DataBaseName(value);
}
TDataBaseType TBasisClass::DataBaseType() const
{
    return FQlzBasisClass->Get_DataBaseType();
}
void TBasisClass::SetDataBaseType(TDataBaseType value)
{
    FQlzBasisClass->Set_DataBaseType(value);
}
QString TBasisClass::DB_HostName() const
{
    return FQlzBasisClass->Get_DBHostName();
}
void TBasisClass::SetDB_HostName(const QString& value)
{
    FQlzBasisClass->Set_DBHostName(value);
}
QString TBasisClass::DB_UserName() const
{
    return FQlzBasisClass->Get_DBUserName();
}
void TBasisClass::SetDB_UserName(const QString& value)
{
    FQlzBasisClass->Set_DBUserName(value);
}
QString TBasisClass::DB_PassWord() const
{
    return FQlzBasisClass->Get_DBPassword();
}
void TBasisClass::SetDB_PassWord(const QString& value)
{
    FQlzBasisClass->Set_DBPassword(value);
}
std::int32_t TBasisClass::Vorelk_User() const
{
    return FQlzBasisClass->Get_VorelkUser();
}
void TBasisClass::SetVorelk_User(std::int32_t value)
{
    FQlzBasisClass->Set_VorelkUser(value);
}
std::int32_t TBasisClass::Vorelk_UserGrp() const
{
    return FQlzBasisClass->Get_VorelkUserGroupId();
}
void TBasisClass::SetVorelk_UserGrp(std::int32_t value)
{
    FQlzBasisClass->Set_VorelkUserGroupId(value);
}
QString TBasisClass::Vorelk_User_Name() const
{
    return FQlzBasisClass->Get_VorelkUserName();
}
void TBasisClass::SetVorelk_User_Name(const QString& value)
{
    FQlzBasisClass->Set_VorelkUserName(value);
}
platform::TDateTime TBasisClass::VrnUser_tKilit_Bas() const
{
    return FQlzBasisClass->Get_VorelkUserTKilitBas();
}
void TBasisClass::SetVrnUser_tKilit_Bas(platform::TDateTime value)
{
    FQlzBasisClass->Set_VorelkUserTKilitBas(value);
}
platform::TDateTime TBasisClass::VrnUser_TKilit_Bit() const
{
    return FQlzBasisClass->Get_VorelkUserTKilitBit();
}
void TBasisClass::SetVrnUser_TKilit_Bit(platform::TDateTime value)
{
    FQlzBasisClass->Set_VorelkUserTKilitBit(value);
}
std::uint8_t TBasisClass::Vorelk_Dil() const
{
    return static_cast<std::uint8_t>(FQlzBasisClass->Get_VorelkDil());
}
void TBasisClass::SetVorelk_Dil(std::uint8_t value)
{
    FQlzBasisClass->Set_VorelkDil(value);
}
QString TBasisClass::Sirk_Adi() const
{
    return FQlzBasisClass->Get_CompanyName();
}
void TBasisClass::SetSirk_Adi(const QString& value)
{
    FQlzBasisClass->Set_CompanyName(value);
}
std::uint16_t TBasisClass::SirketYili() const
{
    return static_cast<std::uint16_t>(FQlzBasisClass->Get_FiscalYear());
}
void TBasisClass::SetSirketYili(std::uint16_t value)
{
    FQlzBasisClass->Set_FiscalYear(value);
}
QChar TBasisClass::Dovizli_Muhasebe() const
{
    return QChar(static_cast<char16_t>(static_cast<std::uint8_t>(FQlzBasisClass->Get_FXAccountingSupport())));
}
void TBasisClass::SetDovizli_Muhasebe(QChar value)
{
    FQlzBasisClass->Set_FXAccountingSupport(static_cast<std::int8_t>(value.unicode()));
}
QString TBasisClass::SMTPServerName() const
{
    return FQlzBasisClass->Get_SMTPServerName();
}
void TBasisClass::SetSMTPServerName(const QString& value)
{
    FQlzBasisClass->Set_SMTPServerName(value);
}
QString TBasisClass::SMTPUserName() const
{
    return FQlzBasisClass->Get_SMTPUserName();
}
void TBasisClass::SetSMTPUserName(const QString& value)
{
    FQlzBasisClass->Set_SMTPUserName(value);
}
QString TBasisClass::SMTPUserPassword() const
{
    return FQlzBasisClass->Get_SMTPUserPassword();
}
void TBasisClass::SetSMTPUserPassword(const QString& value)
{
    FQlzBasisClass->Set_SMTPUserPassword(value);
}
QString TBasisClass::CustomerId() const
{
    return FQlzBasisClass->Get_CustomerId();
}
void TBasisClass::SetCustomerId(const QString& value)
{
    FQlzBasisClass->Set_CustomerId(value);
}
QString TBasisClass::TamSayiParaBr() const
{
    return FQlzBasisClass->Get_Currency();
}
void TBasisClass::SetTamSayiParaBr(const QString& value)
{
    FQlzBasisClass->Set_Currency(value);
}
QString TBasisClass::OndalikParaBr() const
{
    return FQlzBasisClass->Get_DecimalCurrency();
}
void TBasisClass::SetOndalikParaBr(const QString& value)
{
    FQlzBasisClass->Set_DecimalCurrency(value);
}
QString TBasisClass::ServerName() const
{
    return FQlzBasisClass->Get_ServerName();
}
void TBasisClass::SetServerName(const QString& value)
{
    FQlzBasisClass->Set_ServerName(value);
}
QString TBasisClass::DBSecurityKey() const
{
    return FQlzBasisClass->Get_DBSecurityKey();
}
void TBasisClass::SetDBSecurityKey(const QString& value)
{
    FQlzBasisClass->Set_DBSecurityKey(value);
}
QString TBasisClass::DBVrnSecurityKey() const
{
    return FQlzBasisClass->Get_DBVorelkSecurityKey();
}
void TBasisClass::SetDBVrnSecurityKey(const QString& value)
{
    FQlzBasisClass->Set_DBVorelkSecurityKey(value);
}
std::uint16_t TBasisClass::VorelkPrgId() const
{
    return static_cast<std::uint16_t>(FQlzBasisClass->Get_VorelkPrgId());
}
void TBasisClass::SetVorelkPrgId(std::uint16_t value)
{
    FQlzBasisClass->Set_VorelkPrgId(value);
}
TVorelkAppEnv TBasisClass::VorelkAppEnv() const
{
    return FQlzBasisClass->Get_ApplicationEnv();
}
void TBasisClass::SetVorelkAppEnv(TVorelkAppEnv value)
{
    FQlzBasisClass->Set_ApplicationEnv(value);
}
TVorelkCulture TBasisClass::VorelkCulture() const
{
    return FQlzBasisClass->Get_VorelkCulture();
}
void TBasisClass::SetVorelkCulture(TVorelkCulture value)
{
    FQlzBasisClass->Set_VorelkCulture(value);
}
TPrgAltTip TBasisClass::VorelkSubPrg() const
{
    return FQlzBasisClass->Get_VorelkSubPrgType();
}
void TBasisClass::SetVorelkSubPrg(TPrgAltTip value)
{
    FQlzBasisClass->Set_VorelkSubPrgType(value);
}
std::uint8_t TBasisClass::DokumanSistemi() const
{
    return static_cast<std::uint8_t>(FQlzBasisClass->Get_DocumentationSystem());
}
void TBasisClass::SetDokumanSistemi(std::uint8_t value)
{
    FQlzBasisClass->Set_DocumentationSystem(static_cast<std::int8_t>(value));
}
platform::Variant TBasisClass::TblWhrFNValue() const
{
    return FQlzBasisClass->Get_TblWhrFNValue();
}
void TBasisClass::SetTblWhrFNValue(const platform::Variant& value)
{
    FQlzBasisClass->Set_TblWhrFNValue(value);
}
QString TBasisClass::QlzAppName() const
{
    return FQlzBasisClass->Get_QlzAppName();
}
std::shared_ptr<ICustomPrm> TBasisClass::PrgParam() const
{
    return FQlzBasisClass->Get_CustomParams();
}

bool TBasisClass::AdminMi() const
{
    return FQlzBasisClass->Get_AdminMi() != 0;
}
void TBasisClass::SetAdminMi(bool value)
{
    FQlzBasisClass->Set_AdminMi(ToWordBool(value));
}
bool TBasisClass::RapLogYazilsin() const
{
    return FQlzBasisClass->Get_ReportLoggingActive() != 0;
}
void TBasisClass::SetRapLogYazilsin(bool value)
{
    FQlzBasisClass->Set_ReportLoggingActive(ToWordBool(value));
}
bool TBasisClass::AutoTranslateChar() const
{
    return FQlzBasisClass->Get_DBCharConversion() != 0;
}
void TBasisClass::SetAutoTranslateChar(bool value)
{
    FQlzBasisClass->Set_DBCharConversion(ToWordBool(value));
}
bool TBasisClass::ScriptSystemEnabled() const
{
    return FQlzBasisClass->Get_ScriptingSystem() != 0;
}
void TBasisClass::SetScriptSystemEnabled(bool value)
{
    FQlzBasisClass->Set_ScriptingSystem(ToWordBool(value));
}
bool TBasisClass::VorelkSMSAcik() const
{
    return FQlzBasisClass->Get_SMSSystem() != 0;
}
void TBasisClass::SetVorelkSMSAcik(bool value)
{
    FQlzBasisClass->Set_SMSSystem(ToWordBool(value));
}
bool TBasisClass::WorkPlaceVarMi() const
{
    return FQlzBasisClass->Get_WorkPlaceSystem() != 0;
}
void TBasisClass::SetWorkPlaceVarMi(bool value)
{
    FQlzBasisClass->Set_WorkPlaceSystem(ToWordBool(value));
}
bool TBasisClass::IslTipBazHesKodDegisim() const
{
    return FQlzBasisClass->Get_ChangeAccCodePerOpType() != 0;
}
void TBasisClass::SetIslTipBazHesKodDegisim(bool value)
{
    FQlzBasisClass->Set_ChangeAccCodePerOpType(ToWordBool(value));
}
bool TBasisClass::ZXBVarMi() const
{
    return FQlzBasisClass->Get_ZXBExist() != 0;
}
void TBasisClass::SetZXBVarMi(bool value)
{
    FQlzBasisClass->Set_ZXBExist(ToWordBool(value));
}
bool TBasisClass::QWKVarMi() const
{
    return FQlzBasisClass->Get_QWKSystem() != 0;
}
void TBasisClass::SetQWKVarMi(bool value)
{
    FQlzBasisClass->Set_QWKSystem(ToWordBool(value));
}

QChar TBasisClass::Log_Tutulacak() const
{
    return YesNo(FQlzBasisClass->Get_LogActive());
}
void TBasisClass::SetLog_Tutulacak(QChar value)
{
    FQlzBasisClass->Set_LogActive(FromYesNo(value));
}
QChar TBasisClass::Otomatik_Islem_Tipi() const
{
    return YesNo(FQlzBasisClass->Get_AutoOpTypeSupport());
}
void TBasisClass::SetOtomatik_Islem_Tipi(QChar value)
{
    FQlzBasisClass->Set_AutoOpTypeSupport(FromYesNo(value));
}
QChar TBasisClass::Proje_Uygulamasi() const
{
    return YesNo(FQlzBasisClass->Get_ProjectSupport());
}
void TBasisClass::SetProje_Uygulamasi(QChar value)
{
    FQlzBasisClass->Set_ProjectSupport(FromYesNo(value));
}
QChar TBasisClass::EPosta_Uygulamasi() const
{
    return YesNo(FQlzBasisClass->Get_EMailSupport());
}
void TBasisClass::SetEPosta_Uygulamasi(QChar value)
{
    FQlzBasisClass->Set_EMailSupport(FromYesNo(value));
}
QChar TBasisClass::OzelMaliyet() const
{
    return YesNo(FQlzBasisClass->Get_PrivateCosting());
}
void TBasisClass::SetOzelMaliyet(QChar value)
{
    FQlzBasisClass->Set_PrivateCosting(FromYesNo(value));
}
QChar TBasisClass::KurFarkiIsle() const
{
    return YesNo(FQlzBasisClass->Get_FXRatioProcessing());
}
void TBasisClass::SetKurFarkiIsle(QChar value)
{
    FQlzBasisClass->Set_FXRatioProcessing(FromYesNo(value));
}
QChar TBasisClass::OldLogRec() const
{
    return YesNo(FQlzBasisClass->Get_LoggingOldRecord());
}
void TBasisClass::SetOldLogRec(QChar value)
{
    FQlzBasisClass->Set_LoggingOldRecord(FromYesNo(value));
}

QChar TBasisClass::IleriGuvenlikSistemi() const
{
    const std::int16_t level = FQlzBasisClass->Get_AdvancedSecuritySystem();
    if (level == -1)
        return QLatin1Char('H');
    return QString::number(level).at(0);
}

void TBasisClass::SetIleriGuvenlikSistemi(QChar value)
{
    if (value < QLatin1Char(' ') || value.toUpper() == QLatin1Char('H')) {
        FQlzBasisClass->Set_AdvancedSecuritySystem(-1);
        return;
    }
    if (!value.isDigit() || value.unicode() > '9')
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
    FQlzBasisClass->Set_AdvancedSecuritySystem(static_cast<std::int16_t>(value.unicode() - '0'));
}

bool TBasisClass::SatBazGuvenlik() const
{
    const QChar level = IleriGuvenlikSistemi();
    return level == QLatin1Char('1') || level == QLatin1Char('3');
}

bool TBasisClass::KolBazGuenlik() const
{
    const QChar level = IleriGuvenlikSistemi();
    return level == QLatin1Char('2') || level == QLatin1Char('3');
}

QString TBasisClass::TblWhrFN() const
{
    const QString own = InternalTblWhrFN();
    return own.trimmed().isEmpty() ? FQlzBasisClass->Get_BranchFieldName() : own;
}

std::int16_t TBasisClass::Vorelk_Modul() const
{
    if (IQKVData* context = FQlzBasisClass->QueryQKVData())
        return static_cast<std::int16_t>(context->Get_ModuleId());
    return FVorelk_Modul;
}

void TBasisClass::SetVorelk_Modul(std::int16_t value)
{
    if (FVorelkNoKilit)
        return;
    if (IQKVData* context = FQlzBasisClass->QueryQKVData())
        context->Set_ModuleId(value);
    else
        FVorelk_Modul = value;
}

std::int16_t TBasisClass::Vorelk_Program() const
{
    if (IQKVData* context = FQlzBasisClass->QueryQKVData())
        return static_cast<std::int16_t>(context->Get_ProgramId());
    return FVorelk_Program;
}

void TBasisClass::SetVorelk_Program(std::int16_t value)
{
    if (FVorelkNoKilit)
        return;
    if (IQKVData* context = FQlzBasisClass->QueryQKVData())
        context->Set_ProgramId(value);
    else
        FVorelk_Program = value;
}

QString TBasisClass::Vorelk_Menu_Baslik() const
{
    if (IQKVData* context = FQlzBasisClass->QueryQKVData())
        return context->Get_MenuCaption();
    return FVorelk_Menu_Baslik;
}

void TBasisClass::SetVorelk_Menu_Baslik(const QString& value)
{
    if (IQKVData* context = FQlzBasisClass->QueryQKVData())
        context->Set_MenuCaption(value);
    else
        FVorelk_Menu_Baslik = value;
}

bool TBasisClass::Supports502Integration() const
{
    return FQlzBasisClass->QueryIntegration5_0_2() != nullptr;
}

bool TBasisClass::MuhEnteg() const
{
    const IIntegration5_0_2* integration = FQlzBasisClass->QueryIntegration5_0_2();
    return integration && integration->Get_AccountIntegration() != 0;
}
void TBasisClass::SetMuhEnteg(bool value)
{
    if (IIntegration5_0_2* integration = FQlzBasisClass->QueryIntegration5_0_2())
        integration->Set_AccountIntegration(ToWordBool(value));
}
bool TBasisClass::MuhCevrimIci() const
{
    const IIntegration5_0_2* integration = FQlzBasisClass->QueryIntegration5_0_2();
    return integration && integration->Get_AccountOnline() != 0;
}
void TBasisClass::SetMuhCevrimIci(bool value)
{
    if (IIntegration5_0_2* integration = FQlzBasisClass->QueryIntegration5_0_2())
        integration->Set_AccountOnline(ToWordBool(value));
}
bool TBasisClass::MuhTersKayit() const
{
    const IIntegration5_0_2* integration = FQlzBasisClass->QueryIntegration5_0_2();
    return integration && integration->Get_AccountReverseRecord() != 0;
}
void TBasisClass::SetMuhTersKayit(bool value)
{
    if (IIntegration5_0_2* integration = FQlzBasisClass->QueryIntegration5_0_2())
        integration->Set_AccountReverseRecord(ToWordBool(value));
}

// --- Version and account levels ------------------------------------------------------------------------------

std::uint16_t TOnayliVer::Major() const
{
    return FQlzBasisClass->Get_ApprovedVersion()->Get_Major();
}
void TOnayliVer::SetMajor(std::uint16_t value)
{
    FQlzBasisClass->Get_ApprovedVersion()->Set_Major(value);
}
std::uint16_t TOnayliVer::Minor() const
{
    return FQlzBasisClass->Get_ApprovedVersion()->Get_Minor();
}
void TOnayliVer::SetMinor(std::uint16_t value)
{
    FQlzBasisClass->Get_ApprovedVersion()->Set_Minor(value);
}
std::uint16_t TOnayliVer::Release() const
{
    return FQlzBasisClass->Get_ApprovedVersion()->Get_Release();
}
void TOnayliVer::SetRelease(std::uint16_t value)
{
    FQlzBasisClass->Get_ApprovedVersion()->Set_Release(value);
}
void TOnayliVer::copyFrom(const TOnayliVer& other)
{
    SetMajor(other.Major());
    SetMinor(other.Minor());
    SetRelease(other.Release());
}

QChar TMuhRec::Hes_Sev_Sab() const
{
    return YesNo(FQlzBasisClass->Get_AccountRecord()->Get_FixAccCodeLevel());
}
void TMuhRec::SetHes_Sev_Sab(QChar value)
{
    FQlzBasisClass->Get_AccountRecord()->Set_FixAccCodeLevel(FromYesNo(value));
}
std::uint8_t TMuhRec::Hs_Sev() const
{
    return static_cast<std::uint8_t>(FQlzBasisClass->Get_AccountRecord()->Get_AccCodeLevelCount());
}
void TMuhRec::SetHs_Sev(std::uint8_t value)
{
    FQlzBasisClass->Get_AccountRecord()->Set_AccCodeLevelCount(static_cast<std::int8_t>(value));
}
int TMuhRec::Get_Seviyeler(int Index) const
{
    return FQlzBasisClass->Get_AccountRecord()->Get_Levels(static_cast<std::int8_t>(Index));
}
void TMuhRec::Set_Seviyeler(int Index, int value)
{
    FQlzBasisClass->Get_AccountRecord()->Set_Levels(static_cast<std::int8_t>(Index), static_cast<std::int8_t>(value));
}

} // namespace core
