// A line as the document fills it from its stock card (the customer's VAT, the card's locks for the kind) and
// from the header's delivery terms.
#include "documents/lines/document.h"

#include "core/messages.h"
#include "core/profiler.h"
#include "data/query.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "documents/lines/tax_rules.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

// Fills a line from its stock card, fits its VAT to the customer and refuses it when a lock of the
// card or variant applies. KalemBulVeGetir lets the line list find the card, then applies the
// header's customer, the locks and the return rule in that order, and reports refusals as warnings
// in FHata. A refused line has already been filled, so its content counts only when the method
// returns true. KalemFobCifAta is a separate step that copies the foreign price by delivery term.
constexpr Message StokKilitli{Module::Fatura, 983};
constexpr Message YapKodKilitli{Module::Fatura, 4961};
constexpr Message StokKoduEtiketi{Module::Fatura, 500};
constexpr Message YapKodEtiketi{Module::Fatura, 2554};

// An unset or blank lock flag counts as not locked.
bool Evet(QChar value)
{
    return value == u'E';
}

// The card's lock for the document's kind: the lock that applies to its kind and side.
bool StokKilidi(TAltFat kind, const TGnlKalem& line, bool depoKurali)
{
    switch (kind) {
    case TAltFat::afSFat:
    // The depot rule lifts the sales lock for sales invoices and waybills only; orders, requests,
    // offers and purchases keep their own locks.
    case TAltFat::afSIrs: return !depoKurali && Evet(line.SatisKilit);
    case TAltFat::afSSip: return Evet(line.MusteriSipKilit);
    case TAltFat::afASip: return Evet(line.SaticiSipKilit);
    case TAltFat::afAFat:
    case TAltFat::afAIrs: return Evet(line.SatinAlmaKilit);
    case TAltFat::afAlTalep:
    case TAltFat::afAlTeklif: return Evet(line.AlisTalTekKilit);
    case TAltFat::afSatTalep:
    case TAltFat::afSatTeklif: return Evet(line.SatisTalTekKilit);
    // Depot transfers and other kinds not listed pass here; the transfer lock is tested by
    // KalemBulVeGetir itself.
    default: return false;
    }
}

// The variant's lock for the kind, under flexible configuration.
bool YapKodKilidi(TAltFat kind, const TGnlKalem& line)
{
    // The general variant lock holds for each kind and is tested first; sales invoices and
    // waybills have no further variant lock of their own.
    if (Evet(line.YapKodKilit))
        return true;
    switch (kind) {
    case TAltFat::afSSip: return Evet(line.YapKodMusSipKilit);
    case TAltFat::afASip: return Evet(line.YapKodSatSipKilit);
    case TAltFat::afAFat:
    case TAltFat::afAIrs: return Evet(line.YapKodSatinAlmaKilit);
    default: return false;
    }
}

} // namespace

