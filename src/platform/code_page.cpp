#include "platform/code_page.h"

#include <QHash>
#include <array>
#include <iconv.h>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Both code pages are single-byte, so each is read once through iconv into a table of its 256 bytes. A byte that
// the code page leaves undefined (0x81 in 1254, 0xD5 in 857 ...) decodes to a character no defined byte gives (the
// control character of the same number below 0xA0, a private-use character above) and encodes back to it, so that
// any byte read from a file is written back unchanged.
// Where the undefined bytes from 0xA0 up are kept: U+F700 plus the byte.
constexpr char16_t UndefinedByteBase = 0xF700;

struct CodePageTable {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, unsigned char> fromUnicode;
};

const char* IconvName(CodePage codePage)
{
    return codePage == CodePage::Windows1254 ? "CP1254" : "CP857";
}

CodePageTable BuildTable(CodePage codePage)
{
    const iconv_t converter = iconv_open("UTF-16LE", IconvName(codePage));
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw Exception(QStringLiteral("Code page %1 is not available").arg(static_cast<int>(codePage)));
    CodePageTable table;
    std::vector<int> undefined;
    for (int byte = 0; byte < 256; ++byte) {
        char in = static_cast<char>(byte);
        char out[8] = {};
        char* inAt = &in;
        char* outAt = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        const std::size_t done = iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
        if (done != static_cast<std::size_t>(-1) && outAt - out == 2) {
            const auto unit =
                static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
            table.toUnicode[byte] = unit;
            // The first byte that gives a character wins.
            if (!table.fromUnicode.contains(unit))
                table.fromUnicode.insert(unit, static_cast<unsigned char>(byte));
        } else {
            undefined.push_back(byte);
        }
    }
    iconv_close(converter);
    for (const int byte : undefined) {
        const auto unit = static_cast<char16_t>(byte < 0xA0 ? byte : UndefinedByteBase + byte);
        table.toUnicode[byte] = unit;
        table.fromUnicode.insert(unit, static_cast<unsigned char>(byte));
    }
    return table;
}

const CodePageTable& Table(CodePage codePage)
{
    static std::once_flag once1254;
    static std::once_flag once857;
    static CodePageTable table1254;
    static CodePageTable table857;
    if (codePage == CodePage::Windows1254) {
        std::call_once(once1254, [] { table1254 = BuildTable(CodePage::Windows1254); });
        return table1254;
    }
    std::call_once(once857, [] { table857 = BuildTable(CodePage::Dos857); });
    return table857;
}

} // namespace

QByteArray EncodeCodePage(const QString& text, CodePage codePage, char replacement)
{
    const CodePageTable& table = Table(codePage);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const auto found = table.fromUnicode.constFind(unit);
        if (found != table.fromUnicode.constEnd()) {
            bytes += static_cast<char>(*found);
            continue;
        }
        bytes += replacement;
        // A character outside the basic plane is one character, written as one replacement.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return bytes;
}

QString DecodeCodePage(const QByteArray& bytes, CodePage codePage)
{
    const CodePageTable& table = Table(codePage);
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text += QChar(table.toUnicode[static_cast<unsigned char>(byte)]);
    return text;
}

} // namespace platform
