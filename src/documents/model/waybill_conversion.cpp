// The payment terms a waybill passes to the invoice made from it.
#include "documents/model/waybill_conversion.h"

#include "documents/lines/lines.h"
#include "forms/lookup_helpers.h"

#include <cmath>

namespace documents {

namespace {

// The lookup's due-date window stays closed while a conversion asks for a due date.
class VadePenceresiKapali {
public:
    VadePenceresiKapali() { forms::VadePenceresiniGosterCagir(0); }
    ~VadePenceresiKapali() { forms::VadePenceresiniGosterCagir(1); }
    VadePenceresiKapali(const VadePenceresiKapali&) = delete;
    VadePenceresiKapali& operator=(const VadePenceresiKapali&) = delete;
};

// Days from Once to Sonra, negative when Sonra is the earlier one. A gap of 29.6 days gives 30
// rounded and 29 truncated.
std::int16_t GunFarki(platform::TDateTime Sonra, platform::TDateTime Once, bool Yuvarlanarak)
{
    const double days = Sonra.Value() - Once.Value();
    return static_cast<std::int16_t>(Yuvarlanarak ? std::round(days) : std::trunc(days));
}

} // namespace

void FaturaVadesiAyarla(TUstBilgiler& H, const PARAM& Prm)
{
    if (Prm.IrsaliyeVadeDegis == u'E') {
        H.OdemeTarihi = H.Tarih.AddDays(H.OdemeGunu);
        {
            // The guard has its own block, so the window is reopened right after the lookup, even
            // when the lookup throws.
            const VadePenceresiKapali closed;
            H.OdemeTarihi = forms::VadeBulCagir(H.Cari.Kod, 0, H.OdemeTarihi);
        }
        H.OdemeGunu = GunFarki(H.OdemeTarihi, H.Tarih, false);
    } else if (H.OdemeGunu > 0) {
        // The day count is measured from the kept due date first and the date is then rebuilt from
        // it, so both agree in whole days: an invoice of 10 March with payment due on 30 March
        // gets 20 days.
        H.OdemeGunu = GunFarki(H.OdemeTarihi, H.Tarih, true);
        H.OdemeTarihi = H.Tarih.AddDays(H.OdemeGunu);
    } else {
        H.OdemeTarihi = H.Tarih;
    }
}

void KalemVadesiAyarla(TGnlKalem& Kalem, const TUstBilgiler& H, const PARAM& Prm)
{
    // Any setting but 'H', or a line without due days, leaves the line as it is.
    if (Prm.IrsaliyeVadeDegis != u'H' || Kalem.STra_ODEGUN <= 0)
        return;
    Kalem.STra_ODEGUN = GunFarki(H.OdemeTarihi, H.Tarih, true);
    Kalem.Vadetar = H.Tarih.AddDays(Kalem.STra_ODEGUN);
}

} // namespace documents
