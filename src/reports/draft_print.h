// Draft printing: text with printer control codes sent unchanged to a dot-matrix printer through the spooler,
// and the conversion of the Turkish letters to the printer's code page.
#pragma once

#include "platform/exceptions.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace reports {

// The spooler that takes raw print jobs. The system's spooler runs its client program directly, never through
// a shell; tests put their own in its place.
class RawSpooler {
public:
    virtual ~RawSpooler() = default;
    // The system's default printer, empty when there is none.
    virtual QString DefaultPrinter() = 0;
    virtual bool OpenPrinter(const QString& device) = 0;
    // A job number above 0, or 0 with `error` set (1775: the printer cannot be reached).
    virtual int StartDoc(const QString& title, bool landscape, int& error) = 0;
    virtual bool StartPage() = 0;
    // The number of bytes the spooler took.
    virtual qint64 Write(const QByteArray& bytes) = 0;
    virtual void EndPage() = 0;
    virtual void EndDoc() = 0;
    virtual void AbortDoc() = 0;
    virtual void ClosePrinter() = 0;
};

RawSpooler& CurrentSpooler();
// Puts a spooler in place of the current one; the one it replaced, which the caller gives back.
RawSpooler* SetSpooler(RawSpooler* spooler);

// Ç ü ç ı ö İ Ö Ü Ş ş Ğ ğ replaced by the characters whose byte in code page 1254 is their code in code page
// 857; everything else unchanged.
QString DosKarakterCevir(const QString& Text);
// The bytes of a draft text: characters of code page 1254 by it, the control characters 0x80 to 0x9F as the
// byte of the same value.
QByteArray DraftBytes(const QString& text);

enum class TPrinterOrientation { poPortrait, poLandscape };

class TAbstractDraftprint {
public:
    explicit TAbstractDraftprint(int PageCount) : FPageCount(PageCount) {}
    virtual ~TAbstractDraftprint() = default;

    virtual void AbortPrinting() = 0;
    virtual void EndPrint() = 0;
    virtual bool Write(const QString& Buffer) = 0;
    virtual void NewPage(bool WithFormFeed) = 0;
    virtual void Init(const QString& PrintingTitle) = 0;

    static QString Spc(int Count);
    static QByteArray WinToDos(const QString& Mes);
    bool AutoCharConvert = false;

protected:
    int FPageCount;
    bool FUseCache = true;
    QString FPrintingCache;
};

class TDraftPrint : public TAbstractDraftprint {
public:
    explicit TDraftPrint(int PageCount = 1);
    ~TDraftPrint() override;

    void AbortPrinting() override;
    void EndPrint() override;
    bool Write(const QString& Buffer) override;
    void NewPage(bool WithFormFeed) override;
    void Init(const QString& PrintingTitle) override;
    bool WriteLn(const QString& Buffer) { return Write(Buffer + QLatin1String("\r\n")); }

    void SetPrinterOrientation(TPrinterOrientation orientation);
    TPrinterOrientation PrinterOrientation() const { return orientation_; }
    bool MultiplePage() const { return FPageCount > 1; }
    int PrinterHandle() const { return FDocPrinter; }

private:
    void PageBreak();

    RawSpooler& spooler_;
    QString FDevice;
    bool FOpenPrinter = false;
    bool FStartPage = false;
    int FDocPrinter = 0;
    TPrinterOrientation orientation_ = TPrinterOrientation::poPortrait;
    bool orientationChanged_ = false;
};

// The spooler error of a printer that cannot be reached.
constexpr int PrinterUnreachable = 1775;

} // namespace reports
