// The browser control over the web engine. The engine answers asynchronously; the members that give a result
// or wait for the page run the event loop until the engine has answered.
#include "links/web_browser.h"

#include "core/messages.h"
#include "core/text_helpers.h"
#include "forms/desktop_host.h"
#include "links/page_resources.h"
#include "platform/text_format.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/handler_guard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <unistd.h>

namespace links {

namespace {

// Wraps a web engine view in a widget whose loads, scripts, saves and prints return when the
// engine is done. A load sets readyState_ to 1 and waits; the signals connected in the constructor
// set it to 4 or mark the renderer as gone, and the waits test these two values. In the other
// direction the engine asks Page about each navigation, and Page passes those of the main frame
// through AcceptNavigation to OnBeforeNavigate2. Addresses of the resource scheme are answered by
// ResourceHandler on the default profile. PrepareWebEngine has to run before the application
// object is made.
constexpr core::Message PrintedIntoFile{core::Module::Vorelk, 2582};

// The host's kind of a file handed to it: a page to open.
constexpr std::uint8_t PageFileKind = 0;

// Serves the page resources at res:// addresses; every other address of the scheme is not found.
class ResourceHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    // An unknown address and a failed read end as different errors, and an exception of the
    // platform is turned into a failed request instead of passing into the engine.
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        try {
            const std::optional<PageResource> resource = ResourceAt(QString::fromUtf8(job->requestUrl().toEncoded()));
            if (!resource) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            // The engine reads the buffer after this method has returned. As a child of the job it
            // lives as long as the request and is deleted with it.
            auto* buffer = new QBuffer(job);
            buffer->setData(resource->content);
            buffer->open(QIODevice::ReadOnly);
            job->reply(resource->mimeType, buffer);
        } catch (const platform::Exception&) {
            job->fail(QWebEngineUrlRequestJob::RequestFailed);
        }
    }
};

// The controls share the default profile, and a profile takes one handler for a scheme, so the
// first control installs it and later ones find it there. The profile owns the handler.
void InstallResourceHandler(QWebEngineProfile& profile)
{
    if (profile.urlSchemeHandler(ResourceScheme.toLatin1()))
        return;
    profile.installUrlSchemeHandler(ResourceScheme.toLatin1(), new ResourceHandler(&profile));
}

bool StartsWithAny(const QString& text, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes)
        if (text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    return false;
}

// Runs the event loop until `done` holds or the page's renderer has gone.
template <typename Done>
void WaitFor(const Done& done)
{
    // The condition is tested first, so one that already holds returns without handling events.
    // Only `done` ends the loop; callers put the renderer test into it themselves. All kinds of
    // events are handled meanwhile, so other handlers, user input included, can run before the
    // caller goes on.
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::yieldCurrentThread();
    }
}

// Runs while static objects are initialised, which makes the class known under both names without
// a call from elsewhere.
const bool registered = [] {
    platform::ui::RegisterControlClass(
        {&TVrnWebBrowser::staticMetaObject, {QStringLiteral("TVrnWebBrowser"), QStringLiteral("TWebBrowser")}, {}});
    return true;
}();

} // namespace

