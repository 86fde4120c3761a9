#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "platform/format_settings.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using namespace core;
using platform::TDateTime;

namespace {

// A session of each database kind, under Turkish separators and no format settings in the registry.
class SqlDialect : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        SetProcessParameters({});
        saved = platform::FormatSettings();
        platform::FormatSettings() = platform::TFormatSettings::Turkish();
        session = TBasisClass::Create(TVorelkProgram::npProf);
    }
    void TearDown() override
    {
        session.reset();
        platform::FormatSettings() = saved;
        platform::SetMachineSettingsFolder(QString());
    }
    void On(TDataBaseType type) { session->SetDataBaseType(type); }

    testing_support::TempFolder settings;
    platform::TFormatSettings saved;
    std::unique_ptr<TBasisClass> session;
};

} // namespace

TEST_F(SqlDialect, PiecesOfBothDialects)
{
    const auto date = TDateTime::FromDateTime(2024, 2, 29, 13, 45, 30);
    const struct Case {
        const char* name;
        std::function<QString()> piece;
        const char* sqlServer;
        const char* oracle;
    } cases[] = {
        {"Trnk", [] { return Trnk(QStringLiteral("O'Neil")); }, "'O''Neil'", "'O''Neil'"},
        {"Trnk empty", [] { return Trnk(QString()); }, "''", "''"},
        {"DBNull", [] { return DBNull(); }, " IsNull", " NVL"},
        {"DBOwnerPrefix", [] { return DBOwnerPrefix(); }, "DBO.", ""},
        {"DBConcatOp", [] { return DBConcatOp(); }, " + ", " || "},
        {"IsNull float", [] { return DBIsNullExpr(QStringLiteral("TUTAR"), TFieldType::ftFloat); },
         " IsNull(TUTAR,  0 ) ", " NVL(TUTAR,  0 ) "},
        {"IsNull text", [] { return DBIsNullExpr(QStringLiteral("AD"), TFieldType::ftString); }, " IsNull(AD,  '' ) ",
         " NVL(AD,  CHR(0) ) "},
        {"empty date", [] { return DBEmptyValue(TFieldType::ftDate, false); }, " '' ", " '1900-01-01' "},
        {"empty text", [] { return DBValueStr(QString(), TFieldType::ftString, false); }, "''", " '' "},
        {"empty text chr0", [] { return DBValueStr(QString(), TFieldType::ftString, true); }, "''", " CHR(0) "},
        {"float value", [] { return DBValueStr(QStringLiteral("1.234,5"), TFieldType::ftFloat, false); }, "1234.5",
         "1234.5"},
        {"bad float", [] { return DBValueStr(QStringLiteral("x"), TFieldType::ftFloat, false); }, "0.0", "0.0"},
        {"substring", [] { return DBSubString(QStringLiteral("AD"), 2, 3); }, " SubString(AD,2,3) ",
         " SubStr(AD,2,3) "},
        {"cross", [] { return CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("KUR")); }, "VORELK..KUR",
         "VORELK.KUR"},
        {"date", [date] { return DBDateStr(date); }, "02/29/2024", "2024-02-29"},
        {"no date", [] { return DBDateStr(TDateTime::Zero()); }, "", ""},
        {"date literal", [date] { return DBDateLiteral(false, date); }, "'02/29/2024'", "'2024-02-29'"},
        {"date time", [date] { return DBDateLiteral(true, date); }, "'02/29/2024 13:45'", "'2024-02-29 13:45:30'"},
        {"float", [] { return DBFloatStr(1234.5); }, "1234.5", "1234.5"},
        {"whole", [] { return DBFloatStr(12); }, "12.0", "12.0"},
        {"negative", [] { return DBFloatStr(-0.125); }, "-0.125", "-0.125"},
    };
    for (const auto& [type, column] : {std::pair{TDataBaseType::dtMsSQL, 0}, {TDataBaseType::dtOracle, 1}}) {
        On(type);
        for (const Case& piece : cases)
            EXPECT_EQ(piece.piece(), QString::fromUtf8(column == 0 ? piece.sqlServer : piece.oracle))
                << piece.name << (column == 0 ? " on SQL Server" : " on Oracle");
    }
}

TEST_F(SqlDialect, TheCurrencyTableOfARedenominatedCompany)
{
    On(TDataBaseType::dtMsSQL);
    session->SetSirketYili(2024);
    EXPECT_EQ(CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("DOVIZ")), QStringLiteral("VORELK..YTLDOVIZ"));
    EXPECT_EQ(CrossDBTableName(QStringLiteral("FIRMA"), QStringLiteral("DOVIZ")), QStringLiteral("FIRMA..DOVIZ"));
    session->SetSirketYili(2004);
    EXPECT_EQ(CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("DOVIZ")), QStringLiteral("VORELK..DOVIZ"));
}

TEST_F(SqlDialect, TurkishLettersGoAsCodePageCodesUnlessTheConnectionTranslates)
{
    const QString text = QStringLiteral("Şığ O'Neil İĞşç");
    session->SetAutoTranslateChar(true);
    EXPECT_EQ(WideToDBTurkish(QStringLiteral("  ") + text + QStringLiteral(" ")), text);

    session->SetAutoTranslateChar(false);
    const QString sent = WideToDBTurkish(text);
    EXPECT_EQ(sent.size(), text.size());
    EXPECT_EQ(sent[0].unicode(), 222);
    EXPECT_EQ(sent[1].unicode(), 253);
    EXPECT_EQ(sent[2].unicode(), 240);
    EXPECT_EQ(sent.right(2), QStringLiteral("şç").replace(QChar(u'ş'), QChar(254)));
    EXPECT_EQ(DBTurkishToWide(sent), text);

    session->SetVorelkCulture(TVorelkCulture::ncRussian);
    EXPECT_EQ(WideToDBTurkish(text), text);
}
