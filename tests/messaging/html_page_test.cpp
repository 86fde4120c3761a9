// The mailed pages: addresses become links, and every value taken from records is escaped where it enters.
#include "messaging/html_page.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlPage, LinksAddressesAndLeavesAMarkerAtTheEndAlone)
{
    struct Case {
        const char* text;
        const char* linked;
    };
    for (const Case& test : {
             Case{"see www.x.tr now", "see <A href=\"http://www.x.tr\">www.x.tr</A>  now"},
             Case{"bak HTTP://", "bak HTTP://"},
             Case{"ftp.x.tr", "<A href=\"ftp://ftp.x.tr\">ftp.x.tr</A> "},
             Case{"www. boş", "www. boş"},
             Case{"http://x.tr/?a=\"<b>\"", "<A href=\"http://x.tr/?a=&quot;&lt;b&gt;&quot;\">"
                                            "http://x.tr/?a=&quot;&lt;b&gt;&quot;</A> "},
         })
        EXPECT_EQ(messaging::LinkleriBagla(QString::fromUtf8(test.text)), QString::fromUtf8(test.linked)) << test.text;
}

TEST(HtmlPage, EscapesTitlesAndLabelRowsButPassesTheCallersMarkup)
{
    messaging::THTML page;
    page.NotForEPosta = true;
    page.InitPage(QStringLiteral("Fatura A<B"));
    // The value goes in raw and must come out as "A&lt;B &amp; &quot;Ortak&quot;", while the text
    // given to Txt below keeps its tags.
    page.BilgiSatiriYaz(QStringLiteral("Cari"), QStringLiteral("A<B & \"Ortak\""));
    page.Txt(QStringLiteral("<B>kalın</B>"));
    page.DonePage();
    const QString html = page.Buffer();
    EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Fatura A&lt;B</TITLE>")));
    EXPECT_TRUE(html.contains(QStringLiteral("\nA&lt;B &amp; &quot;Ortak&quot;\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("\n<B>kalın</B>\n")));
    EXPECT_TRUE(html.contains(QStringLiteral("<TR >\n<TH Align=\"LEFT\">\nCari\n</TH>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<H2>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</Body>\n</HTML>")));
}

} // namespace
