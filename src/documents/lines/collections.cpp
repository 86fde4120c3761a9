// The collection object: reading the collection rows of a key, the cash and customer rows, the descriptions,
// posting with the undo of an earlier posting, the cancel and the special-account closing.
#include "documents/lines/collections.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "documents/lines/collection_messages.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "forms/exchange_rates.h"
#include "ledger/ar_provider.h"
#include "ledger/bank_references.h"
#include "ledger/customer_movement_call.h"
#include "ledger/form_integration.h"
#include "ledger/provider_factory.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <cmath>

namespace documents {

namespace collections {

// A platform exception hands over its own message as a QString; any other exception is read from
// what() as UTF-8. The catch blocks below use this to build the text they raise again.
QString CauseText(const std::exception& Cause)
{
    if (const auto* own = dynamic_cast<const platform::Exception*>(&Cause))
        return own->Message();
    return QString::fromUtf8(Cause.what());
}

// Puts the headline of the failed step on the first line and the cause below it. Warning chooses
// the channel: the build steps, the reset and the special-account closing raise a warning, while
// the undo steps throw a plain platform exception.
void RaiseWrapped(core::Message Head, const std::exception& Cause, bool Warning)
{
    const QString text = core::MesajGetir(Head) + QStringLiteral("\r\n") + CauseText(Cause);
    if (Warning)
        core::RaiseWarning(text);
    throw platform::Exception(text);
}

// Fills the code into the message's placeholder and raises it as a warning. Callers count on it
// not returning: KasaOku reads the row's fields straight after this call.
void RaiseWithCode(core::Message Message, const QString& Code)
{
    core::RaiseWarning(platform::Format(core::MesajGetir(Message), {Code}));
}

// Returns a reference to the cached parameter query, which the caller doesn't own and must not
// close or delete. A missing or empty row ends in a warning, so callers can read columns without
// testing for null.
data::TXQuery& BankaSubeParametresi()
{
    data::TXQuery* row = erp::GetCachedPrmQuery(data::PRM_BANKA_SUBE, nullptr, false, -1);
    if (!row || row->Eof())
        core::RaiseWarning(core::MesajGetir(BankaSubeParametresiYok));
    return *row;
}

} // namespace collections

using namespace collections;

namespace {

// The approval type of a record that no approval has touched.
const QString OnayliTip = QStringLiteral("A");
// The kind letter of the customer rows this object writes; the undo of a kept invoice removes only these.
const QString TahsilatHareketTuru = QStringLiteral("D");
// Pending cash and customer rows carry at most this many characters of the integration key;
// shorter keys pass unchanged.
constexpr int KeyLength = 50;
// The record kind of KASA rows by source.
constexpr std::int32_t FaturaKaynagi = 2;
constexpr std::int32_t KasaKaynagi = 1;
// The kinds the description hook is called with.
constexpr std::uint8_t KasaAciklamaKancasi = 24;
constexpr std::uint8_t CariAciklamaKancasi = 9;
constexpr std::uint8_t BankaAciklamaKancasi = 14;
constexpr std::uint8_t MuhasebeAciklamaKancasi = 112;
// The bank description's text is cut to leave room for the customer's name within this width.
constexpr int BankaAciklamaGenisligi = 49;

QString Text(const data::TXQuery& q, const char* column)
{
    return q.FieldByName(QLatin1String(column)).AsString();
}

std::int32_t Int(const data::TXQuery& q, const char* column)
{
    return static_cast<std::int32_t>(q.FieldByName(QLatin1String(column)).AsInteger());
}

double Float(const data::TXQuery& q, const char* column)
{
    return q.FieldByName(QLatin1String(column)).AsFloat();
}

QString Key(const QString& S)
{
    return S.left(KeyLength);
}

// Trims first, so a value padded with blanks still counts as yes. Anything else, an empty text
// included, is no.
bool Evet(const QString& S)
{
    return S.trimmed() == QLatin1String("E");
}

// Yields 0 when no session is active, so cash rows can still be built then.
std::int32_t SessionUser()
{
    const auto* session = core::CurrentSession();
    return session ? session->Vorelk_User() : 0;
}

// The four characters that end one before the last of a decoded card number; empty for a short one.
QString SonDortHane(const QString& KartNo)
{
    // For 16 characters this is mid(11, 4), indexes 11 to 14; for 5 it is mid(0, 4). Below 5 the
    // start would turn negative, hence the test.
    return KartNo.size() < 5 ? QString() : KartNo.mid(KartNo.size() - 5, 4);
}

struct KasaBilgisi {
    bool Dovizli = false;
    std::int32_t DovizTipi = 0;
};

// Looks up one cash box and copies its values out, so the shared query can be reused at once for
// the next box. An unknown code raises a warning with that code.
KasaBilgisi KasaOku(data::TXQuery& Q, const QString& Kod)
{
    Q.RecSQL(
        core::Sql("SELECT DOVIZLI, DOVIZTIPI FROM KASAMAS\r\nWHERE KSMAS_KOD = {code}", {{"code", core::Trnk(Kod)}}));
    if (Q.Eof())
        RaiseWithCode(KasaTanimsiz, Kod);
    KasaBilgisi kasa;
    kasa.Dovizli = Evet(Text(Q, "DOVIZLI"));
    // The stored type counts only for a box flagged as a currency box; for others it is forced to
    // 0.
    kasa.DovizTipi = kasa.Dovizli ? Int(Q, "DOVIZTIPI") : 0;
    return kasa;
}

} // namespace

// ---- Input

void TSourceObj::Yenile()
{
    // Assigning a fresh record restores the defaults: the source is an invoice again, the key is
    // empty and InputARP is null. The caller has to fill everything anew for the next document.
    FInputRec = TKrediObjInputRec{};
    FInputList.clear();
}

TTahsilatListesi TahsilatListesiOku(data::TXQuery& Q, const QString& Entegrefkey)
{
    // The query sets no order, so the rows come as the database returns them. Their position then
    // becomes the index by which the pending rows and the descriptions refer to them.
    Q.RecSQL(data::SQLWithNoLock(
        core::Sql(" SELECT * FROM TAHSILAT WHERE ENTEGREFKEY = {key}", {{"key", core::Trnk(Entegrefkey)}})));
    TTahsilatListesi list;
    for (; !Q.Eof(); Q.Next()) {
        TTahsilatSatiri& s = list.emplace_back();
        s.INCKEYNO = Int(Q, "INCKEYNO");
        s.SOZKODU = Text(Q, "SOZKODU");
        s.TAKSITSAY = Int(Q, "TAKSITSAY");
        s.DOVTIP = Int(Q, "DOVTIP");
        s.DOVTUTAR = Float(Q, "DOVTUTAR");
        s.KUR = Float(Q, "KUR");
        s.TUTAR = Float(Q, "TUTAR");
        // Stays in its encrypted form here; decoding happens during the build, where a failure can
        // drop the single row.
        s.KARTNO = Text(Q, "KARTNO");
        s.KRTSOZMASINCKEYNO = Int(Q, "KRTSOZMASINCKEYNO");
        s.KRTSOZTRAINCKEYNO = Int(Q, "KRTSOZTRAINCKEYNO");
        s.CRAPKOD1 = Text(Q, "CRAPKOD1");
        s.CRAPKOD2 = Text(Q, "CRAPKOD2");
        s.PROJE_KODU = Text(Q, "PROJE_KODU");
        s.PLASIYER_KODU = Text(Q, "PLASIYER_KODU");
        s.REFERANS_KODU = Text(Q, "REFERANS_KODU");
        s.CARIDOVTUTAR = Float(Q, "CARIDOVTUTAR");
        s.CARIDOVTIP = Int(Q, "CARIDOVTIP");
        s.ACIKLAMA = Text(Q, "ACIKLAMA");
        s.KASA_KOD = Text(Q, "KASA_KOD");
    }
    Q.Close();
    return list;
}

// ---- The object

TKKObject::TKKObject() : TmpQ(std::make_unique<data::TXQuery>()), Q(std::make_unique<data::TXQuery>())
{
    ledger::ProviderFlags flags;
    flags.InTransaction = true;
    flags.ExactSearchForEnRefKey = true;
    flags.FromTable = false;
    flags.WithLog = true;
    fOriginalARP = ledger::TBazkitProviderFactory::createARProvider(flags);
    // ARP is a plain pointer and fOriginalARP holds the ownership, so pointing ARP at the caller's
    // provider later frees nothing.
    ARP = fOriginalARP.get();
}

// Defined here and not in the header because the header only forward-declares the query and
// provider classes, and unique_ptr needs the complete types to destroy them.
TKKObject::~TKKObject() = default;

bool TKKObject::NakitSatiri(int Index) const
{
    return FSourceObj.FInputList.at(static_cast<std::size_t>(Index)).SOZKODU == NakitSozKodu;
}

// The row's own cash box wins; an empty one falls back to the input's. An index outside the list
// makes at() throw.
QString TKKObject::SatirKasaKodu(int Index) const
{
    const QString& own = FSourceObj.FInputList.at(static_cast<std::size_t>(Index)).KASA_KOD;
    return own.isEmpty() ? FSourceObj.FInputRec.KsKodu : own;
}

// Only an invoice passes on an approval type, cut to its first character. A cash slip, or an
// invoice with an empty type, counts as untouched by approval.
QString TKKObject::OnayTipiMetni() const
{
    const QString& tip = FSourceObj.FInputRec.OnayTipi;
    return FaturaKaynakli() && !tip.isEmpty() ? tip.left(1) : OnayliTip;
}

std::int32_t TKKObject::OnayNumarasi() const
{
    return FaturaKaynakli() ? FSourceObj.FInputRec.OnayNum : 0;
}

std::uint8_t TKKObject::TutarOndalik() const
{
    // A negative setting is raised to 0 before the narrowing cast; without that, -1 would become
    // 255 decimals.
    return static_cast<std::uint8_t>(std::max<std::int16_t>(0, FSourceObj.FInputRec.FQJDVal[3]));
}

std::uint8_t TKKObject::DovizOndalik() const
{
    return static_cast<std::uint8_t>(std::max<std::int16_t>(0, FSourceObj.FInputRec.FQJDVal[4]));
}

// Every pending list is made here, the undo's cash corrections included, so all of them get the
// same flags of the current document. The flags are copied at this moment; changing the input
// later doesn't reach a list already built.
std::unique_ptr<TDBRecordList> TKKObject::NewList(TDbRecordTbl Kind) const
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    return std::make_unique<TDBRecordList>(Kind, FaturaKaynakli(), FaturaCariyeYaz, in.ZRaporu, in.OKCBelge, in.IadeMi);
}

