// The receipt of a collection (the TAHSILAT rows of one integration key): printed through "KASADZN.DLL" or mailed
// to the customer's contacts as a standard page.
#pragma once

#include "messaging/print_object.h"
#include "platform/date_time.h"

#include <QString>
#include <array>
#include <cstdint>

namespace messaging {

// The receipt's key as the library receives it: 91 bytes, each text one length byte and its characters in code
// page 1254.
#pragma pack(push, 1)
struct TTahsilatBasim {
    double TARIH = 0; // days since 30 December 1899, the fraction the time of day
    std::array<char, 16> BELGE_NO{};
    std::array<char, 16> CARI_KOD{};
    std::array<char, 51> ENTEGREFKEY{};
};
#pragma pack(pop)
static_assert(sizeof(TTahsilatBasim) == 91);

// The text of one of the record's short strings.
QString ShortStringText(const char* Field);

// The selection of a receipt's rows: "ENTEGREFKEY = " and the key as a quoted text.
QString TahsilatSecimi(const QString& EntRefKey);
// The receipt's page: heading rows of the document, the customer and the date, then one row per collection row of
// the selection, every value escaped.
QString TahsilatMakbuzSayfasi(const QString& Title, const QString& BelgeNo, const QString& CariKod,
                              platform::TDateTime Tarih, const QString& Secim);

class TTahsilatBasimObj : public TDizaynBasimObj {
public:
    TTahsilatBasimObj(QObject* PBasimYapi, bool PEPosta, TIcIslemTipi PEPostaIcIslemTipi);

    void SetParams(const QString& Belge_No, const QString& Cari_Kod, platform::TDateTime Tarih,
                   const QString& EntRefKey);
    QString GetWhereQuery() const;
    const TTahsilatBasim& TahsilatBasim() const { return FTahsilatBasim; }
    // Prints the receipt; loads the library and always releases it. False, with the reason, when nothing printed.
    bool DizaynBasim() override;

    std::int32_t NushaSayisi = 1;
    QString Kod;
    bool EPostaCari = false;
    QString EPostaBaslik;
    QString IptKullanici;

protected:
    std::int32_t GetModulID() const override { return 18; }
    QString GetDLLName() const override;
    void EPostaHazirlik() override;
    void BasimHazirlik() override {}
    void StandartEPosta() override;
    void DizaynEPosta() override;

private:
    TTahsilatBasim FTahsilatBasim;
};

} // namespace messaging
