// The automation objects through which the condition-policy script sees a line's condition details: the
// candidates, the result it writes its choice into, their range discounts and free goods. They point into
// records that the condition engine owns and own nothing.
#pragma once

#include "core/automation_object.h"
#include "documents/lines/conditions.h"

#include <vector>

namespace documents {

// The type library of the condition objects, compiled in.
inline const QString KosulTypeLibrary = QStringLiteral("VorelkKosul50.tlb");
inline const QString KosulLibraryGuid = QStringLiteral("{5C3A7E21-9B4D-4F6A-8E12-6D0B3F9A4C51}");
inline const QString IKosulDetayGuid = QStringLiteral("{5C3A7E22-9B4D-4F6A-8E12-6D0B3F9A4C51}");
inline const QString IKosulDetaylarGuid = QStringLiteral("{5C3A7E23-9B4D-4F6A-8E12-6D0B3F9A4C51}");
inline const QString IKosulRangeIskontoGuid = QStringLiteral("{5C3A7E24-9B4D-4F6A-8E12-6D0B3F9A4C51}");
inline const QString IKosulMalFazlasiGuid = QStringLiteral("{5C3A7E25-9B4D-4F6A-8E12-6D0B3F9A4C51}");

// A range discount (IKosulRangeIskonto).
class TKRangeIskontoCOM : public core::TBasisAutoIntfObject {
public:
    explicit TKRangeIskontoCOM(TRangeIskonto* Data);
    static const platform::MemberTable& Members();

    bool VarMi() const { return FData->Varmi; }
    void SetVarMi(bool Value) { FData->Varmi = Value; }
    QString MiktarMiTutarMi() const;
    // The first character; 'T' for an empty text.
    void SetMiktarMiTutarMi(const QString& Value);
    double Degerler(int Index) const;
    void SetDegerler(int Index, double Value);
    double Iskler(int Index) const;
    void SetIskler(int Index, double Value);
    std::uint8_t HangiIsk() const { return FData->HangiIsk; }
    void SetHangiIsk(std::uint8_t Value) { FData->HangiIsk = Value; }

private:
    TRangeIskonto* FData;
};

// The free goods of a detail (IKosulMalFazlasi).
class TKMalFazlasiCOM : public core::TBasisAutoIntfObject {
public:
    explicit TKMalFazlasiCOM(TMalFazlasi* Data);
    static const platform::MemberTable& Members();

    QString StokKod() const { return FData->StokKod; }
    void SetStokKod(const QString& Value) { FData->StokKod = Value.left(35); }
    double Miktarlar(int Index) const;
    void SetMiktarlar(int Index, double Value);
    double Fazlalar(int Index) const;
    void SetFazlalar(int Index, double Value);

private:
    TMalFazlasi* FData;
};

// One condition detail (IKosulDetay); a read-only one refuses every write.
class TKDetayCOM : public core::TBasisAutoIntfObject {
public:
    TKDetayCOM(const TGnlKalem* Kalem, TKosul& Kosul, TKosulDetay* Data, bool ReadOnly);
    static const platform::MemberTable& Members();

    TKosulDetay& Data() const { return *FData; }
    bool ReadOnly() const { return FReadOnly; }
    // Raises for a read-only detail.
    void Yazilabilir() const;
    // The line and the document the detail is for.
    const TGnlKalem* Kalem() const { return FKalem; }
    const TUstBilgiler& Ust() const;

    // Reading and writing one field of the detail; a text is cut to N characters (0: as it is).
    template <auto Field>
    auto Alan() const;
    template <auto Field, class V>
    void SetAlan(V Value);
    template <auto Field, int N>
    void SetMetin(const QString& Value);
    double IskOranlari(int Index) const;
    void SetIskOranlari(int Index, double Value);
    std::shared_ptr<TKMalFazlasiCOM> MalFazlasi() const;
    std::shared_ptr<TKRangeIskontoCOM> DetayRangeIskonto() const;
    std::shared_ptr<TKRangeIskontoCOM> EkKosulDetayRangeIskonto() const;
    QString BelgeCariKodu() const;
    QString BelgeTeslimCariKodu() const;
    QString BelgeNumarasi() const;
    platform::TDateTime BelgeTarihi() const;
    QString BelgeKod1() const;
    QString BelgeKod2() const;
    QString BelgeTipi() const;
    std::int32_t BelgeKosVadeGun() const;
    QString KalemStokKodu() const;
    QString KalemYapKod() const;
    double KalemMiktar() const;

private:
    TKosulDetay* FData;
    bool FReadOnly;
    TKosul& FKosul;
    const TGnlKalem* FKalem;
};

// The candidates of a policy run (IKosulDetaylar): read-only details, and the result the script fills.
class TKDetaylarCOM : public core::TBasisAutoIntfObject {
public:
    TKDetaylarCOM(const TGnlKalem* Kalem, TKosul& Kosul, TKosulDetay* ResultKosulDetay,
                  std::vector<TKosulDetay>* Detaylar);
    static const platform::MemberTable& Members();

    std::int32_t DetaySayisi() const { return static_cast<std::int32_t>(FList->size()); }
    // A read-only view of candidate Index (from 0); an index outside the list is a failed call.
    std::shared_ptr<TKDetayCOM> Detay(std::int32_t Index) const;
    std::shared_ptr<TKDetayCOM> SonucDetay() const;

private:
    std::vector<TKosulDetay>* FList;
    TKosul& FKosul;
    TKosulDetay* FResultDetay;
    const TGnlKalem* FKalem;
};

} // namespace documents
