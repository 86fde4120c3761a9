// The calls into the family's libraries: the bridge's dialogs and date texts, lookups, decimal counts,
// workflow paths, voucher printing, form links and server notifications.
#pragma once

#include "core/family_entries.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QObject;
class QWidget;

namespace platform {
class Exception;
}

namespace core {

// The thread's last lookup result.
QString RehberSonucu();
void SetRehberSonucu(const QString& value);

QString ZubrasDLLPath();
QString ZubraDBDLLPath();
QString ProfDBDLLPath();

// ZubrasDLL.DLL.
// False when the bridge library has no integration-date window.
bool CallEntegreTarihi();
QString AnaUygulamaSurumu();
void SelectGridComponent(QWidget* Form);
void SetVorelkThemeSettings(QWidget* Form);
// A missing entry raises EVorelkWarning.
void ShowVorelkHelp(const QString& HelpKeyword, QWidget* Form, std::int32_t ModuleNo, std::int32_t ProgramNo);
// A missing entry raises EVorelkWarning.
platform::TDateTime StrFarsiToDate(const QString& Text);
// A missing entry gives the text unchanged.
QString StrDateToStrFarsi(const QString& Text);
void ShowVorelkException(QWidget* Form, QObject* Sender, const platform::Exception& E);
void KayitDetayGoster(const QString& Text);
void TriggerSpeedButton(QWidget* Form);
// The bridge's description of a foreign-key conflict: empty and 0 when it has none.
bool ForeignDescription(platform::db::Connection* Connection, const QString& ErrMes, QString& Description,
                        std::int32_t& Kind);

// ZubraDB.dll.
void QuickView(const QString& Fields, const QString& Tables, const QString& Restriction, const QString& DBName,
               const QString& DBUserName, const QString& DBPassword, std::int32_t DBType);
// Opens a lookup list; the chosen key goes into RehberSonucu. A restriction over 1023 characters is refused.
void ShowRehber(const QString& TableName, const LookupColumn& Key, const std::array<LookupColumn, 4>& Columns2To5,
                const QString& Caption, const QString& Restriction, std::uint8_t ReturnFieldId,
                const QStringList& Values, bool MultiSelect, const std::array<LookupColumn, 5>& Columns6To10 = {});
void ShowRehberEx(const QString& Definition, const QString& TableName, const LookupColumn& Key,
                  const std::array<LookupColumn, 4>& Columns2To5, const QString& Caption, const QString& Restriction,
                  std::uint8_t ReturnFieldId, const QStringList& Values,
                  const std::array<LookupColumn, 5>& Columns6To10 = {});
void RCall_Kullanici(const QString& Text1, const QString& Text2, const QString& Text3, const QString& Restriction,
                     std::uint8_t Flag);
void ShowDoviz_Rehber();
void ShowBasimListesi(std::int32_t Number, const QString& Text);
std::int32_t GetQJDOndalikTipi(std::int32_t UserNo, std::int32_t ModuleNo, std::int32_t ProgramNo);
bool GetQJDVal(std::int32_t UserNo, std::int32_t ModuleNo, std::int32_t ProgramNo, TQJDVal& Values);
// The integration reference-code picker.
void EntegRefKodSec();

// Libraries loaded for one call.
QString WorkFlowPathGoster(std::int32_t UserNo, std::int32_t ModuleNo, std::int32_t ProgramNo, std::uint8_t Mode,
                           QObject* Query, const QString& TableName, std::uint8_t Flag1, std::uint8_t Flag2);
void CallFisBasim(const QString& Text, std::int32_t Number);
void ExecuteVorelkForm(std::int32_t First, std::int32_t Second, const QString& Text);
void SendNTFMessage(const QString& Text1, const QString& Text2, std::int32_t Number);

} // namespace core
