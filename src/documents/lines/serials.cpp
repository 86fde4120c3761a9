/*
 * Reads and writes the SERITRA rows that tie serial numbers to one movement line, found by its key
 * in Stra_Inc. Loading fills a list either from the raw rows or from net quantities per serial.
 * Saving reads the movement and the parameters, then either refreshes the rows the line already
 * has or checks the list and inserts it. The checks keep running totals, so that a serial repeated
 * in one list can be refused at its second row. The FIFO part leaves the choice of serials to a
 * stored procedure.
 */
#include "documents/lines/serials.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "data/query_text.h"
#include "erp/data_shortcuts.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

#include <map>

namespace documents {

namespace {

using core::Message;
using core::Module;

// The serial number has already entered the depot; the exit would take more than the serial's balance.
constexpr Message SeriDepodaVar{Module::Fatura, 1006};
constexpr Message SeriBakiyeYetersiz{Module::Fatura, 1008};

// The kind of the serial rows of document lines.
const QString BelgeSatiri = QStringLiteral("A");
constexpr QChar Giris = u'G';
constexpr QChar Cikis = u'C';
// The rows one INSERT writes at most (SQL Server takes up to 1000 in a VALUES list).
constexpr int RowsPerInsert = 500;
// Rows of this movement type are not counted as entries of a serial.
const QString IadeBelgeTipi = QStringLiteral("B");

// Without a session this is false, so callers then build the SQL Server form of a statement.
bool OnOracle()
{
    const auto* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// Callers place the result after an And, so without a session it must still be a condition; (1=1)
// keeps the statement valid and filters nothing.
QString BranchRestriction()
{
    const auto* session = core::CurrentSession();
    return session ? session->WhereXValue() : QStringLiteral(" (1=1) ");
}

QString Quoted(QChar c)
{
    return core::Trnk(QString(c));
}

QChar FirstChar(const QString& text)
{
    return text.isEmpty() ? QChar() : text.at(0);
}

// The movement row a line's serials belong to.
struct Movement {
    bool exists = false;
    QString stock;
    platform::TDateTime date;
    QChar gc;
    QString number;
    QString type;
    QString description;
    int depot = 0;
    QString order;
    int branch = 0;
    QChar kind;
    QChar yedek6;
};

// Reads the movement through the caller's query, closing whatever that query had open. When no row
// is found the result still carries today's date and the session's default branch, while stock,
// codes and texts stay empty and the depot is 0; SeriKaydet can fill stock, depot and in/out code
// from its arguments.
Movement ReadMovement(data::TXQuery& query, std::int32_t StraInc)
{
    Movement m;
    query.Close();
    query.RecSQL(core::Sql("Select * From tblSthar{nolock}Where Inckeyno={key}",
                           {{"nolock", data::NoLockHint()}, {"key", QString::number(StraInc)}}));
    if (query.Eof()) {
        m.date = platform::TDateTime::Today();
        const auto* session = core::CurrentSession();
        if (session)
            m.branch = session->DefaultDBValues().Values(QStringLiteral("SUBE_KODU")).toInt();
        return m;
    }
    auto text = [&](const char* name) { return query.FieldByName(QLatin1String(name)).AsString(); };
    m.exists = true;
    m.stock = text("STOK_KODU");
    m.date = query.FieldByName(QStringLiteral("STHAR_TARIH")).AsDateTime();
    m.gc = FirstChar(text("STHAR_GCKOD"));
    m.number = text("FISNO");
    m.type = text("STHAR_HTUR");
    m.description = text("STHAR_ACIKLAMA");
    m.depot = static_cast<int>(query.FieldByName(QStringLiteral("DEPO_KODU")).AsInteger());
    m.order = text("STHAR_SIPNUM");
    m.branch = static_cast<int>(query.FieldByName(QStringLiteral("SUBE_KODU")).AsInteger());
    m.kind = FirstChar(text("STHAR_FTIRSIP"));
    m.yedek6 = FirstChar(text("C_YEDEK6"));
    return m;
}

struct SeriParametreleri {
    bool urunBazinda = false;
    // Limits the exit check to rows dated no later than the movement, so later entries cannot
    // cover an earlier exit.
    bool tarihsel = false;
};

SeriParametreleri ReadParameters(data::TXQuery& query)
{
    query.Close();
    query.RecSQL(QStringLiteral("Select Urun_Bazinda,tarihsel from SeriParam "));
    if (query.Eof())
        return {};
    return {query.Fields(0).AsString().startsWith(QLatin1Char('E')),
            query.Fields(1).AsString().startsWith(QLatin1Char('E'))};
}

// The variable-serial rule: with STOK/URUN_BAZINDA_SERI_DEGISKEN the value "I" exempts the lines of movement type
// 'L' from the entry check, any other value every line.
bool DegiskenSeriMuaf(const Movement& m)
{
    const QString section = QStringLiteral("STOK");
    const QString key = QStringLiteral("URUN_BAZINDA_SERI_DEGISKEN");
    if (!core::PrgParamBool(section, key))
        return false;
    const auto* session = core::CurrentSession();
    const auto params = session ? session->PrgParam() : nullptr;
    // A missing session or missing parameters leave the value empty, which counts as other than
    // "I" and exempts the line. With "I", a line of type "L" is exempt and one of type "B" is not;
    // with "E" both are.
    const QString value = params ? params->Get_GrpStrValue(section, key).trimmed() : QString();
    return value != QLatin1String("I") || m.type == QLatin1String("L");
}

// Oracle takes at most this many items in one IN list.
constexpr qsizetype SerialsPerStatement = 1000;

// The serials of a list, quoted, each once.
QStringList QuotedSerials(const TSeriListe& list)
{
    // Repeats are dropped before the list is split, so one serial falls into one statement of Held
    // and its totals are not overwritten by a later one.
    QStringList serials;
    for (const auto& rec : list)
        if (rec && !serials.contains(rec->SeriNo))
            serials << rec->SeriNo;
    QStringList quoted;
    for (const QString& serial : serials)
        quoted << core::Trnk(serial);
    return quoted;
}

// The entries ('G') less the exits ('C') of each serial of the list in the stock and depot, read in a statement
// per thousand serials.
std::map<QString, std::pair<double, double>> Held(data::TXQuery& query, const TSeriListe& list, const QString& stock,
                                                  int depot, const QString& conditions)
{
    std::map<QString, std::pair<double, double>> held;
    const QStringList serials = QuotedSerials(list);
    // 2500 serials give statements of 1000, 1000 and 500, since mid() shortens the last slice; an
    // empty list runs none. A serial without matching rows gets no entry in the map.
    for (qsizetype at = 0; at < serials.size(); at += SerialsPerStatement) {
        query.Close();
        query.RecSQL(core::Sql(
            R"(SELECT SERI_NO, SUM(CASE WHEN GCKOD = {g} THEN MIKTAR ELSE 0 END), SUM(CASE WHEN GCKOD = {c} THEN MIKTAR ELSE 0 END) FROM SERITRA
WHERE SERI_NO IN ({serials})
AND STOK_KODU = {stock}
AND DEPOKOD ={depot}{conditions}
AND {branch}
GROUP BY SERI_NO)",
            {{"g", Quoted(Giris)},
             {"c", Quoted(Cikis)},
             {"serials", serials.mid(at, SerialsPerStatement).join(QLatin1Char(','))},
             {"stock", core::Trnk(stock)},
             {"depot", QString::number(depot)},
             {"conditions", conditions},
             {"branch", BranchRestriction()}}));
        for (; !query.Eof(); query.Next())
            held[query.Fields(0).AsString()] = {query.Fields(1).AsFloat(), query.Fields(2).AsFloat()};
    }
    return held;
}

// A serial that has already entered the depot cannot enter again (rows of movement type 'B' aside); the rows
// written for the list count as they go.
void CheckEntries(data::TXQuery& query, const TSeriListe& list, const QString& stock, int depot, QChar gc,
                  const Movement& m)
{
    // The condition leaves only entry rows, so the exit total read here is 0 and an earlier entry
    // total above 0 refuses the serial.
    auto held = Held(query, list, stock, depot,
                     core::Sql("\nAnd GCKOD ={g}\nAnd BELGETIP<>{type}",
                               {{"g", Quoted(Giris)}, {"type", core::Trnk(IadeBelgeTipi)}}));
    for (const auto& rec : list) {
        if (!rec)
            continue;
        // operator[] adds a serial the query did not return, with both totals at 0. The names are
        // references into the map, so the addition below is seen when the same serial comes up
        // again.
        auto& [in, out] = held[rec->SeriNo];
        if (in - out > 0)
            core::RaiseWarning(rec->SeriNo + QLatin1Char(' ') + core::MesajGetir(SeriDepodaVar));
        // A new serial listed twice with quantity 1 passes first at total 0, which becomes 1, and
        // is refused the second time. For a movement of type 'B' nothing is added, so the repeat
        // passes.
        if (gc == Giris && m.type != IadeBelgeTipi)
            in += rec->Miktar;
    }
}

// An exit may take no more than the serial's balance (up to the movement's date with TARIHSEL), rounded to a
// whole number; the rows written for the list count as they go.
void CheckExits(data::TXQuery& query, const TSeriListe& list, const QString& stock, int depot, QChar gc,
                const Movement& m, bool tarihsel)
{
    auto held = Held(query, list, stock, depot,
                     tarihsel ? QStringLiteral("\nAND TARIH<=") + core::Trnk(core::DBDateStr(m.date)) : QString());
    for (const auto& rec : list) {
        if (!rec)
            continue;
        auto& [in, out] = held[rec->SeriNo];
        // With 5 entered and 2 gone out, an exit row of 2 leaves 1 and passes; a second row of 2
        // for the same serial then gives -1 and is refused. A record without SeriBak is not
        // tested, yet its quantity still counts for later rows.
        if (rec->SeriBak && core::Yuvarla(0, -rec->Miktar + in - out) < 0)
            core::RaiseWarning(rec->SeriNo + QLatin1Char(' ') + core::MesajGetir(SeriBakiyeYetersiz));
        (gc == Giris ? in : out) += rec->Miktar;
    }
}

// The empty date and anything earlier become an unquoted NULL, which is why the templates carry no
// quotes of their own around dates.
QString DateValue(platform::TDateTime date)
{
    if (date.Value() <= platform::TDateTime::ServerEmptyValue)
        return QStringLiteral("NULL");
    return core::Trnk(core::DBDateStr(date));
}

} // namespace

void SeriListesiTemizle(TSeriListe& Liste)
{
    Liste.clear();
}

void SeriListesiGetir(TSeriListe* Liste, std::int32_t StraInc, bool Bakiye)
{
    if (!Liste)
        return;
    SeriListesiTemizle(*Liste);
    if (StraInc == 0)
        return;
    data::TXQuery query;
    const QString key = QString::number(StraInc);
    if (!Bakiye) {
        query.RecSQL(core::Sql(
            R"(Select Seri_No,Miktar,Acik1,GcKod,Yedek1,acik2,acik3,miktar2,SERI_NO_3,SERI_NO_4,ACIKLAMA_4,ACIKLAMA_5,SON_KULLANMA_TARIHI From Seritra{nolock}
Where Kayit_Tipi = {kind}
And Stra_Inc = {key} ORDER BY SERI_NO ASC)",
            {{"nolock", data::NoLockHint()}, {"kind", core::Trnk(BelgeSatiri)}, {"key", key}}));
        for (; !query.Eof(); query.Next()) {
            // What the Select does not bring keeps its default. SeriBak stays false, so a list
            // read here passes CheckExits untested unless the caller sets it.
            auto rec = std::make_shared<TSeriKayit>();
            rec->SeriNo = query.Fields(0).AsString();
            rec->Miktar = rec->YedMiktar = query.Fields(1).AsFloat();
            rec->SeriAcik = query.Fields(2).AsString();
            rec->GcKodu = FirstChar(query.Fields(3).AsString());
            rec->HucreKodu = query.Fields(4).AsString();
            rec->SeriAciklama1 = query.Fields(5).AsString();
            rec->SeriAciklama2 = query.Fields(6).AsString();
            rec->Miktar2 = query.Fields(7).AsFloat();
            rec->SeriNo3 = query.Fields(8).AsString();
            rec->SeriNo4 = query.Fields(9).AsString();
            rec->Aciklama4 = query.Fields(10).AsString();
            rec->Aciklama5 = query.Fields(11).AsString();
            rec->SKT = query.Fields(12).AsDateTime();
            Liste->push_back(std::move(rec));
        }
        return;
    }
    query.RecSQL(QStringLiteral("Select Sthar_GcKod From Sthar Where IncKeyNo = ") + key);
    const QChar own = query.Eof() ? QChar() : FirstChar(query.Fields(0).AsString());
    query.Close();
    // The net quantity is taken in the line's own direction: its own code counts plus and the
    // opposite one minus. For a 'C' line with 5 out and 2 back in, the net is 3.
    const QChar other = own == Cikis ? Giris : Cikis;
    const QString net =
        OnOracle()
            ? core::Sql("Sum(DECODE(GCKOd,{d},Miktar,0)-DECODE(GCKod,{o},Miktar,0))",
                        {{"d", Quoted(own)}, {"o", Quoted(other)}})
            : core::Sql(
                  "Sum((Case When GcKod={d} Then Miktar Else 0 End)-(Case When GcKod={o} Then Miktar Else 0 End))",
                  {{"d", Quoted(own)}, {"o", Quoted(other)}});
    // Grouping includes Acik1 and Yedek1, so a serial lying under two Yedek1 values comes back as
    // two records, each with its own net quantity.
    query.RecSQL(
        core::Sql(R"(Select Seri_No,{net},Acik1,Yedek1 From Seritra Where Kayit_Tipi = {kind}
And Stra_Inc = {key}
And {branch}
Group By Seri_No,Acik1,Yedek1)",
                  {{"net", net}, {"kind", core::Trnk(BelgeSatiri)}, {"key", key}, {"branch", BranchRestriction()}}));
    for (; !query.Eof(); query.Next()) {
        const double quantity = query.Fields(1).AsFloat();
        if (quantity <= 0)
            continue;
        auto rec = std::make_shared<TSeriKayit>();
        rec->SeriNo = query.Fields(0).AsString();
        rec->Miktar = rec->YedMiktar = quantity;
        rec->SeriAcik = query.Fields(2).AsString();
        rec->HucreKodu = query.Fields(3).AsString();
        Liste->push_back(std::move(rec));
    }
}

