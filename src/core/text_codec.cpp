#include "core/text_codec.h"

#include "core/installation_settings.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "platform/code_page.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace core {

namespace {

// A name is scrambled within printable ASCII without its lower-case letters, every character of which code page
// 1254 holds and no case-blind comparison confuses; a character beyond ASCII stays as it is. The earlier scrambler
// moved characters within two wider rings, most of whose characters a VARCHAR column of code page 1254 cannot keep;
// names it wrote are still read.
constexpr int RingFirst = 32;
constexpr int RingLast = 126;
constexpr int RingSize = (RingLast - RingFirst + 1) - 26;
constexpr int EarlierLatinFirst = 32;
constexpr int EarlierLatinLast = 254;
constexpr int EarlierLatinSize = (EarlierLatinLast - EarlierLatinFirst + 1) - 26;
constexpr int EarlierWideFirst = 256;
constexpr int EarlierWideLast = 0xD7FF;
constexpr char16_t TrailingBlankMark = 255;

const char Alphabet[] = "kQ3xN8vRb0LmT5zHc2WfJ7pYd9SgA4nEu6KiD1oCqV+GrB_sZjFhXtMaUwPleIyO";
constexpr char Pad = '*';
// The symbol that CodingText writes as the pad character.
constexpr char SwappedSymbol = '_';

constexpr std::uint32_t MixMultiplier = 40503;
constexpr std::uint32_t MixIncrement = 19937;

static_assert(sizeof(Alphabet) == 65);

int Offset(int position, int length, int variant)
{
    return (position * 37 + length * 11 + variant * 7 + 3) % 211 + 1;
}

bool IsLowerAscii(char16_t c)
{
    return c >= u'a' && c <= u'z';
}

// A ring of the codes first to last without the ASCII lower-case letters: unscrambling upper-cases its input
// first, so a scrambled text must hold none.
int RingIndex(char16_t c, int first)
{
    return c < u'a' ? c - first : c - first - 26;
}

char16_t RingCode(int index, int first)
{
    const int code = first + index;
    return static_cast<char16_t>(code < 'a' ? code : code + 26);
}

int Wrap(int value, int size)
{
    return (value % size + size) % size;
}

char16_t Shift(char16_t c, int offset)
{
    if (c >= RingFirst && c <= RingLast && !IsLowerAscii(c))
        return RingCode(Wrap(RingIndex(c, RingFirst) + offset, RingSize), RingFirst);
    return c;
}

char16_t EarlierShift(char16_t c, int offset)
{
    if (c >= EarlierLatinFirst && c <= EarlierLatinLast && !IsLowerAscii(c))
        return RingCode(Wrap(RingIndex(c, EarlierLatinFirst) + offset, EarlierLatinSize), EarlierLatinFirst);
    if (c >= EarlierWideFirst && c <= EarlierWideLast)
        return static_cast<char16_t>(EarlierWideFirst +
                                     Wrap(c - EarlierWideFirst + offset, EarlierWideLast - EarlierWideFirst + 1));
    return c;
}

// Neither scrambler writes a character beyond ASCII of its own but the earlier one, so a scrambled text holding
// one that code page 1254 lacks (none of a name's own letters is such) was written by the earlier one.
bool WrittenEarlier(const QString& scrambled)
{
    for (const QChar c : scrambled) {
        if (c.unicode() <= RingLast || c.unicode() == TrailingBlankMark)
            continue;
        if (platform::EncodeCodePage(QString(c), platform::CodePage::Windows1254, '\0').at(0) == '\0')
            return true;
    }
    return false;
}

// The earlier scrambler wrote Ð Ý Þ ð ý þ where the embedded server, converting an older file once, has since put
// Ğ İ Ş ğ ı ş (it took them for those letters' code-page bytes read as Latin-1); its own wide ring lands on those
// six letters too seldom to count.
constexpr std::pair<char16_t, char16_t> ConvertedLetters[] = {{u'Ð', u'Ğ'}, {u'Ý', u'İ'}, {u'Þ', u'Ş'},
                                                              {u'ð', u'ğ'}, {u'ý', u'ı'}, {u'þ', u'ş'}};

QString Converted(QString text, bool back)
{
    for (QChar& c : text)
        for (const auto& [latin, turkish] : ConvertedLetters)
            if (c.unicode() == (back ? turkish : latin)) {
                c = QChar(back ? latin : turkish);
                break;
            }
    return text;
}

void Scramble(QString& S, bool Direction, int Variant, char16_t (*shift)(char16_t, int))
{
    if (Variant != 10 && Variant != 15)
        RaiseWarning(QStringLiteral("Vorelk Güvenlik Hatası!"));
    if (S.isEmpty())
        return;
    if (!Direction)
        for (auto index = S.size() - 1; index >= 0 && S[index].unicode() == TrailingBlankMark; --index)
            S[index] = QLatin1Char(' ');
    const int length = static_cast<int>(S.size());
    for (int index = 0; index < length; ++index) {
        char16_t c = S[index].unicode();
        if (IsLowerAscii(c))
            c = static_cast<char16_t>(c - 32);
        const int offset = Offset(index, length, Variant);
        S[index] = QChar(shift(c, Direction ? -offset : offset));
    }
    if (Direction)
        for (auto index = S.size() - 1; index >= 0 && S[index] == QLatin1Char(' '); --index)
            S[index] = QChar(TrailingBlankMark);
}

int SymbolValue(char c)
{
    for (int index = 0; index < 64; ++index)
        if (Alphabet[index] == c)
            return index;
    return -1;
}

QByteArray Cipher(const QByteArray& input, std::uint32_t key, bool encrypt)
{
    QByteArray output(input.size(), '\0');
    for (int index = 0; index < input.size(); ++index) {
        const auto in = static_cast<std::uint8_t>(input[index]);
        const auto out = static_cast<std::uint8_t>(in ^ ((key >> 8) & 0xFF));
        output[index] = static_cast<char>(out);
        const std::uint8_t enciphered = encrypt ? out : in;
        key = (enciphered + key) * MixMultiplier + MixIncrement;
    }
    return output;
}

} // namespace

