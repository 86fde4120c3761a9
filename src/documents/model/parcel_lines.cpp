// Lines that stand for several stock items: an assortment line broken into one line per variant, and a mixed
// parcel written as its parcel line with one line per component, priced from the parcel or the price list.
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/profiler.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "costing/price_lookup.h"
#include "data/query.h"
#include "data/transactions.h"
#include "documents/lines/assortments.h"
#include "documents/lines/conditions.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

#include <cmath>

namespace documents {

namespace {

using core::Message;
using core::Module;

// Shown with the missing component's stock code appended, so the user can tell which row of the
// parcel table is at fault.
constexpr Message BilesenStokYok{Module::Fatura, 3273};
// Reported when a newly saved parcel line's key cannot be read back; without that key its
// components could not refer to it.
constexpr Message KalemAnahtariYok{Module::Fatura, 3340};

// The key a parcel line written in memory takes, so that its components can name it before it is saved.
constexpr std::int32_t BellektekiKoliAnahtari = 99999;

const QString CrLf = QStringLiteral("\r\n");

bool Evet(QChar value)
{
    return value == u'E';
}
// For text columns the first letter decides, so a longer word beginning with E is also a yes and
// an empty text is a no.
bool Evet(const QString& value)
{
    return value.startsWith(u'E');
}
bool Anahtar(const char* section, const char* key)
{
    return core::PrgParamBool(QLatin1String(section), QLatin1String(key));
}
// Without an ERP session variants count as switched off, and variant codes then play no part in
// matching.
bool EsnekYapi()
{
    const erp::TG_VClass* session = erp::CurrentGV();
    return session && session->EsnekYapVarMi();
}
// Picks the number of decimals for one kind of amount and narrows it to the type the rounding call
// is given.
std::uint8_t Ondalik(const core::TQJDVal& values, core::TQJDType kind)
{
    return static_cast<std::uint8_t>(values[core::QJDIndex(kind)]);
}
// A date equal to the server's empty value counts as no date; only a later one is real.
bool TarihVar(platform::TDateTime date)
{
    return date.Value() > platform::TDateTime::ServerEmptyValue;
}
bool Silinecek(const TGnlKalem& k)
{
    return KalemFlagVar(k.KalemFlag, TKalemFlg::kfSil);
}
// One row of the parcel table, as the expansion reads it.
struct Bilesen {
    QString Stok;
    QString YapKod;
    // Quantity of the component in one parcel. It is also the divisor when a share of the parcel's
    // price is spread over units, hence the zero checks there.
    double Miktar = 0;
    // Free quantity per parcel. When it is not zero it replaces the free quantity derived from the
    // free parcels.
    double MalFazlasi = 0;
    // When set, the component's price is a percentage of the parcel's price instead of its own
    // list price.
    bool OzelFiyat = false;
    // That percentage: 30 gives the component 30 percent of the price of one parcel.
    double Oran = 0;
    // A row with this mark stops the expansion, so rows read after it are not processed either.
    bool BilgiAmacli = false;
    QString ProjeKodu;
    // Clears all six line discounts, including those taken over from the parcel or set by a
    // condition.
    bool IskontoMuaf = false;
    // Fixed first discount in percent, used only while its program parameter is on and the value
    // is not zero.
    double IskOran = 0;
    // The parcel's VAT rate passes on only where the table keeps that choice.
    bool KoliKdv = false;
};

} // namespace

// Starts from a component and flags the whole parcel through the shared key. Lines are only
// marked, not taken out of the list, so indexes stay valid. A line with no parcel key, or one
// already marked, changes nothing.
void TGnlFat::MarkParcelForDeletion(int Index)
{
    const TGnlKalem* line = FGnlKalemler->GetKalem(Index);
    if (!KarmaKoli() || !line || line->Koli_Inc <= 0 || Silinecek(*line))
        return;
    const std::int32_t parcel = line->Koli_Inc;
    // Components carry the key in Koli_Inc and the parcel line has it as its own IncKeyNo, so both
    // must be tested to catch the whole group.
    for (TGnlKalem* k : FGnlKalemler->KlmList())
        if (k->Koli_Inc == parcel || k->IncKeyNo == parcel)
            k->KalemFlag |= KalemFlagOf(TKalemFlg::kfSil);
}

// Turns the given line into the first variant and adds a copy of it for each further one. The line
// passed in is therefore changed, and it has to be one that can be updated in the list.
void TGnlFat::AsortiKalemIsle(TGnlKalem* fklm, const QString& AsortiKod, const QString& AozdegerKod, int SetMiktar,
                              double Fiyat)
{
    if (!fklm || !EsnekYapi() || !Anahtar("FATURA", "ASORTISAHA"))
        return;
    // Created on first use and kept by the document, so later breakdowns share the same helper.
    if (!FAsortiHelper)
        FAsortiHelper = std::make_shared<TAsortiHelperClass>();
    TStokAsortiYapkod breakdown(fklm->STra_KOD, AsortiKod, FAsortiHelper.get(), false);
    if (breakdown.AozdegerList().empty())
        core::RaiseWarning(QStringLiteral("Stok Kodu ile eşleşmis Asorti Kaydı Bulunamadı"));

    const QChar satisAlis = AltFatInfo(FAltFat).GC == 'C' ? u'S' : u'A';
    // List price numbers above 4 are passed on as 0. The parcel expansion below handles them
    // differently and falls back to 1.
    const int fiyatNo = Ust.Cari.LISTE_FIATI > 4 ? 0 : Ust.Cari.LISTE_FIATI;
    // Set before the model is copied, so that all variant lines carry the same assortment code and
    // AsortiKalemSil can find them together.
    fklm->AsortiKod = AsortiKod;
    if (!Ust.Cari.FIYATGRUBU.isEmpty())
        fklm->KalemDetay.FIYATKODU = Ust.Cari.FIYATGRUBU;

    // The copy is taken before the loop because the first variant overwrites the line, and later
    // variants must not inherit its quantity or price.
    const TGnlKalem model = *fklm;
    bool first = true;
    for (const auto& value : breakdown.AozdegerList()) {
        // An empty value code takes the whole assortment; otherwise just the matching value is
        // broken down.
        if (!AozdegerKod.isEmpty() && value->AozdegerKod != AozdegerKod)
            continue;
        // The set quantity has to be in place before UpdateMiktar runs, and the entries are read
        // only after both.
        value->SetSetMik(SetMiktar);
        value->UpdateMiktar();
        for (const TBozdeger& entry : value->fbozdegerArr) {
            // Variants with no quantity get no line. For quantities 2, 0 and 5 the given line
            // takes 2 and one copy takes 5.
            if (entry.miktar <= 0)
                continue;
            // A price of zero or more is used as given, so 0 really means free of charge. A
            // negative price asks for a lookup per variant.
            const double price = Fiyat >= 0
                                     ? Fiyat
                                     : EsnekYapFiyatGetir(*FQuery2, fklm->STra_KOD, entry.Yapkod, Ust.Cari.FIYATGRUBU,
                                                          Ust.DovizTip, fiyatNo, satisAlis, Ust.FiyatTarihi);
            // The first variant updates the existing line, hence the false; the copies below are
            // added as new lines with true.
            if (first) {
                fklm->Yed_Bf = price;
                fklm->STra_GCMIK = entry.miktar;
                fklm->Yapkod = entry.Yapkod;
                FGnlKalemler->KalemEkleDuzelt(fklm, nullptr, false);
                first = false;
                continue;
            }
            TGnlKalem copy = model;
            copy.Yed_Bf = price;
            copy.Sira = FGnlKalemler->KalemAdedi() + 1;
            copy.STra_GCMIK = entry.miktar;
            copy.Yapkod = entry.Yapkod;
            FGnlKalemler->KalemEkleDuzelt(&copy, nullptr, true);
        }
    }
}

// Deletes all lines with the same stock and assortment key as the line at Index, the line itself
// included.
void TGnlFat::AsortiKalemSil(int Index)
{
    const TGnlKalem* line = FGnlKalemler->GetKalem(Index);
    if (!line)
        return;
    // Taken as copies, since the line they come from is among those deleted.
    const QString stock = line->STra_KOD;
    const QString key = AsortiSahaAdi(*line);
    // The members are gathered first, because deleting while walking the list would shift the
    // entries being walked.
    std::vector<const TGnlKalem*> members;
    for (const TGnlKalem* k : FGnlKalemler->KlmList())
        if (k->STra_KOD == stock && AsortiSahaAdi(*k) == key)
            members.push_back(k);
    for (const TGnlKalem* member : members) {
        // The position is looked up afresh for each member, as earlier deletions move the rest up.
        // A member no longer in the list is skipped.
        const int at = FGnlKalemler->KalemIndex(member);
        if (at < 0)
            continue;
        FGnlKalemler->KalemSil(at);
        // An error stops the run at once, and the members not yet reached stay in the list.
        if (FHata && FHata->Kontrol())
            platform::Abort();
        if (FGnlKalemler->OnKalemIlerle)
            FGnlKalemler->OnKalemIlerle(at, 0);
    }
}

// For callers that have no dataset: the null query forces the in-memory path, and the editing
// state lives in locals that end with the call.
void TGnlFat::KarmaKoliIsle(const TGnlKalem& KKKlm, bool YeniKayitMi, TAltFat SipAltFat)
{
    bool editing = false;
    bool transaction = false;
    TGnlKalem current;
    TGnlKalem before;
    TGnlKalem* active = nullptr;
    KarmaKoliIsle(KKKlm, YeniKayitMi, SipAltFat, editing, transaction, current, before, active, nullptr);
}

// Writes the parcel line first, because its key is what the components refer to, and then one line
// per component. With a dataset the run ends in a commit, or in a rollback and an abort.
// FAktifKalem points to the component line being changed, or is null while a new one is written.
void TGnlFat::KarmaKoliIsle(const TGnlKalem& KKKlm, bool YeniKayitMi, TAltFat SipAltFat, bool& FKalemEditeGirme,
                            bool& FTranBaslatma, TGnlKalem& FGnlKalem, TGnlKalem& FEskiKalem, TGnlKalem*& FAktifKalem,
                            data::TXQuery* EkrQ)
{
    const core::TProfiledSection timed(QStringLiteral("TGnlFat.KarmaKoli"));
    TGnlKalem parcel = KKKlm;
    FKalemEditeGirme = true;
    FTranBaslatma = true;
    // Resets both flags on each way out, including an abort, so the caller is not left in editing
    // state.
    struct EditEnds {
        bool& editing;
        bool& transaction;
        ~EditEnds()
        {
            editing = false;
            transaction = false;
        }
    } editEnds{FKalemEditeGirme, FTranBaslatma};
    // The error path trims the list back to this length.
    const int lineCount = FGnlKalemler->KalemAdedi();
    // A stored document without a dataset is handled in memory too, so the stored branches below
    // can rely on EkrQ being there.
    const bool inMemory = InMemoryMi() || !EkrQ;
    const bool esnek = EsnekYapi();
    const erp::TG_VClass* session = erp::CurrentGV();
    const TAltFatInfo& info = AltFatInfo(FAltFat);

    // 2. The line dataset.
    std::unique_ptr<data::TXQuery> own;
    data::TXQuery* ds = EkrQ;
    bool transactionBegun = false;
    // Finishes one line. In memory it numbers the line and puts a component into the list; for a
    // stored document it hands over to the edit callback and does not post the row itself.
    const auto store = [&](TGnlKalem& line, bool isParcel, bool isNew) {
        line.Yed_Bf = line.STra_BF;
        if (inMemory) {
            if (isNew) {
                // Follows the last line's number rather than the line count, so gaps left by
                // deletions do not produce a number twice. An empty list starts at 1.
                const TGnlKalem* last = FGnlKalemler->SonKalem();
                line.Sira = last ? last->Sira + 1 : 1;
            }
            // The parcel line itself is not added to the list here; in memory only its number is
            // settled.
            if (!isParcel) {
                if (isNew) {
                    FGnlKalemler->KalemEkleDuzelt(&line, ds, true);
                } else if (TGnlKalem* target = FAktifKalem) {
                    *target = line;
                    FGnlKalemler->KalemEkleDuzelt(target, ds, false);
                }
            }
            return;
        }
        if (isParcel)
            KalemHareketOku(*ds, line, false);
        if (FGnlKalemler->OnKalemEkleDuzeltEditEnter)
            FGnlKalemler->OnKalemEkleDuzeltEditEnter(this);
        if (isParcel)
            parcel = line;
    };

    try {
        // The condition 1 = 2 returns the columns without rows, which gives a blank record to
        // write into. The steps below can then use field names in both modes.
        if (inMemory) {
            own = std::make_unique<data::TXQuery>();
            own->SetTableName(QLatin1String(info.LineTable));
            own->RecSQL(core::Sql("SELECT * FROM {table} WHERE 1 = 2", {{"table", QLatin1String(info.LineTable)}}));
            own->Insert();
            KalemHareketYaz(*own, parcel, Prm);
            ds = own.get();
        } else {
            // An abort here comes before the flag is set, so the error path does not roll back a
            // transaction this call has not taken over.
            if (!DBBaglantiKontrol(*ds))
                platform::Abort();
            transactionBegun = true;
        }

        // 3. The parcel row counts its free parcels among its parcels.
        ds->FieldByName(QStringLiteral("L_YEDEK9")).SetAsInteger(-1);
        if (!parcel.KoliStok) {
            // A line written as a parcel line carries its free parcels in its parcel count already.
            data::TXField& count = ds->FieldByName(QStringLiteral("STHAR_GCMIK2"));
            count.SetAsFloat(count.AsFloat() + parcel.KKMalF);
        }
        // The total includes the free parcels. With 10 paid and 2 free this is 12, and the
        // component quantities below are derived from 12 and 2.
        const double toplamKoli = ds->FieldByName(QStringLiteral("STHAR_GCMIK2")).AsFloat();
        const double bedelsizKoli = parcel.KKMalF;
        if (inMemory) {
            // The row is read back into the parcel afterwards, so the in-memory line gets the key
            // and the parcel mark as a saved one would.
            ds->FieldByName(QStringLiteral("INCKEYNO")).SetAsInteger(BellektekiKoliAnahtari);
            parcel.KoliStok = true;
            KalemHareketOku(*ds, parcel, false);
        }

        // 4. The parcel line and its key.
        store(parcel, true, YeniKayitMi);
        std::int32_t key = parcel.IncKeyNo;
        if (inMemory) {
            key = BellektekiKoliAnahtari;
        } else if (YeniKayitMi) {
            // The key of a new row is not known beforehand, so it is looked up by the document's
            // identity and the line number once the row has been stored.
            data::TXQuery keyQuery;
            try {
                key = IncKeyNoAl(keyQuery, FAltFat, parcel.Sira, Ust.Yedek, Ust.Cari.Kod, Ust.FatIrs_No);
            } catch (const platform::Exception&) {
                // A failed lookup becomes -1, so an exception and a negative key share the one
                // error path below.
                key = -1;
            }
            if (key < 0) {
                if (FHata) {
                    FHata->EkleOK(false, &keyQuery, {}, {});
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz, core::MesajGetir(KalemAnahtariYok));
                }
                platform::Abort();
            }
        }

        // 5. The components.
        data::TXQuery q;
        q.RecSQL(core::Sql("SELECT COUNT(*) FROM TBLSTOKKOLI WHERE KOLISTOK_KODU={stock}",
                           {{"stock", core::Trnk(parcel.STra_KOD)}}));
        const int componentCount = static_cast<int>(q.Fields(0).AsInteger());
        QString sql =
            core::Sql("Select * From StokKoli Where KoliStok_Kodu = {stock}", {{"stock", core::Trnk(parcel.STra_KOD)}});
        if (esnek && parcel.Yapilandir == u'E')
            sql += core::Sql(" AND KOLIYAPKOD = {variant}", {{"variant", core::Trnk(parcel.Yapkod)}});
        q.RecSQL(sql);
        // All rows are copied out first, because the same query object is reused inside the loop
        // for the card check and the order link.
        std::vector<Bilesen> components;
        // Null when the table has no such column; the flag then stays false for all components.
        const data::TXField* koliKdv = q.FindField(QStringLiteral("KOLIKDV"));
        for (; !q.Eof(); q.Next()) {
            Bilesen b;
            b.Stok = q.FieldByName(QStringLiteral("BILESENSTOK_KODU")).AsString();
            b.YapKod = q.FieldByName(QStringLiteral("BILESENYAPKOD")).AsString();
            b.Miktar = q.FieldByName(QStringLiteral("MIKTAR")).AsFloat();
            b.MalFazlasi = q.FieldByName(QStringLiteral("MALFAZLASI")).AsFloat();
            b.OzelFiyat = Evet(q.FieldByName(QStringLiteral("BILESENOZELFIYAT")).AsString());
            b.Oran = q.FieldByName(QStringLiteral("ORAN")).AsFloat();
            b.BilgiAmacli = Evet(q.FieldByName(QStringLiteral("BILGIAMACLI")).AsString());
            b.ProjeKodu = q.FieldByName(QStringLiteral("PROJE_KODU")).AsString();
            b.IskontoMuaf = Evet(q.FieldByName(QStringLiteral("BILESENISKONTO")).AsString());
            b.IskOran = q.FieldByName(QStringLiteral("ISKORAN")).AsFloat();
            b.KoliKdv = koliKdv && Evet(q.FieldByName(QStringLiteral("KOLIKDV")).AsString());
            components.push_back(b);
        }
        q.Close();

        const bool kolimalFisk = Anahtar("FATURA", "KOLIMALFISK");
        const bool bilesenFiyat = Anahtar("FATURA", "KOLIBILESENFIYAT");
        const bool bilesenKosul = Anahtar("FATURA", "BILESENKOSULUYGULA");
        const bool iskOranAnahtari = Anahtar("KARMAKOLI", "ISKORAN");
        const bool ihracat = (Ust.Tipi == TFatTip::ftIhracat || Ust.Tipi == TFatTip::ftYurtDisi) &&
                             Ust.Exporttype != TIhrIthTip::ftIhrKayit && Ust.Exporttype != TIhrIthTip::ftIhrKurFarki &&
                             !UkraynaIhracatFaturasiMi();
        const std::uint8_t tutarHane = Ondalik(QJDVal, core::TQJDType::ndstTutar);
        const std::uint8_t dovizHane = Ondalik(QJDVal, core::TQJDType::ndstDovTutar);
        // Price lists run from 1 to 4; anything else falls back to the first.
        const std::uint8_t fiyatNo = Ust.Cari.LISTE_FIATI >= 1 && Ust.Cari.LISTE_FIATI <= 4 ? Ust.Cari.LISTE_FIATI : 1;

        int number = 0;
        for (const Bilesen& b : components) {
            // Counted before any check, so the number equals the component count while the last
            // component is handled.
            ++number;
            // a. The component's card must exist.
            q.RecSQL(
                core::Sql("SElect Stok_KOdu From StSabit where Stok_Kodu = {stock}", {{"stock", core::Trnk(b.Stok)}}));
            const bool found = !q.Eof();
            q.Close();
            // One missing card aborts the whole parcel instead of skipping the component, since a
            // parcel without one of its parts would have wrong amounts.
            if (!found) {
                if (FHata) {
                    FHata->EkleOK(false, &q, {}, {});
                    FHata->Ekle(false, 0, 0, THataTip::htIkaz, core::MesajGetir(BilesenStokYok) + b.Stok);
                }
                platform::Abort();
            }
            // b. An informational row ends the parcel.
            if (b.BilgiAmacli)
                break;

            // c. The component line: new, or found among the parcel's lines.
            TGnlKalem* existing = nullptr;
            // All three must agree: the stock, the variant where variants are in use, and the
            // parcel key. The key keeps apart two parcels that contain the same stock.
            if (!YeniKayitMi)
                for (TGnlKalem* k : FGnlKalemler->KlmList())
                    if (k->STra_KOD == b.Stok && (!esnek || k->Yapkod == b.YapKod) && k->Koli_Inc == key) {
                        existing = k;
                        break;
                    }
            const bool isNew = existing == nullptr;
            TGnlKalem scratch;
            TGnlKalem& c = inMemory ? scratch : FGnlKalem;
            if (isNew) {
                if (!inMemory)
                    ds->Insert();
                // In stored mode the same object serves one component after another, so it is
                // cleared first; otherwise values of the previous one would remain.
                c = TGnlKalem{};
                KalemBulVeGetir(b.Stok, fiyatNo, false, &c, nullptr);
                c.KoliStok = false;
                if (esnek)
                    c.Yapkod = b.YapKod;
            } else {
                c = *existing;
                if (!inMemory) {
                    // The dataset must stand on this component's own row before it is edited, or
                    // the fields would be written to another line.
                    for (ds->First(); !ds->Eof(); ds->Next())
                        if (ds->FieldByName(QStringLiteral("INCKEYNO")).AsInteger() == c.IncKeyNo) {
                            ds->Edit();
                            break;
                        }
                    // The state before the change, kept for the caller; new lines have none.
                    FEskiKalem = c;
                }
            }
            FAktifKalem = existing;

            // d. The link to the order's own component line.
            if (!parcel.STra_SIPNUM.isEmpty()) {
                const QString kind = core::Trnk(QString(AltFatKodu(SipAltFat)));
                const QString variant =
                    esnek ? core::Sql(" And YAPKOD = {variant}", {{"variant", core::Trnk(parcel.Yapkod)}}) : QString();
                // The inner query finds the parcel line in the order and returns its key; the
                // outer one finds the component that carries this key in L_Yedek9. Searching by
                // stock alone could hit the same stock sold loose or in another parcel.
                q.RecSQL(core::Sql(R"(Select Inckeyno,Stra_SipKont,StHar_Sip_Turu From Sipatra
Where Fisno = {order} And Sthar_Ftirsip = {kind} And Stok_Kodu = {component}
And L_Yedek9 In (Select IncKeyno From Sipatra Where Fisno = {order} And Stok_Kodu = {parcel}{variant}
                 And Sthar_Ftirsip = {kind} And Stra_SipKont = {line}))",
                                   {{"order", core::Trnk(parcel.STra_SIPNUM)},
                                    {"kind", kind},
                                    {"component", core::Trnk(b.Stok)},
                                    {"parcel", core::Trnk(parcel.STra_KOD)},
                                    {"variant", variant},
                                    {"line", QString::number(parcel.STra_SIPKONT)}}));
                if (!q.Eof()) {
                    // Both values are copied before the query is closed, since KalemBilgi uses the
                    // same query object.
                    const auto orderKey = static_cast<std::int32_t>(q.Fields(0).AsInteger());
                    const QString turu = q.Fields(2).AsString();
                    q.Close();
                    TGnlKalem orderLine;
                    if (FGnlKalemler->KalemBilgi(q, true, orderKey, orderLine)) {
                        c.STra_SIPKONT = orderLine.STra_SIPKONT;
                        // The order number links the component to the order line, as the parcel's own does.
                        c.STra_SIPNUM = orderLine.STra_FATIRSNO;
                        c.STra_SIP_TURU = turu.isEmpty() ? QChar() : turu.front();
                    }
                }
                q.Close();
            }

            // e. Export components carry no VAT.
            if (ihracat)
                c.STra_KDV = 0;

            // f. Quantities.
            c.Koli_Inc = key;
            // With 12 parcels of which 2 are free, and 3 pieces in each, the free quantity is 3 *
            // 2 = 6 and the paid one 3 * 10 = 30. If the table gives 1 free piece per parcel, the
            // free quantity becomes 1 * 12 = 12 and the paid one stays 30.
            c.STra_MALFISK = b.MalFazlasi != 0 ? b.MalFazlasi * toplamKoli : b.Miktar * bedelsizKoli;
            c.STra_GCMIK = b.Miktar * (toplamKoli - bedelsizKoli);
            if (Evet(Prm.FARKLI_BIRIMDEN_GIRI))
                c.Olcubr = parcel.Olcubr;

            // g-h. The price: a share of the parcel's, or the list price. A step that would divide by a
            // quantity of nothing is left out.
            const bool ozelFiyat = b.OzelFiyat && !(b.Miktar <= 0 && kolimalFisk);
            if (ozelFiyat) {
                if (parcel.STra_DOVTIP != 0) {
                    c.STra_DOVTIP = parcel.STra_DOVTIP;
                    if (b.Miktar != 0) {
                        // The share belongs to one parcel and is divided by the pieces in it: 30
                        // percent of 100 over 3 pieces is 10 a piece.
                        c.STra_DOVFIAT = (b.Oran / 100 * parcel.STra_DOVFIAT) / b.Miktar;
                        // The parcel's own ratio of local to foreign price acts as the exchange
                        // rate: 3000 to 100 turns 10 into 300. A foreign price of zero gives 0
                        // instead of a division by zero.
                        c.STra_BF =
                            parcel.STra_DOVFIAT == 0 ? 0 : parcel.STra_BF / parcel.STra_DOVFIAT * c.STra_DOVFIAT;
                    }
                    if (c.STra_GCMIK != 0) {
                        // It is the line amount that is rounded, not the unit price. At two
                        // decimals, 3.3333 times 3 is 9.9999, becomes 10.00 and is divided back,
                        // so price times quantity gives the rounded amount.
                        c.STra_BF = core::Yuvarla(tutarHane, c.STra_BF * c.STra_GCMIK) / c.STra_GCMIK;
                        c.STra_DOVFIAT = core::Yuvarla(dovizHane, c.STra_DOVFIAT * c.STra_GCMIK) / c.STra_GCMIK;
                    }
                } else if (parcel.STra_BF > 0) {
                    // With no positive parcel price there is nothing to share, and the component
                    // keeps the price it was loaded with.
                    if (b.Miktar != 0) {
                        c.STra_BF = (b.Oran / 100 * parcel.STra_BF) / b.Miktar;
                        if (parcel.STra_IAF > 0)
                            c.STra_IAF = (b.Oran / 100 * parcel.STra_IAF) / b.Miktar;
                    }
                    if (c.STra_GCMIK != 0)
                        c.STra_BF = core::Yuvarla(tutarHane, c.STra_BF * c.STra_GCMIK) / c.STra_GCMIK;
                }
            } else {
                QChar satisAlis =
                    KindIn(FAltFat, {TAltFat::afSFat, TAltFat::afSIrs, TAltFat::afDepo, TAltFat::afLokalDepo,
                                     TAltFat::afSSip, TAltFat::afSatTalep, TAltFat::afSatTeklif})
                        ? u'S'
                        : u'A';
                // A return moves goods the opposite way, so the other side's price applies.
                if (Ust.Tipi == TFatTip::ftIade)
                    satisAlis = satisAlis == u'S' ? u'A' : u'S';
                // The card's list price is the starting value; the price system, where it is on,
                // replaces it.
                c.STra_BF = c.Fiyatlar[fiyatNo];
                int doviz = c.DOVTIP;
                if (session && Evet(session->Fiat_Sistemi())) {
                    double dorduncu = 0;
                    c.STra_BF = costing::StokFiyatGetir(satisAlis, b.Stok, Ust.Cari.Kod, Ust.Tarih,
                                                        static_cast<std::int16_t>(fiyatNo), doviz, QString(), dorduncu,
                                                        false, false, -1, nullptr);
                }
                c.STra_DOVTIP = doviz;
                if (c.DOVTIP == 0 && c.STra_BF == 0 && Prm.FiyatlarListeden == u'H' && c.Yapilandir != u'E')
                    c.STra_BF = c.Yed_Bf;
            }

            // i. What the component takes over from its parcel.
            c.DEPO_KODU = parcel.DEPO_KODU;
            // These values replace whatever the card or the existing line held. The block has to
            // come before the condition, project and exemption steps, which override some of them.
            c.Gir_Depo_Kodu = parcel.Gir_Depo_Kodu;
            c.STra_SatIsk = parcel.STra_SatIsk;
            c.STra_SatIsk2 = parcel.STra_SatIsk2;
            c.STra_SatIsk3 = parcel.STra_SatIsk3;
            c.STra_SatIsk4 = parcel.STra_SatIsk4;
            c.STra_SatIsk5 = parcel.STra_SatIsk5;
            c.STra_SatIsk6 = parcel.STra_SatIsk6;
            c.Ekalan = parcel.Ekalan;
            c.Ekalan1 = parcel.Ekalan1;
            c.MuhasebeKodu = parcel.MuhasebeKodu;
            c.ProjeKodu = parcel.ProjeKodu;
            c.ReferansKodu = parcel.ReferansKodu;
            c.Stra_KosulK = parcel.Stra_KosulK;
            c.Stra_KosTar = parcel.Stra_KosTar;
            c.Stra_FiyatTar = parcel.Stra_FiyatTar;
            c.C_Yedek6 = parcel.C_Yedek6;
            c.STra_testar = parcel.STra_testar;
            c.Stra_SubeKodu = parcel.Stra_SubeKodu;
            c.STra_ODEGUN = parcel.STra_ODEGUN;
            c.Stra_FiiliTar = parcel.Stra_FiiliTar;
            c.STra_TAR = parcel.STra_TAR;
            c.STra_SIP_TURU = parcel.STra_SIP_TURU;
            if (b.KoliKdv)
                c.STra_KDV = parcel.STra_KDV;
            // Overrides the price worked out above, shared or listed, with the parcel's own unit
            // price. The currency follows only if the component's card has one.
            if (bilesenFiyat) {
                c.STra_BF = parcel.STra_BF;
                c.Yed_Bf = parcel.STra_BF;
                if (c.DOVTIP != 0) {
                    c.STra_DOVTIP = parcel.STra_DOVTIP;
                    c.STra_DOVFIAT = parcel.STra_DOVFIAT;
                }
            }
            // The condition needs the program parameter, the document setting and a condition code
            // on either the document or the line.
            if (bilesenKosul && Evet(Prm.Kosul_Uygula) && (!Ust.KosulKodu.isEmpty() || !c.Stra_KosulK.isEmpty())) {
                TKosul kosul(this);
                kosul.Hazirla(Ust.KosulKodu, *this);
                const core::TProfiledSection detailTimed(QStringLiteral("TGnlFat.KarmaKoli.KosulDetay"));
                const TKosulDetay detay =
                    kosul.DetayVer(&c, Ust.OdemeGunu, Ust.KosulTarihi, Ust.FiyatTarihi,
                                   Ust.Cari.LISTE_FIATI == 0 ? 1 : Ust.Cari.LISTE_FIATI, false, QString(), -1, false);
                c.STra_BF = detay.KalemBrutFiyat;
                // For a foreign currency line the condition's price is taken as the foreign price,
                // and the local price is set to 0 so that the two do not contradict each other.
                if (c.STra_DOVTIP != 0 && detay.KalemDovTip != 0) {
                    c.STra_DOVTIP = detay.KalemDovTip;
                    c.STra_DOVFIAT = detay.KalemBrutFiyat;
                    c.STra_BF = 0;
                }
                c.Yed_Bf = c.STra_BF;
                if (Evet(Prm.MAL_BAZI_ISKONTOSU)) {
                    // The six discounts are separate fields; the pointers let the loop reach them
                    // by number.
                    const std::array<double*, 6> discounts{&c.STra_SatIsk,  &c.STra_SatIsk2, &c.STra_SatIsk3,
                                                           &c.STra_SatIsk4, &c.STra_SatIsk5, &c.STra_SatIsk6};
                    for (int n = 1; n <= 6; ++n) {
                        // The first discount is taken in any case, the others only up to the
                        // configured number of levels. With KADEMELI at 3, levels 4 to 6 keep the
                        // parcel's values.
                        if (n > 1 && Prm.KADEMELI < n)
                            continue;
                        *discounts[static_cast<std::size_t>(n - 1)] =
                            detay.IskOranlari[static_cast<std::size_t>(n - 1)];
                        // The types are indexed from 1 on the line but from 0 in the condition,
                        // hence n here and n - 1 there.
                        c.Sat_IskTipleri[static_cast<std::size_t>(n)] =
                            kosul.KosulGenel().SatirIskTipleri[static_cast<std::size_t>(n - 1)];
                    }
                }
                // A fixed due date counts only if it is not before the document date, so the
                // payment days cannot be negative. Ten days after the document date gives 10.
                if (TarihVar(detay.SabitVadeTar) && detay.SabitVadeTar.Value() >= Ust.Tarih.Value()) {
                    c.Vadetar = detay.SabitVadeTar;
                    c.STra_ODEGUN =
                        static_cast<std::int16_t>(std::trunc(detay.SabitVadeTar.Value() - Ust.Tarih.Value()));
                }
            }

            // j. Project, discount exemption and the fixed discount of the parcel table.
            if (!b.ProjeKodu.isEmpty())
                c.ProjeKodu = b.ProjeKodu;
            c.IskontoMuaf = b.IskontoMuaf ? u'1' : u'0';
            // Placed after the condition step, so the exemption also clears discounts that step
            // has just set.
            if (b.IskontoMuaf) {
                c.STra_SatIsk = c.STra_SatIsk2 = c.STra_SatIsk3 = 0;
                c.STra_SatIsk4 = c.STra_SatIsk5 = c.STra_SatIsk6 = 0;
            }
            // Runs after the exemption, so an exempt component can still carry the fixed discount
            // of its table row.
            if (iskOranAnahtari && b.IskOran != 0)
                c.STra_SatIsk = b.IskOran;

            // k. The last component takes up what the rounded shares leave of the parcel's amount.
            if (number == componentCount && !inMemory && ozelFiyat && !bilesenKosul) {
                double sum1 = (c.STra_GCMIK + c.STra_MALFISK) * c.STra_BF;
                double sum2 = (c.STra_GCMIK + c.STra_MALFISK) * c.STra_DOVFIAT;
                // The line being changed is still in the list with its old amounts, so it is left
                // out; its new amounts are already in the starting sums.
                for (const TGnlKalem* k : FGnlKalemler->KlmList())
                    if (k->Koli_Inc == key && k != existing) {
                        sum1 += (k->STra_GCMIK + k->STra_MALFISK) * k->STra_BF;
                        sum2 += (k->STra_GCMIK + k->STra_MALFISK) * k->STra_DOVFIAT;
                    }
                const double quantity = c.STra_GCMIK + c.STra_MALFISK;
                if (quantity != 0) {
                    const double parcels = parcel.STra_GCMIK2 + parcel.KKMalF;
                    // The difference is spread over this line's pieces. If one parcel costs 100,
                    // the components add up to 99.98 and this line has 2 pieces, its price rises
                    // by 0.01 and the total is 100 again.
                    c.STra_BF += (parcels * parcel.STra_BF - sum1) / quantity;
                    c.STra_DOVFIAT += (parcels * parcel.STra_DOVFIAT - sum2) / quantity;
                }
            }

            // l. Written and stored.
            if (!inMemory)
                KalemHareketYaz(*ds, c, Prm);
            store(c, false, isNew);
        }

