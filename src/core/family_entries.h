// The entries of the family's libraries that the framework calls, each declared once for the library that
// registers it and for its callers.
#pragma once

#include "core/number_kinds.h"
#include "platform/date_time.h"
#include "platform/library.h"
#include "platform/variant.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QObject;
class QWidget;

namespace data {
class TXQuery;
}

namespace platform {
class DispatchObject;
class Exception;
class TStringList;
namespace db {
class Connection;
}
} // namespace platform

namespace core {

class IDataGlobal;
using DataGlobalRef = std::shared_ptr<IDataGlobal>;

// File names of the libraries.
inline const QString AciklamaLibrary = QStringLiteral("Aciklama.DLL");
inline const QString ZubrasLibrary = QStringLiteral("ZubrasDLL.DLL");
inline const QString ZubraDBLibrary = QStringLiteral("ZubraDB.dll");
inline const QString WorkFlowLibrary = QStringLiteral("WorkFlow.DLL");
inline const QString FisDznLibrary = QStringLiteral("FisDzn.DLL");
inline const QString FormBridgeLibrary = QStringLiteral("VorelkFormBridge.dll");
inline const QString ClientLibrary = QStringLiteral("VrnClnt.DLL");
inline const QString HashLibrary = QStringLiteral("VrnHash.DLL");
inline const QString DBCreateLibrary = QStringLiteral("VrnDBCrt.DLL");
inline const QString OzelHesLibrary = QStringLiteral("OzelHes.DLL");
inline const QString IndKDVLibrary = QStringLiteral("IndKDV.DLL");
inline const QString EPostaLibrary = QStringLiteral("EPosta.DLL");
inline const QString KasaDizaynLibrary = QStringLiteral("KASADZN.DLL");
inline const QString DizaynLibrary = QStringLiteral("DIZAYN.DLL");
inline const QString FaturaLibrary = QStringLiteral("Fatura.DLL");
inline const QString VrnSMSLibrary = QStringLiteral("VrnSMS.DLL");

// The unloading protocol, looked for in every library that is unloaded.
inline constexpr platform::Entry<void(DataGlobalRef)> SeIDataGlobalEntry{"SeIDataGlobal"};
inline constexpr platform::Entry<bool()> VorelkDLLCanUnLoadEntry{"VorelkDLLCanUnLoad"};

// Aciklama.DLL: a message text by module table position, language and number.
inline constexpr platform::Entry<QString(int moduleIndex, std::uint8_t language, std::int32_t number,
                                         DataGlobalRef dataGlobal)>
    GetMessageEntry{"GetMessage"};

// ZubrasDLL.DLL.
inline constexpr platform::Entry<std::int32_t(const QString& helpFile, const QString& text, std::int32_t kind,
                                              DataGlobalRef dataGlobal)>
    ShowVrnMesajEntry{"ShowVrnMesaj"};
inline constexpr platform::Entry<void(DataGlobalRef)> EntegreTarihiEntry{"EntegreTarihi"};
inline constexpr platform::Entry<QString(DataGlobalRef)> VrnMainAppVersionEntry{"VrnMainAppVersion"};
inline constexpr platform::Entry<void(DataGlobalRef, QWidget* form)> SelectGridComponentEntry{"SelectGridComponent"};
inline constexpr platform::Entry<void(DataGlobalRef, QWidget* form)> SetVorelkThemeSettingsEntry{
    "SetVorelkThemeSettings"};
inline constexpr platform::Entry<void(DataGlobalRef, const QString& helpKeyword, QWidget* form, std::int32_t module,
                                      std::int32_t program)>
    ShowVorelkHelpEntry{"ShowVorelkHelp"};
inline constexpr platform::Entry<platform::TDateTime(DataGlobalRef, const QString& persianDate)> StrFarsiToDateEntry{
    "StrFarsiToDate"};
inline constexpr platform::Entry<QString(DataGlobalRef, const QString& gregorianDate)> StrDateToStrFarsiEntry{
    "StrDateToStrFarsi"};
inline constexpr platform::Entry<void(DataGlobalRef, QWidget* form, QObject* sender, const platform::Exception& e)>
    ShowVorelkExceptionEntry{"ShowVorelkException"};
inline constexpr platform::Entry<void(DataGlobalRef, const QString& recordKey)> KayitDetayGosterEntry{
    "KayitDetayGoster"};
inline constexpr platform::Entry<void(DataGlobalRef, QWidget* form)> TriggerSpeedButtonEntry{"TriggerSpeedButton"};
inline constexpr platform::Entry<bool(DataGlobalRef, platform::db::Connection* connection, const QString& errorText,
                                      QString& description, std::int32_t& kind)>
    ForeignDescriptionEntry{"ForeignDescription"};

// The script library: the script designer over a form's data bridge.
inline const QString VrnScriptLibrary = QStringLiteral("VrnScript.DLL");
inline constexpr platform::Entry<bool(DataGlobalRef, QWidget* bridge)> OpenScriptDesignerEntry{"OpenScriptDesigner"};
// The application object of the company's scripts ("AppGlobal"): an object, or Null when there is none.
inline constexpr platform::Entry<platform::Variant()> GetAppGlobalCodeObjectEntry{"GetAppGlobalCodeObject"};

// ZubraDB.dll.
struct LookupColumn {
    QString name;
    QString title;
    int type = 0; // the platform's field-type number: 1 text, 3 integer, 11 date-time
};
// Everything a lookup list is opened with; the columns after the key are 2 to 10.
struct LookupRequest {
    QString definition;
    QString tableName;
    LookupColumn key;
    std::array<LookupColumn, 9> columns;
    QString caption;
    QString restriction;
    std::uint8_t returnFieldId = 0;
    QStringList values;
    QString dataBaseName;
    int dataBaseType = 0;
    QString dataBaseUser;
    QString dataBasePassword;
    int productLine = 0;
};
// The form designer: the session, the form, the mode (1 to design, 0 to apply the design), the user, the
// program and module numbers, and a shape frame that the call may use.
inline constexpr platform::Entry<void(DataGlobalRef, QWidget* form, std::int32_t mode, std::int32_t user,
                                      std::int32_t program, std::int32_t module, QWidget* shape)>
    OpenDesignerEntry{"OpenDesigner"};
struct TZXBProgramlari;
// Opens a program of the distributed-integration package (its record), mode 0.
inline constexpr platform::Entry<void(DataGlobalRef, const TZXBProgramlari& program, std::int32_t mode)>
    ZXBNesneCagirEntry{"ZXBNesneCagir"};
inline constexpr platform::Entry<void(const LookupRequest& request, QString& answer, DataGlobalRef)> RCallEntry{
    "RCall"};
inline constexpr platform::Entry<void(const LookupRequest& request, QString& answer, DataGlobalRef)> RCallExtendedEntry{
    "RCallExtended"};
inline constexpr platform::Entry<void(DataGlobalRef, const LookupRequest& request, std::int32_t zero, QString& answer)>
    SelectMultipleValueFromLookUpByValuesEntry{"SelectMultipleValueFromLookUpByValues"};
inline constexpr platform::Entry<void(const QString& title1, const QString& title2, const QString& title3,
                                      const QString& restriction, std::uint8_t flag, QString& answer, DataGlobalRef)>
    RCallKullaniciEntry{"RCall_Kullanici"};
inline constexpr platform::Entry<void(DataGlobalRef, QString& answer)> ShowDovizRehberEntry{"ShowDoviz_Rehber"};
// The custom lookup of a digit (Ctrl+0 to Ctrl+9); true with the chosen text in `answer`.
inline constexpr platform::Entry<bool(DataGlobalRef, std::int32_t digit, QString& answer)> OzelRehberCagirEntry{
    "OzelRehberCagir"};
// The guide conditions of the lookups, over a form's data bridge.
inline constexpr platform::Entry<void(DataGlobalRef, QWidget* bridge, QString& text)> RehberKosulACEntry{
    "RehberKosulAC"};
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t number, const QString& text)> BasimListesiGosterEntry{
    "BasimListesiGoster"};
