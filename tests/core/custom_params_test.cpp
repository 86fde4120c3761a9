#include "core/binary_tree.h"
#include "core/custom_params.h"
#include "platform/format_settings.h"

#include <gtest/gtest.h>

using core::TCustomPrm;

TEST(CustomParams, AddKeepsSetReplacesAndTypedReadsConvert)
{
    TCustomPrm params;
    params.AddPrgItem(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("old"));
    params.AddPrgItem(QStringLiteral("G"), QStringLiteral("K"), QStringLiteral("new"));
    EXPECT_EQ(params.Get_GrpStrValue(QStringLiteral("G"), QStringLiteral("K")), QStringLiteral("old"));
    params.Set_Value(QStringLiteral("G") + QChar(27) + QStringLiteral("K"), QStringLiteral("set"));
    EXPECT_EQ(params.Get_GrpStrValue(QStringLiteral("G"), QStringLiteral("K")), QStringLiteral("set"));

    params.Set_Value(QStringLiteral("{$OWNKEY}"), QStringLiteral("7"));
    ASSERT_EQ(params.Get_Count(), 2);
    EXPECT_EQ(params.Get_Groups(1), QString());
    EXPECT_EQ(params.Get_Keys(1), QString());
    EXPECT_EQ(params.Get_Value(QStringLiteral("{$OWNKEY}")), QStringLiteral("7"));
    EXPECT_THROW(params.Get_Values(2), core::EListError);
    EXPECT_EQ(params.Get_GrpStrValue(QStringLiteral("G"), QStringLiteral("MISSING")), QString());
    EXPECT_THROW(params.Get_GrpIntVal(QStringLiteral("G"), QStringLiteral("MISSING")), platform::EConvertError);

    // Values longer than the stored fields are cut to them.
    params.AddPrgItem(QString(60, QLatin1Char('g')), QStringLiteral("K"), QString(300, QLatin1Char('v')));
    EXPECT_EQ(params.Get_Groups(2).size(), TCustomPrm::MaxNameLength);
    EXPECT_EQ(params.Get_Values(2).size(), TCustomPrm::MaxValueLength);

    const auto saved = platform::FormatSettings();
    for (const auto& settings : {platform::TFormatSettings::Turkish(), platform::TFormatSettings::English()}) {
        platform::FormatSettings() = settings;
        for (const char* text : {"12.5", "12,5"}) {
            TCustomPrm numbers;
            numbers.AddPrgItem(QStringLiteral("N"), QStringLiteral("V"), QLatin1String(text));
            EXPECT_DOUBLE_EQ(numbers.Get_GrpDblVal(QStringLiteral("N"), QStringLiteral("V")), 12.5) << text;
        }
    }
    platform::FormatSettings() = saved;
}
