// The accounting voucher of a document while it is built: the current line the branches fill, the lines waiting
// to be posted, the sums the walk over the document's lines gathers and the accounts worked out once per
// voucher. TGnlFat::MuhasebeyeIsle owns one for a single build; the members of TGnlFat that make the lines of
// each document kind fill it (see the "Accounting voucher" blocks of documents/lines/document.h).
#pragma once

#include "erp/integration_row.h"
#include "ledger/integration_helpers.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace data {
class TXQuery;
}
namespace ledger {
class TBaseARProvider;
}

namespace documents {

// The separator inside the keys and values of the voucher's text lists (the escape character).
inline const QChar MuhAyrac = QChar(27);

// Line kinds handed to the description hook of a customer line.
namespace MuhSatirTipi {
constexpr std::uint8_t Mal = 0;        // goods, stock, revenue and cost lines, depot and warehouse lines
constexpr std::uint8_t Iskonto = 1;    // discount lines
constexpr std::uint8_t Kdv = 2;        // VAT and withholding lines, the export VAT pair
constexpr std::uint8_t AraToplam1 = 3; // first sub-total
constexpr std::uint8_t AraToplam2 = 4; // second sub-total
constexpr std::uint8_t Otv = 5;        // special consumption or communication tax
constexpr std::uint8_t Cari = 6;       // customer (counter) lines
constexpr std::uint8_t Yuvarlama = 7;  // rounding line of the invoice
constexpr std::uint8_t Ithalat = 8;    // import cost lines
} // namespace MuhSatirTipi

struct TMuhFis {
    TMuhFis();
    ~TMuhFis();
    TMuhFis(const TMuhFis&) = delete;
    TMuhFis& operator=(const TMuhFis&) = delete;

    // What the caller hands in.
    QChar Yon;                             // 'C' outgoing (sales) side, 'G' incoming (purchase) side
    data::TXQuery* StokMuhQuery = nullptr; // on TBLStMuhDetay, for every per-stock account
    ledger::TBaseARProvider* Provider = nullptr;
    bool KarsiTaraf = false;   // the receiving side of a depot transfer
    bool IkinciGecis = false;  // the second pass over the same document
    QString EntegRefKey;       // copied into every line
    bool EskiKayitVar = false; // the provider found earlier postings of the key

    // The line the branches fill; what a branch does not set keeps the previous line's value.
    erp::Enteg_rec Satir;
    // Completed lines in the order they were added; only MuhFisKaydet hands them to the provider.
    std::vector<erp::Enteg_rec> Bekleyenler;
    // Record kind of every line (1 by default, see MuhasebeyeIsle).
    std::uint8_t KayitTipi = 1;
    // The document currency rate; 0 when the lines carry no currency amount.
    double DovizKuru = 0;
    // The account of the header's special code 1 (empty when none).
    QString OzelKod1Hesap;
    // The provider was asked to post: a failure after that leaves no log record.
    bool Gonderildi = false;
    // A line of the walk found no stock accounting record (reported with 1502): the voucher stops.
    bool KalemHatasi = false;
    // The VAT detail's difference from the VAT total before it was corrected (rounded).
    double KdvFarki = 0;

    // Working queries: the chart check and the look-ups, and the header's one-row query.
    std::unique_ptr<data::TXQuery> Sorgu;
    std::unique_ptr<data::TXQuery> UstSorgu;

    // The sums of the walk over the lines. Keys and values of the text lists are made of parts separated by
    // MuhAyrac; amounts are written with QString::number and read back with VrnStrToFloat.
    QStringList HesapListesi;       // account, reference, project (and branch) = amount, quantity (, "+" VAT key)
    ledger::TEntegTree NetTutarlar; // net amount per VAT key
    ledger::TEntegTree KdvOranlari; // VAT rate per stock VAT code
    ledger::TEntegTree Miktarlar;   // quantity per VAT key
    ledger::TEntegTree IskontoTutarlari;
    ledger::TEntegTree MaliyetTutarlari;
    ledger::TEntegTree OtvTutarlari; // special tax per VAT key
    QStringList KdvListesi;          // VAT key, project = VAT amount, quantity
    QStringList SigaraKdvListesi;    // "-" VAT code, project = VAT amount, quantity
    QStringList CariListesi;         // project, reference = amount
    double Toplam = 0;               // running total of a depot or warehouse voucher

    // Worked out once per invoice voucher.
    std::array<std::pair<QString, QString>, 5> IskontoHesaplari; // (purchase side, sales side)
    bool CariEntegre = false;                                    // the customer account was worked out
    bool KasaSatiri = false;                                     // the invoice is settled through the cash box
    QString CariHesap;                                           // the customer's account
    QString KdvCariHesap; // the separate VAT customer's account, empty without one

    // Adds Tutar and Miktar to the entry Key of List ("Key=Tutar<ESC>Miktar[Ek]"); a new key is appended.
    static void ListeyeEkle(QStringList& List, const QString& Key, double Tutar, double Miktar, const QString& Ek = {});
    // The amount and quantity of entry Index of a list made by ListeyeEkle.
    static std::pair<double, double> ListeDegeri(const QStringList& List, int Index);
};

} // namespace documents
