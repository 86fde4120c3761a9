/*
 * Moves approval requests along a work path, where a pending row in TblWorkFlowTra stands for one
 * user's turn. ExecMainProcess either inserts such a row or performs a step: it closes the pending
 * rows, finds the next users through NextStepSQL and inserts a row for each, or marks the
 * controlled records as approved when no step is left. The operator rule, read from the database
 * or built by WFObjProcess, decides where a step goes and whether mail is sent. Closed rows are
 * remembered beforehand, so that a failure later in the step can write them back. Apart from that,
 * the code adds and drops the Oracle row policies of the controlled tables.
 */
#include "messaging/workflow.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "messaging/workflow_mail.h"

#include <QRegularExpression>
#include <array>

namespace messaging {

using core::Message;
using core::Module;
using core::Sql;
using core::Trnk;

namespace {

constexpr Message NewRecordTag{Module::WorkFlow, 2714};
constexpr Message ChangedRecordTag{Module::WorkFlow, 541};
constexpr Message NoStepToReturnTo{Module::WorkFlow, 185};
constexpr Message NoPendingRowOfUser{Module::WorkFlow, 9801};
constexpr Message TableNameNotPlain{Module::WorkFlow, 9802};

// The step orders of a path at or above this one belong to its administrator, outside the normal chain.
constexpr int AdministratorOrder = 255;

// The connection identities of the snapshot and closing update, and of the restore: each joins the thread's one
// database handle, so it commits on its own only outside a transaction, as steps are run.
const QString StepIdentity = QStringLiteral("ABC");
const QString RestoreIdentity = QStringLiteral("ABCD");

// Has to equal the letter that waiting rows are inserted with: the user check, the snapshot, the
// closing update and UpdateCondition all find their rows by it.
const QString PendingLetter = QStringLiteral("B");

const core::TBasisClass& Session()
{
    // The dereference below relies on RaiseWarning not returning. Nearly every statement here
    // takes its scope or user from the session, so one must be bound to the thread before this
    // code runs.
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        core::RaiseWarning(QStringLiteral("No session is bound to the thread."));
    return *session;
}

QString WhereX()
{
    return Session().WhereXValue();
}
QString ScopeColumn()
{
    return Session().TblWhrFN();
}
QString ScopeValue()
{
    return Session().GetValueState();
}
QString NoLock()
{
    return data::NoLockHint();
}
QString Number(qint64 value)
{
    return QString::number(value);
}
QString DateTimeLiteral(platform::TDateTime value)
{
    return core::DBDateLiteral(true, value);
}
QString YesNo(bool value)
{
    return value ? QStringLiteral("E") : QStringLiteral("H");
}

// The four cheque and note tables carry a second approval of their own.
bool HasSecondApproval(const QString& table)
{
    static const std::array<QString, 4> tables{QStringLiteral("TBLMCEK"), QStringLiteral("TBLBCEK"),
                                               QStringLiteral("TBLMSEN"), QStringLiteral("TBLBSEN")};
    // The list is in upper case, so the name is raised first: "tblmcek" matches TBLMCEK.
    const QString upper = table.toUpper();
    return std::find(tables.begin(), tables.end(), upper) != tables.end();
}

} // namespace

// Splits a comma-separated list into table names, for example " TBLMCEK,,TBLMSEN " into TBLMCEK
// and TBLMSEN. The names are later placed unquoted into UPDATE statements, so anything but ASCII
// letters, digits and underscores is refused. One bad name raises, and the caller gets no partial
// list.
QStringList WFOnTableNames(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    QStringList names;
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QString name = piece.trimmed();
        if (name.isEmpty())
            continue;
        if (!plain.match(name).hasMatch())
            core::RaiseWarning(core::MesajGetir(TableNameNotPlain).arg(name));
        names << name;
    }
    return names;
}

namespace {

// Gives the letter that a closing update writes into Durumu for the kind of step. Kinds that are
// not steps fall to the letter of wfDNone.
QString StepLetter(TWFProcessType type)
{
    switch (type) {
    case TWFProcessType::wfProOnay: return WFDurumHarfi(TWFDurum::wfDOnaylanmis);
    case TWFProcessType::wfProRed: return WFDurumHarfi(TWFDurum::wfDRed);
    case TWFProcessType::wfProDelayed: return WFDurumHarfi(TWFDurum::wfDDelayed);
    case TWFProcessType::wfProBackAssignment: return WFDurumHarfi(TWFDurum::wfPathTreeChanged);
    default: return WFDurumHarfi(TWFDurum::wfDNone);
    }
}

// The query's insert settings, cleared however the insert ends.
struct InsertSettings {
    // The query is shared with later plain statements, hence the reset in the destructor. The key
    // is asked back only on request, since Insert overwrites INCKEYNO with it. RightChecking and
    // AfterInsertOpr are not put back and keep these values.
    InsertSettings(data::TXQuery& query, bool returnKey) : query_(query)
    {
        query_.SetTableName(QStringLiteral("TblWorkFlowTra"));
        query_.AfterInsertOpr = data::aiNone;
        query_.RightChecking = false;
        if (returnKey) {
            query_.SequenceName = QStringLiteral("TBLWORKFLOWTRA_SEQ");
            query_.GetLastRecordId = true;
        }
    }
    ~InsertSettings()
    {
        query_.SetTableName(QString());
        query_.SequenceName.clear();
        query_.GetLastRecordId = false;
    }
    InsertSettings(const InsertSettings&) = delete;
    InsertSettings& operator=(const InsertSettings&) = delete;

private:
    data::TXQuery& query_;
};

} // namespace