inline constexpr platform::Entry<void(DataGlobalRef, const QString& fields, const QString& tables,
                                      const QString& restriction, const QString& dataBaseName,
                                      const QString& dataBaseUser, const QString& dataBasePassword,
                                      std::int32_t dataBaseType)>
    QuickViewEntry{"QuickView"};
inline constexpr platform::Entry<std::int32_t(DataGlobalRef, std::int32_t user, std::int32_t module,
                                              std::int32_t program)>
    GetQJDOndalikTipiEntry{"GetQJDOndalikTipi"};
inline constexpr platform::Entry<bool(DataGlobalRef, std::int32_t user, std::int32_t module, std::int32_t program,
                                      TQJDVal& values)>
    GetQJDValEntry{"GetQJDVal"};
// The accounting description of a customer line of a kind for the running program; empty for the default.
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t module, std::int32_t program, QString& result,
                                      data::TXQuery* query, std::uint8_t kind)>
    GetCariMuhAciklamaEntry{"GetCariMuhAciklama"};

// Libraries loaded for one call.
inline constexpr platform::Entry<QString(DataGlobalRef, std::int32_t user, std::int32_t module, std::int32_t program,
                                         std::uint8_t mode, QObject* query, const QString& tableName,
                                         std::uint8_t flag1, std::uint8_t flag2)>
    PathGosterEntry{"PathGoster"};
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t kind, const QString& text, std::int32_t number)>
    FisBasimEntry{"FisBasim"};
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t first, std::int32_t second, const QString& text)>
    DoExecuteVorelkFormEntry{"DoExecuteVorelkForm"};