// One query object serves every step, so each result is copied into values before the next
// statement runs. No transaction is started here: the caller needs one around the call for a
// failure to undo batches already executed.
void SeriKaydet(const TSeriListe& Liste, std::int32_t StraInc, const QString& KarsiSeri, const QString& Yedek1,
                QChar GcKodu, bool EkleZorla, const QString& StokKodu, int DepoKodu, int SubeKodu)
{
    data::TXQuery query;
    const Movement m = ReadMovement(query, StraInc);
    const SeriParametreleri prm = ReadParameters(query);
    const QString key = QString::number(StraInc);
    const QString branch =
        SubeKodu == -1 ? BranchRestriction() : QStringLiteral("Sube_Kodu = ") + QString::number(SubeKodu);

    query.Close();
    query.RecSQL(core::Sql(
        R"(Select * From TBLSeritra
Where Stra_Inc = {key}
And Kayit_Tipi = {kind}{yedek1}
And {branch})",
        {{"key", key},
         {"kind", core::Trnk(BelgeSatiri)},
         {"yedek1", Yedek1.trimmed().isEmpty() ? QString() : QStringLiteral("\nAnd YEDEK1 = ") + core::Trnk(Yedek1)},
         {"branch", branch}}));
    const bool existing = !query.Eof();
    query.Close();
    query.SetLog(true);
    // This path returns before the checks, so it neither tests balances nor adds, removes or
    // changes the quantity of serials. EkleZorla skips it and appends the list beside the rows
    // already there.
    if (existing && !EkleZorla) {
        // The line's rows follow its movement; the list is not used.
        query.Execute(core::Sql(R"(Update TBLSeritra Set
Tarih = {date}
,Gckod = {gc}
,BelgeNo = {number}
,BelgeTip = {type}
,HarAcik = {description}
,DepoKod = {depot}
,SipNo = {order}
,STOK_KODU = {stock}
Where Stra_Inc = {key}
And Kayit_Tipi = {kind}
And {branch})",
                                {{"date", DateValue(m.date)},
                                 {"gc", Quoted(m.gc)},
                                 {"number", core::Trnk(m.number)},
                                 {"type", core::Trnk(m.type)},
                                 {"description", core::Trnk(m.description)},
                                 {"depot", QString::number(m.depot)},
                                 {"order", core::Trnk(m.order)},
                                 {"stock", core::Trnk(m.stock)},
                                 {"key", key},
                                 {"kind", core::Trnk(BelgeSatiri)},
                                 {"branch", BranchRestriction()}}));
        return;
    }

    // The fallbacks run in different directions: the movement's stock wins over the argument,
    // while a depot or in/out code given by the caller wins over the movement. A GcKodu other than
    // 'G' or 'C', the null character included, takes the movement's code.
    const QString stock = m.stock.trimmed().isEmpty() ? StokKodu : m.stock;
    const int depot = DepoKodu == -1 ? m.depot : DepoKodu;
    const QChar gc = GcKodu == Giris || GcKodu == Cikis ? GcKodu : m.gc;
    // A depot transfer's line (kinds '8' and '9') is checked only when marked 'X'.
    const bool depotTransfer =
        (m.kind == QLatin1Char('8') || m.kind == QLatin1Char('9')) && m.yedek6 != QLatin1Char('X');
    // All of these must hold for the entry check to run; a forced add that names both Yedek1 and
    // StokKodu is exempt. An entry by argument is enough, so GcKodu 'G' on a 'C' movement can be
    // checked. Kind '8' with yedek6 'X' stays eligible, with any other mark it does not.
    const bool checkEntries = prm.urunBazinda &&
                              !core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("SERIOZEL")) &&
                              !DegiskenSeriMuaf(m) && (GcKodu == Giris || m.gc == Giris) && !depotTransfer &&
                              !(!Yedek1.trimmed().isEmpty() && !StokKodu.trimmed().isEmpty() && EkleZorla);
    // Placed after the update, so an empty list still refreshes existing rows; from here on it has
    // nothing to write.
    if (Liste.empty())
        return;
    if (checkEntries)
        CheckEntries(query, Liste, stock, depot, gc, m);
    // The movement's own code decides whether balances are tested, while gc decides on which side
    // each row is counted. Both checks cover the whole list before any INSERT, so a refusal leaves
    // no row of this call behind.
    if (m.gc == Cikis)
        CheckExits(query, Liste, stock, depot, gc, m, prm.tarihsel);

    // The rows go in a few statements of many rows (one each on Oracle); a refused row raises, so that the save
    // that writes the line rolls back without its serials.
    const QString columns = QStringLiteral(
        "INSERT INTO SERITRA (KAYIT_TIPI,SERI_NO,ACIK1,STOK_KODU,Stra_Inc,Tarih,Gckod,Miktar,BelgeNo,BelgeTip,HarAcik,"
        "DepoKod,SipNo,Sube_Kodu,KarsiSeri,Yedek1,acik2,acik3,Yedek4,miktar2,SERI_NO_3,SERI_NO_4,ACIKLAMA_4,"
        "ACIKLAMA_5,SON_KULLANMA_TARIHI) VALUES ");
    const int rowsPerStatement = OnOracle() ? 1 : RowsPerInsert;
    QStringList rows;
    // With 1200 records on SQL Server this sends 500, 500 and 200 rows. With exactly 1000 the
    // closing call finds no rows and sends nothing, since VALUES without a row is no valid
    // statement.
    auto flush = [&] {
        if (!rows.isEmpty())
            query.Execute(columns + rows.join(QStringLiteral(",\n")));
        rows.clear();
    };
    for (const auto& rec : Liste) {
        if (!rec)
            continue;
        // The values must stay in the order of the column list above, as only position ties them
        // together. Movement values, KarsiSeri and Yedek1 repeat on every row; the serial,
        // quantities and notes come from the record. A key below 1 is stored as NULL.
        rows << core::Sql("({kind},{serial},{acik1},{stock},{key},{date},{gc},{quantity},{number},{type},{description},"
                          "{depot},{order},{branch},{karsi},{yedek1},{acik2},{acik3},{yedek4},{quantity2},{serial3},"
                          "{serial4},{aciklama4},{aciklama5},{expiry})",
                          {{"kind", core::Trnk(BelgeSatiri)},
                           {"serial", core::Trnk(rec->SeriNo)},
                           {"acik1", core::Trnk(rec->SeriAcik)},
                           {"stock", core::Trnk(stock)},
                           {"key", StraInc >= 1 ? key : QStringLiteral("NULL")},
                           {"date", DateValue(m.date)},
                           {"gc", Quoted(gc)},
                           {"quantity", core::DBFloatStr(rec->Miktar)},
                           {"number", core::Trnk(m.number)},
                           {"type", core::Trnk(m.type)},
                           {"description", core::Trnk(m.description)},
                           {"depot", QString::number(depot)},
                           {"order", core::Trnk(m.order)},
                           {"branch", QString::number(m.branch)},
                           {"karsi", core::Trnk(KarsiSeri)},
                           {"yedek1", core::Trnk(Yedek1)},
                           {"acik2", core::Trnk(rec->SeriAciklama1)},
                           {"acik3", core::Trnk(rec->SeriAciklama2)},
                           {"yedek4", QString::number(rec->Yedek4)},
                           {"quantity2", core::DBFloatStr(rec->Miktar2)},
                           {"serial3", core::Trnk(rec->SeriNo3)},
                           {"serial4", core::Trnk(rec->SeriNo4)},
                           {"aciklama4", core::Trnk(rec->Aciklama4)},
                           {"aciklama5", core::Trnk(rec->Aciklama5)},
                           {"expiry", DateValue(rec->SKT)}});
        if (rows.size() >= rowsPerStatement)
            flush();
    }
    flush();
}

