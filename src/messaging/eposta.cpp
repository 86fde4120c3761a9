/*
 * Finds out who a mail or SMS goes to and hands the message to a helper library. Recipients come
 * from a customer's contact rows or from the users registered for an internal event. Both send
 * functions check the session's switch, pass the addresses through IletisimIzniKontrolEt and give
 * only the permitted ones to the library. A mail uses the library held in BulkHandle while a bulk
 * session is open and otherwise loads and frees its own; an SMS loads and frees its library on
 * each send.
 */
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
#include "data/query_text.h"
#include "erp/erp_session.h"
#include "messaging/consent.h"
#include "messaging/mail_settings.h"

#include <QApplication>
#include <QCursor>
#include <array>
#include <mutex>

namespace messaging {

namespace {

constexpr core::Message SenderWithoutAddress{core::Module::Vorelk, 1906};
constexpr core::Message RecipientsInhibited{core::Module::Vorelk, 6232};
constexpr int SenderNameLength = 200;
// The business-unit code a mail names outside the product line that has business units.
constexpr std::int32_t NoBusinessUnit = -1;

// The library held by a bulk session; one for the whole module, whichever thread opened it.
std::mutex& BulkLock()
{
    static std::mutex lock;
    return lock;
}

// To be touched only while BulkLock is held. The functions below copy, swap or replace the handle
// under the lock and call into the library after releasing it, so one send does not block another
// here.
core::LibraryHandle& BulkHandle()
{
    static core::LibraryHandle handle;
    return handle;
}

QString LibraryPath()
{
    core::TBasisClass* session = core::CurrentSession();
    // No separator is added, so OrtakProgDir has to end with one. Without a session the path is
    // the bare library name.
    return (session ? session->OrtakProgDir() : QString()) + core::EPostaLibrary;
}

// Shows the wait cursor for the lifetime of the object, on an exception too. Without a
// QApplication there is no cursor to change; active_ remembers that, so that each restore matches
// one set on Qt's cursor stack.
class HourGlass {
public:
    HourGlass() : active_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (active_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~HourGlass()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time and take off an override that belongs to
    // someone else.
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;

private:
    bool active_;
};

// The message as the libraries take it: control characters below a line feed become blanks.
QString WithoutLowControls(QString text)
{
    for (QChar& c : text)
        if (c.unicode() < 10)
            c = QLatin1Char(' ');
    return text;
}

// The business unit a mail is sent for: the ERP session's on the product line that has business units.
std::int32_t BusinessUnitCode(const core::TBasisClass& session)
{
    if (session.VorelkPrg() != core::TVorelkProgram::npProf)
        return NoBusinessUnit;
    const erp::TG_VClass* gv = erp::CurrentGV();
    // On this product line the ERP session may still be absent, and then the code is -1 as well.
    return gv ? gv->Isletme_Kodu() : NoBusinessUnit;
}

// The session's record-scope condition; every row without a session.
QString RecordScope()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->WhereXValue() : QStringLiteral("1 = 1");
}

} // namespace

void MailListTemizle(TMailList& List)
{
    List = TMailList{};
}

QString DisIslemKodu(TDisIslemTipi kind)
{
    // Indexed by the enumerator's position, so the order must follow TDisIslemTipi and a new kind
    // needs its code at the same place: disitExtre is at position 10 and gives "J". disitHepsi and
    // disitNone have an empty code.
    static const std::array<const char*, 18> codes{"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                   "",  "J", "K", "L", "M", "N", "O", "P", ""};
    return QString::fromLatin1(codes[static_cast<size_t>(kind)]);
}

QString IcIslemKodu(TIcIslemTipi kind)
{
    // Follows the order of TIcIslemTipi by position. A code cannot be turned back into its event,
    // because A to G stand twice: positions 0 and 17 both give "A". icitNone has an empty code.
    static const std::array<const char*, 35> codes{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
                                                   "M", "N", "P", "Q", "R", "A", "B", "C", "D", "E", "F", "G",
                                                   "S", "",  "4", "2", "V", "Z", "1", "3", "5", "6", "7"};
    return QString::fromLatin1(codes[static_cast<size_t>(kind)]);
}

QString EvrakEkDosyalari(const QString& Kod, const QString& TabloTipi)
{
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT DOSYAADI FROM TBLEVRAK WHERE KOD = {code} AND TABLOTIPI = {kind}",
                           {{"code", core::Trnk(Kod)}, {"kind", core::Trnk(TabloTipi)}}));
    QStringList files;
    // Double quotes are taken out of the stored names, so a quoted path joins the list as the bare
    // path.
    for (; !query.Eof(); query.Next())
        files << query.FieldByName(QStringLiteral("DOSYAADI")).AsString().remove(QLatin1Char('"'));
    return files.join(QLatin1Char(';'));
}

