/*
 * Checks the conversion between text and single-byte code pages in both directions, for
 * Windows-1254 and DOS 857. Fixed pairs pin the Turkish letters to their bytes, and a round trip
 * over the 256 byte values shows that decoding loses nothing.
 */
#include "platform/code_page.h"

#include "support/qt_printers.h"
#include <gtest/gtest.h>

using platform::CodePage;
using platform::DecodeCodePage;
using platform::EncodeCodePage;

TEST(CodePage, PlacesTheTurkishLettersAtTheirBytes)
{
    // The literal after \x80 is split because A, B and C are hex digits and would be read as part
    // of the escape.
    const struct {
        CodePage codePage;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {CodePage::Windows1254, "ĞğİıŞşÇçÖöÜü", "\xD0\xF0\xDD\xFD\xDE\xFE\xC7\xE7\xD6\xF6\xDC\xFC"},
        {CodePage::Windows1254, "€ABC 1",
         "\x80"
         "ABC 1"},
        {CodePage::Dos857, "ĞğİıŞşÇçÖöÜü", "\xA6\xA7\x98\x8D\x9E\x9F\x80\x87\x99\x94\x9A\x81"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeCodePage(c.text, c.codePage), c.bytes) << c.text.toStdString();
        EXPECT_EQ(DecodeCodePage(c.bytes, c.codePage), c.text) << c.text.toStdString();
    }
}

TEST(CodePage, ReplacesWhatItLacksAndKeepsEveryByte)
{
    // The emoji is two UTF-16 units but yields one replacement character.
    EXPECT_EQ(EncodeCodePage("a字b😀c", CodePage::Windows1254), "a?b?c");
    EXPECT_EQ(EncodeCodePage("€", CodePage::Dos857, '_'), "_");

    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    for (const CodePage codePage : {CodePage::Windows1254, CodePage::Dos857}) {
        const QString text = DecodeCodePage(all, codePage);
        // One character per byte, even for bytes the code page leaves unassigned.
        ASSERT_EQ(text.size(), 256);
        EXPECT_EQ(EncodeCodePage(text, codePage), all) << static_cast<int>(codePage);
    }
}
