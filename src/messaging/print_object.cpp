/*
 * Takes one document through a design library, either to paper or to a mail. Print loads the
 * library, clears the mail state and follows one of two routes built on the subclass's hooks. The
 * mail route runs EPostaHazirlik once, then builds and sends a mail for each contact in
 * IrtibatList, or a single one to AdrList when that list is empty. Loaded libraries and the print
 * input belong to the thread, so objects on one thread share them, while the work folder serves
 * the whole process under a lock.
 */
#include "messaging/print_object.h"

#include "core/messages.h"
#include "core/profiler.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "messaging/mail_design.h"
#include "messaging/mime_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <mutex>

namespace messaging {

namespace {

constexpr core::Message DesignMailNote{core::Module::Vorelk, 2669};
constexpr core::Message RiskLimitExceeded{core::Module::Vorelk, 4708};
constexpr core::Message LibraryNotRead{core::Module::Vorelk, 9720};
constexpr core::Message LibraryLacksPrint{core::Module::Vorelk, 9721};
constexpr core::Message MailNotSent{core::Module::Vorelk, 9722};
constexpr core::Message DesignedMailNotMade{core::Module::Vorelk, 9723};
constexpr core::Message BodyFileNotWritten{core::Module::Vorelk, 9724};

// The design libraries this thread holds, by upper-case file name: a kept library answers only its own look-ups.
std::map<QString, core::LibraryHandle>& ThreadLibraries()
{
    // Each thread has its own map, so the look-ups need no lock and clearing one thread's map
    // leaves the entries of the others in place.
    thread_local std::map<QString, core::LibraryHandle> libraries;
    return libraries;
}

core::PrintInputRef& ThreadPrintInput()
{
    thread_local core::PrintInputRef input;
    return input;
}

} // namespace

QString MailWorkFolder()
{
    static std::mutex lock;
    // The static object keeps the directory until the process ends, when QTemporaryDir removes it;
    // a creation that failed is tried again on the next call.
    static std::unique_ptr<QTemporaryDir> folder;
    const std::lock_guard guard(lock);
    if (!folder || !folder->isValid())
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/palso-mail-XXXXXX"));
    return folder->isValid() ? folder->path() : QString();
}

QString BodyFileName(const QString& Konu)
{
    // "Teklif: A / B" first becomes "Teklif_ A _ B" and ends as "Teklif_ A_B.html". The ";" has to
    // go because MailiGonder joins the attachment paths with it.
    QString name = Konu.left(255);
    for (const QChar bad : QStringLiteral("\"*/:<>?\\|;"))
        name.replace(bad, QLatin1Char('_'));
    name.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    name.replace(QStringLiteral(" _ "), QStringLiteral("_"));
    const QString extension = QStringLiteral(".html");
    // The limit counts UTF-8 bytes, not characters: 200 letters of two bytes each are cut to 125,
    // since 250 bytes and the 5 of ".html" make 255.
    while (!name.isEmpty() && (name + extension).toUtf8().size() > 255) {
        name.chop(1);
        // Cutting the second half of a surrogate pair would leave the first half alone at the end,
        // which is no valid character, so it goes too.
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + extension;
}

TDizaynBasimObj::TDizaynBasimObj(QObject* PBasimYapi, bool PEPosta, TIcIslemTipi PEPostaIcIslemTipi)
    : BasimYapi(PBasimYapi), EPostaMi(PEPosta), EPostaIcIslemTipi(PEPostaIcIslemTipi)
{
    EPostaBilgileriniSifirla();
}

TDizaynBasimObj::~TDizaynBasimObj() = default;

void TDizaynBasimObj::DisposeDizaynDll()
{
    auto& libraries = ThreadLibraries();
    // Empties only the thread's map; an object that still has its own FDizaynHandle keeps it until
    // FreeBasimDLL resets it.
    for (auto& [name, handle] : libraries)
        core::FreeHelperDLL(handle);
    libraries.clear();
}

void TDizaynBasimObj::DisposeDizaynDll(const QString& FileName)
{
    auto& libraries = ThreadLibraries();
    const auto found = libraries.find(FileName.toUpper());
    if (found == libraries.end())
        return;
    core::FreeHelperDLL(found->second);
    libraries.erase(found);
}

bool TDizaynBasimObj::DizaynDLLYuklu(const QString& FileName)
{
    return ThreadLibraries().contains(FileName.toUpper());
}

void TDizaynBasimObj::LoadBasimDLL()
{
    auto& libraries = ThreadLibraries();
    const QString key = GetDLLName().toUpper();
    auto found = libraries.find(key);
    // Only the first load of a name on a thread reaches LoadDLL; later ones, from this object or
    // another, take the entry already in the map.
    if (found == libraries.end()) {
        const core::TBasisClass* session = core::CurrentSession();
        found = libraries.emplace(key, core::LoadDLL((session ? session->Prog_Dir() : QString()) + GetDLLName())).first;
    }
    FDizaynHandle = found->second;
}

void TDizaynBasimObj::FreeBasimDLL()
{
    DisposeDizaynDll(GetDLLName());
    FDizaynHandle.reset();
}

QString TDizaynBasimObj::NotPrintedReason(const char* ProcName) const
{
    // The null handle is what tells the two reasons apart, so this has to be asked before
    // FreeBasimDLL resets FDizaynHandle.
    if (!FDizaynHandle)
        return core::MesajGetir(LibraryNotRead).arg(GetDLLName());
    return core::MesajGetir(LibraryLacksPrint).arg(GetDLLName(), QString::fromUtf8(ProcName));
}

bool TDizaynBasimObj::Print()
{
    TQlzPrintDataInfo printData;
    return Print(printData);
}

const core::PrintInputRef& TDizaynBasimObj::PrintInput()
{
    return ThreadPrintInput();
}

void TDizaynBasimObj::SetPrintInput(core::PrintInputRef Input)
{
    ThreadPrintInput() = std::move(Input);
}

bool TDizaynBasimObj::Print(TQlzPrintDataInfo& printData)
{
    FLastError.clear();
    LoadBasimDLL();
    core::ProfilerHit(QStringLiteral("Dizayn.Basim.Print.BasimDLLYuklendi"));
    const bool exchange = core::BridgeGlobalVarMi() && PrintInput();
    bool done = false;
    try {
        if (exchange)
            if (const auto* input = GetProcFromDLL(core::SetQlzPrintInputDataEntry))
                (*input)(PrintInput());
        // Subject, contacts and body set before Print are lost here, so a subclass fills them in
        // EPostaHazirlik. FileAttachmentNames and the public flags are not reset and can be set
        // beforehand.
        EPostaBilgileriniSifirla();
        done = EPostaMi ? DoEPostaOperations() : DoBasimOperations();
        if (exchange)
            if (const auto* info = GetProcFromDLL(core::GetQlzPrintDataInfoEntry)) {
                // Filled apart and copied afterwards, so a call that throws halfway leaves the
                // caller's printData untouched.
                TQlzPrintDataInfo printed;
                (*info)(printed);
                printData = printed;
            }
    } catch (...) {
        // FreeBasimDLL resets the member, so this copy keeps the handle available for
        // RaiseDLLException.
        const core::LibraryHandle handle = FDizaynHandle;
        if (AfterPrintDisposeDizaynDll)
            FreeBasimDLL();
        core::RaiseDLLException(std::current_exception(), handle);
    }
    if (AfterPrintDisposeDizaynDll)
        FreeBasimDLL();
    return done;
}

void TDizaynBasimObj::EPostaBilgileriniSifirla()
{
    EPostaDisIslemTipi = TDisIslemTipi::disitNone;
    AdrList = TMailList();
    EPostaDizaynId = -1;
    HTMLContent.clear();
    EPostaKonu.clear();
    IrtibatList.clear();
}

bool TDizaynBasimObj::DoBasimOperations()
{
    BasimHazirlik();
    return DizaynBasim();
}

bool TDizaynBasimObj::DoEPostaOperations()
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || session->EPosta_Uygulamasi() != QLatin1Char('E'))
        return true;
    core::ProfilerHit(QStringLiteral("Dizayn.Basim.EPostaOperations.EPostaHazirlik"));
    EPostaHazirlik();
    const QString subject = EPostaKonu;
    if (IrtibatList.empty())
        return PrepareAndSend(false, subject);
    bool allSent = true;
    // The loop runs over a copy because the hooks called for each contact can change IrtibatList,
    // which would invalidate its iterators.
    const std::vector<TMailList> contacts = IrtibatList;
    for (const TMailList& contact : contacts) {
        AdrList = contact;
        // The call stands left of && so that it runs even after a failure: when the second of
        // three contacts fails, the third still gets its mail and the result is false.
        allSent = PrepareAndSend(true, subject) && allSent;
    }
    return allSent;
}

