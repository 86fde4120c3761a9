// What windows whose records post to accounting do with their voucher beyond what the base form asks: mark and
// lock a posted record, print its voucher after saving, and the accounting description of a customer line.
#pragma once

#include <QString>
#include <cstdint>

class QObject;

namespace data {
class TXQuery;
}

namespace ledger {

struct Connect_Rec;

// Whether an accounting voucher carries the integration key, in the company of the connection (the session's
// own without one); false for an empty key.
bool MuhFisVarMi(const QString& Key, const Connect_Rec* Connection);

// The caption and hint of a window from its message number (its tag), marked as posted with Mark; the mark is
// the given text, or " -  " and message 1249.
void BaslikGuncelle(QObject& Window, bool Mark, const QString& Text = {});
// With integration active: marks the window's caption when its record has a voucher and tells the window
// whether the record is locked. Raises for a window without the integration interface.
void MuhasebelesmisIsaretle(QObject& Window);
bool FormMuhFisBasimIstegi(const QObject& Window);
bool FormMuhFisBasildi(const QObject& Window);
void MuhFisBas(const QObject& Window, const QString& FisNo, int AyKodu);
// Prints the voucher when the window asked for it and has not printed it yet.
void MuhFisBasimCallback(const QObject& Window, const QString& MuhFisGuid, int AyKodu, const QString& Fisno);
// The accounting description of a customer line of the kind, from the family's lookup library; the default when
// the library gives none.
QString CariMuhAciklamaGetir(std::uint8_t Kind, data::TXQuery* Query, const QString& Default, QString& Result);
// The thread's active program window, or none.
QObject* ActiveIntegrationWindow();

} // namespace ledger
