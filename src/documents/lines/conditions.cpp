/*
 * Loads a document's condition, merges additional conditions into it and works out the general and
 * turnover discounts from the result. Hazirla comes first: it resets the state, reads the master
 * and general records, collects the additional conditions through TKIlave and folds the general
 * ones in with TKGenel::Process. GenelIskontolariVer and the turnover methods then read that
 * prepared state together with the document's lines. The parts share one query object, so each
 * statement must be finished and closed before another part runs its own. The policy script text
 * is loaded at construction from a cache shared by the process.
 */
#include "documents/lines/conditions.h"
#include "documents/lines/conditions_rows.h"

#include "core/field_types.h"
#include "core/number_helpers.h"
#include "core/number_kinds.h"
#include "core/profiler.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/connection.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <mutex>

namespace documents {

namespace {

using namespace kosul_satir;

// The process-wide cache of the condition-policy script, keyed by the server (on the embedded server its data
// folder), the database and the business unit.
struct PolitikaOnbellegi {
    // Guards Metinler. PolitikaYukle holds it over the lookup, the query and the insert, so a
    // reference into the map is not used outside the lock.
    std::mutex Kilit;
    // An empty text is a valid entry: it records that the database was read and holds no script.
    std::map<QString, QString> Metinler;
};

PolitikaOnbellegi& Onbellek()
{
    // Created on the first call, which C++ makes safe across threads, so it does not depend on the
    // order of static initialization.
    static PolitikaOnbellegi cache;
    return cache;
}

QString OnbellekAnahtari()
{
    // Neither object is required: without a session the database part is empty, and without the
    // business data the unit counts as 0.
    const core::TBasisClass* session = core::CurrentSession();
    const auto* gv = erp::CurrentGV();
    return data::SessionServerKey() + QLatin1Char('_') + (session ? session->DataBaseName() : QString()) +
           QLatin1Char('_') + QString::number(gv ? gv->Isletme_Kodu() : 0);
}

TIlaveSekli IlaveSekliOf(qint64 stored, bool& ok)
{
    // The database counts from 1 and the enumeration from 0, so a stored 3 becomes the mode with
    // value 2. For anything outside 1 to 4 the returned mode is a mere filler, and the caller has
    // to look at ok.
    ok = stored >= 1 && stored <= 4;
    return ok ? static_cast<TIlaveSekli>(stored - 1) : TIlaveSekli::isSifirDahil;
}

// The measure of a range discount over the document's lines: quantity by gross unit weight ('M'; the weight
// counts as 1 with KOSULBRAGIRLIKKULLANMA) or by gross price.
double RangeOlcusu(const TGnlFat& Fat, QChar MiktarmiTutarmi)
{
    // Every character other than 'M' means measuring by price.
    const bool miktar = MiktarmiTutarmi == QLatin1Char('M');
    const bool agirliksiz = core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("KOSULBRAGIRLIKKULLANMA"));
    double toplam = 0;
    const TGnlKalemler* lines = Fat.Kalemler();
    // A document without a line list measures 0.
    for (int i = 0; lines && i < lines->KalemAdedi(); ++i) {
        const TGnlKalem& k = *lines->GetKalem(i);
        // A line of 10 units with weight 2.5 and price 4 adds 25 for 'M', 10 when weights are
        // ignored, and 40 by price.
        toplam += k.STra_GCMIK * (miktar ? (agirliksiz ? 1.0 : static_cast<double>(k.ST_BRAGIR)) : k.STra_BF);
    }
    return toplam;
}

} // namespace

// Combines a value O already in hand with the value N of an additional condition. For O = 10 and N
// = 5 the cases give, in order, 10, 5, 15, 15, 5 and 10. For N = -5 isEksiSifirla gives 0 where
// isNormalTopla gives 5, and for O = 0 isSifirHaric stays at 0 whatever N is.
double IlaveUygula(TIlaveSekli Sekil, double O, double N)
{
    switch (Sekil) {
    case TIlaveSekli::isSifirDahil: return O;
    case TIlaveSekli::isSifirHaric: return O != 0 ? N : 0;
    case TIlaveSekli::isEksiSifirla: return N < 0 ? 0 : N + O;
    case TIlaveSekli::isNormalTopla: return N + O;
    case TIlaveSekli::isAnaKosulBaskin: return N;
    case TIlaveSekli::isEkKosulBaskin: return O;
    }
    // Reached only when Sekil holds a value that has no case above; the value in hand then stays.
    return O;
}

double TKDetay::IskKademele(double Oran1, double Oran2)
{
    // The second rate applies to what the first leaves over: 10 and 20 give 10 + 20 - 2 = 28, not
    // 30. The order of the two rates does not matter.
    return Oran1 + Oran2 - Oran1 * Oran2 / 100;
}