void PrepareWebEngine()
{
    // The web engine does not start as root with its sandbox on. A variable that is set but empty
    // counts as not set here.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // An unregistered scheme comes back with an empty name, so a second call does not register it
    // again.
    if (QWebEngineUrlScheme::schemeByName(ResourceScheme.toLatin1()).name().isEmpty()) {
        QWebEngineUrlScheme scheme(ResourceScheme.toLatin1());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        // The scheme counts as local, so pages from local files can load resources from it, and
        // resource pages may in turn reach local addresses.
        scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    // Qt reads this attribute when the application object is created, and the web engine needs the
    // shared contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

int NavigationFlags(const QString& URL)
{
    int flags = navNoHistory;
    if (StartsWithAny(URL, {"res://", "file://", "about:", "javascript:", "mailto:"}))
        flags |= navNoReadFromCache | navNoWriteToCache;
    return flags;
}

// The first per cent sign of "%%1" stays as text and "%1" is replaced, so "#" (35, hexadecimal 23)
// becomes "%23". The resource identifier 6, written "#6", thus becomes "%236"; left bare, its "#"
// would start the fragment of the address.
QString URLEncode(const QString& S)
{
    QString out;
    for (const QChar c : S) {
        const char16_t u = c.unicode();
        if (u == u' ')
            out += QLatin1Char('+');
        else if (u == u'-' || u == u'.' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') ||
                 (u >= u'A' && u <= u'Z'))
            out += c;
        else
            out += QStringLiteral("%%1").arg(static_cast<unsigned>(u), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// The page asks the control before every navigation and keeps quiet about script errors when told to.
class TVrnWebBrowser::Page : public QWebEnginePage {
public:
    Page(TVrnWebBrowser& owner, QObject* parent) : QWebEnginePage(parent), owner_(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // The engine calls this outside Qt's event handling, so nothing may leave it: what the control's handler
        // raises refuses the navigation and is shown once the engine is done with it.
        try {
            // Frames inside the page load without being asked about; only navigations of the main
            // frame reach the control's handler.
            return !isMainFrame || owner_.AcceptNavigation(url);
        } catch (...) {
            // The exception is kept alive in the lambda and raised again from the event loop. With
            // the control as context, the call is dropped if the control is destroyed first.
            QTimer::singleShot(0, &owner_, [failure = std::current_exception()] {
                platform::ui::Guarded([&] { std::rethrow_exception(failure); });
            });
            return false;
        }
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (!owner_.Silent())
            QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
    }

private:
    TVrnWebBrowser& owner_;
};

// Keeps the web engine's types out of the header. The view and the page are owned by their Qt
// parents, so the pointers here free nothing.
struct TVrnWebBrowser::Engine {
    QWebEngineView* view = nullptr;
    Page* page = nullptr;
    bool rendererGone = false;
};

TVrnWebBrowser::TVrnWebBrowser(QWidget* parent) : QWidget(parent), engine_(std::make_unique<Engine>())
{
    InstallResourceHandler(*QWebEngineProfile::defaultProfile());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    engine_->view = new QWebEngineView(this);
    engine_->page = new Page(*this, engine_->view);
    engine_->view->setPage(engine_->page);
    layout->addWidget(engine_->view);
    setFocusProxy(engine_->view);
    // Also fires for loads that the page starts itself, so readyState_ drops to 1 for these as
    // well.
    connect(engine_->page, &QWebEnginePage::loadStarted, this, [this] {
        readyState_ = 1;
        hasDocument_ = true;
    });
    // The success flag is ignored: a failed load also ends with 4, so that a waiting caller goes
    // on.
    connect(engine_->page, &QWebEnginePage::loadFinished, this, [this](bool) { readyState_ = 4; });
    // A renderer that is gone answers no script and finishes no load. The flag ends the waits that
    // would otherwise run on.
    connect(engine_->page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        engine_->rendererGone = true;
        readyState_ = 4;
    });
}

TVrnWebBrowser::~TVrnWebBrowser() = default;

// Without a handler every navigation is allowed. The handler gets the address with its per cent
// escapes intact, so it can still tell an escaped slash from a separator.
bool TVrnWebBrowser::AcceptNavigation(const QUrl& url)
{
    if (!OnBeforeNavigate2)
        return true;
    bool cancel = false;
    OnBeforeNavigate2(QString::fromUtf8(url.toEncoded()), cancel);
    return !cancel;
}

void TVrnWebBrowser::WaitUntilReady()
{
    WaitFor([this] { return readyState_ >= 3 || engine_->rendererGone; });
}

// The renderer is tested first, so a condition that itself runs a script is not tried on a dead
// page.
void TVrnWebBrowser::WaitUntil(const std::function<bool()>& done)
{
    WaitFor([&] { return engine_->rendererGone || done(); });
}

void TVrnWebBrowser::NavigateToURL(const QString& URL)
{
    const int flags = NavigationFlags(URL);
    // Set by hand because the engine's start signal arrives later. Otherwise the wait below would
    // see the 4 of the previous page and return at once.
    readyState_ = 1;
    engine_->page->load(QUrl(URL));
    WaitUntilReady();
    // Cleared after the wait, when the load has made its history entry.
    if (flags & navNoHistory)
        engine_->page->history()->clear();
}

// False means that the file does not exist and the current page stays. True means that the
// navigation was run, not that the page loaded without error.
bool TVrnWebBrowser::NavigateToLocalFile(const QString& FileName)
{
    if (!QFileInfo::exists(FileName))
        return false;
    NavigateToURL(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()).toString());
    return true;
}

// Gives module/name or, with a type, module/type/name. Each part is encoded by itself, so a slash
// within a part becomes "%2F" and adds no segment.
void TVrnWebBrowser::NavigateToResource(const QString& ModuleName, const ResourceId& ResName, const ResourceId* ResType)
{
    QString address = ResourceScheme + QStringLiteral("://") + URLEncode(ModuleName);
    if (ResType)
        address += QLatin1Char('/') + URLEncode(ResType->text);
    NavigateToURL(address + QLatin1Char('/') + URLEncode(ResName.text));
}

QString TVrnWebBrowser::LocationURL() const
{
    return QString::fromUtf8(engine_->page->url().toEncoded());
}

QVariant TVrnWebBrowser::RunScript(const QString& script)
{
    bool answered = false;
    QVariant result;
    QPointer<TVrnWebBrowser> alive(this);
    engine_->page->runJavaScript(script, [&answered, &result, alive](const QVariant& value) {
        if (!alive)
            return;
        result = value;
        answered = true;
    });
    // The callback writes into the locals above while this loop runs. If the renderer goes first,
    // the result is an invalid QVariant, which callers read as false or as an empty text.
    WaitFor([&] { return answered || engine_->rendererGone; });
    return result;
}

// The stream is read from its current position, and its bytes are taken as UTF-8.
void TVrnWebBrowser::LoadFromStream(QIODevice& Stream)
{
    NavigateToURL(QStringLiteral("about:blank"));
    const QByteArray content = Stream.readAll();
    // The blank page has left the state at 4, so it must be reset for the second wait to work.
    readyState_ = 1;
    engine_->page->setContent(content, QStringLiteral("text/html;charset=UTF-8"), QUrl(QStringLiteral("about:blank")));
    WaitUntilReady();
}

void TVrnWebBrowser::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Exception(QStringLiteral("%1: %2").arg(FileName, file.errorString()));
    LoadFromStream(file);
}

// The loading is finished when LoadFromStream returns, so the local bytes and buffer live long
// enough.
void TVrnWebBrowser::LoadFromString(const QString& HTML)
{
    QByteArray bytes = HTML.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

// A text a"b goes in as ["a\"b"] and the script takes element 0. The finally block closes the
// document even if writing throws.
void TVrnWebBrowser::WriteDoc(const QString& ADoc)
{
    const QString text =
        QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{ADoc}).toJson(QJsonDocument::Compact));
    // The text goes in as a JSON array of one string, so that no character of it can end the script.
    RunScript(
        QStringLiteral("document.open(); try { document.write(%1[0]); } finally { document.close(); }").arg(text));
}

void TVrnWebBrowser::SaveToStream(QIODevice& Stream, TVrnWebBrowserSaveStyle Style)
{
    // Nothing is written until a first load has started: SaveToString then gives an empty text and
    // SaveToFile leaves an empty file.
    if (!hasDocument_)
        return;
    QString text;
    switch (Style) {
    case TVrnWebBrowserSaveStyle::wbsAll: {
        bool answered = false;
        QPointer<TVrnWebBrowser> alive(this);
        // The engine hands over the page's HTML in a callback, so this waits in the same way as
        // RunScript.
        engine_->page->toHtml([&answered, &text, alive](const QString& html) {
            if (!alive)
                return;
            text = html;
            answered = true;
        });
        WaitFor([&] { return answered || engine_->rendererGone; });
        break;
    }
    // The test for a body makes a document without one give an empty text instead of a script
    // error.
    case TVrnWebBrowserSaveStyle::wbsBodyHTML:
        text = RunScript(QStringLiteral("document.body ? document.body.innerHTML : ''")).toString();
        break;
    case TVrnWebBrowserSaveStyle::wbsBodyText:
        text = RunScript(QStringLiteral("document.body ? document.body.innerText : ''")).toString();
        break;
    }
    Stream.write(text.toUtf8());
}

void TVrnWebBrowser::SaveToFile(const QString& FileName, TVrnWebBrowserSaveStyle Style)
{
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw platform::Exception(QStringLiteral("%1: %2").arg(FileName, file.errorString()));
    SaveToStream(file, Style);
}

QString TVrnWebBrowser::SaveToString(TVrnWebBrowserSaveStyle Style)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer, Style);
    return QString::fromUtf8(buffer.data());
}

