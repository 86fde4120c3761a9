/*
 * Runs patterns with their argument lists through Format and compares the text, or expects
 * EConvertError where the two do not fit. The accepted cases pass Turkish settings, which give the
 * decimal comma, the thousands point, the currency and the date order.
 */
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/text_format.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using platform::Decimal;
using platform::Format;
using platform::TDateTime;
using platform::TFormatSettings;
using platform::Variant;

TEST(Format, FormatsEachKindOfSpecifier)
{
    const TFormatSettings turkish = TFormatSettings::Turkish();
    // An index sets where counting goes on: after %0:s a plain %s takes argument 1, giving "c a
    // b". A star draws the width from the arguments, so 4, 7, 3, "x" print 7 in four places and x
    // in three.
    const struct {
        QString pattern;
        std::vector<Variant> arguments;
        QString expected;
    } cases[] = {
        {"DebugInfo [ %s ]", {"QSQL"}, "DebugInfo [ QSQL ]"},
        {"%s-%d", {"a", 5}, "a-5"},
        {"[%5d|%-5d]", {42, -42}, "[   42|-42  ]"},
        {"%.3d", {7}, "007"},
        {"%2:s %0:s %s", {"a", "b", "c"}, "c a b"},
        {"%*d|%-*s|", {4, 7, 3, "x"}, "   7|x  |"},
        {"%d", {"12"}, "12"},
        {"%.2f", {1234.567}, "1234,57"},
        {"%f", {Decimal{"2.5"}}, "2,50"},
        {"%n", {1234.5}, "1.234,50"},
        {"%.0n", {-1234567}, "-1.234.567"},
        {"%m", {-5}, "-5,00 TL"},
        {"%x|%4x", {255, 10}, "FF|   A"},
        {"%.2s|%s", {"abc", Decimal{"-1.50"}}, "ab|-1,50"},
        {"%s", {0.5}, "0,5"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%g", {0.5}, "0,5"},
        {"100%%", {}, "100%"},
        {"%s", {TDateTime::FromDate(2024, 3, 5)}, "05.03.2024"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.pattern, c.arguments, turkish), c.expected) << c.pattern.toStdString();
}

TEST(Format, RefusesMissingAndUnfittingArguments)
{
    // A text is accepted for %d only if it reads as an integer, so "12" passes above while "x"
    // fails. A fraction is refused rather than cut off.
    const struct {
        QString pattern;
        std::vector<Variant> arguments;
    } cases[] = {
        {"%s %s", {"one"}}, {"%d", {"x"}},   {"%d", {1.5}},
        {"%q", {1}},        {"%", {}},       {"%5", {1}},
        {"%f", {"abc"}},    {"%3:s", {"a"}}, {"%d", {QByteArray("1")}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(Format(c.pattern, c.arguments), platform::EConvertError) << c.pattern.toStdString();
}
