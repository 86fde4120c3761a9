/*
 * Computes what is still open on a contract by running sums over the contract, its movements and
 * its order lines on the caller's query object. KalanTutar does the work for both the plain and
 * the picker variant: contract amount, less deliveries, less open orders if asked, plus returns.
 * BaglantiSiparisListesi supplies the order lines with their deliveries, and a separate
 * calculation measures the contract by account credits instead. The statements are joined from
 * text pieces, several of which begin with " And " and so must follow a first condition.
 */
#include "costing/contract_amount.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"
#include "platform/exceptions.h"

#include <cmath>

namespace costing {

namespace {

// A remainder this close to zero is zero.
constexpr double Tolerance = 1e-6;

// The deliveries of an order line are kept on the line itself (FIRMA_DOVTUT, FIRMA_DOVMAL).
const QString DeliveriesSection = QStringLiteral("FATURA");
const QString DeliveriesOnLineKey = QStringLiteral("SIPBAGLANTITESLIM");

core::TBasisClass& Session()
{
    // The record scope and the branch condition come from the session, so a thread without one is
    // stopped here before a statement is built from them.
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

// A table under its plain name, which the record scope limits, or under its TBL name over every branch.
QString Table(bool allBranches, const char* name)
{
    return (allBranches ? QStringLiteral("TBL") : QString()) + QLatin1String(name);
}

QString Scope(bool allBranches)
{
    // With every branch the condition is left out, to match the TBL name that Table gives for the
    // same flag. Both must get the same value in one statement.
    return allBranches ? QString() : QStringLiteral(" And ") + Session().WhereXValue();
}

bool Limited(platform::TDateTime date)
{
    // The limit itself still means no date: 2.0 sets none, 3.0 does.
    return date.Value() > NoDateLimit;
}

QString DateLiteral(platform::TDateTime date)
{
    return core::Trnk(core::DBDateStr(date));
}

QString Quoted(QChar value)
{
    return core::Trnk(QString(value));
}

// The sum of the first column, 0 when no row or NULL comes.
double Sum(data::TXQuery& Q, const QString& sql)
{
    // Each sum runs on the caller's Q and replaces the result that was open on it, so a value must
    // be read out before the next call.
    Q.RecSQL(sql);
    return Q.Eof() ? 0 : Q.Fields(0).AsFloat();
}

double Rounded(double amount)
{
    // This does not round to decimals, it just turns tiny floating-point leftovers into 0:
    // 0.0000004 becomes 0, while 0.004 and -0.004 stay.
    return std::fabs(amount) < Tolerance ? 0 : amount;
}

// The movement types that count as deliveries: 'H' to 'K', but a document's own waybills of type 'H' not.
QString DeliveryTypes(const ContractDocument* document)
{
    if (!document)
        return QStringLiteral(" And Sthar_Htur >= 'H' And Sthar_Htur <= 'K'");
    // The three tests are joined by Or, so a type 'H' row is left out when all of them fail: same
    // customer, matching kind and a number in the list. For other documents 1 <> 2 is always true,
    // so no row is left out.
    QString kind = QStringLiteral(" Or 1 <> 2");
    if (document->kind == ContractDocument::Kind::SalesInvoice)
        kind = QStringLiteral(" Or Sthar_FtIrsIp <> '3'");
    else if (document->kind == ContractDocument::Kind::PurchaseInvoice)
        kind = QStringLiteral(" Or Sthar_FtIrsIp <> '4'");
    QStringList waybills;
    for (const QString& number : document->waybillNumbers)
        waybills << core::Trnk(number);
    // An empty In list is not valid SQL, so a placeholder goes in when the document refers to no
    // waybill.
    if (waybills.isEmpty())
        waybills << core::Trnk(QStringLiteral("@"));
    return QStringLiteral(" And (((Sthar_Htur > 'H') And (Sthar_Htur <= 'K')) Or ((Sthar_Htur = 'H')"
                          " And (Sthar_Aciklama <> ") +
           core::Trnk(document->customerCode) + kind + QStringLiteral(" Or FisNo Not In (") +
           waybills.join(QLatin1Char(',')) + QStringLiteral("))))");
}

QString MovementAmount(bool allBranches)
{
    // The amount includes VAT: 10 pieces at 5 with a rate of 18 give 59. The point in 100. keeps
    // the division from being done in whole numbers, where 18/100 would be 0. The text ends in
    // Where, so the caller must go on with a condition.
    return QStringLiteral("Select Sum(Sthar_NF*Sthar_GcmIk*(1+(Sthar_kdv/100.))) From ") + Table(allBranches, "STHAR") +
           QStringLiteral(" Sthar Where ");
}

// Stock, order number and line number together identify an entry. The pointer leads into the
// vector and holds until something is added to it, so it must be used at once.
TBaglantiSiparisKalem* Find(std::vector<TBaglantiSiparisKalem>& list, const QString& stock, const QString& order,
                            short line)
{
    for (TBaglantiSiparisKalem& entry : list)
        if (entry.stockCode == stock && entry.orderNumber == order && entry.orderLine == line)
            return &entry;
    return nullptr;
}

// The columns both passes read of an order line, in this order.
const QString LineColumns =
    QStringLiteral("Sipatra.Stok_Kodu, Sipatra.Fisno, Sipatra.Stra_Sipkont, Sipatra.StHar_GCMik, Sipatra.STHAR_MALFISK,"
                   " Sipatra.IncKeyNo, Sipatra.STHAR_BF, Sipatra.Sthar_Htur, Sipatra.STHAR_NF, Sipatra.Sthar_Kdv,"
                   " Sipatra.Baglanti_No");

// Reads by position, so the indexes here and the order in LineColumns must change together.
TBaglantiSiparisKalem Entry(const data::TXQuery& Q)
{
    TBaglantiSiparisKalem entry;
    entry.stockCode = Q.Fields(0).AsString();
    entry.orderNumber = Q.Fields(1).AsString();
    entry.orderLine = static_cast<short>(Q.Fields(2).AsInteger());
    // Free goods are not part of the quantity to be paid: 12 ordered with 2 free give 10.
    entry.quantity = Q.Fields(3).AsFloat() - Q.Fields(4).AsFloat();
    entry.freeGoods = Q.Fields(4).AsFloat();
    entry.lineKey = static_cast<int>(Q.Fields(5).AsInteger());
    entry.grossPrice = Q.Fields(6).AsFloat();
    const QString type = Q.Fields(7).AsString();
    entry.movementType = type.isEmpty() ? QChar() : type.front();
    entry.netPrice = Q.Fields(8).AsFloat();
    entry.vatRate = static_cast<int>(Q.Fields(9).AsFloat());
    entry.contractNumber = static_cast<int>(Q.Fields(10).AsInteger());
    return entry;
}

// An example through all the steps: an amount of 1000 with 400 delivered leaves 600, open orders
// of 250 leave 350, and returns of 50 bring it to 400.
double KalanTutar(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const ContractDocument* Fat, bool AcikSiparisDus,
                  bool TumSubeler, platform::TDateTime Tarih, bool forPicker)
{
    const QString number = QString::number(BaglantiNo);
    // The same date condition serves the deliveries and the returns; the contract's own amount is
    // read without a date.
    const QString dated = Limited(Tarih) ? QStringLiteral(" And Sthar_Tarih <= ") + DateLiteral(Tarih) : QString();

    double rest = Sum(Q, QStringLiteral("Select TUTAR - PALSOKAP From ") + Table(TumSubeler, "BAGLANTI") +
                             QStringLiteral(" Where BAGLANTINO = ") + number);

    rest -= Sum(Q, MovementAmount(TumSubeler) + QStringLiteral(" Sthar_GcKod = ") + Quoted(GCKod) +
                       QStringLiteral(" And BaglantI_No = ") + number + Scope(TumSubeler) + dated + DeliveryTypes(Fat));
    rest = Rounded(rest);

    if (AcikSiparisDus) {
        double open = 0;
        for (const TBaglantiSiparisKalem& entry :
             BaglantiSiparisListesi(Q, GCKod, BaglantiNo, TumSubeler, Tarih, forPicker)) {
            // A line delivered beyond its quantity must not raise the open amount. With 10 ordered
            // and 12 delivered, left is -2 and the line is passed over; with 4 delivered, the
            // remaining 6 count at the net price plus VAT.
            const double left = entry.quantity - entry.delivered;
            if (left > 0 && (!forPicker || entry.movementType == QLatin1Char('H')))
                open += (1 + entry.vatRate / 100.0) * (left * entry.netPrice);
        }
        rest = Rounded(rest - open);
    }

    // Returns move the other way from the deliveries: for a contract measured by 'C' they are the
    // 'G' movements of type 'L' or 'M', and the reverse for 'G'.
    const QChar opposite = GCKod == QLatin1Char('C') ? QLatin1Char('G') : QLatin1Char('C');
    rest += Sum(Q, MovementAmount(TumSubeler) + QStringLiteral(" Sthar_GcKod = ") + Quoted(opposite) +
                       QStringLiteral(" And BaglantI_No = ") + number +
                       QStringLiteral(" And ((Sthar_Htur = 'L') Or (Sthar_Htur = 'M'))") + Scope(TumSubeler) + dated);
    return rest;
}

} // namespace

double BaglantiKalanTutar(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const ContractDocument* Fat,
                          bool AcikSiparisDus, bool TumSubeler, platform::TDateTime Tarih)
{
    return KalanTutar(Q, GCKod, BaglantiNo, Fat, AcikSiparisDus, TumSubeler, Tarih, false);
}

double BaglantiKalanTutarSecim(data::TXQuery& Q, QChar GCKod, int BaglantiNo, const ContractDocument* Fat,
                               bool AcikSiparisDus, bool TumSubeler, platform::TDateTime Tarih)
{
    return KalanTutar(Q, GCKod, BaglantiNo, Fat, AcikSiparisDus, TumSubeler, Tarih, true);
}

std::vector<TBaglantiSiparisKalem> BaglantiSiparisListesi(data::TXQuery& Q, QChar GCKod, int BaglantiNo,
                                                          bool TumSubeler, platform::TDateTime Tarih, bool ForPicker)
{
    core::TBasisClass& session = Session();
    const QString lines = Table(TumSubeler, "SIPATRA");
    // A number below 1 sets no contract condition, so the list then takes in order lines whatever
    // their contract.
    const QString contract =
        BaglantiNo >= 1 ? QStringLiteral(" And Sipatra.Baglanti_No = ") + QString::number(BaglantiNo) : QString();
    const QString branch = QStringLiteral(" And Sipatra.Sube_kodu = ") + session.GetValue();
    const QString direction = QStringLiteral(" Sipatra.Sthar_gckod = ") + Quoted(GCKod);
    const QString notKept = ForPicker ? QString() : QStringLiteral(" AND Sipatra.STHAR_HTUR <> 'K'");
    const QString order = QStringLiteral(" Order By Sipatra.FisNo, Sipatra.Stok_Kodu, Sipatra.Stra_Sipkont,"
                                         " Sipatra.DEPO_KODU");
    std::vector<TBaglantiSiparisKalem> list;

    // Pass 1: the lines with deliveries, kept on the line or found among the movements of the order.
    if (core::PrgParamBool(DeliveriesSection, DeliveriesOnLineKey)) {
        // Both reads put the delivered quantity and the delivered free goods right after the
        // eleven line columns, at 11 and 12, so one loop can take either result.
        Q.RecSQL(QStringLiteral("Select ") + LineColumns +
                 QStringLiteral(", Sipatra.Firma_Dovtut - Sipatra.Firma_Dovmal, Sipatra.Firma_Dovmal From ") + lines +
                 QStringLiteral(" Sipatra Where") + direction + contract + branch +
                 QStringLiteral(" And ((Sipatra.firma_dovtut <> 0) or (Sipatra.firma_dovmal <> 0))") + order);
    } else {
        const erp::TG_VClass* erpSession = erp::CurrentGV();
        // The join gives one row for each delivery movement of an order line, so a line delivered
        // in parts comes back several times.
        Q.RecSQL(
            QStringLiteral("Select ") + LineColumns +
            QStringLiteral(", StHar.ExportMik + StHar.StHar_GCMik - StHar.STHAR_MALFISK, StHar.STHAR_MALFISK"
                           " From ") +
            lines + QStringLiteral(" Sipatra, ") + Table(TumSubeler, "STHAR") +
            QStringLiteral(" Sthar Where Sipatra.Fisno = StHar.Sthar_SipNum") +
            (BaglantiNo >= 1 ? contract + QStringLiteral(" And Sipatra.Baglanti_No = Sthar.Baglanti_No") : QString()) +
            QStringLiteral(" And Sipatra.Stra_sipkont = StHar.Stra_SipKont And") + direction +
            QStringLiteral(" And Sipatra.Sthar_gckod = StHar.Sthar_gckod") + branch +
            QStringLiteral(" And Sipatra.Sube_kodu = StHar.Sube_kodu") +
            (TumSubeler || !erpSession
                 ? QString()
                 : QStringLiteral(" And Sthar.Sube_Kodu = ") + QString::number(erpSession->Vorelk_Sube())) +
            (Limited(Tarih) ? QStringLiteral(" And StHar.Sthar_Tarih <= ") + DateLiteral(Tarih) : QString()) + notKept +
            order);
    }
    for (Q.First(); !Q.Eof(); Q.Next()) {
        TBaglantiSiparisKalem row = Entry(Q);
        row.delivered = Q.Fields(11).AsFloat();
        row.deliveredFreeGoods = Q.Fields(12).AsFloat();
        // Part deliveries are added up in the first entry of the line: movements of 3 and 4 give
        // one entry with 7 delivered. A second entry would count the ordered quantity twice in the
        // open amount.
        if (TBaglantiSiparisKalem* entry = Find(list, row.stockCode, row.orderNumber, row.orderLine)) {
            entry->delivered += row.delivered;
            entry->deliveredFreeGoods += row.deliveredFreeGoods;
        } else {
            list.push_back(row);
        }
    }

    // Pass 2: every order line of the contract, the undelivered ones with nothing delivered.
    Q.RecSQL(QStringLiteral("Select ") + LineColumns + QStringLiteral(" From ") + lines +
             QStringLiteral(" Sipatra Where") + direction + Scope(TumSubeler) +
             (Limited(Tarih) ? QStringLiteral(" And Sipatra.Sthar_Tarih <= ") + DateLiteral(Tarih) : QString()) +
             contract + branch + QStringLiteral(" AND Sipatra.STHAR_HTUR <> 'K'") +
             QStringLiteral(" Order By Sipatra.FisNo, Sipatra.Stra_Sipkont, Sipatra.Stok_Kodu, Sipatra.DEPO_KODU"));
    for (Q.First(); !Q.Eof(); Q.Next()) {
        TBaglantiSiparisKalem row = Entry(Q);
        // Lines known from pass 1 keep their delivered figures; the others come in with the
        // default of 0, so their whole quantity is open.
        if (!Find(list, row.stockCode, row.orderNumber, row.orderLine))
            list.push_back(row);
    }
    return list;
}

double BaglantiCariKalanTutar(data::TXQuery& Q, int BaglantiNo, bool TumSubeler, platform::TDateTime Tarih)
{
    const QString number = QString::number(BaglantiNo);
    // The start is the same as in KalanTutar, but the credits booked to the contract are taken off
    // in place of deliveries, and orders and returns play no part.
    double rest = Sum(Q, QStringLiteral("Select TUTAR - PALSOKAP From ") + Table(TumSubeler, "BAGLANTI") +
                             QStringLiteral(" Where BAGLANTINO = ") + number);
    rest -= Sum(Q, QStringLiteral("Select Sum(Alacak) From ") + Table(TumSubeler, "CAHAR") + QStringLiteral(" Cahar ") +
                       data::NoLockHint() + QStringLiteral(" Where BaglantI_No = ") + number + Scope(TumSubeler) +
                       (Limited(Tarih) ? QStringLiteral(" And Tarih <= ") + DateLiteral(Tarih) : QString()));
    return Rounded(rest);
}

bool CariAltKodBul(data::TXQuery& Q, const QString& AltKod)
{
    // A failed read is answered like a missing sub-code, so the caller cannot tell the two apart.
    try {
        Q.RecSQL(QStringLiteral("Select Cari_Kod From CariAltkod Where (CAltKod = ") + core::Trnk(AltKod) +
                 QStringLiteral(") And ((Tip = 1) or (Tip = 3))"));
        return !Q.Eof();
    } catch (const platform::Exception&) {
        return false;
    }
}

} // namespace costing
