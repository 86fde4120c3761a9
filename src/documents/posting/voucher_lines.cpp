// The voucher lines of the document kinds. Until the line-making of depot, warehouse and invoice vouchers is in
// place, a voucher of any kind stops here without posting anything, so that no document is reported as posted
// to accounting when it is not.
#include "documents/lines/document.h"
#include "documents/posting/document_voucher.h"

namespace documents {

void TGnlFat::MuhKalemBiriktir(TMuhFis&, TGnlKalem&, int) {}

bool TGnlFat::DepoAmbarMuhFisi(TMuhFis&)
{
    return false;
}

bool TGnlFat::FaturaMuhFisi(TMuhFis&)
{
    return false;
}

} // namespace documents
