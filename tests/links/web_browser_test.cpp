// The browser control on the web engine, offscreen: addresses, loading and saving the page, the page's
// resources at res:// addresses, printing into a PDF file and keys typed into the page.
#include "links/page_resources.h"
#include "links/web_browser.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "support/family_fakes.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"

#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using links::TVrnWebBrowser;
using links::TVrnWebBrowserSaveStyle;

TEST(WebBrowser, EncodesAddressesAndChoosesTheCacheFlags)
{
    // The c with a cedilla leaves as the single byte E7, so the encoder works in a one-byte code
    // page; UTF-8 would give %C3%A7. A space turns into a plus and the slash is escaped.
    EXPECT_EQ(links::URLEncode(QStringLiteral("a b/ç")), QStringLiteral("a+b%2F%E7"));
    EXPECT_EQ(links::URLEncode(QStringLiteral("A-z._9#")), QStringLiteral("A-z._9%23"));
    const int noCache = links::navNoHistory | links::navNoReadFromCache | links::navNoWriteToCache;
    // The first element spells out std::pair, which fixes the element type so that the plain
    // braced ones can convert to it, and its int cast matches the type of noCache. The upper-case
    // RES shows that the scheme is recognised whatever its case.
    for (const auto& [address, flags] : {std::pair{"http://example.invalid/", int(links::navNoHistory)},
                                         {"RES://x/y", noCache},
                                         {"file:///tmp/a.html", noCache},
                                         {"about:blank", noCache},
                                         {"javascript:void(0)", noCache},
                                         {"mailto:a@b", noCache}})
        EXPECT_EQ(links::NavigationFlags(QString::fromLatin1(address)), flags) << address;
}

TEST(WebBrowser, WritesResourceAddressesAndServesOnlyThePageResources)
{
    TVrnWebBrowser browser;
    QStringList addresses;
    // Cancelling each navigation after noting its address lets the test read the address without a
    // page being loaded.
    browser.OnBeforeNavigate2 = [&addresses](const QString& url, bool& cancel) {
        addresses << url;
        cancel = true;
    };
    const links::ResourceId type(2);
    browser.NavigateToResource(QStringLiteral("JQueryRes.dll"), 101, &type);
    ASSERT_EQ(addresses.size(), 1);
    // A numeric id is written as a hash sign and the number, then escaped: type 2 becomes #2 and
    // so %232, resource 101 becomes #101 and so %23101.
    EXPECT_TRUE(addresses[0].endsWith(QStringLiteral("/%232/%23101"))) << addresses[0].toStdString();

    const auto jquery = links::ResourceAt(QStringLiteral("res:///opt/palso/JQueryRes.dll/BMP/jquery11"));
    ASSERT_TRUE(jquery);
    EXPECT_TRUE(jquery->content.startsWith("/*! jQuery v3."));
    // A name encoded as the control writes it, the library's folder in front.
    EXPECT_TRUE(links::ResourceAt(QStringLiteral("res://%2Fopt%2FJQueryRes.dll/BMP/csTagEditor")));
    // Measured against the served addresses, these differ in the resource name, the library, the
    // type and name given as numbers, and the scheme.
    for (const char* other : {"res:///opt/JQueryRes.dll/BMP/other", "res:///opt/Other.dll/BMP/jquery11",
                              "res:///opt/JQueryRes.dll/%232/%23101", "file:///opt/JQueryRes.dll/BMP/jquery11"})
        EXPECT_FALSE(links::ResourceAt(QString::fromLatin1(other))) << other;
    EXPECT_TRUE(links::MissingPageResources().isEmpty());
}

