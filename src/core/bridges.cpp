#include "core/bridges.h"

#include "core/helper_library.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "platform/settings_store.h"

#include <mutex>

namespace core {

namespace {

thread_local QString rehberSonucu;

constexpr int LookupTextLength = 255;
constexpr int RestrictionLength = 1023;

constexpr Message ConfirmVoucherPrint{Module::Muhasebe, 2486};
constexpr Message VoucherPrintMissing{static_cast<Module>(11), 1086};
constexpr Message ReferenceCodeTitle{static_cast<Module>(100), 595};
constexpr Message ReferenceNameTitle{static_cast<Module>(100), 596};
constexpr Message ReferenceCaption{static_cast<Module>(100), 594};

TBasisClass& Session()
{
    TBasisClass* session = CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

QString Folder(QString (TBasisClass::*folder)() const)
{
    const TBasisClass* session = CurrentSession();
    return session ? (session->*folder)() : QString();
}

QString ProgramFolder()
{
    const TBasisClass* session = CurrentSession();
    return session ? session->Prog_Dir() : QString();
}

// Calls an entry of a slot's library when it has it; false when the entry is missing.
template <typename Signature, typename... Arguments>
bool CallSlot(std::uint8_t slot, const QString& path, const platform::Entry<Signature>& entry, Arguments&&... arguments)
{
    const auto* function = HelperDLLProc(slot, path, entry);
    if (!function)
        return false;
    CallDLLEntry(HelperDLL(slot, path), *function, std::forward<Arguments>(arguments)...);
    return true;
}

LookupColumn Fit(LookupColumn column)
{
    column.name.truncate(LookupTextLength);
    column.title.truncate(LookupTextLength);
    return column;
}

void RehberCagir(LookupRequest request)
{
    if (request.restriction.size() > RestrictionLength)
        throw platform::Exception(QStringLiteral("LookUpError.RestrictionSizeExceeded"));
    request.tableName.truncate(LookupTextLength);
    request.key = Fit(request.key);
    for (auto& column : request.columns)
        column = Fit(column);
    request.caption.truncate(LookupTextLength);
    const TBasisClass& session = Session();
    request.dataBaseName = session.DataBaseName();
    request.dataBaseType = static_cast<int>(session.DataBaseType());
    request.dataBaseUser = session.DB_UserName();
    request.dataBasePassword = session.DB_PassWord();
    request.productLine = static_cast<int>(session.VorelkPrg());
    const bool extended = !request.columns[4].name.isEmpty();
    const auto* entry =
        HelperDLLProc(HelperSlot::ZubraDB, ZubraDBDLLPath(), extended ? RCallExtendedEntry : RCallEntry);
    if (!entry)
        return;
    QString answer;
    CallDLLEntry(HelperDLL(HelperSlot::ZubraDB, ZubraDBDLLPath()), *entry, request, answer, GetDataGlobal());
    rehberSonucu = answer.left(LookupTextLength);
}

LookupRequest Request(const QString& Definition, const QString& TableName, const LookupColumn& Key,
                      const std::array<LookupColumn, 4>& Columns2To5, const QString& Caption,
                      const QString& Restriction, std::uint8_t ReturnFieldId, const QStringList& Values,
                      const std::array<LookupColumn, 5>& Columns6To10)
{
    LookupRequest request;
    request.definition = Definition;
    request.tableName = TableName;
    request.key = Key;
    for (std::size_t index = 0; index < 4; ++index)
        request.columns[index] = Columns2To5[index];
    for (std::size_t index = 0; index < 5; ++index)
        request.columns[index + 4] = Columns6To10[index];
    request.caption = Caption;
    request.restriction = Restriction;
    request.returnFieldId = ReturnFieldId;
    request.values = Values;
    return request;
}

} // namespace

QString RehberSonucu()
{
    return rehberSonucu;
}

void SetRehberSonucu(const QString& value)
{
    rehberSonucu = value;
}

QString ZubrasDLLPath()
{
    return Folder(&TBasisClass::OrtakProgDir) + ZubrasLibrary;
}

QString ZubraDBDLLPath()
{
    return Folder(&TBasisClass::OrtakProgDir) + ZubraDBLibrary;
}

QString ProfDBDLLPath()
{
    const TBasisClass* session = CurrentSession();
    return (session ? session->RootProgDir() : QString()) + QStringLiteral("BAZKIT/profdb.DLL");
}

bool CallEntegreTarihi()
{
    return CallSlot(HelperSlot::Zubras, ZubrasDLLPath(), EntegreTarihiEntry, GetDataGlobal());
}

QString AnaUygulamaSurumu()
{
    const auto* entry = HelperDLLProc(HelperSlot::Zubras, ZubrasDLLPath(), VrnMainAppVersionEntry);
    if (!entry)
        return QString();
    return CallDLLEntry(HelperDLL(HelperSlot::Zubras, ZubrasDLLPath()), *entry, GetDataGlobal()).left(100);
}

void SelectGridComponent(QWidget* Form)
{
    CallSlot(HelperSlot::Zubras, ZubrasDLLPath(), SelectGridComponentEntry, GetDataGlobal(), Form);
}

void SetVorelkThemeSettings(QWidget* Form)
{
    CallSlot(HelperSlot::Zubras, ZubrasDLLPath(), SetVorelkThemeSettingsEntry, GetDataGlobal(), Form);
}

void ShowVorelkHelp(const QString& HelpKeyword, QWidget* Form, std::int32_t ModuleNo, std::int32_t ProgramNo)
{
    if (!CallSlot(HelperSlot::Zubras, ZubrasDLLPath(), ShowVorelkHelpEntry, GetDataGlobal(), HelpKeyword, Form,
                  ModuleNo, ProgramNo))
        RaiseWarning(QStringLiteral("ZubrasDLL.DLL dosyasından yardım sistemi fonksiyonu alınamadı"));
}

platform::TDateTime StrFarsiToDate(const QString& Text)
{
    const auto* entry = HelperDLLProc(HelperSlot::Zubras, ZubrasDLLPath(), StrFarsiToDateEntry);
    if (!entry)
        RaiseWarning(QStringLiteral("Geçersiz ") + ZubrasDLLPath() + QStringLiteral(" uygulaması"));
    return CallDLLEntry(HelperDLL(HelperSlot::Zubras, ZubrasDLLPath()), *entry, GetDataGlobal(), Text);
}

QString StrDateToStrFarsi(const QString& Text)
{
    const auto* entry = HelperDLLProc(HelperSlot::Zubras, ZubrasDLLPath(), StrDateToStrFarsiEntry);
    if (!entry)
        return Text;
    return CallDLLEntry(HelperDLL(HelperSlot::Zubras, ZubrasDLLPath()), *entry, GetDataGlobal(), Text);
}

void ShowVorelkException(QWidget* Form, QObject* Sender, const platform::Exception& E)
{
    CallSlot(HelperSlot::Zubras, ZubrasDLLPath(), ShowVorelkExceptionEntry, GetDataGlobal(), Form, Sender, E);
}

void KayitDetayGoster(const QString& Text)
{
    CallSlot(HelperSlot::Zubras, ZubrasDLLPath(), KayitDetayGosterEntry, GetDataGlobal(), Text);
}

void TriggerSpeedButton(QWidget* Form)
{
    CallSlot(HelperSlot::Zubras, ZubrasDLLPath(), TriggerSpeedButtonEntry, GetDataGlobal(), Form);
}

bool ForeignDescription(platform::db::Connection* Connection, const QString& ErrMes, QString& Description,
                        std::int32_t& Kind)
{
    Description.clear();
    Kind = 0;
    const auto* entry = HelperDLLProc(HelperSlot::Zubras, ZubrasDLLPath(), ForeignDescriptionEntry);
    if (!entry)
        return false;
    return CallDLLEntry(HelperDLL(HelperSlot::Zubras, ZubrasDLLPath()), *entry, GetDataGlobal(), Connection, ErrMes,
                        Description, Kind);
}

void QuickView(const QString& Fields, const QString& Tables, const QString& Restriction, const QString& DBName,
               const QString& DBUserName, const QString& DBPassword, std::int32_t DBType)
{
    CallSlot(HelperSlot::ZubraDB, ZubraDBDLLPath(), QuickViewEntry, GetDataGlobal(), Fields, Tables, Restriction,
             DBName, DBUserName, DBPassword, DBType);
}

void ShowRehber(const QString& TableName, const LookupColumn& Key, const std::array<LookupColumn, 4>& Columns2To5,
                const QString& Caption, const QString& Restriction, std::uint8_t ReturnFieldId,
                const QStringList& Values, bool MultiSelect, const std::array<LookupColumn, 5>& Columns6To10)
{
    const LookupRequest request =
        Request(QString(), TableName, Key, Columns2To5, Caption, Restriction, ReturnFieldId, Values, Columns6To10);
    if (!MultiSelect) {
        RehberCagir(request);
        return;
    }
    const auto* entry =
        HelperDLLProc(HelperSlot::ZubraDB, ZubraDBDLLPath(), SelectMultipleValueFromLookUpByValuesEntry);
    if (!entry)
        RaiseWarning(QStringLiteral("ZubraDB.DLL - SelectMultipleValueFromLookUpByValues yöntemi bulunamadı"));
    QString answer;
    CallDLLEntry(HelperDLL(HelperSlot::ZubraDB, ZubraDBDLLPath()), *entry, GetDataGlobal(), request, 0, answer);
    rehberSonucu = answer;
}

void ShowRehberEx(const QString& Definition, const QString& TableName, const LookupColumn& Key,
                  const std::array<LookupColumn, 4>& Columns2To5, const QString& Caption, const QString& Restriction,
                  std::uint8_t ReturnFieldId, const QStringList& Values,
                  const std::array<LookupColumn, 5>& Columns6To10)
{
    RehberCagir(
        Request(Definition, TableName, Key, Columns2To5, Caption, Restriction, ReturnFieldId, Values, Columns6To10));
}

void RCall_Kullanici(const QString& Text1, const QString& Text2, const QString& Text3, const QString& Restriction,
                     std::uint8_t Flag)
{
    const auto* entry = HelperDLLProc(HelperSlot::ZubraDB, ZubraDBDLLPath(), RCallKullaniciEntry);
    if (!entry)
        return;
    QString answer;
    CallDLLEntry(HelperDLL(HelperSlot::ZubraDB, ZubraDBDLLPath()), *entry, Text1.left(LookupTextLength),
                 Text2.left(LookupTextLength), Text3.left(LookupTextLength), Restriction.left(LookupTextLength), Flag,
                 answer, GetDataGlobal());
    rehberSonucu = answer.left(LookupTextLength);
}

void ShowDoviz_Rehber()
{
    try {
        const auto* entry = HelperDLLProc(HelperSlot::ZubraDB, ZubraDBDLLPath(), ShowDovizRehberEntry);
        QString answer;
        if (entry)
            CallDLLEntry(HelperDLL(HelperSlot::ZubraDB, ZubraDBDLLPath()), *entry, GetDataGlobal(), answer);
        rehberSonucu = entry && VrnStrToFloat(answer) != 0.0 ? answer.left(LookupTextLength) : QString();
    } catch (...) {
        rehberSonucu.clear();
    }
}

void ShowBasimListesi(std::int32_t Number, const QString& Text)
{
    CallSlot(HelperSlot::ZubraDB, ZubraDBDLLPath(), BasimListesiGosterEntry, GetDataGlobal(), Number, Text);
}

std::int32_t GetQJDOndalikTipi(std::int32_t UserNo, std::int32_t ModuleNo, std::int32_t ProgramNo)
{
    const TVorelkProgram line = Session().VorelkPrg();
    if (line == TVorelkProgram::npIsletme || line == TVorelkProgram::npZXB)
        return 0;
    const auto* entry = HelperDLLProc(HelperSlot::ZubraDB, ZubraDBDLLPath(), GetQJDOndalikTipiEntry);
    if (!entry)
        return 0;
    return CallDLLEntry(HelperDLL(HelperSlot::ZubraDB, ZubraDBDLLPath()), *entry, GetDataGlobal(), UserNo, ModuleNo,
                        ProgramNo);
}

bool GetQJDVal(std::int32_t UserNo, std::int32_t ModuleNo, std::int32_t ProgramNo, TQJDVal& Values)
{
    if (const auto* own = static_cast<const TQJDVal*>(Session().GetQJDValPtr())) {
        Values = *own;
        return true;
    }
    if (const auto& global = CurrentBridgeGlobal()) {
        if (const auto counts = global->UserDecimalCounts(UserNo, ModuleNo, ProgramNo)) {
            for (std::size_t kind = 0; kind < Values.size(); ++kind)
                Values[kind] = counts->Get_Values(static_cast<std::int32_t>(kind));
            // The host's counts are handed over but not reported as supplied: callers that test the result keep
            // their own formats.
            return false;
        }
    }
    const auto* entry = HelperDLLProc(HelperSlot::ZubraDB, ZubraDBDLLPath(), GetQJDValEntry);
    if (!entry)
        return false;
    return CallDLLEntry(HelperDLL(HelperSlot::ZubraDB, ZubraDBDLLPath()), *entry, GetDataGlobal(), UserNo, ModuleNo,
                        ProgramNo, Values);
}

void EntegRefKodSec()
{
    // A closed list chooses nothing and keeps the code the unit has.
    rehberSonucu.clear();
    ShowRehber(QStringLiteral("REFERANS"), {QStringLiteral("ENTEG_REF_KOD"), MesajGetir(ReferenceCodeTitle), 1},
               {LookupColumn{QStringLiteral("ENTEG_ISIM"), MesajGetir(ReferenceNameTitle), 1}},
               MesajGetir(ReferenceCaption), QString(), 1, {QString()}, false);
    if (!rehberSonucu.isEmpty())
        SetIntegrationReferenceCode(rehberSonucu.left(8));
}

QString WorkFlowPathGoster(std::int32_t UserNo, std::int32_t ModuleNo, std::int32_t ProgramNo, std::uint8_t Mode,
                           QObject* Query, const QString& TableName, std::uint8_t Flag1, std::uint8_t Flag2)
{
    const LibraryHandle library = LoadDLL(Folder(&TBasisClass::OrtakProgDir) + WorkFlowLibrary);
    if (!library)
        return QString();
    struct Free {
        const LibraryHandle& library;
        ~Free() { FreeHelperDLL(library); }
    } free{library};
    const auto* entry = library->Find(PathGosterEntry);
    if (!entry)
        return QString();
    return CallDLLEntry(library, *entry, GetDataGlobal(), UserNo, ModuleNo, ProgramNo, Mode, Query, TableName, Flag1,
                        Flag2)
        .left(LookupTextLength);
}

void CallFisBasim(const QString& Text, std::int32_t Number)
{
    if (ShowVorelkMesaj(MesajGetir(ConfirmVoucherPrint), MessageKind::Question) != AnswerYes)
        return;
    const LibraryHandle library = LoadDLL(ProgramFolder() + FisDznLibrary);
    const auto* entry = library ? library->Find(FisBasimEntry) : nullptr;
    if (!entry) {
        ShowVorelkMesaj(MesajGetir(VoucherPrintMissing), MessageKind::Error);
        return;
    }
    CallDLLEntry(library, *entry, GetDataGlobal(), 31, Text, Number);
}

void ExecuteVorelkForm(std::int32_t First, std::int32_t Second, const QString& Text)
{
    const LibraryHandle library = LoadDLL(Folder(&TBasisClass::OrtakProgDir) + FormBridgeLibrary);
    if (!library)
        return;
    try {
        if (const auto* entry = library->Find(DoExecuteVorelkFormEntry))
            (*entry)(GetDataGlobal(), First, Second, Text);
    } catch (...) {
        // A form link that fails leaves the calling form as it was.
    }
    FreeHelperDLL(library);
}

void SendNTFMessage(const QString& Text1, const QString& Text2, std::int32_t Number)
{
    try {
        static std::mutex loaderLock;
        static LibraryHandle client;
        LibraryHandle library;
        {
            const std::lock_guard guard(loaderLock);
            if (!client) {
                QString root;
                if (const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, CommonKey))
                    root = key->ReadString(QStringLiteral("KokDizin"));
                client = LoadDLL(root + QStringLiteral("/Ortak/") + ClientLibrary);
                if (!client)
                    throw platform::Exception(QStringLiteral("VrnClnt.dll could not loaded"));
            }
            library = client;
        }
        const TBasisClass& session = Session();
        const QString key = session.DataBaseName() + QLatin1Char('#') +
                            QString::number(static_cast<int>(session.VorelkPrg())) + QLatin1Char('#') +
                            session.GetValue() + QLatin1Char('#') + QString::number(session.Vorelk_User());
        if (const auto* entry = library->Find(SetNTFMessageEntry))
            (*entry)(session.ServerName(), key, Text1, Text2, Number);
    } catch (...) {
        // Notifications are best effort: the user's work goes on without them.
    }
}

} // namespace core
