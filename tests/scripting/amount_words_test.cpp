/*
 * Checks how amounts are spelled in Turkish and Azeri by YaziIlePara and in English by
 * YaziIleParaIng. Both tests set the process-wide decimal separator first, because it appears
 * between the words of the whole part and those of the fraction. The first also creates a session,
 * whose language decides which words YaziIlePara uses.
 */
#include "scripting/amount_words.h"

#include "core/session.h"
#include "platform/format_settings.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using namespace scripting;

TEST(AmountWords, TurkishSpellsGroupsFractionsAndSign)
{
    const auto session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    platform::FormatSettings().DecimalSeparator = QLatin1Char(',');
    platform::FormatSettings().ThousandSeparator = QLatin1Char('.');
    // A leading one is dropped before thousand (BİN) but kept before million. The fraction is read
    // as a number, so 12.05 ends in BEŞ, and 12.999 rounds to 13 and loses its fraction. A half
    // rounds up: 2.5 gives ÜÇ.
    const struct {
        double value;
        int digits;
        const char* words;
    } cases[] = {
        {1500, 0, "BİNBEŞYÜZ"},
        {1000, 0, "BİN"},
        {2000, 0, "İKİBİN"},
        {123, 0, "YÜZYİRMİÜÇ"},
        {-15, 0, "EKSİONBEŞ"},
        {1000000, 0, "BİRMİLYON"},
        {2000500, 0, "İKİMİLYONBEŞYÜZ"},
        {1001000, 0, "BİRMİLYONBİN"},
        {12.5, 2, "ONİKİ,ELLİ"},
        {12.05, 2, "ONİKİ,BEŞ"},
        {12.999, 2, "ONÜÇ"},
        {0.001, 2, "SIFIR,SIFIR"},
        {0, 0, "SIFIR"},
        {0.4, 0, "SIFIR"},
        {0.6, 0, "BİR"},
        {2.5, 0, "ÜÇ"},
        {1e15, 0, "YÜZTRİLYON"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YaziIlePara(c.value, c.digits), QString::fromUtf8(c.words)) << c.value << " " << c.digits;

    // The words follow the session's language: 4 spells them in Azeri, blanks as the words carry them.
    session->SetVorelk_Dil(AzeriLanguageNumber);
    EXPECT_EQ(YaziIlePara(1234, 0), QStringLiteral("BİR MİN İKİ YÜZ OTUZ DÖRD"));
    // Zero has no words in Azeri, while the Turkish spelling gives SIFIR.
    EXPECT_EQ(YaziIlePara(0, 0), QString());
    EXPECT_EQ(YaziIlePara(-18, 0), QStringLiteral("EKSİON S®KKİZ"));
}

TEST(AmountWords, EnglishSpellsFractionDigitsOneByOne)
{
    platform::FormatSettings().DecimalSeparator = QLatin1Char(',');
    // With 0 digits asked for, the fraction of 12.05 is spelled digit by digit as ZeroFive; with 2
    // it is read as the number 5. Without a fraction the value is rounded, so 12.5 becomes
    // Thirteen. Zero gives no words, with or without a fraction.
    const struct {
        double value;
        bool withFraction;
        int digits;
        const char* words;
    } cases[] = {
        {1000, false, 0, "OneThousand"},
        {0, false, 0, ""},
        {0, true, 2, ""},
        {573, false, 0, "FiveHundredSeventyThree"},
        {100, false, 0, "Hundred"},
        {12.05, true, 0, "Twelve,ZeroFive"},
        {12.05, true, 2, "Twelve,Five"},
        {12.5, false, 0, "Thirteen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YaziIleParaIng(c.value, c.withFraction, c.digits), QString::fromUtf8(c.words)) << c.value;
}
