#include "scripting/core_services.h"

#include "automation/query_object.h"
#include "core/bridges.h"
#include "core/date_helpers.h"
#include "core/localization.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/automation_string_list.h"
#include "erp/record_log.h"
#include "forms/desktop_host.h"
#include "links/link_factory.h"
#include "platform/code_page.h"
#include "platform/string_list.h"
#include "platform/ui/handles.h"
#include "scripting/amount_words.h"
#include "scripting/core_service_base.h"
#include "scripting/live_wrappers.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace scripting {

namespace core_service_detail {

ContextEntry::ContextEntry(std::shared_ptr<core::IStackGlobal> BSG) : FBSG(std::move(BSG))
{
    if (!FBSG)
        throw platform::Exception(QStringLiteral("A script library object needs a session context."));
    FBSG->EnterIPSBlock();
    entered_ = true;
}

ContextEntry::~ContextEntry()
{
    LeaveContext();
}

void ContextEntry::LeaveContext()
{
    if (!entered_)
        return;
    entered_ = false;
    FBSG->LeaveIPSBlock();
}

} // namespace core_service_detail

CoreServiceObject::CoreServiceObject(std::shared_ptr<core::IStackGlobal> BSG, const QString& DispIntfGuid)
    : ContextEntry(std::move(BSG)), TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, DispIntfGuid)
{
    LeaveContext();
}

namespace {

using core::IPSBlock;
using platform::TDateTime;

const QString CoreWin32Guid = QStringLiteral("{20FAA668-825D-4470-A6B9-F7E0574C5C2C}");
const QString CoreDBGuid = QStringLiteral("{2A75B07E-60AB-46E9-B0D1-512131146D88}");
const QString CoreDateGuid = QStringLiteral("{F43474E5-19E2-49A4-B03F-F23ABD2B0466}");
const QString CoreLocalizationConvertGuid = QStringLiteral("{1E665445-B268-4B63-87F5-BC22C319593C}");

// What a script's own exception says before its text.
const QString ScriptExceptionHeader = QStringLiteral("Vorelk RTMScript\r\n\r\n");
// The key that marks an operation log row written by a script.
const QString ScriptLogKeySuffix = QStringLiteral("-NC");
// Speaking a text needs a speech engine, which this system does not have.
constexpr core::Message NoSpeechEngine{core::Module::Vorelk, 9861};

const core::TBasisClass& Session()
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

// The session's main window: the one it names, else the one the desktop announced; null when neither is open.
QWidget* SessionMainWindow()
{
    core::WindowHandle handle = static_cast<core::WindowHandle>(Session().MainFormHandle());
    if (handle == 0)
        handle = core::ApplicationMainFormHandle();
    if (handle == 0 || !qApp)
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == handle)
            return widget;
    return nullptr;
}

class VorelkCoreWin32 : public CoreServiceObject {
public:
    explicit VorelkCoreWin32(std::shared_ptr<core::IStackGlobal> BSG) : CoreServiceObject(std::move(BSG), CoreWin32Guid)
    {
    }

