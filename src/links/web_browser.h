// TVrnWebBrowser: the framework's browser control. It loads HTML from files, streams and texts, saves the page,
// navigates and waits for the page, reaches resource and local-file addresses and prints.
#pragma once

#include <QIODevice>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;

namespace links {

// Prepares the web engine before the application object exists: registers the res:// scheme and, for a
// process running as root, switches the engine's sandbox off unless the environment already says.
void PrepareWebEngine();

enum class TVrnWebBrowserSaveStyle { wbsAll, wbsBodyHTML, wbsBodyText };

// The navigation flags of an address: no history entry, and for local and script addresses no cache either.
enum NavigationFlag { navNoHistory = 2, navNoReadFromCache = 4, navNoWriteToCache = 8 };
int NavigationFlags(const QString& URL);

// Blanks as "+", letters, digits, "-", "." and "_" as they are, everything else as "%" and its UTF-16 code.
QString URLEncode(const QString& S);

// A resource name or type: a text, or an integer identifier written "#" and the number.
struct ResourceId {
    ResourceId(const QString& name) : text(name) {}
    ResourceId(const char* name) : text(QString::fromUtf8(name)) {}
    ResourceId(int identifier) : text(QStringLiteral("#%1").arg(identifier)) {}
    QString text;
};

class TVrnWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TVrnWebBrowser(QWidget* parent = nullptr);
    ~TVrnWebBrowser() override;

    // Asked before every navigation with the address; setting Cancel stops it.
    using TBeforeNavigate = std::function<void(const QString& URL, bool& Cancel)>;
    TBeforeNavigate OnBeforeNavigate2;

    TVrnWebBrowserSaveStyle WBSaveStyle = TVrnWebBrowserSaveStyle::wbsAll;
    long ProcessRetCode() const { return processRetCode_; }
    // 0 before any document, 1 while loading, 4 when complete.
    int ReadyState() const { return readyState_; }
    // No script errors on the console.
    void SetSilent(bool silent) { silent_ = silent; }
    bool Silent() const { return silent_; }

    void NavigateToURL(const QString& URL);
    bool NavigateToLocalFile(const QString& FileName);
    void NavigateToResource(const QString& ModuleName, const ResourceId& ResName, const ResourceId* ResType = nullptr);
    void LoadFromStream(QIODevice& Stream);
    void LoadFromFile(const QString& FileName);
    void LoadFromString(const QString& HTML);
    void WriteDoc(const QString& ADoc);
    void SaveToStream(QIODevice& Stream, TVrnWebBrowserSaveStyle Style);
    void SaveToFile(const QString& FileName, TVrnWebBrowserSaveStyle Style);
    QString SaveToString(TVrnWebBrowserSaveStyle Style);
    void WaitUntilReady();
    // Runs the event loop until `done` holds or the page's renderer has gone.
    void WaitUntil(const std::function<bool()>& done);
    // The address of the current page.
    QString LocationURL() const;
    // Runs a script in the page and gives its result once the page has answered.
    QVariant RunScript(const QString& script);

    void Print();
    void PrintWODlg(bool PromptUser);
    void PageSetup();

private:
    class Page;
    friend class Page;
    struct Engine;

    bool AcceptNavigation(const QUrl& url);
    void PrintTo(QPrinter& printer);
    QPrinter& Printer();

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<QPrinter> printer_;
    int readyState_ = 0;
    bool hasDocument_ = false;
    bool silent_ = false;
    long processRetCode_ = 0;
};

} // namespace links