QString WFDurumHarfi(TWFDurum durum)
{
    // Indexed by the enum's ordinal without a range check, so the letters must stay in the order
    // of TWFDurum, and a new state needs a letter at its own position. The letters are stored in
    // the rows, so changing one orphans existing data.
    static const std::array<const char*, 8> letters{"B", "O", "R", "G", "S", "N", "I", "M"};
    return QLatin1String(letters[static_cast<std::size_t>(durum)]);
}

QString WFDBOpTypeHarfi(TWFDBOpType type)
{
    switch (type) {
    case TWFDBOpType::wfOpInsert: return QStringLiteral("I");
    case TWFDBOpType::wfOpUpdate: return QStringLiteral("U");
    case TWFDBOpType::wfOpNone: return QStringLiteral("N");
    }
    return QStringLiteral("N");
}

TWFDelegationType GetWFDelegationType(int code)
{
    // Codes are the enum's ordinals 0 to 3. Anything else, such as 4 or -1, becomes delegation to
    // the next step instead of an invalid enum value.
    if (code < 0 || code > 3)
        return TWFDelegationType::wfDelegateToNext;
    return static_cast<TWFDelegationType>(code);
}

TWFMailType GetWFMailType(int code)
{
    // Works like GetWFDelegationType, with ordinals 0 to 6 and wfmailNext for the rest.
    if (code < 0 || code > 6)
        return TWFMailType::wfmailNext;
    return static_cast<TWFMailType>(code);
}

// ---- the operator rule

TOperationalBehavior::TOperationalBehavior(const QString& paramStatus)
    : FMasPathCode(QStringLiteral("1")), FMasUsercode(1), FStatus(paramStatus), FDelegatedUser(-1), FEmailReceiver(-1),
      SetterQuery(std::make_unique<data::TXQuery>())
{
}

// Loads the rule stored for one path, user and status. When no row matches, UpdateObject is not
// called and the members keep their initial values, so an object always results.
TOperationalBehavior::TOperationalBehavior(const QString& paramMasPathCode, std::int32_t paramMasUserCode,
                                           const QString& paramStatus)
    : SetterQuery(std::make_unique<data::TXQuery>())
{
    SetterQuery->RecSQL(QStringLiteral("SELECT * FROM TBLWORKPATHOPERATOR WHERE") + WhereX() +
                        QStringLiteral(" AND MASPATHCODE=") + Trnk(paramMasPathCode) +
                        QStringLiteral(" AND MASUSERCODE=") + Number(paramMasUserCode) +
                        QStringLiteral(" AND STATUS=") + Trnk(paramStatus));
    if (!SetterQuery->Eof())
        UpdateObject(paramMasPathCode, paramMasUserCode, SetterQuery.get());
}

TOperationalBehavior::~TOperationalBehavior() = default;

// Copies the query's current row into the rule; a null query changes nothing. The database holds
// both type columns one lower than the enum's ordinal, hence the + 1: a stored 0 becomes ordinal
// 1, and WriteObjectToDB subtracts one again. A stored delegation type of 3 gives 4, which is out
// of range and becomes wfDelegateToNext.
void TOperationalBehavior::UpdateObject(const QString& paramMasPathCode, std::int32_t paramMasUserCode,
                                        data::TXQuery* WPQ)
{
    if (!WPQ)
        return;
    const auto field = [WPQ](const char* name) -> data::TXField& { return WPQ->FieldByName(QLatin1String(name)); };
    SetValues(paramMasPathCode, paramMasUserCode, field("STATUS").AsString(),
              static_cast<int>(field("DELEGATIONTYPE").AsInteger()) + 1,
              static_cast<std::int32_t>(field("DELEGATEDUSER").AsInteger()),
              field("EMAIL").AsString() == QLatin1String("E"), static_cast<int>(field("EMAILTYPE").AsInteger()) + 1,
              static_cast<std::int32_t>(field("EMAILRECEIVER").AsInteger()),
              field("EMAILDESIGN").AsString() == QLatin1String("E"), field("EMAILDESIGNID").AsString());
}

// Expects the two types as enum ordinals, not as the lower numbers stored in the database.
// UpdateObject converts before it calls this, and CreateTheOpBehavior passes ordinals directly.
void TOperationalBehavior::SetValues(const QString& ValMasPathCode, std::int32_t ValMasUsercode,
                                     const QString& ValStatus, int ValDelegationType, std::int32_t ValDelegatedUser,
                                     bool ValEmail, int ValEmailType, std::int32_t ValEmailReceiver,
                                     bool ValEmailDesign, const QString& ValEmailDesignID)
{
    FMasPathCode = ValMasPathCode;
    FMasUsercode = ValMasUsercode;
    FStatus = ValStatus;
    FDelegationType = GetWFDelegationType(ValDelegationType);
    FDelegatedUser = ValDelegatedUser;
    FEmail = ValEmail;
    FEmailType = GetWFMailType(ValEmailType);
    FEmailReceiver = ValEmailReceiver;
    FEmailDesign = ValEmailDesign;
    FEmailDesignID = ValEmailDesignID;
}

void TOperationalBehavior::WriteObjectToDB()
{
    // Deleting the row of the same path, user and status first turns the insert into a replace,
    // whether or not a rule was stored before.
    DoDeleteObjectFromDB();
    SetterQuery->Execute(Sql(R"(INSERT INTO WORKPATHOPERATOR
( SUBE_KODU, MASPATHCODE, MASUSERCODE, STATUS, DELEGATIONTYPE, DELEGATEDUSER, EMAIL, EMAILTYPE, EMAILRECEIVER, EMAILDESIGN, EMAILDESIGNID)
VALUES
 ({scope}, {path}, {user}, {status}, {delegation}, {delegated}, {email}, {mailType}, {receiver}, {design}, {designId} ))",
                             {{"scope", ScopeValue()},
                              {"path", Trnk(FMasPathCode)},
                              {"user", Number(FMasUsercode)},
                              {"status", Trnk(FStatus)},
                              {"delegation", Number(static_cast<int>(FDelegationType) - 1)},
                              {"delegated", Number(FDelegatedUser)},
                              {"email", Trnk(YesNo(FEmail))},
                              {"mailType", Number(static_cast<int>(FEmailType) - 1)},
                              {"receiver", Number(FEmailReceiver)},
                              {"design", Trnk(YesNo(FEmailDesign))},
                              {"designId", Trnk(FEmailDesignID)}}));
}

