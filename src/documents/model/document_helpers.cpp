// Small members of the document that the screens, the conversions and posting ask per document.
#include "documents/lines/document.h"

namespace documents {

bool TGnlFat::OKCBilgi() const
{
    return Prm.OKCBILGI == u'E' &&
           (FAltFat == TAltFat::afSFat || FAltFat == TAltFat::afSIrs || FAltFat == TAltFat::afSSip);
}

bool TGnlFat::Onaylandimi(const TUstBilgiler* UstB) const
{
    const TUstBilgiler& header = UstB ? *UstB : Ust;
    return !Yeni() && header.Update_Kodu != u'Y';
}

} // namespace documents
