// A copy of a saved document under a new number and customer: read again from the database, cut to what is still
// undelivered where asked, and written whole through the document copy with an approval workflow of its own.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/model/document_copy.h"
#include "platform/exceptions.h"

#include <memory>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message IslemBaslatilamadi{Module::Fatura, 1546};
constexpr Message BelgeOkundu{Module::Fatura, 3185};
constexpr Message BelgeBulunamadi{Module::Fatura, 3186};
constexpr Message KalemlerOkundu{Module::Fatura, 3187};
constexpr Message KalemlerOkunamadi{Module::Fatura, 3188};
constexpr Message KalemKalmadi{Module::Fatura, 3090};
constexpr Message BelgeKopyalandi{Module::Fatura, 3174};
constexpr Message BelgeKopyalanamadi{Module::Fatura, 3233};

// The place in a line's note that marks a purchase order made from the line.
constexpr int SatinAlmaSiparisiIsareti = 16;

// Only the capital letter E counts as yes; a null character, a lower-case e or another letter
// reads as no.
bool Evet(QChar value)
{
    return value == u'E';
}

// Cuts each line of an order, request or offer to what is not delivered yet (a line's delivered quantity counts
// its delivered free goods too, which come off the free goods alone) and clears the delivered amounts.
void TeslimEdilmeyeniBirak(TGnlKalemler& lines, bool TesMikDusulsun, bool SifirEksiMikKalemAktarilsin)
{
    // Both subtractions need the delivered amounts, so these are cleared last. With 10 ordered and
    // 2 free, of which 5 are delivered including 1 free, STra_GCMIK drops by 5 - 1 to 6 and
    // STra_MALFISK by 1 to 1. Without TesMikDusulsun the ordered quantities stay whole and the
    // copy simply starts with nothing delivered.
    for (TGnlKalem* line : lines.KlmList()) {
        if (TesMikDusulsun) {
            line->STra_GCMIK -= line->Firmadovtut - line->Firmadovmal;
            line->STra_MALFISK -= line->Firmadovmal;
        }
        line->Firmadovtut = 0;
        line->Firmadovmal = 0;
    }
    // Lines are dropped only after a subtraction; a line that was saved with zero quantity
    // survives when TesMikDusulsun is off.
    if (!TesMikDusulsun || SifirEksiMikKalemAktarilsin)
        return;
    // Runs from the last line to the first, because deleting line i moves the later ones down and
    // a forward loop would skip the next. The sum decides: 0 left with 1 free good stays, while 3
    // ordered against 5 delivered leaves -2 and goes.
    for (int i = lines.KalemAdedi() - 1; i >= 0; --i) {
        const TGnlKalem* line = lines.GetKalem(i);
        if (line->STra_MALFISK + line->STra_GCMIK <= 0)
            lines.KalemSil(i);
    }
}

} // namespace

