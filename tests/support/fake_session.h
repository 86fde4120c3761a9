// A session whose every value a test sets directly, for the data layer's tests.
#pragma once

#include "data/session_link.h"

#include <QStringList>
#include <map>
#include <utility>

namespace testing_support {

// Each getter reads its field at the moment of the call, so a test may change a field between two
// calls of the data layer and the next call sees the new value. A few answers are fixed in the
// method bodies instead, among them the window handle, the common folder and the name of the
// record scope field.
class FakeSession : public data::SessionLink {
public:
    data::TDataBaseType type = data::dtMsSQL;
    QString dataBaseName = QStringLiteral("SIRKET2024");
    QString host = QStringLiteral("local");
    QString dbUser = QStringLiteral("sa");
    QString dbPassword = QStringLiteral("pw");
    data::TVorelkProgram program = data::npProf;
    bool autoTranslateChar = true;
    bool ytlSirket = false;
    bool logTutulacak = true;
    bool admin = true;
    bool workPlace = false;
    bool rowSecurity = false;
    bool trace = false;
    int user = 7;
    int userGroup = 3;
    QString userName = QStringLiteral("ADMIN");
    platform::TDateTime lockBegin = platform::TDateTime::FromDate(2024, 1, 1);
    platform::TDateTime lockEnd = platform::TDateTime::FromDate(2024, 12, 31);
    bool rights = true;
    // This is only the return value of ProgramTarihAraligi; the two dates below are handed out
    // whether it is set or not.
    bool hasRange = false;
    platform::TDateTime rangeBegin, rangeEnd;
    QStringList systemTables{QStringLiteral("SIRKETLER30"), QStringLiteral("KUR")};
    QStringList defaults{QStringLiteral("SUBE_KODU=0")};
    QString recordScopeValue = QStringLiteral("0");
    QString externalData;
    QString secret; // masked in traces and errors when set
    data::PackageInstructionSet package;
    // Mutable because DebugInfo is const in the interface yet has to add its line here.
    mutable QStringList debugLines;

