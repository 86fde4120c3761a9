// The session as the data layer reads it: every value is asked of the calling thread's session at the call.
#pragma once

#include "data/session_link.h"

namespace erp {

// The program-parameter group in which the host hands over an external application's data.
inline const QString ExternalDataGroup = QStringLiteral("EXTERNALAPP");
inline const QString ExternalDataKey = QStringLiteral("ExternalData");

class DataSession : public data::SessionLink {
public:
    data::TDataBaseType DataBaseType() const override;
    QString DataBaseName() const override;
    QString DB_HostName() const override;
    QString DB_UserName() const override;
    QString DB_PassWord() const override;
    data::TVorelkProgram VorelkPrg() const override;
    QString CalcNPDBPassWord(data::TDataBaseType type, data::TVorelkProgram program, const QString& password,
                             const QString& user) const override;
    QString MainWindowHandleText() const override;
    QString QlzAppName() const override;
    bool AutoTranslateChar() const override;
    bool YTLSirket() const override;
    bool LogTutulacak() const override;
    bool AdminMi() const override;
    bool WorkPlaceVarMi() const override;
    bool SatBazGuvenlik() const override;
    bool TraceOn() const override;
    int VorelkUser() const override;
    int VorelkUserGrp() const override;
    QString VorelkUserName() const override;
    platform::TDateTime UserLockBegin() const override;
    platform::TDateTime UserLockEnd() const override;
    bool ProgramHakki(data::ProgramRight right) const override;
    bool ProgramTarihAraligi(platform::TDateTime& begin, platform::TDateTime& end) const override;
    QString ModulProgramNameText() const override;
    QStringList VorelkTableNames() const override;
    QStringList DefaultDBValues() const override;
    QString RecordScopeField() const override;
    QString RecordScopeValue() const override;
    QString WhereXValue() const override;
    QString GetExecutedSQLInfo(bool logTutulacak) const override;
    data::PackageInstructionSet GetSessInitPckInstructionSet() const override;
    QString ExternalData() const override;
    void ClearExternalData() override;
    QString OrtakProgDir() const override;
    QString MaskSecrets(const QString& text) const override;
    bool Confirm(const QString& question) const override;
    QString Message(int number) const override;
    QString ModuleMessage(int module, int number) const override;
    QString Trnk(const QString& text) const override;
    QString DBDateLiteral(bool withTime, platform::TDateTime date) const override;
    QString DBFloatStr(double value) const override;
    QString WideToDBTurkish(const QString& text) const override;
    bool DBTurkishReplacementOn() const override;
    QString DBTurkishToWide(const QString& text) const override;
    void DebugInfo(const QString& channel, const QString& text, const QString& parameters) const override;
    bool ForeignDescription(const QString& errorText, QString& description, int& kind) const override;
};

// Makes the data layer read the calling thread's session object.
void InstallDataSession();

} // namespace erp