// ---- Descriptions

void TKKObject::OkunamayanKartlariAyir()
{
    // Messages belong to one build only, so those of the previous one go first.
    FReddedilenler.clear();
    TTahsilatListesi& rows = FSourceObj.FInputList;
    for (auto row = rows.begin(); row != rows.end();) {
        try {
            // The decoded number is thrown away; only whether decoding fails matters.
            // AciklamaBilgileriniOku decodes each card again without a catch of its own, so this
            // pass has to run before it. Errors other than platform::Exception still stop the
            // whole build.
            KartNoKodla(row->KARTNO, false);
            ++row;
        } catch (const platform::Exception&) {
            FReddedilenler << platform::Format(core::MesajGetir(KartNoOkunamadi),
                                               {row->SOZKODU, QString::number(row->TUTAR, 'f', 2)});
            // erase returns the row that follows, so this branch must not advance the iterator
            // itself. The message above is composed first because the row is gone afterwards. The
            // input list itself shrinks, and later indexes count the remaining rows only.
            row = rows.erase(row);
        }
    }
}

// Reads what all descriptions of one build share. It must run after the unreadable cards are taken
// out, so that FSonDortHane has one entry for each remaining row at the same index.
void TKKObject::AciklamaBilgileriniOku()
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    TmpQ->RecSQL(core::Sql("SELECT CARI_ISIM FROM CASABIT WHERE CARI_KOD = {code}", {{"code", core::Trnk(in.CKod)}}));
    // An unknown customer only gives an empty name here; CariKayitlariHazirla is the step that
    // refuses it.
    FCariIsim = TmpQ->Eof() ? QString() : Text(*TmpQ, "CARI_ISIM");
    TmpQ->Close();
    FHizliKasaAcik = core::PrgParamBool(QStringLiteral("KASA"), QStringLiteral("HIZLIKASAACIK"));
    FSonDortHane.clear();
    for (const TTahsilatSatiri& s : FSourceObj.FInputList)
        FSonDortHane.push_back(SonDortHane(KartNoKodla(s.KARTNO, false)));
    // The description hook sees the key's first collection row.
    if (!FTahsilatQ)
        FTahsilatQ = std::make_unique<data::TXQuery>();
    FTahsilatQ->RecSQL(data::SQLWithNoLock(
        core::Sql("SELECT * FROM TAHSILAT WHERE ENTEGREFKEY = {key}", {{"key", core::Trnk(in.Entegrefkey)}})));
    // Dropped so that the first customer description of this build loads the invoice header anew
    // and never sees that of the previous document.
    FFaturaQ.reset();
}

