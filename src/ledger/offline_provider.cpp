#include "ledger/offline_provider.h"

#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "ledger/integration_helpers.h"

namespace ledger {

namespace {

constexpr int StagingForm = 13;
constexpr int StagingFormPart = 1;
constexpr int RecordKindNew = 1;
constexpr int RecordKindCorrection = 2;
constexpr int RecordKindReplacement = 4;
constexpr int RecordKindLog = 5;
constexpr int MessageLength = 50;

const QString LiveKinds = QStringLiteral(" and ((kayittipi=1) or (kayittipi=2) or (kayittipi=5))");

// The signed staging amount that reverses a voucher line of the kind.
double ReversalAmount(const QString& kind, bool debit, double amount)
{
    if (kind == QLatin1String("KA") || kind == QLatin1String("CB") || kind == QLatin1String("SB"))
        return debit ? amount : -amount;
    if (kind == QLatin1String("KB") || kind == QLatin1String("CA") || kind == QLatin1String("SA") ||
        kind == QLatin1String("DD"))
        return debit ? -amount : amount;
    return 0;
}

std::int16_t SessionUser()
{
    const auto* session = core::CurrentSession();
    return session ? static_cast<std::int16_t>(session->Vorelk_User()) : 0;
}

} // namespace

TOfflineARProvider::TOfflineARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect,
                                       const ProviderFlags& Flags)
    : TQelmarARProvider(AccData, std::move(Connect), Flags)
{
    FTableName = QStringLiteral("MUHAGEC");
    fProcessOld = false;
    ReadCurrencyAccountingSettings();
}

QString TOfflineARProvider::Condition(const QString& Key) const
{
    return QStringLiteral(" Where ") + KeyCondition(QStringLiteral("EntegRefKey"), Key);
}

QString TOfflineARProvider::SupersedeStatement(const QString& Key, const QString& When) const
{
    return core::Sql("UPDATE MUHAGEC  Set KayitTipi =3, DUZELTMETARIHI = {when} ,DUZELTMEYAPANKUL = {user}"
                     "{condition} And (KayitTipi In(1,2,5) ){branch}",
                     {{"when", When},
                      {"user", core::Trnk(posting::UserName())},
                      {"condition", Condition(Key)},
                      {"branch", BranchScopeCondition(Key)}});
}

void TOfflineARProvider::ReverseOldRecord(const QString& EntegrefKey)
{
    IsInverse = true;
    fProcessOld = false;
    Enteg_rec templateLine;
    EntegRecHazirla(templateLine);
    const QString condition = Condition(EntegrefKey);
    const QString branch = BranchScopeCondition(EntegrefKey);
    if (Work->RecSQL(QStringLiteral("select guid from MUHAGEC") + condition + LiveKinds + branch,
                     QStringLiteral("tblmuhagec"), condition + LiveKinds + branch)) {
        FOldRecFound = true;
        fProcessOld = true;
        OldItemSQLList << SupersedeStatement(EntegrefKey, core::DBDateLiteral(true, platform::TDateTime::Now()));
    }
    Work->RecSQL(core::Sql("Select * from muhfis {condition} and islemsirano=(select max(islemsirano) from muhfis"
                           "{condition}) and kayitsekli={direct} ORDER BY AY_KODU, FISNO, SIRA",
                           {{"condition", condition}, {"direct", core::Trnk(QStringLiteral("D"))}}));
    for (; !Work->Eof(); Work->Next()) {
        auto in = [&](const char* name) -> const data::TXField& { return Work->FieldByName(QLatin1String(name)); };
        FOldRecFound = true;
        fProcessOld = true;
        Enteg_rec row = templateLine;
        row.MGecDK = in("MGECDK").AsString();
        row.GUID = in("GUID").AsString();
        row.KayitSekli = QLatin1Char('T');
        row.IslemSiraNo = static_cast<std::int32_t>(in("ISLEMSIRANO").AsInteger()) + 1;
        row.Ks_Kod = QStringLiteral("00");
        row.Kull_Id = SessionUser();
        row.Tarih = in("TARIH").AsDateTime();
        row.Kod = in("HES_KOD").AsString();
        row.Aciklama = in("ACIKLAMA").AsString();
        row.Miktar = in("MIKTAR").AsFloat();
        row.Tutar = ReversalAmount(row.MGecDK, in("BA").AsString() == QLatin1String("1"), in("TUTAR").AsFloat());
        row.EvrakTarihi = in("EVRAKTARIHI").AsDateTime();
        row.EntegrefKey = EntegrefKey;
        row.KayitTipi = RecordKindCorrection;
        row.Doviz_Tipi = static_cast<std::uint8_t>(in("DOVIZTIP").AsInteger());
        row.DovTut = in("DOVIZTUT").AsFloat();
        const QString update = in("UPDATEKODU").AsString();
        const QString method = in("YONTEM").AsString();
        if (!update.isEmpty())
            row.Update_kodu = update.front();
        if (!method.isEmpty())
            row.yontem = method.front();
        row.proje_kodu = in("PROJE_KODU").AsString();
        OldList.push_back(row);
    }
}

