// The frame of a document's accounting voucher: when it is built, what it prepares, how one line is completed
// and stored, the descriptions and e-ledger fields of the lines, balancing and posting, and the stop of a
// voucher that could not be built.
#include "documents/posting/document_voucher.h"

#include "core/number_helpers.h"
#include "data/query.h"
#include "documents/lines/document.h"

namespace documents {

TMuhFis::TMuhFis() = default;
TMuhFis::~TMuhFis() = default;

void TMuhFis::ListeyeEkle(QStringList& List, const QString& Key, double Tutar, double Miktar, const QString& Ek)
{
    const QString prefix = Key + u'=';
    for (QString& entry : List) {
        if (!entry.startsWith(prefix))
            continue;
        const QStringList parts = entry.mid(prefix.size()).split(MuhAyrac);
        const double tutar = core::VrnStrToFloat(parts.value(0)) + Tutar;
        const double miktar = core::VrnStrToFloat(parts.value(1)) + Miktar;
        QString rest;
        for (int i = 2; i < parts.size(); ++i)
            rest += MuhAyrac + parts[i];
        entry = prefix + QString::number(tutar) + MuhAyrac + QString::number(miktar) + rest;
        return;
    }
    List.append(prefix + QString::number(Tutar) + MuhAyrac + QString::number(Miktar) + Ek);
}

std::pair<double, double> TMuhFis::ListeDegeri(const QStringList& List, int Index)
{
    const QString& entry = List.at(Index);
    const QStringList parts = entry.mid(entry.indexOf(u'=') + 1).split(MuhAyrac);
    return {core::VrnStrToFloat(parts.value(0)), core::VrnStrToFloat(parts.value(1))};
}

} // namespace documents
