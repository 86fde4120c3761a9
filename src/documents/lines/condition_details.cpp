// Condition details: the detail of a line, the additional details merged into it, its price and its rates.
#include "documents/lines/conditions.h"
#include "documents/lines/conditions_rows.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/profiler.h"
#include "costing/price_lookup.h"
#include "documents/lines/document.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "platform/number_text.h"

#include <algorithm>
#include <iterator>

namespace documents {

namespace {

using namespace kosul_satir;

// DetayVer raises this when the master restricts its goods (UrunKisitla) and no detail row can
// serve the line.
constexpr core::Message UygunDetayYok{core::Module::Fatura, 2436};

bool Kosul(const char* key)
{
    return core::PrgParamBool(QStringLiteral("KOSUL"), QLatin1String(key));
}

bool Fatura(const char* key)
{
    return core::PrgParamBool(QStringLiteral("FATURA"), QLatin1String(key));
}

// A date at or below ServerEmptyValue counts as not given, so Get leaves the date filter out for
// it.
bool TarihVar(platform::TDateTime date)
{
    return date.Value() > platform::TDateTime::ServerEmptyValue;
}

// Reads a column the result set may lack: an absent column gives an empty string instead of an
// error.
QString Alan(const data::TXQuery& q, const char* column)
{
    const data::TXField* field = q.FindField(QLatin1String(column));
    return field ? field->AsString() : QString();
}

// The measure of a range discount over one line: quantity by gross unit weight ('M'; the weight counts as 1 with
// KOSULBRAGIRLIKKULLANMA) or by gross price.
double KalemOlcusu(const TGnlKalem* Kalem, QChar MiktarmiTutarmi)
{
    // Without a line there is nothing to measure, so a range discount is then looked up with a
    // measure of 0.
    if (!Kalem)
        return 0;
    // For 10 units at a price of 25 the amount measure is 250; by 'M' with a unit weight of 2 it
    // is 20.
    if (MiktarmiTutarmi != QLatin1Char('M'))
        return Kalem->STra_GCMIK * Kalem->STra_BF;
    const bool agirliksiz = Fatura("KOSULBRAGIRLIKKULLANMA");
    return Kalem->STra_GCMIK * (agirliksiz ? 1.0 : static_cast<double>(Kalem->ST_BRAGIR));
}

// Under these two rules Process takes the additional detail whole instead of merging it.
bool SifirKurali(TIlaveSekli Sekil)
{
    return Sekil == TIlaveSekli::isSifirDahil || Sekil == TIlaveSekli::isSifirHaric;
}

} // namespace

// ---- The detail reader.

TKosulDetay TKDetay::NullKosulDetay() const
{
    // Stands in when no usable detail row exists. A reader without a list number of its own (0)
    // falls back to list 1.
    TKosulDetay d;
    d.ListeFiyat = FListeFiyat == 0 ? 1 : FListeFiyat;
    return d;
}

// Tests whether the item's row in STSABITKOSILISKI meets the relation. An empty relation passes
// without a query unless Zorunlu is set; then the item must at least exist in that table.
bool TKDetay::IliskiTutar(const QString& StokKodu, const QString& StokIliski, bool Zorunlu)
{
    if (!Zorunlu && StokIliski.trimmed().isEmpty())
        return true;
    FIliski.Close();
    // The relation is itself a piece of SQL condition. The brackets around it keep an OR inside it
    // from bypassing the item test.
    FIliski.RecSQL(core::Sql(
        "SELECT STOK_KODU FROM STSABITKOSILISKI WHERE 1=1 AND STOK_KODU = {item}{relation}",
        {{"item", core::Trnk(StokKodu)},
         {"relation",
          StokIliski.trimmed().isEmpty() ? QString() : QStringLiteral(" AND (") + StokIliski + QLatin1Char(')')}}));
    const bool var = !FIliski.Eof();
    FIliski.Close();
    return var;
}

// Reads the first open detail row of a condition, or with ShareQueryData the row FQuery already
// stands on. It throws when no row is left, so callers that can do without a detail have to catch
// that, as DetayVer does.
TKosulDetay TKDetay::Get(const QString& Kod, platform::TDateTime Tarih_, bool ShareQueryData, const QString& WhereSt,
                         const TGnlKalem* Kalem, bool MalFazlasiMi, bool EkKosulmu)
{
    core::TProfiledSection section(QStringLiteral("TKDetay.Get"));
    if (!ShareQueryData) {
        // With KOSULDETAYSCRIPT on, the dates are ignored even when one is passed, so expired and
        // future rows qualify too.
        const bool tarihli = TarihVar(Tarih_) && !Fatura("KOSULDETAYSCRIPT");
        FQuery.Close();
        FQuery.RecSQL(
            core::Sql("Select * From KosDetay Where Kosul_Kod = {code}{dates} AND {where} KAPATILMIS = 'H' {order}",
                      {{"code", core::Trnk(Kod)},
                       {"dates", tarihli ? core::Sql(" and BASLANGICTARIHI <= {date} and ((BITISTARIHI Is Null) Or "
                                                     "(BITISTARIHI >= {date}))",
                                                     {{"date", Tarihi(Tarih_)}})
                                         : QString()},
                       {"where", WhereSt.isEmpty() ? QString() : WhereSt + QStringLiteral(" AND")},
                       {"order", DetaySirasi()}}));
        // For an additional condition, rows whose relation the item fails are passed over in the
        // order read. A row without a relation is accepted, because Zorunlu is false here.
        if (EkKosulmu)
            while (!FQuery.Eof() &&
                   !IliskiTutar(Kalem ? Kalem->STra_KOD : QString(), Alan(FQuery, "STOKILISKI"), false))
                FQuery.Next();
    }
    if (FQuery.Eof())
        throw KosulException(QStringLiteral("Koşul detayı bulunamadı: ") + Kod);
    return Satir(FQuery, Kalem, MalFazlasiMi);
}

// Builds a detail from the row the query stands on and does not move the cursor. With Kalem null
// the row was picked by its key, and more of its fields are read.
TKosulDetay TKDetay::Satir(const data::TXQuery& q, const TGnlKalem* Kalem, bool MalFazlasiMi) const
{
    // The state is tested here as well as in the queries, so a closed row is refused whatever
    // filter the query had.
    if (FirstChar(Metin(q, "KAPATILMIS"), QLatin1Char('H')) == Evet)
        throw KosulException(QStringLiteral("Koşul detayı kapalı: ") + Metin(q, "KOSUL_KOD"));
    // These helpers look a column up first and give 0 when the result set lacks it.
    const auto varsa = [&q](const char* column) { return q.FindField(QLatin1String(column)); };
    const auto sayi = [&](const char* column) {
        const data::TXField* field = varsa(column);
        return field ? field->AsFloat() : 0.0;
    };
    const auto tamsayi = [&](const char* column) {
        const data::TXField* field = varsa(column);
        return field ? field->AsInteger() : 0;
    };
    TKosulDetay d;
    d.Kod = Metin(q, "KOSUL_KOD");
    d.BasTarih = Tarih(q, "BASLANGICTARIHI");
    d.BitTarih = Tarih(q, "BITISTARIHI");
    d.StokKodu = Metin(q, "STOKKODU");
    d.RaporKodu = Metin(q, "RAPORKODU");
    d.Vade = static_cast<std::int32_t>(Tamsayi(q, QStringLiteral("VADEGUNU")));
    // 'T' makes DEGERI an amount instead of a percentage. Process does not combine slot 0 of two
    // details that differ in this, and DetayFiyatla may take the amount as the price itself.
    d.Tutarmi = FirstChar(Metin(q, "ORANTUTAR"), QChar()) == QLatin1Char('T');
    const QString islemTipi = Metin(q, "ISLEMTIPI");
    // A group condition's range and free goods count only for a detail read by its key.
    const bool grup = islemTipi.startsWith(QLatin1Char('G')) && Kalem;
    // For a free goods read the rates, the range and the operation type are not taken from the
    // row, so Process finds no 'G' type to carry over from such a detail.
    if (!MalFazlasiMi) {
        // The first rate has its own column. The rest are numbered from 2, so ISKORAN2 goes to
        // index 1 and ISKORAN6 to index 5.
        d.IskOranlari[0] = Sayi(q, QStringLiteral("DEGERI"));
        for (int i = 2; i <= 6; ++i)
            d.IskOranlari[static_cast<std::size_t>(i - 1)] = Sayi(q, N("ISKORAN", i));
        d.IslemTipi = islemTipi;
        if (!grup)
            d.DetayRangeIskonto = RangeOku(q);
    }
    d.FiyatTarihi = Tarih(q, "FIATTARIHI");
    // A list number set on the reader overrides the row's; 0 means the row decides.
    d.ListeFiyat = FListeFiyat == 0 ? static_cast<std::uint8_t>(Tamsayi(q, QStringLiteral("LISTEFIATI"))) : FListeFiyat;
    if (!grup) {
        d.MalFazlasi.StokKod = Metin(q, "MALFSTOKKODU");
        for (int i = 0; i < 2; ++i) {
            d.MalFazlasi.Miktarlar[static_cast<std::size_t>(i)] = Sayi(q, N("MALFMIKTAR", i + 1));
            d.MalFazlasi.Fazlalar[static_cast<std::size_t>(i)] = Sayi(q, N("MALFAZLASI", i + 1));
        }
    }
    for (int i = 0; i < 3; ++i)
        d.MiktarAraligi[static_cast<std::size_t>(i)] = Sayi(q, N("MIKTAR", i + 1));
    if (varsa("VADETARIHI"))
        d.SabitVadeTar = Tarih(q, "VADETARIHI");
    d.CMHesapDahil = Isaretli(q, "CMHESAPDAHIL");
    d.CiroIskDahil = VarsaIsaretli(q, "CIROISKDAHIL");
    d.PesinIskOran = sayi("PESISKORAN");
    d.GecikmeKatSayisi = sayi("GECIKMEKATSAYI");
    d.vadekodu = Alan(q, "VADEKODU");
    d.VADEHANGIISK = static_cast<std::uint8_t>(tamsayi("VADEHANGIISK"));
    d.VADEISKONTOTIPI = static_cast<std::int16_t>(tamsayi("VADEISKONTOTIPI"));
    d.OlcuBr = static_cast<std::int32_t>(tamsayi("OLCUBR"));
    // The presence of STOKILISKI decides for all three relation fields; without it they keep their
    // defaults.
    if (varsa("STOKILISKI")) {
        d.StokIliski = Metin(q, "STOKILISKI");
        d.MalFIskIliski = Alan(q, "MALFISKILISKI");
        d.MalFiskGrupMu = VarsaIsaretli(q, "MALFISKGRUPMU");
    }
    d.FireHangiIsk = static_cast<std::uint8_t>(tamsayi("FIREHANGIISK"));
    d.FireIskontoTipi = static_cast<std::int16_t>(tamsayi("FIREISKONTOTIPI"));
    d.FIYATGRUBU = Alan(q, "FIYATGRUBU");
    if (!Kalem) {
        d.IskontoStokIliski = Alan(q, "ISKONTOSTOKILISKI");
        d.MalFiskTutMik = FirstChar(Alan(q, "MALFISKMIKTUT"), QChar());
    }
    // The column occurs under two spellings, and the one without the underscore is preferred.
    // Process consults the mark under the same switch, so the two must stay in step.
    if (Kosul("BASKINKOSUL"))
        d.BaskinKosul = varsa("BASKINKOSUL") ? Alan(q, "BASKINKOSUL") : Alan(q, "BASKIN_KOSUL");
    d.IncKeyNo = sayi("INCKEYNO");
    return d;
}

// Merges an additional detail into the one gathered so far. The result starts as a copy of
// OldDetay, so whatever is not handled below stays as it was, and the rule finally used is written
// back to Ilave.IlaveSekli.
TKosulDetay TKDetay::Process(const TKosulDetay& OldDetay, const TKosulDetay& NewDetay, TIlaveSartlar& Ilave)
{
    // A zero rule replaces the detail outright: nothing of OldDetay survives, not even its price
    // date or list number.
    if (SifirKurali(Ilave.UstIlaveSekli)) {
        Ilave.IlaveSekli = Ilave.UstIlaveSekli;
        return NewDetay;
    }
    TKosulDetay R = OldDetay;
    // The additional range goes into a field of its own, so DetayIskontolari can apply it on top
    // of the detail's own range. A later additional detail with a range replaces it.
    if (NewDetay.DetayRangeIskonto.Varmi)
        R.EkKosulDetayRangeIskonto = NewDetay.DetayRangeIskonto;
    // A first quantity of 0 means the additional detail brings no free goods. The relation and
    // group mark move together with the goods, since they describe the same offer.
    if (NewDetay.MalFazlasi.Miktarlar[0] != 0) {
        R.MalFazlasi = NewDetay.MalFazlasi;
        R.MalFIskIliski = NewDetay.MalFIskIliski;
        R.MalFiskGrupMu = NewDetay.MalFiskGrupMu;
    }
    if (NewDetay.IslemTipi.startsWith(QLatin1Char('G')))
        R.IslemTipi = NewDetay.IslemTipi;
    TIlaveSekli kural = Ilave.UstIlaveSekli;
    // The dominance marks override the configured rule only when exactly one of the two details
    // carries one. If both or neither do, UstIlaveSekli stands.
    if (Kosul("BASKINKOSUL")) {
        const bool eski = OldDetay.BaskinKosul.startsWith(Evet);
        const bool yeni = NewDetay.BaskinKosul.startsWith(Evet);
        if (yeni && !eski)
            kural = TIlaveSekli::isAnaKosulBaskin;
        else if (eski && !yeni)
            kural = TIlaveSekli::isEkKosulBaskin;
    }
    Ilave.IlaveSekli = kural;
    // The due days follow the rule even when the rates cascade.
    R.Vade = static_cast<std::int32_t>(IlaveUygula(kural, OldDetay.Vade, NewDetay.Vade));
    const bool ayniTur = OldDetay.Tutarmi == NewDetay.Tutarmi;
    const bool normal = Ilave.IskToplamSekli == TIskToplamSekli::tsNormal;
    for (std::size_t i = 0; i < R.IskOranlari.size(); ++i) {
        const double o = OldDetay.IskOranlari[i];
        const double n = NewDetay.IskOranlari[i];
        // An amount and a percentage cannot be combined, so slot 0 keeps the old value when the
        // kinds differ. The other slots are still merged.
        if (i == 0 && !ayniTur)
            continue;
        // Amounts combine by the rule; percentages combine by it or cascade.
        const bool kademe = !normal && !(i == 0 && OldDetay.Tutarmi);
        R.IskOranlari[i] = kademe ? IskKademele(o, n) : IlaveUygula(kural, o, n);
    }
    return R;
}

// ---- The engine.

QString TKosul::KalemFiltresi(std::uint8_t Mod, const QString& StokKodu, const QString& Sinif)
{
    // This part leaves its outer bracket open; each of the two endings below closes it. The item
    // half accepts only rows without a report code.
    const QString stok = QStringLiteral(" (   ((STOKKODU = %1) AND (RAPORKODU IS NULL)) OR ").arg(core::Trnk(StokKodu));
    if (Mod == 8)
        return stok + QStringLiteral("  ( RAPORKODU Is Not Null )  ) ");
    // A row that carries both an item and a report code matches neither half here, while the mode
    // 8 ending lets it through.
    return stok + QStringLiteral("  ((RAPORKODU = %1) AND (STOKKODU IS NULL)) ) ").arg(core::Trnk(Sinif));
}

// Gives the class code that a mode compares with RAPORKODU, either from the line or, with
// KarttanOku, from the item's card. Modes outside 2 to 7 use the group code.
QString TKosul::SinifKodu(std::uint8_t Mod, const TGnlKalem& Kalem, bool KarttanOku)
{
    struct Sinif {
        const QString* kalem;
        const char* kolon;
    };
    // Each mode pairs a line field with its card column, so both sources give the same kind of
    // code. Mode 4 is the price code, which is why Kod_3 belongs to mode 5 and not 4.
    const Sinif s = Mod == 2   ? Sinif{&Kalem.STOK_KOD[0], "Kod_1"}
                    : Mod == 3 ? Sinif{&Kalem.STOK_KOD[1], "Kod_2"}
                    : Mod == 4 ? Sinif{&Kalem.STOK_FIYATKODU, "FiyatKodu"}
                    : Mod == 5 ? Sinif{&Kalem.STOK_KOD[2], "Kod_3"}
                    : Mod == 6 ? Sinif{&Kalem.STOK_KOD[3], "Kod_4"}
                    : Mod == 7 ? Sinif{&Kalem.STOK_KOD[4], "Kod_5"}
                               : Sinif{&Kalem.STOK_GRKOD, "grup_kodu"};
    if (!KarttanOku)
        return *s.kalem;
    FIliskiQuery->Close();
    FIliskiQuery->RecSQL(core::Sql("Select {column} From Stsabit Where Stok_Kodu = {item}",
                                   {{"column", QLatin1String(s.kolon)}, {"item", core::Trnk(Kalem.STra_KOD)}}));
    // An item without a card gives an empty code.
    const QString kod = FIliskiQuery->Eof() ? QString() : FIliskiQuery->Fields(0).AsString();
    FIliskiQuery->Close();
    return kod;
}

// Picks the detail row of a line from rows kept in memory, so successive lines with the same
// condition and date share one read. On success the kept query stands on the chosen row. Uygun can
// be true while the result is false: rows fit the filter but none was chosen.
bool TKosul::DetaySatiriBul(const QString& Kod, platform::TDateTime KosulTarihi, std::uint8_t Mod,
                            const TGnlKalem& Kalem, bool& Uygun)
{
    const QString sira = DetaySirasi();
    std::unique_ptr<TDetaySatirlari>& c = FDetaySatirlari;
    // Only one set of rows is kept. A change of condition, date or sort order replaces it, so
    // lines that alternate between two conditions reread each time.
    if (!c || c->Kod != Kod || c->Tarih.Value() != KosulTarihi.Value() || c->Sira != sira) {
        c = std::make_unique<TDetaySatirlari>();
        c->Kod = Kod;
        c->Tarih = KosulTarihi;
        c->Sira = sira;
        c->Query.RecSQL(core::Sql("SELECT * FROM KOSDETAY WHERE BASLANGICTARIHI <= {date} AND ((BITISTARIHI Is Null) "
                                  "Or (BITISTARIHI>= {date})) AND KOSUL_KOD = {code} AND KAPATILMIS = 'H' {order}",
                                  {{"date", Tarihi(KosulTarihi)}, {"code", core::Trnk(Kod)}, {"order", sira}}));
        const data::TXField& stok = c->Query.FieldByName(QStringLiteral("STOKKODU"));
        const data::TXField& rapor = c->Query.FieldByName(QStringLiteral("RAPORKODU"));
        const data::TXField* iliski = c->Query.FindField(QStringLiteral("STOKILISKI"));
        // The index must match the row's position in the query, because the chosen index is later
        // used to move the cursor.
        for (int i = 0; !c->Query.Eof(); c->Query.Next(), ++i) {
            TDetaySatirlari::Satir s;
            // Null and empty text are kept apart: null decides which index a row enters, as in
            // KalemFiltresi, while the text decides whether the row may be chosen.
            const bool stokNull = c->Query.IsNull(&stok);
            const bool raporNull = c->Query.IsNull(&rapor);
            s.StokVar = !stok.AsString().isEmpty();
            s.RaporVar = !rapor.AsString().isEmpty();
            s.StokIliski = iliski ? iliski->AsString() : QString();
            c->Satirlar.push_back(s);
            // A row whose report code is an empty string and not null stays out of the item index.
            if (!stokNull && raporNull)
                c->Stoklar[TDetaySatirlari::Anahtar(stok.AsString())].push_back(i);
            if (!raporNull) {
                // Mode 8 uses this wider list, which also holds rows that carry an item code.
                c->Raporlu.push_back(i);
                if (stokNull)
                    c->Raporlar[TDetaySatirlari::Anahtar(rapor.AsString())].push_back(i);
            }
        }
    }
    // The rows the line's filter gives, in the order read: its item's, and those of its report code (in mode 8
    // every row with a report code).
    static const std::vector<int> bos;
    const auto satirlari = [](const std::map<QString, std::vector<int>>& m, const QString& key) -> const auto&
    {
        // The key goes through Anahtar here just as it did when the index was filled; using it on
        // one side only would make lookups miss.
        const auto found = m.find(TDetaySatirlari::Anahtar(key));
        return found == m.end() ? bos : found->second;
    };
    const std::vector<int>& stoklar = satirlari(c->Stoklar, Kalem.STra_KOD);
    const std::vector<int>& raporlar = Mod == 8 ? c->Raporlu : satirlari(c->Raporlar, SinifKodu(Mod, Kalem, false));
    std::vector<int> aday;
    aday.reserve(stoklar.size() + raporlar.size());
    // set_union needs sorted input. Both lists are ascending because rows were indexed in reading
    // order, so {0, 3} and {1, 4} give {0, 1, 3, 4}, again in reading order.
    std::set_union(stoklar.begin(), stoklar.end(), raporlar.begin(), raporlar.end(), std::back_inserter(aday));
    Uygun = !aday.empty();
    int secilen = -1;
    // Only the first candidate is tried as an item row, so the preference for the item's own row
    // rests on the sort order from DetaySirasi.
    if (Uygun && c->Satirlar[static_cast<std::size_t>(aday.front())].StokVar)
        secilen = aday.front();
    for (std::size_t i = 0; secilen < 0 && i < aday.size(); ++i) {
        const TDetaySatirlari::Satir& s = c->Satirlar[static_cast<std::size_t>(aday[i])];
        // In mode 8 each candidate costs a relation query until one passes, and an empty relation
        // still requires the item to be in the relation table.
        if (s.RaporVar && (Mod != 8 || FDetay.IliskiTutar(Kalem.STra_KOD, s.StokIliski, true)))
            secilen = aday[i];
    }
    if (secilen < 0)
        return false;
    // An earlier line may have left the cursor anywhere, so it returns to the first row before
    // moving by the absolute index.
    c->Query.First();
    c->Query.MoveBy(secilen);
    return true;
}

// Finds the detail of a line, merges the additional details into it, prices it and keeps the
// result in FKosulDetay for IskontolariVer. Without a line the detail is looked up by KosIncKeyNo
// and is neither merged nor priced.
TKosulDetay TKosul::DetayVer(const TGnlKalem* Kalem, std::int16_t VadeGun, platform::TDateTime KosulTarihi,
                             platform::TDateTime FiyatTarihi, std::uint8_t NullListeFiyat, bool MalFazlasiMi,
                             const QString& KosulKodu, double KosIncKeyNo, bool Kosulguncelle)
{
    core::TProfiledSection section(QStringLiteral("TKosul.Detay"));
    // Which condition: the line's own one, or the master's.
    QString kod = FKosulMas->Kod;
    std::uint8_t mod = FKosulMas->KosulRaporKodu;
    bool anaKosul = true;
    if (!Kalem) {
        kod = KosulKodu;
        mod = 0;
        anaKosul = false;
    } else if (const QString kendi = Kalem->Stra_KosulK.trimmed();
               !kendi.isEmpty() && kendi != FKosulMas->Kod && !Kosulguncelle) {
        // The line names a condition other than the master's, so that one supplies the row and the
        // mode, and the master's additional details are not applied. Kosulguncelle suppresses this
        // and keeps the master's condition.
        kod = kendi;
        // If the condition cannot be read, an empty master takes its place, so the mode of a
        // previously read condition does not leak into this line.
        if (!KodlaOku(kendi, *FEkKosulMas, [&] { return FMaster.Get(kendi); }))
            *FEkKosulMas = TKosulMas();
        mod = FEkKosulMas->KosulRaporKodu;
        anaKosul = false;
    }
    const QString stok = Kalem ? Kalem->STra_KOD : QString();

    // The item's own row first; otherwise the first row of a report code (in mode 8 one whose relation the item
    // meets).
    bool uygun = false;
    bool bulundu = false;
    // Points to whichever query holds the chosen row. That query must stay open and unmoved until
    // FDetay.Satir has read it.
    const data::TXQuery* satir = FQuery.get();
    FQuery->Close();
    // Mode 9 finds its rows through the item's price groups, which the kept rows do not cover, so
    // it runs a query of its own.
    if (Kalem && mod != 9) {
        bulundu = DetaySatiriBul(kod, KosulTarihi, mod, *Kalem, uygun);
        satir = &FDetaySatirlari->Query;
    } else {
        const QString tarih = Tarihi(KosulTarihi);
        // A row fits when its report code is one of the item's price groups. With FIYATGRUPSTOK
        // the item code must also match; a null code is replaced by the item's own and so passes.
        if (Kalem)
            FQuery->RecSQL(core::Sql(
                "SELECT * FROM KOSDETAY INNER JOIN TBLSTOKFIAT ON (KOSDETAY.RAPORKODU=TBLSTOKFIAT.FIYATGRUBU and "
                "TBLSTOKFIAT.stokkodu={item}) WHERE BASLANGICTARIHI <= {date} AND ((BITISTARIHI Is Null) Or "
                "(BITISTARIHI>= {date})) AND KOSUL_KOD = {code} AND KAPATILMIS = 'H' {itemonly}ORDER BY "
                "KOSDETAY.STOKKODU DESC",
                {{"item", core::Trnk(stok)},
                 {"date", tarih},
                 {"code", core::Trnk(kod)},
                 {"itemonly", Kosul("FIYATGRUPSTOK")
                                  ? QStringLiteral("AND ") +
                                        core::IsNullSQL(QStringLiteral("KOSDETAY.STOKKODU"), core::Trnk(stok)) +
                                        QStringLiteral("=") + core::Trnk(stok) + QLatin1Char(' ')
                                  : QString()}}));
        else
            FQuery->RecSQL(
                core::Sql("SELECT * FROM KOSDETAY WHERE BASLANGICTARIHI <= {date} AND ((BITISTARIHI Is "
                          "Null) Or (BITISTARIHI>= {date})) AND KOSUL_KOD = {code} And {filter} AND "
                          "KAPATILMIS = 'H' {order}",
                          {{"date", tarih},
                           {"code", core::Trnk(kod)},
                           {"filter", QStringLiteral("(INCKEYNO = %1)").arg(static_cast<qint64>(KosIncKeyNo))},
                           {"order", DetaySirasi()}}));
        // Taken before the scan, since the loop below may run the query to its end.
        uygun = !FQuery->Eof();
        bulundu = uygun && !Metin(*FQuery, "STOKKODU").isEmpty();
        for (; !bulundu && !FQuery->Eof(); FQuery->Next())
            if (!Metin(*FQuery, "RAPORKODU").isEmpty()) {
                bulundu = true;
                // Leaving before Next keeps FQuery on the row that is about to be read.
                break;
            }
    }
    core::ProfilerHit(QStringLiteral("TKosul.Detay.SQLHazirla"));
    // In mode 8 a restricted condition also fails when rows fit but the item meets none of their
    // relations. In other modes a fitting but unchosen row falls through to the null detail.
    if (FKosulMas->UrunKisitla && (!uygun || (!bulundu && mod == 8))) {
        FQuery->Close();
        throw KosulException(core::MesajGetir(UygunDetayYok));
    }

    TKosulDetay R;
    if (bulundu) {
        core::ProfilerHit(QStringLiteral("TKosul.Detay.Get"));
        // A row that cannot be read does not stop the line; it is priced from the null detail and
        // the caller's price date.
        try {
            R = FDetay.Satir(*satir, Kalem, MalFazlasiMi);
        } catch (const std::exception&) {
            R = FDetay.NullKosulDetay();
            R.FiyatTarihi = FiyatTarihi;
        }
        *FSatirKosulDetay = R;
    } else {
        core::ProfilerHit(QStringLiteral("TKosul.Detay.UygunKosulDetayBulunamadi"));
        R = FDetay.NullKosulDetay();
        R.FiyatTarihi = FiyatTarihi;
        // This may be 0, which DetayFiyati then reads as list 1.
        R.ListeFiyat = NullListeFiyat;
        if (Fatura("KOSULDETAYSCRIPT")) {
            try {
                // The second search has no item filter, and the switch also drops the dates, so
                // the first open row of the condition is taken. If Get throws, the assignment
                // never happens and R remains the null detail.
                R = FDetay.Get(kod, KosulTarihi, false, QString(), Kalem, MalFazlasiMi, false);
            } catch (const std::exception&) {
            }
        }
    }
    FQuery->Close();

    // The cash discount has a slot of its own.
    if (FKosulMas->PesinSatirIsk >= 1 && FKosulMas->PesinSatirIsk <= 6)
        R.IskOranlari[FKosulMas->PesinSatirIsk - 1u] = 0;

    // Additional details of the master's condition.
    const bool politika = FKosulMas->KosulPolitikaKullan;
    // While this holds a value, additional details are collected for PolitikaCalistir instead of
    // being merged one by one. With no additional conditions listed, it is engaged only if
    // KosulPolitikaEkKosulBaglanmasin is set.
    std::optional<std::vector<TKosulDetay>> adaylar;
    if (anaKosul && Kalem && (!FEkListe.empty() || (politika && FKosulMas->KosulPolitikaEkKosulBaglanmasin))) {
        core::ProfilerHit(QStringLiteral("TKosul.Detay.EkKosul"));
        if (politika)
            adaylar.emplace();
        for (TIlaveSartlar& ilave : FEkListe) {
            if (ilave.HangiBilgiler != THangiBilgiler::hbDetay)
                continue;
            // A failure drops only this additional condition; the loop goes on with the next one.
            try {
                *FEkKosulMas = FMaster.Get(ilave.KosulKodu);
                const std::uint8_t ekMod = FEkKosulMas->KosulRaporKodu;
                const QString ekFiltre =
                    KalemFiltresi(ekMod, stok, ekMod == 8 ? QString() : SinifKodu(ekMod, *Kalem, true));
                TKosulDetay ek = FDetay.Get(ilave.KosulKodu, KosulTarihi, false, ekFiltre, Kalem, MalFazlasiMi, true);
                // Get accepts an empty relation without a query. Mode 8 is stricter, so the test
                // is repeated here with the relation mandatory.
                if (ekMod == 8 && !FDetay.IliskiTutar(stok, ek.StokIliski, true))
                    continue;
                // The key is a double; without the cast to an integer, QString::number would print
                // a key such as 1234567 in exponent form.
                if (ek.IslemTipi.startsWith(QLatin1Char('G')))
                    FEkKosulIncKeyNoList << QString::number(static_cast<qint64>(ek.IncKeyNo));
                if (adaylar) {
                    adaylar->push_back(std::move(ek));
                } else {
                    // Set before the merge because Process copies its first argument, and
                    // DetayIskontolari later reads both values from the detail. Each merge builds
                    // on the previous result, so the order of FEkListe matters.
                    R.IlaveSekli = ilave.IlaveSekli;
                    R.IskToplamSekli = ilave.IskToplamSekli;
                    R = TKDetay::Process(R, ek, ilave);
                }
            } catch (const std::exception&) {
                FQuery->Close();
                FIliskiQuery->Close();
            }
        }
    }

    // A web order's header description names its own list price.
    if (const auto liste = B2BListeFiyat(FatUst->Aciklama)) {
        R.ListeFiyat = static_cast<std::uint8_t>(*liste);
        // With 0 due days, DetayFiyatla's simple interest treats the whole VadeGun as days beyond
        // the term.
        R.Vade = 0;
    }

    if (Kalem)
        DetayFiyatla(R, *Kalem, VadeGun, FiyatTarihi);
    else if (R.FiyatTarihi.IsEmpty())
        R.FiyatTarihi = FiyatTarihi;

    // The collected details are handed over only after R has been priced, and FKosulDetay is
    // stored last.
    if (adaylar)
        PolitikaCalistir(Kalem, R, *adaylar);
    *FKosulDetay = R;
    return R;
}

// ---- Pricing.

double TKosul::DetayFiyati(const TKosulDetay& D, const TGnlKalem& Kalem, const QString& StokKodu, bool KalemStogu,
                           std::int32_t& DovTip)
{
    // A reference invoice, when there is one, decides the direction instead of the current
    // document.
    const TAltFat kind = FRefGnlFat ? FRefGnlFat->AltFat() : FatUst->FtIrSip;
    bool satis = AltFatInfo(kind).GC == 'C';
    // A return reverses the direction: a return of an outgoing kind is priced from the purchase
    // side.
    if (FatUst->Tipi == TFatTip::ftIade)
        satis = !satis;
    const std::uint8_t liste = D.ListeFiyat == 0 ? 1 : D.ListeFiyat;
    double fiyat = 0;
    // Stays true when the price system is off, so the card prices are used. After a lookup, they
    // are used only if it gave 0 and FiyatlarListeden is 'H'.
    bool yedek = true;
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (gv && gv->Fiat_Sistemi() == Evet) {
        int dovTip = 0;
        double dorduncu = 0;
        fiyat = costing::StokFiyatGetir(satis ? QLatin1Char('S') : QLatin1Char('A'), StokKodu,
                                        D.FIYATGRUBU.isEmpty() ? FatUst->Cari.Kod : QString(), D.FiyatTarihi, liste,
                                        dovTip, D.FIYATGRUBU, dorduncu, true, false, -1, nullptr);
        DovTip = dovTip;
        yedek = fiyat == 0 && GnlPrm->FiyatlarListeden == QLatin1Char('H');
    }
    // Must be noted before the fallback fills fiyat, because the unit conversion below depends on
    // where the price came from.
    const bool bulunan = fiyat > 0;
    if (yedek) {
        // The fallback replaces the currency the lookup returned: the line's own with currency
        // tracking on, otherwise 0.
        DovTip = GnlPrm->DOVIZ_TAKIP == Evet ? Kalem.DOVTIP : 0;
        // A list price number outside 1 to 7 names no price.
        const bool bilinen = liste >= 1 && liste <= 7;
        if (KalemStogu) {
            if (!bilinen)
                fiyat = 0;
            else if (GnlPrm->satisfiat_dovfiat == Evet || DovTip < 1)
                fiyat = Kalem.Fiyatlar[liste];
            else
                fiyat = satis ? Kalem.Fiyatlar[6] : Kalem.Fiyatlar[5];
        } else {
            try {
                FIliskiQuery->Close();
                FIliskiQuery->RecSQL(
                    core::Sql("SELECT * FROM STSABIT WHERE STOK_KODU = {item}", {{"item", core::Trnk(StokKodu)}}));
                if (!FIliskiQuery->Eof()) {
                    // Lists 5 to 7 name fixed foreign price columns, and 1 to 4 depend on the
                    // direction: list 2 reads SATIS_FIAT2 for a sale and ALIS_FIAT2 for a
                    // purchase.
                    const QString kolon =
                        !bilinen     ? QString()
                        : liste == 5 ? QStringLiteral("DOV_ALIS_FIAT")
                        : liste == 6 ? QStringLiteral("DOV_SATIS_FIAT")
                        : liste == 7
                            ? QStringLiteral("DOV_MAL_FIAT")
                            : (satis ? QStringLiteral("SATIS_FIAT%1") : QStringLiteral("ALIS_FIAT%1")).arg(liste);
                    fiyat = kolon.isEmpty() ? 0 : FIliskiQuery->FieldByName(kolon).AsFloat();
                }
                FIliskiQuery->Close();
            } catch (const std::exception&) {
                // The fallback runs only while the price is 0, so a failed read leaves it at 0.
                FIliskiQuery->Close();
            }
        }
    }
    // Into the line's price unit.
    double carpan = 1;
    if (KalemStogu) {
        const std::uint8_t birim = Kalem.Fiat_birimi;
        // Units 4 and 5 always convert, but 2 and 3 only for a looked-up price or one without
        // foreign currency. A factor of 0 means no conversion. A looked-up price of 5 in unit 2
        // with a factor of 12 becomes 60.
        if (birim >= 2 && birim <= 5 && (birim >= 4 || bulunan || DovTip == 0) && Kalem.BrCevrim[birim] != 0)
            carpan = Kalem.BrCevrim[birim];
    } else {
        try {
            FIliskiQuery->Close();
            FIliskiQuery->RecSQL(
                core::Sql("SELECT * FROM FATURASTSABIT WHERE STOK_KODU = {item}", {{"item", core::Trnk(StokKodu)}}));
            if (!FIliskiQuery->Eof()) {
                const data::TXQuery& q = *FIliskiQuery;
                const auto n = [&q](const char* column) { return q.FieldByName(QLatin1String(column)).AsFloat(); };
                // A blank or non-numeric unit counts as 1, which leaves the price unconverted.
                const auto birim = platform::TryStrToInt(Metin(q, "FIAT_BIRIMI").trimmed()).value_or(1);
                // A denominator of 0 gives a factor of 1, so the price is never divided by zero.
                const auto oran = [](double pay, double payda) { return payda != 0 ? pay / payda : 1.0; };
                if (birim == 2)
                    carpan = oran(n("PAY_1"), n("PAYDA_1"));
                else if (birim == 3)
                    carpan = oran(n("PAY2"), n("PAYDA2"));
                else if (birim == 4 && n("I_YEDEK1") != 0 && n("IBR_PAYDA") != 0)
                    carpan = oran(n("IBR_PAY"), n("IBR_PAYDA"));
                else if (birim == 5 && n("L_YEDEK1") != 0 && n("LBR_PAYDA") != 0)
                    carpan = oran(n("LBR_PAY"), n("LBR_PAYDA"));
            }
            FIliskiQuery->Close();
        } catch (const std::exception&) {
            FIliskiQuery->Close();
            carpan = 1;
        }
    }
    return fiyat * carpan;
}

// The steps build on each other: base price, agreed price, due-date adjustment, netting, free
// goods. Each changes D in place, and a discount that moves into the price is cleared so that it
// is not deducted again.
void TKosul::DetayFiyatla(TKosulDetay& D, const TGnlKalem& Kalem, std::int16_t VadeGun, platform::TDateTime FiyatTarihi)
{
    const TKosulMas& M = *FKosulMas;
    if (D.FiyatTarihi.IsEmpty())
        D.FiyatTarihi = FiyatTarihi;
    D.KalemBrutFiyat = DetayFiyati(D, Kalem, Kalem.STra_KOD, true, D.KalemDovTip);
    core::ProfilerHit(QStringLiteral("TKosul.Detay.DetayFiyat"));

    // The price entered in the condition table.
    bool girilenFiyat = M.KosDegFiyatKabulEt;
    const QString kendi = Kalem.Stra_KosulK.trimmed();
    // When the line has a condition of its own, that condition's flag replaces the master's; if
    // its record is missing, the entered price is not used.
    if (Fatura("KOSTABFIYAT") && !kendi.isEmpty() && kendi != M.Kod) {
        FIliskiQuery->Close();
        FIliskiQuery->RecSQL(core::Sql("SELECT KOSTABGIRDEGFIAT  FROM TBLKOSULMAS  WHERE KOSUL_KOD ={code}",
                                       {{"code", core::Trnk(kendi)}}));
        girilenFiyat = !FIliskiQuery->Eof() && FirstChar(FIliskiQuery->Fields(0).AsString(), QChar()) == Evet;
        FIliskiQuery->Close();
    }
    // Only an amount can be an agreed price. With DEGERI 80 and a list price of 100, the gross
    // price becomes 80 and slot 0 becomes 0.
    const bool anlasmaliFiyat = girilenFiyat && D.Tutarmi;
    if (anlasmaliFiyat) {
        D.KalemBrutFiyat = D.IskOranlari[0];
        D.IskOranlari[0] = 0;
    }

    // The due-date discount or interest.
    const auto yuvarla = [&D](double fiyat) {
        // Rounds only when a number of digits is configured and the price is not in a foreign
        // currency.
        const auto hane = KosulFiyatYuvarlaHane();
        return hane && D.KalemDovTip == 0 ? core::Yuvarla(static_cast<std::uint8_t>(*hane), fiyat) : fiyat;
    };
    if (M.IskMiFaizMi == Evet && VadeGun > 0 && M.FiyattanDusulsun) {
        double fiyat = D.KalemBrutFiyat;
        // Compound interest runs once per full period and ignores D.Vade. With 65 days, a period
        // of 30 and a factor of 2, two steps take 100 to 102 and then, unrounded, to 104.04.
        if (Fatura("KOSULBILESIKFAIZ")) {
            // A period of 0 days gives no interest.
            const int donem = KosulBilesikFaizGunu().value_or(0);
            try {
                for (int i = 0; donem > 0 && i < VadeGun / donem; ++i)
                    fiyat = yuvarla(fiyat * (1 + D.GecikmeKatSayisi / 100));
            } catch (const std::exception&) {
                // Discards a half-finished calculation and returns to the price before interest.
                fiyat = D.KalemBrutFiyat;
            }
        } else if (VadeGun < D.Vade) {
            const double oran = D.PesinIskOran != 0 ? D.PesinIskOran : FKosulGenel->PesinIskOran;
            // Paying early earns a daily percentage: 30 days against a term of 60 at 0.1 takes 3
            // percent off, so 100 becomes 97. The detail's rate comes first, the general one only
            // when that is 0.
            fiyat -= fiyat * ((D.Vade - VadeGun) * oran) / 100;
        } else {
            const double oran = D.GecikmeKatSayisi != 0 ? D.GecikmeKatSayisi : FKosulGenel->GecikmeKatSayisi;
            // Only days beyond the term are charged: 50 days against a term of 30 at 0.1 turn 100
            // into 102. Equal days leave the price alone.
            if (D.Vade < VadeGun)
                fiyat += (VadeGun - D.Vade) * oran * fiyat / 100;
        }
        D.KalemBrutFiyat = yuvarla(fiyat);
    }

    // Net prices: the first three discounts go into the price, amounts by their sum, rates as one cascaded rate.
    if (!anlasmaliFiyat && M.FiyatlarNetlestirilsin) {
        // A range by amount is measured with the price on the line (STra_BF), not with the gross
        // price just worked out in D.
        const TIskontolar r = DetayIskontolari(D, &Kalem);
        if (D.Tutarmi)
            D.KalemBrutFiyat -= r[0] + r[1] + r[2];
        else
            D.KalemBrutFiyat -= D.KalemBrutFiyat * TKDetay::IskKademele(TKDetay::IskKademele(r[0], r[1]), r[2]) / 100;
        // The ranges are emptied along with the rates; otherwise IskontolariVer would find their
        // tiers again and discount a price that is already net.
        D.DetayRangeIskonto = TRangeIskonto();
        D.EkKosulDetayRangeIskonto = TRangeIskonto();
        D.IskOranlari = {};
    }

    // The free goods of another item are priced as that item.
    if (!D.MalFazlasi.StokKod.isEmpty() && D.MalFazlasi.StokKod != Kalem.STra_KOD) {
        // The other item's currency goes into a local, so it does not overwrite the KalemDovTip of
        // the line's own price.
        std::int32_t dovTip = 0;
        D.KalemMFBrutFiyat = DetayFiyati(D, Kalem, D.MalFazlasi.StokKod, false, dovTip);
    }
}

TIskontolar TKosul::DetayIskontolari(const TKosulDetay& D, const TGnlKalem* Kalem)
{
    TIskontolar R{};
    double oran = 0;
    const TRangeIskonto& own = D.DetayRangeIskonto;
    // A tier found puts its rate alone into its slot; a stored slot outside 1 to 6 leaves the detail's rates.
    if (double* slot = RangeSlot(R, own.HangiIsk);
        slot && own.Varmi && RangeKademe(own, KalemOlcusu(Kalem, own.MiktarmiTutarmi), oran))
        *slot = oran;
    else
        R = D.IskOranlari;
    // The additional range applies on top of whichever rates were chosen above, even when the
    // detail's own range gave no tier.
    const TRangeIskonto& ek = D.EkKosulDetayRangeIskonto;
    if (ek.Varmi && RangeKademe(ek, KalemOlcusu(Kalem, ek.MiktarmiTutarmi), oran))
        if (double* slot = RangeSlot(R, ek.HangiIsk)) {
            // An empty slot simply takes the tier's rate. A filled one combines by the rule or
            // cascades, using the modes DetayVer stored in the detail.
            if (*slot == 0)
                *slot = oran;
            else if (D.IskToplamSekli == TIskToplamSekli::tsNormal)
                *slot = IlaveUygula(D.IlaveSekli, *slot, oran);
            else
                *slot = TKDetay::IskKademele(*slot, oran);
        }
    return R;
}

// Relies on DetayVer having run for the same line, because it works from the detail kept there.
// After netting the kept rates are empty, so it returns zeros.
TIskontolar TKosul::IskontolariVer(const TGnlKalem* Kalem) const
{
    return DetayIskontolari(*FKosulDetay, Kalem);
}

} // namespace documents
