// The lookup and due-date calls of the family's profile and lookup libraries that forms and documents use: the
// alternative-code and F2 guides, master cards, the QR-code window and due dates.
#pragma once

#include "platform/date_time.h"
#include "platform/library.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace forms {

// The profile library and its entries.
inline const QString ProfileLibraryFile = QStringLiteral("profdb.DLL");
constexpr platform::Entry<void(int module, const QString& code)> ShowCAltkodRehberEntry{"ShowCAltkodRehber"};
constexpr platform::Entry<QString()> ShowF2RehberEntry{"ShowF2_Rehber"};
constexpr platform::Entry<bool(const QString& code)> SabitKartAcEntry{"SabitKartAc"};
constexpr platform::Entry<void(QWidget& form)> ShowKarekodBarkodEntry{"ShowKarekodBarkod"};
// The due-date entries of the lookup library.
constexpr platform::Entry<void(int value)> VadePenceresiniGosterEntry{"VadePenceresiniGoster"};
constexpr platform::Entry<platform::TDateTime(const QString& code, platform::TDateTime date, int days)> VadeBulEntry{
    "VadeBul"};
constexpr platform::Entry<platform::TDateTime(bool option, const QString& code, platform::TDateTime date, int days)>
    BankaVadeBulEntry{"BankaVadeBul"};

// The longest code that the alternative-code guide takes.
constexpr int AlternativeCodeLength = 16;

// Missing libraries and entries do nothing: the guides show nothing, master cards answer false and the due
// dates are the date plus the days.
void ShowCAltkodRehberCagir(const QString& Kod);
QString ShowF2RehberCagir();
bool SabitKartAcDLL(const QString& Kod);
// A blank code takes the text of the focused control.
bool SabitKartAcCagir(const QString& Kod);
void ShowKarekodBarkodCagir(QWidget& Form);
void VadePenceresiniGosterCagir(std::int32_t Deger);
platform::TDateTime VadeBulCagir(const QString& Kod, std::int32_t Gun, platform::TDateTime Tarih);
platform::TDateTime BankaVadeBulCagir(const QString& Kod, std::int32_t Gun, bool Secenek, platform::TDateTime Tarih);

} // namespace forms