TKosulMas TKMas::Get(const QString& Kod)
{
    // The query is shared with the other readers and may still be open from an earlier statement.
    FQuery.Close();
    // The join condition is always true, so it attaches the policy settings of CARIPARAM to the
    // condition's row; being an outer join, it keeps the condition when that table is empty.
    FQuery.RecSQL(core::Sql(" Select KOSULMAS.*, CARIPARAM.C_YEDEK3 KOSULPOLITIKA, CARIPARAM.C_YEDEK4 "
                            "KOSULPOLITIKAEKKOSUL From KosulMas  LEFT OUTER JOIN CARIPARAM ON ( 1 = 1 )  Where "
                            "KOSULMAS.KOSUL_KOD = {code}",
                            {{"code", core::Trnk(Kod)}}));
    if (FQuery.Eof())
        throw KosulException(QStringLiteral("Koşul bulunamadı: ") + Kod);
    TKosulMas m;
    m.Kod = Metin(FQuery, "KOSUL_KOD");
    m.Aciklama = Metin(FQuery, "ACIKLAMA");
    m.UrunKisitla = Isaretli(FQuery, "URUNKISITLA");
    m.EkKosulUsteYaz = Isaretli(FQuery, "EKKOSULUSTEYAZ");
    m.EkKosulTopla = Isaretli(FQuery, "EKKOSULTOPLA");
    m.FiyattanDusulsun = Isaretli(FQuery, "FIYATTANDUSULSUN");
    m.VadeBazindaListeFiyat = Isaretli(FQuery, "VADEBAZLISTEFIATI");
    m.VadelereBolunsun = Isaretli(FQuery, "CAHESVADEBOLAT");
    m.KDVAyriKayit = Isaretli(FQuery, "CARIYEKDVAYRIAT");
    m.DovFiyatCevrilsin = Isaretli(FQuery, "SIPDFIATFATTLCEV");
    m.SipFiyatGuncellensin = Isaretli(FQuery, "SIPFYENGECTARGUN");
    m.FiyatlarNetlestirilsin = Isaretli(FQuery, "KOSTABFIATNETLES");
    m.KosDegFiyatKabulEt = Isaretli(FQuery, "KOSTABGIRDEGFIAT");
    m.IrsFiyatGuncellensin = Isaretli(FQuery, "IRSFYENGECTARGUN");
    m.CirodaKullan = VarsaIsaretli(FQuery, "CIRODAKULLAN");
    m.IskMiFaizMi = FirstChar(Metin(FQuery, "VADEISKVEYAFAIZ"), Evet);
    m.PesinGenelIsk = static_cast<std::uint8_t>(Tamsayi(FQuery, QStringLiteral("PESISKHANGIISK")));
    m.PesinSatirIsk = static_cast<std::uint8_t>(Tamsayi(FQuery, QStringLiteral("PESISKHANGISATISK")));
    m.KosulRaporKodu = static_cast<std::uint8_t>(Tamsayi(FQuery, QStringLiteral("KOSRAPORKODU")));
    // Looked up with FindField because the column may be absent; the record's default then goes on
    // to the check below.
    if (const data::TXField* field = FQuery.FindField(QStringLiteral("CIROMAXISKORAN")))
        m.CiroMaxIskOran = field->AsFloat();
    // Zero or less counts as no cap: 100 lets GetCiroMalFIsk use the whole line.
    if (m.CiroMaxIskOran <= 0)
        m.CiroMaxIskOran = 100;
    m.KosulPolitikaKullan = Isaretli(FQuery, "KOSULPOLITIKA");
    m.KosulPolitikaEkKosulBaglanmasin = Isaretli(FQuery, "KOSULPOLITIKAEKKOSUL");
    if (const data::TXField* field = FQuery.FindField(QStringLiteral("KOSTIPKODU")))
        m.KosulTipiKodu = field->AsString();
    // The type is read with the same query, so the master row must be copied out completely before
    // this point.
    FQuery.Close();
    if (!m.KosulTipiKodu.isEmpty()) {
        FQuery.RecSQL(core::Sql("SELECT ACIKLAMA, ONCELIK FROM KOSTIPMAS WHERE KOSTIPKODU = {type}",
                                {{"type", core::Trnk(m.KosulTipiKodu)}}));
        // A type code without a row in KOSTIPMAS is no error; description and priority keep their
        // defaults.
        if (!FQuery.Eof()) {
            m.KosulTipiAcik = FQuery.Fields(0).AsString();
            m.KosulOnceligi = static_cast<std::int16_t>(FQuery.Fields(1).AsInteger());
        }
        FQuery.Close();
    }
    return m;
}

// Stands in when Hazirla reads no master for the code. Three switches come from the invoice
// parameters and the rest keep their defaults. The first compares with 'K', the other two with
// Evet.
TKosulMas TKMas::NullKosulMas(const PARAM& FaturaParam)
{
    TKosulMas m;
    m.VadelereBolunsun = FaturaParam.CARIDE_BOLUNSUN == QLatin1Char('K');
    m.KDVAyriKayit = FaturaParam.KDV_AYRILSIN == Evet;
    m.SipFiyatGuncellensin = FaturaParam.SipKurGuncelle == Evet;
    return m;
}

