/*
 * Reduces a document to its customer, invoice kind and waybill numbers, and passes that to the
 * costing functions of the same names, which compute the amount. Both free functions accept a null
 * Fat and then pass costing a null document. Otherwise a local ContractDocument is built for the
 * one call and handed over by address. The TGnlFat method takes the picker's path with itself as
 * the document, so it never reaches the null branch.
 */
#include "documents/model/contract_amount.h"

#include "documents/lines/document.h"
#include "documents/lines/lines.h"

namespace documents {

costing::ContractDocument ContractDocumentOf(const TGnlFat& Fat)
{
    costing::ContractDocument document;
    document.customerCode = Fat.Ust.Cari.Kod;
    // Kinds other than these two keep the value that ContractDocument itself starts with.
    if (Fat.AltFat() == TAltFat::afSFat)
        document.kind = costing::ContractDocument::Kind::SalesInvoice;
    else if (Fat.AltFat() == TAltFat::afAFat)
        document.kind = costing::ContractDocument::Kind::PurchaseInvoice;
    Fat.Kalemler()->NumaraListesi(document.waybillNumbers, true, nullptr);
    return document;
}

double BaglantiKalanTutar(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const TGnlFat* Fat, bool AcikSiparisDus,
                          bool TumSubeler, platform::TDateTime Tarih)
{
    if (!Fat)
        return costing::BaglantiKalanTutar(Q, GCKod, BaglantiNo, nullptr, AcikSiparisDus, TumSubeler, Tarih);
    const costing::ContractDocument document = ContractDocumentOf(*Fat);
    return costing::BaglantiKalanTutar(Q, GCKod, BaglantiNo, &document, AcikSiparisDus, TumSubeler, Tarih);
}

double BaglantiKalanTutarSecim(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const TGnlFat* Fat, bool AcikSiparisDus,
                               bool TumSubeler, platform::TDateTime Tarih)
{
    if (!Fat)
        return costing::BaglantiKalanTutarSecim(Q, GCKod, BaglantiNo, nullptr, AcikSiparisDus, TumSubeler, Tarih);
    const costing::ContractDocument document = ContractDocumentOf(*Fat);
    return costing::BaglantiKalanTutarSecim(Q, GCKod, BaglantiNo, &document, AcikSiparisDus, TumSubeler, Tarih);
}

double TGnlFat::BaglantiSecimKalanTutar(data::TXQuery& Q, QChar GCKod, std::int32_t BaglantiNo) const
{
    // The picker call fixes both switches to true and sets no date limit.
    return documents::BaglantiKalanTutarSecim(Q, GCKod, BaglantiNo, this, true, true,
                                              platform::TDateTime(costing::NoDateLimit));
}

} // namespace documents
