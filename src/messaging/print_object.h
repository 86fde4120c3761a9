// The base of the objects that print a document or a receipt through one of the family's design libraries, or
// mail it to the customer's contacts: the library is held per thread and file name, the print route asks the
// subclass to print, and the mail route builds each contact's body and hands it to the mail sender.
#pragma once

#include "core/family_entries.h"
#include "core/helper_library.h"
#include "messaging/eposta.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QObject;

namespace messaging {

// What the design library says of what it printed.
using core::TQlzPrintDataInfo;

class TDizaynBasimObj {
public:
    TDizaynBasimObj(QObject* PBasimYapi, bool PEPosta, TIcIslemTipi PEPostaIcIslemTipi);
    virtual ~TDizaynBasimObj();
    TDizaynBasimObj(const TDizaynBasimObj&) = delete;
    TDizaynBasimObj& operator=(const TDizaynBasimObj&) = delete;

    // Prints or mails; false when the print route printed nothing or a mail built for a recipient was not sent,
    // with the reason in LastError. A mail run with mail switched off or without recipients is true. With the
    // host's bridge and a print input set for the thread, the library receives the input first and tells what it
    // printed into printData last; otherwise printData stays as passed.
    bool Print();
    bool Print(TQlzPrintDataInfo& printData);

    // The thread's print input, which host code sets and every print of the thread hands to its library.
    static const core::PrintInputRef& PrintInput();
    static void SetPrintInput(core::PrintInputRef Input);
    const QString& LastError() const { return FLastError; }

    // Releases every design library the calling thread holds.
    static void DisposeDizaynDll();
    // Releases the thread's design library of that file name, when it holds one.
    static void DisposeDizaynDll(const QString& FileName);
    // Whether the calling thread holds the library of that file name.
    static bool DizaynDLLYuklu(const QString& FileName);
    void FreeBasimDLL();
    void LoadBasimDLL();
    const core::LibraryHandle& DizaynHandle() const { return FDizaynHandle; }

    template <typename Signature>
    const std::function<Signature>* GetProcFromDLL(const platform::Entry<Signature>& ProcName) const
    {
        return FDizaynHandle ? FDizaynHandle->Find(ProcName) : nullptr;
    }

    std::int32_t ModulId() const { return GetModulID(); }

    QObject* BasimYapi = nullptr;
    bool EPostaMi = false;
    TIcIslemTipi EPostaIcIslemTipi = TIcIslemTipi::icitNone;
    std::int32_t EPostaDizaynId = -1;
    TMailList AdrList;
    std::vector<TMailList> IrtibatList;
    TDisIslemTipi EPostaDisIslemTipi = TDisIslemTipi::disitNone;
    QString HTMLContent;
    QString EPostaKonu;
    bool OzelDizaynDesteklensin = true;
    bool GorselMi = false;
    bool AfterPrintDisposeDizaynDll = true;
    QString FileAttachmentNames;

protected:
    virtual std::int32_t GetModulID() const = 0;
    virtual QString GetDLLName() const = 0;
    virtual void EPostaHazirlik() = 0;
    virtual void BasimHazirlik() = 0;
    virtual void StandartEPosta() = 0;
    virtual void DizaynEPosta() = 0;
    // Prints through the library; false, with the reason in LastError, when nothing was printed.
    virtual bool DizaynBasim() = 0;

    void SetLastError(const QString& Reason) { FLastError = Reason; }
    // The reason for a print that the library could not do: it is not installed or lacks the export.
    QString NotPrintedReason(const char* ProcName) const;

private:
    void EPostaBilgileriniSifirla();
    bool DoEPostaOperations();
    bool DoBasimOperations();
    // One recipient's mail under the subject the preparation gave; Listed for an item of IrtibatList, whose design
    // is chosen afresh.
    bool PrepareAndSend(bool Listed, const QString& Konu);
    bool MailiGonder();

    core::LibraryHandle FDizaynHandle;
    QString FSendAsAttachment;
    QString FLastError;
};

// A folder of this process that only its user can enter, removed when the process ends: the files a mail
// carries are made there. Empty when none can be made.
QString MailWorkFolder();

// The name of the file that carries a mail's body: the subject with the characters a file name or an attachment
// list cannot hold turned to "_", tabs and line breaks removed, and ".html" after it, at most 255 bytes.
QString BodyFileName(const QString& Konu);

} // namespace messaging
