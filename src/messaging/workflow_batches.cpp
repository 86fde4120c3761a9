// The batches that move pending approval rows without a user acting on them, and the small window that runs one.
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/transactions.h"
#include "forms/basis_form.h"
#include "messaging/workflow.h"
#include "messaging/workflow_mail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace messaging {

using core::Message;
using core::Module;
using core::Trnk;

namespace {

// Moves pending approval rows on without their users, and fills the table of operator rules from
// the path settings. The overdue run and the hand-back after a path change both read their rows
// first, check each again just before acting, and pass it to ObjProcess, which copies the row into
// a TWorkFlowTra, runs one step and mails the result. The query row is shared along that path:
// ObjProcess writes the closing data into it for the mail, and the batch drops those edits before
// it moves on. DoStartWfBL runs either the overdue run or the rule filling inside a modal window
// that starts its batch when shown and keeps an unhandled failure until it has closed.
constexpr Message OverdueRunFailed{Module::WorkFlow, 202};
constexpr Message PassingOverdueSteps{Module::WorkFlow, 206};
constexpr Message FillingOperatorRules{Module::WorkFlow, 207};
constexpr Message DelegatorCaption{Module::WorkFlow, 834};

constexpr double MinutesPerDay = 24.0 * 60.0;

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    // The line after this check dereferences the pointer, so RaiseWarning has to leave by an
    // exception.
    if (!session)
        core::RaiseWarning(QStringLiteral("No session is bound to the thread."));
    return *session;
}

QString Number(qint64 value)
{
    return QString::number(value);
}

// A batch reads its rows first; a shared step closes the rows of its other users, which are then left alone.
bool StillPending(const data::TXQuery& row)
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT DURUMU FROM TBLWORKFLOWTRA WHERE INCKEYNO=") +
                 Number(row.FieldByName(QStringLiteral("INCKEYNO")).AsInteger()));
    // A row that no longer exists counts as not pending, so the batch passes over it as it does
    // over a closed one.
    return !query.Eof() && query.Fields(0).AsString() == WFDurumHarfi(TWFDurum::wfDBeklemede);
}

// ObjProcess leaves the row in edit state once it has set the closing fields for the mail.
// Cancelling here keeps those values out of the table and lets the loop call Next on a row without
// open edits. A row that was skipped is not in edit state and is left as it is.
void ForgetRowChanges(data::TXQuery& row)
{
    if (row.State() == data::dsEdit)
        row.Cancel();
}

// The session's administrator flag, on for a run and put back however it ends.
struct AdministratorForRun {
    // The old flag is read in the initializer, before the body overwrites it; reading it later
    // would save the raised value and leave the session an administrator.
    AdministratorForRun() : saved(Session().AdminMi()) { Session().SetAdminMi(true); }
    // Looks the session up again instead of keeping a pointer, so the same session must stay bound
    // to the thread until the run ends.
    ~AdministratorForRun() { Session().SetAdminMi(saved); }
    AdministratorForRun(const AdministratorForRun&) = delete;
    AdministratorForRun& operator=(const AdministratorForRun&) = delete;
    bool saved;
};

// Adds one rule without checking for an existing one, inside the transaction the caller has opened
// on the query's connection. A user of -1 marks the rule of the whole path. The delegation type -1
// lies outside the codes 0 to 3 and so stands for wfDelegateToNext, with no delegated user or mail
// receiver named.
void InsertOperatorRule(data::TXQuery& query, qint64 branch, const QString& path, qint64 user, const char* status,
                        const QString& email, int mailCode)
{
    query.Execute(core::Sql(R"(INSERT INTO WORKPATHOPERATOR
( SUBE_KODU, MASPATHCODE, MASUSERCODE, STATUS, DELEGATIONTYPE, DELEGATEDUSER, EMAIL, EMAILTYPE, EMAILRECEIVER, EMAILDESIGN, EMAILDESIGNID)
VALUES
( {branch},{path},{user},{status},-1,-1,{email},{mailCode},-1,{design},{designId} ))",
                            {{"branch", Number(branch)},
                             {"path", Trnk(path)},
                             {"user", Number(user)},
                             {"status", Trnk(QLatin1String(status))},
                             {"email", Trnk(email)},
                             {"mailCode", Number(mailCode)},
                             {"design", Trnk(QStringLiteral("H"))},
                             {"designId", Trnk(QString())}}));
}