void ScrambleText(QString& S, bool Direction, int Variant)
{
    if (!Direction && WrittenEarlier(S)) {
        S = Converted(S, true);
        Scramble(S, false, Variant, EarlierShift);
        return;
    }
    Scramble(S, Direction, Variant, Shift);
}

void ScrambleText10(QString& S, bool Direction)
{
    ScrambleText(S, Direction, 10);
}

QStringList EarlierScrambledNames10(const QString& Name)
{
    QString earlier = Name;
    Scramble(earlier, true, 10, EarlierShift);
    const QString converted = Converted(earlier, false);
    return converted == earlier ? QStringList{earlier} : QStringList{earlier, converted};
}

void EarlierScrambleText10(QString& S, bool Direction)
{
    if (!Direction)
        S = Converted(S, true);
    Scramble(S, Direction, 10, EarlierShift);
}

QString DBOturumSifresi()
{
    QString text;
    if (const auto& global = CurrentBridgeGlobal()) {
        if (const auto host = global->BasisClass())
            text = host->Get_QlzAppName();
    } else if (const TBasisClass* session = CurrentSession()) {
        if (session->DataBaseType() == TDataBaseType::dtOracle)
            text = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
        else
            text = QString::number(session->MainFormHandle());
    }
    text += InstallationSecretOrCreate(SessionPasswordSuffixSetting, 10, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    ScrambleText(text, true, 15);
    return text;
}

void DBOturumSifresi(QString& S)
{
    S = DBOturumSifresi();
}

QByteArray CodingEncode64(const QByteArray& S)
{
    QByteArray output;
    output.reserve((S.size() + 2) / 3 * 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char byte : S) {
        bits = (bits << 8) | static_cast<std::uint8_t>(byte);
        count += 8;
        while (count >= 6) {
            count -= 6;
            output += Alphabet[(bits >> count) & 0x3F];
        }
    }
    if (count > 0)
        output += Alphabet[(bits << (6 - count)) & 0x3F];
    while (output.size() % 4 != 0)
        output += Pad;
    return output;
}

QByteArray CodingDecode64(const QByteArray& S)
{
    QByteArray output;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char symbol : S) {
        const int value = SymbolValue(symbol);
        if (value < 0)
            break;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            output += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return output;
}

QByteArray CodingEncrypt(const QByteArray& Text, std::uint32_t Key)
{
    return CodingEncode64(Cipher(Text, Key, true));
}

QByteArray CodingDecrypt(const QByteArray& Text, std::uint32_t Key)
{
    return Cipher(CodingDecode64(Text), Key, false);
}

std::uint32_t DefaultCodingKey()
{
    const QString text = InstallationSecretOrCreate(CodecKeySetting, 9, QStringLiteral("123456789"));
    bool ok = false;
    const auto key = text.toUInt(&ok);
    if (!ok || key == 0)
        throw platform::Exception(
            QStringLiteral("The installation's codec key (%1) is not a number").arg(CodecKeySetting));
    return key;
}

QByteArray CodingText(const QByteArray& Text, bool Encrypt, std::uint32_t Key)
{
    if (Key == 0)
        Key = DefaultCodingKey();
    if (Encrypt) {
        QByteArray encoded = CodingEncrypt(Text, Key);
        // The real padding goes first: the length alone tells how many bytes the last group holds, so the
        // swapped symbol can never be mistaken for padding.
        while (encoded.endsWith(Pad))
            encoded.chop(1);
        encoded.replace(SwappedSymbol, Pad);
        return encoded;
    }
    QByteArray encoded = Text;
    encoded.replace(Pad, SwappedSymbol);
    return CodingDecrypt(encoded, Key);
}

void CodingText(const QByteArray& Text, bool Encrypt, std::uint32_t Key, QByteArray& Result)
{
    Result = CodingText(Text, Encrypt, Key);
}

} // namespace core
