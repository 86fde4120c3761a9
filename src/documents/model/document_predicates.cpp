// The questions the flows and posting ask of a document: its state, its branch condition, its export and
// currency kind, its rounding and its integration key.
#include "documents/lines/document.h"

#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"

#include <algorithm>

namespace documents {

namespace {

// The module number of the document engine in integration keys.
constexpr int FaturaModulu = 1;
// Upper limit in characters for the key built by BelgeEntegrefkey.
constexpr int EntegrefkeyLength = 50;

bool Evet(QChar value)
{
    return value == u'E';
}

} // namespace

bool TGnlFat::OKCBilgi() const
{
    return Evet(Prm.OKCBILGI) &&
           (FAltFat == TAltFat::afSFat || FAltFat == TAltFat::afSIrs || FAltFat == TAltFat::afSSip);
}

// A null UstB means the document's own header. Yeni() is asked of this object in either case, so a
// new document is never approved, whatever header is passed.
bool TGnlFat::Onaylandimi(const TUstBilgiler* UstB) const
{
    const TUstBilgiler& header = UstB ? *UstB : Ust;
    return !Yeni() && header.Update_Kodu != u'Y';
}

bool TGnlFat::SiparisKapali() const
{
    return !Yeni() && (SiparisMi() || TeklifMi()) && Ust.Tipi == TFatTip::ftKapali;
}

// Applies to a saved order with branch -1. Without a session, or outside the head office, the
// answer is true. A head office session of enterprise 2 that is not the holding gets false for an
// order of enterprise 2 and true for enterprise 3; a holding session gets false only for
// enterprise -1.
bool TGnlFat::SiparisMerkez() const
{
    if (Yeni() || !SiparisMi() || Ust.Sube != -1)
        return false;
    const erp::TG_VClass* session = erp::CurrentGV();
    if (!session || !session->MerkezMi())
        return true;
    if (Ust.Isletme_Kodu == -1 && session->HoldingMi())
        return false;
    return session->Isletme_Kodu() != Ust.Isletme_Kodu || session->HoldingMi();
}

bool TGnlFat::DepoOnay() const
{
    const bool approved = (FAltFat == TAltFat::afDepo && Evet(Prm.DEP_TRANS_ONAYLI)) ||
                          (FAltFat == TAltFat::afLokalDepo && Evet(Prm.LokalDepoOnay));
    return approved && static_cast<int>(Ust.Exporttype) == 1 && Ust.Update_Kodu == u'X';
}

// True when lines in one currency stand beside lines without any. The first line sets the currency
// and must have a price in it: types 1, 0, 1 give true, while 1, 1 and 1, 0, 2 and 0, 1 give
// false.
bool TGnlFat::DovizliDovizsiz() const
{
    if (!Evet(Prm.DOVIZ_TAKIP) || FGnlKalemler->KalemAdedi() == 0)
        return false;
    const TGnlKalem& first = *FGnlKalemler->GetKalem(0);
    if (first.STra_DOVTIP < 1 || first.STra_DOVFIAT <= 0)
        return false;
    bool withoutCurrency = false;
    for (const TGnlKalem* line : FGnlKalemler->KlmList()) {
        if (line->STra_DOVTIP > 0 && line->STra_DOVTIP != first.STra_DOVTIP)
            return false;
        if (line->STra_DOVTIP < 1)
            withoutCurrency = true;
    }
    return withoutCurrency;
}

// Starts from 0, so a document without lines, or with no positive number, gives 0. Lines numbered
// 1 to 3 give 3.
std::int32_t TGnlFat::KontrolNoGetir(bool Siparis) const
{
    std::int32_t highest = 0;
    for (const TGnlKalem* line : FGnlKalemler->KlmList())
        highest = std::max(highest, Siparis ? line->STra_SIPKONT : line->Stra_IrsKont);
    return highest;
}

// The text is empty for a head office invoice, so a statement that uses it must be valid without
// it and then spans the branches. For branch 3 with AndIle it reads "And Sube_Kodu = 3".
QString TGnlFat::SubeKosulu(bool AndIle) const
{
    if (MerkezFaturasiMi())
        return {};
    return (AndIle ? QStringLiteral("And") : QString()) + QStringLiteral(" Sube_Kodu = ") + QString::number(FSube_Kodu);
}

bool TGnlFat::MerkezFaturasiMi() const
{
    const erp::TG_VClass* session = erp::CurrentGV();
    return session && session->MerkezMi() && FaturaMi() && Ust.SipIrsFatFlag == u'X';
}

// An outgoing invoice needs just the export type; for afAFat the TECTERKULLAN parameter must be on
// as well.
bool TGnlFat::IhracatFaturasiMi() const
{
    if (Ust.Tipi != TFatTip::ftIhracat)
        return false;
    return FAltFat == TAltFat::afSFat || (FAltFat == TAltFat::afAFat && Prm.TECTERKULLAN);
}

double TGnlFat::TutarYuvarla(double X) const
{
    return core::Yuvarla(static_cast<std::uint8_t>(QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)]), X);
}

// Only the first line is looked at, and return types keep the number in Ekalan1 instead of
// STra_SIPNUM. Without lines the result is empty.
QString TGnlFat::UkraynaSipNum() const
{
    const TGnlKalem* first = FGnlKalemler->IlkKalem();
    if (!first)
        return {};
    const bool iade = Ust.Tipi == TFatTip::ftIade || Ust.Tipi == TFatTip::ftZIade;
    return iade ? first->Ekalan1 : first->STra_SIPNUM;
}

bool TGnlFat::UkraynaIhracatFaturasiMi() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->VorelkCulture() == core::TVorelkCulture::ncUkrayna && FAltFat == TAltFat::afAIrs &&
           Ust.Tipi == TFatTip::ftIhracat;
}

// An empty configured code switches the detail off, and a header without Kod2 never matches.
bool TGnlFat::SatisKDVDetayli() const
{
    if (DepoAmbarBelgesiMi())
        return false;
    const QString code = SatisKdvDetayOzelKodu();
    return !code.isEmpty() && !Ust.Kod2.isNull() && code == QString(Ust.Kod2);
}

// On SQL Server the company is known by its database name, on other databases by the user name.
// Case is ignored, and an entry "0" in the list stands for every company.
bool TGnlFat::IadeOzelKod1HesapDegismesin() const
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return false;
    const QString database =
        session->DataBaseType() == core::TDataBaseType::dtMsSQL ? session->DataBaseName() : session->DB_UserName();
    const QStringList companies = IadeOzelKod1HesapDegismeyenSirketler();
    return companies.contains(database, Qt::CaseInsensitive) || companies.contains(QStringLiteral("0"));
}

// Joins "01", the kind code, the number and the customer code in that order. The cut is made at
// the right, so an overlong key loses the end of the customer code first. An empty Numara falls
// back to the header's number.
QString TGnlFat::BelgeEntegrefkey(const QString& Numara) const
{
    const QString number = Numara.isEmpty() ? Ust.FatIrs_No : Numara;
    return (QStringLiteral("%1").arg(FaturaModulu, 2, 10, QLatin1Char('0')) + AltFatKodu(Ust.FtIrSip) + number +
            Ust.Cari.Kod)
        .left(EntegrefkeyLength);
}

} // namespace documents