// The window that shows a short text while its batch runs, and closes itself when the batch has ended.
class TfrmDelegator : public forms::TBasisVrnForm {
public:
    TfrmDelegator()
    {
        setObjectName(QStringLiteral("frmDelegator"));
        setWindowTitle(QStringLiteral("Başlık dinamik olacak..."));
        msgMemo = new QPlainTextEdit(this);
        msgMemo->setObjectName(QStringLiteral("msgMemo"));
        msgMemo->setReadOnly(true);
        msgMemo->setMinimumSize(QSize(360, 80));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(msgMemo);
    }

    QPlainTextEdit* msgMemo = nullptr;
    bool FProcessRunning = false;
    bool FProcessFinished = false;
    WfBLType FProcessType = WfBLType::wfBLRedelegate;
    // What stopped the batch, shown by the caller once the window is closed.
    std::exception_ptr Failure;

    // Deliberately empty: this window sends no modal notice to a host.
    void NotifyHostModal(bool) override {}

protected:
    void showEvent(QShowEvent* event) override
    {
        forms::TBasisVrnForm::showEvent(event);
        // Runs once the window is on the screen, so that its text shows while the batch works.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }

private:
    // Runs the chosen batch on the window's own thread and then ends the modal loop, whether the
    // batch succeeded or not.
    void FormActivate()
    {
        if (FProcessRunning)
            return;
        // Set before events are processed below, since a second show event could queue another
        // call that would arrive there and start the batch twice. It is not cleared afterwards, so
        // one window runs one batch.
        FProcessRunning = true;
        // The text is on the screen before the batch holds the thread: the window waits (a second at most) for the
        // display to show it.
        QElapsedTimer waited;
        waited.start();
        // User input stays queued during the wait, so no click or key is handled before the batch
        // starts. Without a window handle the loop is skipped.
        while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        // Paints at once; a queued update would wait until the batch gives the thread back.
        repaint();
        try {
            if (FProcessType == WfBLType::wfBLRedelegate)
                WFObjProcess::DelegateExpiredWorks();
            else
                WFObjProcess::UpgradeSystemForObjProcess();
        } catch (...) {
            // Holds the exception of whatever type, because it must not pass through Qt's event
            // loop and the window still has to be closed below.
            Failure = std::current_exception();
        }
        FProcessFinished = true;
        SetModalResult(1);
    }
};

// Shows the window and returns after it has closed. The batch type and text are set before
// ShowModal because showing the window is what starts the batch.
void DelegatorCalistir(const QStringList& Lines, const QString& Caption, WfBLType BLType)
{
    std::unique_ptr<TfrmDelegator> form(forms::TBasisVrnForm::Create<TfrmDelegator>(nullptr, -1, -1));
    form->setWindowTitle(Caption);
    form->msgMemo->setPlainText(Lines.join(QLatin1Char('\n')));
    form->FProcessRunning = false;
    form->FProcessFinished = false;
    form->FProcessType = BLType;
    form->setWindowModality(Qt::ApplicationModal);
    form->ShowModal();
    if (!form->Failure)
        return;
    try {
        // Mostly concerns the rule filling, since DelegateExpiredWorks reports platform exceptions
        // itself. An exception of another type is not caught here and goes on to the caller.
        std::rethrow_exception(form->Failure);
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(error.Message(), core::MessageKind::Error);
    }
}

} // namespace