void TOperationalBehavior::DoDeleteObjectFromDB()
{
    SetterQuery->Execute(QStringLiteral("DELETE FROM WORKPATHOPERATOR WHERE") + WhereX() +
                         QStringLiteral(" AND MASPATHCODE=") + Trnk(FMasPathCode) +
                         QStringLiteral(" AND MASUSERCODE=") + Number(FMasUsercode) + QStringLiteral(" AND STATUS=") +
                         Trnk(FStatus));
}

// ---- the approval row

TWorkFlowTra::TWorkFlowTra()
    : GIRISZAMANI(platform::TDateTime::Now()), FIntQuery(std::make_unique<data::TXQuery>()),
      FLoopQuery(std::make_unique<data::TXQuery>())
{
    // The session's user is only a starting value: Step overwrites it with the next user of the
    // path. Without a session the member keeps its initial value.
    if (const core::TBasisClass* session = core::CurrentSession())
        KULLANICINO = session->Vorelk_User();
}

TWorkFlowTra::~TWorkFlowTra() = default;

// Gives a bracketed tag for a new or a changed record, with a trailing space so that it can stand
// directly before other text. With no operation the result is empty.
QString TWorkFlowTra::GetUpdInsValue() const
{
    switch (DBOPTYPE) {
    case TWFDBOpType::wfOpInsert: return QStringLiteral("[") + core::MesajGetir(NewRecordTag) + QStringLiteral("] ");
    case TWFDBOpType::wfOpUpdate:
        return QStringLiteral("[") + core::MesajGetir(ChangedRecordTag) + QStringLiteral("] ");
    case TWFDBOpType::wfOpNone: break;
    }
    return QString();
}

// Returns true only when a step finished the path; an insert and a step that found a next user
// both return false. The member WFPROCESSTYPE chooses what is done, while the parameter reaches
// only Insert, where it decides about mail.
bool TWorkFlowTra::ExecMainProcess(TWFProcessType wfProcessType)
{
    // A rule set beforehand by the caller is kept. Otherwise it is read for the current path, user
    // and state, so these members must be filled before the call.
    if (!OpBehavior)
        OpBehavior = std::make_unique<TOperationalBehavior>(PATHKODU, KULLANICINO, FDURUMU());
    try {
        switch (WFPROCESSTYPE) {
        case TWFProcessType::wfProInsert: Insert(wfProcessType); return false;
        case TWFProcessType::wfProOnay:
        case TWFProcessType::wfProRed:
        case TWFProcessType::wfProDelayed:
        case TWFProcessType::wfProBackAssignment: return Step();
        case TWFProcessType::wfProNone: return false;
        }
    } catch (...) {
        // Only a step that got as far as its snapshot has something to write back. Rows inserted
        // for next users run through their own objects, whose snapshots are empty, so their
        // failures pass up to the object that closed the rows. The original exception is then
        // raised again.
        if (!WorkFlowTraRollBackDict.empty())
            Restore();
        throw;
    }
    return false;
}

// Adds one row from the members, mails if asked to, and gives a new approval its number. The row's
// generated key is read into INCKEYNO only for a new approval or with FFromVrnExtApi set.
void TWorkFlowTra::Insert(TWFProcessType wfProcessType)
{
    data::TXQuery& query = *FIntQuery;
    {
        const InsertSettings settings(query, ONAYNUMARASI < 1 || FFromVrnExtApi);
        // The condition is never true, so the query delivers the table's columns without rows,
        // ready for Append.
        query.RecSQL(QStringLiteral("select * From TblWorkFlowTra Where 1=2"));
        query.Append();
        const auto set = [&query](const char* name, const platform::Variant& value) {
            query.FieldByName(QLatin1String(name)).SetAsVariant(value);
        };
        set("PATHKODU", PATHKODU);
        set("ONAYNUMARASI", ONAYNUMARASI);
        set("MODULNO", MODULNO);
        set("PROGRAMNO", PROGRAMNO);
        set("DURUMU", FDURUMU());
        set("GIRISZAMANI", GIRISZAMANI);
        set("CIKISZAMANI", CIKISZAMANI);
        set("ACIKLAMA", ACIKLAMA);
        set("KULLANICINO", KULLANICINO);
        if (KAPKULLANICINO > 0 && !FFromVrnExtApi)
            set("KAPKULLANICINO", KAPKULLANICINO);
        set("DBOPTYPE", FDBOPTYPE());
        set("ILKACIKLAMA", ILKACIKLAMA);
        set("ONCEKIINCKEYNO", ONCEKIINCKEYNO);
        set("WFONTABLES", WFONTABLES);
        set("S_YEDEK1", S_YEDEK1);
        set("S_YEDEK2", S_YEDEK2);
        query.Post();
        if (query.GetLastRecordId)
            INCKEYNO = query.LastRecordId;

        // wfProNone means a quiet insert. Step passes it for next users unless FFromVrnExtApi is
        // set, so the rest of this block, including the change of rule, is then skipped.
        if (wfProcessType != TWFProcessType::wfProNone) {
            // Takes the first pending row of the path, if there is one, and replaces OpBehavior
            // with the rule for it. The path filter comes from wfCallPathChange, but the rule is
            // built as for wfCallRedelegate, so it points to the administrator or the next step,
            // not to the creator.
            data::TXQuery pending;
            pending.RecSQL(WFObjProcess::GetSQLText(WfObjProcessCaller::wfCallPathChange, PATHKODU));
            if (!pending.Eof())
                OpBehavior = WFObjProcess::CreateTheOpBehavior(WfObjProcessCaller::wfCallRedelegate, pending);
            // Mail needs all three: the session's mail setting, the rule's mail flag and a session
            // user who belongs to the path.
            if (Session().EPosta_Uygulamasi() == QLatin1Char('E') && OpBehavior->Email() &&
                WFObjProcess::IsCurrentUserInTheWorkPath(PATHKODU, WFPROCESSTYPE))
                WorkFlowMailGonder(nullptr, this, wfProcessType, OpBehavior->EmailType(), OpBehavior->EmailReceiver(),
                                   false, nullptr, QString());
        }
    }
    // A new approval is numbered after its own first row: if that row gets key 512, its
    // ONAYNUMARASI becomes 512. This can only happen after the insert, when the key is known, and
    // it stands outside the block so that the insert settings are already cleared from the shared
    // query.
    if (ONAYNUMARASI <= 0)
        query.Execute(QStringLiteral("Update TblWorkFlowTra Set ONAYNUMARASI = ") + Number(INCKEYNO) +
                      QStringLiteral(" Where IncKeyNo = ") + Number(INCKEYNO));
}