void SeriListesiKaydet(const TSeriListe& Liste, std::int32_t StraInc)
{
    // The null GcKodu and the two -1 values take code, depot and branch from the movement and the
    // session, and false lets existing rows be refreshed instead of added to.
    SeriKaydet(Liste, StraInc, QString(), QString(), QChar(), false, QString(), -1, -1);
}

bool FifoSeriProjeBazinda()
{
    if (core::PrgParamBool(QStringLiteral("GENEL"), QStringLiteral("FIFOSERIPROJE")))
        return true;
    const data::TXQuery* row = erp::GetCachedPrmQuery(data::PRM_SERI, nullptr, false, -1);
    // No row, an ended query or a missing FIFOPROJE column gives a null field, which means no.
    const data::TXField* field = row && !row->Eof() ? row->FindField(QStringLiteral("FIFOPROJE")) : nullptr;
    return field && field->AsString().startsWith(QLatin1Char('E'));
}

void FifoSeriKayit(std::int32_t StraInc, const QString& Aciklama)
{
    const QString arguments = QString::number(StraInc) + QLatin1Char(',') + core::Trnk(Aciklama) +
                              (FifoSeriProjeBazinda() ? QStringLiteral(",'E'") : QStringLiteral(",'H'"));
    data::TXQuery query;
    query.Execute(OnOracle() ? QStringLiteral("BEGIN FIFOSERIKAYIT (") + arguments + QStringLiteral("); END;")
                             : QStringLiteral("Exec FIFOSERIKAYIT ") + arguments);
}

} // namespace documents