// Joins the pieces for the kind of row, then lets the description hook turn them into the final
// text. Extra is used by the bank and accounting kinds only. AciklamaBilgileriniOku must have run
// for the current rows, since the name, the card digits and the hook's query come from it.
QString TKKObject::AciklamaOlustur(int Index, TAciklamaTuru Kind, const QString& Extra)
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    const TTahsilatSatiri& s = FSourceObj.FInputList.at(static_cast<std::size_t>(Index));
    const QString belge = QStringLiteral("FT.:") + in.BelgeNo;
    const QString taksit = QString::number(s.TAKSITSAY);
    const QString& sonDort = FSonDortHane.at(static_cast<std::size_t>(Index));
    const auto join = [](const QStringList& pieces) { return pieces.join(QLatin1Char(' ')); };
    QString text;
    std::uint8_t hook = 0;
    data::TXQuery* hookQuery = FTahsilatQ.get();
    switch (Kind) {
    case TAciklamaTuru::Kasa:
        text = join({FCariIsim, belge, s.SOZKODU, taksit, sonDort});
        hook = KasaAciklamaKancasi;
        break;
    case TAciklamaTuru::Cari:
        text = join({QStringLiteral("TAHSİLAT"), SatirKasaKodu(Index), s.SOZKODU, taksit, sonDort});
        // For the customer row the user's own text goes in front and before the hook, so the hook
        // sees it. The other kinds get it after the hook, at the end.
        if (FHizliKasaAcik && !s.ACIKLAMA.isEmpty())
            text = s.ACIKLAMA + QLatin1Char(' ') + text;
        hook = CariAciklamaKancasi;
        if (FaturaKaynakli()) {
            // Loaded on first use and kept for the other rows of the build: ten collections of an
            // invoice cost one query.
            if (!FFaturaQ) {
                FFaturaQ = std::make_unique<data::TXQuery>();
                FFaturaQ->RecSQL(core::Sql("SELECT * FROM FATUIRS  WHERE 1=1  AND ftirsip = {kind} AND fatirs_no = "
                                           "{number} AND cari_kodu = {customer}",
                                           {{"kind", core::Trnk(QStringLiteral("1"))},
                                            {"number", core::Trnk(in.BelgeNo)},
                                            {"customer", core::Trnk(in.CKod)}}));
            }
            hookQuery = FFaturaQ.get();
        }
        break;
    case TAciklamaTuru::Banka: {
        const QString tail = join({belge, s.SOZKODU, taksit, Extra, sonDort});
        // A text longer than the width leaves no room for the name at all.
        const int room = BankaAciklamaGenisligi - static_cast<int>(tail.size());
        // With a tail of 30 characters the room is 19, so the name is cut to 19 and, with the
        // blank, the text reaches 50. A tail of 49 or more leaves only the blank in front of it.
        text = (room > 0 ? FCariIsim.left(room) : QString()) + QLatin1Char(' ') + tail;
        hook = BankaAciklamaKancasi;
        break;
    }
    case TAciklamaTuru::Muhasebe:
        text = join({FCariIsim, belge, s.SOZKODU, taksit, Extra, sonDort});
        hook = MuhasebeAciklamaKancasi;
        break;
    }
    QString result;
    // What the hook leaves in result is the description that is used; text is only its input.
    ledger::CariMuhAciklamaGetir(hook, hookQuery, text, result);
    if (Kind != TAciklamaTuru::Cari && FHizliKasaAcik && !s.ACIKLAMA.isEmpty())
        result += QLatin1Char(' ') + s.ACIKLAMA;
    return result;
}

