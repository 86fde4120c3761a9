// The print object of the commercial documents: prints a document through "DIZAYN.DLL" or mails it to the
// customer's contacts (or the users of an internal event), as a designed body or as the standard page.
#pragma once

#include "documents/lines/document.h"
#include "messaging/print_object.h"

#include <QString>
#include <cstdint>

namespace documents {

struct TGnlKalem;

// The design kind of a document: its kind's number, or for an invoice made from waybills 1 (sales) or 2.
std::int32_t FaturaDizaynTipi(const TGnlFat& Fat);

// The title of the document's kind without "&"; empty for a kind without one.
QString FaturaBasligi(TAltFat Kind);

// The standard page of a document under the title: its header, one row per line (only Kalem when given) and,
// for the whole document, its totals; every value escaped.
QString FaturaStandartSayfasi(const TGnlFat& Fat, const QString& Title, const TGnlKalem* Kalem);

class TFaturaBasimObj : public messaging::TDizaynBasimObj {
public:
    TFaturaBasimObj(TGnlFat* PBasimYapi, bool PEPosta, messaging::TIcIslemTipi PEPostaIcIslemTipi);

    // Tells the library that a bulk print runs.
    void TopluBasim();

    bool StreamSupport = false;
    QString PlakaNo;
    std::int32_t GlbDizaynId = -1;
    const TGnlKalem* EPostaKalem = nullptr;
    std::int32_t PrinterIndex = -1;
    QString PDFPath;

    TGnlFat* Fatura() const { return FFat; }

protected:
    std::int32_t GetModulID() const override { return FaturaDizaynTipi(*FFat); }
    QString GetDLLName() const override;
    void EPostaHazirlik() override;
    void BasimHazirlik() override;
    void StandartEPosta() override;
    void DizaynEPosta() override;
    bool DizaynBasim() override;

private:
    void CariIrtibatlari(messaging::TDisIslemTipi Kind);

    TGnlFat* FFat;
};

} // namespace documents
