// The document's side of its card and cash collections: whether it carries them and how its collection rows
// are prepared, posted, closed against special accounts and removed.
#include "documents/lines/document.h"

namespace documents {

namespace {

bool Evet(QChar value)
{
    return value == u'E';
}

} // namespace

bool TGnlFat::KrediKartiVar() const
{
    return (Evet(Prm.HIZLITAHSILAT) && ((FAltFat == TAltFat::afSFat && Ust.Tipi == TFatTip::ftKapali) ||
                                        (FAltFat == TAltFat::afAFat && Ust.Tipi == TFatTip::ftIade))) ||
           Ust.AcikFaturaTahsilat;
}

bool TGnlFat::KapaliFaturaCariyeYaz() const
{
    return (Evet(Prm.KAPALIFATURACARI) && (FAltFat == TAltFat::afSFat || FAltFat == TAltFat::afAFat) &&
            Ust.Tipi == TFatTip::ftKapali) ||
           Ust.AcikFaturaTahsilat;
}

bool TGnlFat::AlisIadeTahsilat() const
{
    return Evet(Prm.HIZLITAHSILAT) && FAltFat == TAltFat::afAFat && Ust.Tipi == TFatTip::ftIade;
}

} // namespace documents