// ---- Cash rows

std::unique_ptr<TDBRecordList> TKKObject::KasaKayitlariHazirla()
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    auto list = NewList(droKasa);
    // The input's own box is checked even when each row names another, so an unknown one stops the
    // build. This happens outside the try block, so the warning comes without the headline.
    const KasaBilgisi girisKasasi = KasaOku(*TmpQ, in.KsKodu);
    // Only an exact "H" switches card rows off in the cash table; an empty setting leaves them on.
    KrediKasaIslensin = Text(BankaSubeParametresi(), "YEDEK1") != QLatin1String("H");
    try {
        auto& rows = list->Rows<TKasaKaydi>();
        for (int i = 0; i < static_cast<int>(FSourceObj.FInputList.size()); ++i) {
            const TTahsilatSatiri& s = FSourceObj.FInputList[static_cast<std::size_t>(i)];
            const KasaBilgisi kasa = s.KASA_KOD.isEmpty() ? girisKasasi : KasaOku(*TmpQ, s.KASA_KOD);
            TKasaKaydi& k = rows.emplace_back();
            k.KSMAS_KOD = SatirKasaKodu(i);
            k.CARI_MUH = QStringLiteral("C");
            k.KOD = in.CKod;
            k.PLASIYER_KODU = s.PLASIYER_KODU;
            k.IO = in.IadeMi ? QStringLiteral("C") : QStringLiteral("G");
            // The direction lives in IO alone, so the amount is stored without a sign: a return of
            // -50 becomes an outflow of 50.
            k.TUTAR = std::abs(s.TUTAR);
            k.FISNO = in.BelgeNo;
            k.TARIH = in.BelgeTarih;
            k.KULL_ID = SessionUser();
            k.ACIKLAMA = AciklamaOlustur(i, TAciklamaTuru::Kasa, {});
            k.TIP = FaturaKaynakli() ? QStringLiteral("F") : QStringLiteral("C");
            k.PROJE_KODU = s.PROJE_KODU;
            k.REFKOD = s.REFERANS_KODU;
            k.KREDI_KART_NO = s.KARTNO;
            // The currency amount is carried only if the box is kept in the very currency of the
            // collection. With a box in type 1 and a row in type 2, KUR and DOVIZTUT stay 0 and
            // the box gets the local amount alone.
            if (kasa.Dovizli && kasa.DovizTipi == s.DOVTIP && s.DOVTUTAR > 0) {
                k.KUR = s.KUR;
                k.DOVIZTUT = s.DOVTUTAR;
            }
            k.KAYNAK = FaturaKaynakli() ? FaturaKaynagi : KasaKaynagi;
            k.ENTEGREFKEY = Key(in.Entegrefkey);
            k.KRTSOZMASINCKEYNO = s.KRTSOZMASINCKEYNO;
            k.TAKSIT = s.TAKSITSAY;
            k.GECERLI = QStringLiteral("E");
            // Cash rows are always written, card rows only if the parameter allows it. Rows that
            // won't be written are still prepared, so the list keeps one entry per input row.
            k.Yazilacak = NakitSatiri(i) || KrediKasaIslensin;
        }
    } catch (const std::exception& cause) {
        RaiseWrapped(KasaKayitlariOlusmadi, cause, true);
    }
    return list;
}

