/*
 * Forwards calls from forms to entries of the profile and lookup libraries, which are found by
 * name on each call. Each function tests the entry it gets and falls back to a neutral answer, so
 * callers need not know whether a library is present.
 */
#include "forms/lookup_helpers.h"

#include "forms/form_session.h"
#include "forms/lookup_entries.h"
#include "platform/ui/control_value.h"

namespace forms {

namespace {

// Null stands for both a missing library and a missing entry, so callers need one test.
template <typename Signature>
const std::function<Signature>* Find(const QString& library, const platform::Entry<Signature>& entry)
{
    const auto found = platform::FindLibrary(library);
    return found ? found->Find(entry) : nullptr;
}

} // namespace

void ShowCAltkodRehberCagir(const QString& Kod)
{
    // A code of 16 characters goes through; one of 17 does nothing.
    if (Kod.size() > AlternativeCodeLength)
        return;
    if (const auto* entry = Find(ProfileLibraryFile, ShowCAltkodRehberEntry))
        (*entry)(CurrentFormSession().RunningModule(), Kod);
}

QString ShowF2RehberCagir()
{
    const auto* entry = Find(ProfileLibraryFile, ShowF2RehberEntry);
    return entry ? (*entry)() : QString();
}

bool SabitKartAcDLL(const QString& Kod)
{
    const auto* entry = Find(ProfileLibraryFile, SabitKartAcEntry);
    return entry && (*entry)(Kod);
}

bool SabitKartAcCagir(const QString& Kod)
{
    QString code = Kod.trimmed();
    // If the focused control's text is blank too, the answer is false and the library is not
    // called.
    if (code.isEmpty())
        code = platform::ui::GetActiveControlText().trimmed();
    return !code.isEmpty() && SabitKartAcDLL(code);
}

void ShowKarekodBarkodCagir(QWidget& Form)
{
    if (const auto* entry = Find(ProfileLibraryFile, ShowKarekodBarkodEntry))
        (*entry)(Form);
}

void VadePenceresiniGosterCagir(std::int32_t Deger)
{
    if (const auto* entry = Find(LookupLibraryFile, VadePenceresiniGosterEntry))
        (*entry)(Deger);
}

platform::TDateTime VadeBulCagir(const QString& Kod, std::int32_t Gun, platform::TDateTime Tarih)
{
    const auto* entry = Find(LookupLibraryFile, VadeBulEntry);
    // The entry takes the date before the days, the reverse of this function. Without it, 1 March
    // and 30 days give 31 March.
    return entry ? (*entry)(Kod, Tarih, Gun) : Tarih.AddDays(Gun);
}

platform::TDateTime BankaVadeBulCagir(const QString& Kod, std::int32_t Gun, bool Secenek, platform::TDateTime Tarih)
{
    const auto* entry = Find(LookupLibraryFile, BankaVadeBulEntry);
    // Here the option comes first in the entry's order; the fallback leaves the option and code
    // out of account.
    return entry ? (*entry)(Secenek, Kod, Tarih, Gun) : Tarih.AddDays(Gun);
}

} // namespace forms
