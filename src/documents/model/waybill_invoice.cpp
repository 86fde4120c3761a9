// A waybill turned into an invoice in one transaction: either the invoice is written as a new document and the
// waybill is kept beside it under the converted kind with its quantities parked, or the waybill itself is re-keyed
// into the invoice. Either way the invoice is re-priced where the parameters ask for it, saved and posted.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/binary_tree.h"
#include "core/field_types.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/profiler.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/stored_procedure.h"
#include "data/transactions.h"
#include "documents/lines/collections.h"
#include "documents/lines/conditions.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/export_rows.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "documents/lines/quick_collection.h"
#include "documents/lines/tax_rules.h"
#include "documents/model/doc_number.h"
#include "documents/model/document_copy.h"
#include "documents/model/session_scopes.h"
#include "documents/model/waybill_conversion.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message IslemBaslatilamadi{Module::Fatura, 1546};
constexpr Message Guncellendi{Module::Fatura, 1478};
constexpr Message CariHareketSilindi{Module::Fatura, 1549};
constexpr Message CariHareketSilinemedi{Module::Fatura, 1550};
constexpr Message NumaraKullanilmis{Module::Fatura, 3198};
constexpr Message BelgeKayitliDegil{Module::Fatura, 2616};
constexpr Message IrsaliyeFaturalanmis{Module::Fatura, 2618};

// The module number that opens a document's integration key.
constexpr int FaturaModulu = 1;
constexpr int EntegrefkeyLength = 50;
// What a free-of-charge invoice carries as its warehouse slip number.
const QString BedelsizAmbarFisNo = QStringLiteral("999");

bool Evet(QChar value)
{
    return value == u'E';
}
bool Switch(const char* key)
{
    return core::PrgParamBool(QStringLiteral("FATURA"), QLatin1String(key));
}
QString Harf(QChar c)
{
    return core::Trnk(QString(c));
}
QString Kod(TAltFat kind)
{
    return Harf(AltFatKodu(kind));
}
QString EvrakTabloTipi(TAltFat kind)
{
    if (Siparis(kind))
        return QStringLiteral("12");
    return Teklif(kind) ? QStringLiteral("13") : QStringLiteral("11");
}
// The key of a document's customer postings: the module, the kind code, the number and the customer.
QString CariReferans(QChar kindCode, const QString& number, const QString& customer)
{
    // The module number is padded to two digits, so a key starts with "01", then the kind code,
    // number and customer follow without separators. Deleting postings depends on building the
    // same text again, so the order and the cut at 50 characters must stay as they are.
    return (QStringLiteral("%1").arg(FaturaModulu, 2, 10, QLatin1Char('0')) + kindCode + number + customer)
        .left(EntegrefkeyLength);
}
std::int16_t TamGun(platform::TDateTime later, platform::TDateTime earlier)
{
    // The part of a day is dropped, not rounded: 29.6 days count as 29. The result is negative
    // when later lies before earlier.
    return static_cast<std::int16_t>(std::trunc(later.Value() - earlier.Value()));
}

// The sales condition of one conversion, prepared for the document whose header and lines it re-prices.
class KosulUygulama {
public:
    // The document is held by reference and must outlive this object. The rules read its header at
    // the time they are called, so a header assigned after construction is the one they use.
    KosulUygulama(TGnlFat& fat, const QString& kosulKodu) : fat_(fat), kosul_(&fat) { kosul_.Hazirla(kosulKodu, fat); }

    // The header's fixed due date, price date and general discounts 1 to 3 from the condition.
    void UstKurallari()
    {
        TUstBilgiler& h = fat_.Ust;
        const TKosulGenel& genel = kosul_.KosulGenel();
        // A fixed due date on or before the document date is ignored. For a document of 1 March, a
        // fixed date of 31 March gives 30 due days.
        if (genel.SabitVadeTar > h.Tarih)
            h.OdemeGunu = TamGun(genel.SabitVadeTar, h.Tarih);
        if (!kosul_.KosulMas().IrsFiyatGuncellensin)
            return;
        // KalemKurallari passes this date on when it asks for a line's condition detail, so lines
        // handled after this step are priced by the document's own date.
        h.FiyatTarihi = h.Tarih;
        const TIskontolar rates = kosul_.GenelIskontolariVer(fat_);
        if (Switch("ISKONTOGUNCELLE"))
            return;
        const PARAM& prm = fat_.Prm;
        // The slots count from 0 while the discounts count from 1, and the parameters are shifted
        // as well: ISKONTO3 opens slot 0, ISKONTO4 slot 1 and ISKONTO5 slot 2. A slot that is not
        // opened keeps its rate and type.
        const auto take = [&](std::size_t slot) {
            h.Gen_Isk[slot].Oran = rates[slot];
            h.Gen_Isk[slot].Tip = genel.GenelIskTipleri[slot];
        };
        if (Evet(prm.ISKONTO3))
            take(0);
        if (Evet(prm.ISKONTO4))
            take(1);
        // Slot 2 is left alone when ISKONTO5_HESAPLANSI is 'E', because Irs_Fat has then filled
        // its rate from Bolge_Farki_Isk and the condition would overwrite it.
        if (Evet(prm.ISKONTO5) && prm.ISKONTO5_HESAPLANSI == u'H')
            take(2);
    }

