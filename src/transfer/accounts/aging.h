// Aging of a customer account: the movements of one side that the other side has not covered yet, matched first
// in first out, as open items with their days to a reference date, and per group the open total and the
// amount-weighted average of the days.
#pragma once

#include "platform/date_time.h"

#include <QString>
#include <map>
#include <vector>

namespace transfer {

// One open item.
struct TYaslandirmaKalemi {
    QString CariKod;
    QString BelgeNo;
    platform::TDateTime Tarih;
    QString Aciklama;
    // Zero when the movement has no due date.
    platform::TDateTime VadeTarihi;
    // The open amount, in the aged currency.
    double Tutar = 0;
    int Gun = 0;
    double GunTutar = 0;
    // The movement's whole local amount on its own side.
    double HareketTutari = 0;
    double DovizTutari = 0;
    QString ProjeKodu;
    int SubeKodu = 0;
    QChar HareketTuru = QLatin1Char('A');
    QChar Hka = QLatin1Char('A');
    int IncKeyNumber = 0;
    int DovizTuru = 0;
    QChar RaporKodu = QLatin1Char(' ');
    QString RaporKodu2;
    QString PlasiyerKodu;
    QChar F9SC = QLatin1Char(' ');
    QString EntRefKey;
    // For a local movement aged in a currency: its open local amount and what that came to in the currency when
    // it was converted, so that the part still open can be given back in local currency.
    double YerelAcikTutar = 0;
    double CevrilmisTutar = 0;

    // The part of YerelAcikTutar still open after Tutar was settled in part.
    double OpenLocalAmount() const;
};

// The open total of one group.
struct TYaslandirmaOzeti {
    int DovizTuru = 0;
    QString ProjeKodu;
    QString PlasiyerKodu;
    int OrtalamaGun = 0;
    double ToplamTutar = 0;
};

// One movement as the aging reads it.
struct AgingMovement {
    QString cariKod;
    QString belgeNo;
    platform::TDateTime tarih;
    QString aciklama;
    // Zero when missing.
    platform::TDateTime vadeTarihi;
    QString projeKodu;
    int dovizTuru = 0;
    int subeKodu = 0;
    QString hareketTuru;
    double borc = 0;
    double alacak = 0;
    int incKeyNumber = 0;
    double dovizTutar = 0;
    int firmaDovizTipi = 0;
    double firmaDovizTutari = 0;
    QString raporKodu;
    QString raporKodu2;
    QString plasiyerKodu;
    QString f9sc;
    QString entRefKey;
    QString hka = QStringLiteral("A");
    // The rate of the aged currency on the movement's date; 0 or less when there is none.
    double harKur = 0;
};

// How one group is aged.
struct AgingRules {
    // 'B': debits aged against credits; 'A': credits against debits.
    QChar side = QLatin1Char('B');
    platform::TDateTime referenceDate;
    // Match in due-date order rather than record-date order.
    bool byDueDate = false;
    // The currency aged in; 0 is local currency.
    int currency = 0;
    bool currencyTracking = false;
    // FIRMA_DOVIZ_TIPI and FIRMA_DOVIZ_TUTARI stand for DOVIZ_TURU and DOVIZ_TUTAR.
    bool companyCurrency = false;
    // The days count from the record date with record-date order (CARI / FATBAZGUN).
    bool daysFromRecordDate = false;
    // Amount decimals of the pool's rounding.
    int decimals = 2;
};

struct AgedGroup {
    std::vector<TYaslandirmaKalemi> items;
    double total = 0;
    double dayAmount = 0;
};

// The open items of one group of movements, in any order: movements after the reference date are left out, the
// other side's amounts form the pool, and the aged side's movements are covered by it oldest first.
AgedGroup AgeMovements(std::vector<AgingMovement> movements, const AgingRules& rules);

// The open items of a single-currency account: LocalMovements are its local ones (DOVIZ_TURU 0), the others
// those of the currency. LocalExcess is the local other-side total less the local aged-side total of the whole
// account; Side is 'B' or 'A'.
std::vector<TYaslandirmaKalemi> AgeSingleCurrency(const std::vector<AgingMovement>& localMovements,
                                                  const std::vector<AgingMovement>& currencyMovements,
                                                  double localExcess, QChar side, const AgingRules& rules);

// What CariYaslandir reads.
struct AgingRequest {
    QString code;
    QChar side = QLatin1Char('B');
    platform::TDateTime referenceDate;
    bool byDueDate = false;
    int currency = 0;
    bool companyCurrency = false;
    bool byProject = false;
    bool bySalesperson = false;
    bool byCurrency = false;
    bool withSubAccounts = false;
    // A lower bound "{<-A;B->}" is a list of projects instead.
    QString projectFrom;
    QString projectTo;
    bool branchOnly = false;
};

// Ages the account's movements in the source company, group by group; Summaries may be null.
void CariYaslandir(const AgingRequest& request, std::vector<TYaslandirmaKalemi>& items,
                   std::vector<TYaslandirmaOzeti>* summaries);

// The movements of the accounts that Condition (on CAHAR) selects, each account's in record-date order, read with
// one statement, for aging many accounts in local currency in turn.
std::map<QString, std::vector<AgingMovement>> ReadMovementsByAccount(const QString& condition);
// The rules CariYaslandir applies in local currency.
AgingRules LocalAgingRules(QChar side, platform::TDateTime referenceDate, bool byDueDate);

// Ages one account in currency Currency, its local movements converted into it; true when it ran.
bool DovizliCariYaslandir(std::vector<TYaslandirmaKalemi>& result, const QString& code, bool debitSide,
                          platform::TDateTime referenceDate, bool byDueDate, int currency, bool branchOnly);

} // namespace transfer