        // 7.
        if (transactionBegun)
            data::CommitTransac(ds->Connection());
    } catch (const platform::Exception&) {
        // 8. New lines added so far go again; a stored document's transaction rolls back.
        if (YeniKayitMi)
            while (FGnlKalemler->KalemAdedi() > lineCount)
                FGnlKalemler->KalemSil(FGnlKalemler->KalemAdedi() - 1);
        // False for in-memory work and for a failed connection check; then trimming the list is
        // all there is to undo.
        if (transactionBegun) {
            if (FHata)
                FHata->Kontrol();
            data::RollbackTransac(ds->Connection());
        }
        // Whatever failed, the caller sees an abort, and only after the cleanup is done.
        platform::Abort();
    }
}

// Works from the parcel line only; an index that points to a component or a plain line changes
// nothing.
void TGnlFat::KarmaKoliSil(int Index)
{
    const TGnlKalem* line = FGnlKalemler->GetKalem(Index);
    if (!line || !line->KoliStok)
        return;
    // Copied first, because the line is gone after the first removal.
    const std::int32_t key = line->IncKeyNo;
    const auto remove = [&](int at) {
        FGnlKalemler->KalemSil(at);
        if (FHata && FHata->Kontrol())
            platform::Abort();
        if (FGnlKalemler->OnKalemIlerle)
            FGnlKalemler->OnKalemIlerle(at, 0);
    };
    // The parcel line goes first, so in memory its first component moves up to Index, where the
    // search below begins.
    remove(Index);
    const bool inMemory = InMemoryMi();
    // Each removal shifts the positions, so the search starts again after every hit and ends when
    // no component is left.
    for (;;) {
        int found = -1;
        // In memory all parcels have the same key, so the key alone cannot tell them apart and
        // position has to. The search begins where the removed parcel stood; stored parcels have
        // their own keys and can be searched from 0.
        for (int i = inMemory ? Index : 0; i < FGnlKalemler->KalemAdedi(); ++i) {
            const TGnlKalem* k = FGnlKalemler->GetKalem(i);
            // The next parcel line marks the end of this one's components. Going past it would
            // delete those of a different parcel with the same in-memory key.
            if (inMemory && k->KoliStok)
                break;
            if (k->Koli_Inc == key) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return;
        remove(found);
    }
}

} // namespace documents
