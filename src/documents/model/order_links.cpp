// The orders, requests and offers a new document can be made from, what of their lines is delivered, and whether
// a document is already used by another (an offer made from a request, a shipment planned from an order).
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/document_lookups.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "forms/exchange_rates.h"
#include "messaging/workflow.h"
#include "platform/exceptions.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

// SiparisKontrol pairs these refusals: the first and third answer document type 1, the second and
// fourth type 3. The Teklif texts are used when the document being made is itself an offer.
constexpr Message KapaliSiparis{Module::Fatura, 946};
constexpr Message MuhtelifSiparis{Module::Fatura, 947};
constexpr Message KapaliTeklif{Module::Teklif, 122};
constexpr Message MuhtelifTeklif{Module::Teklif, 123};

// Turns a one-letter code, such as a document kind or movement letter, into a text literal that
// can be appended straight to a statement.
QString Quoted(QChar c)
{
    return core::Trnk(QString(c));
}

// QString::number ignores the locale, so 1234 enters the SQL as 1234, with no group separator that
// would break the statement.
QString Number(qint64 value)
{
    return QString::number(value);
}

// Only a capital E is a yes. A null character, which an unset parameter may hold, counts as no.
bool Evet(QChar value)
{
    return value == u'E';
}

// The work-place approval condition on a table: its null-safe ONAYTIPI is the approved state.
QString OnayKosulu(const QString& table)
{
    // Without a session, or where work places are not in use, the condition is empty and the query
    // stays unfiltered.
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || !session->WorkPlaceVarMi())
        return {};
    // A null ONAYTIPI is replaced by the approved letter before the comparison, so rows that never
    // went through approval pass. The text opens with AND, so it can only follow a Where that
    // already holds a condition.
    return QStringLiteral(" AND ") + forms::IsNullSQL(table + QStringLiteral(".ONAYTIPI"), messaging::ApprovedLetter) +
           QStringLiteral("=") + core::Trnk(messaging::ApprovedLetter);
}

// The tables and line counter of the kinds whose lines are balanced.
struct BalanceTables {
    // Serves both as the table in the From list and as the prefix of its columns, so it must be a
    // name the statement can use for both.
    QString line;
    QString header;
    // Column that numbers a line within its document. Waybill lines keep it in another column than
    // orders and offers, so callers filter and read through this name.
    QString counter;
    // Table name handed to RecSQL together with the lock condition when the read runs inside a
    // transaction.
    QString lockTable;
};

// Kinds other than the two waybill kinds, orders and offers give nullopt, which SipTesKalMikGetir
// passes on as a null list.
std::optional<BalanceTables> TablesOf(TAltFat kind)
{
    const TAltFatInfo& info = AltFatInfo(kind);
    if (kind == TAltFat::afSIrs || kind == TAltFat::afAIrs)
        return BalanceTables{QStringLiteral("Sthar"), QStringLiteral("FatuIrs"), QStringLiteral("Stra_Irskont"),
                             QStringLiteral("TblSthar")};
    if (Siparis(kind))
        return BalanceTables{QStringLiteral("Sipatra"), QStringLiteral("Sipamas"), QStringLiteral("Stra_Sipkont"),
                             QStringLiteral("TblSipaTra")};
    // Offer tables come from the kind's own entry because they are not fixed here, while the
    // counter column and the lock table are the same for every offer kind.
    if (Teklif(kind))
        return BalanceTables{QLatin1String(info.LineTable), QLatin1String(info.HeaderTable),
                             QStringLiteral("Stra_Sipkont"), QStringLiteral("TblTeklifTra")};
    return std::nullopt;
}

// Has three outcomes: the four-letter text NULL when the feature is off, an empty string when the
// column is not in the result, and otherwise the value cut to the given length. Callers that test
// for emptiness must therefore expect the word NULL as well.
QString TextOr(const data::TXQuery& q, const char* column, int length, bool used)
{
    if (!used)
        return QStringLiteral("NULL");
    const data::TXField* field = q.FindField(QLatin1String(column));
    return field ? field->AsString().left(length) : QString();
}

} // namespace

