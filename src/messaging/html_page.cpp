#include "messaging/html_page.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "messaging/eposta.h"
#include "messaging/mime_writer.h"

#include <QFile>
#include <array>

namespace messaging {

namespace {

QString TagText(THTMLTag tag)
{
    static const std::array<const char*, 11> texts{"B", "CENTER", "TABLE", "TR", "TD",         "TH",
                                                   "A", "FONT",   "HR",    "BR", "Font Color="};
    return QString::fromLatin1(texts[static_cast<size_t>(tag)]);
}

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

struct Marker {
    const char* text;
    const char* opening;
};

// In the order that settles equal positions.
constexpr std::array<Marker, 5> Markers{{{"HTTP://", "<A href=\""},
                                         {"FTP://", "<A href=\""},
                                         {"WWW.", "<A href=\"http://"},
                                         {"FTP.", "<A href=\"ftp://"},
                                         {"\\\\", "<A href=\""}}};

} // namespace

QString LinkleriBagla(const QString& text)
{
    QString S = text;
    QString R;
    while (!S.isEmpty()) {
        qsizetype p = -1;
        const Marker* marker = nullptr;
        for (const Marker& candidate : Markers) {
            const qsizetype at = S.indexOf(QLatin1String(candidate.text), 0, Qt::CaseInsensitive);
            if (at >= 0 && (p < 0 || at < p)) {
                p = at;
                marker = &candidate;
            }
        }
        if (!marker) {
            R += S;
            break;
        }
        const qsizetype end = p + static_cast<qsizetype>(qstrlen(marker->text));
        if (end >= S.size()) {
            R += S;
            break;
        }
        if (S.at(end) == QLatin1Char(' ')) {
            R += S.left(end);
            S = S.mid(end);
            continue;
        }
        const qsizetype blank = S.indexOf(QLatin1Char(' '), p);
        const QString w = S.mid(p, blank < 0 ? -1 : blank - p);
        R += S.left(p) + QLatin1String(marker->opening) + Escaped(w) + QStringLiteral("\">") + Escaped(w) +
             QStringLiteral("</A> ");
        S = blank < 0 ? QString() : S.mid(blank);
    }
    return R;
}

QString PageCodePage()
{
    const core::TBasisClass* session = core::CurrentSession();
    switch (session ? session->VorelkCulture() : core::TVorelkCulture::ncTurkey) {
    case core::TVorelkCulture::ncTurkey: return QStringLiteral("windows-1254");
    case core::TVorelkCulture::ncEnglish: return QStringLiteral("windows-1252");
    case core::TVorelkCulture::ncIran:
    case core::TVorelkCulture::ncEgypt: return QStringLiteral("windows-1256");
    case core::TVorelkCulture::ncRussian:
    case core::TVorelkCulture::ncAzeri:
    case core::TVorelkCulture::ncUkrayna: return QStringLiteral("windows-1251");
    }
    return QString();
}

void THTML::ReadHeading()
{
    FOlvex.clear();
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return;
    try {
        const bool oracle = session->DataBaseType() == core::TDataBaseType::dtOracle;
        data::TXQuery query;
        query.RecSQL(
            core::Sql("SELECT FIRMAUNVANI, LINKADRESI, LINKBASLIGI FROM {table} WHERE SIRKET = {company}",
                      {{"table", core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("EMAILBASLIK"))},
                       {"company", core::Trnk(oracle ? session->DB_UserName() : session->DataBaseName())}}));
        if (!query.Eof() && !query.FieldByName(QStringLiteral("FIRMAUNVANI")).AsString().trimmed().isEmpty()) {
            FOlvex << query.FieldByName(QStringLiteral("FIRMAUNVANI")).AsString();
            const QString address = query.FieldByName(QStringLiteral("LINKADRESI")).AsString();
            if (!address.trimmed().isEmpty())
                FOlvex << address;
            FOlvex << query.FieldByName(QStringLiteral("LINKBASLIGI")).AsString();
        }
    } catch (const std::exception&) {
        // A company without a heading row gets the fallback below.
    }
    if (FOlvex.size() < 3) {
        QFile file(session->RootProgDir() + QStringLiteral("EPosta/Olvex.Txt"));
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            FOlvex = text.split(QLatin1Char('\n'));
            for (QString& line : FOlvex)
                line = line.trimmed();
            while (!FOlvex.isEmpty() && FOlvex.back().isEmpty())
                FOlvex.removeLast();
        }
    }
}

