// The number a save records as the last one used of its series.
#include "documents/lines/document.h"

namespace documents {

QString TGnlFat::SonNumaraKontrol(const QString& Numara) const
{
    return BasimSonNumara.isEmpty() ? Numara : BasimSonNumara;
}

} // namespace documents
