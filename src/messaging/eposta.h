// The module's road to mail: who a user is for a mail, and one mail sent through the family's "EPosta.DLL"
// after the consent filter, alone or within a bulk session that keeps the library loaded.
#pragma once

#include <QString>
#include <cstdint>

namespace messaging {

// The recipients of one mail or SMS.
struct TMailList {
    QString ToAdr;       // ';'-separated recipients
    QString CCAdr;       // ';'-separated copy addresses
    QString PhoneNumber; // mobile number(s) for SMS
    QString AuthorizedPerson;
    QString ToName;
    QString DizaynBilgileri;
    bool DosyaEkOlarakGonderilsin = false;
};

void MailListTemizle(TMailList& List);

// A user's address, mobile number and name (TBLKULLANP); the other fields stay.
void KullaniciBilgisiGetir(std::int32_t KullaniciNo, TMailList& List);

// Sends one mail: false unless mail is on for the session, Kime is not empty, a recipient passes the consent
// filter and the library's server accepted the message. KullaniciNo -1 is the session user, the sender.
bool EPostaGonderDLL(const QString& Kime, const QString& Bilgi, const QString& Konu, const QString& Dosyalar,
                     const QString& Mesaj, bool WriteToLog, bool HtmlSupport, std::int32_t KullaniciNo);

// A bulk session: the sends between them neither load nor release the library; closing shows their outcomes.
void EPostaOturumAc();
void EPostaOturumKapat();

} // namespace messaging
