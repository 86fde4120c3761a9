// Lines of a test document, added as an entry form adds them.
#pragma once

#include "documents/lines/document.h"
#include "documents/lines/lines.h"

namespace posting_test {

// A line of stock S1 of Quantity at Price (VAT-exclusive unless the header says otherwise) and Vat percent.
inline documents::TGnlKalem& AddLine(documents::TGnlFat& doc, double quantity, double price, double vat = 0,
                                     const QString& project = {})
{
    documents::TGnlKalem line;
    line.STra_KOD = QStringLiteral("S1");
    line.STra_GCMIK = quantity;
    line.STra_BF = price;
    line.Yed_Bf = price;
    line.STra_KDV = vat;
    line.ProjeKodu = project;
    line.STra_TAR = doc.Ust.Tarih;
    doc.Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    return *doc.Kalemler()->SonKalem();
}

} // namespace posting_test