void TWorkFlowTra::RequirePendingRowOfUser(data::TXQuery& query) const
{
    // Only the user who holds a pending row of this approval may act on it.
    query.RecSQL(QStringLiteral("SELECT COUNT(*) PENDINGROWS FROM TblWorkFlowTra") + NoLock() +
                 QStringLiteral(" Where ") + WhereX() + QStringLiteral(" And OnayNumarasi = ") + Number(ONAYNUMARASI) +
                 QStringLiteral(" And Durumu = ") + Trnk(PendingLetter) + QStringLiteral(" And KullaniciNo = ") +
                 Number(KULLANICINO));
    if (query.Eof() || query.Fields(0).AsInteger() == 0)
        core::RaiseWarning(core::MesajGetir(NoPendingRowOfUser).arg(ONAYNUMARASI).arg(KULLANICINO));
}

// Remembers the approval's pending rows by key, with just the three columns that the closing
// update changes. It has to run before that update, because afterwards the rows no longer carry
// the pending letter. If another column is added to the update, it must be saved here and written
// back in Restore too.
void TWorkFlowTra::Snapshot(data::TXQuery& query)
{
    query.RecSQL(QStringLiteral("SELECT * FROM TblWorkFlowTra") + NoLock() + QStringLiteral(" Where ") + WhereX() +
                 QStringLiteral(" And OnayNumarasi = ") + Number(ONAYNUMARASI) + QStringLiteral(" And Durumu = ") +
                 Trnk(PendingLetter));
    for (; !query.Eof(); query.Next()) {
        const auto key = static_cast<std::int32_t>(query.FieldByName(QStringLiteral("IncKeyNo")).AsInteger());
        WorkFlowTraRollBackDict[key] = TTraData{query.FieldByName(QStringLiteral("CIKISZAMANI")).AsDateTime(),
                                                query.FieldByName(QStringLiteral("Durumu")).AsString(),
                                                query.FieldByName(QStringLiteral("KapKullaniciNo")).AsString()};
    }
}

// Closes the current turn and opens the next one. True means that no further step was found and
// the controlled records were approved.
bool TWorkFlowTra::Step()
{
    CIKISZAMANI = platform::TDateTime::Now();
    {
        data::TXQuery step;
        step.SetIPSSessionId(StepIdentity);
        // The check comes before the snapshot, so a refused user leaves the snapshot as it was and
        // nothing has been changed yet.
        RequirePendingRowOfUser(step);
        Snapshot(step);
        // Closes every pending row of the approval, not only the user's own. If three users share
        // a step, the first of them to act settles it for all three and is recorded as the closer
        // on each row.
        step.Execute(QStringLiteral("Update TblWorkFlowTra Set CIKISZAMANI=") + DateTimeLiteral(CIKISZAMANI) +
                     QStringLiteral(", Durumu = ") + Trnk(StepLetter(WFPROCESSTYPE)) +
                     QStringLiteral(", KapKullaniciNo   = ") + Number(KULLANICINO) + QStringLiteral(" Where ") +
                     WhereX() + QStringLiteral(" And OnayNumarasi = ") + Number(ONAYNUMARASI) +
                     QStringLiteral(" And Durumu = ") + Trnk(PendingLetter));
    }
    // NextStepSQL needs the previous row's key to send a rejection from the top of the path back
    // to its user, so a key that the caller left at 0 is fetched before the query is built.
    if (WFPROCESSTYPE == TWFProcessType::wfProRed && ONCEKIINCKEYNO == 0)
        ONCEKIINCKEYNO = WFObjProcess::PreviusInckeyno(INCKEYNO);

    FLoopQuery->RecSQL(NextStepSQL());
    if (!FLoopQuery->Eof()) {
        // Only the first row's order counts as the next step, and all users who share it get a
        // row. Results with the orders 20, 20 and 30 give two new rows, and the one at 30 waits
        // for a later step.
        const qint64 target = FLoopQuery->FieldByName(QStringLiteral("SIRA")).AsInteger();
        for (; !FLoopQuery->Eof() && FLoopQuery->FieldByName(QStringLiteral("SIRA")).AsInteger() == target;
             FLoopQuery->Next()) {
            TWorkFlowTra next;
            next.PATHKODU = PATHKODU;
            next.ONAYNUMARASI = ONAYNUMARASI;
            next.MODULNO = MODULNO;
            next.PROGRAMNO = PROGRAMNO;
            next.ACIKLAMA = ACIKLAMA;
            next.DBOPTYPE = DBOPTYPE;
            next.ILKACIKLAMA = ILKACIKLAMA;
            next.WFONTABLES = WFONTABLES;
            next.S_YEDEK1 = S_YEDEK1;
            next.S_YEDEK2 = S_YEDEK2;
            next.SetFromVrnExtApi(FFromVrnExtApi);
            next.DURUMU = TWFDurum::wfDBeklemede;
            next.KULLANICINO =
                static_cast<std::int32_t>(FLoopQuery->FieldByName(QStringLiteral("KullaniciNo")).AsInteger());
            // Links the new row to the one just handled. PreviusInckeyno and
            // GetTheOrderOfPathCreator follow this link back.
            next.ONCEKIINCKEYNO = INCKEYNO;
            next.CIKISZAMANI = CIKISZAMANI;
            // The new object's own type makes ExecMainProcess insert rather than step. The
            // argument below only controls mail.
            next.WFPROCESSTYPE = TWFProcessType::wfProInsert;
            next.ExecMainProcess(FFromVrnExtApi ? WFPROCESSTYPE : TWFProcessType::wfProNone);
        }
        return false;
    }
    // Nowhere to go back to: a rejection, and a hand-back of a changed path, fail and restore; only an approval
    // or an overdue step at the top finishes the path.
    if (WFPROCESSTYPE == TWFProcessType::wfProRed || WFPROCESSTYPE == TWFProcessType::wfProBackAssignment)
        core::RaiseWarning(core::MesajGetir(NoStepToReturnTo));
    ApproveControlledRecords();
    return true;
}

