#include "transfer/accounts/contract_transfer.h"

#include "transfer/base/company_context.h"
#include "transfer/base/field_copy.h"
#include "transfer/base/redenomination.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "costing/contract_amount.h"
#include "data/query.h"

namespace transfer::accounts {

namespace {

constexpr core::Message CopyingContract{core::Module::Palso, 348};

// A closed contract stays behind.
const QString Closed = QStringLiteral("K");

// Contracts of this kind (or of none) are used by outgoing movements, the others by incoming ones.
QChar Direction(const QString& kind)
{
    return kind.isEmpty() || kind.front() == QLatin1Char('A') ? QLatin1Char('C') : QLatin1Char('G');
}

} // namespace

ContractTransfer::ContractTransfer(platform::TDateTime baseDate, const TargetCompany& target, Progress progress,
                                   ErrorLog errorLog)
    : baseDate_(baseDate), target_(target), progress_(std::move(progress)), errorLog_(std::move(errorLog))
{
}

void ContractTransfer::Run()
{
    data::TXQuery targetQ;
    target_.TargetQAyarla(targetQ);
    targetQ.SetTableName(QStringLiteral("TBLBAGLANTI"));
    targetQ.SetMasterFields(QStringLiteral("BAGLANTINO"));
    targetQ.RecSQL(QStringLiteral("Select * From TBLBAGLANTI WHERE 1=2"));

    data::TXQuery sourceQ;
    sourceQ.RecSQL(QStringLiteral("SELECT * FROM TBLBAGLANTI Where Status <> 'K' OR Status IS NULL"));
    data::TXQuery amountQ;
    for (sourceQ.First(); !sourceQ.Eof(); sourceQ.Next()) {
        const qint64 number = sourceQ.FieldByName(QStringLiteral("BAGLANTINO")).AsInteger();
        if (progress_)
            progress_(core::MesajGetir(CopyingContract) + QString::number(number));
        const double open =
            costing::BaglantiKalanTutar(amountQ, Direction(sourceQ.FieldByName(QStringLiteral("TIPI")).AsString()),
                                        static_cast<int>(number), nullptr, false, true, baseDate_);
        auto& amount = sourceQ.FieldByName(QStringLiteral("TUTAR"));
        auto& used = sourceQ.FieldByName(QStringLiteral("PALSOKAP"));
        used.SetAsFloat(amount.AsFloat() - open);
        if (RedenominationOn()) {
            used.SetAsFloat(core::Yuvarla(2, used.AsFloat() / YTLBolen()));
            amount.SetAsFloat(core::Yuvarla(2, amount.AsFloat() / YTLBolen()));
        }
        targetQ.RecSQL(QStringLiteral("Select * From TBLBAGLANTI Where BAGLANTINO = ") + QString::number(number));
        FieldCopy(sourceQ, targetQ, true, targetQ.Eof(), errorLog_);
        sourceQ.Cancel();
    }
}

} // namespace transfer::accounts