// Only the day on which the step falls due is looked up; listed days between entry and that day do
// not lengthen the time. Example: entry Friday 15:00 with 1440 minutes gives Saturday 15:00. If
// Saturday and Sunday are listed, the result moves to Sunday 00:00 and then to Monday 00:00. If
// Saturday is not listed, it stays Saturday 15:00.
platform::TDateTime WorkDueTime(platform::TDateTime entry, std::int64_t minutes, bool followCalendar)
{
    platform::TDateTime due = entry.AddDays(static_cast<double>(minutes) / MinutesPerDay);
    if (!followCalendar)
        return due;
    data::TXQuery calendar;
    // Repeats because the following day may be listed too; the first day without a calendar row
    // ends it.
    for (;;) {
        calendar.RecSQL(QStringLiteral("SELECT * FROM ") +
                        core::CrossDBTableName(QStringLiteral("VORELK"), QStringLiteral("TAKVIMTRA")) +
                        QStringLiteral(" WHERE TARIH=") + Trnk(core::DBDateStr(due.DatePart())));
        if (calendar.Eof())
            return due;
        // DatePart drops the time of day, so a moved due time falls at midnight and not at the
        // hour of entry.
        due = due.DatePart().AddDays(1);
    }
}

// XQ must stand on a row with the step data and be open to edits, as its closing fields are set
// here and not posted. A failure in the step passes to the caller before any mail is sent.
void WFObjProcess::ObjProcess(TWFDurum durum, data::TXQuery& XQ, std::unique_ptr<TOperationalBehavior> OpBehavior)
{
    const auto text = [&XQ](const char* name) { return XQ.FieldByName(QLatin1String(name)).AsString(); };
    const auto number = [&XQ](const char* name) {
        return static_cast<std::int32_t>(XQ.FieldByName(QLatin1String(name)).AsInteger());
    };
    TWorkFlowTra tra;
    tra.PATHKODU = text("PATHKODU");
    tra.ONAYNUMARASI = number("ONAYNUMARASI");
    tra.MODULNO = number("MODULNO");
    tra.PROGRAMNO = number("PROGRAMNO");
    tra.INCKEYNO = number("INCKEYNO");
    tra.ACIKLAMA = text("ACIKLAMA");
    // The step accepts only a pending row that this user holds, so the row's own user is taken and
    // not the one logged in.
    tra.KULLANICINO = number("KULLANICINO");
    tra.DBOPTYPE = erp::StrToWFDBOpType(text("DBOPTYPE"));
    tra.ILKACIKLAMA = text("ILKACIKLAMA");
    tra.WFONTABLES = text("WFONTABLES");
    tra.S_YEDEK1 = text("S_YEDEK1");
    tra.S_YEDEK2 = text("S_YEDEK2");
    switch (durum) {
    case TWFDurum::wfDOnaylanmis:
    case TWFDurum::wfDImzaliOnay:
        // Both approval statuses run as the same step and are stored alike; they differ only in
        // the rule looked up below.
        tra.DURUMU = TWFDurum::wfDOnaylanmis;
        tra.WFPROCESSTYPE = TWFProcessType::wfProOnay;
        break;
    case TWFDurum::wfDRed:
        tra.DURUMU = TWFDurum::wfDRed;
        tra.WFPROCESSTYPE = TWFProcessType::wfProRed;
        break;
    case TWFDurum::wfDDelayed:
        tra.DURUMU = TWFDurum::wfDDelayed;
        tra.WFPROCESSTYPE = TWFProcessType::wfProDelayed;
        break;
    case TWFDurum::wfPathTreeChanged:
        tra.DURUMU = TWFDurum::wfPathTreeChanged;
        tra.WFPROCESSTYPE = TWFProcessType::wfProBackAssignment;
        break;
    // Any other status leaves the row untouched: no step, no document, no mail.
    default: return;
    }
    // The fallback looks the rule up by the status passed in, not by tra.DURUMU, so wfDImzaliOnay
    // finds the rule of its own letter.
    tra.OpBehavior = OpBehavior
                         ? std::move(OpBehavior)
                         : std::make_unique<TOperationalBehavior>(tra.PATHKODU, tra.KULLANICINO, WFDurumHarfi(durum));
    QString attachment;
    // Made before the step runs, while the row still carries the data it was read with.
    WorkFlowPDFOlustur(XQ, attachment);
    const bool finished = tra.ExecMainProcess(TWFProcessType::wfProNone);
    // The mail reads the closing data from the row.
    XQ.FieldByName(QStringLiteral("CikisZamani")).SetAsDateTime(tra.CIKISZAMANI);
    XQ.FieldByName(QStringLiteral("KapKullaniciNo")).SetAsInteger(tra.KULLANICINO);
    if (Session().EPosta_Uygulamasi() == QLatin1Char('E') && tra.OpBehavior->Email() &&
        IsCurrentUserInTheWorkPath(tra.PATHKODU, tra.WFPROCESSTYPE)) {
        data::TXQuery work;
        WorkFlowMailGonder(&XQ, nullptr, tra.WFPROCESSTYPE, tra.OpBehavior->EmailType(),
                           tra.OpBehavior->EmailReceiver(), finished, &work, attachment);
    }
}

