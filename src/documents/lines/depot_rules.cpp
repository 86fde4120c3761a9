/*
 * Answers yes-or-no questions about depots, serial numbers and quality control from parameter and
 * depot tables, and fills in missing serial rows for a document's lines. The questions share one
 * helper that runs a statement and leaves the query on its first row, so a caller reads its fields
 * before closing or reusing that query. Several functions work on the caller's query and replace
 * whatever it held. A rule that is not configured mostly lets the document through. The serial
 * preparation relies on the record keys already held by the lines.
 */
#include "documents/lines/depot_rules.h"

#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/lines.h"
#include "documents/lines/serials.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

// Serial numbers are entered at quality control.
constexpr QChar KaliteKontrolde = u'K';
// The purchasing department.
const QString SatinAlma = QStringLiteral("SA");

// Gives a fixed text as an SQL literal, for the one-letter codes compared in the statements below.
QString Quoted(const char* text)
{
    return core::Trnk(QLatin1String(text));
}

// An empty or all-blank column gives the caller's default, so at(0) is not reached on an empty
// string.
QChar FirstChar(const QString& text, QChar blank)
{
    return text.trimmed().isEmpty() ? blank : text.at(0);
}

// The query stays open on the first row when true, and callers read Fields from it.
bool Found(data::TXQuery& query, const QString& sql)
{
    query.Close();
    query.RecSQL(sql);
    const bool found = !query.Eof();
    return found;
}

// The two kinds whose lines carry two record keys here, IncKeyNo for the outgoing side and
// IncKeyNo2 for the incoming one.
bool DepoTransferi(TAltFat Tur)
{
    return Tur == TAltFat::afDepo || Tur == TAltFat::afLokalDepo;
}

} // namespace

// Only purchase waybills and purchase invoices of type ftIade can give false. With KKSERINEREDE
// 'K' a waybill gives false, while a return invoice also needs IADEDEKK 'E'; a blank IADEDEKK
// reads as 'H' and gives true. A missing parameter row or any exception also gives true, so errors
// do not reach the caller.
bool KKSeriKontrolGerekli(data::TXQuery& Q, TAltFat Tur, TFatTip Tip)
{
    const bool waybill = Tur == TAltFat::afAIrs;
    const bool returnInvoice = Tur == TAltFat::afAFat && Tip == TFatTip::ftIade;
    if (!waybill && !returnInvoice)
        return true;
    try {
        if (!Found(Q, QStringLiteral("SELECT KKSERINEREDE,IADEDEKK FROM KKPARAM")))
            return true;
        const QChar where = FirstChar(Q.Fields(0).AsString(), u'Z');
        const QChar returns = FirstChar(Q.Fields(1).AsString(), u'H');
        Q.Close();
        if (returnInvoice && returns != QLatin1Char('E'))
            return true;
        return where != KaliteKontrolde;
    } catch (...) {
        return true;
    }
}

// Up to three lookups, stopping at the first hit. A row for customer A with no stock code exempts
// all of A's goods, but a row for A with stock X exempts only that pair, because the wide lookups
// require the other code to be NULL.
bool KKMuafiyetVar(const QString& CariKod, const QString& StokKodu)
{
    // The inspection definitions moved to their own table with version 7.0.4.
    const QString table =
        core::OnayliSurumKontrol(7, 0, 4, false) ? QStringLiteral("KKCARISTOKMUAYENE") : QStringLiteral("KKCARISTOK");
    const QString base = core::Sql("SELECT {table}.DEPKODU FROM {table} INNER JOIN KKDEP ON ({table}.DEPKODU = "
                                   "KKDEP.KOD) WHERE KKDEP.DEPARTMANTIPI = {sa} AND {table}.C_YEDEK1 ={e}",
                                   {{"table", table}, {"sa", core::Trnk(SatinAlma)}, {"e", Quoted("E")}});
    const QString customer = core::Trnk(CariKod);
    const QString stock = core::Trnk(StokKodu);
    data::TXQuery query;
    // Customer-wide, stock-wide, then the pair.
    for (const QString& condition :
         {QStringLiteral(" AND CARIKODU=") + customer + QStringLiteral(" AND STOKKODU IS NULL"),
          QStringLiteral(" AND STOKKODU=") + stock + QStringLiteral(" AND CARIKODU IS NULL"),
          QStringLiteral(" AND CARIKODU =") + customer + QStringLiteral(" AND STOKKODU =") + stock})
        if (Found(query, base + condition))
            return true;
    return false;
}