// ---- Customer rows

platform::TDateTime TKKObject::OrtalamaVade(const TTahsilatSatiri& Satir) const
{
    // The due date is the document date plus the average number of days over equal monthly
    // installments. For 300 in 3 installments from 1 January of a common year, the loop feeds in
    // 31, 59 and 90 days with 100 each.
    const platform::TDateTime tarih = FSourceObj.FInputRec.BelgeTarih;
    const int n = Satir.TAKSITSAY;
    // Without installments the document date is returned as it is; this also keeps the division by
    // n below from meeting zero.
    if (n <= 0)
        return tarih;
    double tutarGun = 0;
    double toplam = 0;
    for (int i = 1; i <= n; ++i) {
        const auto gun = static_cast<std::int32_t>(std::trunc(tarih.AddMonths(i).Value() - tarih.Value()));
        forms::OrtalamaVadeHesapla(tutarGun, toplam, gun, Satir.TUTAR / n);
    }
    double gun = 0;
    // A total of zero or less leaves the shift at 0 days, which avoids a division by zero and
    // gives the document date.
    if (toplam > 0) {
        const double q = tutarGun / toplam;
        // Rounds to whole days, halves away from zero: 60.4 gives 60, 60.5 gives 61 and -2.5 gives
        // -3.
        gun = q > 0 ? std::trunc(q + 0.5) : std::trunc(q - 0.5);
    }
    // Adding a half before cutting rounds the date to a whole day, so the result has no time part.
    return platform::TDateTime(std::trunc(tarih.Value() + gun + 0.5));
}

std::unique_ptr<TDBRecordList> TKKObject::CariKayitlariHazirla()
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    auto list = NewList(droCahar);
    TmpQ->RecSQL(core::Sql("SELECT * FROM CASABIT\r\nWHERE CARI_KOD = {code}", {{"code", core::Trnk(in.CKod)}}));
    // Tested outside the try block, so this text reaches the user without the headline for failed
    // customer rows.
    if (TmpQ->Eof())
        core::RaiseWarning(in.CKod + QStringLiteral(" kodlu cari tanımsız!..."));
    const bool cariDovizli = Evet(Text(*TmpQ, "DOVIZLIMI"));
    const std::int32_t cariDoviz = cariDovizli ? Int(*TmpQ, "DOVIZ_TIPI") : 0;
    TmpQ->Close();
    const bool ortalamaVade = core::PrgParamBool(QStringLiteral("BANKA"), QStringLiteral("CARIORTVADE"));
    const bool cariDovizCevrimi = core::PrgParamBool(QStringLiteral("KASA"), QStringLiteral("CARIDOVIZ"));
    try {
        auto& rows = list->Rows<TCariHareketKaydi>();
        for (int i = 0; i < static_cast<int>(FSourceObj.FInputList.size()); ++i) {
            const TTahsilatSatiri& s = FSourceObj.FInputList[static_cast<std::size_t>(i)];
            TCariHareketKaydi& c = rows.emplace_back();
            c.CariKod = in.CKod;
            c.Tarih = in.BelgeTarih;
            c.VadeTarihi = ortalamaVade ? OrtalamaVade(s) : in.BelgeTarih;
            c.BelgeNo = in.BelgeNo;
            c.Aciklama = AciklamaOlustur(i, TAciklamaTuru::Cari, {});
            c.Tip = QStringLiteral("A");
            // A return debits the customer and any other collection credits him; the opposite side
            // is always 0.
            c.Borc = in.IadeMi ? s.TUTAR : 0;
            c.Alacak = in.IadeMi ? 0 : s.TUTAR;
            c.RaporKodu1 = s.CRAPKOD1;
            c.RaporKodu2 = s.CRAPKOD2;
            c.PlasiyerKodu = s.PLASIYER_KODU;
            c.ProjeKodu = s.PROJE_KODU;
            c.Entegrefkey = Key(in.Entegrefkey);
            c.OnayTipi = OnayTipiMetni();
            c.OnayNum = OnayNumarasi();
            // A negative link number counts as no link.
            c.BaglantiNo = in.BaglantiNo > 0 ? in.BaglantiNo : 0;
            // The customer's currency amount, in this order of cases.
            std::int32_t tip = 0;
            double tutar = 0;
            // Customer in type 1, row of 100 in type 2 with a converted 90 in type 1: with
            // conversion on, this case books 90 in type 1. It stands first because the next case
            // would otherwise take the unconverted amount for a customer whose own type is 0.
            if (cariDovizli && s.CARIDOVTIP != s.DOVTIP && s.DOVTUTAR > 0 && cariDovizCevrimi) {
                tip = s.CARIDOVTIP;
                tutar = s.CARIDOVTUTAR;
            } else if (cariDovizli && (cariDoviz == 0 || cariDoviz == s.DOVTIP) && s.DOVTUTAR > 0) {
                tip = s.DOVTIP;
                tutar = s.DOVTUTAR;
            } else if (cariDovizli && cariDoviz != 0) {
                // The customer's currency differs from the row's, or the row has no currency
                // amount. With conversion off there is no amount to book in his currency, so the
                // build stops with the customer's code.
                if (!cariDovizCevrimi)
                    RaiseWithCode(CariDovizUyumsuz, in.CKod);
                tip = s.CARIDOVTIP;
                tutar = s.CARIDOVTUTAR;
            } else if (cariDovizCevrimi) {
                // A customer without currency accounts still gets the row's converted amount when
                // conversion is on. With it off, type and amount both stay 0.
                tip = s.CARIDOVTIP;
                tutar = s.CARIDOVTUTAR;
            }
            c.DovizTipi = static_cast<std::uint8_t>(tip);
            c.DovizTutar = tutar;
        }
    } catch (const std::exception& cause) {
        RaiseWrapped(CariKayitlariOlusmadi, cause, true);
    }
    return list;
}

