// The module's road to mail: who a user is for a mail, and one mail sent through the family's "EPosta.DLL"
// after the consent filter, alone or within a bulk session that keeps the library loaded.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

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

// The document kinds of a customer's mail, in their stored order; DisIslemKodu gives each one's letter.
enum class TDisIslemTipi {
    disitSiparis,
    disitIrsaliye,
    disitFatura,
    disitMektup,
    disitAcikHesap,
    disitCSAlVer,
    disitKarsCek,
    disitGenDekont,
    disitKasaTahTed,
    disitHepsi,
    disitExtre,
    disitCariHvl,
    disitVTemMek,
    disitTalep,
    disitTeklif,
    disitDAT,
    disitAmbar,
    disitNone
};
QString DisIslemKodu(TDisIslemTipi kind);

// The internal events that notify users, in their stored order; IcIslemKodu gives each one's code.
enum class TIcIslemTipi {
    icitKarsiliksizCek,
    icitRiskLimitiAsildi,
    icitBakiyeDusme,
    icitHareketIptal,
    icitSubeAcma,
    icitDepoTanimlama,
    icitYevmiyeKebirBasimi,
    icitFaturaIptal,
    icitCekSenetIptal,
    icitRiskLimitiDegisti,
    icitYevmiyeFisIptali,
    icitBnkTersIslem,
    icitBnkFaizDeg,
    icitBnkTemMek,
    icitTalepIptal,
    icitTeklifIptal,
    icitKasaIptal,
    icitYeniAyaPalso,
    icitGecmisAyaDonus,
    icitPersonelKayit,
    icitUcrDegisti,
    icitTarihKilitAcildi,
    icitPersonelIseGiris,
    icitPersonelIstenCikis,
    icitPersonelBordro,
    icitNone,
    icitBkmTalepKayit,
    icitBkmEmirDurumKapandi,
    icitTarihKilit,
    icitBnkHavaleIptal,
    icitBkmEmirAcildi,
    icitBkmEmirSilindi,
    icitBkmTalepOnayRed,
    icitBkmTalepSilindi,
    icitDekontSilindi
};
QString IcIslemKodu(TIcIslemTipi kind);

// The files filed for a record, ';'-separated; empty when there are none.
QString EvrakEkDosyalari(const QString& Kod, const QString& TabloTipi);
// A ';'-separated list of user numbers as it is (Cevir false) or as their addresses or mobile numbers; with a
// List the results are added to it, else joined into Sonuc. A number that is not one raises.
void KullaniciListesiCevir(const QString& Text, QStringList* List, bool Cevir, bool Telefon, QString& Sonuc);
// The first contact of a customer for a kind; AlanAdi "IslemTipi" for mail, "SMSIslemTipi" for SMS.
void CariMailListesiGetir(const QString& CariKod, TDisIslemTipi DisIslemTipi, const QString& AlanAdi, TMailList& List);
// The name of a customer (CASABIT); empty when there is no such customer.
QString CariIsmi(const QString& CariKod);
// Every contact of a customer for a kind; nothing while mail is off for the company.
std::unique_ptr<std::vector<TMailList>> CariIrtibatListesiGetir(const QString& CariKod, TDisIslemTipi DisIslemTipi,
                                                                const QString& AlanAdi);
// The users registered for an internal event.
void KullaniciMailListesiGetir(TIcIslemTipi IcIslemTipi, TMailList& List);

// A user's address, mobile number and name (TBLKULLANP, within the session's record scope); the other fields stay.
void KullaniciBilgisiGetir(std::int32_t KullaniciNo, TMailList& List);

// Sends one mail: false unless mail is on for the session, Kime is not empty, a recipient passes the consent
// filter and the library's server accepted the message. KullaniciNo -1 is the session user, the sender.
bool EPostaGonderDLL(const QString& Kime, const QString& Bilgi, const QString& Konu, const QString& Dosyalar,
                     const QString& Mesaj, bool WriteToLog, bool HtmlSupport, std::int32_t KullaniciNo);

// A bulk session: the sends between them neither load nor release the library; closing shows their outcomes.
void EPostaOturumAc();
void EPostaOturumKapat();

// Sends one SMS through "VrnSMS.DLL" after the consent filter; false unless SMS is on and a number passes.
bool SMSGonderDLL(const QString& Telefonlar, const QString& Mesaj, const QString& BelgeNo, const QString& CariKod,
                  const QString& AliciAdi, std::uint8_t Tip);

} // namespace messaging
