// The HTML pages the module mails: the company's heading, the page's title, what the caller writes, and the
// company's footer link, kept as lines and handed to the mail sender. Every value a page takes from records
// (title, heading, label rows, link) is escaped where it enters the page; Txt and Wrt pass the markup their
// callers write.
#pragma once

#include <QString>
#include <QStringList>

namespace messaging {

enum class THTMLTag {
    htBold,
    htCenter,
    htTable,
    htTRow,
    htTCol,
    htTHead,
    htLink,
    htFont,
    htLine,
    htBreak,
    htFontColor
};
enum class THTMLOp { hoStart, hoStop };

// The text with its addresses (http://, ftp://, www., ftp., \\) turned into links, each address escaped.
QString LinkleriBagla(const QString& S);

// The charset the session's culture writes its pages in; empty for a culture without one.
QString PageCodePage();

class THTML {
public:
    bool NotForEPosta = false; // no company heading and no footer link
    bool HtmlSupport = true;
    bool WriteToLog = true;

    void InitPage(const QString& Title);
    void DonePage();
    void Wrt(THTMLTag HTMLTag, THTMLOp HTMLOp, const QString& Detail = {});
    void Txt(const QString& Line, bool FindLink = false);
    // A label and its value as one table row.
    void BilgiSatiriYaz(const QString& Line, const QString& Line2);
    // One table row of cells of the tag (header or plain cells), each with the detail, every value escaped.
    void TabloSatiriYaz(THTMLTag CellTag, const QStringList& Values, const QString& Detail = {});
    QString Buffer() const { return FBuffer.join(QLatin1Char('\n')); }
    // Saves the page as "test.html" in the program's folder.
    bool WriteToFile() const;
    bool SendIt(const QString& MailTo, const QString& MailCC, const QString& MailSubject, const QString& Dosyalar);

    // Heading data: company title, footer link address, footer link title.
    const QStringList& Olvex() const { return FOlvex; }

private:
    void ReadHeading();

    QStringList FBuffer;
    QStringList FOlvex;
};

} // namespace messaging
