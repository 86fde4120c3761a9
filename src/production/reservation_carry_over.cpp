// The carry-over of the loaded order lines' reservations into the next year's company: one reservation row per
// order line and depot, limited by the product balance the target holds there.
#include "production/order_reservation.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "mrp/mrp_parameters.h"
#include "platform/date_time.h"

#include <QHash>
#include <QSet>

namespace production {

namespace {

// Quantities up to this size count as zero, so the rounding left after adding and subtracting
// doubles yields neither an insert nor a depot that still seems to have stock.
constexpr double Tolerance = 1e-10;
// The marker of the rows this carry-over writes.
const QString CarriedMarker = QStringLiteral("D");

// The balance of one product in one target depot: BAKIYE keeps the figure as read, while
// KALAN_BAKIYE goes down with earlier carry-overs and with each row written in this run.
struct TStoDepoBakiyeRec {
    QString STOK_KODU;
    QString YAPKOD;
    short DEPO_KODU = 0;
    double BAKIYE = 0;
    double KALAN_BAKIYE = 0;
};

QString Key(const QStringList& parts)
{
    return parts.join(QStringLiteral("|#|"));
}

// Wrapped around both sides of a variant comparison, because in SQL a null never equals another
// null and products without a variant would drop out of the join.
QString NullSafe(const QString& expression)
{
    return core::DBIsNullExpr(expression, core::TFieldType::ftString);
}

// The depot whose balance a movement affects: deliveries and issues lower the depot they leave.
int DepotOf(const TDatInfo& movement)
{
    switch (movement.RezervasyonTipi) {
    case TRezervasyonType::trMusSipTeslim:
    case TRezervasyonType::trAmbarCikis:
    case TRezervasyonType::trUretimCikis: return movement.CikisDepoKodu;
    default: return movement.GirisDepoKodu;
    }
}

} // namespace

// Reads everything it needs from the target through TargetQ1 first, then walks the loaded lines
// and collects inserts for TargetQ. Lines earlier in SiparisList are served first, since all lines
// draw on the same remaining balances.
void TSiparisRezervasyonEngine::doPalso(data::TXQuery& TargetQ, data::TXQuery& TargetQ1, const QString& PalsoSirket)
{
    const auto target = [&](const char* table) { return core::CrossDBTableName(PalsoSirket, QLatin1String(table)); };

    // Open customer-order lines of the target.
    QHash<QString, int> targetLines;
    // Maps order number and line to the target's own INCKEYNO. That number, not the SipInckeyNo of
    // the loaded line, goes into the new rows and into the check for existing reservations.
    TargetQ1.RecSQL(QStringLiteral(" SELECT FISNO, STRA_SIPKONT,INCKEYNO FROM ") + target("SIPATRA") +
                    QStringLiteral(" WHERE STHAR_FTIRSIP = '6' AND STHAR_HTUR <> 'K' "));
    for (TargetQ1.First(); !TargetQ1.Eof(); TargetQ1.Next())
        targetLines.insert(Key({TargetQ1.Fields(0).AsString(), QString::number(TargetQ1.Fields(1).AsInteger())}),
                           static_cast<int>(TargetQ1.Fields(2).AsInteger()));

    // Positive product balances of the target, less what earlier carry-overs reserved of them already.
    QHash<QString, TStoDepoBakiyeRec> balances;
    TargetQ1.RecSQL(QStringLiteral(" SELECT STOK_KODU, A.YAPKOD, A.DEPO_KODU, (TOP_GIRIS_MIK - TOP_CIKIS_MIK + YOLMIK)"
                                   " BAKIYE FROM ") +
                    target("STOKPH") + QStringLiteral(" A  INNER JOIN ") + target("ESNSTMAS") +
                    QStringLiteral(" B ON (A.STOK_KODU = B.STOKKODU AND ") + NullSafe(QStringLiteral("A.YAPKOD")) +
                    QStringLiteral(" = ") + NullSafe(QStringLiteral("B.YAPKOD")) +
                    QStringLiteral(" AND B.MAMULMU = 'E') WHERE A.DEPO_KODU <> 0 AND (TOP_GIRIS_MIK - TOP_CIKIS_MIK +"
                                   " YOLMIK) > 0 "));
    for (TargetQ1.First(); !TargetQ1.Eof(); TargetQ1.Next()) {
        TStoDepoBakiyeRec balance;
        balance.STOK_KODU = TargetQ1.Fields(0).AsString();
        balance.YAPKOD = TargetQ1.Fields(1).AsString();
        balance.DEPO_KODU = static_cast<short>(TargetQ1.Fields(2).AsInteger());
        balance.BAKIYE = TargetQ1.Fields(3).AsFloat();
        balance.KALAN_BAKIYE = balance.BAKIYE;
        const QString key = Key({balance.STOK_KODU, balance.YAPKOD, QString::number(balance.DEPO_KODU)});
        // The first row of a product and depot wins; a further row with the same key is neither
        // added nor put in its place.
        if (!balances.contains(key))
            balances.insert(key, balance);
    }
    // Only rows with the carry-over marker lower the balances here. The result stops at zero: with
    // a balance of 5 and 8 already carried, 0 remains and the depot takes no more.
    TargetQ1.RecSQL(QStringLiteral(" SELECT STOK_KODU, YAPKOD, GIR_DEPO, SUM(MIKTAR) FROM ") +
                    target("TBLISEMRIREZERVESTOK") + QStringLiteral(" WHERE C_YEDEK2 = ") + core::Trnk(CarriedMarker) +
                    QStringLiteral(" GROUP BY STOK_KODU, YAPKOD, GIR_DEPO"));
    for (TargetQ1.First(); !TargetQ1.Eof(); TargetQ1.Next()) {
        const auto found = balances.find(Key({TargetQ1.Fields(0).AsString(), TargetQ1.Fields(1).AsString(),
                                              QString::number(TargetQ1.Fields(2).AsInteger())}));
        if (found != balances.end())
            found->KALAN_BAKIYE = std::max(0.0, found->KALAN_BAKIYE - TargetQ1.Fields(3).AsFloat());
    }

    // Reservations the target holds already.
    QSet<QString> reserved;
    // The key is depot first, then the target line's INCKEYNO; the lookup in the loop below must
    // build it in the same order.
    TargetQ1.RecSQL(QStringLiteral(" SELECT GIR_DEPO, SIPATRA_INCKEYNO FROM ") + target("SIPARISREZERVESTOK"));
    for (TargetQ1.First(); !TargetQ1.Eof(); TargetQ1.Next())
        reserved.insert(
            Key({QString::number(TargetQ1.Fields(0).AsInteger()), QString::number(TargetQ1.Fields(1).AsInteger())}));

    if (SiparisList.empty())
        return;
    const int batch = mrp::MrpBatchCount();
    const core::TBasisClass* session = core::CurrentSession();
    const QString user = session ? session->Vorelk_User_Name() : QString();
    // Taken once, so that all rows of a run share one time in TARIH and KAYITTARIHI.
    const QString now = core::Trnk(core::DBDateStr(platform::TDateTime::Now()));
    QString block = QStringLiteral("Begin\n");
    int count = 0;
    for (const auto& line : SiparisList) {
        if (line->RezerveMiktar <= Tolerance)
            continue;
        // An order line that the target does not have among its open lines is left out, as there
        // is no INCKEYNO to tie the reservation to.
        const auto targetLine = targetLines.constFind(Key({line->SipNo, QString::number(line->SipKont)}));
        if (targetLine == targetLines.constEnd())
            continue;
        for (const auto& [depot, entries] : line->DepoDict) {
            // A reservation found for this depot and line rules the pair out whole, whatever its
            // quantity; no difference is topped up.
            if (reserved.contains(Key({QString::number(depot), QString::number(targetLine.value())})))
                continue;
            // The iterator points into the hash itself, so lowering KALAN_BAKIYE below is seen by
            // every later line of the same product and depot.
            const auto balance = balances.find(Key({line->StokKodu, line->YapKod, QString::number(depot)}));
            if (balance == balances.end() || balance->KALAN_BAKIYE <= Tolerance)
                continue;
            // Summed over RezerveStokList and not over the entries of DepoDict, which groups
            // movements by entry depot alone, while DepotOf counts some kinds at the depot they
            // leave. Quantities are signed, so movements of 10 and -4 that count at this depot
            // give 6.
            double sum = 0;
            for (const auto& movement : line->RezerveStokList)
                if (DepotOf(*movement) == depot)
                    sum += movement->SipMiktar;
            if (sum <= Tolerance)
                continue;
            double carried = sum;
            // Grants the whole sum while stock is left over, otherwise just the rest. With 8
            // remaining and two lines of 5, the first carries 5 and leaves 3, the second carries 3
            // and leaves 0. An exact fit takes the else branch too, which sets the balance to a
            // plain 0 without a rounding remainder.
            if (balance->KALAN_BAKIYE - sum > Tolerance) {
                balance->KALAN_BAKIYE -= sum;
            } else {
                carried = balance->KALAN_BAKIYE;
                balance->KALAN_BAKIYE = 0;
            }
            block += QStringLiteral("INSERT INTO ") + target("TBLISEMRIREZERVESTOK") +
                     QStringLiteral(" (STOK_KODU,YAPKOD,MIKTAR,TARIH,GIR_DEPO,KAYITYAPANKUL,KAYITTARIHI,SIPNO,SIPKONT,"
                                    "SIPATRA_INCKEYNO,C_YEDEK2)  VALUES ( ") +
                     QStringList{core::Trnk(line->StokKodu),
                                 core::Trnk(line->YapKod),
                                 core::DBFloatStr(carried),
                                 now,
                                 QString::number(depot),
                                 core::Trnk(user),
                                 now,
                                 core::Trnk(line->SipNo),
                                 QString::number(line->SipKont),
                                 QString::number(targetLine.value()),
                                 core::Trnk(CarriedMarker)}
                         .join(QLatin1Char(',')) +
                     QStringLiteral(" );\n");
            // The block goes out when the count passes the batch size, so a full block holds one
            // insert more than MrpBatchCount returns.
            if (++count > batch) {
                TargetQ.Execute(block + QStringLiteral("End;"));
                block = QStringLiteral("Begin\n");
                count = 0;
            }
        }
    }
    // Sends the last, partly filled block. Without the test a run with nothing left to write would
    // send an empty Begin/End, which the database rejects.
    if (count > 0)
        TargetQ.Execute(block + QStringLiteral("End;"));
}

} // namespace production