// One recipient's mail: the designed body when the recipient's design file asks for one for this kind (or the
// personnel line, which always designs), else the standard body. Each recipient starts from the prepared subject,
// without a body and without a body file, so nothing of the one before reaches it.
bool TDizaynBasimObj::PrepareAndSend(bool Listed, const QString& Konu)
{
    EPostaKonu = Konu;
    FSendAsAttachment.clear();
    HTMLContent.clear();
    const core::TBasisClass* session = core::CurrentSession();
    const bool personnel = session && session->VorelkPrg() == core::TVorelkProgram::npPersonel;
    IXMLMODULType modul;
    EPostaDizaynModulBul(EPostaDisIslemTipi, AdrList.DizaynBilgileri, modul);
    const bool designed = (modul && modul->EPOSTADIZAYN() == QLatin1String("E") && OzelDizaynDesteklensin) || personnel;
    if (designed) {
        // A single mail keeps a design that EPostaHazirlik chose; a listed contact must not
        // inherit the one picked for the contact before.
        if (Listed || EPostaDizaynId == -1)
            EPostaDizaynId = EPostaDizaynSec(ModulId(), modul);
        // No design chosen (cancelled, or a name that is gone, which the choice said): this recipient gets nothing.
        if (EPostaDizaynId == -1)
            return true;
        if (!personnel && modul)
            FSendAsAttachment = modul->EKOLARAKGONDERILSIN();
        BasimHazirlik();
        DizaynEPosta();
        // An empty body for a recipient with an address is a failure here, because MailiGonder
        // would pass it over as nothing to send and return true.
        if (HTMLContent.isEmpty() && !AdrList.ToAdr.trimmed().isEmpty()) {
            FLastError = core::MesajGetir(DesignedMailNotMade).arg(AdrList.ToAdr, GetDLLName());
            return false;
        }
    } else {
        StandartEPosta();
    }
    const bool sent = MailiGonder();
    core::ProfilerHit(QStringLiteral("Dizayn.Basim.EPostaOperations.MailGonderildi"));
    return sent;
}