// Looks for offer lines that carry this request's number in AMBAR_KABULNO. An empty stock code and
// a line number of -1 each widen the search, so with both the whole request is checked.
bool TGnlFat::TalebeBagliTeklifVar(data::TXQuery& Q, const QString& StokKod, std::int32_t SipKont)
{
    // A sales request is answered by sales offers; any other kind of current document is looked up
    // among purchase offers.
    const TAltFat offer = FAltFat == TAltFat::afSatTalep ? TAltFat::afSatTeklif : TAltFat::afAlTeklif;
    QString sql =
        core::Sql("Select count(*) From {lines} Where AMBAR_KABULNO={request}",
                  {{"lines", QLatin1String(AltFatInfo(offer).LineTable)}, {"request", core::Trnk(Ust.FatIrs_No)}});
    // Only -1 means all lines. Zero is a real filter value here.
    if (SipKont != -1)
        sql += QStringLiteral(" And Stra_Irskont=") + Number(SipKont);
    if (!StokKod.isEmpty())
        sql += QStringLiteral(" And Stok_Kodu=") + core::Trnk(StokKod);
    sql += QStringLiteral(" And Sthar_FtIrsip=") + Quoted(AltFatKodu(offer));
    Q.RecSQL(sql);
    // A count returns a row even when nothing matches, so the value has to be tested as well as
    // the end of the result.
    const bool found = !Q.Eof() && Q.Fields(0).AsInteger() > 0;
    Q.Close();
    return found;
}

// One row is enough, so nothing is counted. Only shipment rows with TIP=1 make the order count as
// used, and the order is identified by its number alone.
bool TGnlFat::SipariseBagliSevkVar(data::TXQuery& Q, const QString& SipNo)
{
    Q.RecSQL(core::Sql("SELECT SIPNO FROM SEVKTRA{nolock} WHERE SIPNO={order} AND TIP=1",
                       {{"nolock", data::NoLockHint()}, {"order", core::Trnk(SipNo)}}));
    const bool found = !Q.Eof();
    Q.Close();
    return found;
}

// On true the query is left open on the oldest match, and the caller reads the header columns from
// it. An empty number or customer code drops that filter.
bool TGnlFat::TalepBul(data::TXQuery& Q, TAltFat TalepAltFat, const TGnlFatNo& GnlTalepNo, const QString& CariKod,
                       bool TipControl)
{
    QString sql = core::Sql("Select Fatirs_No, Tarih , Tipi,Bag_Tutar,Siparis_Test From {header}{nolock} "
                            "Where Ftirsip = {kind}",
                            {{"header", QLatin1String(AltFatInfo(TalepAltFat).HeaderTable)},
                             {"nolock", data::NoLockHint()},
                             {"kind", Quoted(AltFatKodu(TalepAltFat))}});
    // Type 1 is the type SiparisKontrol refuses as closed, so with TipControl such requests do not
    // reach the caller at all.
    if (TipControl)
        sql += QStringLiteral(" And Tipi <> 1");
    if (!GnlTalepNo.isEmpty())
        sql += QStringLiteral(" And Fatirs_No = ") + core::Trnk(GnlTalepNo);
    // Purchase requests are searched without the customer, even when a code is passed in.
    if (!CariKod.isEmpty() && TalepAltFat != TAltFat::afAlTalep)
        sql += QStringLiteral(" And Cari_Kodu = ") + core::Trnk(CariKod);
    sql += QStringLiteral(" Order by Tarih");
    // A platform exception from the read gives false, the same answer as an empty result.
    // Exceptions of other types travel on.
    try {
        Q.RecSQL(sql);
        return !Q.Eof();
    } catch (const platform::Exception&) {
        return false;
    }
}