// GnlKalem must point to a line, since it is written through without a test. Without FHata the
// warnings are dropped and the false result is the one sign of a refusal.
bool TGnlFat::KalemBulVeGetir(const QString& StokKod, std::uint8_t HangIfiat, bool Kontrol, TGnlKalem* GnlKalem,
                              data::TXQuery* SabitQuery)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.KalemBul"));
    const auto warn = [this](const QString& text) {
        if (FHata)
            FHata->Ekle(false, 0, 0, THataTip::htIkaz, text);
    };
    if (!FGnlKalemler->KalemBulVeGetir(StokKod, Satismi(), HangIfiat, Kontrol, GnlKalem, Hediye, FQuery2.get(),
                                       SabitQuery)) {
        // A card that is not found is reported from here only under fgVrnOpen, with document and
        // customer number so that the message can be traced to its document; otherwise the caller
        // just gets false.
        if (Flagler.Has(TFlag::fgVrnOpen)) {
            QString text;
            MesajEtiketEkle(FAltFat, text);
            if (!Ust.FatIrs_No.isEmpty())
                text += QStringLiteral(" BelgeNo:") + Ust.FatIrs_No + QLatin1Char(' ');
            if (!Ust.Cari.Kod.isEmpty())
                text += QStringLiteral(" CariKod:") + Ust.Cari.Kod + QLatin1Char(' ');
            warn(text);
        }
        return false;
    }

    TGnlKalem& line = *GnlKalem;
    // The customer's own rate goes to the line and also to the card rate of the opposite side,
    // because the two later steps read that side. A rate of 10 on a sale sets AlisKDVOran to 10,
    // and a sales return then still ends at 10.
    if (Evet(Ust.Cari.Musteribazkdv)) {
        const double rate = CariStokKdvOraniGetir(Satismi(), Ust.Cari.Kod, StokKod, Ust.Tarih);
        line.STra_KDV = rate;
        (Satismi() ? line.AlisKDVOran : line.SatisKDVOran) = rate;
    }
    // Sales to customers of type 'T' use the purchase rate as the sales rate. This follows the
    // customer's own rate so that it picks that rate up.
    if (Satismi() && Ust.Cari.Tip == u'T') {
        line.SatisKDVOran = line.AlisKDVOran;
        line.STra_KDV = line.AlisKDVOran;
    }

    QString caption;
    MesajEtiketEkle(FAltFat, caption);
    // The company's own depot rule replaces the sales lock by a transfer lock, on saved transfers too.
    const bool depoKurali = DepoTransferCariOzel();
    // This test stands outside the check for new documents, so KalemleriGetir leaves out a stored
    // transfer line that is refused here.
    if (depoKurali && (FAltFat == TAltFat::afDepo || FAltFat == TAltFat::afLokalDepo) && Evet(line.SatisKilit)) {
        warn(core::MesajGetir(StokKilitli));
        return false;
    }
    // Locks set after a document was saved must not keep it from being opened, and reports have to
    // show locked stock too.
    if (Yeni() && !Flagler.Has(TFlag::fgForReportUse)) {
        if (StokKilidi(FAltFat, line, depoKurali)) {
            warn(caption + core::MesajGetir(StokKilitli) + QStringLiteral(" Stok Kodu:") + StokKod);
            return false;
        }
        const erp::TG_VClass* session = erp::CurrentGV();
        if (session && session->EsnekYapVarMi() && !line.Yapkod.isEmpty() && YapKodKilidi(FAltFat, line)) {
            warn(caption + core::MesajGetir(YapKodKilitli) + QLatin1Char(' ') + core::MesajGetir(StokKoduEtiketi) +
                 QLatin1Char(':') + StokKod + QLatin1Char(' ') + core::MesajGetir(YapKodEtiketi) + QLatin1Char(':') +
                 line.Yapkod);
            return false;
        }
    }
    // A return carries the VAT of the opposite side: with a purchase rate of 10 and a sales rate
    // of 20, a return on the sales side gets 10. Loading stored lines passes Kontrol as false and
    // skips this.
    if (Kontrol && (Ust.Tipi == TFatTip::ftIade || Ust.Tipi == TFatTip::ftZIade))
        line.STra_KDV = Satismi() ? line.AlisKDVOran : line.SatisKDVOran;
    return true;
}

// STra_DOVFIAT must be final before this call, since its value is copied. One of the two fields is
// set and the other keeps what it held, also when the delivery term changed.
void TGnlFat::KalemFobCifAta(TGnlKalem& Kalem) const
{
    switch (Ust.Exporttype) {
    case TIhrIthTip::ftFob:
    case TIhrIthTip::ftFot:
    case TIhrIthTip::ftExw:
    case TIhrIthTip::ftDAT:
    case TIhrIthTip::ftDAP:
    case TIhrIthTip::ftDDP:
    case TIhrIthTip::ftDES:
    case TIhrIthTip::ftDEQ:
    case TIhrIthTip::ftDDU:
    case TIhrIthTip::ftFCA:
    case TIhrIthTip::ftFAS: Kalem.KalemDetay.STHAR_FOB = Kalem.STra_DOVFIAT; break;
    case TIhrIthTip::ftCIf:
    case TIhrIthTip::ftCf:
    case TIhrIthTip::ftDaf:
    case TIhrIthTip::ftCIP:
    case TIhrIthTip::ftCPT:
    case TIhrIthTip::ftCFR: Kalem.KalemDetay.STHAR_CIF = Kalem.STra_DOVFIAT; break;
    // These types name no delivery term, so both values stay as they are.
    case TIhrIthTip::ftBosTip:
    case TIhrIthTip::ftIhrKayit:
    case TIhrIthTip::ftIhrKurFarki: break;
    }
}

} // namespace documents