TEST(WebBrowser, LoadsAndSavesThePage)
{
    TVrnWebBrowser browser;
    EXPECT_EQ(platform::ui::ControlClassNames(browser).mid(0, 6),
              (QStringList{"TVrnWebBrowser", "TWebBrowser", "TWinControl", "TControl", "TComponent", "TObject"}));
    // Saving before any page is loaded must write nothing at all, not an empty HTML skeleton.
    QBuffer nothing;
    nothing.open(QIODevice::WriteOnly);
    browser.SaveToStream(nothing, TVrnWebBrowserSaveStyle::wbsAll);
    EXPECT_TRUE(nothing.data().isEmpty());

    browser.LoadFromString(QStringLiteral("<body><p>x</p></body>"));
    // No events are processed between the load and this check, so LoadFromString may return only
    // once the page is ready.
    EXPECT_EQ(browser.ReadyState(), 4);
    EXPECT_EQ(browser.SaveToString(TVrnWebBrowserSaveStyle::wbsBodyText), QStringLiteral("x"));
    // The body's HTML is what stands inside the body tag, without the tag itself.
    EXPECT_EQ(browser.SaveToString(TVrnWebBrowserSaveStyle::wbsBodyHTML), QStringLiteral("<p>x</p>"));
    EXPECT_TRUE(browser.SaveToString(TVrnWebBrowserSaveStyle::wbsAll).contains(QStringLiteral("<p>x</p>")));

    // A missing file leaves the page as it was.
    const QString before = browser.LocationURL();
    EXPECT_FALSE(browser.NavigateToLocalFile(QStringLiteral("/nonexistent/page.html")));
    EXPECT_EQ(browser.LocationURL(), before);
    EXPECT_EQ(browser.SaveToString(TVrnWebBrowserSaveStyle::wbsBodyText), QStringLiteral("x"));

    // Text written into the document takes its place whole, quotes and backslashes included.
    browser.WriteDoc(QStringLiteral("<body><i>'\"\\ ş</i></body>"));
    EXPECT_EQ(browser.SaveToString(TVrnWebBrowserSaveStyle::wbsBodyText), QStringLiteral("'\"\\ ş"));

    testing_support::TempFolder folder;
    browser.SaveToFile(folder.File(QStringLiteral("saved.html")), TVrnWebBrowserSaveStyle::wbsBodyHTML);
    QFile saved(folder.File(QStringLiteral("saved.html")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds UTF-8, which the s with a cedilla proves: decoded as anything else the
    // comparison would fail.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QStringLiteral("<i>'\"\\ ş</i>"));
}

TEST(WebBrowser, RunsThePackagedLibrariesOfAPageAtResourceAddresses)
{
    testing_support::TempFolder folder;
    QFile page(folder.File(QStringLiteral("page.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // The order matters, since the second and third scripts extend the jQuery object that the
    // first one defines.
    page.write("<html><body><script src=\"res:///opt/palso/JQueryRes.dll/BMP/jquery11\"></script>"
               "<script src=\"res:///opt/palso/JQueryRes.dll/BMP/jqueryui\"></script>"
               "<script src=\"res:///opt/palso/JQueryRes.dll/BMP/jqTagEditor\"></script></body></html>");
    // Closing flushes the buffered text to disk before the browser reads the file.
    page.close();
    TVrnWebBrowser browser;
    ASSERT_TRUE(browser.NavigateToLocalFile(page.fileName()));
    // Only the start of each version is compared, so a newer 3.x of jQuery or 1.13.x of jQuery UI
    // still passes.
    EXPECT_EQ(browser.RunScript(QStringLiteral("jQuery.fn.jquery")).toString().left(2), QStringLiteral("3."));
    EXPECT_EQ(browser.RunScript(QStringLiteral("jQuery.ui.version")).toString().left(5), QStringLiteral("1.13."));
    // The type is "function" only if the plug-in's script was both served and run; otherwise it
    // would be "undefined".
    EXPECT_EQ(browser.RunScript(QStringLiteral("typeof jQuery.fn.tagEditor")).toString(), QStringLiteral("function"));
}

TEST(WebBrowser, PrintsIntoAPdfFileWithoutAPrinter)
{
    // The box collects the messages shown, and the message after printing is the test's only
    // source for the path of the PDF.
    testing_support::MessageBox box;
    TVrnWebBrowser browser;
    browser.LoadFromString(QStringLiteral("<body><h1>Printed page</h1></body>"));
    browser.PrintWODlg(false);
    ASSERT_EQ(box.Texts().size(), 1);
    // The match runs from a slash to ".pdf" without white space, so the path has to be free of
    // spaces.
    const QRegularExpressionMatch file = QRegularExpression(QStringLiteral("(/\\S+\\.pdf)")).match(box.Texts().front());
    ASSERT_TRUE(file.hasMatch()) << box.Texts().front().toStdString();
    QFile pdf(file.captured(1));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    // The PDF lies outside any temporary folder of this test, so it has to be removed by hand.
    pdf.remove();
}

// A form that notes each key offered to its preview, in order and with repeats, so that a key
// delivered twice shows up as two entries.
class CountingForm : public QWidget, public platform::ui::KeyPreview {
public:
    QList<int> seen;
    bool PreviewKey(QKeyEvent& event) override
    {
        seen << event.key();
        return false;
    }
};

TEST(WebBrowser, KeysTypedIntoThePageReachTheFormOnce)
{
    CountingForm form;
    new platform::ui::FormGuard(&form);
    auto* layout = new QVBoxLayout(&form);
    // The form on the stack is the parent of the browser and the layout and deletes them, so
    // neither needs a delete here.
    auto* browser = new TVrnWebBrowser(&form);
    layout->addWidget(browser);
    form.resize(300, 200);
    form.show();
    browser->LoadFromString(QStringLiteral("<body><input id=i autofocus></body>"));
    browser->setFocus();
    QApplication::processEvents();
    // The widget that holds the focus may be a child of the browser, so the keys go to whatever Qt
    // reports and not to the browser itself.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key_A);
    QTest::keyClick(focus, Qt::Key_F2);
    // Comparing the whole list catches a lost key as well as a doubled one: A, A, F2 would fail. A
    // letter and a function key are both tried, as the page takes the first as text.
    EXPECT_EQ(form.seen, (QList<int>{Qt::Key_A, Qt::Key_F2}));
}

} // namespace