    // A line's price, currency, discounts and due date from its condition detail; Fiyatla: the price part
    // applies to this line.
    void KalemKurallari(TGnlKalem& line, data::TXQuery& q, bool Fiyatla)
    {
        const TUstBilgiler& h = fat_.Ust;
        const PARAM& prm = fat_.Prm;
        // A customer without a price list, stored as 0, is priced from list 1.
        const std::uint8_t liste = h.Cari.LISTE_FIATI == 0 ? 1 : h.Cari.LISTE_FIATI;
        const TKosulDetay d =
            kosul_.DetayVer(&line, h.OdemeGunu, h.KosulTarihi, h.FiyatTarihi, liste, false, {}, -1, false);
        const bool guncelle = kosul_.KosulMas().IrsFiyatGuncellensin;
        if (guncelle && Fiyatla) {
            if (d.KalemBrutFiyat > 0)
                line.STra_BF = d.KalemBrutFiyat;
            // For a foreign currency line the condition's price is in that currency, so it moves
            // to STra_DOVFIAT and STra_BF becomes rate times that price. A condition price of 10
            // at a rate of 30 gives 300. With DOVFIYATGUNCELLEME on, the line's former currency
            // price stays: 8 at the same rate gives 240. Without a currency on both the line and
            // the condition, the price is taken as it is.
            if (line.STra_DOVTIP != 0 && d.KalemDovTip != 0 && d.KalemBrutFiyat > 0) {
                line.STra_DOVTIP = d.KalemDovTip;
                if (!Switch("DOVFIYATGUNCELLEME"))
                    line.STra_DOVFIAT = line.STra_BF;
                line.STra_BF =
                    DovizKuruGetir(q, prm.DOVIZ_TAKIP_HANGISI, line.STra_DOVTIP, h.Entegre_Trh) * line.STra_DOVFIAT;
            }
            line.Yed_Bf = line.STra_BF;
            if (!Switch("ISKONTOGUNCELLE") && Evet(prm.MAL_BAZI_ISKONTOSU)) {
                double* discounts[] = {&line.STra_SatIsk,  &line.STra_SatIsk2, &line.STra_SatIsk3,
                                       &line.STra_SatIsk4, &line.STra_SatIsk5, &line.STra_SatIsk6};
                for (int n = 1; n <= 6; ++n) {
                    // The first discount is taken whatever KADEMELI says; the later ones need
                    // KADEMELI to reach their number. With KADEMELI 3, discounts 1 to 3 are
                    // replaced and 4 to 6 keep the line's values.
                    if (n > 1 && prm.KADEMELI < n)
                        continue;
                    *discounts[n - 1] = d.IskOranlari[static_cast<std::size_t>(n - 1)];
                    // Sat_IskTipleri is indexed from 1 here, while the condition's arrays start at
                    // 0, hence the different offsets.
                    line.Sat_IskTipleri[static_cast<std::size_t>(n)] =
                        kosul_.KosulGenel().SatirIskTipleri[static_cast<std::size_t>(n - 1)];
                }
            }
        }
        // A fixed due date wins even when the condition does not update prices. Otherwise the
        // condition's day count applies, with 0 meaning the customer's own: Vade 0 and VADE_GUNU
        // 30 put the due date 30 days after the document date. If the condition does not update
        // prices either, the line's terms stay.
        if (d.SabitVadeTar > platform::TDateTime::Empty()) {
            line.Vadetar = d.SabitVadeTar;
            line.STra_ODEGUN = TamGun(d.SabitVadeTar, h.Tarih);
        } else if (guncelle) {
            line.STra_ODEGUN = static_cast<std::int16_t>(d.Vade != 0 ? d.Vade : h.Cari.VADE_GUNU);
            line.Vadetar = h.Tarih.AddDays(line.STra_ODEGUN);
        }
    }

private:
    TGnlFat& fat_;
    TKosul kosul_;
};

// The due-date groups of VadeTop, in the tree's order.
std::vector<TVadeProje*> VadeGruplari(core::TRecordTree& tree)
{
    // The result points at the tree's own records, so a write through it changes the tree. Collect
    // the groups again after the tree has been cleared or refilled.
    std::vector<TVadeProje*> groups;
    for (int i = 0; i < tree.Count(); ++i)
        if (tree.GetNode(i))
            groups.push_back(static_cast<TVadeProje*>(tree.GetRecords(i)));
    return groups;
}

void VadeBolumleriniKopyala(TUstBilgiler& to, const TUstBilgiler& from)
{
    // These four arrays belong together slot by slot: the days, amount, report code and project
    // code of one due-date group. Copying just some of them would mix the groups of two documents.
    to.Bolor = from.Bolor;
    to.Gunler = from.Gunler;
    to.RaporKodu = from.RaporKodu;
    to.VProjeKodu = from.VProjeKodu;
}

} // namespace