// This object supplies the key of the old document and stays unchanged; the work is done on a
// second document read from the database, so unsaved edits here do not reach the copy. FatNo and
// Carikod go in as the wanted key and come back as the one written. False is returned only when no
// transaction can be begun; later failures are raised. With StartTransac off, the caller owns the
// transaction and must roll it back on an exception.
bool TGnlFat::Faturakopyala(TGnlFatNo& FatNo, QString& Carikod, TFaturaDocNumber* DN, bool TesMikDusulsun,
                            bool SifirEksiMikKalemAktarilsin, bool EskiSipKapatilsin, bool Yurtici, bool StartTransac)
{
    const auto add = [this](THataTip type, const QString& text) {
        if (FHata)
            FHata->Ekle(false, 0, 0, type, text);
    };
    // Stands before the try block, so a transaction that never began is not rolled back by the
    // handler.
    if (StartTransac && !data::BeginTransac(FQuery->Connection())) {
        add(THataTip::htIkaz, core::MesajGetir(IslemBaslatilamadi));
        return false;
    }
    try {
        auto source = std::make_unique<TGnlFat>(FHata, -1, nullptr, true, FAltFat, Prm);
        // Kind, number and customer together pick the document. The header has to be found before
        // KalemleriGetir can read the lines belonging to it.
        const bool found = source->BulVeGetir(Ust.FtIrSip, Ust.FatIrs_No, false, false, true, Ust.Cari.Kod);
        if (FHata)
            FHata->EkleOK(found, core::MesajGetir(BelgeOkundu), core::MesajGetir(BelgeBulunamadi));
        if (!found)
            platform::Abort();
        const bool linesRead = source->KalemleriGetir(false);
        if (FHata)
            FHata->EkleOK(linesRead, core::MesajGetir(KalemlerOkundu), core::MesajGetir(KalemlerOkunamadi));
        if (!linesRead)
            platform::Abort();

        // A reference into source, not a copy: the changes below exist only in memory and reach
        // the new document when BelgeKopyala is handed source. The old document's rows keep their
        // quantities and links.
        TGnlKalemler& lines = *source->Kalemler();
        const TAltFat kind = source->Ust.FtIrSip;
        if (Siparis(kind) || Teklif(kind)) {
            TeslimEdilmeyeniBirak(lines, TesMikDusulsun, SifirEksiMikKalemAktarilsin);
            if (lines.KalemAdedi() == 0) {
                add(THataTip::htAcik, core::MesajGetir(KalemKalmadi));
                platform::Abort();
            }
        }
        // Links to a waybill must not follow the copy. Invoice lines lose theirs, and waybill
        // lines are pointed at the new number with a fresh count, so three lines get 1, 2 and 3
        // whatever they held before.
        if (FaturaTuru(kind)) {
            for (TGnlKalem* line : lines.KlmList()) {
                line->Irsaliyeno.clear();
                line->Stra_IrsKont = 0;
            }
        } else if (IrsaliyeTuru(kind)) {
            int link = 0;
            for (TGnlKalem* line : lines.KlmList()) {
                line->Irsaliyeno = FatNo;
                line->Stra_IrsKont = ++link;
            }
        }

        lines.KalemBackUp();
        TUstBilgiler yeniUst = source->Ust;
        // Only an offer has its type chosen by Yurtici; other kinds keep the type of the source.
        if (Teklif(kind))
            yeniUst.Tipi = Yurtici ? TFatTip::ftYurtici : TFatTip::ftYurtDisi;
        yeniUst.FatIrs_No = FatNo;
        yeniUst.Cari.Kod = Carikod;
        // Onaylandimi reads Y as not approved, so the copy starts unapproved even when its source
        // was approved; the approval type and number go with it.
        yeniUst.Update_Kodu = u'Y';
        yeniUst.OnayTipi = QChar();
        yeniUst.OnayNum = 0;

        // The index counts from 0, so the mark is the 17th character and the note needs at least
        // 17 for the write to stay inside the string. Blanking it keeps the copied line from
        // passing as one that already has a purchase order.
        if (Evet(Prm.MusSipSatSipOlus))
            for (TGnlKalem* line : lines.KlmList())
                if (line->Ekalan.startsWith(u'E') && line->Ekalan.size() > SatinAlmaSiparisiIsareti)
                    line->Ekalan[SatinAlmaSiparisiIsareti] = u' ';

        // Works on yeniUst ahead of the copy, so whatever it sets in that header is still written
        // with the new document.
        source->WFIslem(&yeniUst, true, 0);
        TUstBilgiler ikinciUst = source->KarsiUst();
        ikinciUst.FatIrs_No = FatNo;

        // The transaction argument is false because this method has already begun one or runs
        // inside the caller's. A refusal by the right or date lock comes back as false and is
        // turned into an abort here, so that the handler rolls back.
        if (!BelgeKopyala(FHata, DN, *source, yeniUst, &source->Ek, false, BelgeKopyalaBolum::Hepsi,
                          BelgeKopyalaMod::Kopya, &ikinciUst))
            platform::Abort();

        // Saving the header may have renumbered it. The wanted number is kept aside to report the
        // change, and the caller's variables are set only once the copy has succeeded.
        const TGnlFatNo requested = FatNo;
        FatNo = yeniUst.FatIrs_No;
        Carikod = yeniUst.Cari.Kod;
        if (FatNo != requested)
            add(THataTip::htAcik, requested + QStringLiteral(" --> ") + FatNo);

        const QString direction = core::Trnk(QString(QChar::fromLatin1(AltFatInfo(kind).GC)));
        const QString kindCode = core::Trnk(QString(AltFatKodu(kind)));
        if (Siparis(kind) && !TesMikDusulsun && Evet(Prm.DAT_TESAYRI))
            FQuery->Execute(core::Sql(R"(
                UPDATE SIPATRA SET F_YEDEK3 = 0, F_YEDEK4 = 0
                WHERE FISNO = {number} AND STHAR_ACIKLAMA = {customer} AND STHAR_GCKOD = {direction}
                  AND STHAR_FTIRSIP = {kind})",
                                      {{"number", core::Trnk(source->Ust.FatIrs_No)},
                                       {"customer", core::Trnk(source->Ust.Cari.Kod)},
                                       {"direction", direction},
                                       {"kind", kindCode}}));
        // Closes the old document, found by this object's own key, in the same transaction as the
        // copy. Both statements share one value list; the header update has no use for the
        // direction, since only the line table is filtered by it.
        if (EskiSipKapatilsin) {
            const std::initializer_list<std::pair<const char*, QString>> old{{"number", core::Trnk(Ust.FatIrs_No)},
                                                                             {"customer", core::Trnk(Ust.Cari.Kod)},
                                                                             {"direction", direction},
                                                                             {"kind", kindCode}};
            FQuery->Execute(core::Sql(R"(
                UPDATE SIPATRA SET STHAR_HTUR = 'K'
                WHERE FISNO = {number} AND STHAR_ACIKLAMA = {customer} AND STHAR_GCKOD = {direction}
                  AND STHAR_FTIRSIP = {kind})",
                                      old));
            FQuery->Execute(core::Sql(R"(
                UPDATE SIPAMAS SET TIPI = 1
                WHERE FATIRS_NO = {number} AND FTIRSIP = {kind} AND CARI_KODU = {customer})",
                                      old));
        }

        add(THataTip::htAcik, core::MesajGetir(BelgeKopyalandi));
        if (StartTransac)
            data::CommitTransac(FQuery->Connection());
        return true;
    } catch (...) {
        // Rolls back only a transaction begun here, then reports, and rethrows the original
        // exception so the caller sees its type and text.
        if (StartTransac)
            data::RollbackTransac(FQuery->Connection());
        add(THataTip::htIkaz, core::MesajGetir(BelgeKopyalanamadi));
        throw;
    }
}

} // namespace documents