    double VrnStrToFloat(const QString& Text)
    {
        const IPSBlock block(Context());
        return core::VrnStrToFloat(Text);
    }
    QString VrnFloatToStr(double Value)
    {
        const IPSBlock block(Context());
        return core::DBFloatStr(Value);
    }
    std::int32_t VrnStrToInt(const QString& Text)
    {
        const IPSBlock block(Context());
        return core::VrnStrToInt(Text);
    }
    // Ch is a character code of the system's code page.
    QString KarekterDoldur(const QString& Text, std::int32_t Width, std::uint8_t Ch)
    {
        const IPSBlock block(Context());
        const QString character =
            platform::DecodeCodePage(QByteArray(1, static_cast<char>(Ch)), platform::CodePage::Windows1254);
        return core::KarakterDoldur(Text, Width, character.at(0));
    }
    std::int32_t ShowVorelkMesaj(const QString& Text, std::int32_t TypeCode)
    {
        const IPSBlock block(Context());
        return core::ShowVorelkMesaj(Text, TypeCode);
    }
    QString AnaUygulamaSurumu()
    {
        const IPSBlock block(Context());
        return core::AnaUygulamaSurumu();
    }
    // The digits are a count of decimals: a negative count or one above 255 is refused as an argument.
    double TamSayi(double Value, std::uint8_t Digits)
    {
        const IPSBlock block(Context());
        return core::Yuvarla(Digits, Value);
    }
    bool OnayliSurumKontrol(std::uint16_t Major, std::uint16_t Minor, std::uint16_t Release)
    {
        const IPSBlock block(Context());
        return core::OnayliSurumKontrol(Major, Minor, Release, false);
    }
    void URLAc(const QString& URL)
    {
        const IPSBlock block(Context());
        forms::URLAc(URL, false);
    }
    // Reading aloud is wanted only where the session's voice feature is on; there it needs a speech engine.
    void VorelkIleSeslendir(const QString& Text)
    {
        const IPSBlock block(Context());
        if (Text.isEmpty() || !Session().GVZSesSistemiAcik())
            return;
        throw platform::Exception(core::MesajGetir(NoSpeechEngine));
    }
    void RaiseVorelkException(const QString& Text) { throw platform::Exception(ScriptExceptionHeader + Text); }
    void Delay(std::int32_t Milliseconds)
    {
        if (Milliseconds > 0)
            QThread::msleep(static_cast<unsigned long>(Milliseconds));
    }
    void ProcessMes()
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    std::shared_ptr<data::TVrnStrings> GetNewStrList() { return std::make_shared<data::TVrnStrings>(); }
    bool KrediKartNoDogrula(const QString& Text)
    {
        const IPSBlock block(Context());
        return core::KrediKartNoDogrula(Text);
    }
    QString OzelParamDegerOku(const QString& Group, const QString& Key)
    {
        const IPSBlock block(Context());
        const auto params = Session().PrgParam();
        return params ? params->Get_GrpStrValue(Group, Key) : QString();
    }
    QString YaziIlePara(double Value, std::int32_t Digits) { return scripting::YaziIlePara(Value, Digits); }
    QString YaziIleParaIng(double Value, bool WithFraction, std::int32_t Digits)
    {
        return scripting::YaziIleParaIng(Value, WithFraction, Digits);
    }
    bool WinPostMessage(std::int32_t Handle, std::int32_t Msg, std::int32_t WParam, std::int32_t LParam)
    {
        return platform::ui::PostMessageToHandle(Handle, Msg, WParam, LParam);
    }
    std::int32_t WinSendMessage(std::int32_t Handle, std::int32_t Msg, std::int32_t WParam, std::int32_t LParam)
    {
        return platform::ui::SendMessageToHandle(Handle, Msg, WParam, LParam);
    }
    bool OzelParamVarMi(const QString& Group, const QString& Key)
    {
        const IPSBlock block(Context());
        const auto params = Session().PrgParam();
        return params && params->FindGrpVal(Group, Key);
    }
    // Opens the program through a form link, its key controls taking the lines of Values in order; nothing
    // happens while the session's main window is not shown.
    void OpenVorelkForm(std::int32_t ModulNo, std::int32_t ProgramNo, const std::shared_ptr<data::TVrnStrings>& Values)
    {
        const IPSBlock block(Context());
        platform::TStringList lines;
        if (Values)
            lines.SetText(Values->List().Text());
        const QWidget* mainWindow = SessionMainWindow();
        if (!mainWindow || !mainWindow->isVisible())
            return;
        const auto action = links::TVrnFormlinkFactory::GetLinkAction(ModulNo, ProgramNo);
        const auto link = links::TVrnFormlinkFactory::GetVrnLink(action, QStringList{QString()});
        if (!link)
            return;
        for (int i = 0; i < lines.Count() && i < link->Count(); ++i)
            link->GetLinkControl(i).CtrlValue = lines.Strings(i);
        link->LinkExecute();
    }

    static const platform::MemberTable& Members()
    {
        using T = VorelkCoreWin32;
        static const platform::Members<T> members{"VorelkCoreWin32",
                                                  {platform::Method("VrnStrToFloat", &T::VrnStrToFloat),
                                                   platform::Method("VrnFloatToStr", &T::VrnFloatToStr),
                                                   platform::Method("VrnStrToInt", &T::VrnStrToInt),
                                                   platform::Method("KarekterDoldur", &T::KarekterDoldur),
                                                   platform::Method("ShowVorelkMesaj", &T::ShowVorelkMesaj),
                                                   platform::Method("AnaUygulamaSurumu", &T::AnaUygulamaSurumu),
                                                   platform::Method("TamSayi", &T::TamSayi),
                                                   platform::Method("OnayliSurumKontrol", &T::OnayliSurumKontrol),
                                                   platform::Method("URLAc", &T::URLAc),
                                                   platform::Method("VorelkIleSeslendir", &T::VorelkIleSeslendir),
                                                   platform::Method("RaiseVorelkException", &T::RaiseVorelkException),
                                                   platform::Method("Delay", &T::Delay),
                                                   platform::Method("ProcessMes", &T::ProcessMes),
                                                   platform::Method("GetNewStrList", &T::GetNewStrList),
                                                   platform::Method("KrediKartNoDogrula", &T::KrediKartNoDogrula),
                                                   platform::Method("OzelParamDegerOku", &T::OzelParamDegerOku),
                                                   platform::Method("YaziIlePara", &T::YaziIlePara),
                                                   platform::Method("YaziIleParaIng", &T::YaziIleParaIng),
                                                   platform::Method("WinPostMessage", &T::WinPostMessage),
                                                   platform::Method("WinSendMessage", &T::WinSendMessage),
                                                   platform::Method("OzelParamVarMi", &T::OzelParamVarMi),
                                                   platform::Method("OpenVorelkForm", &T::OpenVorelkForm)}};
        return members;
    }
};

