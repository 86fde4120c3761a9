/*
 * Gives scripts their entry point: a root object that creates a service object on request, and a
 * session object that reads settings from the running session. Both take a shared session context,
 * refuse to be built without one and keep it for their lifetime. The root passes that context on
 * to the service it creates, or enters it around the creation. The session object enters the
 * context once, in its constructor, to find the session, and its property getters then read
 * through that stored pointer. Scripts reach both classes by name through member tables, which are
 * registered when the program's static objects are initialised.
 */
#include "scripting/core_library.h"

#include "automation/registry.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "scripting/core_script.h"
#include "scripting/core_services.h"
#include "scripting/graphics_objects.h"
#include "scripting/live_wrappers.h"

namespace scripting {

namespace {

// Runs during static initialisation for its side effect; nothing reads the variable, hence
// maybe_unused. The && means that ICoreSession is registered only when the registration of ICore
// returned true.
[[maybe_unused]] const bool coreLibraryRegistered =
    RegisterVrnInterface<VorelkCore>(QStringLiteral("ICore"), ICoreGuid, &VorelkCore::Members) &&
    RegisterVrnInterface<VorelkCoreSession>(QStringLiteral("ICoreSession"), ICoreSessionGuid,
                                            &VorelkCoreSession::Members);

// Turns the session's one-letter settings into a bool. The match is exact: 'E' gives true, while
// 'e', a blank or a null character gives false.
bool IsE(QChar flag)
{
    return flag == QLatin1Char('E');
}

// The database server runs on this computer: no host named, or a name of this computer.
bool SingleMachine(const core::TBasisClass& session)
{
    // Cuts off a port after the comma, then an instance name after the backslash, and normalises
    // what is left. For example "pc7\sales,1500" becomes "pc7\sales", then "pc7", then "PC7".
    const QString host =
        session.DB_HostName().section(QLatin1Char(','), 0, 0).section(QLatin1Char('\\'), 0, 0).trimmed().toUpper();
    // The entries are in capitals because host has been upper-cased before the lookup, so a new
    // entry must be in capitals too. The list is built once, on the first call.
    static const QStringList local{QStringLiteral("."), QStringLiteral("(LOCAL)"), QStringLiteral("LOCALHOST"),
                                   QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    // The host ".\sales" has been reduced to "." here and is found in the list. A host with
    // nothing before the backslash or comma has become empty and also counts as this computer.
    return host.isEmpty() || local.contains(host) || host == session.ClientName();
}

// Used in the constructors' initialiser lists, so a null context stops the construction before a
// body runs and FBSG can be used later without a test. The pointer itself is passed through
// unchanged.
std::shared_ptr<core::IStackGlobal> Checked(std::shared_ptr<core::IStackGlobal> BSG)
{
    if (!BSG)
        throw platform::Exception(QStringLiteral("A script library object needs the session context it works for"));
    return BSG;
}

} // namespace

// Shares ownership of the carrier, so it stays alive for as long as a script holds the handle,
// even after the session object that gave it out is gone.
DataGlobalHandle::DataGlobalHandle(std::shared_ptr<core::IDataGlobal> carrier) : carrier_(std::move(carrier)) {}

const platform::MemberTable& DataGlobalHandle::DispatchMembers() const
{
    // The table is deliberately empty: a script can hold the handle and pass it on, but finds
    // nothing to call. C++ code gets at the content through Carrier().
    static const platform::Members<DataGlobalHandle> members{"IDataGlobal", {}};
    return members;
}

// ---- The root object.

std::shared_ptr<VorelkCore> GetNewCore(std::shared_ptr<core::IStackGlobal> BSG)
{
    return std::make_shared<VorelkCore>(std::move(BSG));
}

VorelkCore::VorelkCore(std::shared_ptr<core::IStackGlobal> BSG)
    : TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, ICoreGuid), FBSG(Checked(std::move(BSG)))
{
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibWin32()
{
    // FBSG is passed without std::move here and in the members below, because the root must still
    // have its context for the next read.
    return NewCoreWin32(FBSG);
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibDB()
{
    return NewCoreDB(FBSG);
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibDate()
{
    return NewCoreDate(FBSG);
}

std::shared_ptr<VorelkCoreScript> VorelkCore::VrnLibScript()
{
    return GetNewCoreScript(FBSG);
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibEMail()
{
    return NewCoreEMail(FBSG);
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibSession()
{
    // The new object looks up its session in its own constructor, so each read of this property
    // finds the session that is current in the context at that moment.
    return std::make_shared<VorelkCoreSession>(FBSG);
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibRegistry()
{
    return std::make_shared<automation::VorelkRegistry>(FBSG, false);
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibGraph()
{
    // The graphics helper takes no context of its own.
    const core::IPSBlock block(FBSG);
    // The object is built while block is still in scope, so its constructor runs inside this
    // root's context although it receives no context as an argument.
    return std::make_shared<TVrnGraphUtil>();
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibLocalizationConvert()
{
    return NewCoreLocalizationConvert(FBSG);
}

std::shared_ptr<platform::DispatchObject> VorelkCore::VrnLibSMS(const QString& Reference, platform::TDateTime BeginDate,
                                                                platform::TDateTime EndDate)
{
    // The last argument is InTransaction. A script's SMS object therefore passes false to the
    // bridge when it sends, and so do the single-message objects it creates itself.
    return NewCoreSMS(FBSG, Reference, BeginDate, EndDate, false);
}

const platform::MemberTable& VorelkCore::Members()
{
    using T = VorelkCore;
    using platform::Property;
    // The quoted names are what scripts write, so renaming one breaks existing scripts even though
    // the C++ still compiles. The table is built on the first call and shared by all instances.
    static const platform::Members<T> members{
        "ICore",
        {Property("VrnLibWin32", &T::VrnLibWin32), Property("VrnLibDB", &T::VrnLibDB),
         Property("VrnLibDate", &T::VrnLibDate), Property("VrnLibScript", &T::VrnLibScript),
         Property("VrnLibEMail", &T::VrnLibEMail), Property("VrnLibSession", &T::VrnLibSession),
         Property("VrnLibRegistry", &T::VrnLibRegistry), Property("VrnLibGraph", &T::VrnLibGraph),
         Property("VrnLibLocalizationConvert", &T::VrnLibLocalizationConvert),
         platform::Method("VrnLibSMS", &T::VrnLibSMS)}};
    return members;
}

// ---- The session object.

VorelkCoreSession::VorelkCoreSession(std::shared_ptr<core::IStackGlobal> BSG)
    : TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, ICoreSessionGuid), FBSG(Checked(std::move(BSG)))
{
    // Must come before the lookup below, since CurrentSession() answers for the context that is
    // entered at the time. The context is left again when the constructor ends.
    const core::IPSBlock block(FBSG);
    // A plain pointer that this object does not own. It may be null: construction still succeeds,
    // and the missing session is reported when a property is first read.
    FBasisClass = core::CurrentSession();
}

// The single place where the stored pointer is tested. The property getters go through it, so a
// missing session reaches the script as an exception and not as a null access. A new getter should
// use it too and not touch FBasisClass directly.
core::TBasisClass& VorelkCoreSession::Session() const
{
    if (!FBasisClass)
        throw platform::Exception(QStringLiteral("The script runs without a session"));
    return *FBasisClass;
}

bool VorelkCoreSession::TerminalServer()
{
    return Session().IsTerminalServer();
}

bool VorelkCoreSession::TekMakine()
{
    // Worked out from the database host name on each read and not stored, so it follows the
    // session's current values.
    return SingleMachine(Session());
}

int VorelkCoreSession::VorelkUrunTipi()
{
    return static_cast<int>(Session().VorelkPrg());
}

int VorelkCoreSession::VorelkUrunNumarasi()
{
    return Session().VorelkPrgId();
}

QString VorelkCoreSession::ApplicationId()
{
    return Session().ApplicationHandle();
}

int VorelkCoreSession::ApplicationMainFormId()
{
    return Session().MainFormHandle();
}

int VorelkCoreSession::ApplicationInstance()
{
    return static_cast<int>(Session().ApplicationInstance());
}

int VorelkCoreSession::DBType()
{
    return static_cast<int>(Session().DataBaseType());
}

QString VorelkCoreSession::DBUser()
{
    return Session().DB_UserName();
}

QString VorelkCoreSession::LogicalSegmentName()
{
    return Session().TblWhrFN();
}

platform::Variant VorelkCoreSession::LogicalSegmentValue()
{
    return Session().TblWhrFNValue();
}

int VorelkCoreSession::VorelkUserId()
{
    return Session().Vorelk_User();
}

QString VorelkCoreSession::VorelkUserName()
{
    return Session().Vorelk_User_Name();
}

platform::TDateTime VorelkCoreSession::KilitBaslangicTarih()
{
    return Session().VrnUser_tKilit_Bas();
}

platform::TDateTime VorelkCoreSession::KilitBitisTarih()
{
    return Session().VrnUser_TKilit_Bit();
}

QString VorelkCoreSession::AktifMenuBaslik()
{
    return Session().Vorelk_Menu_Baslik();
}

int VorelkCoreSession::AktifVorelkDilNo()
{
    return Session().Vorelk_Dil();
}

QString VorelkCoreSession::NTLoginName()
{
    return Session().LoginName();
}

bool VorelkCoreSession::LogSystemActive()
{
    // This setting is stored as a letter and needs IsE, as do the four others below that use it.
    // Settings the session already holds as a bool, such as GVZSesSistemiAcik(), are returned
    // directly.
    return IsE(Session().Log_Tutulacak());
}

QString VorelkCoreSession::PathForRoot()
{
    return Session().RootProgDir();
}

QString VorelkCoreSession::PathForProg()
{
    return Session().Prog_Dir();
}

QString VorelkCoreSession::SirketAdi()
{
    return Session().Sirk_Adi();
}

bool VorelkCoreSession::ProjeUygulamasiVar()
{
    return IsE(Session().Proje_Uygulamasi());
}

bool VorelkCoreSession::DovizliMuhasebeVar()
{
    return IsE(Session().Dovizli_Muhasebe());
}

bool VorelkCoreSession::EPostaSistemiVar()
{
    return IsE(Session().EPosta_Uygulamasi());
}

bool VorelkCoreSession::EnterTusDestegiVar()
{
    return IsE(Session().EnterSupport());
}

bool VorelkCoreSession::VorelkSeslendirmeVar()
{
    return Session().GVZSesSistemiAcik();
}

QString VorelkCoreSession::VorelkSunucuAdi()
{
    return Session().ServerName();
}

QString VorelkCoreSession::NTClientName()
{
    return Session().ClientName();
}

bool VorelkCoreSession::RaporlarLogaYazilsin()
{
    return Session().RapLogYazilsin();
}

bool VorelkCoreSession::AdminKullanici()
{
    return Session().AdminMi();
}

int VorelkCoreSession::VorelkGroupId()
{
    return Session().Vorelk_UserGrp();
}

int VorelkCoreSession::OnayliSurum(int Part)
{
    // Read before Part is looked at, so a missing session raises an error even for a part number
    // that would only give 0.
    const core::TOnayliVer& version = Session().OnayliVer();
    switch (Part) {
    case 0: return version.Major();
    case 1: return version.Minor();
    case 2: return version.Release();
    // Negative parts end here as well. The 0 cannot be told from a real one: for version 7.3.0,
    // part 2 and part 3 both give 0.
    default: return 0;
    }
}

int VorelkCoreSession::SirketYili()
{
    return Session().SirketYili();
}

QString VorelkCoreSession::TamParaBr()
{
    return Session().TamSayiParaBr();
}

QString VorelkCoreSession::OndalikliParaBr()
{
    return Session().OndalikParaBr();
}

QString VorelkCoreSession::DBHostName()
{
    return Session().DB_HostName();
}

bool VorelkCoreSession::VorelkScriptSystemActive()
{
    return Session().ScriptSystemEnabled();
}

int VorelkCoreSession::AktifModulNo()
{
    return Session().Vorelk_Modul();
}

int VorelkCoreSession::AktifProgramNo()
{
    return Session().Vorelk_Program();
}

std::shared_ptr<DataGlobalHandle> VorelkCoreSession::GetBasisStackGlobalInterface()
{
    // GetDataGlobal() takes no argument and depends on the entered context, so the block is needed
    // here. This member does not use Session() and therefore also works when no session was found.
    const core::IPSBlock block(FBSG);
    return std::make_shared<DataGlobalHandle>(core::GetDataGlobal());
}

platform::TDateTime VorelkCoreSession::EntegrasyonTarihi()
{
    return Session().Ent_Kayit_Tar();
}

const platform::MemberTable& VorelkCoreSession::Members()
{
    using T = VorelkCoreSession;
    using platform::Property;
    // The properties are registered with a getter alone, which is what makes them read-only for
    // scripts. OnayliSurum is a property that takes an argument, while
    // GetBasisStackGlobalInterface is registered as a method.
    static const platform::Members<T> members{
        "ICoreSession",
        {Property("TerminalServer", &T::TerminalServer),
         Property("TekMakine", &T::TekMakine),
         Property("VorelkUrunTipi", &T::VorelkUrunTipi),
         Property("VorelkUrunNumarasi", &T::VorelkUrunNumarasi),
         Property("ApplicationId", &T::ApplicationId),
         Property("ApplicationMainFormId", &T::ApplicationMainFormId),
         Property("ApplicationInstance", &T::ApplicationInstance),
         Property("DBType", &T::DBType),
         Property("DBUser", &T::DBUser),
         Property("LogicalSegmentName", &T::LogicalSegmentName),
         Property("LogicalSegmentValue", &T::LogicalSegmentValue),
         Property("VorelkUserId", &T::VorelkUserId),
         Property("VorelkUserName", &T::VorelkUserName),
         Property("KilitBaslangicTarih", &T::KilitBaslangicTarih),
         Property("KilitBitisTarih", &T::KilitBitisTarih),
         Property("AktifMenuBaslik", &T::AktifMenuBaslik),
         Property("AktifVorelkDilNo", &T::AktifVorelkDilNo),
         Property("NTLoginName", &T::NTLoginName),
         Property("LogSystemActive", &T::LogSystemActive),
         Property("PathForRoot", &T::PathForRoot),
         Property("PathForProg", &T::PathForProg),
         Property("SirketAdi", &T::SirketAdi),
         Property("ProjeUygulamasiVar", &T::ProjeUygulamasiVar),
         Property("DovizliMuhasebeVar", &T::DovizliMuhasebeVar),
         Property("EPostaSistemiVar", &T::EPostaSistemiVar),
         Property("EnterTusDestegiVar", &T::EnterTusDestegiVar),
         Property("VorelkSeslendirmeVar", &T::VorelkSeslendirmeVar),
         Property("VorelkSunucuAdi", &T::VorelkSunucuAdi),
         Property("NTClientName", &T::NTClientName),
         Property("RaporlarLogaYazilsin", &T::RaporlarLogaYazilsin),
         Property("AdminKullanici", &T::AdminKullanici),
         Property("VorelkGroupId", &T::VorelkGroupId),
         Property("OnayliSurum", &T::OnayliSurum),
         Property("SirketYili", &T::SirketYili),
         Property("TamParaBr", &T::TamParaBr),
         Property("OndalikliParaBr", &T::OndalikliParaBr),
         Property("DBHostName", &T::DBHostName),
         Property("VorelkScriptSystemActive", &T::VorelkScriptSystemActive),
         Property("AktifModulNo", &T::AktifModulNo),
         Property("AktifProgramNo", &T::AktifProgramNo),
         platform::Method("GetBasisStackGlobalInterface", &T::GetBasisStackGlobalInterface),
         Property("EntegrasyonTarihi", &T::EntegrasyonTarihi)}};
    return members;
}

} // namespace scripting