// ---- The run

void TKKObject::KKKayitlariOlustur()
{
    try {
        // All four lists are dropped before anything is built. If a step fails, the lists after it
        // stay null, and KKHesaplaraIsle skips null lists instead of posting those of an earlier
        // document.
        FKasaRecordList.reset();
        FCaharRecordList.reset();
        FBankaRecordList.reset();
        FMuhagecRecordList.reset();
        FBankaMuhKodlari.clear();
        OkunamayanKartlariAyir();
        AciklamaBilgileriniOku();
        // The order matters up to here: the filtered rows feed the shared pieces, and every list
        // needs both for its descriptions. This call also sets KrediKasaIslensin.
        FKasaRecordList = KasaKayitlariHazirla();
        FCaharRecordList = CariKayitlariHazirla();
        FBankaRecordList = BankaKayitlariHazirla();
        FMuhagecRecordList = MuhasebeKayitlariHazirla();
    } catch (const std::exception& cause) {
        // Whatever was raised, a warning included, leaves the build as a platform exception with
        // the same text.
        throw platform::Exception(CauseText(cause));
    }
}

// Takes back an earlier posting of the key table by table: cash rows are cancelled and offset,
// customer and bank rows deleted, accounting left to the provider. A new document has nothing to
// take back and returns at once. PostEmpty is set by the cancel only.
void TKKObject::EskiKayitlariGeriAl(bool YeniBelgeMi, bool PostEmpty)
{
    if (YeniBelgeMi)
        return;
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    const QString key = core::Trnk(in.Entegrefkey);
    const QString valid = core::Trnk(QStringLiteral("E"));
    // Cash: the valid rows are cancelled and each gets its correction, on the opposite side.
    {
        // An inflow of 100 that was valid ends up as a cancelled inflow of 100 plus a cancelled
        // outflow of 100 marked as a correction; no cash row is deleted.
        auto corrections = NewList(droKasa);
        auto& rows = corrections->Rows<TKasaKaydi>();
        try {
            TmpQ->RecSQL(core::Sql("SELECT * FROM KASA\r\nWHERE ENTEGREFKEY = {key}\r\nAND GECERLI = {valid}",
                                   {{"key", key}, {"valid", valid}}));
            for (; !TmpQ->Eof(); TmpQ->Next()) {
                TKasaKaydi& k = rows.emplace_back();
                k.KSMAS_KOD = Text(*TmpQ, "KSMAS_KOD");
                k.TARIH = TmpQ->FieldByName(QStringLiteral("TARIH")).AsDateTime();
                k.FISNO = Text(*TmpQ, "FISNO");
                k.TIP = Text(*TmpQ, "TIP");
                k.TUTAR = Float(*TmpQ, "TUTAR");
                k.CARI_MUH = Text(*TmpQ, "CARI_MUH");
                k.KOD = Text(*TmpQ, "KOD");
                k.DOVIZTUT = Float(*TmpQ, "DOVIZTUT");
                k.KUR = Float(*TmpQ, "KUR");
                k.PLASIYER_KODU = Text(*TmpQ, "PLASIYER_KODU");
                k.KULL_ID = Int(*TmpQ, "KULL_ID");
                k.KREDI_KART_NO = Text(*TmpQ, "KREDI_KART_NO");
                k.PROJE_KODU = Text(*TmpQ, "PROJE_KODU");
                k.KAYNAK = Int(*TmpQ, "KAYNAK");
                k.ENTEGREFKEY = Text(*TmpQ, "ENTEGREFKEY");
                k.KRTSOZMASINCKEYNO = Int(*TmpQ, "KRTSOZMASINCKEYNO");
                k.TAKSIT = Int(*TmpQ, "TAKSIT");
                // A correction books the way back: an inflow is corrected by an outflow, and a return's
                // outflow by an inflow.
                k.IO = Text(*TmpQ, "IO") == QLatin1String("C") ? QStringLiteral("G") : QStringLiteral("C");
                k.ACIKLAMA = QStringLiteral("DÜZELTME ") + Text(*TmpQ, "ACIKLAMA");
                // Written as already cancelled, so a second undo of the same key doesn't pick up
                // the correction and offset it again.
                k.GECERLI = QStringLiteral("H");
                k.Yazilacak = true;
            }
            TmpQ->Close();
            // Has to follow the reading loop: once the flag is changed, the valid rows can no
            // longer be told from those cancelled earlier.
            TmpQ->Execute(core::Sql("UPDATE KASA SET GECERLI = {invalid}\r\nWHERE ENTEGREFKEY = {key}\r\nAND GECERLI = "
                                    "{valid}",
                                    {{"invalid", core::Trnk(QStringLiteral("H"))}, {"key", key}, {"valid", valid}}));
        } catch (const std::exception& cause) {
            RaiseWrapped(KasaGeriAlinamadi, cause, false);
        }
        // The corrections are written only after the update, and outside the try block, so a write
        // error keeps its own text.
        corrections->KayitlariYaz(nullptr, nullptr, false, false, nullptr);
    }
    // Customer: a kept invoice's own customer rows stay; only the collection rows go.
    const bool fatura = FaturaKaynakli();
    // A cash slip, or an invoice that doesn't write to the customer, deletes all rows of the key.
    // An invoice that does write deletes nothing when FaturaCaridenSilindi is set, and only the
    // collection kind when it isn't.
    if (!(fatura && FaturaCariyeYaz && FaturaCaridenSilindi)) {
        try {
            QString sql = core::Sql("DELETE FROM CAHAR\r\nWHERE ENT_REF_KEY = {key}", {{"key", key}});
            if (fatura && FaturaCariyeYaz && !FaturaCaridenSilindi)
                sql += core::Sql("\r\nAND HAREKET_TURU={kind}", {{"kind", core::Trnk(TahsilatHareketTuru)}});
            TmpQ->Execute(sql);
        } catch (const std::exception& cause) {
            RaiseWrapped(CariGeriAlinamadi, cause, false);
        }
    }
    // Bank: the key's movements but those that the year-end transfer marked, and the deduction details whose
    // movement goes or that never had one; nothing cascades to them.
    try {
        QString marker;
        // Gives a piece of SQL that is appended to both statements, so the details and the
        // movements are chosen by the same condition.
        ledger::Yedek3Filtre(true, 0, marker);
        // The details go first because their condition looks up the movements still present in
        // BNKHESTRA; after the second delete that lookup would find none.
        TmpQ->Execute(core::Sql(R"sql(DELETE FROM BNKHESKSTDETAY
WHERE ENTEGREFKEY = {key}
AND (BNKHESTRAINCKEYNO IS NULL OR BNKHESTRAINCKEYNO IN (SELECT INCKEYNO FROM BNKHESTRA WHERE ENTEGREFKEY = {key}{marker})))sql",
                                {{"key", key}, {"marker", marker}}));
        TmpQ->Execute(core::Sql("DELETE FROM BNKHESTRA\r\nWHERE ENTEGREFKEY = {key}{marker}",
                                {{"key", key}, {"marker", marker}}));
    } catch (const std::exception& cause) {
        RaiseWrapped(BankaGeriAlinamadi, cause, false);
    }
    // Accounting.
    try {
        if (fatura) {
            // For an invoice the caller has dealt with the old accounting record, so only its
            // finding and its provider are taken over.
            FEntegBulundu = in.EntegBulundu;
            if (in.InputARP)
                ARP = in.InputARP;
        } else {
            // A cash slip has its old entry processed here; OldRecFound is asked only afterwards.
            // On a cancel, ProcessNewRecord then runs without any line having been added here.
            ARP->ProcessOldRecord(in.Entegrefkey);
            FEntegBulundu = ARP->OldRecFound();
            if (PostEmpty)
                ARP->ProcessNewRecord(ledger::posting::RecordScopeValue());
        }
    } catch (const std::exception& cause) {
        RaiseWrapped(MuhasebeGeriAlinamadi, cause, false);
    }
}