class VorelkCoreDB : public CoreServiceObject {
public:
    explicit VorelkCoreDB(std::shared_ptr<core::IStackGlobal> BSG) : CoreServiceObject(std::move(BSG), CoreDBGuid) {}

    QString DBDateStr(TDateTime Value)
    {
        const IPSBlock block(Context());
        return core::DBDateStr(Value);
    }
    QString DBFloatStr(double Value)
    {
        const IPSBlock block(Context());
        return core::DBFloatStr(Value);
    }
    QString Trnk(const QString& Text)
    {
        const IPSBlock block(Context());
        return core::Trnk(Text);
    }
    QString DBNull()
    {
        const IPSBlock block(Context());
        return core::DBNull();
    }
    QString DBNullConstant()
    {
        const IPSBlock block(Context());
        return core::DBNullConstant();
    }
    QString CrossDBTableName(const QString& DBName, const QString& Table)
    {
        const IPSBlock block(Context());
        return core::CrossDBTableName(DBName, Table);
    }
    bool OperationLog(const QString& Key, const QString& Data)
    {
        const IPSBlock block(Context());
        return erp::OperationLog(Key.trimmed() + ScriptLogKeySuffix, Data);
    }
    // The query object enters the context itself for every call.
    std::shared_ptr<automation::TVrnComQuery> GetNewQuery()
    {
        return std::make_shared<automation::TVrnComQuery>(nullptr, Context());
    }

    static const platform::MemberTable& Members()
    {
        using T = VorelkCoreDB;
        static const platform::Members<T> members{
            "VorelkCoreDB",
            {platform::Method("DBDateStr", &T::DBDateStr), platform::Method("DBFloatStr", &T::DBFloatStr),
             platform::Method("Trnk", &T::Trnk), platform::Method("DBNull", &T::DBNull),
             platform::Method("DBNullConstant", &T::DBNullConstant),
             platform::Method("CrossDBTableName", &T::CrossDBTableName),
             platform::Method("OperationLog", &T::OperationLog), platform::Method("GetNewQuery", &T::GetNewQuery)}};
        return members;
    }
};

class VorelkCoreDate : public CoreServiceObject {
public:
    explicit VorelkCoreDate(std::shared_ptr<core::IStackGlobal> BSG) : CoreServiceObject(std::move(BSG), CoreDateGuid)
    {
    }

    TDateTime MaliBaslangicTarihi(std::int32_t StartMonth)
    {
        const IPSBlock block(Context());
        return core::MaliBaslangicTarihi(StartMonth);
    }
    TDateTime MaliBitisTarihi(std::int32_t StartMonth)
    {
        const IPSBlock block(Context());
        return core::MaliBitisTarihi(StartMonth);
    }
    std::int32_t AyinSonGunu(TDateTime Date)
    {
        const IPSBlock block(Context());
        return core::AyinSonGunu(Date);
    }
    std::int32_t DakikaBul(TDateTime T1, TDateTime T2)
    {
        const IPSBlock block(Context());
        return core::DakikaBul(T1, T2);
    }
    TDateTime SistemTarihi() { return TDateTime::Today(); }
    TDateTime SistemSaati() { return TDateTime(TDateTime::Now().TimePart()); }
    std::int32_t Gun(TDateTime Date)
    {
        const IPSBlock block(Context());
        return core::GunBul(Date);
    }
    std::int32_t Ay(TDateTime Date)
    {
        const IPSBlock block(Context());
        return core::AyBul(Date);
    }
    std::int32_t Yil(TDateTime Date)
    {
        const IPSBlock block(Context());
        return core::YilBul(Date);
    }

