#include "core/text_codec.h"

#include "core/installation_settings.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace core {

namespace {

constexpr int CodePoints = 0x10000;
// Scrambled characters stay in one of two rings, so that none becomes a zero, a control character, the
// trailing-blank marker 255 or half of a surrogate pair.
constexpr int LatinFirst = 32;
constexpr int LatinLast = 254;
constexpr int WideFirst = 256;
constexpr int WideLast = 0xD7FF;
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

// The Latin ring leaves out the ASCII lower-case letters too: unscrambling upper-cases its input first, so a
// scrambled text must hold none.
constexpr int LatinRingSize = (LatinLast - LatinFirst + 1) - 26;

int LatinIndex(char16_t c)
{
    return c < u'a' ? c - LatinFirst : c - LatinFirst - 26;
}

char16_t LatinCode(int index)
{
    const int code = LatinFirst + index;
    return static_cast<char16_t>(code < 'a' ? code : code + 26);
}

int Wrap(int value, int size)
{
    return (value % size + size) % size;
}

char16_t Shift(char16_t c, int offset)
{
    if (c >= LatinFirst && c <= LatinLast && !(c >= u'a' && c <= u'z'))
        return LatinCode(Wrap(LatinIndex(c) + offset, LatinRingSize));
    if (c >= WideFirst && c <= WideLast)
        return static_cast<char16_t>(WideFirst + Wrap(c - WideFirst + offset, WideLast - WideFirst + 1));
    return c;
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
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
        const int offset = Offset(index, length, Variant);
        S[index] = QChar(Shift(c, Direction ? -offset : offset));
    }
    if (Direction)
        for (auto index = S.size() - 1; index >= 0 && S[index] == QLatin1Char(' '); --index)
            S[index] = QChar(TrailingBlankMark);
}

void ScrambleText10(QString& S, bool Direction)
{
    ScrambleText(S, Direction, 10);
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