void KullaniciListesiCevir(const QString& Text, QStringList* List, bool Cevir, bool Telefon, QString& Sonuc)
{
    Sonuc.clear();
    // Empty parts vanish here, so "3;;5" yields 3 and 5. A part of blanks stays and raises below
    // when it is to be converted.
    const QStringList items = Text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString value = items.at(i);
        if (Cevir) {
            bool number = false;
            const int user = items.at(i).trimmed().toInt(&number);
            if (!number)
                throw platform::Exception(QStringLiteral("'%1' is not a valid integer value").arg(items.at(i)));
            // Starts empty for each user; an unknown number leaves it so and yields an empty value
            // instead of the previous user's.
            TMailList found;
            KullaniciBilgisiGetir(user, found);
            value = Telefon ? found.PhoneNumber : found.ToAdr;
        }
        // With a List, empty values are added too and Sonuc stays empty.
        if (List) {
            *List << value;
            continue;
        }
        // For users 1;2;3, a missing address of user 2 gives "A;C", but a missing one of user 3
        // gives "A;B;", since the separator was already written. Phone numbers are not skipped: a
        // missing second one gives "A;;C". Readers of Sonuc must expect empty parts.
        const bool last = i == items.size() - 1;
        if (Cevir && !Telefon && value.isEmpty() && !last)
            continue;
        Sonuc += value;
        if (!last)
            Sonuc += QLatin1Char(';');
    }
}

namespace {

// The contacts of a customer for a kind: those of the kind's letter, those of every kind ('Z') and, for mail,
// those whose design names the kind.
data::TXQuery& ContactRows(data::TXQuery& query, const QString& CariKod, TDisIslemTipi kind, const QString& AlanAdi)
{
    // Any other AlanAdi selects the SMS column. The column name is one of two constants because it
    // enters the statement unquoted.
    const bool mail = AlanAdi.compare(QLatin1String("IslemTipi"), Qt::CaseInsensitive) == 0;
    const QString column = mail ? QStringLiteral("ISLEMTIPI") : QStringLiteral("SMSISLEMTIPI");
    // The letter is searched inside the column, so "C" finds a contact stored with "ACF". An empty
    // code makes the pattern "%%", which matches every active contact whose column is not null.
    // The order by INCKEYNO decides which contact counts as the first.
    const QString code = DisIslemKodu(kind);
    query.RecSQL(core::Sql(
        mail ? "SELECT * FROM TBLCARIEMAIL WHERE CARI_KOD = {customer} AND AKTIF = 1 AND (({column} LIKE {kind}) "
               "OR ({column} = 'Z') OR (DIZAYNBILGILERI LIKE {design})) ORDER BY INCKEYNO"
             : "SELECT * FROM TBLCARIEMAIL WHERE CARI_KOD = {customer} AND AKTIF = 1 AND (({column} LIKE {kind}) "
               "OR ({column} = 'Z')) ORDER BY INCKEYNO",
        {{"customer", core::Trnk(CariKod)},
         {"column", column},
         {"kind", core::Trnk(QLatin1Char('%') + code + QLatin1Char('%'))},
         {"design", core::Trnk(QStringLiteral("%<TIP>") + code + QStringLiteral("</TIP>%"))}}));
    return query;
}

// The query must stand on a row. ToName and DosyaEkOlarakGonderilsin keep their defaults; the list
// function sets the latter itself.
TMailList ContactOf(const data::TXQuery& query)
{
    TMailList contact;
    contact.ToAdr = query.FieldByName(QStringLiteral("EMAIL")).AsString().trimmed();
    contact.CCAdr = query.FieldByName(QStringLiteral("CCMAIL")).AsString().trimmed();
    contact.PhoneNumber = query.FieldByName(QStringLiteral("CEPTEL")).AsString().trimmed();
    contact.AuthorizedPerson = query.FieldByName(QStringLiteral("YETKILIKISI")).AsString().trimmed();
    contact.DizaynBilgileri = query.FieldByName(QStringLiteral("DIZAYNBILGILERI")).AsString();
    return contact;
}

} // namespace