TKosulGenel TKGenel::Get(const QString& Kod, platform::TDateTime Tarih_)
{
    FQuery.Close();
    FQuery.RecSQL(GenelSQL(Kod, Tarih_));
    // A closed condition is treated like one that does not exist, with the same exception. Hazirla
    // relies on this to pass over such additional conditions.
    if (FQuery.Eof() || Isaretli(FQuery, "KAPATILMIS"))
        throw KosulException(QStringLiteral("Genel koşul bulunamadı: ") + Kod);
    TKosulGenel g;
    g.Kod = Metin(FQuery, "KOSUL_KOD");
    g.Aciklama = Metin(FQuery, "ACIKLAMA");
    g.BasTarih = Tarih(FQuery, "BASLANGICTAR");
    g.BitTarih = Tarih(FQuery, "BITISTAR");
    g.FiyatTarih = Tarih(FQuery, "FIATTAR");
    g.KosulTarih = Tarih(FQuery, "KOSULTAR");
    g.IskOran = {Sayi(FQuery, QStringLiteral("ISKORANI")), Sayi(FQuery, QStringLiteral("ISKORANI2")),
                 Sayi(FQuery, QStringLiteral("ISKORANI3"))};
    g.OdeKod = Metin(FQuery, "ODEKOD");
    // A list set through SetListeFiyat wins over the stored one; 0 means none is set. With 3 set,
    // the column is not even read.
    g.ListeFiyat =
        FListeFiyat == 0 ? static_cast<std::uint8_t>(Tamsayi(FQuery, QStringLiteral("LISTEFIATI"))) : FListeFiyat;
    g.VadeGunu = static_cast<std::int16_t>(Tamsayi(FQuery, QStringLiteral("VADEGUNU")));
    g.PesinIskOran = Sayi(FQuery, QStringLiteral("PESISKORAN"));
    g.GecikmeKatSayisi = Sayi(FQuery, QStringLiteral("GECIKMEKATSAYI"));
    for (int i = 0; i < 4; ++i) {
        auto& vade = g.VadeDetay[static_cast<std::size_t>(i)];
        // The columns are numbered from 1 and the array from 0, so i = 0 reads number 1. The two
        // loops below do the same.
        vade.Gun = static_cast<std::int16_t>(Tamsayi(FQuery, N("VADEGUNLERI", i + 1)));
        vade.ListeFiyat = static_cast<std::uint8_t>(Tamsayi(FQuery, N("VADELISTEFIATI", i + 1)));
    }
    for (int i = 0; i < 3; ++i)
        g.GenelIskTipleri[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(Tamsayi(FQuery, N("GENELISKTIP", i + 1)));
    for (int i = 0; i < 6; ++i)
        g.SatirIskTipleri[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(Tamsayi(FQuery, N("SATIRISKTIP", i + 1)));
    g.GenelRangeIskonto = RangeOku(FQuery);
    g.SabitVadeTar = Tarih(FQuery, "VADETARIHI");
    g.FaizOrani = Sayi(FQuery, QStringLiteral("FAIZORANI"));
    g.RisksizIcinVade = static_cast<std::int32_t>(Tamsayi(FQuery, QStringLiteral("RISKSIZICINVADE")));
    FQuery.Close();
    return g;
}

TKosulGenel TKGenel::NullKosulGenel() const
{
    TKosulGenel g;
    // Without a condition and without a set list, price list 1 applies.
    g.ListeFiyat = FListeFiyat == 0 ? 1 : FListeFiyat;
    return g;
}

TKosulGenel TKGenel::Process(const TKosulGenel& OldGenel, const TKosulGenel& NewGenel, TIlaveSekli IlaveSekli)
{
    // These two modes replace the general record instead of merging, so everything gathered in
    // OldGenel is dropped. Hazirla sorts them to the front so that they do not wipe out values
    // added by other modes.
    if (IlaveSekli == TIlaveSekli::isSifirDahil || IlaveSekli == TIlaveSekli::isSifirHaric)
        return NewGenel;
    // Starting from a copy keeps the fields not merged below, among them the IlaveSekli and
    // IskToplamSekli that Hazirla has just set.
    TKosulGenel result = OldGenel;
    // Old 10 and new 5 give 15 with isNormalTopla and 5 with isAnaKosulBaskin.
    for (std::size_t i = 0; i < result.IskOran.size(); ++i)
        result.IskOran[i] = IlaveUygula(IlaveSekli, OldGenel.IskOran[i], NewGenel.IskOran[i]);
    result.VadeGunu = static_cast<std::int16_t>(IlaveUygula(IlaveSekli, OldGenel.VadeGunu, NewGenel.VadeGunu));
    result.PesinIskOran = IlaveUygula(IlaveSekli, OldGenel.PesinIskOran, NewGenel.PesinIskOran);
    result.GecikmeKatSayisi = IlaveUygula(IlaveSekli, OldGenel.GecikmeKatSayisi, NewGenel.GecikmeKatSayisi);
    // The range discount is kept beside the main one, because its rate depends on the document's
    // lines and is worked out in GenelIskontolariVer. With several additions the last one
    // processed stays.
    result.EkKosulRangeIskonto = NewGenel.GenelRangeIskonto;
    return result;
}

bool TKIlave::IlaveleriSakla(std::vector<TIlaveSartlar>& Liste, platform::TDateTime Tarih_, const TCariMas& Cari,
                             const TKosulMas& KosulMas, const TUstBilgiler& FatU)
{
    // Without type support the join to KOSTIPMAS and the ordering by priority are left out of the
    // statement.
    const bool tip = FRefKosul.KosulTipSupport();
    // Each term ends in "Or", so another term must follow it; kind 13 closes the chain without
    // one.
    const auto anahtar = [](int kind, const QString& key) {
        return QStringLiteral("((EK.KODTURU = %1) AND (EK.KOD = %2)) Or").arg(kind).arg(core::Trnk(key));
    };
    const auto ilkChar = [](QChar c) { return c.isNull() ? QString() : QString(c); };
    // One term for each kind of key an additional condition can hang on. Kind 7 takes no key here,
    // because its rows are tested against a customer relation further down.
    QString anahtarlar = anahtar(1, Cari.Kod) + anahtar(2, Cari.Grup_Kodu) + anahtar(3, Cari.Rapor_Kodu1) +
                         anahtar(4, Cari.Rapor_Kodu2) + anahtar(5, KosulMas.Kod) +
                         anahtar(6, Cari.Tip.isNull() ? QStringLiteral(" ") : QString(Cari.Tip)) +
                         QStringLiteral("( (EK.KODTURU = 7) ) Or") + anahtar(8, FatU.Proje_Kodu) +
                         anahtar(9, FatU.Pla_Kodu) + anahtar(10, ilkChar(FatU.Kod1)) + anahtar(11, ilkChar(FatU.Kod2)) +
                         anahtar(12, FatU.Aciklama);
    anahtarlar += QStringLiteral("((EK.KODTURU = 13) AND (EK.KOD = %1))").arg(core::Trnk(FatU.Cari_Kod2));
    FQuery.Close();
    // The main condition is excluded so that it is not added to itself; with no main code that
    // test is omitted. An empty end date means the row is still open.
    FQuery.RecSQL(core::Sql(
        "Select EK.*{prio} From KosulEk EK LEFT OUTER JOIN KOSULMAS MAS ON (MAS.KOSUL_KOD = EK.KOSUL_KOD) "
        "{typejoin}Where {notmain}EK.BASLANGICTAR <= {date} AND ((EK.BITISTAR Is Null) Or (EK.BITISTAR >= {date})) "
        "AND ({keys}){order}",
        {{"prio", tip ? QStringLiteral(", TIP.ONCELIK KOSONCELIK ") : QStringLiteral(" ")},
         {"typejoin",
          tip ? QStringLiteral("LEFT OUTER JOIN KOSTIPMAS TIP ON (MAS.KOSTIPKODU = TIP.KOSTIPKODU) ") : QString()},
         {"notmain",
          KosulMas.Kod.isEmpty() ? QString() : QStringLiteral("EK.KOSUL_KOD <> %1 And ").arg(core::Trnk(KosulMas.Kod))},
         {"date", Tarihi(Tarih_)},
         {"keys", anahtarlar},
         {"order",
          tip ? QStringLiteral(" ORDER BY") + core::DBIsNullExpr(QStringLiteral("ONCELIK"), core::TFieldType::ftInteger)
              : QString()}}));
    // The optional columns are probed once, before the rows are read; where one is missing, the
    // relation is empty or the priority 0.
    const bool iliskiVar = FQuery.FindField(QStringLiteral("CARIILISKI")) != nullptr;
    const bool oncelikVar = FQuery.FindField(QStringLiteral("KOSONCELIK")) != nullptr;
    struct Satir {
        TIlaveSartlar Ilave;
        QString Iliski;
        qint64 Hangi, Sekil, Toplam;
    };
    // The rows are gathered first because the kind 7 test below runs on the same query; doing it
    // inside this loop would lose the remaining rows.
    std::vector<Satir> satirlar;
    for (; !FQuery.Eof(); FQuery.Next()) {
        Satir s;
        s.Ilave.KosulOncelik =
            oncelikVar ? static_cast<std::int16_t>(Tamsayi(FQuery, QStringLiteral("KOSONCELIK"))) : 0;
        s.Ilave.KodTuru = static_cast<std::uint8_t>(Tamsayi(FQuery, QStringLiteral("KODTURU")));
        s.Ilave.Kod = Metin(FQuery, "KOD");
        s.Ilave.BasTarih = Tarih(FQuery, "BASLANGICTAR");
        s.Ilave.BitTarih = Tarih(FQuery, "BITISTAR");
        s.Ilave.Aciklama = Metin(FQuery, "ACIKLAMA");
        s.Ilave.KosulKodu = Metin(FQuery, "KOSUL_KOD");
        s.Iliski = iliskiVar ? Metin(FQuery, "CARIILISKI") : QString();
        s.Hangi = Tamsayi(FQuery, QStringLiteral("HANGIBILGILER"));
        s.Sekil = Tamsayi(FQuery, QStringLiteral("ILAVESEKLI"));
        s.Toplam = Tamsayi(FQuery, QStringLiteral("ISKTOPLAMSEKLI"));
        satirlar.push_back(std::move(s));
    }
    FQuery.Close();
    const auto ekle = [&Liste](const TIlaveSartlar& ilave) {
        // A condition can match by several keys, for example by customer code and by group. It is
        // taken once for each kind of information, and the first row wins, so with type support
        // the priority order decides.
        const bool var = std::any_of(Liste.begin(), Liste.end(), [&ilave](const TIlaveSartlar& e) {
            return e.KosulKodu == ilave.KosulKodu && e.HangiBilgiler == ilave.HangiBilgiler;
        });
        if (!var)
            Liste.push_back(ilave);
    };
    for (Satir& s : satirlar) {
        // A kind 7 row counts only if the customer is found in CASABITKOSILISKI under the row's
        // own relation text. With an empty relation, being found there is enough.
        if (iliskiVar && s.Ilave.KodTuru == 7) {
            FQuery.RecSQL(
                core::Sql("SELECT CARI_KOD FROM CASABITKOSILISKI WHERE CARI_KOD = {customer}{relation}",
                          {{"customer", core::Trnk(Cari.Kod)},
                           {"relation",
                            s.Iliski.isEmpty() ? QString() : QStringLiteral(" AND (") + s.Iliski + QLatin1Char(')')}}));
            const bool uyar = !FQuery.Eof();
            FQuery.Close();
            if (!uyar)
                continue;
        }
        bool ok = false;
        s.Ilave.IlaveSekli = IlaveSekliOf(s.Sekil, ok);
        // One row with a code out of range ends the whole collection with false. Entries added
        // before it stay in Liste, so the caller must not use the list after false.
        if (!ok || s.Hangi < 1 || s.Hangi > 3 || s.Toplam < 1 || s.Toplam > 2)
            return false;
        s.Ilave.UstIlaveSekli = s.Ilave.IlaveSekli;
        s.Ilave.IskToplamSekli = s.Toplam == 1 ? TIskToplamSekli::tsKademeli : TIskToplamSekli::tsNormal;
        // A row for both kinds is split into two entries, so users of the list deal with either
        // hbGenel or hbDetay. ekle stores a copy, which is why s.Ilave can be altered between the
        // two calls.
        if (s.Hangi == 3) {
            s.Ilave.HangiBilgiler = THangiBilgiler::hbGenel;
            ekle(s.Ilave);
            s.Ilave.HangiBilgiler = THangiBilgiler::hbDetay;
            ekle(s.Ilave);
        } else {
            s.Ilave.HangiBilgiler = s.Hangi == 1 ? THangiBilgiler::hbGenel : THangiBilgiler::hbDetay;
            ekle(s.Ilave);
        }
    }
    return true;
}

// The readers are built from *FQuery and *FIliskiQuery, and members are constructed in the order
// the class declares them, not the order written here. Both queries therefore have to be declared
// ahead of the readers.
TKosul::TKosul(TGnlFat* RefGnlFat)
    : FQuery(std::make_unique<data::TXQuery>()), FIliskiQuery(std::make_unique<data::TXQuery>()),
      FKosulMas(std::make_unique<TKosulMas>()), FEkKosulMas(std::make_unique<TKosulMas>()),
      FKosulGenel(std::make_unique<TKosulGenel>()), FKosulDetay(std::make_unique<TKosulDetay>()),
      FSatirKosulDetay(std::make_unique<TKosulDetay>()), FMaster(*FQuery), FGenel(*FQuery), FIlave(*this, *FQuery),
      FDetay(*FQuery, *FIliskiQuery), GnlPrm(std::make_unique<PARAM>()), FatUst(std::make_unique<TUstBilgiler>()),
      FRefGnlFat(RefGnlFat)
{
    // Loaded once for each object; Reset leaves the script text and the type support flag alone.
    PolitikaYukle();
}

TKosul::~TKosul()
{
    Reset();
}

void TKosul::PolitikaYukle()
{
    core::TProfiledSection section(QStringLiteral("TKosul.Create"));
    PolitikaOnbellegi& cache = Onbellek();
    // Worked out before the lock is taken, so the lock covers just the cache and the query.
    const QString key = OnbellekAnahtari();
    core::TProfiledSection locked(QStringLiteral("TKosul.Create.CRSection"));
    // Held during the database read as well: a second thread with the same key waits and then
    // finds the text instead of querying again.
    std::lock_guard<std::mutex> lock(cache.Kilit);
    const auto found = cache.Metinler.find(key);
    if (found != cache.Metinler.end()) {
        FKosulPolitikaVBCode = found->second;
        // An entry is written only after KOSSCRIPT was read successfully, so finding one also
        // proves type support.
        FKosulTipSupport = true;
        return;
    }
    try {
        FQuery->Close();
        FQuery->RecSQL(QStringLiteral("SELECT VBSCRIPT FROM KOSSCRIPT"));
        // Support for condition types is judged by whether this table can be read; if the
        // statement throws, the handler below sets the flag to false.
        FKosulTipSupport = true;
        static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
        // No row gives an empty text, which is cached like any other.
        QString text = FQuery->Eof() ? QString() : FQuery->FieldByName(QStringLiteral("VBSCRIPT")).AsString();
        FQuery->Close();
        // The stored text marks line ends with <br> in any letter case, while the script needs
        // real ones: "a<BR>b" becomes two lines.
        text.replace(br, QStringLiteral("\r\n"));
        FKosulPolitikaVBCode = text.trimmed();
        cache.Metinler[key] = FKosulPolitikaVBCode;
    } catch (const std::exception&) {
        // A failure is not cached, so the next TKosul tries the database again, and this one goes
        // on without a policy.
        FQuery->Close();
        FKosulTipSupport = false;
        FKosulPolitikaVBCode.clear();
    }
}

void TKosul::Reset()
{
    *FKosulMas = TKosulMas();
    *FEkKosulMas = TKosulMas();
    *FKosulGenel = TKosulGenel();
    *FKosulDetay = TKosulDetay();
    *FSatirKosulDetay = TKosulDetay();
    FEkListe.clear();
    FEkKosulIncKeyNoList.clear();
    FDetaySatirlari.reset();
    // The chosen price list is held in three places, so all are cleared together. A list set
    // through SetListeFiyat thus lasts until the next Reset, which Hazirla performs too.
    FListeFiyat = 0;
    FGenel.SetListeFiyat(0);
    FDetay.SetListeFiyat(0);
}

void TKosul::SetListeFiyat(std::uint8_t ListeFiyat)
{
    FListeFiyat = ListeFiyat;
    FGenel.SetListeFiyat(ListeFiyat);
    FDetay.SetListeFiyat(ListeFiyat);
}

const TIlaveSartlar& TKosul::GetIlave(int Index) const
{
    // at() raises std::out_of_range for a bad index; a negative one turns into a huge number in
    // the cast and raises as well.
    return FEkListe.at(static_cast<std::size_t>(Index));
}

bool TKosul::Hazirla(const QString& AnaKod, TGnlFat& FFatura)
{
    *GnlPrm = FFatura.Prm;
    // The parameters, the direction and the header are taken over before the readers run, as the
    // later steps use the stored header and parameters rather than FFatura.
    Satismi = FFatura.Satismi();
    *FatUst = FFatura.Ust;
    Reset();
    core::ProfilerHit(QStringLiteral("TKosul.Hazirla.KosulMas"));
    // When no master is read for the code, the document goes on with a substitute built from its
    // parameters.
    if (!KodlaOku(AnaKod, *FKosulMas, [&] { return FMaster.Get(AnaKod); }))
        *FKosulMas = TKMas::NullKosulMas(*GnlPrm);
    core::ProfilerHit(QStringLiteral("TKosul.Hazirla.KosulGenel"));
    if (!KodlaOku(AnaKod, *FKosulGenel, [&] { return FGenel.Get(AnaKod, FatUst->Tarih); }))
        *FKosulGenel = FGenel.NullKosulGenel();
    // Without either switch the main condition stands alone, and the preparation is complete.
    if (!FKosulMas->EkKosulUsteYaz && !FKosulMas->EkKosulTopla)
        return true;
    // A condition used for turnover cannot be combined with additional ones; false reports that to
    // the caller.
    if (FKosulMas->CirodaKullan)
        return false;
    if (!FIlave.IlaveleriSakla(FEkListe, FatUst->Tarih, FatUst->Cari, *FKosulMas, *FatUst))
        return false;
    core::ProfilerHit(QStringLiteral("TKosul.Hazirla.IlaveSartlarinSiralanmasi"));
    // Replacing modes get "0" and the others "1", followed by code and kind, as in "0_ABC_1"
    // before "1_AAA_0". Replacements are thus applied first and the additions build on them.
    const auto siraAnahtari = [](const TIlaveSartlar& e) {
        const bool sifir = e.IlaveSekli == TIlaveSekli::isSifirDahil || e.IlaveSekli == TIlaveSekli::isSifirHaric;
        return QString(sifir ? QStringLiteral("0") : QStringLiteral("1")) + QLatin1Char('_') + e.KosulKodu +
               QLatin1Char('_') + QString::number(static_cast<int>(e.HangiBilgiler));
    };
    std::sort(FEkListe.begin(), FEkListe.end(), [&siraAnahtari](const TIlaveSartlar& a, const TIlaveSartlar& b) {
        return QString::compare(siraAnahtari(a), siraAnahtari(b), Qt::CaseSensitive) < 0;
    });
    for (const TIlaveSartlar& ilave : FEkListe) {
        // Detail entries stay in FEkListe and are not handled here.
        if (ilave.HangiBilgiler != THangiBilgiler::hbGenel)
            continue;
        TKosulGenel ek;
        try {
            ek = FGenel.Get(ilave.KosulKodu, FatUst->Tarih);
        } catch (const std::exception&) {
            // An additional condition that is missing, closed or unreadable is skipped without
            // failing the document, unlike one with invalid codes above.
            continue;
        }
        // Set before Process, which copies the old record in the merging modes and so carries both
        // values along for GenelIskontolariVer.
        FKosulGenel->IlaveSekli = ilave.IlaveSekli;
        FKosulGenel->IskToplamSekli = ilave.IskToplamSekli;
        *FKosulGenel = TKGenel::Process(*FKosulGenel, ek, ilave.IlaveSekli);
    }
    return true;
}

TIskontolar TKosul::GenelIskontolariVer(const TGnlFat& FFatura) const
{
    const TKosulGenel& G = *FKosulGenel;
    const TKosulMas& M = *FKosulMas;
    TIskontolar R{};
    double oran = 0;
    // The main range discount goes first, into a still empty result. Nothing is written when the
    // measure reaches no step or HangiIsk names no slot.
    if (G.GenelRangeIskonto.Varmi &&
        RangeKademe(G.GenelRangeIskonto, RangeOlcusu(FFatura, G.GenelRangeIskonto.MiktarmiTutarmi), oran))
        if (double* slot = RangeSlot(R, G.GenelRangeIskonto.HangiIsk))
            *slot = oran;
    if (G.EkKosulRangeIskonto.Varmi &&
        RangeKademe(G.EkKosulRangeIskonto, RangeOlcusu(FFatura, G.EkKosulRangeIskonto.MiktarmiTutarmi), oran))
        if (double* slot = RangeSlot(R, G.EkKosulRangeIskonto.HangiIsk)) {
            // An empty slot takes the additional rate as it is. For 10 and 5, tsNormal with
            // isNormalTopla gives 15, while the stepped way gives 10 + 5 - 0.5 = 14.5.
            if (*slot == 0)
                *slot = oran;
            else if (G.IskToplamSekli == TIskToplamSekli::tsNormal)
                *slot = IlaveUygula(G.IlaveSekli, *slot, oran);
            else
                *slot = TKDetay::IskKademele(*slot, oran);
        }
    const std::int16_t O = FFatura.Ust.OdemeGunu;
    // When no payment-term adjustment applies, each general rate is added to its own slot and the
    // work ends here. A negative payment day also switches the adjustment off.
    if (M.IskMiFaizMi != Evet || M.FiyattanDusulsun || O < 0) {
        for (std::size_t i = 0; i < G.IskOran.size(); ++i)
            R[i] += G.IskOran[i];
        return R;
    }
    // The average due days of the lines, 0 for a document without lines.
    const double A = FFatura.Kalemler() ? FFatura.Kalemler()->OrtVadeGun() : 0;
    const double P = G.PesinIskOran;
    const std::uint8_t S = M.PesinGenelIsk;
    // Checked once, because S - 1 is used as an index below and would wrap around for 0.
    const bool genelSlot = S >= 1 && S <= 3;
    // One of the general's rates: the one of slot S when it is above 0, otherwise the first.
    const auto oranEkle = [&] {
        if (genelSlot && G.IskOran[S - 1u] > 0)
            R[S - 1u] += G.IskOran[S - 1u];
        else
            R[0] += G.IskOran[0];
    };
    const auto pesin = [&](double gun) {
        // The rate P is per 30 days: an average of 75 days against a payment day of 30 leaves 45,
        // and with P = 2 that adds 45 / 30 * 2 = 3. Without a valid slot it goes to the first one,
        // and no general rate is added.
        R[genelSlot ? S - 1u : 0] += gun / 30 * P;
        if (genelSlot)
            oranEkle();
    };
    // With a payment day, the days beyond it count; with 0, the whole average counts. When neither
    // case holds, just the first general rate is added.
    if (A > O && O > 0)
        pesin(A - O);
    else if (O == 0 && A > 0)
        pesin(A);
    else
        R[0] += G.IskOran[0];
    return R;
}

bool TKosul::GenelKontrol(bool UstKalem, const QString& KosKod, platform::TDateTime Tarih_)
{
    // Codes are compared by their first eight characters, the same length the script's Kod
    // property is cut to.
    const QString kod = core::Trnk(KosKod.left(8));
    try {
        FQuery->Close();
        if (UstKalem)
            FQuery->RecSQL(GenelSQL(KosKod.left(8), Tarih_));
        else
            FQuery->RecSQL(core::Sql(
                "Select * From KosDetay Where Kosul_Kod = {code} and BASLANGICTARIHI <= {date} and ((BITISTARIHI Is "
                "Null) Or (BITISTARIHI >= {date})) and KAPATILMIS = 'H' {order}",
                {{"code", kod}, {"date", Tarihi(Tarih_)}, {"order", DetaySirasi()}}));
        const bool kapali = !FQuery->Eof() && Isaretli(*FQuery, "KAPATILMIS");
        FQuery->Close();
        return kapali;
    } catch (const std::exception&) {
        // A failed query answers false, just as a missing row does, so false alone does not prove
        // that the condition exists.
        FQuery->Close();
        return false;
    }
}

bool TKosul::CiroUygulamasiVar(const PARAM& FatPrm) const
{
    // Degerler[1], the second limit, is the turnover target that GetCiroMalFIsk measures against,
    // so without a positive one there is nothing to work out.
    const bool kosul =
        FKosulMas->CirodaKullan && FKosulDetay->CiroIskDahil && FKosulGenel->GenelRangeIskonto.Degerler[1] > 0;
    // The CIROTUTARISK switch changes which invoice parameters must be on: two for a discount by
    // amount, one for free goods.
    if (Siparis("CIROTUTARISK"))
        return FatPrm.MAL_BAZI_ISKONTOSU == Evet && FatPrm.YUZDE_SORULSUN == Evet && kosul;
    return FatPrm.MAL_FAZLASI_ISKONTOSU == Evet && kosul;
}

bool TKosul::CirodaMalFazlasiVarMi(const QString& EkAlan1)
{
    // A line carrying the bonus code is itself turnover bonus; CiroUygulanir leaves it out so that
    // a bonus earns no further bonus.
    return MalFazlasiCiroPrimiVar() && MalFazlasiCiroPrimi() == EkAlan1;
}

bool TKosul::CiroUygulanir(const TGnlKalem& Kalem, const TGnlFat& GnlF) const
{
    if (!CiroUygulamasiVar(GnlF.Prm))
        return false;
    const TAltFat kind = GnlF.AltFat();
    // The CIROUYGULAMASI switch moves the scheme to afSSip documents alone; without it afSFat and
    // afSIrs qualify.
    const bool uygun =
        Siparis("CIROUYGULAMASI") ? kind == TAltFat::afSSip : kind == TAltFat::afSFat || kind == TAltFat::afSIrs;
    return uygun && !CirodaMalFazlasiVarMi(Kalem.Ekalan1);
}

double TKosul::GetCiroTopIsk(const TGnlKalem& Kalem, const TGnlFat& GnlF)
{
    if (!CiroUygulanir(Kalem, GnlF))
        return 0;
    const core::TBasisClass* session = core::CurrentSession();
    // With no session the SQL Server form is used; other databases get the FROM DUAL a select
    // without a table needs there.
    const bool sqlServer = !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
    // The start date of the general condition fills both date arguments of the call.
    const QString bas = Tarihi(FKosulGenel->BasTarih);
    // CIROTUTARISK takes precedence over the measure of the range discount, so 'M' matters only
    // when that switch is off.
    const QString tur = Siparis("CIROTUTARISK")                                              ? QStringLiteral("2")
                        : FKosulGenel->GenelRangeIskonto.MiktarmiTutarmi == QLatin1Char('M') ? QStringLiteral("1")
                                                                                             : QStringLiteral("0");
    FQuery->Close();
    // The customer's turnover since the general condition's start; a database error reaches the caller.
    const QString sql = core::Sql(
        "SELECT {owner}CIROISKONTOBUL({customer},{code},{start},{start},{mode},{key},0,{kind},{order},{bonus},"
        "{bonuscode}) {dual}",
        {{"owner", core::DBOwnerPrefix()},
         {"customer", core::Trnk(GnlF.Ust.Cari.Kod)},
         {"code", core::Trnk(FKosulMas->Kod)},
         {"start", bas},
         {"mode", QString::number(FKosulMas->KosulRaporKodu)},
         {"key", QString::number(Kalem.IncKeyNo)},
         {"kind", tur},
         {"order", Siparis("CIROUYGULAMASI") ? QStringLiteral("1") : QStringLiteral("0")},
         {"bonus", MalFazlasiCiroPrimiVar() ? QStringLiteral("1") : QStringLiteral("0")},
         {"bonuscode", core::Trnk(MalFazlasiCiroPrimi())},
         {"dual", sqlServer ? QString() : QStringLiteral("FROM DUAL")}});
    FQuery->RecSQL(sql);
    const double result = FQuery->Eof() ? 0 : FQuery->Fields(0).AsFloat();
    FQuery->Close();
    return result;
}

double TKosul::GetCiroMalFIsk(const TGnlKalem& Kalem, const TGnlFat& GnlF)
{
    // GetCiroTopIsk also answers 0 for a line outside the scheme, which below would read as no
    // turnover and leave the full limit open. The test is therefore repeated here first.
    if (!CiroUygulanir(Kalem, GnlF))
        return 0;
    // What is left up to the target: a limit of 1000 and a turnover of 800 leave 200. At or beyond
    // the target the line gets nothing.
    const double d = FKosulGenel->GenelRangeIskonto.Degerler[1] - GetCiroTopIsk(Kalem, GnlF);
    if (d <= 0)
        return 0;
    const auto hane = [&GnlF](core::TQJDType kind) {
        return static_cast<std::uint8_t>(GnlF.QJDVal[core::QJDIndex(kind)]);
    };
    const double q = Kalem.STra_GCMIK;
    const double b = Kalem.STra_BF;
    const double X = FKosulMas->CiroMaxIskOran;
    // The most this line may give: 10 units at 20 with a cap of 50 percent make 100.
    const double azami = core::Yuvarla(hane(core::TQJDType::ndstTutar), b * q * X / 100);
    // The amount is spread over the units. In that example d = 60 gives 60 / 10 = 6 for each unit,
    // and d = 200 is capped at 100 / 10 = 10. A quantity of 0 cannot be divided by and falls
    // through to the cases below.
    if (Siparis("CIROTUTARISK") && q != 0)
        return core::Yuvarla(hane(core::TQJDType::ndstOran), azami >= d ? d / q : (q * b * X / 100) / q);
    const std::uint8_t miktar = hane(core::TQJDType::ndstMiktar);
    // Measured by quantity, d is already a number of units: 10 units with a 50 percent cap allow
    // 5, so d = 3 gives 3 and d = 8 gives 5.
    if (FKosulGenel->GenelRangeIskonto.MiktarmiTutarmi == QLatin1Char('M'))
        return std::min(core::Yuvarla(miktar, q * X / 100), core::Yuvarla(miktar, d));
    // Measured by price, the amount is turned into units: at a price of 20, d = 60 gives 3 and the
    // cap of 100 gives 5. A zero price has no such conversion and ends in 0.
    if (b != 0)
        return core::Yuvarla(miktar, azami >= d ? d / b : (b * q * X / 100) / b);
    return 0;
}

} // namespace documents
