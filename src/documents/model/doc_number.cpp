// Document number reservation under an application lock, and the commercial documents' sequences.
#include "documents/model/doc_number.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/error_kinds.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/information_form.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <stdexcept>

namespace documents {

namespace {

using core::Message;
using core::Module;

constexpr Message LockNotGranted{Module::Fatura, 2610};
constexpr Message DocNumberTableMissing{Module::Fatura, 2611};
constexpr Message DocInfoNotAssigned{Module::Fatura, 2612};
constexpr Message OracleLockError{Module::Fatura, 2613};

const QString CrLf = QStringLiteral("\r\n");

core::TDataBaseType DataBaseType()
{
    const auto* session = core::CurrentSession();
    return session ? session->DataBaseType() : core::TDataBaseType::dtMsSQL;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A reserve code that names a series of its own: above a blank and neither 'D' nor 'M'.
bool YedekSeries(QChar Yedek)
{
    return Yedek > QLatin1Char(' ') && Yedek != QLatin1Char('D') && Yedek != QLatin1Char('M');
}

// A comes after B in a series: a longer number (A999, A1000) or, at one length, a later text.
bool Above(const QString& A, const QString& B)
{
    return A.size() != B.size() ? A.size() > B.size() : A > B;
}

} // namespace

// The controller works on the session's own connection, so that a reservation is part of the caller's open
// transaction: a second connection of the thread would wait for it.
TDocNumberController::TDocNumberController(const QString& Number, const QString& FunctionId)
    : fQuery(std::make_unique<data::TXQuery>()), fNumber(Number), fFunctionId(FunctionId)
{
}

TDocNumberController::~TDocNumberController()
{
    try {
        ClearReservations(false);
    } catch (...) {
        // A reservation left behind goes with the next reservation of this session number.
    }
}

QString TDocNumberController::LockName() const
{
    const auto* session = core::CurrentSession();
    if (!session)
        return QStringLiteral("P0__") + fFunctionId;
    const QString owner =
        session->DataBaseType() == core::TDataBaseType::dtMsSQL ? session->DataBaseName() : session->DB_UserName();
    return QStringLiteral("P%1_%2_%3").arg(static_cast<int>(session->VorelkPrg())).arg(owner, fFunctionId);
}

void TDocNumberController::AcquireLock()
{
    if (DataBaseType() == core::TDataBaseType::dtMsSQL) {
        // Owned by the session, so that it outlasts the caller's transaction until ReleaseLock; it waits as the
        // connection's LOCK_TIMEOUT says, and a refusal (below 0) reserves nothing.
        fQuery->RecSQL(core::Sql(R"(DECLARE @r INT
EXEC @r = sp_getapplock @Resource = {name}, @LockOwner = 'Session', @LockMode = 'Exclusive'
SELECT @r)",
                                 {{"name", core::Trnk(LockName())}}));
        const qint64 result = fQuery->Fields(0).AsInteger();
        fQuery->Close();
        if (result < 0)
            core::RaiseWarning(platform::Format(core::MesajGetir(LockNotGranted), {QString::number(result)}));
        return;
    }
    fQuery->RecSQL(core::Sql("SELECT DBMS_LOCK.REQUEST(dbms_utility.get_hash_value({name}, 1 , power(2,30))) FROM DUAL",
                             {{"name", core::Trnk(LockName())}}));
    CheckOracleLock();
}

void TDocNumberController::ReleaseLock()
{
    if (DataBaseType() == core::TDataBaseType::dtMsSQL) {
        fQuery->Execute(core::Sql("EXEC sp_releaseapplock @Resource = {name}, @LockOwner = 'Session'",
                                  {{"name", core::Trnk(LockName())}}));
        return;
    }
    fQuery->RecSQL(core::Sql("SELECT DBMS_LOCK.RELEASE(dbms_utility.get_hash_value({name}, 1 , power(2,30))) FROM DUAL",
                             {{"name", core::Trnk(LockName())}}));
    CheckOracleLock();
}

void TDocNumberController::CheckOracleLock()
{
    const qint64 result = fQuery->Fields(0).AsInteger();
    fQuery->Close();
    if (result != 0)
        core::RaiseWarning(platform::Format(core::MesajGetir(OracleLockError), {QString::number(result)}));
}

QString TDocNumberController::SessionId()
{
    // The server's session number of the controller's connection: unique among the running processes, so that
    // one process's cleanup never touches another's reservations. It stays while the query holds the connection.
    if (fSessionId.isEmpty()) {
        fQuery->RecSQL(DataBaseType() == core::TDataBaseType::dtMsSQL
                           ? QStringLiteral("SELECT @@SPID")
                           : QStringLiteral("SELECT SYS_CONTEXT('USERENV', 'SID') FROM DUAL"));
        fSessionId = fQuery->Fields(0).AsString().trimmed();
        fQuery->Close();
    }
    return fSessionId;
}

void TDocNumberController::ClearReservations(bool Force)
{
    if (Force || fLoaded)
        fQuery->Execute(
            core::Sql("delete from TBLDOCNUMBER WHERE IPSNO = {session}", {{"session", core::Trnk(SessionId())}}));
    fLoaded = false;
}

void TDocNumberController::SaveReservation()
{
    fQuery->Execute(
        core::Sql("INSERT INTO TBLDOCNUMBER (IPSNO, FONKSIYON, NUMARA) VALUES ({session},{function},{number})",
                  {{"session", core::Trnk(SessionId())},
                   {"function", core::Trnk(fFunctionId)},
                   {"number", core::Trnk(fNumber)}}));
    fLoaded = true;
}

void TDocNumberController::ClearOrphanSessions()
{
    if (DataBaseType() == core::TDataBaseType::dtMsSQL)
        fQuery->Execute(QStringLiteral("exec ZQK_CLEARORPHANSESSIONRECORDS"));
}

bool TDocNumberController::Reserved(bool& HasSessionNameColumn)
{
    const bool found =
        fQuery->RecSQL(core::Sql("SELECT * FROM TBLDOCNUMBER WHERE FONKSIYON={function} AND NUMARA = {number}",
                                 {{"function", core::Trnk(fFunctionId)}, {"number", core::Trnk(fNumber)}}));
    HasSessionNameColumn = fQuery->FindField(QStringLiteral("DBSESSIONNAME")) != nullptr;
    fQuery->Close();
    return found;
}

bool TDocNumberController::CheckDocNumber()
{
    if (fFunctionId.isEmpty() || fNumber.isEmpty())
        core::RaiseWarning(core::MesajGetir(DocInfoNotAssigned));
    const bool found = fQuery->RecSQL(core::Sql(
        "SELECT * FROM TBLDOCNUMBER {nolock} WHERE FONKSIYON={function} AND NUMARA = {number}",
        {{"nolock", data::NoLockHint()}, {"function", core::Trnk(fFunctionId)}, {"number", core::Trnk(fNumber)}}));
    fQuery->Close();
    return found;
}

QString TDocNumberController::NumberPrefix(const QString& Text)
{
    for (int i = 0; i < Text.size(); ++i)
        if (IsDigit(Text[i]))
            return Text.left(i);
    return Text;
}

QString TDocNumberController::IncrementNumber(const QString& Text, int Length)
{
    const QString S = Text.size() < Length ? Text.rightJustified(Length, QLatin1Char('0')) : Text;
    int start = S.size();
    while (start > 0 && IsDigit(S[start - 1]))
        --start;
    if (start == S.size())
        return S;
    const QString run = S.mid(start);
    // The run is counted up digit by digit, so that a number of any length (15 digits pass 32 bits) stays exact.
    QString counted = run;
    int i = counted.size() - 1;
    while (i >= 0 && counted[i] == QLatin1Char('9')) {
        counted[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0)
        counted.prepend(QLatin1Char('1'));
    else
        counted[i] = QChar(counted[i].unicode() + 1);
    return S.left(start) + counted;
}

QString TDocNumberController::GetUniqueNumber()
{
    try {
        // This session's earlier reservation goes first: the delete takes the database's write lock before the
        // application lock, so that two transactions never wait for each other's lock the other way round.
        ClearReservations(true);
        AcquireLock();
        try {
            bool hasSessionName = false;
            bool reserved = Reserved(hasSessionName);
            if (hasSessionName)
                ClearOrphanSessions();
            // The number must be free among the reservations and the stored documents at once: each move may
            // land on a number the other holds, so both are checked again until neither holds it.
            bool counted = false;
            for (;;) {
                const QString before = fNumber;
                if (reserved) {
                    QString sql = core::Sql(
                        "SELECT MAX(NUMARA) FROM TBLDOCNUMBER WHERE FONKSIYON={function} AND NUMARA >= {number}",
                        {{"function", core::Trnk(fFunctionId)}, {"number", core::Trnk(fNumber)}});
                    if (UsePrefixSearch() && !fNumber.isEmpty())
                        sql += core::Sql(" AND NUMARA LIKE {prefix}",
                                         {{"prefix", core::Trnk(NumberPrefix(fNumber) + QLatin1Char('%'))}});
                    fQuery->RecSQL(sql);
                    const QString maximum = fQuery->Fields(0).AsString();
                    fQuery->Close();
                    if (!maximum.isEmpty())
                        fNumber = IncrementNumber(maximum);
                }
                if (NumberExists(fNumber)) {
                    QString last;
                    GetLastNumber(last);
                    // The stored series' next number; but a number used only in the e-archive may lie above
                    // the stored headers, and then, as the series would give it again or go back once more, the
                    // number counts on from itself.
                    const QString next = IncrementNumber(last);
                    fNumber = next == fNumber || (counted && Above(fNumber, next)) ? IncrementNumber(fNumber) : next;
                    counted = true;
                }
                // A number without digits cannot move on; it is handed out as it stands.
                if (fNumber == before)
                    break;
                bool ignored = false;
                reserved = Reserved(ignored);
                if (!reserved && !NumberExists(fNumber))
                    break;
            }
            SaveReservation();
        } catch (...) {
            ReleaseLock();
            throw;
        }
        ReleaseLock();
    } catch (const std::exception& error) {
        if (data::IsDBErrorKind(&error, data::TDBErrorKind::TableMissing))
            core::RaiseWarning(core::MesajGetir(DocNumberTableMissing));
        throw;
    }
    return fNumber;
}

// --- Commercial documents ---

TFaturaDocNumber::TFaturaDocNumber(THataForm* ErrFrm)
    : TDocNumberController(QStringLiteral("Dummy"), QStringLiteral("Dummy")), FErrFrm(ErrFrm)
{
}

void TFaturaDocNumber::SetUstBilgiler(TUstBilgiler* Ust)
{
    FUstB = Ust;
    SetFunctionId(BuildFunctionId());
    SetNumber(FUstB->FatIrs_No);
}

QString TFaturaDocNumber::UstTabloAdi(TAltFat Kind)
{
    switch (Kind) {
    case TAltFat::afSProforma:
    case TAltFat::afAProforma:
    case TAltFat::afAKProforma: return QStringLiteral("TBLPROFORMAMAS");
    case TAltFat::afASip:
    case TAltFat::afSSip: return QStringLiteral("TblSipamas");
    case TAltFat::afAlTalep:
    case TAltFat::afAlTeklif:
    case TAltFat::afSatTalep:
    case TAltFat::afSatTeklif: return QStringLiteral("TblTeklifMas");
    default: return QStringLiteral("TblFatuIrs");
    }
}

bool TFaturaDocNumber::CustomerScoped(TAltFat Kind)
{
    switch (Kind) {
    case TAltFat::afAFat:
    case TAltFat::afAIrs:
    case TAltFat::afSAIrs:
    case TAltFat::afSPAIrs:
    case TAltFat::afAProforma:
    case TAltFat::afAKProforma: return true;
    default: return false;
    }
}

QString TFaturaDocNumber::BelgeTurSarti(TAltFat Kind)
{
    const auto code = [](TAltFat k) { return core::Trnk(QString(AltFatKodu(k))); };
    if (Kind == TAltFat::afSIrs || Kind == TAltFat::afAIrs) {
        const TAltFat twin = Kind == TAltFat::afSIrs ? TAltFat::afSSIrs : TAltFat::afSAIrs;
        return core::Sql(" (FtIrSip = {own}  OR   FtIrSip = {twin} ) ", {{"own", code(Kind)}, {"twin", code(twin)}});
    }
    return core::Sql(" FtIrSip = {own} ", {{"own", code(Kind)}});
}

QString TFaturaDocNumber::BelgeNoSarti(TAltFat Kind, const QString& No, QChar Yedek, const QString& Extra,
                                       const QString& CariKod)
{
    QString sql = core::Sql("Where {kind} And FatIrs_No = {no}",
                            {{"kind", BelgeTurSarti(Kind)}, {"no", core::Trnk(No.left(UstLength::FatIrsNo))}});
    if (!Extra.isEmpty())
        sql += CrLf + QStringLiteral("And ") + Extra;
    if (YedekSeries(Yedek))
        sql += CrLf + core::Sql("And Yedek = {yedek}", {{"yedek", core::Trnk(QString(Yedek))}});
    if (!CariKod.isEmpty())
        sql += CrLf + core::Sql("And Cari_Kodu = {customer}", {{"customer", core::Trnk(CariKod)}});
    return sql;
}

QString TFaturaDocNumber::BuildFunctionId() const
{
    CheckHeader();
    const QChar yedek = FUstB->Yedek < QLatin1Char(' ') ? QLatin1Char('0') : FUstB->Yedek;
    QString id = QStringLiteral("FDoc_%1_").arg(static_cast<int>(FUstB->FtIrSip)) + yedek;
    if (CustomerScoped(FUstB->FtIrSip))
        id += QLatin1Char('_') + FUstB->Cari.Kod;
    return id;
}

void TFaturaDocNumber::CheckHeader() const
{
    if (!FUstB)
        throw platform::Exception(
            QStringLiteral("TFaturaDocNumber internal error. Master information pointer cannot be null!"));
}

bool TFaturaDocNumber::OpenReportingErrors(data::TXQuery& Query, const QString& Sql)
{
    try {
        return Query.RecSQL(data::SQLWithNoLock(Sql));
    } catch (const std::exception& error) {
        if (FErrFrm)
            FErrFrm->EkleOK(false, &Query, QString(), QString::fromUtf8(error.what()));
        throw;
    }
}

bool TFaturaDocNumber::NumberExists(const QString& Number)
{
    CheckHeader();
    const TAltFat kind = FUstB->FtIrSip;
    data::TXQuery query;
    const QString sql =
        core::Sql("Select FtIrSip From {table} ", {{"table", UstTabloAdi(kind)}}) +
        BelgeNoSarti(kind, Number, FUstB->Yedek, {}, CustomerScoped(kind) ? FUstB->Cari.Kod : QString());
    if (OpenReportingErrors(query, sql))
        return true;
    // A sales invoice that was deleted after it went to the e-archive keeps its number there.
    if (kind != TAltFat::afSFat)
        return false;
    try {
        return IsEArsivRecord(Number, kind);
    } catch (const std::exception& error) {
        if (FErrFrm)
            FErrFrm->EkleOK(false, QString(), QString::fromUtf8(error.what()));
        throw;
    }
}

void TFaturaDocNumber::GetLastNumber(QString& Number)
{
    CheckHeader();
    const TAltFat kind = FUstB->FtIrSip;
    const QString& current = FUstB->FatIrs_No;
    const QString series = FEfatura ? current.left(3) : NumberPrefix(current);
    const int length = current.size();
    QString sql = core::Sql("Select Max(FatIrs_No) From {table}", {{"table", UstTabloAdi(kind)}}) + CrLf +
                  QStringLiteral("Where ") + BelgeTurSarti(kind) + CrLf +
                  core::Sql("And FatIrs_No >= {low}",
                            {{"low", core::Trnk((series + QStringLiteral("00000000000000")).left(length))}}) +
                  CrLf +
                  core::Sql("And FatIrs_No <= {high}",
                            {{"high", core::Trnk((series + QStringLiteral("99999999999999")).left(length))}});
    if (YedekSeries(FUstB->Yedek))
        sql += CrLf + core::Sql("And Yedek = {yedek}", {{"yedek", core::Trnk(QString(FUstB->Yedek))}});
    data::TXQuery query;
    OpenReportingErrors(query, sql);
    Number = query.Eof() ? QString() : query.Fields(0).AsString();
}

} // namespace documents