void CariMailListesiGetir(const QString& CariKod, TDisIslemTipi DisIslemTipi, const QString& AlanAdi, TMailList& List)
{
    // Cleared first, so a customer without a matching contact gives an empty List and not the
    // previous content.
    MailListTemizle(List);
    data::TXQuery query;
    if (!ContactRows(query, CariKod, DisIslemTipi, AlanAdi).Eof())
        List = ContactOf(query);
}

QString CariIsmi(const QString& CariKod)
{
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT CARI_ISIM FROM CASABIT{noLock} WHERE CARI_KOD = {code}",
                           {{"noLock", data::NoLockHint()}, {"code", core::Trnk(CariKod)}}));
    return query.Eof() ? QString() : query.FieldByName(QStringLiteral("CARI_ISIM")).AsString();
}

std::unique_ptr<std::vector<TMailList>> CariIrtibatListesiGetir(const QString& CariKod, TDisIslemTipi DisIslemTipi,
                                                                const QString& AlanAdi)
{
    const core::TBasisClass* session = core::CurrentSession();
    // A null result means that mail is off or there is no session; a customer without contacts
    // gives an empty vector instead.
    if (!session || session->EPosta_Uygulamasi() != QLatin1Char('E'))
        return nullptr;
    auto contacts = std::make_unique<std::vector<TMailList>>();
    const QString code = DisIslemKodu(DisIslemTipi);
    data::TXQuery query;
    for (ContactRows(query, CariKod, DisIslemTipi, AlanAdi); !query.Eof(); query.Next()) {
        TMailList contact = ContactOf(query);
        // The test for an empty code is needed because contains is true for an empty string, which
        // would mark every contact of such a kind for attachments.
        contact.DosyaEkOlarakGonderilsin =
            !code.isEmpty() && query.FieldByName(QStringLiteral("EKDOSYAISLEMTIPI")).AsString().contains(code);
        contacts->push_back(std::move(contact));
    }
    return contacts;
}

void KullaniciMailListesiGetir(TIcIslemTipi IcIslemTipi, TMailList& List)
{
    MailListTemizle(List);
    data::TXQuery query;
    query.RecSQL(core::Sql("SELECT EMAILKULID, CCMAILKULID, SMSKULID FROM TBLKULEMAIL WHERE ISLEMTIPI = {event}",
                           {{"event", core::Trnk(IcIslemKodu(IcIslemTipi))}}));
    if (query.Eof())
        return;
    // The columns hold user numbers, resolved here to addresses and, for SMSKULID, to mobile
    // numbers. An entry that is not a number raises, with the fields before it already filled.
    KullaniciListesiCevir(query.FieldByName(QStringLiteral("EMAILKULID")).AsString(), nullptr, true, false, List.ToAdr);
    KullaniciListesiCevir(query.FieldByName(QStringLiteral("CCMAILKULID")).AsString(), nullptr, true, false,
                          List.CCAdr);
    KullaniciListesiCevir(query.FieldByName(QStringLiteral("SMSKULID")).AsString(), nullptr, true, true,
                          List.PhoneNumber);
}