// Builds one of two statements: headers alone, or headers joined to their lines when a line is
// given and the source is not a waybill. The joined form keeps just the orders in which that
// line's stock is still open. On true, Q stays open on the oldest match.
bool TGnlFat::SiparisBul(data::TXQuery& Q, TAltFat SipAltFat, const TGnlFatNo& GnlFatNo, const QString& CariKod,
                         bool Irsaliyemi, const QString& /*PlasKod*/, bool TipControl, bool Lokal,
                         const TGnlKalem* Kalem)
{
    // The joined form names Sipamas and Sipatra directly, so a line should be passed only for
    // kinds whose header table is Sipamas.
    const bool lineGiven = Kalem && !Irsaliyemi;
    const QString header = Irsaliyemi ? QStringLiteral("Fatuirs") : QLatin1String(AltFatInfo(SipAltFat).HeaderTable);
    const QString prefix = lineGiven ? QStringLiteral("Sipamas.") : QString();
    // Distinct is needed with the join: an order with three open lines of the same stock would
    // otherwise appear three times.
    QString sql = QStringLiteral("Select ") + (lineGiven ? QStringLiteral("Distinct ") : QString()) + prefix +
                  QStringLiteral("Fatirs_No, ") + prefix + QStringLiteral("Tarih , ") + prefix +
                  QStringLiteral("Tipi,") + prefix + QStringLiteral("Bag_Tutar,") + prefix +
                  QStringLiteral("Siparis_Test,") + prefix + QStringLiteral("Update_Kodu From ") + header +
                  data::NoLockHint();
    if (lineGiven)
        sql += QStringLiteral(",Sipatra") + data::NoLockHint();
    sql += QStringLiteral(" Where ") + prefix + QStringLiteral("Ftirsip = ") + Quoted(AltFatKodu(SipAltFat));
    if (TipControl && !Irsaliyemi)
        sql += QStringLiteral(" And ") + prefix + QStringLiteral("Tipi <> 1");
    if (!GnlFatNo.isEmpty())
        sql += QStringLiteral(" And ") + prefix + QStringLiteral("Fatirs_No = ") + core::Trnk(GnlFatNo);
    // Unlike in TalepBul, an empty customer code is still compared here. Leaving the customer out
    // takes Lokal.
    if (!Lokal)
        sql += QStringLiteral(" And ") + prefix + QStringLiteral("Cari_Kodu = ") + core::Trnk(CariKod);
    sql += OnayKosulu(lineGiven ? QStringLiteral("Sipamas") : header);
    if (lineGiven) {
        sql += QStringLiteral(" And Sipatra.Stok_Kodu=") + core::Trnk(Kalem->STra_KOD);
        // A line is open while its ordered and delivered figures differ; L_Yedek9 = -1 marks a
        // parcel line, compared by its parcel counts. Firma_DovTut holds all deliveries and
        // f_yedek3 the depot part. With 10 ordered, 10 delivered and 4 of them in f_yedek3, the
        // first form sees 10 against 10 and drops the line, the second compares 10 with 6 and the
        // third 10 with 4, and both keep it.
        if (!Evet(Prm.DAT_TESAYRI))
            sql += QStringLiteral(
                " And ((((Sthar_Gcmik <> Firma_DovTut) Or (Sthar_MalFisk <> Firma_DovMal))And(Sipatra.L_Yedek9<>-1)) Or"
                "(((Sthar_Gcmik2 <> Firma_DovTut) Or (KKMAlF <> Firma_DovMal))And(Sipatra.L_Yedek9=-1)))");
        else if (!Depo(FAltFat))
            sql += QStringLiteral(" And ((((Sthar_Gcmik <> (Firma_DovTut-Sipatra.f_yedek3)) Or (Sthar_MalFisk <> "
                                  "(Firma_DovMal-Sipatra.f_yedek4)))And(Sipatra.L_Yedek9<>-1)) Or"
                                  "(((Sthar_Gcmik2 <> (Firma_DovTut-Sipatra.f_yedek3)) Or (KKMAlF <> "
                                  "(Firma_DovMal-Sipatra.f_yedek4)))And(Sipatra.L_Yedek9=-1)))");
        else
            sql += QStringLiteral(
                " And ((((Sthar_Gcmik <> Sipatra.f_yedek3) Or (Sthar_MalFisk <> Sipatra.f_yedek4))And"
                "(Sipatra.L_Yedek9<>-1)) Or"
                "(((Sthar_Gcmik2 <> Sipatra.f_yedek3) Or (KKMAlF <> Sipatra.f_yedek4))And(Sipatra.L_Yedek9=-1)))");
        // These equalities are the join itself; without them each header would pair with each
        // line. Number, kind and customer are all needed, because a number alone does not identify
        // a document.
        sql += QStringLiteral(" And (Sipatra.Fisno = Sipamas.Fatirs_no) And (Sipatra.sthar_ftirsip = Sipamas.Ftirsip)"
                              " And (Sipatra.sthar_aciklama = Sipamas.Cari_kodu) And (Sipatra.Sthar_HTUR = 'H')");
    }
    sql += QStringLiteral(" Order by ") + prefix + QStringLiteral("Tarih");
    try {
        Q.RecSQL(sql);
        return !Q.Eof();
    } catch (const platform::Exception&) {
        return false;
    }
}