inline constexpr platform::Entry<std::int32_t(const QString& server, const QString& key, const QString& text1,
                                              const QString& text2, std::int32_t number)>
    SetNTFMessageEntry{"SetNTFMessage"};
// VrnHash.DLL: mode 0 hashes a text, mode 1 derives a database password; false when it fails.
inline constexpr platform::Entry<bool(std::int32_t mode, const QString& input, QString& output)> DoVorelkHashEntry{
    "DoVorelkHash"};

// VrnDBCrt.DLL: makes a company database as a copy of another and registers it in the system database. Each
// operation gives false when it did not do its work, with the reason in LastError.
class IVorelkDataBase {
public:
    virtual ~IVorelkDataBase() = default;
    // Called on SQL Server before anything else.
    virtual bool MSSQLHazirlik() = 0;
    // A consistent backup of the source company into the folder (empty: the server's own place).
    virtual bool YedekAl(const QString& source, const QString& password, const QString& folder) = 0;
    // The new company from that backup; never replaces an existing database.
    virtual bool YedektenOlustur(std::int32_t mode, const QString& folder, const QString& source,
                                 const QString& newCompany, const QString& newPassword, std::int32_t flags) = 0;
    virtual bool SirketListesineEkle(const QString& newCompany, std::int32_t flags) = 0;
    // Carries the source's version records ("DBUpdate") to the new company.
    virtual bool DBUpdateKayitlariniAktar(std::int32_t mode, const QString& source, const QString& newCompany) = 0;
    virtual void IslemGoster(const QString& title, const QString& text) = 0;
    virtual QString LastError() const = 0;
};
using VorelkDataBaseRef = std::shared_ptr<IVorelkDataBase>;
// The creator for the session's database settings; false when none can be made.
inline constexpr platform::Entry<bool(std::int32_t dataBaseType, const QString& hostName, const QString& dataBaseName,
                                      const QString& userName, const QString& password, std::int32_t version,
                                      VorelkDataBaseRef& creator)>
    GetVorelkDataBaseEntry{"GetVorelkDataBase"};
// OzelHes.DLL: closes the special-account pairs of the listed customer movements (keys one a line; the list may
// be null) of a customer.
inline constexpr platform::Entry<bool(DataGlobalRef, const QString& customerCode, bool direction, std::int32_t kind,
                                      const platform::TStringList* movements)>
    OzelHesapKapatmaExEntry{"OzelHesapKapatmaEx"};
// IndKDV.DLL: the reduced-VAT details of an invoice, entered by the user into the caller's data block.
inline constexpr platform::Entry<bool(DataGlobalRef, const QString& documentNumber, std::uint16_t documentCode,
                                      const QString& customerCode, void* data)>
    IndKDVFatGirisEntry{"IndKDVFatGiris"};

// EPosta.DLL: sends one mail to the permitted recipients and copy addresses (';'-separated), the files of the
// ';'-separated list attached; true only when the server accepted it. With writeToLog one TBLEPOSTALOG row tells
// the outcome.
inline constexpr platform::Entry<bool(DataGlobalRef, bool htmlSupport, bool writeToLog, std::int32_t businessUnit,
                                      const QString& message, const QString& files, const QString& subject,
                                      const QString& copies, const QString& recipients, const QString& senderName,
                                      const QString& senderAddress)>
    EPostaGonderEntry{"EPostaGonder"};