    static const platform::MemberTable& Members()
    {
        using T = VorelkCoreDate;
        static const platform::Members<T> members{
            "VorelkCoreDate",
            {platform::Method("MaliBaslangicTarihi", &T::MaliBaslangicTarihi),
             platform::Method("MaliBitisTarihi", &T::MaliBitisTarihi), platform::Method("AyinSonGunu", &T::AyinSonGunu),
             platform::Method("DakikaBul", &T::DakikaBul), platform::Method("SistemTarihi", &T::SistemTarihi),
             platform::Method("SistemSaati", &T::SistemSaati), platform::Method("Gun", &T::Gun),
             platform::Method("Ay", &T::Ay), platform::Method("Yil", &T::Yil)}};
        return members;
    }
};

// Each member forwards to the calendar conversions of the calling thread's session.
class VorelkCoreLocalizationConvert : public CoreServiceObject {
public:
    explicit VorelkCoreLocalizationConvert(std::shared_ptr<core::IStackGlobal> BSG)
        : CoreServiceObject(std::move(BSG), CoreLocalizationConvertGuid)
    {
    }

    QString StrDateToStrFarsi(const QString& Text) { return core::LocalizationConvert::StrDateToStrFarsi(Text); }
    TDateTime StrFarsiToDate(const QString& Text) { return core::LocalizationConvert::StrFarsiToDate(Text); }
    bool CanBeFarsiDate(const QString& Text) { return core::LocalizationConvert::CanBeFarsiDate(Text); }
    QString DateToLocalStr(TDateTime Date) { return core::LocalizationConvert::DateToLocalStr(Date); }
    std::int32_t DateToDBMonth(TDateTime Date) { return core::LocalizationConvert::DateToDBMonth(Date); }
    std::uint8_t DBMonthToFarsiMonth(std::uint8_t Month)
    {
        return core::LocalizationConvert::DBMonthToFarsiMonth(Month);
    }
    std::uint8_t FarsiMonthToDBMonth(std::uint8_t Month)
    {
        return core::LocalizationConvert::FarsiMonthToDBMonth(Month);
    }
    std::uint8_t FarsiDateToDBMonth(const QString& Text) { return core::LocalizationConvert::FarsiDateToDBMonth(Text); }

    static const platform::MemberTable& Members()
    {
        using T = VorelkCoreLocalizationConvert;
        static const platform::Members<T> members{"VorelkCoreLocalizationConvert",
                                                  {platform::Method("StrDateToStrFarsi", &T::StrDateToStrFarsi),
                                                   platform::Method("StrFarsiToDate", &T::StrFarsiToDate),
                                                   platform::Method("CanBeFarsiDate", &T::CanBeFarsiDate),
                                                   platform::Method("DateToLocalStr", &T::DateToLocalStr),
                                                   platform::Method("DateToDBMonth", &T::DateToDBMonth),
                                                   platform::Method("DBMonthToFarsiMonth", &T::DBMonthToFarsiMonth),
                                                   platform::Method("FarsiMonthToDBMonth", &T::FarsiMonthToDBMonth),
                                                   platform::Method("FarsiDateToDBMonth", &T::FarsiDateToDBMonth)}};
        return members;
    }
};

[[maybe_unused]] const bool interfacesRegistered = [] {
    RegisterVrnInterface<VorelkCoreWin32>(QStringLiteral("ICoreWin32"), CoreWin32Guid, &VorelkCoreWin32::Members);
    RegisterVrnInterface<VorelkCoreDB>(QStringLiteral("ICoreDB"), CoreDBGuid, &VorelkCoreDB::Members);
    RegisterVrnInterface<VorelkCoreDate>(QStringLiteral("ICoreDate"), CoreDateGuid, &VorelkCoreDate::Members);
    RegisterVrnInterface<VorelkCoreLocalizationConvert>(QStringLiteral("ICoreLocalizationConvert"),
                                                        CoreLocalizationConvertGuid,
                                                        &VorelkCoreLocalizationConvert::Members);
    return true;
}();

} // namespace

std::shared_ptr<platform::DispatchObject> NewCoreWin32(std::shared_ptr<core::IStackGlobal> BSG)
{
    return std::make_shared<VorelkCoreWin32>(std::move(BSG));
}

std::shared_ptr<platform::DispatchObject> NewCoreDB(std::shared_ptr<core::IStackGlobal> BSG)
{
    return std::make_shared<VorelkCoreDB>(std::move(BSG));
}

std::shared_ptr<platform::DispatchObject> NewCoreDate(std::shared_ptr<core::IStackGlobal> BSG)
{
    return std::make_shared<VorelkCoreDate>(std::move(BSG));
}

std::shared_ptr<platform::DispatchObject> NewCoreLocalizationConvert(std::shared_ptr<core::IStackGlobal> BSG)
{
    return std::make_shared<VorelkCoreLocalizationConvert>(std::move(BSG));
}

} // namespace scripting