bool TDizaynBasimObj::MailiGonder()
{
    if (AdrList.ToAdr.trimmed().isEmpty() || HTMLContent.isEmpty())
        return true;
    if (EPostaIcIslemTipi == TIcIslemTipi::icitRiskLimitiAsildi)
        EPostaKonu += QStringLiteral(" - ") + core::MesajGetir(RiskLimitExceeded);
    const QString attachments = AdrList.DosyaEkOlarakGonderilsin ? FileAttachmentNames : QString();
    bool sent = false;
    // With GorselMi set, HTMLContent is not markup but the path of the file to send.
    if (FSendAsAttachment.trimmed() == QLatin1String("E") || GorselMi) {
        QString file = HTMLContent;
        if (!GorselMi) {
            const QString folder = MailWorkFolder();
            file = folder.isEmpty() ? QString() : QDir(folder).filePath(BodyFileName(EPostaKonu));
            // The stream belongs to this block, so it is closed and its data flushed before the
            // sender gets the path.
            QFile out(file);
            if (file.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                out.write(EncodePage(HTMLContent).bytes) < 0) {
                FLastError = core::MesajGetir(BodyFileNotWritten).arg(file);
                return false;
            }
        }
        // The body file comes first in the attachment list, and the mail's own text is just the
        // subject and a note.
        sent = EPostaGonderDLL(AdrList.ToAdr, AdrList.CCAdr, EPostaKonu,
                               attachments.isEmpty() ? file : file + QLatin1Char(';') + attachments,
                               EPostaKonu + QStringLiteral("\r\n") + core::MesajGetir(DesignMailNote), true, true, -1);
        // The file goes whether or not the sending worked; with GorselMi this is the file
        // HTMLContent names.
        QFile::remove(file);
    } else {
        sent = EPostaGonderDLL(AdrList.ToAdr, AdrList.CCAdr, EPostaKonu, attachments, HTMLContent, true, true, -1);
    }
    if (!sent)
        FLastError = core::MesajGetir(MailNotSent).arg(AdrList.ToAdr);
    return sent;
}

} // namespace messaging
