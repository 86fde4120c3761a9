#include "ledger/legacy_provider.h"

#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/connection.h"
#include "ledger/integration_helpers.h"

namespace ledger {

namespace {

// The staging form of the user's decimal counts.
constexpr int StagingForm = 13;
constexpr int StagingFormPart = 1;
constexpr int RecordKindSuperseded = 3;
constexpr int RecordKindLog = 5;
constexpr int MessageLength = 50;

const QString LiveKinds = QStringLiteral(" and ((kayittipi=1) or (kayittipi=2) or (kayittipi=5))");

} // namespace

TLegacyProvider::TLegacyProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect,
                                 const ProviderFlags& Flags)
    : TBaseARProvider(AccData, std::move(Connect), Flags), Enteg_Query(NewQuery())
{
    FTableName = QStringLiteral("MUHAGEC");
}

QString TLegacyProvider::StagingTable() const
{
    return Flags().FromTable ? QStringLiteral("TBLMUHAGEC") : QStringLiteral("MUHAGEC");
}

void TLegacyProvider::DoProcessOldRecord(const QString& EntegrefKey)
{
    const QString table = StagingTable();
    FOldRecFound = false;
    Enteg_Query->SetIsItWorkPlace(true);
    Enteg_Query->SetLog(Flags().WithLog);
    const QString condition = QStringLiteral(" Where ") + KeyCondition(QStringLiteral("EntegRefKey"), EntegrefKey);
    const QString branch = BranchScopeCondition(EntegrefKey);
    try {
        if (!Enteg_Query->RecSQL(QStringLiteral("select entegrefkey from ") + table + condition + LiveKinds + branch,
                                 QStringLiteral("tblmuhagec"), condition + LiveKinds + branch))
            return;
        FOldRecFound = true;
        // An unscoped key's earlier rows stay live when a second record of it is posted beside the first.
        if (branch.isEmpty() && ForSecondRec)
            return;
        Enteg_Query->Execute(
            core::Sql("update {table} Set KayitTipi = {superseded}, DUZELTMETARIHI = {now} ,DUZELTMEYAPANKUL = {user}"
                      "{condition} And (KayitTipi In(1,2,5) ){branch}",
                      {{"table", table},
                       {"superseded", QString::number(RecordKindSuperseded)},
                       {"now", core::DBDateLiteral(true, platform::TDateTime::Now())},
                       {"user", core::Trnk(posting::UserName())},
                       {"condition", condition},
                       {"branch", branch}}));
    } catch (const core::EVorelkWarning&) {
        throw;
    } catch (const platform::Exception& error) {
        FLastError = error.Message();
        core::RaiseWarning(FLastError);
    }
}

void TLegacyProvider::WriteRow(const Enteg_rec& Row)
{
    try {
        PackMuhagecParams(Row);
        FZQKCall.Run();
    } catch (const platform::Exception& error) {
        core::RaiseWarning(Row.CustomErrorDesc.isEmpty() ? error.Message() : Row.CustomErrorDesc);
    }
}

void TLegacyProvider::DoProcessNewRecord(const QString& SubeKodu)
{
    if (AccList.empty())
        return;
    FSubeKodu = SubeKodu;
    if (!BeginPosting(*Enteg_Query))
        return;
    const posting::Decimals decimals = posting::UserDecimals(StagingForm, StagingFormPart);
    const bool mainLine = posting::OnMainProductLine();
    const auto* session = core::CurrentSession();
    try {
        for (Enteg_rec line : AccList) {
            if (line.Sube_Kodu.isEmpty())
                line.Sube_Kodu = SubeKodu.left(10);
            if (line.KayitTipi != RecordKindLog && line.Tutar == 0 && line.DovTut == 0)
                continue;
            if (mainLine) {
                line.Tutar = core::Yuvarla(static_cast<std::int16_t>(decimals.amount), line.Tutar);
                line.DovTut = core::Yuvarla(static_cast<std::int16_t>(decimals.currency), line.DovTut);
            }
            if (!(line.MGecDK == QLatin1String("DD") && !line.RefKod.isEmpty()))
                line.RefKod = posting::CommonOperationType(true);
            QString account;
            IslTipBazHesKodu(line.Kod, line.RefKod, account);
            const bool replaced = account != line.Kod;
            line.Kod = account;
            if (line.modulchoice.isEmpty())
                line.modulchoice = posting::ActiveWindowCaption();
            if (replaced)
                posting::CheckReplacedAccount(*Enteg_Query, line.Kod);
            if (session && session->VorelkPrg() == core::TVorelkProgram::npPersonel) {
                line.Belge_Tipi = QStringLiteral("Ücret Bordrosu İcmali");
                line.Belge_No.clear();
                line.Odeme_Turu.clear();
                line.Belge_Tarih = platform::TDateTime(2.0);
            }
            WriteRow(line);
        }
    } catch (const platform::Exception& error) {
        FailPosting(error.Message());
        return;
    }
    CommitPosting();
}

void TLegacyProvider::DoProcessLogRecord(const QString& SubeKodu, const QString& LogMessage)
{
    if (AccList.empty())
        return;
    FSubeKodu = SubeKodu;
    // Inside a transaction that someone else holds the rows join it, and only its owner commits.
    if (!Enteg_Query->Connection())
        Enteg_Query->OpenForTestConnection();
    const data::DbConnection* connection = Enteg_Query->Connection();
    const bool joined = !Flags().InTransaction && connection && connection->InTransaction();
    if (!joined && !BeginPosting(*Enteg_Query))
        return;
    try {
        for (Enteg_rec line : AccList) {
            if (line.Sube_Kodu.isEmpty())
                line.Sube_Kodu = SubeKodu.left(10);
            line.KayitTipi = RecordKindLog;
            line.Aciklama = LogMessage.left(MessageLength);
            line.MGecDK = QStringLiteral("DD");
            line.Ks_Kod = QStringLiteral("00");
            line.yontem = QLatin1Char('E');
            line.Tarih = platform::TDateTime::Today();
            WriteRow(line);
        }
    } catch (const platform::Exception& error) {
        if (joined) {
            FLastError = error.Message();
            core::RaiseWarning(FLastError);
        }
        FailPosting(error.Message());
        return;
    }
    CommitPosting();
}

} // namespace ledger