// The time is fixed once for the whole run, so rows are all measured against the same moment
// however long the run takes.
void WFObjProcess::DelegateExpiredWorks(platform::TDateTime now)
{
    const AdministratorForRun administrator;
    data::TXQuery rows;
    try {
        rows.RecSQL(GetSQLText(WfObjProcessCaller::wfCallRedelegate, QString()));
        for (; !rows.Eof(); rows.Next()) {
            if (rows.FieldByName(QStringLiteral("ISADMIN")).AsString() == QLatin1String("E"))
                continue;
            const platform::TDateTime due =
                WorkDueTime(rows.FieldByName(QStringLiteral("GIRISZAMANI")).AsDateTime(),
                            rows.FieldByName(QStringLiteral("DELAYTIME")).AsInteger(),
                            rows.FieldByName(QStringLiteral("TAKVIMEBAKILSIN")).AsString() == QLatin1String("E"));
            // A row due exactly now waits for a later run. The pending check comes second, so its
            // query runs only for overdue rows.
            if (now > due && StillPending(rows))
                ObjProcess(TWFDurum::wfDDelayed, rows, CreateTheOpBehavior(WfObjProcessCaller::wfCallRedelegate, rows));
            ForgetRowChanges(rows);
        }
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(core::MesajGetir(OverdueRunFailed) + QStringLiteral("\r\n") + error.Message(),
                              core::MessageKind::Warning);
    }
}

// Unlike the overdue run, this neither raises the administrator flag nor catches anything: the
// first failure ends the loop and reaches the caller.
void WFObjProcess::DelegateBackToCreators(const QString& Pathcode)
{
    data::TXQuery rows;
    rows.RecSQL(GetSQLText(WfObjProcessCaller::wfCallPathChange, Pathcode));
    for (; !rows.Eof(); rows.Next()) {
        if (StillPending(rows))
            ObjProcess(TWFDurum::wfPathTreeChanged, rows,
                       CreateTheOpBehavior(WfObjProcessCaller::wfCallPathChange, rows));
        ForgetRowChanges(rows);
    }
}

