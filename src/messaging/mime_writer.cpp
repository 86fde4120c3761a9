#include "messaging/mime_writer.h"

#include "core/messages.h"
#include "platform/code_page.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

namespace messaging {

namespace {

constexpr int Base64LineLength = 76;
// Bytes of text in one encoded word: 45 bytes give 60 characters of base64, within the 75 of a word.
constexpr int WordBytes = 45;

QString WithoutControls(const QString& text)
{
    QString clean = text;
    for (QChar& c : clean)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return clean;
}

bool PlainAscii(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QByteArray Base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    lines.reserve(encoded.size() + encoded.size() / Base64LineLength * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += Base64LineLength)
        lines += encoded.mid(at, Base64LineLength) + "\r\n";
    return lines;
}

// A mailbox "name <address>"; the address keeps only what an address may hold.
QByteArray Mailbox(const QString& name, const QString& address)
{
    const QByteArray bare =
        WithoutControls(address).remove(QLatin1Char('<')).remove(QLatin1Char('>')).trimmed().toUtf8();
    if (name.trimmed().isEmpty())
        return "<" + bare + ">";
    QString display = WithoutControls(name).trimmed();
    if (PlainAscii(display)) {
        display.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        return "\"" + display.toUtf8() + "\" <" + bare + ">";
    }
    return EncodeHeaderText(display) + " <" + bare + ">";
}

QByteArray AddressList(const QStringList& addresses)
{
    QByteArray list;
    for (const QString& address : addresses) {
        if (!list.isEmpty())
            list += ",\r\n ";
        list += Mailbox(QString(), address);
    }
    return list;
}

// The file name parameter: plain when ASCII, else in RFC 2231 form, which mail readers take for any letters.
QByteArray FileNameParameter(const QString& name)
{
    const QString clean = WithoutControls(name);
    if (PlainAscii(clean) && !clean.contains(QLatin1Char('"')) && !clean.contains(QLatin1Char('\\')))
        return "filename=\"" + clean.toLatin1() + "\"";
    return "filename*=UTF-8''" + clean.toUtf8().toPercentEncoding();
}

QByteArray Body(const MailMessage& message)
{
    if (!message.html)
        return "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               Base64Lines(message.body.toUtf8());
    const EncodedPage page = EncodePage(message.body);
    return "Content-Type: text/html; charset=" + page.charset + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
           Base64Lines(page.bytes);
}

QByteArray Attachment(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        core::RaiseWarning(path + QStringLiteral(" dosyası okunamadı"));
    const QByteArray bytes = file.readAll();
    const QString name = QFileInfo(path).fileName();
    const QByteArray type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toLatin1();
    return "Content-Type: " + type + "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; " +
           FileNameParameter(name) + "\r\n\r\n" + Base64Lines(bytes);
}

} // namespace

QStringList SplitAddresses(const QString& list)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return list.split(separators, Qt::SkipEmptyParts);
}

QByteArray EncodeHeaderText(const QString& text)
{
    const QString clean = WithoutControls(text);
    if (PlainAscii(clean))
        return clean.toLatin1();
    QByteArray encoded;
    QByteArray word;
    auto flush = [&] {
        if (word.isEmpty())
            return;
        if (!encoded.isEmpty())
            encoded += "\r\n ";
        encoded += "=?UTF-8?B?" + word.toBase64() + "?=";
        word.clear();
    };
    // Words are cut between characters, never inside the bytes of one (nor between the halves of a pair).
    for (qsizetype at = 0; at < clean.size();) {
        const qsizetype length = clean.at(at).isHighSurrogate() && at + 1 < clean.size() ? 2 : 1;
        const QByteArray character = clean.mid(at, length).toUtf8();
        if (word.size() + character.size() > WordBytes)
            flush();
        word += character;
        at += length;
    }
    flush();
    return encoded;
}

EncodedPage EncodePage(const QString& html)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(html.left(4096));
    const QString declared = match.hasMatch() ? match.captured(1).toLower() : QString();
    if (declared == QLatin1String("windows-1254")) {
        const QByteArray bytes = platform::EncodeCodePage(html, platform::CodePage::Windows1254);
        if (platform::DecodeCodePage(bytes, platform::CodePage::Windows1254) == html)
            return {bytes, QByteArrayLiteral("windows-1254")};
    }
    QString page = html;
    if (match.hasMatch() && declared != QLatin1String("utf-8"))
        page.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("utf-8"));
    return {page.toUtf8(), QByteArrayLiteral("utf-8")};
}

QByteArray WriteMime(const MailMessage& message, const QDateTime& date, const QByteArray& boundaryGiven)
{
    QByteArray head;
    head += "From: " + Mailbox(message.senderName, message.senderAddress) + "\r\n";
    head += "To: " + AddressList(message.recipients) + "\r\n";
    if (!message.copies.isEmpty())
        head += "Cc: " + AddressList(message.copies) + "\r\n";
    head += "Subject: " + EncodeHeaderText(message.subject) + "\r\n";
    head += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    const QByteArray domain = message.senderAddress.contains(QLatin1Char('@'))
                                  ? WithoutControls(message.senderAddress.section(QLatin1Char('@'), -1)).toUtf8()
                                  : QByteArray("localhost");
    head += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain + ">\r\n";
    head += "MIME-Version: 1.0\r\n";
    if (message.files.isEmpty())
        return head + Body(message);

    QByteArray parts;
    const QByteArray boundary = boundaryGiven.isEmpty()
                                    ? "=_" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + "_="
                                    : boundaryGiven;
    parts += "--" + boundary + "\r\n" + Body(message);
    for (const QString& file : message.files)
        parts += "--" + boundary + "\r\n" + Attachment(file);
    parts += "--" + boundary + "--\r\n";
    return head + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n" + parts;
}

} // namespace messaging
