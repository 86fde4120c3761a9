// The draft printer over the spooler, and the system's spooler: the print client run without a shell.
#include "reports/draft_print.h"

#include "core/messages.h"
#include "platform/code_page.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

namespace reports {

namespace {

// The raw spooler of the system: the job's bytes go to the print client's standard input when the job ends.
class SystemSpooler : public RawSpooler {
public:
    // An empty name, when the system has no default printer, is turned down later by OpenPrinter.
    QString DefaultPrinter() override { return QPrinterInfo::defaultPrinterName(); }
    bool OpenPrinter(const QString& device) override
    {
        device_ = device;
        // The print client is looked up on the search path at each opening and its full path kept
        // for EndDoc. Without the program or a device name the opening fails, before any job
        // exists.
        program_ = QStandardPaths::findExecutable(QStringLiteral("lp"));
        return !device_.isEmpty() && !program_.isEmpty();
    }
    int StartDoc(const QString& title, bool landscape, int& error) override
    {
        if (QPrinterInfo::printerInfo(device_).isNull()) {
            error = PrinterUnreachable;
            return 0;
        }
        title_ = title;
        landscape_ = landscape;
        job_.clear();
        // The counter is raised before it is returned, so the first job is 1 and 0 stays free to
        // mean failure.
        return ++jobs_;
    }
    bool StartPage() override { return true; }
    qint64 Write(const QByteArray& bytes) override
    {
        // Nothing is printed yet: the bytes pile up in memory until EndDoc, which is why AbortDoc
        // can drop a job just by clearing them.
        job_ += bytes;
        return bytes.size();
    }
    void EndPage() override {}
    void EndDoc() override
    {
        // The arguments go to the program as they are; no shell reads them.
        QStringList arguments{QStringLiteral("-d"), device_, QStringLiteral("-o"), QStringLiteral("raw"),
                              QStringLiteral("-t"), title_};
        if (landscape_)
            arguments << QStringLiteral("-o") << QStringLiteral("landscape");
        // The double dash ends the options, and the single dash after it names standard input as
        // the file to print.
        arguments << QStringLiteral("--") << QStringLiteral("-");
        QProcess client;
        client.start(program_, arguments);
        if (!client.waitForStarted(10000))
            throw platform::Exception(QStringLiteral("%1: %2").arg(program_, client.errorString()));
        client.write(job_);
        // Closing the channel gives the client its end of input; without it the client would go on
        // waiting for more data and the wait below would run to its limit.
        client.closeWriteChannel();
        client.waitForFinished(60000);
        job_.clear();
        if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
            throw platform::Exception(QString::fromLocal8Bit(client.readAllStandardError()).trimmed());
    }
    void AbortDoc() override { job_.clear(); }
    void ClosePrinter() override { device_.clear(); }

private:
    QString device_;
    QString program_;
    QString title_;
    bool landscape_ = false;
    QByteArray job_;
    int jobs_ = 0;
};

// Returns a reference to the pointer itself, so that SetSpooler can exchange it in place. The
// statics are built on first use, and the system spooler stays alive for whoever puts it back.
RawSpooler*& Installed()
{
    static SystemSpooler system;
    static RawSpooler* current = &system;
    return current;
}

const QString NotReachable = QStringLiteral(
    "Daha önceden tanımlanan yazıcıya erişim yapılamıyor. Çıktı almak isteğiniz yazıcı bilgilerini tekrar kontrol "
    "ediniz.");

} // namespace

RawSpooler& CurrentSpooler()
{
    return *Installed();
}

RawSpooler* SetSpooler(RawSpooler* spooler)
{
    return std::exchange(Installed(), spooler);
}

// The result is meant for DraftBytes, that is, for Write with AutoCharConvert off. For example ü
// becomes U+0081, which DraftBytes passes on as byte 0x81, the printer's ü. With AutoCharConvert
// on, the replaced characters would be converted a second time.
QString DosKarakterCevir(const QString& Text)
{
    static const std::pair<char16_t, char16_t> table[] = {
        {u'Ç', 0x20AC}, {u'ü', 0x0081}, {u'ç', 0x2021}, {u'ı', 0x008D}, {u'ö', 0x201D}, {u'İ', 0x02DC},
        {u'Ö', 0x2122}, {u'Ü', 0x0161}, {u'Ş', 0x009E}, {u'ş', 0x0178}, {u'Ğ', 0x00A6}, {u'ğ', 0x00A7}};
    QString result = Text;
    for (QChar& c : result)
        for (const auto& [letter, replacement] : table)
            if (c.unicode() == letter) {
                c = QChar(replacement);
                break;
            }
    return result;
}

QByteArray DraftBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype start = 0;
    // Encodes the pending run from start up to end. The run is handled as a whole and skipped when
    // empty, as between two neighbouring control characters.
    const auto flush = [&](qsizetype end) {
        if (end > start)
            bytes += platform::EncodeCodePage(text.mid(start, end - start), platform::CodePage::Windows1254);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // These values must bypass the code page and go out as they are. For "A", U+0081, "B" the
        // loop encodes "A" at i = 1, adds byte 0x81 and sets start to 2; the flush after the loop
        // encodes "B".
        if (u >= 0x80 && u <= 0x9F) {
            flush(i);
            bytes += static_cast<char>(u);
            start = i + 1;
        }
    }
    flush(text.size());
    return bytes;
}