// Each gate ends with true when inspection does not apply: the parameter for returns or purchases
// is off, the depot belongs to no purchasing department, or an exemption exists. Only then is an
// inspection record searched for.
bool KaliteKontrolKabul(const TGnlKalem& Kalem, TFatTip Tip, bool FromIrsaliye)
{
    data::TXQuery query;
    if (!Found(query, Tip == TFatTip::ftIade
                          ? QStringLiteral("SELECT * FROM KKPARAM WHERE IADEDEKK = ") + Quoted("E")
                          : QStringLiteral("SELECT * FROM KKPARAM WHERE SATINALMADAKK = ") + Quoted("E")))
        return true;
    if (!Found(query, QStringLiteral("SELECT KOD FROM KKDEP WHERE DEPARTMANTIPI = ") + core::Trnk(SatinAlma) +
                          QStringLiteral(" AND DEPOKODU = ") + core::Trnk(QString::number(Kalem.DEPO_KODU))))
        return true;
    if (KKMuafiyetVar(Kalem.STra_CARI_KOD, Kalem.STra_KOD))
        return true;

    // Inspection records are matched by stock movement key. For a line taken from a waybill that
    // is the key of the waybill's movement, stored under kind code 'B', not the invoice line's
    // own.
    QString key = QString::number(Kalem.IncKeyNo);
    if (FromIrsaliye) {
        // The purchase waybill's movement that the invoice took over.
        query.Close();
        query.RecSQL(core::Sql(" SELECT INCKEYNO FROM STHAR WHERE FISNO = {number} AND STHAR_FTIRSIP = {kind} AND "
                               "STHAR_CARIKOD = {customer} AND STRA_IRSKONT = {line}",
                               {{"number", core::Trnk(Kalem.Irsaliyeno)},
                                {"kind", core::Trnk(QString(AltFatKodu(TAltFat::afSAIrs)))},
                                {"customer", core::Trnk(Kalem.STra_CARI_KOD)},
                                {"line", QString::number(Kalem.Stra_IrsKont)}}));
        // Without such a movement the key is 0, which keeps the statement below valid.
        key = query.Eof() ? QStringLiteral("0") : QString::number(query.Fields(0).AsInteger());
    }
    query.Close();
    // The lot's decision is the refusal code's: the record keeps a column of the same name.
    query.RecSQL(core::Sql(R"(SELECT KKNO,KABULRED FROM KKMAS
LEFT OUTER JOIN KKREDKABUL ON (KOD = KABULREDKODU)
WHERE
IRSALIYENO = {number}
AND STOKKODU = {stock}
AND STHAR_ACIKLAMA = {customer}
AND STHAR_HTUR = {h}
AND ( (KKMAS.KABULMIKTAR <>0 ) or (KKMAS.SKABULMIK <> 0) 
AND ( (KKREDKABUL.TUM_PARTI_KABUL_RED IN ({k},{s})) or KKREDKABUL.TUM_PARTI_KABUL_RED = {g} or KKREDKABUL.TUM_PARTI_KABUL_RED = {o}))
AND INCKEYNO={key})",
                           {{"number", core::Trnk(Kalem.Irsaliyeno)},
                            {"stock", core::Trnk(Kalem.STra_KOD)},
                            {"customer", core::Trnk(Kalem.STra_CARI_KOD)},
                            {"h", Quoted("H")},
                            {"k", Quoted("K")},
                            {"s", Quoted("S")},
                            {"g", Quoted("G")},
                            {"o", Quoted("O")},
                            {"key", key}}));
    // The conditions on KKREDKABUL drop records without a matching decision code, despite the
    // outer join, since comparisons with NULL are not true.
    if (!query.Eof())
        return !query.Fields(0).AsString().isEmpty();
    // Without a matching record the line passes unless KALITE_ZORUNLU makes inspection mandatory.
    return !core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("KALITE_ZORUNLU"));
}