// Returns false for a refusal or an error, with the reason added to FHata when there is one. With
// InTransaction the caller owns the transaction and has to roll it back on false. The rollback
// concerns the database; header and lines already changed in memory are not put back. After
// success Ust is the header of the invoice.
bool TGnlFat::Irs_Fat(const TGnlFatNo& YeniNo, TAltFat YeniAltFat, TFaturaDocNumber* DN, platform::TDateTime YeniTarih,
                      platform::TDateTime YeniEntTarih, bool InTransaction, std::int32_t YeniKurTip)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.IrsFat"));
    const auto add = [this](THataTip type, const QString& text) {
        if (FHata)
            FHata->Ekle(false, 0, 0, type, text);
    };
    // A transaction that cannot be started ends the call here, before the guard below exists, so
    // the document's flags stay as they were.
    if (!InTransaction && !data::BeginTransac(FQuery->Connection())) {
        add(THataTip::htIkaz, core::MesajGetir(IslemBaslatilamadi));
        return false;
    }
    // Whatever the end, the document is no longer a new one made from waybills.
    struct FlagsAtEnd {
        TFlagler& flags;
        ~FlagsAtEnd()
        {
            flags.Exclude(TFlag::fgIrsdenFata);
            flags.Exclude(TFlag::fgYeni);
        }
    } flagsAtEnd{Flagler};

    data::TXQuery& q = *FQuery;
    // A statement of the rewrite: done adds 1478, a failure the query's error, and travels on.
    const auto run = [&](const QString& sql) {
        try {
            q.Execute(sql);
        } catch (const platform::Exception&) {
            if (FHata)
                FHata->EkleOK(false, &q, {}, {});
            throw;
        }
        add(THataTip::htBilgi, core::MesajGetir(Guncellendi));
    };
    // Removes the customer postings under a key; a failure stops the conversion.
    const auto deletePostings = [&](const QString& referans, const QString& customer) {
        // A document without a procedure call object of its own uses the local one, which lives
        // just for this deletion.
        data::TZQKCall own;
        data::TZQKCall& call = FZQKCall ? *FZQKCall : own;
        const bool ok = CaharZQKHazirla(call, referans, customer);
        if (FHata)
            FHata->EkleOK(ok, &call, core::MesajGetir(CariHareketSilindi), core::MesajGetir(CariHareketSilinemedi));
        if (!ok)
            platform::Abort();
    };
    // Quick collections of a document that carries card or cash collections, unless its screen handles them.
    const auto quickCollections = [&](TGnlFat& fat) -> std::optional<TTahsilatListesi> {
        // Without a list, saveAndPost hands HesaplaraIsle a null pointer instead of rows.
        if (fat.Flagler.Has(TFlag::fgVrnOpen) || !fat.KrediKartiVar())
            return std::nullopt;
        TTahsilatFormInput input;
        input.CariKod = fat.Ust.Cari.Kod;
        input.TopTutar = fat.Ust.GenelToplam;
        input.Entegrefkey = fat.BelgeEntegrefkey();
        input.DovTip = fat.Ust.DovizTip;
        input.BelgeNo = fat.Ust.FatIrs_No;
        input.ProjeKodu = fat.Ust.Proje_Kodu;
        input.PlasiyerKodu = fat.Ust.Pla_Kodu;
        // The reference code comes from the first line; a document without lines leaves it unset.
        if (const TGnlKalem* first = fat.Kalemler()->IlkKalem())
            input.ReferansKodu = first->ReferansKodu;
        input.KsKodu = fat.Ust.KasaKodu;
        input.KsTarihi = fat.Ust.Tarih;
        std::optional<TTahsilatListesi> rows = HizliTahsilatGoster(input, true, nullptr);
        // These two answers are read back from input, so they must be taken after the call and not
        // before it.
        fat.KKYeniBelgeMi = input.YeniBelgeMi;
        fat.TahsilatBasim = input.Basim;
        return rows;
    };
    // The save and post of a document under its kind's program; a refusal stops the conversion. The invoice is
    // stored by then (copied, or re-keyed from the waybill), so it is saved as a stored document: saved as a new
    // one it would be written a second time under the next number.
    const auto saveAndPost = [&](TGnlFat& fat, const std::optional<TTahsilatListesi>& rows) {
        const BelgeProgramKapsami program(YeniAltFat);
        if (!fat.HesapOncesiKontroller(true, false, true, false, true, false)) {
            if (FHata)
                FHata->EkleOK(false, fat.Query(), {}, {});
            platform::Abort();
        }
        // Cleared after the checks and before the posting: the flag was set for the conversion,
        // and the kept branch also copies it onto the separate invoice object.
        fat.Flagler.Exclude(TFlag::fgYeni);
        if (fat.HesaplaraIsle(DN, false, rows ? &*rows : nullptr))
            return;
        if (FHata)
            FHata->EkleOK(false, fat.Query(), {}, {});
        platform::Abort();
    };

    try {
        // Only a waybill still standing on its own is invoiced: one kept beside an invoice, or naming one, was
        // invoiced already, and invoicing it again would issue its goods and charge its customer twice.
        {
            data::TXQuery stored;
            // The kind condition comes from BelgeTurSarti instead of a plain comparison with this
            // kind's code, so the kind of the row found has to be compared below. That lets a
            // converted waybill be reported as already invoiced and not as missing.
            stored.RecSQL(core::Sql(R"(
                SELECT FTIRSIP, S_YEDEK1 FROM FATUIRS
                WHERE {kinds} AND FATIRS_NO = {number} AND CARI_KODU = {customer} AND SUBE_KODU = {branch})",
                                    {{"kinds", TFaturaDocNumber::BelgeTurSarti(FAltFat)},
                                     {"number", core::Trnk(Ust.FatIrs_No)},
                                     {"customer", core::Trnk(Ust.Cari.Kod)},
                                     {"branch", QString::number(FSube_Kodu)}}));
            if (stored.Eof()) {
                add(THataTip::htIkaz, Ust.FatIrs_No + QLatin1Char(' ') + core::MesajGetir(BelgeKayitliDegil));
                platform::Abort();
            }
            // Either sign is enough: the kept branch below writes the converted kind into FTIRSIP
            // and the invoice number into S_YEDEK1.
            if (stored.Fields(0).AsString() != QString(AltFatKodu(FAltFat)) ||
                !stored.Fields(1).AsString().trimmed().isEmpty()) {
                add(THataTip::htIkaz, platform::Format(core::MesajGetir(IrsaliyeFaturalanmis), {Ust.FatIrs_No}));
                platform::Abort();
            }
        }
        Flagler.Include(TFlag::fgIrsdenFata);
        Flagler.Include(TFlag::fgYeni);

        {
            data::TXQuery lookup;
            // A sales invoice number is looked up without a customer, so it may not be in use for
            // anyone. Other invoices are looked up together with the customer, so two suppliers
            // may each have an invoice with the same number.
            if (BelgeUstBul(lookup, YeniAltFat, YeniNo, false,
                            YeniAltFat == TAltFat::afSFat ? QString() : Ust.Cari.Kod)) {
                add(THataTip::htIkaz, core::MesajGetir(NumaraKullanilmis));
                platform::Abort();
            }
        }

        // The old key is copied before the header changes. The posting keys and the WHERE clauses
        // below must still find rows stored under the waybill's number and customer.
        const TGnlFatNo oldNo = Ust.FatIrs_No;
        const QString oldCustomer = Ust.Cari.Kod;
        // The movement type of the first line stands for the whole waybill when its serial number
        // rows are matched below. Without lines it is a null character, and the loop that uses it
        // does not run.
        const TGnlKalem* firstLine = FGnlKalemler->IlkKalem();
        const QChar firstMovement = firstLine ? firstLine->STra_HTUR : QChar();

        // The new header is prepared in a copy while Ust still describes the waybill, because the
        // steps below need both.
        TUstBilgiler NewUst = Ust;
        NewUst.FatIrs_No = YeniNo;
        NewUst.FtIrSip = YeniAltFat;
        NewUst.Tarih = YeniTarih;
        NewUst.Entegre_Trh = YeniEntTarih;
        NewUst.Siparis_Test = YeniEntTarih;
        if (Flagler.Has(TFlag::fgBedelsizFat))
            NewUst.AmbFisNo = BedelsizAmbarFisNo;
        if (Evet(Prm.ISKONTO5_HESAPLANSI))
            NewUst.Gen_Isk[2].Oran = NewUst.Bolge_Farki_Isk;
        // Must follow the assignment of Tarih, since the due days are measured from the invoice
        // date.
        FaturaVadesiAyarla(NewUst, Prm);

        // Left so on purpose: the accounting integration of the save reads it.
        if (Ust.Tipi == TFatTip::ftIade || Ust.Tipi == TFatTip::ftZIade) {
            if (FAltFat == TAltFat::afSIrs)
                core::SetIntegrationReferenceCode(QStringLiteral("AI"));
            else if (FAltFat == TAltFat::afAIrs)
                core::SetIntegrationReferenceCode(QStringLiteral("SI"));
        }
        FGnlKalemler->KalemBackUp();

        // All three conditions are needed to keep the waybill. An import waybill is therefore
        // re-keyed into the invoice even when the parameter asks for waybills to be kept.
        const bool kept = Evet(Prm.IrsSaklansin) && IrsIhrCariIsle(Ust.Tipi, FAltFat) && !Flagler.Has(TFlag::fgIthalat);
        if (kept) {
            const TAltFat converted = YeniAltFat == TAltFat::afSFat ? TAltFat::afSSIrs : TAltFat::afSAIrs;
            {
                const BelgeProgramKapsami program(YeniAltFat);
                if (!BelgeKopyala(FHata, DN, *this, NewUst, &Ek, false, BelgeKopyalaBolum::Hepsi,
                                  BelgeKopyalaMod::Kopya, nullptr))
                    platform::Abort();
            }
            // The reservation may have saved the invoice under a later number than the one asked for.
            const TGnlFatNo invoiceNo = NewUst.FatIrs_No;

            // The invoice is read back from the rows the copy has just written instead of being
            // built from memory, so its lines carry their own IncKeyNo. The statements that move
            // serial and depot rows depend on those keys. It shares FHata, so its messages reach
            // the same list.
            auto invoice = std::make_unique<TGnlFat>(FHata, -1, nullptr, false, YeniAltFat, Prm);
            if (!invoice->BulVeGetir(YeniAltFat, invoiceNo, false, false, true, oldCustomer))
                platform::Abort();
            TUstBilgiler& inv = invoice->Ust;
            VadeBolumleriniKopyala(inv, Ust);
            if (Evet(Prm.IrsaliyeVadeDegis))
                inv.OdemeGunu = Ust.OdemeGunu;
            if (inv.Gib_Fatirs_No.isEmpty())
                inv.Gib_Fatirs_No = invoiceNo;
            invoice->Flagler.Include(TFlag::fgIrsdenFata);
            invoice->KalemleriGetir(false);

            // The answer of this first pass is not used; the pass that can refuse the invoice is
            // in saveAndPost. Checks and totals come before the payment plan, which is worked out
            // from the header they leave behind.
            invoice->HesapOncesiKontroller(true, false, false, false, true, false);
            invoice->ToplamOlustur(false, false);
            // An invoice with a payment code gets its due-date groups from the plan, so the loaded
            // ones are cleared first. When no plan comes back the entries stay empty, and an empty
            // list is handed over.
            if (!inv.OdeKod.isEmpty()) {
                invoice->VadeTop->Clear();
                const std::optional<std::vector<TOdemeVadesi>> plan = OdemePlaniVadeleri(
                    *invoice->Query(), inv, invoice->Prm,
                    static_cast<std::uint8_t>(invoice->QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)]));
                std::vector<TVadeGiris> entries;
                if (plan)
                    for (const TOdemeVadesi& due : *plan)
                        entries.push_back({due.VadeTarihi, due.Tutar});
                invoice->VadeTopAktar(entries);
            }
            if (invoice->VadeTop->Count() > 0) {
                const std::vector<TVadeProje*> invoiceGroups = VadeGruplari(*invoice->VadeTop);
                const std::vector<TVadeProje*> waybillGroups = VadeGruplari(*VadeTop);
                // Groups are paired by position up to the shorter list. With two invoice groups
                // and three waybill groups, the first two waybill groups take the invoice's days
                // and amounts and the third keeps its own.
                const std::size_t shared = std::min(invoiceGroups.size(), waybillGroups.size());
                for (std::size_t i = 0; i < shared; ++i) {
                    const TVadeProje& group = *invoiceGroups[i];
                    // The header has VadeBolumSayisi slots. A group beyond them still updates its
                    // waybill partner below but has no place in the header.
                    if (i < VadeBolumSayisi) {
                        inv.Gunler[i] = group.VadeGunu;
                        inv.Bolor[i] = group.Tutar;
                        inv.RaporKodu[i] = QString::fromUtf8(group.RaporKodu);
                        inv.VProjeKodu[i] = QString::fromUtf8(group.ProjeKodu);
                    }
                    waybillGroups[i]->VadeGunu = group.VadeGunu;
                    waybillGroups[i]->Tutar = group.Tutar;
                }
                VadeBolumleriniKopyala(Ust, inv);
            }

            invoice->CarideBolunsun = CarideBolunsun;
            inv.AlisIrsKarsiKod = Ust.AlisIrsKarsiKod;
            // The whole flag set is replaced, so the flags given to the invoice earlier are lost
            // unless this document has them too. It also brings fgYeni along, which saveAndPost
            // removes before posting.
            invoice->Flagler = Flagler;
            invoice->Flagler.Include(TFlag::fgIrsdenFata);
            inv.Update_Kodu = u'Y';
            if (IrsIhrCariIsle())
                inv.CaMuhAcik = Ust.CaMuhAcik;

            TGnlKalemler& invoiceLines = *invoice->Kalemler();
            {
                std::optional<KosulUygulama> kosul;
                // The header rules run before the line loop, because the line rules read the due
                // days and the price date that they set.
                if (Evet(Prm.Kosul_Uygula)) {
                    kosul.emplace(*invoice, NewUst.KosulKodu);
                    kosul->UstKurallari();
                }
                const std::uint8_t priceDigits =
                    static_cast<std::uint8_t>(QJDVal[core::QJDIndex(core::TQJDType::ndstFiyat)]);
                for (int i = 0; i < invoiceLines.KalemAdedi(); ++i) {
                    TGnlKalem& line = *invoiceLines.GetKalem(i);
                    if (Flagler.Has(TFlag::fgKalemDetay)) {
                        // Invoice line i was copied from waybill line i, so details are matched by
                        // position. After the copy REFINCKEYNO must name the invoice line;
                        // otherwise the detail would still refer to the waybill's line. The backup
                        // line gets the same key as its line.
                        if (const TGnlKalem* from = FGnlKalemler->GetKalem(i)) {
                            KalemDetayKopyala(line.KalemDetay, from->KalemDetay);
                            line.KalemDetay.REFINCKEYNO = line.IncKeyNo;
                        }
                        TGnlKalem* backup = invoiceLines.GetYedekKalem(i);
                        const TGnlKalem* fromBackup = FGnlKalemler->GetYedekKalem(i);
                        if (backup && fromBackup) {
                            KalemDetayKopyala(backup->KalemDetay, fromBackup->KalemDetay);
                            backup->KalemDetay.REFINCKEYNO = line.IncKeyNo;
                        }
                    }
                    KalemVadesiAyarla(line, NewUst, Prm);
                    if (YeniKurTip != 0 && line.STra_DOVTIP != 0) {
                        // A requested rate type re-prices foreign currency lines from the currency
                        // price they already have. A price of 1.5 at a rate of 32.4567 is
                        // 48.68505, which becomes 48.69 with two price digits.
                        line.STra_BF =
                            core::Yuvarla(priceDigits, DovizKuruGetir(q, YeniKurTip, line.STra_DOVTIP, YeniTarih) *
                                                           line.STra_DOVFIAT);
                        line.Yed_Bf = line.STra_BF;
                    }
                    // The condition comes last, so where it sets a price or a due date, that
                    // replaces what the two steps before it worked out.
                    if (kosul)
                        kosul->KalemKurallari(line, q, true);
                }
            }
            // Taken after the loop, so the backup lines start from the re-priced lines.
            invoiceLines.KalemBackUp();

            if (!invoice->Flagler.Has(TFlag::fgIthalat)) {
                invoice->ToplamOlustur(false, false);
                // Recomputing can move KDV by a rounding step. Unless the switch forbids it, the
                // waybill's KDV and grand total are then taken together: 18.00 recomputed against
                // 18.01 on the waybill gives 18.01.
                if (!Switch("NOTIRSFATKDVUPDATE") && inv.KDV != Ust.KDV) {
                    inv.KDV = Ust.KDV;
                    inv.GenelToplam = Ust.GenelToplam;
                }
            } else {
                invoice->Ithalat_Dagit();
            }
            if (IadeTevkifatKoduDegisir(*invoice))
                invoice->TevkifatOlustur(false);

            bool exportPostingsDeleted = false;
            // The waybill's own customer postings go before the invoice is posted; left in place,
            // the customer would be charged by both. The key is built from the waybill's kind and
            // number, not from the invoice's.
            if (Evet(Prm.IRS_CARI)) {
                if (IrsIhrCariIsle() && Flagler.Has(TFlag::fgDekIhrIth)) {
                    data::TXQuery exports;
                    exports.RecSQL(core::Sql(
                        R"(
                        SELECT * FROM FATUIRS WHERE EXPORTREFNO = {reference} AND FTIRSIP = 'Z'
                          AND SUBE_KODU = {branch})",
                        {{"reference", core::Trnk(inv.Exportrefno)}, {"branch", QString::number(FSube_Kodu)}}));
                    // The export rows share the invoice's export reference but have numbers of
                    // their own, so the postings are removed row by row under each number, with
                    // the waybill's kind code.
                    for (; !exports.Eof(); exports.Next())
                        deletePostings(CariReferans(AltFatKodu(FAltFat),
                                                    exports.FieldByName(QStringLiteral("FATIRS_NO")).AsString(),
                                                    oldCustomer),
                                       oldCustomer);
                    exportPostingsDeleted = true;
                }
                deletePostings(CariReferans(AltFatKodu(FAltFat), oldNo, oldCustomer), oldCustomer);
            }

            // The values are shared by the statements below, each template using the names it
            // needs. The array behind a named initializer list lives as long as the variable, so
            // the list can be passed repeatedly within this block.
            const std::initializer_list<std::pair<const char*, QString>> waybill{
                {"invoice", core::Trnk(invoiceNo)},
                {"converted", Kod(converted)},
                {"kind", Kod(FAltFat)},
                {"customer", core::Trnk(oldCustomer)},
                {"number", core::Trnk(oldNo)},
                {"branch", QString::number(FSube_Kodu)},
                {"parcel", core::DBIsNullExpr(QStringLiteral("L_YEDEK9"), core::TFieldType::ftInteger)}};
            // The header now names its invoice, which is what the check at the start looks for.
            // The line statement that follows parks the quantities: STHAR_GCMIK 10 with EXPORTMIK
            // 2 leaves 12 in F_YEDEK3 and 0 in both. A row whose parcel value is -1 parks
            // STHAR_GCMIK2 instead.
            run(core::Sql(R"(
                UPDATE FATUIRS SET S_YEDEK1 = {invoice}, FTIRSIP = {converted}
                WHERE FTIRSIP = {kind} AND CARI_KODU = {customer} AND FATIRS_NO = {number} AND SUBE_KODU = {branch})",
                          waybill));
            // Every value is read from the row as it was: the parked quantities are the row's own, and the
            // kept totals then count the goods once, on the invoice.
            run(core::Sql(R"(
                UPDATE STHAR SET
                    F_YEDEK3 = (CASE WHEN {parcel} = -1 THEN STHAR_GCMIK2 ELSE STHAR_GCMIK + EXPORTMIK END),
                    F_YEDEK4 = (CASE WHEN {parcel} = -1 THEN KKMALF ELSE STHAR_MALFISK END),
                    STHAR_GCMIK2 = (CASE WHEN {parcel} = -1 THEN 0 ELSE STHAR_GCMIK2 END),
                    STHAR_GCMIK = 0, EXPORTMIK = 0, KKMALF = 0, STHAR_MALFISK = 0,
                    STHAR_HTUR = 'N',
                    IRSALIYE_NO = {invoice},
                    STHAR_FTIRSIP = {converted}
                WHERE STHAR_FTIRSIP = {kind} AND FISNO = {number} AND STHAR_ACIKLAMA = {customer}
                  AND SUBE_KODU = {branch})",
                          waybill));
            if (EkAciklamalar())
                run(core::Sql(R"(
                    UPDATE FATUEK SET FKOD = {converted}
                    WHERE FKOD = {kind} AND CKOD = {customer} AND FATIRSNO = {number} AND SUBE_KODU = {branch})",
                              waybill));
            run(core::Sql(R"(
                UPDATE FATUVADE SET FKOD = {converted}
                WHERE FKOD = {kind} AND CKOD = {customer} AND FATIRSNO = {number} AND SUBE_KODU = {branch})",
                          waybill));
            // The key is one text of kind code, number and customer. Just the kind code changes,
            // so these rows stay with the kept waybill and do not move to the invoice.
            run(core::Sql("UPDATE EVRAK SET KOD = {new} WHERE KOD = {old} AND TABLOTIPI = {table}",
                          {{"new", core::Trnk(QString(AltFatKodu(converted)) + oldNo + oldCustomer)},
                           {"old", core::Trnk(QString(AltFatKodu(FAltFat)) + oldNo + oldCustomer)},
                           {"table", EvrakTabloTipi(FAltFat)}}));
            if (Evet(Prm.c_yedek3))
                run(core::Sql(R"(
                    UPDATE SSATIRAC SET BGTIP = {converted}
                    WHERE BGTIP = {kind} AND FATNO = {number} AND CKOD = {customer} AND SUBE_KODU = {branch})",
                              waybill));

            const erp::TG_VClass* gv = erp::CurrentGV();
            // Without a current session object, serial tracking counts as off and the SERITRA rows
            // are left alone.
            const bool serials = gv && gv->Seri_Takibi() == u'E';
            // The fragment carries its own comma, so an empty one drops the assignment from the
            // statement and the serial rows keep the waybill's date.
            const QString keepDate =
                Evet(Prm.IRS_TARIHI_KALSIN)
                    ? QString()
                    : QStringLiteral("TARIH = ") + core::Trnk(core::DBDateStr(inv.Tarih)) + QStringLiteral(",");
            // YEDEK4 remembers the waybill line. Its right side reads STRA_INC as it was before
            // the update, although the same statement sets STRA_INC to the invoice line. The
            // assignment is left out when the export postings were handled above.
            const QString keepWaybillLine = exportPostingsDeleted ? QString() : QStringLiteral("YEDEK4 = STRA_INC,");
            const QChar movement = HareketTuruGetir(YeniAltFat, inv.Tipi, inv.AmbHarTur);
            // Lines are paired by position, and the smaller count keeps both GetKalem calls within
            // range.
            const int count = std::min(invoiceLines.KalemAdedi(), FGnlKalemler->KalemAdedi());
            for (int i = 0; i < count; ++i) {
                const QString invoiceKey = QString::number(invoiceLines.GetKalem(i)->IncKeyNo);
                const QString waybillKey = QString::number(FGnlKalemler->GetKalem(i)->IncKeyNo);
                // The serial rows are found by the waybill's movement type, number, customer, line
                // key and direction, and are then re-keyed to the invoice line. They move to the
                // invoice; no copy stays with the waybill.
                if (serials)
                    run(core::Sql(R"(
                        UPDATE SERITRA SET {date} BELGETIP = {movement}, BELGENO = {invoice}, HARACIK = {invoiceCustomer},
                            {waybillLine} STRA_INC = {invoiceKey}
                        WHERE SUBE_KODU = {branch} AND BELGETIP = {waybillMovement} AND BELGENO = {number}
                          AND HARACIK = {customer} AND KAYIT_TIPI = 'A' AND STRA_INC = {waybillKey}
                          AND GCKOD = {direction})",
                                  {{"date", keepDate},
                                   {"movement", Harf(movement)},
                                   {"invoice", core::Trnk(invoiceNo)},
                                   {"invoiceCustomer", core::Trnk(inv.Cari.Kod)},
                                   {"waybillLine", keepWaybillLine},
                                   {"invoiceKey", invoiceKey},
                                   {"branch", QString::number(FSube_Kodu)},
                                   {"waybillMovement", Harf(firstMovement)},
                                   {"number", core::Trnk(oldNo)},
                                   {"customer", core::Trnk(oldCustomer)},
                                   {"waybillKey", waybillKey},
                                   {"direction", Harf(QChar::fromLatin1(AltFatInfo(FAltFat).GC))}}));
                // Depot rows follow the goods as well, whether serial numbers are tracked or not.
                // Number and line key change together, because both are needed to find the row.
                run(core::Sql(R"(
                    UPDATE DEPHAR SET DEPOHARFISNO = {invoice}, STHARINC = {invoiceKey}
                    WHERE DEPOHARFISNO = {number} AND STHARINC = {waybillKey})",
                              {{"invoice", core::Trnk(invoiceNo)},
                               {"invoiceKey", invoiceKey},
                               {"number", core::Trnk(oldNo)},
                               {"waybillKey", waybillKey}}));
            }

            // Asked after the rows have moved and before the save, which takes the collected rows
            // as its input.
            const std::optional<TTahsilatListesi> rows = quickCollections(*invoice);
            saveAndPost(*invoice, rows);

            // The separate invoice object ends with this block, so what the caller may ask for
            // afterwards, such as the accounting slip and the posting keys, is copied into this
            // document first.
            FMuhFisAyKod = invoice->MuhFisAyKod();
            FMuhFisNo = invoice->MuhFisNo();
            FCanPrintMuhFis = invoice->CanPrintMuhFis();
            if (FCariIncKeyList && invoice->CariIncKeyList())
                *FCariIncKeyList = *invoice->CariIncKeyList();
            Ust = inv;
            // The picture travels with the header: Ust now describes the invoice row, and the
            // waybill's picture would not match it.
            LoadedHeaderSnapshot = invoice->LoadedHeaderSnapshot;
        } else {
            std::optional<KosulUygulama> kosul;
            FGnlKalemler->KalemBackUp();
            if (Evet(Prm.Kosul_Uygula))
                kosul.emplace(*this, NewUst.KosulKodu);
            // Here the postings are removed before the move, while the stored document still has
            // its old key.
            if (Evet(Prm.IRS_CARI) && IrsIhrCariIsle())
                deletePostings(CariReferans(AltFatKodu(FAltFat), oldNo, oldCustomer), oldCustomer);
            {
                const BelgeProgramKapsami program(YeniAltFat);
                // The move gets no DN, and the steps after it use YeniNo as it was given. The
                // document still carries the waybill header during the call while NewUst brings
                // the new one, so Ust is replaced afterwards.
                if (!BelgeKopyala(FHata, nullptr, *this, NewUst, &Ek, false, BelgeKopyalaBolum::Hepsi,
                                  BelgeKopyalaMod::Tasima, nullptr))
                    platform::Abort();
            }
            Ust = NewUst;
            if (Ust.Gib_Fatirs_No.isEmpty())
                Ust.Gib_Fatirs_No = YeniNo;
            TGnlKalemler::KalemFlagAta(-1, FGnlKalemler->KlmList(), KalemFlagOf(TKalemFlg::kfSirali), true);

            const TAltFatInfo& info = AltFatInfo(YeniAltFat);
            // The lines are not read again in this branch, so the ones in memory take over the
            // invoice's number, date, kind and movement type here, before the save uses them.
            for (TGnlKalem* line : FGnlKalemler->KlmList()) {
                line->STra_FATIRSNO = YeniNo;
                line->STra_TAR = YeniTarih;
                line->STra_FTIRSIP = AltFatKodu(YeniAltFat);
                // A header whose Yedek is 'M' gives its lines movement type 'E'; otherwise the
                // type follows from the new kind, the document type and the line's former movement
                // type.
                line->STra_HTUR =
                    NewUst.Yedek == u'M' ? QChar(u'E') : HareketTuruGetir(YeniAltFat, Ust.Tipi, line->STra_HTUR);
                line->STra_BGTIP = QChar::fromLatin1(info.BG);
                // Taken before the condition below can change STra_BF, so it holds the price the
                // line had on the waybill.
                if (Ust.Tipi == TFatTip::ftIhracat)
                    line->Firmadovmal = line->STra_BF;
                KalemVadesiAyarla(*line, NewUst, Prm);
                const QString suffix = QStringLiteral("_") + QString::number(line->IncKeyNo);
                // The key of a line's row ends in its IncKeyNo, for example "_512". The old key
                // has to come from EskiUst, because Ust already holds the invoice header.
                run(core::Sql("UPDATE EVRAK SET KOD = {new}, TABLOTIPI = 29 WHERE KOD = {old}",
                              {{"new", core::Trnk(QString(AltFatKodu(YeniAltFat)) + YeniNo + Ust.Cari.Kod + suffix)},
                               {"old", core::Trnk(QString(AltFatKodu(EskiUst.FtIrSip)) + EskiUst.FatIrs_No +
                                                  EskiUst.Cari.Kod + suffix)}}));
                // The condition's price and discounts apply to lines with price unit 1; the other
                // lines still go through its due-date rules.
                if (kosul)
                    kosul->KalemKurallari(*line, q, line->Stra_FiyatBirimi == 1);
            }
            if (kosul)
                kosul->UstKurallari();

            FGnlKalemler->KalemBackUp();
            // An import spreads its amounts through Ithalat_Dagit instead of the plain totals. An
            // export with fgDekIhrIth whose type is not ftIhrKayit keeps the totals it has; other
            // documents are totalled again from their lines.
            if (Flagler.Has(TFlag::fgIthalat))
                Ithalat_Dagit();
            else if (!(Ust.Tipi == TFatTip::ftIhracat && Flagler.Has(TFlag::fgDekIhrIth) &&
                       Ust.Exporttype != TIhrIthTip::ftIhrKayit))
                ToplamOlustur(false, false);
            if (IadeTevkifatKoduDegisir(*this))
                TevkifatOlustur(false);

            const std::vector<TVadeProje*> groups = VadeGruplari(*VadeTop);
            // The header takes as many groups as it has slots. Further groups stay in VadeTop
            // alone, and slots without a group keep the values that came with the header.
            for (std::size_t i = 0; i < groups.size() && i < VadeBolumSayisi; ++i) {
                Ust.Gunler[i] = groups[i]->VadeGunu;
                Ust.Bolor[i] = groups[i]->Tutar;
                Ust.RaporKodu[i] = QString::fromUtf8(groups[i]->RaporKodu);
                Ust.VProjeKodu[i] = QString::fromUtf8(groups[i]->ProjeKodu);
            }

            const std::optional<TTahsilatListesi> rows = quickCollections(*this);
            saveAndPost(*this, rows);
        }

        // A transaction opened by the caller stays open, so the caller can still undo the
        // conversion together with its own work.
        if (!InTransaction)
            data::CommitTransac(q.Connection());
        return true;
    } catch (const std::exception& error) {
        // Refusals and failed statements both end here, and a transaction started by this call is
        // undone as a whole. One that belongs to the caller is left for the caller to end.
        if (!InTransaction)
            data::RollbackTransac(q.Connection());
        // The platform's exceptions carry their own text; for other standard exceptions the plain
        // what() text is decoded from the local 8-bit encoding.
        const auto* own = dynamic_cast<const platform::Exception*>(&error);
        if (FHata)
            FHata->EkleOK(false, QString(), own ? own->Message() : QString::fromLocal8Bit(error.what()));
        return false;
    }
}

} // namespace documents