// Builds the query for the rows of the next step; Step uses the rows that share the first one's
// order. A rule with a fixed target picks one order, otherwise the user's own place in the path
// and the kind of step decide. OpBehavior must be set, as ExecMainProcess ensures.
QString TWorkFlowTra::NextStepSQL()
{
    const QString scope = QStringLiteral(" WHERE TBLWORKPATHTRA.") + ScopeColumn() + QStringLiteral("=") +
                          ScopeValue() + QStringLiteral(" AND TBLWORKPATHTRA.PATHKODU=") + Trnk(PATHKODU);
    QString sql;
    const TWFDelegationType delegation = OpBehavior->DelegationType();
    if (delegation != TWFDelegationType::wfDelegateToNext) {
        sql = QStringLiteral("SELECT * FROM TBLWORKPATHTRA") + scope;
        if (delegation == TWFDelegationType::wfDelegateToDefine) {
            // DelegatedUser holds a step order here, not a user number: CreateTheOpBehavior fills
            // it with AdministratorOrder or with the order of the path's creator.
            sql += QStringLiteral(" AND TBLWORKPATHTRA.SIRA=") + Number(OpBehavior->DelegatedUser());
        } else {
            const QString bound =
                delegation == TWFDelegationType::wfDelegateToFirst ? QStringLiteral("MIN") : QStringLiteral("MAX");
            data::TXQuery order;
            order.RecSQL(QStringLiteral("SELECT ") + bound +
                         QStringLiteral("(SIRA) DELEGATEDUSER FROM TBLWORKPATHTRA") + scope);
            // An aggregate over no rows gives one row with null. The filter is then left out,
            // which does no harm because the path has no rows to select either.
            if (!order.Eof() && !order.Fields(0).IsNull())
                sql += QStringLiteral(" AND TBLWORKPATHTRA.SIRA=") + Number(order.Fields(0).AsInteger());
        }
    } else {
        // An overdue step moves forward like an approval; a rejection or a hand-back looks at
        // lower orders.
        const bool forward =
            WFPROCESSTYPE == TWFProcessType::wfProOnay || WFPROCESSTYPE == TWFProcessType::wfProDelayed;
        // The inner select finds the acting user's own place in the path, and the outer one
        // compares orders with it. For a user at order 2 of 1, 2 and 3, forward gives 3 and
        // backward gives 1. Ascending order matters, because Step takes the first row as its
        // target: forward that is the nearest step, backward the lowest one. A user at 255 or
        // above gets no forward row, so an approval there finishes the path.
        sql = Sql(
            R"(SELECT TBLWORKPATHTRA.* FROM TBLWORKPATHTRA, (select * from tblworkpathtra where pathkodu = {path} AND KULLANICINO = {user} AND {whereX}) TMPTBLWORKPATHTRA {scope}{direction}{order})",
            {{"path", Trnk(PATHKODU)},
             {"user", Number(KULLANICINO)},
             {"whereX", WhereX()},
             {"scope", scope},
             {"direction", forward ? QStringLiteral(" AND ( TMPTBLWORKPATHTRA.SIRA < 255 ) AND "
                                                    "( TBLWORKPATHTRA.SIRA > TMPTBLWORKPATHTRA.SIRA )")
                                   : QStringLiteral(" AND ( TBLWORKPATHTRA.SIRA < TMPTBLWORKPATHTRA.SIRA )")},
             {"order", WFPROCESSTYPE == TWFProcessType::wfProOnay ? QStringLiteral(" ORDER BY TBLWORKPATHTRA.SIRA ASC")
                                                                  : QStringLiteral(" ORDER BY TBLWORKPATHTRA.SIRA ")}});
    }
    // Comes last because it replaces whatever was chosen above, a fixed target of the rule
    // included.
    if (WFPROCESSTYPE == TWFProcessType::wfProRed) {
        // A rejection by the user at the top of the path goes back to the user of the row before.
        data::TXQuery top;
        top.RecSQL(Sql(
            R"(SELECT SIRA FROM TBLWORKPATHTRA {noLock} WHERE PATHKODU={path} AND KULLANICINO={user} AND SIRA=(  SELECT MAX(SIRA) FROM TBLWORKPATHTRA{noLock}  WHERE PATHKODU={path}))",
            {{"noLock", NoLock()}, {"path", Trnk(PATHKODU)}, {"user", Number(KULLANICINO)}}));
        // The previous row is found by ONCEKIINCKEYNO, and its user is then looked up in the path,
        // so the result has the same columns, SIRA and KullaniciNo among them, as the other
        // queries.
        if (!top.Eof())
            sql = Sql("SELECT TBLWORKPATHTRA.* FROM TBLWORKPATHTRA\r\nWHERE PATHKODU={path}\r\n"
                      "AND KULLANICINO=( SELECT KULLANICINO FROM TBLWORKFLOWTRA{noLock}  WHERE INCKEYNO={previous})",
                      {{"path", Trnk(PATHKODU)}, {"noLock", NoLock()}, {"previous", Trnk(Number(ONCEKIINCKEYNO))}});
    }
    return data::SQLWithNoLock(sql);
}

