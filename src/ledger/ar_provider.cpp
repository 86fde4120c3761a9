/*
 * Drives the posting of accounting lines: callers collect lines in AccList, run the Process
 * methods, and each line is packed into the parameters of the stored procedure ZQK_MUHAGEC_DBOP.
 * The Process methods wrap the DoProcess steps with the handling of FLastError and AccList that
 * they share. A correction of old postings runs before the new posting of the same record, because
 * FOldRecordBegun carries the error text from one to the other. FOwnTransaction is set only while
 * the provider holds a transaction it began itself, and commit and rollback act on nothing else.
 * The posting functions at the end read session and window settings and fall back to a default
 * when there is none.
 */
#include "ledger/ar_provider.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/connection.h"
#include "data/query_text.h"
#include "data/transactions.h"
#include "forms/accounting_integration.h"
#include "forms/basis_form.h"
#include "ledger/form_integration.h"
#include "ledger/integration_helpers.h"
#include "platform/text_format.h"

#include <QUuid>
#include <QWidget>

namespace ledger {

namespace {

constexpr core::Message NoTransaction{core::Module::Fatura, 1546};
constexpr core::Message AccountNotInChart{core::Module::Vorelk, 2140};

// GetGuidOfKey cuts the searched key to this length and PackMuhagecParams the stored one; the two
// must stay equal, or a longer key would no longer be found.
constexpr int KeyLength = 50;
constexpr int UserNameLength = 12;
constexpr int CaptionLength = 30;
// Day value of 1 January 1900: a document date counts only when it is later.
constexpr double NoDocumentDate = 2.0;
const QString PayrollProjectCode = QStringLiteral("99999999");

// A null character must become an empty text here, since QString(QChar()) would be a text of
// length one holding a NUL.
QString Chr(QChar value)
{
    return value.isNull() ? QString() : QString(value);
}

// The first character tells the kind of a packed parameter: "$" before a text, "#" before a
// number, so Text("AB") gives "$AB" and Number(7) gives "#7".
QString Text(const QString& value)
{
    return QLatin1Char('$') + value;
}

QString Number(qint64 value)
{
    return QLatin1Char('#') + QString::number(value);
}

QString Amount(double value)
{
    return QLatin1Char('#') + core::DBFloatStr(value);
}

// A text field that holds a single NUL was never filled.
void EmptyIfNul(QString& value)
{
    if (value.size() == 1 && value.front().isNull())
        value.clear();
}

void BlankIfNul(QChar& value)
{
    if (value.isNull())
        value = QLatin1Char(' ');
}

} // namespace

// Without connect info no login is switched and the query stays on the one its base class set up.
TMuhXQuery::TMuhXQuery(const Connect_Rec* ConnectInfo)
{
    if (ConnectInfo)
        SwitchMultiLogin(data::npProf, ConnectInfo->Db_Type, ConnectInfo->Db_Name, ConnectInfo->Db_UserName,
                         ConnectInfo->Db_Password);
}

TBaseARProvider::TBaseARProvider(const PackAccountData& AccData, std::unique_ptr<Connect_Rec> Connect,
                                 const ProviderFlags& Flags)
    : FFlags(Flags), FAccountData(AccData)
{
    // The account codes are held to 35 characters, the same cut PackMuhagecParams makes on Kod.
    FAccountData.cariheskod = FAccountData.cariheskod.left(35);
    FAccountData.saticiheskod = FAccountData.saticiheskod.left(35);
    FAccountData.yuvheskod = FAccountData.yuvheskod.left(35);
    SetConnectInfo(std::move(Connect));
}

TBaseARProvider::~TBaseARProvider()
{
    // A provider freed in the middle of a posting leaves nothing of it behind.
    RollbackPosting();
}

// Takes ownership of Info and copies the login into FZQKCall, so that the procedure call and the
// queries of NewQuery reach the same database. A null Info returns before the copy and leaves the
// fields of FZQKCall as they are.
void TBaseARProvider::SetConnectInfo(std::unique_ptr<Connect_Rec> Info)
{
    FConnectInfo = std::move(Info);
    if (!FConnectInfo)
        return;
    FZQKCall.VorelkProgram = data::npProf;
    FZQKCall.DataBaseType = FConnectInfo->Db_Type;
    FZQKCall.DatabaseName = FConnectInfo->Db_Name;
    FZQKCall.UserName = FConnectInfo->Db_UserName;
    FZQKCall.PassWord = FConnectInfo->Db_Password;
    FZQKCall.DefaultDataBase = false;
}

void TBaseARProvider::AddToAccList(const Enteg_rec& AccItem)
{
    AccList.push_back(AccItem);
}

void TBaseARProvider::ClearAccList()
{
    AccList.clear();
}

// Null when no line was added. The pointer refers to the list's own element, so it must not be
// kept past ClearAccList, which ProcessNewRecord and ProcessLogRecord also call.
const Enteg_rec* TBaseARProvider::GetLastAccountRecord() const
{
    return AccList.empty() ? nullptr : &AccList.back();
}

void TBaseARProvider::ProcessOldRecord(const QString& EntegrefKey)
{
    BeginRecord();
    // Set after BeginRecord, which resets it: the ProcessNewRecord that follows then sees it and
    // keeps an error the correction left in FLastError. AccList is not cleared here, so its lines
    // are still there for that call.
    FOldRecordBegun = true;
    DoProcessOldRecord(EntegrefKey);
}

void TBaseARProvider::ProcessNewRecord(const QString& SubeKodu)
{
    BeginRecord();
    DoProcessNewRecord(SubeKodu);
    ClearAccList();
}

void TBaseARProvider::ProcessLogRecord(const QString& SubeKodu, const QString& LogMessage)
{
    BeginRecord();
    DoProcessLogRecord(SubeKodu, LogMessage);
    ClearAccList();
}

void TBaseARProvider::BeginRecord()
{
    // A record's posting begins with its earlier postings' correction, when it has one; the error of the record
    // posted before is not this one's.
    if (!FOldRecordBegun)
        FLastError.clear();
    FOldRecordBegun = false;
}

void TBaseARProvider::NormalizeAccItem(Enteg_rec& Line)
{
    const auto* session = core::CurrentSession();
    const bool payroll = session && session->VorelkPrg() == core::TVorelkProgram::npPersonel;
    const bool projects = session && session->Proje_Uygulamasi() == QLatin1Char('E');
    // With projects switched off a code survives only in the payroll program and only as 99999999;
    // "P01" is cleared there, and 99999999 is cleared in any other program. With projects on, just
    // blank codes are cleared.
    if (Line.proje_kodu.trimmed().isEmpty() || (!projects && !(payroll && Line.proje_kodu == PayrollProjectCode)))
        Line.proje_kodu.clear();
    for (QString* text : {&Line.MGecDK, &Line.modulchoice, &Line.Ks_Kod, &Line.Kod, &Line.yedek, &Line.Aciklama,
                          &Line.proje_kodu, &Line.MuhRefKod, &Line.yedek1, &Line.RefKod, &Line.EntegrefKey, &Line.GUID})
        EmptyIfNul(*text);
    // These flags pass through Chr when packed, so a null one reaches the procedure as "$ " and
    // not as a bare "$".
    for (QChar* flag : {&Line.yontem, &Line.Update_kodu, &Line.KayitSekli, &Line.Yedek5})
        BlankIfNul(*flag);
}

QString TBaseARProvider::QuotedOrNull(const QString& S)
{
    return S.trimmed().isEmpty() ? QStringLiteral("Null") : core::Trnk(S);
}

bool TBaseARProvider::FisBasimAcik()
{
    // False as well when the query finds no record, since the field is read only after RecSQL
    // succeeds.
    auto query = NewQuery();
    return query->RecSQL(QStringLiteral("SELECT FISBAS FROM PARAM") + data::NoLockHint()) &&
           query->FieldByName(QStringLiteral("FISBAS")).AsString() == QLatin1String("E");
}

QString TBaseARProvider::KeyCondition(const QString& Column, const QString& Key) const
{
    return forms::KeyCondition(Column, Key, FFlags.ExactSearchForEnRefKey);
}

// Empty for a key that is not bound to a branch; otherwise it begins with " And", so it can only
// follow an existing condition.
QString TBaseARProvider::BranchScopeCondition(const QString& Key)
{
    return forms::BranchScopedKey(Key) ? QStringLiteral(" And Sube_Kodu = ") + posting::RecordScopeValue() : QString();
}

QString TBaseARProvider::GetGuidOfKey(const QString& Key, const QString& Table)
{
    // Cut as PackMuhagecParams cuts the key it stores.
    const QString key = Key.left(KeyLength);
    QString sql = QStringLiteral("SELECT GUID FROM ") + Table + data::NoLockHint() + QStringLiteral(" WHERE ") +
                  KeyCondition(QStringLiteral("ENTEGREFKEY"), key) + BranchScopeCondition(key);
    if (GetGuidByDesc && !AccList.empty())
        sql += QStringLiteral(" AND ACIKLAMA = ") + core::Trnk(AccList.front().Aciklama);
    // For tables other than MUHFIS the highest FISNO comes first, so the GUID read is that of the
    // latest voucher.
    if (Table.compare(QLatin1String("MUHFIS"), Qt::CaseInsensitive) != 0)
        sql += QStringLiteral(" ORDER BY FISNO DESC");
    auto query = NewQuery();
    const QString guid = query->RecSQL(sql) ? query->FieldByName(QStringLiteral("GUID")).AsString() : QString();
    // FGuidExist records the outcome of the last search, except under GetWithoutGuid, when it
    // keeps its earlier value.
    if (!GetWithoutGuid)
        FGuidExist = !guid.isEmpty();
    return guid;
}

QString TBaseARProvider::NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Row is taken by value, so the default branch and the normalizing change the copy and not the
// caller's line in AccList. The texts are cut to fixed lengths, a missing approval type becomes
// "A", and a document date not later than NoDocumentDate goes in as "%". A branch text "12" is
// packed as "#12", and one that is no number as "#0".
void TBaseARProvider::PackMuhagecParams(Enteg_rec Row)
{
    if (Row.Sube_Kodu.isEmpty())
        Row.Sube_Kodu = FSubeKodu.left(10);
    NormalizeAccItem(Row);
    auto& call = FZQKCall;
    call.StoredProcName = QStringLiteral("ZQK_MUHAGEC_DBOP ");
    // The branch goes in as a bare number, so it is read as one whatever the caller put into the text.
    const QStringList values = {
        Number(Row.Sube_Kodu.trimmed().toInt()),
        Text(Row.MGecDK.left(2)),
        Text(Row.Ks_Kod.left(8)),
        Text(core::DBDateStr(Row.Tarih)),
        Text(Row.Kod.left(35)),
        Text(Row.Aciklama.left(50)),
        Amount(Row.Miktar),
        Amount(Row.Tutar),
        Number(Row.Kull_Id),
        Text(core::DBDateStr(Row.EvrakTarihi)),
        Text(Row.MuhRefKod.left(15)),
        Text(Row.RefKod.left(8)),
        Text(Row.EntegrefKey.left(KeyLength)),
        Number(Row.KayitTipi),
        Number(Row.Doviz_Tipi),
        Amount(Row.DovTut),
        Text(Chr(Row.Update_kodu)),
        Text(Row.modulchoice.left(CaptionLength)),
        Text(Chr(Row.yontem)),
        QStringLiteral("#0"),
        Text(Row.yedek.left(15)),
        Text(Row.yedek1.left(15)),
        Amount(0),
        Amount(0),
        Text(Chr(Row.Yedek5)),
        Text(QStringLiteral(" ")),
        Number(0),
        Number(Row.VadeGunu),
        Number(Row.Yedek9),
        Text(QString()),
        Text(Row.proje_kodu.left(15)),
        Text(posting::UserName().left(UserNameLength)),
        QLatin1Char('#') + core::DBDateLiteral(true, platform::TDateTime::Now()),
        Text(QString()),
        QStringLiteral("%"),
        Text(Row.OnayTipi.isNull() || Row.OnayTipi == QLatin1Char(' ') ? QStringLiteral("A") : QString(Row.OnayTipi)),
        Number(Row.OnayNum),
        Text(Chr(Row.KayitSekli)),
        Text(Row.GUID.left(KeyLength)),
        Number(Row.IslemSiraNo),
        QStringLiteral("$I"),
        Text(Row.Belge_Tipi.left(50)),
        Text(Row.Belge_No.left(17)),
        Row.Belge_Tarih.Value() > NoDocumentDate ? Text(core::DBDateStr(Row.Belge_Tarih)) : QStringLiteral("%"),
        Text(Row.Odeme_Turu.left(50)),
        Text(Row.KaynakDovKurBilgisi.left(100)),
    };
    // Parameters are set by position alone: an entry added, dropped or moved in the list shifts
    // every one after it.
    for (int i = 0; i < values.size(); ++i)
        call.SetParams(i, values[i]);
}

std::unique_ptr<TMuhXQuery> TBaseARProvider::NewQuery() const
{
    auto query = std::make_unique<TMuhXQuery>(FConnectInfo.get());
    query->SetLog(FFlags.WithLog);
    return query;
}

bool TBaseARProvider::BeginPosting(data::TXQuery& Query)
{
    // Inside the caller's transaction there is nothing to begin. FOwnTransaction stays unset, so
    // the later CommitPosting and RollbackPosting leave that transaction alone.
    if (FFlags.InTransaction)
        return true;
    data::DbConnection* connection = nullptr;
    try {
        if (!Query.Connection())
            Query.OpenForTestConnection();
        connection = Query.Connection();
        // A transaction that someone else holds is not the provider's to begin again, nor to commit.
        if (connection && (connection->InTransaction() || !data::BeginTransac(connection)))
            connection = nullptr;
    } catch (const platform::Exception&) {
        // The connection may already have been assigned when the exception came, so it is reset to
        // reach the failure branch below.
        connection = nullptr;
    }
    if (!connection) {
        FLastError = core::MesajGetir(NoTransaction);
        return false;
    }
    FOwnTransaction = connection;
    return true;
}

void TBaseARProvider::CommitPosting()
{
    if (!FOwnTransaction)
        return;
    // FOwnTransaction is emptied before the commit, so a repeated commit or the rollback in the
    // destructor finds nothing left to do.
    data::DbConnection* connection = std::exchange(FOwnTransaction, nullptr);
    data::CommitTransac(connection);
}

void TBaseARProvider::RollbackPosting()
{
    if (FOwnTransaction)
        data::RollbackTransac(std::exchange(FOwnTransaction, nullptr));
}

void TBaseARProvider::FailPosting(const QString& Text)
{
    FLastError = Text;
    // In the caller's transaction the failure is passed on through RaiseWarning, as the provider
    // has nothing of its own to roll back. In its own transaction the text stays in FLastError and
    // the posting is undone.
    if (FFlags.InTransaction)
        core::RaiseWarning(FLastError);
    RollbackPosting();
}

namespace posting {

Decimals UserDecimals(int FormA, int FormB)
{
    Decimals decimals;
    core::TQJDVal counts{};
    const auto* session = core::CurrentSession();
    try {
        if (session && core::GetQJDVal(session->Vorelk_User(), FormA, FormB, counts)) {
            // A negative count is raised to 0, so -1 gives no decimals. The defaults of Decimals
            // stay when there is no session or GetQJDVal finds nothing.
            decimals.amount = std::max<int>(0, counts[core::QJDIndex(core::TQJDType::ndstTutar)]);
            decimals.currency = std::max<int>(0, counts[core::QJDIndex(core::TQJDType::ndstDovTutar)]);
        }
    } catch (const platform::Exception&) {
        // The counts are a preference: without them the ledger's two decimals hold.
    }
    return decimals;
}

// The first source that applies wins: the chosen reference code, then the active window's type.
// The window is asked only when the session's Otomatik_Islem_Tipi is 'E' and, with ExceptModule28,
// the module is not 28. Otherwise the result is empty.
QString CommonOperationType(bool ExceptModule28)
{
    const QString chosen = core::IntegrationReferenceCode();
    if (!chosen.isEmpty())
        return chosen;
    const auto* session = core::CurrentSession();
    if (!session || session->Otomatik_Islem_Tipi() != QLatin1Char('E'))
        return {};
    if (ExceptModule28 && session->Vorelk_Modul() == 28)
        return {};
    const auto* window = qobject_cast<const forms::TBasisVrnForm*>(ActiveIntegrationWindow());
    return window ? window->OrtakIslemTipi() : QString();
}

QString ActiveWindowCaption()
{
    const auto* window = qobject_cast<const QWidget*>(ActiveIntegrationWindow());
    // Cut to the same length as modulchoice in PackMuhagecParams.
    return window ? window->windowTitle().left(CaptionLength) : QString();
}

void CheckReplacedAccount(data::TXQuery& Query, const QString& Account)
{
    // Both conditions must hold, so an account that is in MuPlan with an Agm other than 'M' is
    // reported just like one that is absent.
    if (!Query.RecSQL(core::Sql("Select Hesap_Kodu From MuPlan Where Agm = {working} And Hesap_Kodu = {account}",
                                {{"working", core::Trnk(QStringLiteral("M"))}, {"account", core::Trnk(Account)}})))
        core::RaiseWarning(platform::Format(core::MesajGetir(AccountNotInChart), {Account}));
}

QString UserName()
{
    const auto* session = core::CurrentSession();
    return session ? session->Vorelk_User_Name() : QString();
}

QString RecordScopeValue()
{
    const auto* session = core::CurrentSession();
    const QString value = session ? session->GetValue() : QString();
    // BranchScopeCondition appends this value directly after "Sube_Kodu = ", so an empty one would
    // leave the SQL incomplete; "0" stands in for it.
    return value.isEmpty() ? QStringLiteral("0") : value;
}

bool OnMainProductLine()
{
    const auto* session = core::CurrentSession();
    // Having no session counts as the main line.
    return !session || session->VorelkPrg() == core::TVorelkProgram::npProf;
}

} // namespace posting

} // namespace ledger
