// The MIME text of a mail: words for a Turkish subject, a page in its declared code page, attachments by name.
#include "core/messages.h"
#include "messaging/mime_writer.h"
#include "platform/code_page.h"
#include "support/mail_server.h"
#include "support/temp_folder.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using testing_support::MailParts;

// The text of a header made of RFC 2047 words.
QString DecodeWords(const QByteArray& header)
{
    // Captures the Base64 text of each encoded word. What lies between the words, such as a line
    // break with its blank, is dropped, as RFC 2047 asks for neighbouring words. A header without
    // such words gives an empty string.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    QByteArray bytes;
    auto matches = word.globalMatch(QString::fromLatin1(header));
    while (matches.hasNext())
        bytes += QByteArray::fromBase64(matches.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

TEST(MimeWriter, WritesALongTurkishSubjectAsShortWordsCutBetweenLetters)
{
    // One copy is 23 letters, 12 of them two bytes long in UTF-8, so 35 bytes. Twelve copies make
    // 420 bytes or 560 Base64 characters, which cannot fit in one word.
    const QString subject = QStringLiteral("Fatura: ĞÜŞİÖÇ ğüşıöç; ").repeated(12).left(300);
    const QByteArray header = messaging::EncodeHeaderText(subject);
    // RFC 2047 limits an encoded word to 75 characters. Trimming removes the carriage return and
    // the leading blank of a continued line, which do not count towards the word.
    for (const QByteArray& line : header.split('\n'))
        EXPECT_LE(line.trimmed().size(), 75) << line.constData();
    EXPECT_EQ(DecodeWords(header), subject);
    // Plain ASCII text needs no encoding and must pass unchanged.
    EXPECT_EQ(messaging::EncodeHeaderText(QStringLiteral("Plain words")), QByteArray("Plain words"));
}

TEST(MimeWriter, NoTextOfAHeaderCanAddAnotherHeader)
{
    messaging::MailMessage message;
    // The sender's name, a recipient and the subject each carry a line break followed by a header.
    // Any of them written as it stands would start a line of its own.
    message.senderName = QStringLiteral("Ali\r\nBcc: x@y.z");
    message.senderAddress = QStringLiteral("ali@firma.tr");
    message.recipients = {QStringLiteral("veli@firma.tr\r\nBcc: z@y.z")};
    message.subject = QStringLiteral("Konu\r\nBcc: x@y.z");
    message.body = QStringLiteral("<p>x</p>");
    const QByteArray mime = messaging::WriteMime(message, QDateTime::currentDateTime());
    // Only the start of a line is checked, since the words may still appear inside a header's
    // text, where they do no harm.
    for (const QByteArray& line : mime.split('\n'))
        EXPECT_FALSE(line.startsWith("Bcc:")) << mime.constData();
}

TEST(MimeWriter, SendsThePageInItsCodePageAndTheFilesUnderTheirNames)
{
    testing_support::TempFolder folder;
    const QString attached = folder.File(QStringLiteral("İrsaliye özeti.pdf"));
    {
        // The inner block closes the file, so its bytes are on disk before WriteMime reads it.
        QFile file(attached);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 not quite");
    }
    messaging::MailMessage message;
    message.senderAddress = QStringLiteral("ali@firma.tr");
    message.recipients = {QStringLiteral("a@x.tr"), QStringLiteral("b@x.tr")};
    message.subject = QStringLiteral("Sipariş");
    message.body = QStringLiteral("<HTML><HEAD> <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-"
                                  "1254\"> </HEAD><BODY>Müşteri A&lt;B Şişli</BODY></HTML>");
    message.files = {attached};
    // Line ends are turned into plain newlines before the mail is split, so the bodies compared
    // below are in that form too.
    const auto parts = MailParts(messaging::WriteMime(message, QDateTime::currentDateTime()).replace("\r\n", "\n"));
    // Part 0 holds the headers of the mail itself, part 1 the page and part 2 the attached file.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1].Header("content-type"), QByteArray("text/html; charset=windows-1254"));
    // The page declares windows-1254, so the body must be those bytes: a letter such as Ş takes
    // one byte here, where UTF-8 would take two.
    EXPECT_EQ(parts[1].body, platform::EncodeCodePage(message.body, platform::CodePage::Windows1254));
    EXPECT_EQ(parts[2].Header("content-type"), QByteArray("application/pdf"));
    // A name outside ASCII travels in the extended filename* form, percent-encoded from its UTF-8
    // bytes.
    EXPECT_TRUE(parts[2]
                    .Header("content-disposition")
                    .contains("filename*=UTF-8''" + QStringLiteral("İrsaliye özeti.pdf").toUtf8().toPercentEncoding()));
    EXPECT_EQ(parts[2].body, QByteArray("%PDF-1.4 not quite"));
    EXPECT_EQ(parts[0].Header("to"), QByteArray("<a@x.tr>,<b@x.tr>"));

    // A listed file that cannot be read stops the mail.
    message.files << folder.File(QStringLiteral("yok.pdf"));
    // The list now holds one readable file and one that was not created. The mail is refused as a
    // whole, not sent with the first file alone.
    EXPECT_THROW(messaging::WriteMime(message, QDateTime::currentDateTime()), core::EVorelkWarning);
}

TEST(EncodePage, TheBytesAreInTheCodePageThePageDeclares)
{
    const auto page = [](const char* charset, const char* text) {
        return QStringLiteral("<HTML><HEAD><META CONTENT=\"text/html;charset=%1\"></HEAD><BODY>%2</BODY></HTML>")
            .arg(QLatin1String(charset), QString::fromUtf8(text));
    };
    // The Arabic letter does not exist in windows-1254, so that page goes out as UTF-8 and its
    // declaration is rewritten to match. The windows-1252 page ends as UTF-8 as well. A page that
    // declares nothing is sent as UTF-8 with no declaration added.
    const struct {
        QString html;
        QByteArray charset;
        QString written; // the page as its bytes read in that charset
    } cases[] = {
        {page("windows-1254", "İkinci Şişli"), "windows-1254", page("windows-1254", "İkinci Şişli")},
        {page("Windows-1254", "İkinci ع"), "utf-8", page("utf-8", "İkinci ع")},
        {page("windows-1252", "İkinci"), "utf-8", page("utf-8", "İkinci")},
        {QStringLiteral("<P>İkinci</P>"), "utf-8", QStringLiteral("<P>İkinci</P>")},
    };
    for (const auto& test : cases) {
        const messaging::EncodedPage encoded = messaging::EncodePage(test.html);
        EXPECT_EQ(encoded.charset, test.charset) << test.html.toStdString();
        // The bytes are read back in the charset expected for them, so a declaration that
        // disagrees with the real encoding shows up as wrong text.
        EXPECT_EQ(test.charset == "utf-8" ? QString::fromUtf8(encoded.bytes)
                                          : platform::DecodeCodePage(encoded.bytes, platform::CodePage::Windows1254),
                  test.written)
            << test.html.toStdString();
    }
}

} // namespace
