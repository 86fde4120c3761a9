// The accounting-integration provider: it takes the integration lines of one source record and turns them into
// accounting entries (staging rows or vouchers). This header holds what every provider shares: the account data
// and optional foreign connection it is made with, the query it reads and writes through, its line list, its
// public protocol and the staging row's parameter format.
#pragma once

#include "data/query.h"
#include "data/stored_procedure.h"
#include "erp/integration_row.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ledger {

using erp::Enteg_rec;

// The account data a provider works with; the provider keeps its own copy.
struct PackAccountData {
    QString cariheskod;   // customer control account, 35
    QString saticiheskod; // supplier control account, 35
    QString yuvheskod;    // rounding-difference account, 35
    bool SubeliMuh = false;
    std::uint8_t FirmaDovTipi = 0;
    QChar User_Sor; // 'E': voucher headers name the user
    std::int16_t MerkezKodu = 0;
};

// A foreign company database the provider writes instead of the session's.
struct Connect_Rec {
    data::TDataBaseType Db_Type = data::dtMsSQL;
    QString Db_Name;
    QString Db_UserName;
    // A secret: never logged or shown.
    QString Db_Password;
};

// The flags a provider is made with, named (the factories take them in different orders).
struct ProviderFlags {
    // The caller holds the transaction: the provider writes inside it and raises its failures.
    bool InTransaction = false;
    // The staging table is addressed by its own name TBLMUHAGEC in the look-ups.
    bool FromTable = false;
    // The provider's queries log record changes.
    bool WithLog = false;
    // A key matches only itself; otherwise every key that begins with it.
    bool ExactSearchForEnRefKey = false;
};

// A query of the providers: on the session's database, or switched to the foreign connection.
class TMuhXQuery : public data::TXQuery {
public:
    explicit TMuhXQuery(const Connect_Rec* ConnectInfo);
};

using TOnPrintAfterSuccessSave = std::function<void(const QString& MuhFisGuid, int AyKodu, const QString& Fisno)>;

class TBaseARProvider {
public:
    virtual ~TBaseARProvider();
    TBaseARProvider(const TBaseARProvider&) = delete;
    TBaseARProvider& operator=(const TBaseARProvider&) = delete;

    void AddToAccList(const Enteg_rec& AccItem);
    void ClearAccList();
    // The last collected line, null when there is none.
    const Enteg_rec* GetLastAccountRecord() const;
    // Prepares the correction of the key's earlier postings; the lines stay.
    void ProcessOldRecord(const QString& EntegrefKey);
    // Posts the collected lines and drops them; they stay when the provider raises.
    void ProcessNewRecord(const QString& SubeKodu);
    void ProcessLogRecord(const QString& SubeKodu, const QString& LogMessage);

    bool OldRecFound() const { return FOldRecFound; }
    // The text of the failure of the last record posted (empty when it posted); every caller reads it after
    // posting in the provider's own transaction.
    const QString& LastError() const { return FLastError; }
    const Connect_Rec* ConnectInfo() const { return FConnectInfo.get(); }
    void SetConnectInfo(std::unique_ptr<Connect_Rec> Info);
    const QString& XFisNo() const { return FFisNo; }
    int XPrintAyKodu() const { return FPrintAyKodu; }
    int AccCount() const { return static_cast<int>(AccList.size()); }
    const QString& TableName() const { return FTableName; }
    const ProviderFlags& Flags() const { return FFlags; }
    const PackAccountData& AccountData() const { return FAccountData; }
    bool GetGuidByDesc = false;
    bool GetWithoutGuid = false;
    bool ForSecondRec = false;
    bool Gunbaz = false;
    bool MahsupKapatma = false;
    bool CanDoPrint = true;
    bool CanDoPrintInForm() const { return FCanDoPrintInForm; }
    bool ErefKodGetir = false;
    TOnPrintAfterSuccessSave OnPrintAfterSuccessSave;

protected:
    TBaseARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect, const ProviderFlags& Flags);

    virtual void DoProcessOldRecord(const QString& EntegrefKey) = 0;
    virtual void DoProcessNewRecord(const QString& SubeKodu) = 0;
    virtual void DoProcessLogRecord(const QString& SubeKodu, const QString& LogMessage) = 0;

    // The line as it is written: project code by the session's project setting, lone NULs emptied.
    static void NormalizeAccItem(Enteg_rec& Line);
    // The text as a literal, or Null when it is blank.
    static QString QuotedOrNull(const QString& S);
    // Vouchers are printed once saved.
    bool FisBasimAcik();
    // The group identifier of the key's earlier posting in the table, empty when none.
    QString GetGuidOfKey(const QString& Key, const QString& Table);
    static QString NewGuidText();
    // The condition that finds the key's rows in the column, by the provider's exact-search flag.
    QString KeyCondition(const QString& Column, const QString& Key) const;
    // " And Sube_Kodu = " and the session's branch for a branch-scoped key; empty for every other key.
    static QString BranchScopeCondition(const QString& Key);
    // Sets the staging row's procedure and its 46 values on the call.
    void PackMuhagecParams(Enteg_rec Row);
    std::unique_ptr<TMuhXQuery> NewQuery() const;

    // The provider's own transaction around one posting, or nothing inside the caller's. Begin gives false,
    // with LastError set, when none can be begun; Commit commits only what Begin began.
    bool BeginPosting(data::TXQuery& Query);
    void CommitPosting();
    void RollbackPosting();
    // The failure of a posting: its text in LastError, raised again inside the caller's transaction,
    // otherwise the provider's own transaction rolled back.
    void FailPosting(const QString& Text);
    // Clears the last error when a record's posting begins.
    void BeginRecord();

    std::vector<Enteg_rec> AccList;
    bool FOldRecFound = false;
    // ProcessOldRecord began the record that ProcessNewRecord or ProcessLogRecord goes on with.
    bool FOldRecordBegun = false;
    QString FLastError;
    QString FTableName;
    QString FFisNo;
    bool FGuidExist = false;
    QString FSubeKodu;
    data::TZQKCall FZQKCall;
    bool FCanDoPrintInForm = false;
    int FPrintAyKodu = 0;

private:
    ProviderFlags FFlags;
    std::unique_ptr<Connect_Rec> FConnectInfo;
    PackAccountData FAccountData;
    data::DbConnection* FOwnTransaction = nullptr;
};

// Helpers of the providers' postings.
namespace posting {

// The user's amount and currency-amount decimals for the form identifiers; two each when they cannot be had.
struct Decimals {
    int amount = 2;
    int currency = 2;
};
Decimals UserDecimals(int FormA, int FormB);
// The common operation type of a posting: the chosen reference code, else the active window's when the session
// takes it from there (not in module 28 when ExceptModule28).
QString CommonOperationType(bool ExceptModule28);
// The caption of the active window, for a line that does not say where it came from.
QString ActiveWindowCaption();
// Raises warning 2140 when a replaced account is not a working account of the chart.
void CheckReplacedAccount(data::TXQuery& Query, const QString& Account);
// The session's user name and branch value as the rows carry them.
QString UserName();
QString RecordScopeValue();
bool OnMainProductLine();

} // namespace posting

} // namespace ledger
