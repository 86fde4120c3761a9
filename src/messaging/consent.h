// The communication-consent filter: before a commercial mail or SMS leaves, every recipient must be allowed by
// the company's consent table while its personal-data settings ask for it. One refusing row inhibits an address
// whatever other rows say; an address without a row in force passes unless a consent row is mandatory.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

namespace messaging {

enum class TKontrolTipi {
    tipEposta, // e-mail addresses, consent kind "E"
    tipSMS     // phone numbers, consent kind "T"
};

// [0] the permitted recipients, [1] the permitted copy addresses, [2] the inhibited ones when warnings are on.
using TKvkkIzinArr = std::array<QString, 3>;

class TIletisimIzinKontrol {
public:
    TIletisimIzinKontrol(TKontrolTipi pKontrolTipi, const QString& Adres, const QString& CCAdres,
                         bool IzinKaydiZorunlu);

    // Reads the consent rows in force today, then sorts the recipients.
    void GetKontrolSonuc();

    QString NewAdressStr() const { return FNewAdressStr; }
    QString NewCCAdressStr() const { return FNewCCAdressStr; }
    const QStringList& InhibitedAdressList() const { return FInhibitedAdressList; }
    const QStringList& InhibitedCCAdressList() const { return FInhibitedCCAdressList; }
    // Inhibited recipients, then inhibited copy recipients.
    QStringList GlobalInhibitedAdressList() const { return FInhibitedAdressList + FInhibitedCCAdressList; }

    // The consent of one key: 1 permitted, 0 inhibited; for callers that read the rows themselves.
    void AddConsentRow(const QString& addresses, const QString& state);
    void AdresleriAyir();

private:
    void IzinleriOku();

    TKontrolTipi FKontrolTipi;
    bool FIzinKaydiZorunlu;
    QHash<QString, int> FKontrolDict;
    QString FNewAdressStr;
    QString FNewCCAdressStr;
    QStringList FPermittedAdressList, FInhibitedAdressList;
    QStringList FPermittedCCAdressList, FInhibitedCCAdressList;
};

// The key of an address or number: upper-cased by the database's rule.
QString ConsentKey(const QString& entry);

// The driver: decides from the company's settings whether the filter applies (Tip 0 e-mail, 1 SMS), fills Sonuc
// and logs each inhibited e-mail address in TBLEPOSTALOG.
void IletisimIzniKontrolEt(int Tip, const QString& Kime, const QString& Bilgi, const QString& Gonderen,
                           const QString& Konu, const QString& Dosyalar, TKvkkIzinArr& Sonuc);

} // namespace messaging