void TWorkFlowTra::ApproveControlledRecords()
{
    // All names are checked before the first update, so one refused name stops the approval before
    // any table is changed.
    const QStringList tables = WFOnTableNames(WFONTABLES);
    for (const QString& table : tables) {
        // These tables are updated twice, because the approval number may stand in VOnayNum or in
        // OnayNum; each update touches only the rows where its own column matches.
        if (HasSecondApproval(table))
            FIntQuery->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set VOnayTipi = ") +
                               Trnk(ApprovedLetter) + QStringLiteral(" Where VOnayNum = ") + Number(ONAYNUMARASI));
        FIntQuery->Execute(QStringLiteral("Update ") + table + QStringLiteral(" Set OnayTipi = ") +
                           Trnk(ApprovedLetter) + QStringLiteral(" Where OnayNum = ") + Number(ONAYNUMARASI));
    }
}

// Writes the snapshot back row by row. Rows are found by key and approval number, not by the
// pending letter, since the closing update has already replaced that letter.
void TWorkFlowTra::Restore()
{
    data::TXQuery restore;
    restore.SetIPSSessionId(RestoreIdentity);
    for (const auto& [key, saved] : WorkFlowTraRollBackDict) {
        // An empty time is written as null rather than as a date. A row saved without time and
        // closer thus gets CIKISZAMANI=null, its old Durumu and KapKullaniciNo=null.
        const QString exit =
            saved.CikisZamani.Value() > platform::TDateTime::ServerEmptyValue
                ? QStringLiteral(" CIKISZAMANI=") + DateTimeLiteral(saved.CikisZamani) + QStringLiteral(",")
                : QStringLiteral(" CIKISZAMANI=null,");
        // A row that nobody had closed goes back to no closer (its column read as the empty text).
        const QString closer = saved.KapKullaniciNo != QLatin1String("0") && !saved.KapKullaniciNo.isEmpty()
                                   ? QStringLiteral(" KapKullaniciNo   = ") + Trnk(saved.KapKullaniciNo)
                                   : QStringLiteral(" KapKullaniciNo=null");
        restore.Execute(QStringLiteral(" Update TblWorkFlowTra Set") + exit + QStringLiteral(" Durumu = ") +
                        Trnk(saved.Durum) + QStringLiteral(",") + closer + QStringLiteral(" Where ") + WhereX() +
                        QStringLiteral(" And OnayNumarasi = ") + Number(ONAYNUMARASI) +
                        QStringLiteral(" And IncKeyNo = ") + Number(key));
    }
}

// Marks the pending rows as deleted instead of removing them, and overwrites their ACIKLAMA with a
// note that names the session's user. The rows are chosen as in UpdateCondition.
void TWorkFlowTra::DeleteCondition(std::int32_t OnayNum, const QString& JoinSQL)
{
    const QString note = QStringLiteral("Kayıt \"") + Session().Vorelk_User_Name() +
                         QStringLiteral("\" isimli kullanıcı tarafından silindi.");
    UpdateCondition(OnayNum,
                    QStringLiteral("DURUMU =") + Trnk(WFDurumHarfi(TWFDurum::wfDSilindi)) +
                        QStringLiteral(",ACIKLAMA=") + Trnk(note),
                    JoinSQL);
}

// Changes pending rows only; closed ones stay as they are. A non-empty JoinSQL must be a subquery
// that gives approval numbers, and OnayNum is then ignored. Both texts go into the statement
// unchanged, so the caller has to quote the values in pUpdateStr.
void TWorkFlowTra::UpdateCondition(std::int32_t OnayNum, const QString& pUpdateStr, const QString& JoinSQL)
{
    const QString rows = JoinSQL.isEmpty() ? QStringLiteral(" ONAYNUMARASI    = ") + Number(OnayNum)
                                           : QStringLiteral(" ONAYNUMARASI IN (") + JoinSQL + QStringLiteral(")");
    data::TXQuery query;
    query.Execute(QStringLiteral(" UPDATE TBLWORKFLOWTRA  SET ") + pUpdateStr + QStringLiteral(" WHERE ") + rows +
                  QStringLiteral(" AND ") + WhereX() + QStringLiteral(" AND DURUMU = ") + Trnk(PendingLetter));
}

// Attaches the function WFPOLICY to the table's SELECTs through Oracle's DBMS_RLS. The policy is
// named from header and table, such as WFPLC_KASA, and DropPolicy must build the same name to find
// it again.
void TWorkFlowTra::AddPolicy(const QString& TableName, data::TXQuery& Query, const QString& PolicyHeader)
{
    Query.Execute(QStringLiteral(" BEGIN    DBMS_RLS.ADD_POLICY \r\n              (SYS_CONTEXT ('USERENV', "
                                 "'SESSION_USER'), \r\n               ") +
                  Trnk(TableName) + QStringLiteral(", \r\n               ") + Trnk(PolicyHeader + TableName) +
                  QStringLiteral(",\r\n               SYS_CONTEXT ('USERENV', 'SESSION_USER'),\r\n"
                                 "               'WFPOLICY',\r\n               'SELECT'); \r\n END; "));
}