    data::TDataBaseType DataBaseType() const override { return type; }
    QString DataBaseName() const override { return dataBaseName; }
    QString DB_HostName() const override { return host; }
    QString DB_UserName() const override { return dbUser; }
    QString DB_PassWord() const override { return dbPassword; }
    data::TVorelkProgram VorelkPrg() const override { return program; }
    // The password comes back unchanged, so the login carries dbPassword exactly as the test set
    // it.
    QString CalcNPDBPassWord(data::TDataBaseType, data::TVorelkProgram, const QString& password,
                             const QString&) const override
    {
        return password;
    }
    QString MainWindowHandleText() const override { return QStringLiteral("4242"); }
    QString QlzAppName() const override { return {}; }
    bool AutoTranslateChar() const override { return autoTranslateChar; }
    bool YTLSirket() const override { return ytlSirket; }
    bool LogTutulacak() const override { return logTutulacak; }
    bool AdminMi() const override { return admin; }
    bool WorkPlaceVarMi() const override { return workPlace; }
    bool SatBazGuvenlik() const override { return rowSecurity; }
    bool TraceOn() const override { return trace; }
    int VorelkUser() const override { return user; }
    int VorelkUserGrp() const override { return userGroup; }
    QString VorelkUserName() const override { return userName; }
    platform::TDateTime UserLockBegin() const override { return lockBegin; }
    platform::TDateTime UserLockEnd() const override { return lockEnd; }
    // One flag answers for every right; a test cannot grant one right and refuse another through
    // it.
    bool ProgramHakki(data::ProgramRight) const override { return rights; }
    // Both dates are overwritten even when the result is false, so a caller must not count on its
    // own values surviving the call.
    bool ProgramTarihAraligi(platform::TDateTime& begin, platform::TDateTime& end) const override
    {
        begin = rangeBegin;
        end = rangeEnd;
        return hasRange;
    }
    QString ModulProgramNameText() const override { return QStringLiteral("Palso\r\nStok"); }
    QStringList VorelkTableNames() const override { return systemTables; }
    QStringList DefaultDBValues() const override { return defaults; }
    QString RecordScopeField() const override { return QStringLiteral("SUBE_KODU"); }
    QString RecordScopeValue() const override { return recordScopeValue; }
    // The condition is a fixed text and does not follow recordScopeValue: with that field set to 1
    // it still compares with 0. The blanks at both ends let it be joined to other SQL words
    // directly.
    QString WhereXValue() const override { return QStringLiteral(" (SUBE_KODU = 0) "); }
    // The flag becomes a letter: true gives <INFO LOG="E"/>, false gives <INFO LOG="H"/>.
    QString GetExecutedSQLInfo(bool log) const override
    {
        return QStringLiteral("<INFO LOG=\"%1\"/>").arg(log ? QLatin1Char('E') : QLatin1Char('H'));
    }
    data::PackageInstructionSet GetSessInitPckInstructionSet() const override { return package; }
    QString ExternalData() const override { return externalData; }
    // Empties the field itself, so the text is gone for the test as well as for later ExternalData
    // calls.
    void ClearExternalData() override { externalData.clear(); }
    QString OrtakProgDir() const override { return QStringLiteral("/common/"); }
    QString MaskSecrets(const QString& text) const override
    {
        // The empty check is needed because QString::replace with an empty search text would
        // insert the stars around every character. The copy is needed because replace changes the
        // string it is called on.
        return secret.isEmpty() ? text : QString(text).replace(secret, QStringLiteral("*****"));
    }
    // Answers yes at once, so code that asks the user runs on without waiting.
    bool Confirm(const QString&) const override { return true; }
    QString Message(int number) const override { return QStringLiteral("Mesaj %1").arg(number); }
    QString ModuleMessage(int module, int number) const override
    {
        return QStringLiteral("Mesaj &%1/%2").arg(module).arg(number);
    }
    // Makes a quoted SQL literal and doubles inner quotes, so O'Neil becomes 'O''Neil'.
    QString Trnk(const QString& text) const override
    {
        return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
    }
    // Month comes before day: the default lockEnd gives '12/31/2024'. The flag is ignored.
    QString DBDateLiteral(bool, platform::TDateTime date) const override
    {
        return QLatin1Char('\'') + date.ToQDate().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('\'');
    }
    // Keeps one decimal and a point in any locale: 3 gives 3.0 and 1234.56 gives 1234.6.
    QString DBFloatStr(double value) const override { return QString::number(value, 'f', 1); }
    // The six letters whose code-page codes differ, as the connection without its own translation expects them.
    static constexpr std::pair<char16_t, char16_t> Replaced[] = {{u'Ğ', 208}, {u'ğ', 240}, {u'İ', 221},
                                                                 {u'ı', 253}, {u'Ş', 222}, {u'ş', 254}};
    QString WideToDBTurkish(const QString& text) const override
    {
        // Blanks at both ends are cut even when no letter is replaced, so a text sent through here
        // and back through DBTurkishToWide can come out shorter.
        QString result = text.trimmed();
        // With autoTranslateChar off, "Şube" leaves with code 222 as its first character. The
        // search goes on after a hit, which is harmless because the letters all lie above 255 and
        // the codes below, so a replaced character matches no later pair.
        if (DBTurkishReplacementOn())
            for (auto& ch : result)
                for (const auto& [letter, code] : Replaced)
                    if (ch == QChar(letter))
                        ch = QChar(code);
        return result;
    }
    bool DBTurkishReplacementOn() const override { return !autoTranslateChar; }
    QString DBTurkishToWide(const QString& text) const override
    {
        QString result = text;
        // A character that already had one of the six codes also turns into the Turkish letter;
        // code 208 is read as Ğ whatever it meant before.
        if (DBTurkishReplacementOn())
            for (auto& ch : result)
                for (const auto& [letter, code] : Replaced)
                    if (ch == QChar(code))
                        ch = QChar(letter);
        return result;
    }
    void DebugInfo(const QString& channel, const QString& text, const QString& parameters) const override
    {
        // The three parts are joined by bars without escaping, so a test compares with the whole
        // line, such as "channel|text|parameters".
        debugLines << channel + QLatin1Char('|') + text + QLatin1Char('|') + parameters;
    }
    // The false result leaves both output arguments untouched.
    bool ForeignDescription(const QString&, QString&, int&) const override { return false; }
};

} // namespace testing_support
