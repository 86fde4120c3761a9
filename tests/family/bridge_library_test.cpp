#include "core/bridges.h"
#include "core/hash_bridge.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "family/bridge_library.h"
#include "family/libraries.h"
#include "platform/date_time.h"
#include "platform/format_settings.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using platform::TDateTime;

namespace {

class FamilyLibraries : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        saved = platform::FormatSettings();
        platform::FormatSettings() = platform::TFormatSettings::Turkish();
        family::RegisterLibraries();
        for (std::uint8_t slot : {core::HelperSlot::Aciklama, core::HelperSlot::Zubras})
            core::UnloadHelperDLL(slot);
        session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    }
    void TearDown() override
    {
        family::SetDialogAnswerer(nullptr);
        family::SetExceptionReporter(nullptr);
        session.reset();
        platform::FormatSettings() = saved;
        platform::SetMachineSettingsFolder(QString());
    }
    testing_support::TempFolder settings;
    platform::TFormatSettings saved;
    std::unique_ptr<core::TBasisClass> session;
};

} // namespace

TEST_F(FamilyLibraries, PersianDatesBothWays)
{
    const struct {
        TDateTime date;
        const char* gregorian;
        const char* persian;
    } dates[] = {
        {TDateTime::FromDate(2024, 3, 19), "19.03.2024", "29.12.1402"},
        {TDateTime::FromDate(2024, 3, 20), "20.03.2024", "01.01.1403"},
        {TDateTime::FromDate(2025, 12, 31), "31.12.2025", "10.10.1404"},
    };
    for (const auto& date : dates) {
        EXPECT_EQ(core::StrDateToStrFarsi(QLatin1String(date.gregorian)), QLatin1String(date.persian));
        EXPECT_EQ(core::StrFarsiToDate(QLatin1String(date.persian)), date.date);
    }
    EXPECT_EQ(core::StrDateToStrFarsi(QStringLiteral("no date")), QStringLiteral("no date"));
    // Esfand of 1402 has 29 days.
    EXPECT_THROW(core::StrFarsiToDate(QStringLiteral("30.12.1402")), platform::Exception);
}

TEST_F(FamilyLibraries, ForeignKeyConflictsAreDescribed)
{
    const struct {
        const char* text;
        bool described;
        int kind;
        const char* description;
    } cases[] = {
        {"The DELETE statement conflicted with the REFERENCE constraint \"FK_STHAR_STOK\". The conflict occurred in "
         "database \"FIRMA2024\", table \"dbo.TBLSTHAR\", column 'STOK_KODU'.",
         true, 0, "TBLSTHAR.STOK_KODU (FK_STHAR_STOK)"},
        {"[Microsoft][SQL Server]The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_A\". The "
         "conflict occurred in database \"D\", table \"dbo.TBLCASABIT\", column 'KOD'.",
         true, 1, "TBLCASABIT.KOD (FK_A)"},
        {"The UPDATE statement conflicted with the FOREIGN KEY constraint \"FK_B\". The conflict occurred in database "
         "\"D\", table \"TBLX\".",
         true, 2, "TBLX (FK_B)"},
        {"ORA-02292: integrity constraint (FIRMA.FK_C) violated - child record found", true, 0, "FIRMA.FK_C"},
        {"ORA-02291: integrity constraint (FIRMA.FK_D) violated - parent key not found", true, 1, "FIRMA.FK_D"},
        {"Violation of PRIMARY KEY constraint 'PK_X'.", false, 0, ""},
    };
    for (const auto& conflict : cases) {
        QString description;
        std::int32_t kind = -1;
        EXPECT_EQ(core::ForeignDescription(nullptr, QLatin1String(conflict.text), description, kind),
                  conflict.described)
            << conflict.text;
        EXPECT_EQ(kind, conflict.kind) << conflict.text;
        EXPECT_EQ(description, QLatin1String(conflict.description)) << conflict.text;
    }
}

TEST_F(FamilyLibraries, BoxesAreAnsweredAndQuestionsAreNoWithoutADesktop)
{
    EXPECT_EQ(core::ShowVorelkMesaj(QStringLiteral("Devam edilsin mi?"), core::MessageKind::Question), 7);
    EXPECT_EQ(core::ShowVorelkMesaj(QStringLiteral("Bitti."), core::MessageKind::Information), 1);
    QStringList asked;
    family::SetDialogAnswerer([&asked](const QString& text, int) {
        asked << text;
        return core::AnswerYes;
    });
    EXPECT_EQ(core::ShowVorelkMesaj(QStringLiteral("Devam edilsin mi?"), core::MessageKind::Question), core::AnswerYes);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Devam edilsin mi?")});

    QString reported;
    family::SetExceptionReporter(
        [&reported](const QString& className, const QString& text) { reported = className + QLatin1Char(':') + text; });
    core::ShowVorelkException(nullptr, nullptr, core::EVorelkWarning(QStringLiteral("dikkat")));
    EXPECT_EQ(reported, QStringLiteral("EVorelkWarning:dikkat"));
}

TEST_F(FamilyLibraries, DatabasePasswordsAreDerivedFromTheInstallationsInfix)
{
    const QString first =
        core::TVorelkHashObj::DBPassWord(QStringLiteral("/opt/Ortak/"), QStringLiteral("SA"), QStringLiteral("KEY1"));
    EXPECT_EQ(first, core::TVorelkHashObj::DBPassWord(QString(), QStringLiteral("SA"), QStringLiteral("KEY1")));
    EXPECT_NE(first, core::TVorelkHashObj::DBPassWord(QString(), QStringLiteral("SA"), QStringLiteral("KEY2")));
    EXPECT_EQ(first.size(), 24);
    EXPECT_EQ(core::TVorelkHashObj::HashValue(QString(), QStringLiteral("abc")).size(), 64);
    EXPECT_EQ(core::PasswordInfix().size(), 12);
    EXPECT_EQ(core::PasswordInfix(), core::PasswordInfix());
}
