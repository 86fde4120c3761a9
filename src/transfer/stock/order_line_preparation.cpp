/*
 * Readies the target's order, offer, shipment and movement rows by running a fixed series of SQL
 * statements through the caller's query. The record scope comes from the thread's session, and
 * Keys supplies the text expressions that tie cumulative rows and shipment lines to order lines.
 * Order line balances are set to zero and then, when a transfer parameter asks for it, filled by
 * the statement that DepotTransferBalances builds for the database in use. Deletions and
 * increments of the F_YEDEK columns follow. No transaction is opened here, so undoing a half-done
 * series is up to the caller.
 */
#include "transfer/stock/order_line_preparation.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "forms/status_bar.h"
#include "platform/exceptions.h"
#include "transfer/stock/stock_sql.h"

#include <QStatusBar>

namespace transfer::stock {

namespace {

constexpr core::Message PreparingOrders{core::Module::Stok, 2202};
constexpr core::Message ClearingDeliveries{core::Module::Stok, 2203};
constexpr core::Message PreparingOffers{core::Module::Stok, 2368};
constexpr core::Message TouchingOrderLines{core::Module::Stok, 2204};
constexpr core::Message TouchingMovements{core::Module::Stok, 2205};

// The order lines' balances from the depot-transfer balance table.
const QString DepotTransferSection = QStringLiteral("PALSO");
const QString DepotTransferKey = QStringLiteral("SIPDEPTESAYRI");

// The columns that the depot-transfer balances fill, with the Oracle function of each.
constexpr std::pair<const char*, const char*> BalanceColumns[] = {{"FIRMA_DOVTUT", "ZQW_DEPTESAYRI_FIRMA_DOVTUT"},
                                                                  {"FIRMA_DOVMAL", "ZQW_DEPTESAYRI_FIRMA_DOVMAL"},
                                                                  {"F_YEDEK3", "ZQW_DEPTESAYRI_FYEDEK3"},
                                                                  {"F_YEDEK4", "ZQW_DEPTESAYRI_FYEDEK4"}};

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

// The key texts by which cumulative rows name order lines and shipment lines.
struct Keys {
    QString orderLine;     // FISNO-STRA_SIPKONT
    QString shipmentLine;  // BELGENO-SIRA
    QString shipmentOrder; // SIPNO-SIPKONT