void KullaniciBilgisiGetir(std::int32_t KullaniciNo, TMailList& List)
{
    data::TXQuery query;
    query.RecSQL(
        core::Sql("SELECT EMAIL, CEPTEL, ISIM_SOYAD FROM TBLKULLANP{noLock} WHERE {scope} AND KULLANICI_NO = {user}",
                  {{"noLock", data::NoLockHint()}, {"scope", RecordScope()}, {"user", QString::number(KullaniciNo)}}));
    // An unknown user leaves List untouched, so a caller has to pass an empty one to notice.
    if (query.Eof())
        return;
    List.ToAdr = query.FieldByName(QStringLiteral("EMAIL")).AsString().trimmed();
    List.PhoneNumber = query.FieldByName(QStringLiteral("CEPTEL")).AsString().trimmed();
    // Users have no copy address; one left from an earlier use of List is removed.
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
    // In debug mode the configured sender stands in. Otherwise the warning only informs, and the
    // send goes on with an empty sender address.
    if (senderAddress.isEmpty()) {
        if (core::IsDebugMode())
            senderAddress = ReadMailSettings().debugSender;
        else
            core::ShowVorelkMesaj(core::MesajGetir(SenderWithoutAddress), core::MessageKind::Warning);
    }
    const QString path = LibraryPath();

    TKvkkIzinArr allowed;
    // The sender must be settled before this call, because the filter writes it into the log row
    // of each inhibited address.
    IletisimIzniKontrolEt(0, Kime, Bilgi, senderAddress, Konu, Dosyalar, allowed);
    if (!allowed[2].isEmpty())
        core::ShowVorelkMesaj(core::MesajGetir(RecipientsInhibited).arg(QStringLiteral("e-posta")) +
                                  QStringLiteral("\r\n") + allowed[2],
                              core::MessageKind::Warning);
    // Permitted copy addresses alone do not make a mail. The test follows the warning, so the user
    // still learns who was inhibited.
    if (allowed[0].isEmpty())
        return false;

    const HourGlass cursor;
    core::LibraryHandle library;
    {
        const std::lock_guard guard(BulkLock());
        library = BulkHandle();
    }
    // Only a library loaded by this call is freed by it; a bulk session's library has to stay
    // loaded for the next send and for the outcomes shown at closing.
    const bool own = !library;
    if (own)
        library = core::LoadDLL(path);
    // RaiseWarning must not return, since the empty handle would be dereferenced below.
    if (!library)
        core::RaiseWarning(path + QStringLiteral(" dosyası okunamadı"));
    bool sent = false;
    // A failing call must not leave the library loaded, so it is freed before the exception goes
    // on to the caller.
    try {
        // A library without the entry gives false and no message. The entry takes the copy
        // addresses before the recipients, so allowed[1] precedes allowed[0].
        if (const auto* send = library->Find(core::EPostaGonderEntry))
            sent = core::CallDLLEntry(library, *send, core::GetDataGlobal(), HtmlSupport, WriteToLog,
                                      BusinessUnitCode(*session), WithoutLowControls(Mesaj), Dosyalar, Konu, allowed[1],
                                      allowed[0], senderName, senderAddress);
    } catch (...) {
        if (own)
            core::FreeHelperDLL(library);
        throw;
    }
    if (own)
        core::FreeHelperDLL(library);
    return sent;
}

bool SMSGonderDLL(const QString& Telefonlar, const QString& Mesaj, const QString& BelgeNo, const QString& CariKod,
                  const QString& AliciAdi, std::uint8_t Tip)
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session || !session->VorelkSMSAcik() || Telefonlar.trimmed().isEmpty())
        return false;
    const QString path = session->OrtakProgDir() + core::VrnSMSLibrary;
    TKvkkIzinArr allowed;
    // Sender, subject and files stay empty because the filter uses them only for the mail log,
    // which it does not write for SMS.
    IletisimIzniKontrolEt(1, Telefonlar, QString(), QString(), QString(), QString(), allowed);
    if (!allowed[2].isEmpty())
        core::ShowVorelkMesaj(core::MesajGetir(RecipientsInhibited).arg(QStringLiteral("SMS")) +
                                  QStringLiteral("\r\n") + allowed[2],
                              core::MessageKind::Warning);
    if (allowed[0].isEmpty())
        return false;
    const HourGlass cursor;
    // Loaded anew for each SMS; the bulk session holds the mail library only.
    const core::LibraryHandle library = core::LoadDLL(path);
    if (!library)
        core::RaiseWarning(path + QStringLiteral(" dosyası okunamadı"));
    bool sent = false;
    try {
        if (const auto* send = library->Find(core::SendSMSEntry))
            sent = core::CallDLLEntry(library, *send, core::GetDataGlobal(), allowed[0], WithoutLowControls(Mesaj),
                                      BelgeNo, CariKod, AliciAdi, Tip);
    } catch (...) {
        core::FreeHelperDLL(library);
        throw;
    }
    core::FreeHelperDLL(library);
    return sent;
}

void EPostaOturumAc()
{
    // Loaded before the lock is taken, so other senders do not wait for it. If the handle comes
    // back empty, later sends find no bulk library and load their own.
    core::LibraryHandle library = core::LoadDLL(LibraryPath());
    const std::lock_guard guard(BulkLock());
    BulkHandle() = std::move(library);
}

void EPostaOturumKapat()
{
    core::LibraryHandle library;
    {
        const std::lock_guard guard(BulkLock());
        // Emptying the shared handle first means that a send starting now loads its own library,
        // and that a second close finds nothing to do.
        library.swap(BulkHandle());
    }
    if (!library)
        return;
    // The outcomes come from the library itself, so they have to be shown before it is freed. The
    // lock is already released while the entry runs.
    if (const auto* show = library->Find(core::EPostaSonucGosterEntry))
        core::CallDLLEntry(library, *show);
    core::FreeHelperDLL(library);
}

} // namespace messaging