void TWorkFlowTra::DropPolicy(const QString& TableName, data::TXQuery& Query, const QString& PolicyHeader)
{
    const QString policy = PolicyHeader + TableName;
    // Oracle raises an error when a policy to be dropped does not exist, so it is looked up first
    // and a missing one is passed over.
    Query.RecSQL(QStringLiteral("SELECT POLICY_NAME FROM USER_POLICIES WHERE  POLICY_NAME=") + Trnk(policy));
    if (Query.Eof())
        return;
    Query.Execute(QStringLiteral("BEGIN   DBMS_RLS.DROP_POLICY(SYS_CONTEXT ('USERENV', 'SESSION_USER'),") +
                  Trnk(TableName) + QStringLiteral(",") + Trnk(policy) + QStringLiteral("); END;"));
}

// Rebuilds or removes the policies of the tables that belong to the running program; npPersonel
// has none, so nothing happens there.
void TWorkFlowTra::PolicyProcess(TWFPLCProcessType processType)
{
    // The size must match the number of names: a shorter list would leave null pointers at the
    // end. STOKFIAT stands twice, which only means that its policy is dropped and added once more.
    static const std::array<const char*, 32> controlled{
        "STSABIT",    "CASABIT",   "MUPLAN",    "FATUIRS",     "STHAR",     "CAHAR",     "MUHAGEC", "KASA",
        "SSATIRAC",   "SERITRA",   "SIPAMAS",   "SIPATRA",     "MCEK",      "MSEN",      "BCEK",    "BSEN",
        "BNKHESTRA",  "TEKLIFMAS", "TEKLIFTRA", "BNKHESSABIT", "BNKLOGTRA", "STHAR_EKR", "ISEMRI",  "STOKFIAT",
        "BNKODEEMIR", "CARISK",    "DEKOMAS",   "DEKOTRA",     "STOKFIAT",  "ESNSTMAS",  "STOKURM", "BKMTALEP"};
    QStringList tables;
    switch (Session().VorelkPrg()) {
    case core::TVorelkProgram::npDemirbas: tables << QStringLiteral("DEMIRMAS"); break;
    case core::TVorelkProgram::npPersonel: break;
    default:
        for (const char* table : controlled)
            tables << QLatin1String(table);
    }
    data::TXQuery query;
    query.DDLStatement = true;
    const QString header = QStringLiteral("WFPLC_");
    for (const QString& table : tables) {
        // Dropping first makes adding repeatable, because Oracle refuses a second policy of the
        // same name on a table. Any type other than wfPlcAdd stops after the drop.
        DropPolicy(table, query, header);
        if (processType == TWFPLCProcessType::wfPlcAdd)
            AddPolicy(table, query, header);
    }
}

// ---- the query helpers

QString WFObjProcess::GetSQLText(WfObjProcessCaller ProcessCaller, const QString& PathKodu)
{
    // Selects the pending rows together with their user's place in the path. The outer join keeps
    // rows whose user has no place there, with null in the path columns. CreateTheOpBehavior reads
    // the aliases PATHCODE, USERCODE and ADMINORNEXT, so they must not be renamed alone.
    QString sql =
        QStringLiteral(
            "SELECT WORKFLOWTRA.*, WORKFLOWTRA.PATHKODU PATHCODE, WORKFLOWTRA.KULLANICINO USERCODE, \r\n"
            " WORKPATHTRA.SIRA THEORDER, WORKPATHTRA.SURE DELAYTIME,\r\n"
            " WORKPATHTRA.TAKVIMEBAKILSIN, WORKPATHTRA.OVERDUETIPI ADMINORNEXT, WORKPATHTRA.C_YEDEK1 ISADMIN\r\n"
            " FROM WORKFLOWTRA\r\n"
            " LEFT OUTER JOIN WORKPATHTRA ON ( (WORKFLOWTRA.SUBE_KODU=WORKPATHTRA.SUBE_KODU)\r\n"
            " AND (WORKFLOWTRA.PATHKODU=WORKPATHTRA.PATHKODU)\r\n"
            " AND (WORKFLOWTRA.KULLANICINO=WORKPATHTRA.KULLANICINO))\r\n"
            " WHERE (DURUMU=") +
        Trnk(PendingLetter) + QStringLiteral(")\r\n AND WORKFLOWTRA.SUBE_KODU=") + ScopeValue();
    switch (ProcessCaller) {
    case WfObjProcessCaller::wfCallRedelegate:
        // Keeps steps that have a time limit and lie below the administrator's order. Rows without
        // a place in the path drop out, since a comparison with null is not true.
        sql += QStringLiteral(" AND ( WORKPATHTRA.SURE > 0 ) AND ( WORKPATHTRA.SIRA < 255 )");
        break;
    case WfObjProcessCaller::wfCallPathChange:
        // PathKodu is used for this caller only.
        sql += QStringLiteral(" AND (WORKFLOWTRA.PATHKODU =") + Trnk(PathKodu) + QStringLiteral(")");
        break;
    case WfObjProcessCaller::wfCallDefault: break;
    }
    return sql;
}