// EPosta.DLL: shows the outcomes of the sends since the last call, and forgets them.
inline constexpr platform::Entry<void()> EPostaSonucGosterEntry{"EPostaSonucGoster"};

// Both design libraries: the print input the host set for the thread, before a print; what the library printed,
// after it.
struct TQlzPrintDataInfo {
    std::int32_t UniqueID = 0;
    std::int32_t BlockCount = 0;
};
using PrintInputRef = std::shared_ptr<platform::DispatchObject>;
inline constexpr platform::Entry<void(const PrintInputRef& input)> SetQlzPrintInputDataEntry{"SetQlzPrintInputData"};
inline constexpr platform::Entry<void(TQlzPrintDataInfo& info)> GetQlzPrintDataInfoEntry{"GetQlzPrintDataInfo"};

// DIZAYN.DLL: settings kept for the next print: the design number, the printer (an index of the system's
// printers), the weighbridge's vehicle plate, and that a bulk print runs.
inline constexpr platform::Entry<void(std::int32_t design)> GlobalDizaynNumarasiAktarEntry{"GlobalDizaynNumarasiAktar"};
inline constexpr platform::Entry<void(std::int32_t printer)> GlobalPrinterIndexAktarEntry{"GlobalPrinterIndexAktar"};
inline constexpr platform::Entry<void(std::int32_t, const QString& plate)> KantarAyarlaEntry{"KantarAyarla"};
inline constexpr platform::Entry<void()> TopluBasimYapiliyorEntry{"TopluBasimYapiliyor"};
// DIZAYN.DLL: prints the document of the design kind; `document` is the live document object, which the library
// reads and does not keep. An error raises.
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t kind, const void* document)> DizaynBasimEntry{
    "DizaynBasim"};
// DIZAYN.DLL: the printed output as a page instead of paper; the PDF variant also writes it as a PDF into the
// folder.
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t kind, const void* document, QString& html)>
    DizaynBasimWithStreamEntry{"DizaynBasimWithStream"};
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t kind, const void* document, const QString& pdfPath,
                                      QString& html)>
    DizaynBasimWithStreamPDFEntry{"DizaynBasimWithStreamPDF"};
// DIZAYN.DLL: the mail body of the document in a design; the PDF variant makes the design's file in the folder
// and gives its path.
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t kind, const void* document, std::int32_t design,
                                      QString& html)>
    DizaynEPostaBasimEntry{"EPostaBasim"};
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t kind, const void* document, std::int32_t design,
                                      const QString& pdfPath, QString& html)>
    EPostaBasimWithPDFEntry{"EPostaBasimWithPDF"};

// KASADZN.DLL: prints the receipt of the collection rows the selection text picks (kind 18); the other numbers
// are -1, 1, 1, -1. An error raises.
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t, std::int32_t kind, const QString& selection,
                                      std::int32_t, std::int32_t, std::int32_t)>
    TahsilatMakbuzBasimEntry{"TahsilatMakbuzBasim"};
// KASADZN.DLL: the designed mail body of a receipt: kind 18, the 91-byte receipt key, copies, design number.
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t kind, const void* receipt, std::int32_t copies,
                                      std::int32_t design, QString& html)>
    KasaEPostaBasimEntry{"EPostaBasim"};

// Fatura.DLL: writes the PDF of a record (module, program, row key, design code) and gives its file path; an
// empty path when the record cannot be rendered.
inline constexpr platform::Entry<void(DataGlobalRef, std::int32_t module, std::int32_t program, std::int32_t key,
                                      std::int32_t design, QString& path)>
    PDFPathEntry{"PDFPath"};
// VrnSMS.DLL: sends the text to each permitted number (';'-separated) in one SMS session, the document number
// in the reference; true only when the service accepted every message.
inline constexpr platform::Entry<bool(DataGlobalRef, const QString& numbers, const QString& text,
                                      const QString& documentNo, const QString& customerCode,
                                      const QString& receiverName, std::uint8_t kind)>
    SendSMSEntry{"SendSMS"};

} // namespace core
