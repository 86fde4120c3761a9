// The bank module's shared pieces: the bank-account lookup, reference numbers of bank log rows (prefix and
// counter) and the condition on the year-end transfer marker of bank rows.
#pragma once

#include <QString>

namespace ledger {

// The longest reference number of a bank log row.
constexpr int ReferenceLength = 15;

// Opens the lookup of unlocked bank accounts, within Kisit when it is not blank; the chosen code is left in the
// session's lookup result.
void BankaHesapRehberi(const QString& Kisit, bool Flag);
// The code with its trailing number raised by one, as wide as before at least; a code without one unchanged.
QString HesapNoArttir(const QString& Code);
// The characters before the first digit; the whole code without digits.
QString HarfOneki(const QString& Code);
// The next free reference after those of Referans's prefix in the log of the current company, or of company
// VeriTabani when given. A reference over 15 characters raises.
QString SonrakiReferansNo(const QString& Referans, const QString& VeriTabani);
// The condition on YEDEK3: Tur 1 marked rows, 2 none, others unmarked ones; AndEkle starts Kosul anew with
// " AND ".
void Yedek3Filtre(bool AndEkle, int Tur, QString& Kosul);

} // namespace ledger
