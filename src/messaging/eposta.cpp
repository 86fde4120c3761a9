#include "messaging/eposta.h"

#include "core/debug_log.h"
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "messaging/consent.h"
#include "messaging/mail_settings.h"

#include <QApplication>
#include <QCursor>
#include <mutex>

namespace messaging {

namespace {

constexpr core::Message SenderWithoutAddress{core::Module::Vorelk, 1906};
constexpr core::Message RecipientsInhibited{core::Module::Vorelk, 6232};
constexpr int SenderNameLength = 200;

// The library held by a bulk session; one for the whole module, whichever thread opened it.
std::mutex& BulkLock()
{
    static std::mutex lock;
    return lock;
}

core::LibraryHandle& BulkHandle()
{
    static core::LibraryHandle handle;
    return handle;
}

QString LibraryPath()
{
    core::TBasisClass* session = core::CurrentSession();
    return (session ? session->OrtakProgDir() : QString()) + core::EPostaLibrary;
}

class HourGlass {
public:
    HourGlass()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), active_ = true;
    }
    ~HourGlass()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
    }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

private:
    bool active_ = false;
};

// The message as the library takes it: control characters below a line feed become blanks.
QString WithoutLowControls(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 10)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

void MailListTemizle(TMailList& List)
{
    List = TMailList{};
}

void KullaniciBilgisiGetir(std::int32_t KullaniciNo, TMailList& List)
{
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT EMAIL, CEPTEL, ISIM_SOYAD FROM TBLKULLANP WHERE KULLANICI_NO = {user}",
                           {{"user", QString::number(KullaniciNo)}}));
    if (query.Eof())
        return;
    List.ToAdr = query.FieldByName(QStringLiteral("EMAIL")).AsString().trimmed();
    List.PhoneNumber = query.FieldByName(QStringLiteral("CEPTEL")).AsString().trimmed();
    List.CCAdr.clear();
    List.ToName = query.FieldByName(QStringLiteral("ISIM_SOYAD")).AsString().trimmed();
}

bool EPostaGonderDLL(const QString& Kime, const QString& Bilgi, const QString& Konu, const QString& Dosyalar,
                     const QString& Mesaj, bool WriteToLog, bool HtmlSupport, std::int32_t KullaniciNo)
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session || session->EPosta_Uygulamasi() != QLatin1Char('E') || Kime.trimmed().isEmpty())
        return false;
    TMailList sender;
    KullaniciBilgisiGetir(KullaniciNo == -1 ? session->Vorelk_User() : KullaniciNo, sender);
    const QString senderName = sender.ToName.left(SenderNameLength);
    QString senderAddress = sender.ToAdr;
    if (senderAddress.isEmpty()) {
        if (core::IsDebugMode())
            senderAddress = ReadMailSettings().debugSender;
        else
            core::ShowVorelkMesaj(core::MesajGetir(SenderWithoutAddress), core::MessageKind::Warning);
    }
    const QString path = LibraryPath();

    TKvkkIzinArr allowed;
    IletisimIzniKontrolEt(0, Kime, Bilgi, senderAddress, Konu, Dosyalar, allowed);
    if (!allowed[2].isEmpty())
        core::ShowVorelkMesaj(core::MesajGetir(RecipientsInhibited).arg(QStringLiteral("e-posta")) +
                                  QStringLiteral("\r\n") + allowed[2],
                              core::MessageKind::Warning);
    if (allowed[0].isEmpty())
        return false;

    const HourGlass cursor;
    core::LibraryHandle library;
    {
        const std::lock_guard guard(BulkLock());
        library = BulkHandle();
    }
    const bool own = !library;
    if (own)
        library = core::LoadDLL(path);
    if (!library)
        core::RaiseWarning(path + QStringLiteral(" dosyası okunamadı"));
    bool sent = false;
    try {
        if (const auto* send = library->Find(core::EPostaGonderEntry))
            sent = core::CallDLLEntry(library, *send, core::GetDataGlobal(), HtmlSupport, WriteToLog, -1,
                                      WithoutLowControls(Mesaj), Dosyalar, Konu, allowed[1], allowed[0], senderName,
                                      senderAddress);
    } catch (...) {
        if (own)
            core::FreeHelperDLL(library);
        throw;
    }
    if (own)
        core::FreeHelperDLL(library);
    return sent;
}

void EPostaOturumAc()
{
    core::LibraryHandle library = core::LoadDLL(LibraryPath());
    const std::lock_guard guard(BulkLock());
    BulkHandle() = std::move(library);
}

void EPostaOturumKapat()
{
    core::LibraryHandle library;
    {
        const std::lock_guard guard(BulkLock());
        library.swap(BulkHandle());
    }
    if (!library)
        return;
    if (const auto* show = library->Find(core::EPostaSonucGosterEntry))
        core::CallDLLEntry(library, *show);
    core::FreeHelperDLL(library);
}

} // namespace messaging