// The result is inverted: C_Yedek1 beginning with 'E' gives false. An unknown depot gives true,
// and Bypass answers without touching Q.
bool DepoSeriKontrol(data::TXQuery& Q, int DepoKodu, bool Bypass)
{
    if (Bypass)
        return true;
    const bool found = Found(Q, core::Sql("Select C_Yedek1 From StokDP{nolock}Where Depo_Kodu = {depot}",
                                          {{"nolock", data::NoLockHint()}, {"depot", QString::number(DepoKodu)}}));
    const bool checked = found && Q.Fields(0).AsString().startsWith(QLatin1Char('E'));
    Q.Close();
    return !checked;
}

// Without a session, or with Local_Depo 'H', depots are not restricted. Otherwise an 'E' in either
// column allows it, and a depot that is not found is refused.
bool DepoEksiBakiyeIzinli(int DepoKodu, data::TXQuery& Q, int SubeKodu)
{
    const auto* session = erp::CurrentGV();
    if (!session || session->Local_Depo() == QLatin1Char('H'))
        return true;
    // In the session's Vorelk_Sube branch the depot is looked up by its number alone; other
    // branches add their own code.
    const QString branch = SubeKodu == session->Vorelk_Sube()
                               ? QString()
                               : QStringLiteral(" AND SUBE_KODU = ") + QString::number(SubeKodu);
    if (!Found(Q,
               core::Sql("SELECT C_YEDEK2,EKSIBAKIYE FROM STOKDP{nolock}WHERE DEPO_KODU={depot}{branch}",
                         {{"nolock", data::NoLockHint()}, {"depot", QString::number(DepoKodu)}, {"branch", branch}})))
        return false;
    const bool allowed = Q.Fields(0).AsString() == QLatin1String("E") || Q.Fields(1).AsString() == QLatin1String("E");
    Q.Close();
    return allowed;
}

// With IncKeyNo 500 and IncKeyNo2 501, a depot transfer gives 501 and an invoice gives 500.
std::int32_t KalemSeriAnahtari(TAltFat Tur, const TGnlKalem& Kalem)
{
    return DepoTransferi(Tur) ? Kalem.IncKeyNo2 : Kalem.IncKeyNo;
}

// Lines that already hold serial rows are skipped, so a repeated run leaves them as they are. For
// a transfer the test looks at the incoming key.
void KalemSerileriHazirla(const TGnlFat& Fat, data::TXQuery& Q)
{
    const TGnlKalemler* lines = Fat.Kalemler();
    if (!lines)
        return;
    for (int i = 0; i < lines->KalemAdedi(); ++i) {
        const TGnlKalem* line = lines->GetKalem(i);
        if (!line)
            continue;
        const std::int32_t key = KalemSeriAnahtari(Fat.AltFat(), *line);
        const bool held = Found(Q, core::Sql("Select Seri_No from SeritRa{nolock}Where Stra_Inc = {key}",
                                             {{"nolock", data::NoLockHint()}, {"key", QString::number(key)}}));
        Q.Close();
        if (held)
            continue;
        // The outgoing key is served first, because the transfer step below reads its serials back
        // from that key and saves them under the incoming one.
        FifoSeriKayit(line->IncKeyNo, QString());
        if (DepoTransferi(Fat.AltFat())) {
            // The incoming line takes the serials that went out.
            TSeriListe list;
            SeriListesiGetir(&list, line->IncKeyNo, false);
            SeriListesiKaydet(list, line->IncKeyNo2);
        }
    }
}

} // namespace documents
