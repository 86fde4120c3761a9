// The small questions that posting asks of a document: waybill kinds and stored waybill movements, point-of-sale
// slips and integration, the host bridge, workflow mail and the customer posting of a document without amount.
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/document.h"
#include "documents/lines/kind_sets.h"
#include "messaging/workflow.h"

#include <algorithm>
#include <array>

namespace documents {

namespace {

// Answers yes-or-no questions from the document's kind, its header, its parameters and the program
// switches, and changes none of them. One answer comes from a query on the stored movements; the
// others are worked out in memory or passed on to the session and the switches. PostPass uses two
// of them: the bridge question helps choose the database and whether accounts are written, and the
// amount question lets a zero total reach the customer.
const QString Fatura = QStringLiteral("FATURA");

} // namespace

bool TGnlFat::GetIrsaliyeMi() const
{
    using enum TAltFat;
    return KindIn(FAltFat, {afSIrs, afAIrs, afSSIrs, afSAIrs, afSPSIrs, afSPAIrs, afSBirIrs});
}

bool TGnlFat::GetIrsaliyeSaklanmis() const
{
    using enum TAltFat;
    // A kind outside this list, or IrsaliyeParcalama set to 'H', answers false without touching
    // the database.
    if (!KindIn(FAltFat, {afSFat, afAFat, afSIrs, afAIrs, afSSIrs, afSAIrs, afSPSIrs, afSPAIrs}) ||
        Prm.IrsaliyeParcalama == u'H')
        return false;
    QString kindCondition;
    // A waybill looks for movements stored under the matching invoice kind: afSIrs searches with
    // the code of afSFat, afAIrs with that of afAFat.
    if (FAltFat == afSIrs || FAltFat == afAIrs) {
        kindCondition =
            QStringLiteral("Sthar_FtIrSip = ") + core::Trnk(QString(AltFatKodu(FAltFat == afSIrs ? afSFat : afAFat)));
    } else {
        // An afSFat invoice accepts movements marked A or E, an afAFat invoice B or F. The
        // parentheses keep the "or" from escaping the number, customer and branch conditions
        // joined with "and".
        const bool sales = FAltFat == afSFat;
        kindCondition = QStringLiteral("(Sthar_FtIrSip = ") + core::Trnk(QString::fromLatin1(sales ? "A" : "B")) +
                        QStringLiteral(" or Sthar_FtIrSip = ") + core::Trnk(QString::fromLatin1(sales ? "E" : "F")) +
                        QStringLiteral(" )");
    }
    data::TXQuery q;
    // The document's own number is sought in Irsaliye_No, so the rows found belong to other
    // records that name it as their waybill. Customer and branch must match too, as the number
    // alone could recur elsewhere.
    q.RecSQL(core::Sql(R"(Select Fisno From Sthar{nolock}Where Irsaliye_No = {number}
and {kind}
And Sthar_Aciklama = {customer}
And sube_kodu = {branch})",
                       {{"nolock", data::NoLockHint()},
                        {"number", core::Trnk(Ust.FatIrs_No)},
                        {"kind", kindCondition},
                        {"customer", core::Trnk(Ust.Cari.Kod)},
                        {"branch", QString::number(Ust.Sube)}}));
    return !q.Eof();
}

// Tests the slip type against a fixed list and stores nothing. The comparison is exact, so a
// lower-case or padded name gives false.
bool TGnlFat::SetOKCFisTip(const QString& FisTip)
{
    static const std::array<QString, 10> types{
        QStringLiteral("AVANS"),           QStringLiteral("YEMEK_FIS"),
        QStringLiteral("E-FATURA"),        QStringLiteral("E-FATURA_IRSALIYE"),
        QStringLiteral("E-ARSIV"),         QStringLiteral("E-ARSIV_IRSALIYE"),
        QStringLiteral("FATURA"),          QStringLiteral("OTOPARK"),
        QStringLiteral("FATURA_TAHSILAT"), QStringLiteral("FATURA_TAHSILAT_KOMISYONLU")};
    return std::find(types.begin(), types.end(), FisTip) != types.end();
}

bool TGnlFat::KopruYokMu()
{
    return !core::BridgeGlobalVarMi();
}

bool TGnlFat::OkcEntegrasyonDisi() const
{
    // All five conditions must hold for a document to count as inside the integration. An afSFat
    // invoice with every setting right is still outside when EFaturaCarisi holds.
    const bool inside = core::PrgParamBool(QStringLiteral("MAGAZA"), QStringLiteral("YAZARKASA")) &&
                        !Flagler.Has(TFlag::fgPosFisi) && !EFaturaCarisi() && Prm.EARSIVUYGULANSIN == u'E' &&
                        FAltFat == TAltFat::afSFat;
    return !inside;
}

bool TGnlFat::WorkflowMailGonderilsin() const
{
    const core::TBasisClass* session = core::CurrentSession();
    // Without a session or a workplace there is no approval to wait for, so the mail goes out.
    if (!session || !session->WorkPlaceVarMi())
        return true;
    // A header with no approval letter yet is treated as 'A'.
    const QChar onayTipi = Ust.OnayTipi.isNull() ? QChar(u'A') : Ust.OnayTipi;
    // The session's approval letter is the approved one; a document in another state asks the switch.
    if (QString(onayTipi) != messaging::ApprovedLetter)
        return core::PrgParamBool(Fatura, QStringLiteral("WORKFLOWMAIL"));
    return true;
}

bool TGnlFat::CariyeIslenecekMi() const
{
    // A negative total counts as an amount; just an exact zero needs the TUTARSIZCAHAR switch.
    return Ust.GenelToplam != 0 || core::PrgParamBool(Fatura, QStringLiteral("TUTARSIZCAHAR"));
}

} // namespace documents
