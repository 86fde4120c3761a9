/*
 * Checks the conversion of numbers to text, by named format or by pattern, and strict reading
 * back. The format settings supply the decimal mark, the thousands separator and the currency
 * form, mostly Turkish here with some English for contrast. Input that does not fit gives an empty
 * optional, an EConvertError or the caller's default, depending on the function called.
 */
#include "platform/exceptions.h"
#include "platform/number_text.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

TEST(NumberText, WritesTheShortestAndTheFixedForms)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    const TFormatSettings en = TFormatSettings::English();
    // The general form keeps 15 significant digits, which hides the binary error of 0.1 + 0.2, and
    // turns to an exponent at 1E15 and below 0.0001. Fixed rounding follows the decimal value:
    // 1.005 gives 1,01 though its binary form lies slightly lower. A value rounded to zero loses
    // its minus sign. In the exponent form, precision counts the significant digits and digits
    // sets the least width of the exponent.
    const struct {
        double value;
        TFloatFormat format;
        int precision, digits;
        const TFormatSettings& settings;
        QString expected;
    } cases[] = {
        {1234.5, TFloatFormat::ffGeneral, 15, 0, tr, "1234,5"},
        {0.1 + 0.2, TFloatFormat::ffGeneral, 15, 0, tr, "0,3"},
        {-2.5, TFloatFormat::ffGeneral, 15, 0, en, "-2.5"},
        {123456789012345.0, TFloatFormat::ffGeneral, 15, 0, tr, "123456789012345"},
        {1e15, TFloatFormat::ffGeneral, 15, 0, tr, "1E15"},
        {0.0001, TFloatFormat::ffGeneral, 15, 0, tr, "0,0001"},
        {0.00001, TFloatFormat::ffGeneral, 15, 0, tr, "1E-5"},
        {0.0, TFloatFormat::ffGeneral, 15, 0, tr, "0"},
        {1234.567, TFloatFormat::ffFixed, 15, 2, tr, "1234,57"},
        {1.005, TFloatFormat::ffFixed, 15, 2, tr, "1,01"},
        {-0.004, TFloatFormat::ffFixed, 15, 2, tr, "0,00"},
        {1234567.891, TFloatFormat::ffNumber, 18, 2, tr, "1.234.567,89"},
        {999.999, TFloatFormat::ffNumber, 18, 2, en, "1,000.00"},
        {1234.5, TFloatFormat::ffCurrency, 18, 2, tr, "1.234,50 TL"},
        {-1234.5, TFloatFormat::ffCurrency, 18, 2, tr, "-1.234,50 TL"},
        {-3, TFloatFormat::ffCurrency, 18, 2, en, "($3.00)"},
        {1234.5, TFloatFormat::ffExponent, 4, 2, tr, "1,235E+03"},
        {0.00012, TFloatFormat::ffExponent, 3, 3, en, "1.20E-004"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, c.settings), c.expected) << c.value;
    EXPECT_THROW(FloatToStr(std::numeric_limits<double>::infinity()), EConvertError);
}

TEST(NumberText, FormatsWithPatterns)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    // A 0 in the pattern prints a digit in any case, a # only a significant one, so zero under
    // #,## is an empty text. The comma asks for grouping and the point marks the decimals, but the
    // output uses the settings' characters. Sections are for positive, negative and zero, chosen
    // after rounding: 0.01 under 0.0 becomes zero and takes the third. An empty pattern gives the
    // general form.
    const struct {
        QString pattern;
        double value;
        QString expected;
    } cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##", 0, ""},
        {"#,##0", 0, "0"},
        {"#,##", 1234567, "1.234.567"},
        {"#,##0.#########", 3, "3"},
        {"#,##0.#########", 0.125, "0,125"},
        {"#,##0.##", 2.999, "3"},
        {"0.###", 1.5, "1,5"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"0", 1234.5, "1235"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"0.0;-0.0;\"sıfır\"", 0.01, "sıfır"},
        {"\"TL \"#,##0", 5, "TL 5"},
        {"", 2.5, "2,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value, tr), c.expected) << c.pattern.toStdString() << " " << c.value;
    EXPECT_THROW(FormatFloat("0.00", std::nan(""), tr), EConvertError);
}

TEST(NumberText, ReadsNumbersStrictly)
{
    const TFormatSettings tr = TFormatSettings::Turkish();
    // Only the settings' decimal mark is understood. Thousands separators are refused even where
    // they stand correctly, as in 1.234,5, and 1.5 is not read as 15. Digits may be missing before
    // the mark but not after an e, and 1e999 is refused rather than turned into infinity.
    const struct {
        QString text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 1.5},          {" 2,5 ", 2.5},          {"-3", -3.0},
        {"+3", 3.0},           {"1,5e-2", 0.015},       {",5", 0.5},
        {"1E3", 1000.0},       {"1.5", std::nullopt},   {"1.234,5", std::nullopt},
        {"", std::nullopt},    {"e5", std::nullopt},    {"1e", std::nullopt},
        {"--1", std::nullopt}, {"1e999", std::nullopt}, {"12abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TryStrToFloat(c.text, tr), c.value) << c.text.toStdString();
    EXPECT_THROW(StrToFloat("x", tr), EConvertError);
    EXPECT_EQ(StrToFloatDef("x", 7), 7);

    EXPECT_EQ(StrToInt(" -42 "), -42);
    // A leading $ or 0x marks a hexadecimal number: FF is 255 and 10 is 16.
    EXPECT_EQ(StrToInt("$FF"), 255);
    EXPECT_EQ(StrToInt("0x10"), 16);
    // A fraction is refused, not cut off, and an empty text is an error, not zero.
    EXPECT_THROW(StrToInt("1,5"), EConvertError);
    EXPECT_THROW(StrToInt(""), EConvertError);
    EXPECT_EQ(StrToIntDef("abc", -1), -1);
}
