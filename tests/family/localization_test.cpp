#include "core/helper_library.h"
#include "core/localization.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "family/libraries.h"
#include "platform/format_settings.h"
#include "platform/settings_store.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

using core::DataCheck;
using core::LocalizationConvert;
using platform::TDateTime;

namespace {

// Turkish separators ("dd/mm/yyyy" with "."), the family's bridge for the Persian calendar.
class Localization : public testing::Test {
protected:
    void SetUp() override
    {
        platform::SetMachineSettingsFolder(settings.Path());
        core::SetProcessParameters({});
        saved = platform::FormatSettings();
        platform::FormatSettings() = platform::TFormatSettings::Turkish();
        family::RegisterLibraries();
        core::UnloadHelperDLL(core::HelperSlot::Zubras);
        session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    }
    void TearDown() override
    {
        session.reset();
        platform::FormatSettings() = saved;
        platform::SetMachineSettingsFolder(QString());
    }
    void Iran()
    {
        session->SetVorelkCulture(core::TVorelkCulture::ncIran);
        session->SetRightToLeft(true);
    }
    testing_support::TempFolder settings;
    platform::TFormatSettings saved;
    std::unique_ptr<core::TBasisClass> session;
};

} // namespace

TEST_F(Localization, GregorianCultures)
{
    const TDateTime february = TDateTime::FromDate(2024, 2, 10);
    EXPECT_EQ(LocalizationConvert::GetLastDayDateOfMonth(february), TDateTime::FromDate(2024, 2, 29));
    EXPECT_EQ(LocalizationConvert::GetLastDayDateOfYear(february), TDateTime::FromDate(2024, 12, 31));
    EXPECT_EQ(LocalizationConvert::GetLastDayOfSecondTerm(february), TDateTime::FromDate(2024, 6, 30));
    EXPECT_EQ(LocalizationConvert::DateToDBMonth(february), 2);
    EXPECT_EQ(LocalizationConvert::FarsiMonthToDBMonth(10), 10);
    EXPECT_EQ(LocalizationConvert::GetLocalYearFromDateTime(february), QStringLiteral("2024"));
    EXPECT_EQ(LocalizationConvert::GetLocalMonthFromDateTime(february), QStringLiteral("02"));
    EXPECT_EQ(LocalizationConvert::EnCodeToLocalDate(QStringLiteral("2024"), QStringLiteral("4"), QStringLiteral("31")),
              TDateTime());
    EXPECT_EQ(LocalizationConvert::EnCodeToLocalDate(QStringLiteral("2024"), QStringLiteral("x"), QStringLiteral("1")),
              TDateTime());
    EXPECT_EQ(LocalizationConvert::GetLastDayOfMonth(QStringLiteral("1899"), QStringLiteral("5")), 24);
    EXPECT_EQ(LocalizationConvert::EnCodeToFarsiDate(QStringLiteral("1402"), QStringLiteral("7"), QStringLiteral("5")),
              QStringLiteral("05/07/1402"));
    EXPECT_EQ(LocalizationConvert::EnCodeToFarsiDate(QStringLiteral("99"), QStringLiteral("7"), QStringLiteral("5")),
              QString());
    EXPECT_FALSE(LocalizationConvert::CanBeFarsiDate(QStringLiteral("05.07.1402")));
    session->SetVorelkCulture(core::TVorelkCulture::ncEgypt);
    session->SetRightToLeft(true);
    EXPECT_TRUE(LocalizationConvert::CanBeFarsiDate(QStringLiteral("anything")));
    EXPECT_TRUE(core::IsEgyptCulture());
}

TEST_F(Localization, ThePersianCalendar)
{
    Iran();
    const TDateTime nowruz = TDateTime::FromDate(2024, 3, 20);
    EXPECT_EQ(LocalizationConvert::DateToLocalStr(nowruz), QStringLiteral("01.01.1403"));
    EXPECT_EQ(LocalizationConvert::GetLocalYearFromDateTime(nowruz), QStringLiteral("1403"));
    EXPECT_EQ(LocalizationConvert::GetLastDayOfMonth(QStringLiteral("1402"), QStringLiteral("12")), 29);
    EXPECT_EQ(LocalizationConvert::GetLastDayOfMonth(QStringLiteral("1403"), QStringLiteral("12")), 30);
    EXPECT_EQ(LocalizationConvert::GetFirstDayDateofYear(TDateTime::FromDate(2024, 5, 1)), nowruz);
    EXPECT_EQ(LocalizationConvert::GetLastDayDateOfYear(TDateTime::FromDate(2024, 3, 19)),
              TDateTime::FromDate(2024, 3, 19));
    EXPECT_EQ(LocalizationConvert::GetFirstDayOfSecondTerm(nowruz), TDateTime::FromDate(2024, 6, 21));
    EXPECT_EQ(LocalizationConvert::DateToDBMonth(nowruz), 4);
    for (const auto& [persian, stored] : {std::pair{1, 4}, {9, 12}, {10, 1}})
        EXPECT_EQ(LocalizationConvert::FarsiMonthToDBMonth(static_cast<std::uint8_t>(persian)), stored);
    EXPECT_EQ(LocalizationConvert::DBMonthToFarsiMonth(3), 12);
    for (std::uint8_t wrong : {0, 13})
        EXPECT_THROW(LocalizationConvert::DBMonthToFarsiMonth(wrong), core::EVorelkWarning);
    EXPECT_TRUE(LocalizationConvert::CanBeFarsiDate(QStringLiteral("05.07.1402")));
    EXPECT_FALSE(LocalizationConvert::CanBeFarsiDate(QStringLiteral("05.13.1402")));
    EXPECT_TRUE(core::IsFarsiCulture());

    platform::FormatSettings().ShortDateFormat = QStringLiteral("yy/m/d");
    EXPECT_THROW(LocalizationConvert::GetLocalDayFromDateTime(nowruz), core::EVorelkWarning);
}

TEST_F(Localization, TypedTexts)
{
    for (const auto& [text, wellFormed] :
         {std::pair{"01.02.2024", true}, {"01.02", false}, {"   ", false}, {"1.2.3.4", false}})
        EXPECT_EQ(DataCheck::IsWellFormedDate(QLatin1String(text)), wellFormed) << text;
    EXPECT_TRUE(DataCheck::IsDate(QStringLiteral("29.02.2024")));
    EXPECT_FALSE(DataCheck::IsDate(QStringLiteral("30.02.2024")));
    EXPECT_TRUE(DataCheck::IsFloat(QStringLiteral("1.234,5")));
    EXPECT_FALSE(DataCheck::IsInteger(QStringLiteral("1,5")));
    EXPECT_TRUE(DataCheck::IsZeroDate(TDateTime(-693594.0)));
    EXPECT_FALSE(DataCheck::IsZeroDate(TDateTime()));
}