// Builds a rule for the row on which TQ stands, so TQ must come from GetSQLText and not be at its
// end. Mail and design settings come from the rule stored for that user with status "O"; without
// one, mail and design are off.
std::unique_ptr<TOperationalBehavior> WFObjProcess::CreateTheOpBehavior(WfObjProcessCaller ProcessCaller,
                                                                        data::TXQuery& TQ)
{
    const QString pathCode = TQ.FieldByName(QStringLiteral("PATHCODE")).AsString();
    const auto userCode = static_cast<std::int32_t>(TQ.FieldByName(QStringLiteral("USERCODE")).AsInteger());
    auto rule = std::make_unique<TOperationalBehavior>(QStringLiteral("O"));
    data::TXQuery stored;
    stored.RecSQL(QStringLiteral("SELECT * FROM TBLWORKPATHOPERATOR WHERE") + WhereX() +
                  QStringLiteral(" AND MASPATHCODE=") + Trnk(pathCode) + QStringLiteral(" AND MASUSERCODE=") +
                  Number(userCode) + QStringLiteral(" AND STATUS=") + Trnk(QStringLiteral("O")));
    const bool found = !stored.Eof();
    const bool design = found && stored.FieldByName(QStringLiteral("EMAILDESIGN")).AsString() == QLatin1String("E");
    const QString designId = found ? stored.FieldByName(QStringLiteral("EMAILDESIGNID")).AsString() : QString();
    const bool mail = found && stored.FieldByName(QStringLiteral("EMAIL")).AsString() == QLatin1String("E");
    const auto ordinal = [](auto value) { return static_cast<int>(value); };
    switch (ProcessCaller) {
    case WfObjProcessCaller::wfCallRedelegate:
        // A "Y" sends the overdue step to order 255 and turns mail on whatever the stored rule
        // says. Otherwise it goes to the next user, and the stored mail flag decides.
        if (TQ.FieldByName(QStringLiteral("ADMINORNEXT")).AsString() == QLatin1String("Y"))
            rule->SetValues(pathCode, userCode, QStringLiteral("O"), ordinal(TWFDelegationType::wfDelegateToDefine),
                            AdministratorOrder, true, ordinal(TWFMailType::wfmailDefine), AdministratorOrder, design,
                            designId);
        else
            rule->SetValues(pathCode, userCode, QStringLiteral("O"), ordinal(TWFDelegationType::wfDelegateToNext), -1,
                            mail, ordinal(TWFMailType::wfmailNext), -1, design, designId);
        break;
    // After a path change the request goes back to the step of the user who started it, found by
    // following the row's chain of predecessors.
    case WfObjProcessCaller::wfCallPathChange:
        rule->SetValues(
            pathCode, userCode, QStringLiteral("O"), ordinal(TWFDelegationType::wfDelegateToDefine),
            GetTheOrderOfPathCreator(static_cast<std::int32_t>(TQ.FieldByName(QStringLiteral("INCKEYNO")).AsInteger())),
            mail, ordinal(TWFMailType::wfmailPreEveryone), -1, design, designId);
        break;
    case WfObjProcessCaller::wfCallDefault:
        // Only the design is taken over; path code, user and the other values stay as the
        // constructor set them.
        rule->SetEmailDesign(design);
        rule->SetEmailDesignID(designId);
        break;
    }
    return rule;
}

// Follows ONCEKIINCKEYNO back to the first row of the chain and returns that user's order in the
// path. With row 90 pointing to 75, 75 to 60 and 60 to 0, the result is the order of row 60's
// user. A row that cannot be found gives 1.
int WFObjProcess::GetTheOrderOfPathCreator(std::int32_t WorkPathTraIncKeyNo)
{
    data::TXQuery query;
    std::int32_t key = WorkPathTraIncKeyNo;
    for (;;) {
        query.RecSQL(
            QStringLiteral("SELECT WORKFLOWTRA.INCKEYNO WorkPathTraIncKeyNo, ONCEKIINCKEYNO, WORKPATHTRA.SIRA THEORDER "
                           "FROM WORKFLOWTRA\r\n"
                           " LEFT OUTER JOIN WORKPATHTRA ON ( (WORKFLOWTRA.SUBE_KODU=WORKPATHTRA.SUBE_KODU)\r\n"
                           " AND (WORKFLOWTRA.PATHKODU=WORKPATHTRA.PATHKODU)\r\n"
                           " AND (WORKFLOWTRA.KULLANICINO=WORKPATHTRA.KULLANICINO))\r\n"
                           " WHERE INCKEYNO=") +
            Number(key) + QStringLiteral("\r\n AND WORKFLOWTRA.SUBE_KODU=") + ScopeValue());
        if (query.Eof())
            return 1;
        const auto previous =
            static_cast<std::int32_t>(query.FieldByName(QStringLiteral("ONCEKIINCKEYNO")).AsInteger());
        // A chain names earlier rows only; anything else ends it here rather than going round.
        if (previous == 0 || previous >= key)
            return static_cast<int>(query.FieldByName(QStringLiteral("THEORDER")).AsInteger());
        // The check above lets only smaller keys through, so the key falls with each round and the
        // loop must end.
        key = previous;
    }
}

// Tests the session's user, not the user of a workflow row. For a rejection, a place at order 1
// does not count.
bool WFObjProcess::IsCurrentUserInTheWorkPath(const QString& currentPathCode, TWFProcessType opType)
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT * FROM WORKPATHTRA WHERE  PATHKODU=") + Trnk(currentPathCode) +
                 QStringLiteral(" AND KULLANICINO=") + Number(Session().Vorelk_User()) +
                 QStringLiteral(" AND SUBE_KODU=") + ScopeValue() +
                 (opType == TWFProcessType::wfProRed ? QStringLiteral(" AND SIRA<>1") : QString()));
    return !query.Eof();
}

std::int32_t WFObjProcess::PreviusInckeyno(std::int32_t WorkPathTraIncKeyNo)
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT ONCEKIINCKEYNO FROM WORKFLOWTRA") + NoLock() +
                 QStringLiteral("\r\n WHERE INCKEYNO=") + Number(WorkPathTraIncKeyNo) +
                 QStringLiteral("\r\n AND WORKFLOWTRA.SUBE_KODU=") + ScopeValue());
    // A missing row gives 0, the same value that marks a row without predecessor, so callers
    // cannot tell the two apart.
    return query.Eof() ? 0 : static_cast<std::int32_t>(query.Fields(0).AsInteger());
}

} // namespace messaging
