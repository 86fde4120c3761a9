/*
 * Registers the condition objects with their type library, implements the wrappers a policy script
 * works through, and runs that script for one line. PolitikaCalistir wraps the caller's candidates
 * and result, hands them to a script host under fixed names and executes the stored text. The
 * wrappers hold raw pointers into the caller's records, so a value the script sets lands there at
 * once and no result is passed back. Candidates are wrapped read-only and the result writable, and
 * Yazilabilir guards a detail's own setters. Each Members table ties the names a script uses to
 * the methods behind them.
 */
#include "documents/lines/condition_policy.h"

#include "core/messages.h"
#include "core/session_binding.h"
#include "core/type_library.h"
#include "documents/lines/document.h"
#include "documents/lines/lines.h"
#include "scripting/core_script.h"
#include "scripting/script_query.h"

namespace documents {

namespace {

// Raised by PolitikaCalistir when there is no script text to run.
constexpr core::Message PolitikaMetniYok{core::Module::Fatura, 2834};

const QString SaltOkunur = QStringLiteral("Ek koşul detay bilgisine sahip nesnede bilgiler düzeltilemez");

// The value is never read; the constant exists so that its initializer performs the registrations
// during static initialization, before a script can ask for the interfaces. The library is
// registered first, then its four interfaces.
[[maybe_unused]] const bool kosulInterfacesRegistered = [] {
    core::RegisterTypeLibrary(KosulTypeLibrary, KosulLibraryGuid, 5, 0);
    core::RegisterDispatchInterface(
        KosulTypeLibrary,
        core::DispatchInterfaceOf<TKDetayCOM>(QStringLiteral("IKosulDetay"), IKosulDetayGuid, &TKDetayCOM::Members));
    core::RegisterDispatchInterface(
        KosulTypeLibrary, core::DispatchInterfaceOf<TKDetaylarCOM>(QStringLiteral("IKosulDetaylar"), IKosulDetaylarGuid,
                                                                   &TKDetaylarCOM::Members));
    core::RegisterDispatchInterface(KosulTypeLibrary, core::DispatchInterfaceOf<TKRangeIskontoCOM>(
                                                          QStringLiteral("IKosulRangeIskonto"), IKosulRangeIskontoGuid,
                                                          &TKRangeIskontoCOM::Members));
    core::RegisterDispatchInterface(
        KosulTypeLibrary, core::DispatchInterfaceOf<TKMalFazlasiCOM>(QStringLiteral("IKosulMalFazlasi"),
                                                                     IKosulMalFazlasiGuid, &TKMalFazlasiCOM::Members));
    return true;
}();

// The slot of an indexed property; an index outside Alt to Ust raises.
std::size_t Sira(int Index, int Alt, int Ust)
{
    // Both ends are allowed. With Alt 1 and Ust 6, Index 3 gives slot 2, while 0 and 7 raise. The
    // test has to come before the cast, which would turn a negative difference into a huge slot
    // number.
    if (Index < Alt || Index > Ust)
        throw KosulException(QStringLiteral("İstenen Index değeri %1 %2 arasında olmalı").arg(Alt).arg(Ust));
    return static_cast<std::size_t>(Index - Alt);
}

// A null character becomes an empty text; QString(c) would give a text of length one holding that
// null, which a script would not see as empty.
QString Harf(QChar c)
{
    return c.isNull() ? QString() : QString(c);
}

} // namespace

// ---- Range discounts and free goods.

TKRangeIskontoCOM::TKRangeIskontoCOM(TRangeIskonto* Data)
    : TBasisAutoIntfObject(KosulTypeLibrary, KosulLibraryGuid, IKosulRangeIskontoGuid), FData(Data)
{
}

QString TKRangeIskontoCOM::MiktarMiTutarMi() const
{
    return Harf(FData->MiktarmiTutarmi);
}

void TKRangeIskontoCOM::SetMiktarMiTutarMi(const QString& Value)
{
    // The empty test also protects at(0), which needs at least one character. "Miktar" is stored
    // as 'M'.
    FData->MiktarmiTutarmi = Value.isEmpty() ? QLatin1Char('T') : Value.at(0);
}

double TKRangeIskontoCOM::Degerler(int Index) const
{
    // Scripts count the limits from 1 to 3 and the record stores them from 0, so Degerler(2) reads
    // slot 1.
    return FData->Degerler[Sira(Index, 1, 3)];
}

void TKRangeIskontoCOM::SetDegerler(int Index, double Value)
{
    FData->Degerler[Sira(Index, 1, 3)] = Value;
}

double TKRangeIskontoCOM::Iskler(int Index) const
{
    // Six rates here against three limits above, so the two ranges passed to Sira differ and must
    // follow the record's arrays.
    return FData->Iskler[Sira(Index, 1, 6)];
}

void TKRangeIskontoCOM::SetIskler(int Index, double Value)
{
    FData->Iskler[Sira(Index, 1, 6)] = Value;
}

const platform::MemberTable& TKRangeIskontoCOM::Members()
{
    using T = TKRangeIskontoCOM;
    // Built once, on the first call, and shared by all objects of the type. The strings are the
    // names scripts use, so renaming one breaks stored scripts even though the code still
    // compiles.
    static const platform::Members<T> members{
        "IKosulRangeIskonto",
        {platform::Property("VarMi", &T::VarMi, &T::SetVarMi),
         platform::Property("MiktarMiTutarMi", &T::MiktarMiTutarMi, &T::SetMiktarMiTutarMi),
         platform::Property("Degerler", &T::Degerler, &T::SetDegerler),
         platform::Property("Iskler", &T::Iskler, &T::SetIskler),
         platform::Property("HangiIsk", &T::HangiIsk, &T::SetHangiIsk)}};
    return members;
}

TKMalFazlasiCOM::TKMalFazlasiCOM(TMalFazlasi* Data)
    : TBasisAutoIntfObject(KosulTypeLibrary, KosulLibraryGuid, IKosulMalFazlasiGuid), FData(Data)
{
}

double TKMalFazlasiCOM::Miktarlar(int Index) const
{
    // Quantities and free amounts both run from 1 to 2, so a script can pair them by using the
    // same index for Miktarlar and Fazlalar.
    return FData->Miktarlar[Sira(Index, 1, 2)];
}

void TKMalFazlasiCOM::SetMiktarlar(int Index, double Value)
{
    FData->Miktarlar[Sira(Index, 1, 2)] = Value;
}

double TKMalFazlasiCOM::Fazlalar(int Index) const
{
    return FData->Fazlalar[Sira(Index, 1, 2)];
}

void TKMalFazlasiCOM::SetFazlalar(int Index, double Value)
{
    FData->Fazlalar[Sira(Index, 1, 2)] = Value;
}

const platform::MemberTable& TKMalFazlasiCOM::Members()
{
    using T = TKMalFazlasiCOM;
    static const platform::Members<T> members{"IKosulMalFazlasi",
                                              {platform::Property("StokKod", &T::StokKod, &T::SetStokKod),
                                               platform::Property("Miktarlar", &T::Miktarlar, &T::SetMiktarlar),
                                               platform::Property("Fazlalar", &T::Fazlalar, &T::SetFazlalar)}};
    return members;
}

// ---- One detail.

TKDetayCOM::TKDetayCOM(const TGnlKalem* Kalem, TKosul& Kosul, TKosulDetay* Data, bool ReadOnly)
    : TBasisAutoIntfObject(KosulTypeLibrary, KosulLibraryGuid, IKosulDetayGuid), FData(Data), FReadOnly(ReadOnly),
      FKosul(Kosul), FKalem(Kalem)
{
}

// Each setter of this class calls this before touching the record, so a refused write leaves the
// detail unchanged. A new setter has to do the same.
void TKDetayCOM::Yazilabilir() const
{
    if (FReadOnly)
        throw KosulException(SaltOkunur);
}

const TUstBilgiler& TKDetayCOM::Ust() const
{
    // Prefers the header of the document the condition engine refers to; without such a document
    // it takes the header that FatUstBilgi returns. All the Belge properties read through here and
    // so agree on their source.
    return FKosul.RefGnlFat() ? FKosul.RefGnlFat()->Ust : FKosul.FatUstBilgi();
}

// The field is a template argument, so each instantiation is a separate method whose address can
// stand in the Members table. The plain auto return type yields a copy, never a reference into the
// record.
template <auto Field>
auto TKDetayCOM::Alan() const
{
    return FData->*Field;
}

// V is spelled out in the Members table because taking a method's address offers no argument to
// deduce it from. It must convert to the field's type.
template <auto Field, class V>
void TKDetayCOM::SetAlan(V Value)
{
    Yazilabilir();
    FData->*Field = Value;
}

template <auto Field, int N>
void TKDetayCOM::SetMetin(const QString& Value)
{
    Yazilabilir();
    // With N = 8 a ten-character code keeps its first eight characters, without an error. N = 0
    // stores the text whole, which the two relation texts in Members use.
    FData->*Field = N > 0 ? Value.left(N) : Value;
}

double TKDetayCOM::IskOranlari(int Index) const
{
    return FData->IskOranlari[Sira(Index, 1, 6)];
}

void TKDetayCOM::SetIskOranlari(int Index, double Value)
{
    // Checked before the index, so a read-only detail reports that it is read-only even when the
    // index is wrong too.
    Yazilabilir();
    FData->IskOranlari[Sira(Index, 1, 6)] = Value;
}

std::shared_ptr<TKMalFazlasiCOM> TKDetayCOM::MalFazlasi() const
{
    // The new object points at the part inside this detail's record, not at a copy. It therefore
    // must not be used after that record is gone.
    return std::make_shared<TKMalFazlasiCOM>(&FData->MalFazlasi);
}

std::shared_ptr<TKRangeIskontoCOM> TKDetayCOM::DetayRangeIskonto() const
{
    return std::make_shared<TKRangeIskontoCOM>(&FData->DetayRangeIskonto);
}

std::shared_ptr<TKRangeIskontoCOM> TKDetayCOM::EkKosulDetayRangeIskonto() const
{
    return std::make_shared<TKRangeIskontoCOM>(&FData->EkKosulDetayRangeIskonto);
}

QString TKDetayCOM::BelgeCariKodu() const
{
    return Ust().Cari.Kod;
}

QString TKDetayCOM::BelgeTeslimCariKodu() const
{
    return Ust().TesCari.Kod;
}

QString TKDetayCOM::BelgeNumarasi() const
{
    return Ust().FatIrs_No;
}

platform::TDateTime TKDetayCOM::BelgeTarihi() const
{
    return Ust().Tarih;
}

QString TKDetayCOM::BelgeKod1() const
{
    return Harf(Ust().Kod1);
}

QString TKDetayCOM::BelgeKod2() const
{
    return Harf(Ust().Kod2);
}

QString TKDetayCOM::BelgeTipi() const
{
    return AltFatKodu(Ust().FtIrSip);
}

std::int32_t TKDetayCOM::BelgeKosVadeGun() const
{
    return Ust().KosVadeGunu;
}

QString TKDetayCOM::KalemStokKodu() const
{
    // The line may be null; the three Kalem properties then answer with empty texts and a quantity
    // of 0 instead of failing.
    return FKalem ? FKalem->STra_KOD : QString();
}

QString TKDetayCOM::KalemYapKod() const
{
    return FKalem ? FKalem->Yapkod : QString();
}

double TKDetayCOM::KalemMiktar() const
{
    return FKalem ? FKalem->STra_GCMIK : 0;
}

const platform::MemberTable& TKDetayCOM::Members()
{
    using T = TKDetayCOM;
    using D = TKosulDetay;
    using platform::Property;
    // An entry with one method has no setter, as for FireHangiIsk and the document and line
    // values. Script names do not always equal field names: KalemMBrutFiyat works on
    // KalemMFBrutFiyat. The text lengths (8, 35, 50) are the limits SetMetin cuts to.
    static const platform::Members<T> members{
        "IKosulDetay",
        {Property("Kod", &T::Alan<&D::Kod>, &T::SetMetin<&D::Kod, 8>),
         Property("BasTarih", &T::Alan<&D::BasTarih>, &T::SetAlan<&D::BasTarih, platform::TDateTime>),
         Property("BitTarih", &T::Alan<&D::BitTarih>, &T::SetAlan<&D::BitTarih, platform::TDateTime>),
         Property("StokKodu", &T::Alan<&D::StokKodu>, &T::SetMetin<&D::StokKodu, 35>),
         Property("RaporKodu", &T::Alan<&D::RaporKodu>, &T::SetMetin<&D::RaporKodu, 50>),
         Property("Vade", &T::Alan<&D::Vade>, &T::SetAlan<&D::Vade, std::int32_t>),
         Property("TutarMi", &T::Alan<&D::Tutarmi>, &T::SetAlan<&D::Tutarmi, bool>),
         Property("IskOranlari", &T::IskOranlari, &T::SetIskOranlari),
         Property("FiyatTarihi", &T::Alan<&D::FiyatTarihi>, &T::SetAlan<&D::FiyatTarihi, platform::TDateTime>),
         Property("ListeFiyat", &T::Alan<&D::ListeFiyat>, &T::SetAlan<&D::ListeFiyat, std::uint8_t>),
         Property("KalemDovTip", &T::Alan<&D::KalemDovTip>, &T::SetAlan<&D::KalemDovTip, std::int32_t>),
         Property("KalemBrutFiyat", &T::Alan<&D::KalemBrutFiyat>, &T::SetAlan<&D::KalemBrutFiyat, double>),
         Property("KalemMBrutFiyat", &T::Alan<&D::KalemMFBrutFiyat>, &T::SetAlan<&D::KalemMFBrutFiyat, double>),
         Property("IlaveSekli", &T::Alan<&D::IlaveSekli>, &T::SetAlan<&D::IlaveSekli, TIlaveSekli>),
         Property("IskToplamSekli", &T::Alan<&D::IskToplamSekli>, &T::SetAlan<&D::IskToplamSekli, TIskToplamSekli>),
         Property("SabitVadeTar", &T::Alan<&D::SabitVadeTar>, &T::SetAlan<&D::SabitVadeTar, platform::TDateTime>),
         Property("CMHesapDahil", &T::Alan<&D::CMHesapDahil>, &T::SetAlan<&D::CMHesapDahil, bool>),
         Property("CiroIskDahil", &T::Alan<&D::CiroIskDahil>, &T::SetAlan<&D::CiroIskDahil, bool>),
         Property("PesinIskOran", &T::Alan<&D::PesinIskOran>, &T::SetAlan<&D::PesinIskOran, double>),
         Property("GecikmeKatSayisi", &T::Alan<&D::GecikmeKatSayisi>, &T::SetAlan<&D::GecikmeKatSayisi, double>),
         Property("VadeKodu", &T::Alan<&D::vadekodu>, &T::SetMetin<&D::vadekodu, 8>),
         Property("VadeHangiIsk", &T::Alan<&D::VADEHANGIISK>, &T::SetAlan<&D::VADEHANGIISK, std::uint8_t>),
         Property("VadeIskontoTipi", &T::Alan<&D::VADEISKONTOTIPI>, &T::SetAlan<&D::VADEISKONTOTIPI, std::int16_t>),
         Property("OlcuBR", &T::Alan<&D::OlcuBr>, &T::SetAlan<&D::OlcuBr, std::int32_t>),
         Property("MalFIskIliski", &T::Alan<&D::MalFIskIliski>, &T::SetMetin<&D::MalFIskIliski, 0>),
         Property("StokIliski", &T::Alan<&D::StokIliski>, &T::SetMetin<&D::StokIliski, 0>),
         Property("MalFiskGrupMu", &T::Alan<&D::MalFiskGrupMu>, &T::SetAlan<&D::MalFiskGrupMu, bool>),
         Property("MalFazlasi", &T::MalFazlasi),
         Property("DetayRangeIskonto", &T::DetayRangeIskonto),
         Property("EkKosulDetayRangeIskonto", &T::EkKosulDetayRangeIskonto),
         Property("FireHangiIsk", &T::Alan<&D::FireHangiIsk>),
         Property("FireIskontoTipi", &T::Alan<&D::FireIskontoTipi>),
         Property("BelgeCariKodu", &T::BelgeCariKodu),
         Property("BelgeTeslimCariKodu", &T::BelgeTeslimCariKodu),
         Property("BelgeNumarasi", &T::BelgeNumarasi),
         Property("BelgeTarihi", &T::BelgeTarihi),
         Property("BelgeKod1", &T::BelgeKod1),
         Property("BelgeKod2", &T::BelgeKod2),
         Property("BelgeTipi", &T::BelgeTipi),
         Property("BelgeKosVadeGun", &T::BelgeKosVadeGun),
         Property("KalemStokKodu", &T::KalemStokKodu),
         Property("KalemYapKod", &T::KalemYapKod),
         Property("KalemMiktar", &T::KalemMiktar)}};
    return members;
}

// ---- The candidates.

TKDetaylarCOM::TKDetaylarCOM(const TGnlKalem* Kalem, TKosul& Kosul, TKosulDetay* ResultKosulDetay,
                             std::vector<TKosulDetay>* Detaylar)
    : TBasisAutoIntfObject(KosulTypeLibrary, KosulLibraryGuid, IKosulDetaylarGuid), FList(Detaylar), FKosul(Kosul),
      FResultDetay(ResultKosulDetay), FKalem(Kalem)
{
}

std::shared_ptr<TKDetayCOM> TKDetaylarCOM::Detay(std::int32_t Index) const
{
    // Counts from 0, unlike the indexed properties that go through Sira: with three candidates 0,
    // 1 and 2 are valid. An empty list refuses every index.
    if (Index < 0 || Index >= DetaySayisi())
        throw platform::EDispatchError(platform::EDispatchError::Reason::ArgumentType,
                                       QStringLiteral("Detay: %1 is outside the list").arg(Index));
    // Points at the element inside the vector, so the list must not grow or shrink while a script
    // still holds a detail. The final true makes the view read-only.
    return std::make_shared<TKDetayCOM>(FKalem, FKosul, &(*FList)[static_cast<std::size_t>(Index)], true);
}

std::shared_ptr<TKDetayCOM> TKDetaylarCOM::SonucDetay() const
{
    // A new wrapper on each call, but over the same record: values set through one are seen
    // through the others.
    return std::make_shared<TKDetayCOM>(FKalem, FKosul, FResultDetay, false);
}

const platform::MemberTable& TKDetaylarCOM::Members()
{
    using T = TKDetaylarCOM;
    static const platform::Members<T> members{"IKosulDetaylar",
                                              {platform::Property("DetaySayisi", &T::DetaySayisi),
                                               platform::Property("Detay", &T::Detay),
                                               platform::Property("SonucDetay", &T::SonucDetay)}};
    return members;
}

// ---- The policy run.

void TKosul::PolitikaCalistir(const TGnlKalem* Kalem, TKosulDetay& Sonuc, std::vector<TKosulDetay>& Adaylar)
{
    // PolitikaYukle trims the text and clears it when loading fails, so a script of blanks and a
    // failed load both end here.
    if (FKosulPolitikaVBCode.isEmpty())
        throw KosulException(core::MesajGetir(PolitikaMetniYok));
    // The script host needs the session's stack. Like the text check, this stops the run before
    // anything is created or Sonuc is touched.
    const std::shared_ptr<core::IStackGlobal> stack = core::GetCurrentBasisStackGlobal();
    if (!stack)
        throw KosulException(QStringLiteral("Koşul politikası çalıştırılamadı: bu oturumda betik çalıştırıcı yok."));
    const auto host = scripting::GetNewCoreScript(stack);
    host->Set_AllowUI(true);
    // The objects must be added before the script runs, since it refers to them by these names.
    // They keep the addresses of Sonuc and Adaylar, so both have to stay alive, and Adaylar
    // unresized, for the whole run.
    host->AddObject(QStringLiteral("KosulDetaylar"), std::make_shared<TKDetaylarCOM>(Kalem, *this, &Sonuc, &Adaylar),
                    false);
    // The same record as KosulDetaylar.SonucDetay, so a script may write its choice through either
    // name.
    host->AddObject(QStringLiteral("SonucDetay"), std::make_shared<TKDetayCOM>(Kalem, *this, &Sonuc, false), false);
    host->AddObject(QStringLiteral("VrnDB"), std::make_shared<scripting::TVrnIntXQuery>(nullptr), false);
    // The outcome is whatever the script left in Sonuc. Nothing is caught here, so an exception
    // goes to the caller, and Sonuc may then be partly filled.
    host->ExecuteStatement(FKosulPolitikaVBCode);
}

} // namespace documents
