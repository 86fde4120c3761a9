// The MIME text of one mail: headers with RFC 2047 words where a text is not ASCII, the body as text/html in the
// code page its page declares (or plain text), and the attachments in base64 under their file names.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace messaging {

struct MailMessage {
    QString senderName;
    QString senderAddress;
    QStringList recipients;
    QStringList copies;
    QString subject;
    QString body;
    bool html = true;
    QStringList files; // paths of the attachments
};

// The addresses of a ';'-separated list (blanks separate too), without empty entries.
QStringList SplitAddresses(const QString& list);

// A header text as one or more RFC 2047 words when it holds more than printable ASCII, else as it is; line breaks
// and other control characters become blanks, so no text can add a header.
QByteArray EncodeHeaderText(const QString& text);

// An HTML page as bytes whose code page is the one it declares: a page declaring windows-1254 in that code page
// when it holds no letter the code page lacks; any other page in UTF-8, a declaration of another code page
// turned to utf-8.
struct EncodedPage {
    QByteArray bytes;
    QByteArray charset; // "windows-1254" or "utf-8"
};
EncodedPage EncodePage(const QString& html);

// The whole message, ready for the server. A listed file that cannot be read raises EVorelkWarning naming it, so
// the mail is not sent without it. `boundary` is for tests; empty makes a random one.
QByteArray WriteMime(const MailMessage& message, const QDateTime& date, const QByteArray& boundary = {});

} // namespace messaging