    Keys()
    {
        // The joined text has to match what ANAHTAR holds: FISNO 'A1' with STRA_SIPKONT 3 gives
        // 'A1-3'. The concatenation operator comes from the dialect because database servers
        // differ in it.
        const QString dash = core::DBConcatOp() + core::Trnk(QStringLiteral("-")) + core::DBConcatOp();
        orderLine = QStringLiteral("FISNO") + dash + DBCastStr(QStringLiteral("STRA_SIPKONT"));
        shipmentLine = QStringLiteral("BELGENO") + dash + DBCastStr(QStringLiteral("SIRA"));
        shipmentOrder = QStringLiteral("SIPNO") + dash + DBCastStr(QStringLiteral("SIPKONT"));
    }
};

// Returns the statement without running it. The Oracle form calls one function per column and is
// limited by the given scope; the other form joins the balance table and takes its scope condition
// from the session, so scope is not read there.
QString DepotTransferBalances(const QString& prefix, const QString& scope)
{
    const core::TBasisClass& session = Session();
    const QString lines = prefix + QStringLiteral("TBLSIPATRA");
    QStringList settings;
    if (session.DataBaseType() == core::TDataBaseType::dtOracle) {
        for (const auto& [column, function] : BalanceColumns)
            settings << QLatin1String(column) + QStringLiteral(" = ") + prefix + QLatin1String(function) +
                            QStringLiteral("(FISNO,STRA_SIPKONT,STHAR_ACIKLAMA,STOK_KODU)");
        return QStringLiteral("UPDATE ") + lines + QStringLiteral(" SET ") + settings.join(QStringLiteral(",")) +
               QStringLiteral(" WHERE ") + scope + QStringLiteral(" ");
    }
    for (const auto& [column, function] : BalanceColumns) {
        (void)function;
        // ISNULL keeps the line's present value where the balance is null. HedefSiparisHazirla has
        // just set that value to 0, so 0 stays; a line with no balance row is not matched at all
        // and keeps its 0 too.
        settings << QLatin1String(column) + QStringLiteral(" = ISNULL(A.") + QLatin1String(column) +
                        QStringLiteral(",") + lines + QStringLiteral(".") + QLatin1String(column) + QStringLiteral(")");
    }
    return QStringLiteral("UPDATE ") + lines + QStringLiteral("  SET ") + settings.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + prefix + QStringLiteral("TBLDEPTESAYRIBAKIYE A") +
           QStringLiteral(" WHERE A.FISNO = ") + lines + QStringLiteral(".FISNO  AND A.STRA_SIPKONT = ") + lines +
           QStringLiteral(".STRA_SIPKONT  AND A.STHAR_ACIKLAMA = ") + lines +
           QStringLiteral(".STHAR_ACIKLAMA AND A.STOK_KODU = ") + lines + QStringLiteral(".STOK_KODU AND ") + lines +
           QStringLiteral(".") + session.TblWhrFN() + QStringLiteral("=") + session.GetValueState();
}

} // namespace

void HedefSiparisHazirla(data::TXQuery& Q, const QString& Hedef, QStatusBar* Durum)
{
    // Without a status bar the steps run silently, and the message text is not looked up.
    const auto show = [Durum](core::Message message) {
        if (Durum)
            forms::SetStatusText(*Durum, core::MesajGetir(message));
    };
    const QString& p = Hedef;
    const QString scope = Session().WhereXValue();
    const Keys keys;
    // Shared by the statements below, so that the deletions and the increments act on the same set
    // of order lines.
    const QString scopedOrderLines = QStringLiteral(" ( SELECT ") + keys.orderLine + QStringLiteral(" FROM ") + p +
                                     QStringLiteral(" SIPATRA WHERE") + scope + QStringLiteral(" )");

    show(PreparingOrders);
    show(ClearingDeliveries);
    // Zeroing has to come before the depot-transfer balances; the other way round it would wipe
    // the amounts just filled in.
    Q.Execute(QStringLiteral("UPDATE ") + p +
              QStringLiteral(" TBLSIPATRA SET FIRMA_DOVTUT = 0, FIRMA_DOVMAL = 0, F_YEDEK3 = 0, F_YEDEK4 = 0 WHERE ") +
              scope + QStringLiteral(" "));
    if (core::PrgParamBool(DepotTransferSection, DepotTransferKey))
        Q.Execute(DepotTransferBalances(p, scope));

    show(PreparingOffers);
    Q.Execute(QStringLiteral("UPDATE ") + p +
              QStringLiteral(" TBLTEKLIFTRA SET FIRMA_DOVTUT = 0, FIRMA_DOVMAL = 0 WHERE ") + scope +
              QStringLiteral(" "));
    Q.Execute(QStringLiteral("DELETE FROM ") + p + QStringLiteral(" STOKPH WHERE ") + scope);

    show(TouchingOrderLines);
    Q.Execute(QStringLiteral("UPDATE ") + p + QStringLiteral(" TBLSIPATRA SET F_YEDEK5=F_YEDEK5+1 WHERE ") + scope);
    show(TouchingMovements);
    Q.Execute(QStringLiteral("UPDATE ") + p + QStringLiteral("TBLSTHAR SET F_YEDEK5=F_YEDEK5+1 WHERE ") + scope);
    Q.Execute(QStringLiteral("UPDATE ") + p + QStringLiteral(" TBLSEVKTRA SET F_YEDEK2=F_YEDEK2+1 WHERE ") + scope);

    // The cumulative rows of the scoped order lines and of the shipment lines of those orders.
    Q.Execute(QStringLiteral(" DELETE FROM ") + p + QStringLiteral(" KUMGENEL WHERE FUNCTIONID = 1 AND ANAHTAR IN") +
              scopedOrderLines);
    // Shipment lines are found through the order line they name, but their cumulative rows are
    // keyed by the shipment line itself. For shipment line B7-2 on order line A1-3, the inner
    // search matches 'A1-3' and the row with ANAHTAR 'B7-2' is deleted.
    Q.Execute(QStringLiteral(" DELETE FROM ") + p + QStringLiteral(" KUMGENEL WHERE FUNCTIONID = 3 AND ANAHTAR IN") +
              QStringLiteral(" ( SELECT ") + keys.shipmentLine + QStringLiteral(" FROM ") + p +
              QStringLiteral(" SEVKTRA WHERE ") + keys.shipmentOrder + QStringLiteral(" IN") + scopedOrderLines +
              QStringLiteral(" )"));
    // The shipment lines of those orders, and the lines that hang on their shipments of kind '1'.
    const QString touchShipments = QStringLiteral(" UPDATE ") + p +
                                   QStringLiteral(" TBLSEVKTRA SET F_YEDEK3 = F_YEDEK3 + 1 WHERE ") +
                                   keys.shipmentOrder + QStringLiteral(" IN");
    Q.Execute(touchShipments + scopedOrderLines);
    // Goes one level further than the statement before it. If line B7-2 of TIP '1' stands on order
    // line A1-3, a shipment line whose SIPNO and SIPKONT read B7-2 is incremented here.
    Q.Execute(touchShipments + QStringLiteral(" ( SELECT ") + keys.shipmentLine + QStringLiteral(" FROM ") + p +
              QStringLiteral(" SEVKTRA WHERE TIP = '1' AND ") + keys.shipmentOrder + QStringLiteral(" IN") +
              scopedOrderLines + QStringLiteral(" )"));
}

} // namespace transfer::stock