void WFObjProcess::UpgradeSystemForObjProcess()
{
    data::TXQuery rules;
    rules.RecSQL(QStringLiteral("SELECT * FROM TBLWORKPATHOPERATOR"));
    if (!rules.Eof())
        return;
    data::TXQuery rows;
    // The outer join keeps a path without steps in the result, so it still gets its path-level
    // rules.
    rows.RecSQL(QStringLiteral(
        "SELECT TBLWORKPATH.SUBE_KODU BRANCHCODE, TBLWORKPATH.PATHKODU PATHCODE, SIRA WPORDER,  KULLANICINO USERCODE, "
        "GONDERIMSEKLI EXEMAILTYPE, TBLWORKPATH.C_YEDEK1 EMAIL FROM TBLWORKPATH LEFT OUTER JOIN TBLWORKPATHTRA ON "
        "((TBLWORKPATHTRA.SUBE_KODU=TBLWORKPATH.SUBE_KODU) AND  (TBLWORKPATHTRA.PATHKODU=TBLWORKPATH.PATHKODU)) "));
    data::TXQuery writer;
    writer.RecSQL(QStringLiteral("SELECT 'FORTRANSACTION' "));
    // Every insert goes through writer, so they share its connection and are committed or rolled
    // back together.
    data::BeginTransac(writer.Connection());
    try {
        qint64 previousBranch = -1;
        QString previousPath;
        qint64 highestOrder = -1;
        int mailCode = 0;
        data::TXQuery order;
        for (; !rows.Eof(); rows.Next()) {
            const qint64 branch = rows.FieldByName(QStringLiteral("BRANCHCODE")).AsInteger();
            const QString path = rows.FieldByName(QStringLiteral("PATHCODE")).AsString();
            const qint64 kind = rows.FieldByName(QStringLiteral("EXEMAILTYPE")).AsInteger();
            QString email = rows.FieldByName(QStringLiteral("EMAIL")).AsString();
            // At the first row of a path, writes its two path-level rules, one each for status O
            // and R, and finds its last step. They take the e-mail letter as stored, before the
            // code below may change it for a single user.
            if (branch != previousBranch || path != previousPath) {
                order.RecSQL(QStringLiteral("SELECT MAX(SIRA) MaxOrder FROM WORKPATHTRA WHERE SUBE_KODU=") +
                             Number(branch) + QStringLiteral(" AND PATHKODU=") + Trnk(path));
                // With no step order to be found, -1 stands in for the highest one.
                highestOrder = order.Eof() || order.Fields(0).IsNull() ? -1 : order.Fields(0).AsInteger();
                const int pathCode = kind == 1 ? 3 : 1;
                InsertOperatorRule(writer, branch, path, -1, "O", email, pathCode);
                InsertOperatorRule(writer, branch, path, -1, "R", email, pathCode);
            }
            previousBranch = branch;
            previousPath = path;
            // Example for a path with steps 1, 2 and 3, kind 1 and e-mail E: the path-level rules
            // get E with code 3, the users of steps 1 and 2 get H with code 1, and the user of
            // step 3 gets E with code 3. With kind 0 all of them get E with code 1.
            if (email != QLatin1String("E")) {
                mailCode = 1;
            } else if (kind == 0) {
                mailCode = 1;
            } else if (kind == 1) {
                if (rows.FieldByName(QStringLiteral("WPORDER")).AsInteger() == highestOrder) {
                    mailCode = 3;
                } else {
                    mailCode = 1;
                    // Changes only this row's copy; the letter is read afresh for the next row.
                    email = QStringLiteral("H");
                }
            }
            const qint64 user = rows.FieldByName(QStringLiteral("USERCODE")).AsInteger();
            InsertOperatorRule(writer, branch, path, user, "O", email, mailCode);
            InsertOperatorRule(writer, branch, path, user, "R", email, mailCode);
        }
        data::CommitTransac(writer.Connection());
    } catch (...) {
        // Takes back the inserts of all paths, so a failure leaves no path with part of its rules,
        // and then passes the failure on.
        data::RollbackTransac(writer.Connection());
        throw;
    }
}

// Blocks until the batch has ended and its window is closed.
void WFObjProcess::DoStartWfBL(WfBLType BLType)
{
    const QStringList lines{
        core::MesajGetir(BLType == WfBLType::wfBLSystemUpgrade ? FillingOperatorRules : PassingOverdueSteps)};
    DelegatorCalistir(lines, core::MesajGetir(DelegatorCaption), BLType);
}

} // namespace messaging