void THTML::InitPage(const QString& Title)
{
    ReadHeading();
    FBuffer.clear();
    FBuffer << QStringLiteral("<HTML><HEAD> <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=%1\"> ")
                   .arg(PageCodePage())
            << QStringLiteral("<TITLE>") + Escaped(Title) + QStringLiteral("</TITLE>") << QStringLiteral("<STYLE>")
            << QStringLiteral("BODY {MARGIN-TOP: 5px; FONT-SIZE: 8pt; ")
            << QStringLiteral("      MARGIN-LEFT: 30px; COLOR: #333399;")
            << QStringLiteral("      FONT-FAMILY: Verdana, Arial, Tahoma}") << QStringLiteral("TABLE {FONT-SIZE: 8pt; ")
            << QStringLiteral("      FONT-FAMILY: Verdana, Arial, Tahoma}") << QStringLiteral("</STYLE></HEAD>")
            << QStringLiteral("<BODY bgColor=#ffffff >") << QStringLiteral("<Center>");
    if (!NotForEPosta) {
        const core::TBasisClass* session = core::CurrentSession();
        const QString heading = !FOlvex.isEmpty() ? FOlvex.at(0) : session ? session->Sirk_Adi() : QString();
        FBuffer << QStringLiteral("<H2>") + Escaped(heading) + QStringLiteral("</H2>");
    }
    FBuffer << QStringLiteral("<BR><h3>") + Escaped(Title) + QStringLiteral("</h3>") << QStringLiteral("</Center><HR>");
}

void THTML::DonePage()
{
    FBuffer << QStringLiteral("<BR><HR>");
    Wrt(THTMLTag::htCenter, THTMLOp::hoStart);
    if (!NotForEPosta && FOlvex.size() > 2)
        FBuffer << QStringLiteral("<B><A HRef=\"") + Escaped(FOlvex.at(1)) + QStringLiteral("\">") +
                       Escaped(FOlvex.at(2)) + QStringLiteral("</A>");
    Wrt(THTMLTag::htCenter, THTMLOp::hoStop);
    FBuffer << QStringLiteral("<HR>") << QStringLiteral("</Body>") << QStringLiteral("</HTML>");
}

void THTML::Wrt(THTMLTag HTMLTag, THTMLOp HTMLOp, const QString& Detail)
{
    if (HTMLOp == THTMLOp::hoStart)
        FBuffer << QLatin1Char('<') + TagText(HTMLTag) + QLatin1Char(' ') + Detail + QLatin1Char('>');
    else
        FBuffer << QStringLiteral("</") + TagText(HTMLTag) + QLatin1Char('>');
}

void THTML::Txt(const QString& Line, bool FindLink)
{
    FBuffer << (FindLink ? LinkleriBagla(Line) : Line);
}

void THTML::BilgiSatiriYaz(const QString& Line, const QString& Line2)
{
    const QString left = QStringLiteral("Align=\"LEFT\"");
    Wrt(THTMLTag::htTRow, THTMLOp::hoStart);
    Wrt(THTMLTag::htTHead, THTMLOp::hoStart, left);
    FBuffer << Escaped(Line);
    Wrt(THTMLTag::htTHead, THTMLOp::hoStop);
    Wrt(THTMLTag::htTCol, THTMLOp::hoStart, left);
    FBuffer << Escaped(Line2);
    Wrt(THTMLTag::htTCol, THTMLOp::hoStop);
    Wrt(THTMLTag::htTRow, THTMLOp::hoStop);
}

void THTML::TabloSatiriYaz(THTMLTag CellTag, const QStringList& Values, const QString& Detail)
{
    Wrt(THTMLTag::htTRow, THTMLOp::hoStart);
    for (const QString& value : Values) {
        Wrt(CellTag, THTMLOp::hoStart, Detail);
        FBuffer << Escaped(value);
        Wrt(CellTag, THTMLOp::hoStop);
    }
    Wrt(THTMLTag::htTRow, THTMLOp::hoStop);
}

bool THTML::WriteToFile() const
{
    const core::TBasisClass* session = core::CurrentSession();
    QFile file((session ? session->RootProgDir() : QString()) + QStringLiteral("test.html"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString page = Buffer();
    file.write(EncodePage(page).bytes);
    return true;
}

bool THTML::SendIt(const QString& MailTo, const QString& MailCC, const QString& MailSubject, const QString& Dosyalar)
{
    return EPostaGonderDLL(MailTo, MailCC, MailSubject, Dosyalar, Buffer(), WriteToLog, HtmlSupport, -1);
}

} // namespace messaging