void TOfflineARProvider::ReplaceOldRecord(const QString& EntegrefKey)
{
    fProcessOld = false;
    IsInverse = false;
    const QString condition = Condition(EntegrefKey);
    const QString branch = BranchScopeCondition(EntegrefKey);
    if (Work->RecSQL(QStringLiteral("select guid from muhagec") + condition + LiveKinds + branch,
                     QStringLiteral("tblmuhagec"), condition + LiveKinds + branch)) {
        FOldRecFound = true;
        fProcessOld = true;
        OldItemSQLList << SupersedeStatement(EntegrefKey, core::DBDateLiteral(false, platform::TDateTime::Today()));
        return;
    }
    if (!Work->RecSQL(QStringLiteral("Select fisno,aciklama,entegrefkey from muhfis") + condition))
        return;
    FOldRecFound = true;
    fProcessOld = true;
    Enteg_rec row;
    EntegRecHazirla(row);
    row.KayitTipi = RecordKindLog;
    row.MGecDK = QStringLiteral("DD");
    row.Ks_Kod = QStringLiteral("00");
    row.Tarih = platform::TDateTime::Today();
    row.EvrakTarihi = row.Tarih;
    row.Aciklama = (Work->FieldByName(QStringLiteral("FISNO")).AsString() + QStringLiteral(" / ") +
                    Work->FieldByName(QStringLiteral("ACIKLAMA")).AsString())
                       .left(MessageLength);
    row.EntegrefKey = Work->FieldByName(QStringLiteral("ENTEGREFKEY")).AsString();
    row.Kull_Id = SessionUser();
    OldList.push_back(row);
    ARGuid = GetGuidOfKey(row.EntegrefKey, QStringLiteral("MUHFIS"));
}

void TOfflineARProvider::DoProcessLogRecord(const QString& SubeKodu, const QString& LogMessage)
{
    ProcessLog = true;
    if (LogMessage.isEmpty())
        return;
    const auto* session = core::CurrentSession();
    const platform::TDateTime today = platform::TDateTime::Today();
    const QString values =
        QStringList{
            QString::number(SubeKodu.trimmed().toInt()),
            core::Trnk(QStringLiteral("DD")),
            core::Trnk(QStringLiteral("00")),
            core::DBDateLiteral(false, today),
            core::Trnk(LogMessage.left(MessageLength)),
            QString::number(SessionUser()),
            core::DBDateLiteral(false, today),
            core::Trnk(QString()),
            QString::number(RecordKindLog),
            core::Trnk((session ? session->Vorelk_Menu_Baslik() : QString()).left(30)),
            core::Trnk(QStringLiteral("E")),
            core::DBDateLiteral(true, platform::TDateTime::Now()),
            core::Trnk(posting::UserName()),
            core::Trnk(QString()),
            QStringLiteral("0"),
        }
            .join(QLatin1Char(','));
    LogSqlStr =
        QStringLiteral("INSERT INTO MUHAGEC (sube_kodu, MGECDK, KS_KOD, TARIH, ACIKLAMA, KULL_ID, EVRAKTARIHI, "
                       "ENTEGREFKEY, KAYITTIPI, MODULCHOICE, YONTEM, KAYITTARIHI,KAYITYAPANKUL,ONAYTIPI,ONAYNUM) "
                       "VALUES (") +
        values + QLatin1Char(')');
}