void TKKObject::KKHesaplaraIsle(bool YeniBelgeMi)
{
    try {
        const TKrediObjInputRec& in = FSourceObj.FInputRec;
        // Must come before the lists are written. The new rows carry the same key, so an undo
        // after them would take them back too.
        EskiKayitlariGeriAl(YeniBelgeMi, false);
        if (FKasaRecordList)
            FKasaRecordList->KayitlariYaz(nullptr, nullptr, YeniBelgeMi, false, nullptr);
        // The list collects the keys of the new customer movements, which
        // OzelHesapKapatmaIslemleri later matches with the pending rows by position.
        if (FCaharRecordList)
            FCaharRecordList->KayitlariYaz(&FCariIncKeyNoList, nullptr, YeniBelgeMi, false, nullptr);
        if (FBankaRecordList)
            FBankaRecordList->KayitlariYaz(nullptr, nullptr, YeniBelgeMi, false, nullptr);
        // Repeated here because the undo returns early for a new document and then never sets the
        // caller's provider.
        if (FaturaKaynakli() && in.InputARP)
            ARP = in.InputARP;
        // The e-document number and date are set just before writing, as they may be filled in
        // after the build.
        if (FMuhagecRecordList) {
            FMuhagecRecordList->GibBelgeNo = in.GibBelgeNo;
            FMuhagecRecordList->GibBelgeTarih = in.GibBelgeTarih;
            FMuhagecRecordList->KayitlariYaz(nullptr, TmpQ.get(), YeniBelgeMi, FEntegBulundu, ARP);
        }
        TmpQ->Execute(core::Sql("UPDATE TAHSILAT SET UPDATE_KODU = NULL WHERE ENTEGREFKEY = {key}",
                                {{"key", core::Trnk(in.Entegrefkey)}}));
    } catch (const std::exception& cause) {
        throw platform::Exception(CauseText(cause));
    }
}