QString TAbstractDraftprint::Spc(int Count)
{
    // Only the low byte of the count is used: 260 gives 4 spaces, 256 gives none and -1 gives 255.
    return QString(Count & 0xFF, QLatin1Char(' '));
}

QByteArray TAbstractDraftprint::WinToDos(const QString& Mes)
{
    return platform::EncodeCodePage(Mes, platform::CodePage::Dos857);
}

// The spooler is taken once, here. A later SetSpooler does not affect this object, and the spooler
// must outlive it.
TDraftPrint::TDraftPrint(int PageCount) : TAbstractDraftprint(PageCount), spooler_(CurrentSpooler()) {}

TDraftPrint::~TDraftPrint()
{
    // An exception leaving a destructor would end the program, so a failure of the last EndPrint
    // is swallowed. Callers who want to know about it must call EndPrint themselves.
    FPrintingCache.clear();
    try {
        EndPrint();
    } catch (...) {
    }
}

// The orientation is read only when Init starts the job, so it has to be set before Init.
void TDraftPrint::SetPrinterOrientation(TPrinterOrientation orientation)
{
    orientation_ = orientation;
    orientationChanged_ = true;
}

void TDraftPrint::Init(const QString& PrintingTitle)
{
    FDevice = spooler_.DefaultPrinter();
    FOpenPrinter = spooler_.OpenPrinter(FDevice);
    if (!FOpenPrinter)
        throw platform::Exception(QStringLiteral("The printer \"%1\" cannot be opened").arg(FDevice));
    int error = 0;
    FDocPrinter = spooler_.StartDoc(PrintingTitle,
                                    orientationChanged_ && orientation_ == TPrinterOrientation::poLandscape, error);
    if (FDocPrinter == 0) {
        if (error == PrinterUnreachable) {
            // The user has already been told here, so EAbort is thrown to stop the work in place
            // of an exception with text. The printer is still open at this point; EndPrint or the
            // destructor closes it.
            core::ShowVorelkMesaj(NotReachable, core::MessageKind::Warning);
            throw platform::EAbort();
        }
        throw platform::Exception(QStringLiteral("The print job cannot be started (%1)").arg(error));
    }
    FStartPage = spooler_.StartPage();
    if (!FStartPage)
        throw platform::Exception(QStringLiteral("The printer's page cannot be started"));
    FPrintingCache.clear();
}

bool TDraftPrint::Write(const QString& Buffer)
{
    const QByteArray bytes = AutoCharConvert && !Buffer.isEmpty() ? WinToDos(Buffer) : DraftBytes(Buffer);
    if (bytes.isEmpty() || !FStartPage)
        return false;
    const bool written = spooler_.Write(bytes) > 0;
    // The text is cached, not its bytes, so each copy made by NewPage runs through the same
    // conversion again.
    if (written && FUseCache)
        FPrintingCache += Buffer;
    return written;
}

void TDraftPrint::PageBreak()
{
    spooler_.EndPage();
    FStartPage = spooler_.StartPage();
}

void TDraftPrint::NewPage(bool WithFormFeed)
{
    if (WithFormFeed)
        Write(QString(QChar(12)));
    PageBreak();
    if (!MultiplePage())
        return;
    // The cache is switched off while the copies are written, or each copy would be appended to
    // it. With FPageCount 3 the page has gone out once already and the loop writes it twice more;
    // the form feed was cached with it and separates the copies.
    FUseCache = false;
    const QString page = FPrintingCache;
    for (int copy = 1; copy < FPageCount; ++copy)
        if (!Write(page))
            break;
    FPrintingCache.clear();
    FUseCache = true;
    PageBreak();
}

void TDraftPrint::AbortPrinting()
{
    if (FDocPrinter != 0) {
        spooler_.AbortDoc();
        FDocPrinter = 0;
        FStartPage = false;
    }
}

void TDraftPrint::EndPrint()
{
    if (FStartPage) {
        spooler_.EndPage();
        FStartPage = false;
    }
    if (FDocPrinter != 0) {
        // The number is cleared before EndDoc, which may throw. A second EndPrint, such as the
        // destructor's, then does not send the job again but still closes the printer.
        FDocPrinter = 0;
        spooler_.EndDoc();
    }
    if (FOpenPrinter) {
        FOpenPrinter = false;
        spooler_.ClosePrinter();
    }
}

} // namespace reports
