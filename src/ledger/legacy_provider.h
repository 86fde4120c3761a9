// The staging provider of installations without integrated accounting: every line becomes a row of the staging
// table, from which the accounting program later makes vouchers; an earlier posting's rows are superseded.
#pragma once

#include "ledger/ar_provider.h"

namespace ledger {

class TLegacyProvider : public TBaseARProvider {
public:
    TLegacyProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect, const ProviderFlags& Flags);

protected:
    void DoProcessOldRecord(const QString& EntegrefKey) override;
    void DoProcessNewRecord(const QString& SubeKodu) override;
    void DoProcessLogRecord(const QString& SubeKodu, const QString& LogMessage) override;

private:
    QString StagingTable() const;
    // Writes one row through the staging procedure; a failure is LastError (the line's own text first).
    void WriteRow(const Enteg_rec& Row);

    std::unique_ptr<TMuhXQuery> Enteg_Query;
};

} // namespace ledger