// Undoes the postings as for an existing document, with the empty accounting pass, then deletes
// the collection rows. Only the key and the source settings of the input matter; pending lists
// aren't written.
void TKKObject::KKIptal()
{
    try {
        EskiKayitlariGeriAl(false, true);
        TmpQ->Execute(core::Sql("DELETE FROM TAHSILAT WHERE ENTEGREFKEY = {key}",
                                {{"key", core::Trnk(FSourceObj.FInputRec.Entegrefkey)}}));
        // Comes last, since it empties the input record and with it the key that the delete above
        // needs.
        Yenile();
    } catch (const std::exception& cause) {
        throw platform::Exception(CauseText(cause));
    }
}

// Empties the pending lists but keeps the list objects, and clears the input and the collected
// movement keys. FaturaCariyeYaz and FaturaCaridenSilindi keep their values across documents.
void TKKObject::Yenile()
{
    try {
        for (TDBRecordList* list :
             {FKasaRecordList.get(), FCaharRecordList.get(), FBankaRecordList.get(), FMuhagecRecordList.get()})
            if (list)
                list->Yenile();
        FSourceObj.Yenile();
        FCariIncKeyNoList.Clear();
        AlisIadeBosGecilsin = false;
    } catch (const std::exception& cause) {
        RaiseWrapped(Yenilenemedi, cause, true);
    }
}

// An invoice with exactly one debit row is matched directly with the new credits; a cash slip goes
// through the general closing. Any other invoice closes nothing. It needs the pending customer
// rows and their new keys, so it has to run after KKHesaplaraIsle and before any reset.
void TKKObject::OzelHesapKapatmaIslemleri()
{
    const TKrediObjInputRec& in = FSourceObj.FInputRec;
    try {
        bool dogrudan = false;
        if (FaturaKaynakli() && in.CariIncKeyNoList.Count() == 1) {
            TmpQ->RecSQL(core::Sql("SELECT HESAPTUTMASEKLI FROM CASABIT WHERE CARI_KOD = {code}",
                                   {{"code", core::Trnk(in.CKod)}}));
            // A customer without a master row is treated like one whose account method is "K".
            dogrudan = TmpQ->Eof() || Text(*TmpQ, "HESAPTUTMASEKLI") == QLatin1String("K");
            TmpQ->Close();
        }
        if (dogrudan) {
            // Converting to a number and back lets only digits and a sign into the statement; a
            // text that isn't a number becomes 0.
            const QString borcNo = QString::number(in.CariIncKeyNoList[0].trimmed().toLongLong());
            // Only the rows that the writer wrote have a key; the list is empty when it skipped them.
            const auto& rows =
                FCaharRecordList ? FCaharRecordList->Rows<TCariHareketKaydi>() : std::vector<TCariHareketKaydi>{};
            // Row i and key i belong together, and the shorter list sets the limit: 3 rows with no
            // keys give no insert at all.
            const int written = std::min(static_cast<int>(rows.size()), FCariIncKeyNoList.Count());
            for (int i = 0; i < written; ++i)
                TmpQ->Execute(core::Sql(" INSERT INTO OZELHESAP (BORCNO, ALACAKNO, TUTAR) VALUES ({debit}, {credit}, "
                                        "{amount})",
                                        {{"debit", borcNo},
                                         {"credit", QString::number(FCariIncKeyNoList[i].trimmed().toLongLong())},
                                         {"amount", core::DBFloatStr(rows[static_cast<std::size_t>(i)].Alacak)}}));
        } else if (!FaturaKaynakli()) {
            ledger::RunOzelHesapKapatma(in.CKod, false, -1, &FCariIncKeyNoList);
        }
    } catch (const std::exception& cause) {
        // The object is emptied on failure too, so the next document doesn't start with this one's
        // rows. It happens before the raise, as nothing after that call would run.
        Yenile();
        RaiseWrapped(OzelHesapKapatilamadi, cause, true);
    }
    Yenile();
}

} // namespace documents
