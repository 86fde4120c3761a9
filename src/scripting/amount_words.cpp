/*
 * Spells a number in words by cutting its whole part into groups of three digits and joining the
 * words of each group with the group's scale word. AmountInWords picks a word table, truncates or
 * rounds the whole part and hands it to WholeWords, which works through GroupWords and TwoDigits;
 * a fraction spelled as one number comes back through AmountInWords. The two callers at the end
 * choose the language, and YaziIlePara adds the sign word. Spaces come from the tables alone,
 * since the functions join words with nothing between them.
 */
#include "scripting/amount_words.h"

#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <array>
#include <cmath>

namespace scripting {

namespace {

// The words of one language as UTF-8 literals. Index 0 of tens, teens and groups is an empty
// filler, so that the digit or the power of 1000 is the index itself: 17 takes teens[7].
struct WordSet {
    // units[0] is reached by a one-digit group, such as the whole number 0, and by a fraction
    // spelled digit by digit; zeros inside longer groups add no word.
    std::array<const char*, 10> units;
    std::array<const char*, 10> tens;  // index 1..9: 10, 20 ... 90
    std::array<const char*, 10> teens; // index 1..9: 11 ... 19
    const char* hundred;
    bool oneHundredAlone;              // 100 is the hundred word without the unit word of 1
    std::array<const char*, 5> groups; // index 1..4: 10^3 ... 10^12
};

// The Azeri words keep the letter schwa as "®", the character its single-byte texts have always carried.
const WordSet turkish{{"SIFIR", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"},
                      {"", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"},
                      {"", "ONBİR", "ONİKİ", "ONÜÇ", "ONDÖRT", "ONBEŞ", "ONALTI", "ONYEDİ", "ONSEKİZ", "ONDOKUZ"},
                      "YÜZ",
                      true,
                      {"", "BİN", "MİLYON", "MİLYAR", "TRİLYON"}};
const WordSet azeri{
    {"", "BİR", "İKİ", "ÜÇ", "DÖRD", "BEŞ", "ALTI", "YEDDİ", "S®KKİZ", "DOQQUZ"},
    {"", "ON ", "İYİRMİ ", "OTUZ ", "QIRX ", "®LLİ ", "ALTMIŞ ", "YETMİŞ ", "S®KS®N ", "DOXSAN "},
    {"", "ON BİR", "ON İKİ", "ON ÜÇ", "ONDÖRD", "ONBEŞ", "ON ALTI", "ON YEDDİ", "ON S®KKİZ", "ON DOQQUZ"},
    " YÜZ ",
    false,
    {"", " MİN ", " MİLYON ", " MİLYARD ", " TRİLLİON "}};
const WordSet english{
    {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"},
    {"", "Ten", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"},
    {"", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"},
    "Hundred",
    true,
    {"", "Thousand", "Million", "Billion", "Trillion"}};

const WordSet& WordsOf(AmountLanguage language)
{
    switch (language) {
    case AmountLanguage::Azeri: return azeri;
    case AmountLanguage::English: return english;
    case AmountLanguage::Turkish: break;
    }
    return turkish;
}

int Digit(QChar c)
{
    return c.digitValue();
}

QString TwoDigits(const WordSet& words, const QString& g)
{
    // "40" ends at the second test, "17" takes teens[7], and "05" falls through to the last line,
    // where tens[0] is empty and only the word for 5 remains. The zero test must precede the teens
    // test, or "10" would take the empty teens[0].
    const int first = Digit(g[0]);
    const int second = Digit(g[1]);
    if (first == 0 && second == 0)
        return {};
    if (second == 0)
        return QString::fromUtf8(words.tens[first]);
    if (first == 1)
        return QString::fromUtf8(words.teens[second]);
    return QString::fromUtf8(words.tens[first]) + QString::fromUtf8(words.units[second]);
}

// One group of one to three digits.
QString GroupWords(const WordSet& words, const QString& g)
{
    if (g.size() == 1)
        return QString::fromUtf8(words.units[Digit(g[0])]);
    if (g.size() == 2)
        return TwoDigits(words, g);
    QString result;
    const int hundreds = Digit(g[0]);
    if (hundreds == 1 && words.oneHundredAlone)
        result = QString::fromUtf8(words.hundred);
    else if (hundreds > 0)
        result = QString::fromUtf8(words.units[hundreds]) + QString::fromUtf8(words.hundred);
    return result + TwoDigits(words, g.mid(1));
}

QString WholeWords(const WordSet& words, double whole)
{
    // 1250000 has n = 7, so lead = 1 and there are three groups: "1" with power 2, "250" with
    // power 1 and "000" with power 0. The cut to 15 digits keeps power at 4 or less, the last
    // index of groups.
    const QString digits = QString::number(whole, 'f', 0).left(15);
    const auto n = static_cast<int>(digits.size());
    const int lead = n % 3 == 0 ? 3 : n % 3;
    const int groupCount = (n - lead) / 3 + 1;
    QString result;
    for (int i = 0, start = 0; i < groupCount; ++i) {
        const int length = i == 0 ? lead : 3;
        const QString g = digits.mid(start, length);
        start += length;
        const int power = groupCount - 1 - i;
        QString spelled = GroupWords(words, g);
        // Turkish says "BİN", never "BİRBİN", for a thousands group of 1.
        const bool singleThousand = &words == &turkish && power == 1 && g.toInt() == 1;
        if (singleThousand)
            spelled.clear();
        result += spelled;
        // A group of zeros gets no scale word, so 1000005 has no thousands word. A Turkish
        // thousands group of 1 has been emptied just above and still needs its scale word, hence
        // the extra test.
        if (power > 0 && (i == 0 || singleThousand || !spelled.isEmpty()))
            result += QString::fromUtf8(words.groups[power]);
    }
    return result;
}

} // namespace

QString AmountInWords(AmountLanguage Language, double X, bool WithFraction, int Digits)
{
    const WordSet& words = WordsOf(Language);
    if (X == 0 && Language != AmountLanguage::Turkish)
        return {};
    X = std::fabs(X);
    const double truncated = std::trunc(X);
    const bool hasFraction = X != truncated;
    const bool fraction = WithFraction && hasFraction;
    // std::round rounds halves away from zero.
    const QString integerWords = WholeWords(words, fraction ? truncated : std::round(X));
    if (!fraction)
        return integerWords;
    const QChar separator = platform::FormatSettings().DecimalSeparator;
    if (Digits >= 1) {
        const QString text = core::FormatFloatMask(Digits, false, true, X);
        const auto at = text.lastIndexOf(separator);
        const QString digits = at < 0 ? QString() : text.mid(at + 1, Digits);
        const long long f = digits.toLongLong();
        // Rounding to Digits decimals can carry into the whole part: 1.999 with two decimals
        // becomes 2.00, so f is 0 while truncated is still 1. The text's whole part, without
        // thousand separators, reveals this and the next whole number is spelled alone.
        if (f == 0) {
            QString whole = at < 0 ? text : text.left(at);
            whole.remove(platform::FormatSettings().ThousandSeparator);
            if (whole.toDouble() != truncated)
                return WholeWords(words, truncated + 1);
        }
        return integerWords + separator + AmountInWords(Language, static_cast<double>(f), false, -1);
    }
    if (Language != AmountLanguage::English)
        return integerWords;
    const QString text = platform::FloatToStr(X);
    const auto at = text.indexOf(separator);
    QString result = integerWords + separator;
    for (const QChar c : text.mid(at + 1, 15))
        if (c.isDigit())
            result += QString::fromUtf8(words.units[Digit(c)]);
    return result;
}

QString YaziIlePara(double Value, int Digits)
{
    const core::TBasisClass* session = core::CurrentSession();
    const AmountLanguage language =
        session && session->Vorelk_Dil() == AzeriLanguageNumber ? AmountLanguage::Azeri : AmountLanguage::Turkish;
    QString result = AmountInWords(language, std::fabs(Value), Digits > 0, Digits > 0 ? Digits : -1);
    // AmountInWords received the absolute value, so the sign is taken from the number's text. The
    // word is joined without a space: -5 gives "EKSİBEŞ".
    if (platform::FloatToStr(Value).startsWith(QLatin1Char('-')))
        result.prepend(QStringLiteral("EKSİ"));
    return result;
}

QString YaziIleParaIng(double Value, bool WithFraction, int Digits)
{
    return AmountInWords(AmountLanguage::English, Value, WithFraction, Digits);
}

} // namespace scripting
