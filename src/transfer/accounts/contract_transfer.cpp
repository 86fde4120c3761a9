#include "transfer/accounts/contract_transfer.h"

#include "transfer/base/column_list.h"
#include "transfer/base/company_context.h"
#include "transfer/base/field_copy.h"
#include "transfer/base/redenomination.h"
#include "transfer/base/sql_fragments.h"
#include "transfer/base/work_rows.h"

#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "costing/contract_amount.h"
#include "data/query.h"

#include <set>
#include <vector>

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
    std::set<qint64> inTarget;
    {
        data::TXQuery numbers;
        target_.TargetQAyarla(numbers);
        numbers.RecSQL(QStringLiteral("SELECT BAGLANTINO FROM TBLBAGLANTI"));
        for (numbers.First(); !numbers.Eof(); numbers.Next())
            inTarget.insert(numbers.Fields(0).AsInteger());
    }

    data::TXQuery sourceQ;
    sourceQ.RecSQL(QStringLiteral("SELECT * FROM TBLBAGLANTI Where Status <> 'K' OR Status IS NULL"));
    data::TXQuery amountQ;
    // The contracts that the target lacks, with their amounts, go in together after the loop.
    std::vector<Contract> added;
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
        if (!inTarget.contains(number) && WorkRows::Available()) {
            added.push_back({number, used.AsVariant(), amount.AsVariant()});
            sourceQ.Cancel();
            continue;
        }
        targetQ.RecSQL(QStringLiteral("Select * From TBLBAGLANTI Where BAGLANTINO = ") + QString::number(number));
        FieldCopy(sourceQ, targetQ, true, targetQ.Eof(), errorLog_);
        sourceQ.Cancel();
    }
    if (!added.empty() && !AddTogether(targetQ, added))
        AddOneByOne(targetQ, added);
}

bool ContractTransfer::AddTogether(data::TXQuery& targetQ, const std::vector<Contract>& added)
{
    const WorkRows::Columns columns{{QStringLiteral("BAGLANTINO"), QStringLiteral("INT")},
                                    {QStringLiteral("PALSOKAP"), QStringLiteral("DECIMAL(28,8)")},
                                    {QStringLiteral("TUTAR"), QStringLiteral("DECIMAL(28,8)")}};
    data::TXQuery work;
    target_.TargetQAyarla(work);
    WorkRows amounts(work, QStringLiteral("PALSO_BAGLANTI"), columns);
    // Every column of the contract but those the loop worked out, which come from the work table.
    const auto defaults = DefaultsForNulls(QStringLiteral("TBLBAGLANTI"));
    QStringList names;
    QStringList selected;
    for (int i = 0; i < targetQ.FieldCount(); ++i) {
        const QString name = targetQ.Fields(i).FieldName().toUpper();
        names << name;
        if (name == QLatin1String("PALSOKAP") || name == QLatin1String("TUTAR"))
            selected << QStringLiteral("A.") + name;
        else if (defaults.contains(name))
            selected << Sql("COALESCE(B.{name}, {default}) {name}", {{"name", name}, {"default", defaults[name]}});
        else
            selected << QStringLiteral("B.") + name;
    }
    return WriteAllOrNone(work, [&] {
        for (const Contract& contract : added)
            amounts.Add({platform::Variant(contract.number), contract.used, contract.amount});
        amounts.Flush();
        // The statement runs on the target's connection, which names the source's contracts across.
        targetQ.PostFrom(Sql("(SELECT {columns} FROM {contracts} B INNER JOIN {amounts} A ON A.BAGLANTINO = "
                             "B.BAGLANTINO) BAGLANTI",
                             {{"columns", selected.join(QStringLiteral(", "))},
                              {"contracts", core::CrossDBTableName(AktifSirket(false), QStringLiteral("TBLBAGLANTI"))},
                              {"amounts", amounts.Name()}}),
                         names);
    });
}

void ContractTransfer::AddOneByOne(data::TXQuery& targetQ, const std::vector<Contract>& added)
{
    targetQ.RecSQL(QStringLiteral("Select * From TBLBAGLANTI WHERE 1=2"));
    data::TXQuery sourceQ;
    for (const Contract& contract : added) {
        sourceQ.RecSQL(QStringLiteral("SELECT * FROM TBLBAGLANTI WHERE BAGLANTINO = ") +
                       QString::number(contract.number));
        if (sourceQ.Eof())
            continue;
        sourceQ.FieldByName(QStringLiteral("PALSOKAP")).SetAsVariant(contract.used);
        sourceQ.FieldByName(QStringLiteral("TUTAR")).SetAsVariant(contract.amount);
        FieldCopy(sourceQ, targetQ, true, true, errorLog_);
        sourceQ.Cancel();
    }
}

} // namespace transfer::accounts