// Judges the header type only; a call for a line passes at once. The refusal goes into FHata when
// the caller asks for messages, otherwise the result alone tells.
bool TGnlFat::SiparisKontrol(bool Header, QChar Tipi, bool MesajVer)
{
    if (!Header)
        return true;
    const bool offer = FAltFat == TAltFat::afAlTeklif || FAltFat == TAltFat::afSatTeklif;
    // Returns false in each case, so a check can end with it in one statement. The wording follows
    // the document being made, not the one it is made from.
    const auto refuse = [&](Message order, Message offerMessage) {
        if (MesajVer && FHata)
            FHata->Ekle(true, 1, 0, THataTip::htAcik, core::MesajGetir(offer ? offerMessage : order));
        return false;
    };
    if (Tipi == u'1')
        return refuse(KapaliSiparis, KapaliTeklif);
    if (Tipi == u'3')
        return refuse(MuhtelifSiparis, MuhtelifTeklif);
    return true;
}

// Reads the matching lines of a source document with their ordered and delivered amounts. A null
// result means an unsupported kind or no matching line; a list that is returned has at least one
// record. The caller owns the records too: the smart pointer frees the vector, not what its
// elements point to.
std::unique_ptr<std::vector<TSipKalemKalan*>> TGnlFat::SipTesKalMikGetir(
    data::TXQuery& Q, bool Transaction, const TGnlFatNo& GnlSipNo, const QString& StokKod, const QString& PlasKod,
    std::int16_t SipKontNo, bool TesMik, TAltFat SipAltFat, bool HTurControl, bool KoliStok, std::int32_t BaglantiNo,
    bool MasterBilesen, const QString& TesCariKod, const QString& CariKod, std::uint8_t FaturaTipi, bool TipKontrol,
    std::int32_t Inckey_No, bool TumParcali, bool Local_Depo, bool SilmeKontrol, bool PlanKontrol, bool SipIhrTipKont)
{
    const std::optional<BalanceTables> tables = TablesOf(SipAltFat);
    if (!tables)
        return nullptr;
    const QString& L = tables->line;
    const QString& H = tables->header;
    const bool waybill = !Siparis(SipAltFat) && !Teklif(SipAltFat);
    const bool order = Siparis(SipAltFat);
    const bool salesOrder = SipAltFat == TAltFat::afSSip;
    // The caller's flag alone is not enough; the current document must be a local depot or
    // warehouse kind as well.
    const bool localDepot = Local_Depo && (FAltFat == TAltFat::afLokalDepo || Ambar(FAltFat));
    // With separate tracking, an order's depot deliveries sit in f_yedek3 and f_yedek4 and have to
    // be taken out of the totals, or read on their own.
    const bool apart = order && Evet(Prm.DAT_TESAYRI);
    const erp::TG_VClass* gv = erp::CurrentGV();
    const core::TBasisClass* session = core::CurrentSession();
    const bool flexible = gv && gv->EsnekYapVarMi();
    const bool projects = session && Evet(session->Proje_Uygulamasi());
    const bool salesmen = gv && Evet(gv->Plasiyer_Var());
    // Inside a transaction the hint is dropped, so that the read respects the locks it is meant to
    // rely on.
    const QString noLock = Transaction ? QString() : data::NoLockHint();

    QString sql =
        QStringLiteral("Select ") + L + QStringLiteral(".Stok_Kodu, ") + tables->counter +
        QStringLiteral(",Depo_Kodu,") +
        QStringLiteral("StHar_GCMik, STHAR_MALFISK, IncKeyNo, Firma_DovTut,Firma_DovMal,") +
        QStringLiteral("STHAR_BF, STHAR_TESTAR,") + L + QStringLiteral(".StHar_Sip_Turu,") + L +
        QStringLiteral(".Sthar_Htur") + QStringLiteral(",StHar_GCMik2,") + L + QStringLiteral(".L_Yedek9") +
        QStringLiteral(",STHAR_NF,Sthar_Kdv,Baglanti_No,Fisno,Gen_Isk1o,Gen_Isk2o,Gen_Isk3o,STHAR_Tarih,KKMalF");
    if (flexible)
        sql += QLatin1Char(',') + L + QStringLiteral(".YapKod,ESNYAPMAS.YAPACIK CLC_YAPACIK");
    sql += QLatin1Char(',') + L + QStringLiteral(".f_yedek3,") + L + QStringLiteral(".f_yedek4");
    if (projects)
        sql += QLatin1Char(',') + L + QStringLiteral(".Proje_Kodu");
    // What is planned for shipment but not yet delivered, as quantity (1) and free goods (2). The
    // record loop adds both to the delivered amounts.
    if (salesOrder)
        sql += core::Sql(",{owner}ZQW_SEVKYUKKALMIKGETIR(FISNO,Stra_Sipkont,1) SEVKKALMIK,"
                         "{owner}ZQW_SEVKYUKKALMIKGETIR(FISNO,Stra_Sipkont,2) SEVKKALMALFISK",
                         {{"owner", core::DBOwnerPrefix()}});
    // The line table must stay last: an explicit join binds tighter than the comma, so the variant
    // join below can refer to that table but not to the header.
    sql += QStringLiteral(" From ") + H + noLock + QStringLiteral(" , ") + L + noLock;
    if (flexible)
        // A variant code is a stock's own, so the variant is joined on both; on the code alone a line would come
        // once for every stock that has a variant of that code.
        sql += QStringLiteral(" Left Outer Join EsnYapMas on ") + L +
               QStringLiteral(".Yapkod = Esnyapmas.Yapkod And ") + L +
               QStringLiteral(".Stok_Kodu = Esnyapmas.Stok_Kodu");
    sql += QStringLiteral(" Where");

    // The lock condition names the line table's columns alone.
    QString lock;
    // Conditions on line columns go to both texts, those on the header to the read alone. The lock
    // may thus cover more rows than are read, but it must not cover fewer, so a condition added to
    // the lock has to hold in the read too.
    const auto both = [&](const QString& condition, const QString& lockCondition) {
        sql += condition;
        lock += lockCondition;
    };
    // Comparing the column with itself lets each branch through, yet keeps a first condition in
    // place, which the later ones need because they all begin with And.
    if (TumParcali)
        both(QStringLiteral(" (") + L + QStringLiteral(".Sube_kodu = ") + L + QStringLiteral(".Sube_kodu)"),
             QStringLiteral(" (Sube_kodu = Sube_kodu)"));
    else
        both(QStringLiteral(" (") + L + QStringLiteral(".Sube_kodu = ") + Number(FSube_Kodu) + QLatin1Char(')'),
             QStringLiteral(" (Sube_kodu = ") + Number(FSube_Kodu) + QLatin1Char(')'));
    if (!GnlSipNo.isEmpty())
        both(QStringLiteral(" And (FisNo = ") + core::Trnk(GnlSipNo) + QLatin1Char(')'),
             QStringLiteral(" And (FisNo = ") + core::Trnk(GnlSipNo) + QLatin1Char(')'));
    // Fetches a parcel together with its components by key instead of by stock: for key 500, the
    // row whose IncKeyNo is 500 and the rows whose L_Yedek9 is 500. A stock filter would lose the
    // components, which have stock codes of their own.
    if (KarmaKoli() && !TesMik && !GnlSipNo.isEmpty() && SipKontNo == -1 && Inckey_No > 0)
        both(QStringLiteral(" And ((") + L + QStringLiteral(".Inckeyno = ") + Number(Inckey_No) +
                 QStringLiteral(") Or") + QLatin1Char('(') + L + QStringLiteral(".L_Yedek9=") + Number(Inckey_No) +
                 QStringLiteral("))"),
             QStringLiteral(" And ((Inckeyno = ") + Number(Inckey_No) + QStringLiteral(") Or(L_Yedek9=") +
                 Number(Inckey_No) + QStringLiteral("))"));
    else if (!StokKod.isEmpty())
        both(QStringLiteral(" And (") + L + QStringLiteral(".Stok_Kodu = ") + core::Trnk(StokKod) + QLatin1Char(')'),
             QStringLiteral(" And (Stok_Kodu = ") + core::Trnk(StokKod) + QLatin1Char(')'));
    if (!PlasKod.isEmpty() && salesmen)
        both(QStringLiteral(" And (Plasiyer_Kodu = ") + core::Trnk(PlasKod) + QLatin1Char(')'),
             QStringLiteral(" And (Plasiyer_Kodu = ") + core::Trnk(PlasKod) + QLatin1Char(')'));
    if (HTurControl) {
        const QString movement = Quoted(HareketTuruGetir(SipAltFat, TFatTip::ftBos, QChar()));
        both(QStringLiteral(" And (StHar_HTur = ") + movement + QLatin1Char(')'),
             QStringLiteral(" And (StHar_HTur = ") + movement + QLatin1Char(')'));
    }
    // Negative means all lines of the document; zero is a filter.
    if (SipKontNo >= 0)
        both(QStringLiteral(" And (") + tables->counter + QStringLiteral(" = ") + Number(SipKontNo) + QLatin1Char(')'),
             QStringLiteral(" And (") + tables->counter + QStringLiteral(" = ") + Number(SipKontNo) + QLatin1Char(')'));
    // The lock text cannot name the header, so it tests Sthar_Aciklama, which the join below makes
    // equal to the header's customer code.
    if (!CariKod.isEmpty() && SipAltFat != TAltFat::afAlTalep && !localDepot)
        both(QStringLiteral(" And (") + H + QStringLiteral(".Cari_Kodu = ") + core::Trnk(CariKod) + QLatin1Char(')'),
             QStringLiteral(" And (Sthar_Aciklama = ") + core::Trnk(CariKod) + QLatin1Char(')'));
    if (order)
        sql += QStringLiteral(" And (") + forms::IsNullSQL(H + QStringLiteral(".Update_Kodu"), QString()) +
               QStringLiteral(" <> 'Y')");
    // The wider check takes precedence: it admits types 2, 3, 4 and 6 together, and then
    // FaturaTipi is not looked at.
    if (SipIhrTipKont)
        sql += QStringLiteral(" And ((") + H + QStringLiteral(" .Tipi = 2) or (") + H +
               QStringLiteral(".Tipi = 3) or (") + H + QStringLiteral(".Tipi = 4)  or (") + H +
               QStringLiteral(".Tipi = 6))");
    else if (TipKontrol) {
        // Type 6 is matched strictly with type 6. Any other invoice type accepts source documents
        // of types 2, 3 and 4.
        if (FaturaTipi == 6)
            sql += QStringLiteral(" And (") + H + QStringLiteral(".Tipi = ") + Number(FaturaTipi) + QLatin1Char(')');
        else
            sql += QStringLiteral(" And ((") + H + QStringLiteral(" .Tipi = 2) or (") + H +
                   QStringLiteral(".Tipi = 3) or (") + H + QStringLiteral(".Tipi = 4))");
    }
    if (!TesCariKod.isEmpty() && SipAltFat != TAltFat::afAlTalep)
        sql += QStringLiteral(" And (Sthar_CariKOd = ") + core::Trnk(TesCariKod) + QLatin1Char(')');
    // L_Yedek9 is -1 on a parcel line, 0 on a plain line and the parcel's key on a component. The
    // caller gets either parcel and plain lines or components, so a parcel's goods are not counted
    // twice.
    if (KarmaKoli() && SipKontNo < 1 && !MasterBilesen) {
        if (KoliStok)
            both(QStringLiteral(" And ((") + L + QStringLiteral(".L_Yedek9 = -1) or (") + L +
                     QStringLiteral(".L_Yedek9=0))"),
                 QStringLiteral(" And ((L_Yedek9 = -1) or (L_Yedek9=0))"));
        else
            both(QStringLiteral(" And (") + L + QStringLiteral(".L_Yedek9 > 0)"),
                 QStringLiteral(" And (L_Yedek9 > 0)"));
    }
    if (BaglantiNo > 0)
        both(QStringLiteral(" And (Baglanti_No = ") + Number(BaglantiNo) + QLatin1Char(')'),
             QStringLiteral(" And (Baglanti_No = ") + Number(BaglantiNo) + QLatin1Char(')'));
    // Keeps lines that have a delivery. With 10 delivered, all through the depot, the last form
    // computes 10 - 10 and drops the line, while a deletion check looks at the total of 10 and
    // keeps it, because a delivery of either sort matters there.
    if (TesMik) {
        if (!order || !Evet(Prm.DAT_TESAYRI) || SilmeKontrol)
            both(QStringLiteral(" And ((Firma_DovTut > 0)  Or (Firma_DovMal > 0))"),
                 QStringLiteral(" And ((Firma_DovTut > 0)  Or (Firma_DovMal > 0))"));
        else if (localDepot)
            both(QStringLiteral(" And ((") + L + QStringLiteral(".f_yedek3 > 0)  Or (") + L +
                     QStringLiteral(".f_yedek4 > 0))"),
                 QStringLiteral(" And ((f_yedek3 > 0)  Or (f_yedek4 > 0))"));
        else
            both(QStringLiteral(" And ((Firma_DovTut-") + L + QStringLiteral(".f_yedek3 > 0)  Or (Firma_DovMal-") + L +
                     QStringLiteral(".f_yedek4 > 0))"),
                 QStringLiteral(" And ((Firma_DovTut-f_yedek3 > 0)  Or (Firma_DovMal-f_yedek4 > 0))"));
    }
    if (Teklif(SipAltFat))
        sql += QStringLiteral(" And (") + H + QStringLiteral(".FtIrsip=") + Quoted(AltFatKodu(SipAltFat)) +
               QLatin1Char(')');
    sql +=
        QStringLiteral(" And (Sthar_gckod=") + Quoted(QChar::fromLatin1(AltFatInfo(SipAltFat).GC)) + QLatin1Char(')');
    sql += QStringLiteral(" And (") + L + QStringLiteral(".Fisno = ") + H + QStringLiteral(".Fatirs_no)");
    sql += QStringLiteral(" And (") + L + QStringLiteral(".sthar_ftirsip = ") + H + QStringLiteral(".Ftirsip)");
    if (waybill)
        sql += QStringLiteral(" And Not (") + L + QStringLiteral(".sthar_ftirsip in ('E','F'))");
    sql += QStringLiteral(" And (") + L + QStringLiteral(".sthar_aciklama = ") + H + QStringLiteral(".Cari_kodu)");
    // Lines marked P are left out unless the program parameter lets them in.
    if (PlanKontrol && !core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("PLANLISIPARISGETIR")))
        sql += QStringLiteral(" And (") + forms::IsNullSQL(L + QStringLiteral(".c_yedek6"), QString()) +
               QStringLiteral(" <> 'P')");
    // Approval is tested on the line table here, whereas SiparisBul tests it on the header.
    sql += OnayKosulu(L);
    sql += QStringLiteral(" Order By ") + L + QStringLiteral(".FisNo,") + L + QStringLiteral(".Stra_Sipkont,") + L +
           QStringLiteral(".Stok_Kodu,") + L + QStringLiteral(".DEPO_KODU");

    // A failing read travels: an empty list would read as "nothing delivered" and let a delivered order go.
    if (Transaction)
        Q.RecSQL(sql, tables->lockTable, lock);
    else
        Q.RecSQL(sql);
    // No rows gives null rather than an empty list, so callers must test the pointer before they
    // loop.
    if (Q.Eof()) {
        Q.Close();
        return nullptr;
    }
    auto list = std::make_unique<std::vector<TSipKalemKalan*>>();
    // A column that is not in the result reads as 0, which suits columns selected only for some
    // kinds. Required columns go through FieldByName instead.
    const auto amount = [&Q](const char* column) {
        const data::TXField* field = Q.FindField(QLatin1String(column));
        return field ? field->AsFloat() : 0.0;
    };
    const auto firstChar = [&Q](const char* column) {
        const QString text = Q.FieldByName(QLatin1String(column)).AsString();
        return text.isEmpty() ? QChar() : text.front();
    };
    try {
        while (!Q.Eof()) {
            // Held by a smart pointer until it is complete, so a field that fails to read does not
            // leak the half-filled record.
            auto record = std::make_unique<TSipKalemKalan>();
            TSipKalemKalan& r = *record;
            r.StokKodu = Q.FieldByName(QStringLiteral("Stok_Kodu")).AsString().left(35);
            r.Fisno = Q.FieldByName(QStringLiteral("Fisno")).AsString().left(15);
            r.SipKont = static_cast<std::int16_t>(Q.FieldByName(tables->counter).AsInteger());
            r.DepoKodu = static_cast<std::int16_t>(Q.FieldByName(QStringLiteral("Depo_Kodu")).AsInteger());
            const double dovTut = amount("FIRMA_DOVTUT");
            const double dovMal = amount("FIRMA_DOVMAL");
            const double yedek3 = amount("F_YEDEK3");
            const double yedek4 = amount("F_YEDEK4");
            // The delivered figures include free goods, which are split off here. With totals 10
            // and 2 and depot parts 4 and 1, the first branch gives 8 and 2, the depot branch 3
            // and 1, and the last 5 and 1. The last two add up to the first, so no delivery is
            // lost or counted twice.
            if (!apart) {
                r.TesMiktar = dovTut - dovMal;
                r.TesMalFazlasi = dovMal;
            } else if (localDepot) {
                r.TesMiktar = yedek3 - yedek4;
                r.TesMalFazlasi = yedek4;
            } else {
                r.TesMiktar = (dovTut - yedek3) - (dovMal - yedek4);
                r.TesMalFazlasi = dovMal - yedek4;
            }
            // Quantities already planned for shipment count as delivered, so the same goods do not
            // appear open a second time.
            if (salesOrder) {
                r.SevkKalMik = amount("SEVKKALMIK");
                r.TesMiktar += r.SevkKalMik;
                r.TesMalFazlasi += amount("SEVKKALMALFISK");
            }
            r.KarmaKoli = static_cast<std::int32_t>(Q.FieldByName(QStringLiteral("L_Yedek9")).AsInteger());
            // A parcel line is measured in parcels, so its count and free count come from their
            // own columns. This total also includes the free part: 12 with 2 free leaves a Miktar
            // of 10.
            const bool parcel = KarmaKoli() && r.KarmaKoli == -1;
            const double total = parcel ? amount("STHAR_GCMIK2") : amount("STHAR_GCMIK");
            r.MalFazlasi = parcel ? amount("KKMALF") : amount("STHAR_MALFISK");
            r.Miktar = total - r.MalFazlasi;
            r.IncKeyNo = static_cast<std::int32_t>(Q.FieldByName(QStringLiteral("IncKeyNo")).AsInteger());
            r.BirimFiyat = amount("STHAR_BF");
            r.TeslimTarihi = Q.FieldByName(QStringLiteral("STHAR_TESTAR")).AsDateTime();
            r.SipTuru = firstChar("StHar_Sip_Turu");
            r.HarTuru = firstChar("Sthar_Htur");
            r.NetFiyat = amount("STHAR_NF");
            r.Kdv = amount("STHAR_KDV");
            r.BaglantiNo = static_cast<std::int32_t>(Q.FieldByName(QStringLiteral("Baglanti_No")).AsInteger());
            r.GenIsk = {amount("GEN_ISK1O"), amount("GEN_ISK2O"), amount("GEN_ISK3O")};
            r.Tarih = Q.FieldByName(QStringLiteral("STHAR_Tarih")).AsDateTime();
            r.YapKod = TextOr(Q, "YAPKOD", 15, flexible);
            r.YapAcik = TextOr(Q, "CLC_YAPACIK", 50, flexible);
            r.ProjeKodu = TextOr(Q, "PROJE_KODU", 15, projects);
            list->push_back(record.release());
            Q.Next();
        }
    } catch (...) {
        // The vector holds raw pointers, so unwinding alone would leave the records behind. They
        // are freed first and the error then goes on to the caller.
        ListeTemizle(list, true);
        throw;
    }
    Q.Close();
    return list;
}

} // namespace documents