// Made on first use and then kept, so choices from the page setup and the print dialog hold for
// later prints. Without a default printer the output goes to a PDF file in the temporary folder,
// whose name is chosen once, together with the printer.
QPrinter& TVrnWebBrowser::Printer()
{
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (QPrinterInfo::defaultPrinter().isNull()) {
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setOutputFileName(forms::GetTempDir() + core::NewGUIDText() + QStringLiteral(".pdf"));
        }
    }
    return *printer_;
}

void TVrnWebBrowser::PrintTo(QPrinter& printer)
{
    bool done = false;
    QPointer<TVrnWebBrowser> alive(this);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QString file = printer.outputFileName();
        // Connected before printing starts so that the signal cannot be missed, and disconnected
        // after the wait because the lambda refers to the local flag.
        const auto connection = connect(engine_->page, &QWebEnginePage::pdfPrintingFinished, this,
                                        [&done](const QString&, bool) { done = true; });
        engine_->page->printToPdf(file, printer.pageLayout());
        WaitFor([&] { return done || engine_->rendererGone; });
        disconnect(connection);
        core::ShowVorelkMesaj(platform::Format(core::MesajGetir(PrintedIntoFile), {file}),
                              core::MessageKind::Information);
        return;
    }
    const auto connection =
        connect(engine_->view, &QWebEngineView::printFinished, this, [&done](bool) { done = true; });
    engine_->view->print(&printer);
    // The view prints asynchronously and uses the printer until it reports the end, so the call
    // must not return earlier.
    WaitFor([&] { return done || engine_->rendererGone; });
    disconnect(connection);
}

// On a web desktop nothing is printed here: the whole page is saved under a new name and handed to
// the main form. Elsewhere the user gets the print dialog.
void TVrnWebBrowser::Print()
{
    if (forms::IsWebDesktop()) {
        const QString file = forms::GetTempDir() + core::NewGUIDText() + QStringLiteral(".html");
        SaveToFile(file, TVrnWebBrowserSaveStyle::wbsAll);
        forms::SendFileToMainForm(PageFileKind, file, QString(), QString(), QString());
        return;
    }
    PrintWODlg(true);
}

void TVrnWebBrowser::PrintWODlg(bool PromptUser)
{
    QPrinter& printer = Printer();
    if (PromptUser) {
        // The dialog changes the kept printer directly. Cancelling it ends the call without
        // printing.
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    PrintTo(printer);
}

// Works on the same printer as PrintWODlg, which is how the chosen layout reaches the next print.
void TVrnWebBrowser::PageSetup()
{
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

} // namespace links