void TOfflineARProvider::WriteStagingRow(Enteg_rec Line)
{
    NormalizeAccItem(Line);
    Line.Sube_Kodu = (ConnectInfo() ? fTempSubeKodu : posting::RecordScopeValue()).left(10);
    PackMuhagecParams(Line);
    FZQKCall.Run();
}

int TOfflineARProvider::MaxIslemSiraNo(const QString& Guid)
{
    Work->RecSQL(QStringLiteral("SELECT MAX(ISLEMSIRANO)  FROM MUHAGEC WHERE GUID=") + core::Trnk(Guid));
    return Work->Eof() || Work->Fields(0).IsNull() ? 0 : static_cast<int>(Work->Fields(0).AsInteger());
}

void TOfflineARProvider::EndPosting()
{
    OldItemSQLList.clear();
    LogSqlStr.clear();
    ARGuid.clear();
    OldList.clear();
    fProcessOld = false;
}

void TOfflineARProvider::PostNewRecord(const QString& SubeKodu)
{
    fTempSubeKodu = SubeKodu;
    FSubeKodu = SubeKodu;
    if (!BeginPosting(*Work)) {
        EndPosting();
        return;
    }
    try {
        if (ProcessLog && !LogSqlStr.isEmpty()) {
            Work->Execute(LogSqlStr);
        } else {
            if (OldProcessingActive()) {
                for (const QString& statement : OldItemSQLList)
                    Work->Execute(statement);
                for (Enteg_rec row : OldList) {
                    if (FOldRecFound) {
                        WriteStagingRow(row);
                    } else if (AccList.empty()) {
                        row.KayitTipi = RecordKindLog;
                        WriteStagingRow(row);
                    }
                }
            }
            const posting::Decimals decimals = posting::UserDecimals(StagingForm, StagingFormPart);
            const bool mainLine = posting::OnMainProductLine();
            int sequence = 0;
            bool groupHasStagingRow = false;
            for (std::size_t i = 0; i < AccList.size(); ++i) {
                Enteg_rec line = AccList[i];
                if (i == 0) {
                    if (ARGuid.isEmpty())
                        ARGuid = GetGuidOfKey(line.EntegrefKey, QStringLiteral("MUHAGEC"));
                    if (ARGuid.isEmpty())
                        ARGuid = NewGuidText();
                    groupHasStagingRow = Work->RecSQL(QStringLiteral("Select Entegrefkey From Muhagec Where GUID=") +
                                                      core::Trnk(ARGuid));
                }
                sequence = MaxIslemSiraNo(ARGuid);
                if (line.KayitTipi == RecordKindLog) {
                    NormalizeAccItem(line);
                    WriteStagingRow(line);
                    continue;
                }
                if (line.Tutar == 0 && line.DovTut == 0)
                    continue;
                if (mainLine) {
                    line.Tutar = core::Yuvarla(static_cast<std::int16_t>(decimals.amount), line.Tutar);
                    line.DovTut = core::Yuvarla(static_cast<std::int16_t>(decimals.currency), line.DovTut);
                }
                line.RefKod = posting::CommonOperationType(false);
                QString account;
                IslTipBazHesKodu(line.Kod, line.RefKod, account);
                if (account != line.Kod) {
                    posting::CheckReplacedAccount(*Work, account);
                    line.Kod = account;
                }
                line.GUID = ARGuid;
                line.IslemSiraNo = sequence;
                line.KayitSekli = QLatin1Char('D');
                const bool voucherLine = Work->RecSQL(
                    QStringLiteral("Select Guid From MuhFis ") +
                    (FGuidExist ? QStringLiteral(" Where GUID=") + core::Trnk(ARGuid) : Condition(line.EntegrefKey)));
                const int cameAs = line.KayitTipi;
                if (voucherLine)
                    line.KayitTipi = IsInverse ? RecordKindCorrection : RecordKindReplacement;
                else if (OldProcessingActive())
                    line.KayitTipi = IsInverse || groupHasStagingRow || (cameAs == RecordKindCorrection && FOldRecFound)
                                         ? RecordKindCorrection
                                         : RecordKindReplacement;
                else
                    line.KayitTipi = RecordKindNew;
                NormalizeAccItem(line);
                WriteStagingRow(line);
            }
        }
    } catch (const platform::Exception& error) {
        EndPosting();
        FailPosting(error.Message());
        return;
    }
    EndPosting();
    CommitPosting();
}

} // namespace ledger
