// The offline provider of integrated accounting: it writes staging rows with the integrated rules, correcting a
// key posted before by reverse rows or by superseding its rows, and keeps a log record for the next posting.
#pragma once

#include "ledger/integrated_provider.h"

#include <QStringList>

namespace ledger {

class TOfflineARProvider : public TQelmarARProvider {
public:
    TOfflineARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect,
                       const ProviderFlags& Flags);

protected:
    void DoProcessLogRecord(const QString& SubeKodu, const QString& LogMessage) override;
    void ReverseOldRecord(const QString& EntegrefKey) override;
    void ReplaceOldRecord(const QString& EntegrefKey) override;
    void PostNewRecord(const QString& SubeKodu) override;

private:
    void WriteStagingRow(Enteg_rec Line);
    int MaxIslemSiraNo(const QString& Guid);
    // The update that supersedes the key's live rows, for the next posting.
    QString SupersedeStatement(const QString& Key, const QString& When) const;
    QString Condition(const QString& Key) const;
    void EndPosting();

    std::vector<Enteg_rec> OldList;
    QString LogSqlStr;
    QStringList OldItemSQLList;
    QString fTempSubeKodu;
    QString ARGuid;
};

} // namespace ledger
