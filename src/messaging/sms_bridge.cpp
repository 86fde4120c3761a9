/*
 * Sends text messages through the SMS service and keeps their state in SMSMAS, SMSTRA and SMSLOG.
 * A caller opens a message session, adds messages to the bucket and sends them; the sending logs
 * in, can store the messages first, passes the bucket to the bridge and then raises one error for
 * the refused ones. The bridge reports back through callbacks, which log each answer and mark
 * accepted messages. A later status query matches the service's delivery reports to the stored
 * messages by queue number. One query object, FQuery, serves the inserts and updates, so its
 * insert settings are held in scoped objects.
 */
#include "messaging/sms_bridge.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/text_codec.h"
#include "data/query.h"
#include "data/transactions.h"
#include "erp/program_params.h"
#include "forms/basis_form.h"

#include <QFrame>
#include <QLabel>
#include <QUuid>
#include <QVBoxLayout>

namespace messaging {

using core::Message;
using core::Module;
using core::Trnk;

namespace {

constexpr Message NoMessageSession{Module::Vorelk, 9773};
constexpr Message MessagesRefused{Module::Vorelk, 9777};
constexpr Message MessageRefused{Module::Vorelk, 9778};
constexpr Message NoAnswer{Module::Vorelk, 9779};

const QString SendingCaption = QStringLiteral("Mesaj(lar) gönderiliyor...");
const QString CountryCode = QStringLiteral("0090");
constexpr int PhoneDigits = 10;
const QString SendDatePattern = QStringLiteral("yyyy-mm-ddThh:nn:ss");

// Only an answer the service gave, without an error, means the message was accepted.
bool Accepted(const TSMSResponseData& answer)
{
    return answer.ErrorCode.isEmpty() && !answer.ResponseText.isEmpty();
}

// A failure's text: what failed, the step it came after (when there was one), then its own message.
QString FailureText(const QString& what, const QString& step, const QString& message)
{
    // With the step "SMSMas after post işlemi" and the message "X", "Hata oluştu " becomes "Hata
    // oluştu SMSMas after post işlemi X".
    return what + (step.isEmpty() ? QString() : step + QLatin1Char(' ')) + message;
}

// Logs the client out, when its login was accepted, however the work between ends; a failed logout changes
// nothing stored, so the work's own outcome counts.
struct LoggedIn {
    explicit LoggedIn(SMS3Bridge& bridge) : bridge_(bridge) {}
    ~LoggedIn()
    {
        if (!bridge_.ResultLogin())
            return;
        try {
            // An exception leaving a destructor would end the program, so a failed logout must be
            // caught here.
            bridge_.CloseConnection();
        } catch (const platform::Exception&) {
            // See above.
        }
    }
    LoggedIn(const LoggedIn&) = delete;
    LoggedIn& operator=(const LoggedIn&) = delete;

private:
    SMS3Bridge& bridge_;
};

// The delivery states a report writes back; others leave the messages as they are.
bool WrittenBack(int status)
{
    return status == -10 || status == -1 || status == 0 || status == 1;
}

// For code that cannot work without a session: it raises a warning when the thread has none, so
// callers use the reference without a check.
core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        core::RaiseWarning(QStringLiteral("No session is bound to the thread."));
    return *session;
}

// The query's insert settings for one table, cleared however the insert ends.
struct InsertInto {
    InsertInto(data::TXQuery& query, const char* table, const char* sequence) : query_(query)
    {
        query_.SetTableName(QLatin1String(table));
        query_.SequenceName = QLatin1String(sequence);
        query_.GetLastRecordId = true;
        query_.RightChecking = false;
        query_.AfterInsertOpr = data::aiNone;
        // The condition is false for each row, so the query opens with the table's columns and no
        // data, ready for Append. One object can serve many appended rows.
        query_.RecSQL(QStringLiteral("SELECT * FROM ") + QLatin1String(table) + QStringLiteral(" WHERE 1=2"));
    }
    ~InsertInto()
    {
        // Table, sequence and the last-id flag are put back; RightChecking and AfterInsertOpr stay
        // as the constructor set them.
        query_.SetTableName(QString());
        query_.SequenceName.clear();
        query_.GetLastRecordId = false;
    }
    InsertInto(const InsertInto&) = delete;
    InsertInto& operator=(const InsertInto&) = delete;

    void Set(const char* name, const platform::Variant& value)
    {
        query_.FieldByName(QLatin1String(name)).SetAsVariant(value);
    }
    void SetScope()
    {
        const core::TBasisClass& session = Session();
        // The scope column is written only where the table has it; FindField gives null for the
        // others and the row goes without.
        if (auto* field = query_.FindField(session.TblWhrFN()))
            field->SetAsVariant(session.TblWhrFNValue());
    }

private:
    data::TXQuery& query_;
};

// The small window that tells how far a sending has come.
class TfrmSMSSending : public forms::TBasisVrnForm {
public:
    TfrmSMSSending()
    {
        setObjectName(QStringLiteral("frmSMSSending"));
        setWindowTitle(SendingCaption);
        setFont(QFont(QStringLiteral("Tahoma")));
        pnlSending = new QFrame(this);
        pnlSending->setObjectName(QStringLiteral("pnlSending"));
        pnlSending->setFrameShape(QFrame::StyledPanel);
        imgSending = new QLabel(pnlSending);
        imgSending->setObjectName(QStringLiteral("imgSending"));
        imgSending->setPixmap(style()->standardIcon(QStyle::SP_ArrowUp).pixmap(32, 32));
        lblSending = new QLabel(SendingCaption, pnlSending);
        lblSending->setObjectName(QStringLiteral("lblSending"));
        lblSending->setFont(QFont(QStringLiteral("Tahoma")));
        auto* inner = new QHBoxLayout(pnlSending);
        inner->addWidget(imgSending);
        inner->addWidget(lblSending, 1);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pnlSending);
    }
    void SendMessage(int InProcessMessageCount, int TotalMessageCount)
    {
        lblSending->setText(SendingCaption + QStringLiteral("  ") + QString::number(InProcessMessageCount) +
                            QLatin1Char('/') + QString::number(TotalMessageCount));
    }

    QFrame* pnlSending = nullptr;
    QLabel* lblSending = nullptr;
    QLabel* imgSending = nullptr;
};

// The progress window while a sending shows it.
TfrmSMSSending*& SendingForm()
{
    // Only a view of the form that ProgressWindow owns, one per thread, so a sending on another
    // thread does not draw into this window.
    static thread_local TfrmSMSSending* form = nullptr;
    return form;
}

void ShowProgress(int InProcessMessageCount, int TotalMessageCount)
{
    TfrmSMSSending* form = SendingForm();
    if (!form)
        return;
    form->SendMessage(InProcessMessageCount, TotalMessageCount);
    // Paints at once; a mere update request would wait for the event loop, which does not get its
    // turn while the sending holds the thread.
    form->repaint();
}

// Shows the progress window for a sending and frees it however the sending ends.
struct ProgressWindow {
    explicit ProgressWindow(bool show, int total)
    {
        if (!show)
            return;
        form.reset(forms::TBasisVrnForm::DilCreate<TfrmSMSSending>(nullptr, core::TVorelkModul::nmVorelk, -1, -1));
        SendingForm() = form.get();
        form->show();
        form->SendMessage(0, total);
        form->repaint();
    }
    // The body of a destructor runs before the members are destroyed, so the shared pointer is
    // cleared while the form still exists.
    ~ProgressWindow() { SendingForm() = nullptr; }
    std::unique_ptr<TfrmSMSSending> form;
};

} // namespace

SMSKopru::SMSKopru(std::int16_t VrnMdlNo, std::int16_t VrnPrgNo, const QString& Referans, bool Two_Way_SMS)
    : FSMSParams(std::make_unique<erp::VrnPrgParams>(erp::PrgIds::piSMS)), FVrnMdlNo(VrnMdlNo), FVrnPrgNo(VrnPrgNo),
      FRefKod(Referans), FQuery(std::make_unique<data::TXQuery>()), FBasisClass(core::CurrentSession())
{
    (void)Two_Way_SMS;
    // Session() raises a warning when no session is bound, so a constructed object had one. The
    // bridge and the bucket do not exist yet; yeniMesajOturumu makes them.
    const core::TBasisClass& session = Session();
    FCustomerID = session.CustomerId();
    FPackageSize = 1;
    FUpdatePackSize = 5;
    FClientTransID = session.ClientName() + QLatin1Char('_') + session.LoginName() + QLatin1Char('_') +
                     session.ApplicationHandle() + QLatin1Char('_') + QString::number(VrnMdlNo) + QLatin1Char('_') +
                     QString::number(VrnPrgNo);
    // For module 3, program 12 and reference "F7" this gives
    // <MODULNO>3</MODULNO><PROGNO>12</PROGNO><REFKOD>F7</REFKOD>, and the client's transaction id
    // above ends in "_3_12".
    FReferansYapi = QStringLiteral("<MODULNO>") + QString::number(VrnMdlNo) + QStringLiteral("</MODULNO>") +
                    QStringLiteral("<PROGNO>") + QString::number(VrnPrgNo) + QStringLiteral("</PROGNO>") +
                    QStringLiteral("<REFKOD>") + Referans + QStringLiteral("</REFKOD>");
    FSelectedPackageID = -1;
}

SMSKopru::~SMSKopru() = default;

void SMSKopru::ReferansEkle(const QString& ReferansAnahtar, const QString& ReferansDeger)
{
    // Store writes this text into SMSMAS.REFERANS, so an element has to be added before the
    // sending. StartSession does not clear it, so it stays for later sessions of the object.
    FReferansYapi += QLatin1Char('<') + ReferansAnahtar + QLatin1Char('>') + ReferansDeger + QStringLiteral("</") +
                     ReferansAnahtar + QLatin1Char('>');
}

QString SMSKopru::yeniMesajOturumu(platform::TDateTime SDate, platform::TDateTime DDate)
{
    (void)DDate;
    StartSession();
    const QString package = FSMSParams->GetParam(QStringLiteral("DEFAULTPACKAGE"));
    // -1 stands for no selected package, as in the constructor.
    FSelectedPackageID = package.isEmpty() ? -1 : package.toLongLong();
    FOriginator = FSMSParams->GetParam(QStringLiteral("DEFAULTORIGINATOR"));
    FSmsUserName = FSMSParams->GetParam(QStringLiteral("SMSUSERNAME"));
    // The parameter holds the password in coded form. Latin-1 in both directions keeps one byte
    // per character, which CodingText needs to work on the text unchanged.
    FSmsPassword =
        QString::fromLatin1(core::CodingText(FSMSParams->GetParam(QStringLiteral("PASSWORD")).toLatin1(), false, 0));
    FVendorCode = FSMSParams->GetParam(QStringLiteral("VENDORCODE"));
    FMSISDN = FSMSParams->GetParam(QStringLiteral("MSISDN"));
    // StartSession has just made a new bridge, so the number has to be given to it again in each
    // session.
    FSMS3Bridge->SetBridgeMSISDN(FMSISDN);
    // An empty FSendDate means no planned time. Today without a time is not later than Today() and
    // leaves it empty, as does a past date; tomorrow is formatted as the planned time.
    FSendDate = SDate > platform::TDateTime::Today() ? SMSTarihSaatT(SDate) : QString();
    return QString();
}

QString SMSKopru::yeniMesajOturumu(platform::TDateTime SDate, platform::TDateTime DDate, std::int64_t PackID,
                                   const QString& SmsUserName, const QString& Password, const QString& VendorCode,
                                   const QString& Originator, const QString& msisdn)
{
    (void)DDate;
    StartSession();
    FSelectedPackageID = PackID;
    FOriginator = Originator;
    FSmsUserName = SmsUserName;
    FSmsPassword = Password;
    FVendorCode = VendorCode;
    FMSISDN = msisdn;
    FSMS3Bridge->SetBridgeMSISDN(FMSISDN);
    // Unlike the overload that reads the parameters, this one formats each date that differs from
    // Today(), earlier ones included.
    FSendDate = SDate != platform::TDateTime::Today() ? SMSTarihSaatT(SDate) : QString();
    return QString();
}

void SMSKopru::StartSession()
{
    // The old bridge goes before the answer list it may point to. Messages still in the old bucket
    // are dropped with it.
    FSMS3Bridge = std::make_unique<SMS3Bridge>();
    FBucket = std::make_unique<TSMSBucket>(FPackageSize);
    FSessionID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    FSMSRespDataList = std::make_unique<TSMSResponseDataList>();
}

void SMSKopru::MesajOturumuAyarla(const QString& VrnSessionId)
{
    // Changes only the id that Store writes to VRNSESSIONID; it makes no bridge or bucket, so
    // yeniMesajOturumu is still needed before messages can be added.
    FSessionID = VrnSessionId;
}

void SMSKopru::MesajOturumuAyarla(const QString& VrnSessionId, std::int64_t PackID, const QString& SmsUserName,
                                  const QString& Password, const QString& VendorCode, const QString& Originator)
{
    FSessionID = VrnSessionId;
    FSelectedPackageID = PackID;
    FSmsUserName = SmsUserName;
    FSmsPassword = Password;
    FVendorCode = VendorCode;
    FOriginator = Originator;
}

void SMSKopru::RequireSession() const
{
    if (!FSMS3Bridge || !FBucket || !FSMSRespDataList)
        core::RaiseWarning(core::MesajGetir(NoMessageSession));
}

void SMSKopru::MesajEkle(const QString& Content, const QString& Dest, int OrderNo, const QString& Kod,
                         const QString& Ilgili, QChar pUserType)
{
    // A message without text or number is left out silently, even when no session is open, because
    // this test comes before RequireSession.
    if (Content.isEmpty() || Dest.isEmpty())
        return;
    RequireSession();
    auto element = std::make_unique<TSMSBucketElement>();
    element->SetContent(Content);
    element->SetCountryCode(CountryCode);
    // Keeps the last ten characters, which drops a leading zero or country code: "01234567890"
    // becomes "1234567890" and is stored as "00901234567890". A shorter number is kept as it is,
    // and the cut counts blanks and signs like digits.
    element->SetPhoneNumber(Dest.size() <= PhoneDigits ? Dest : Dest.right(PhoneDigits));
    element->SetOrder(OrderNo);
    element->SetCustomerCode(Kod);
    element->SetReceiver(Ilgili);
    element->SetUserType(pUserType);
    FBucket->Add(std::move(element));
}

// Writes one SMSMAS row and an SMSTRA row per message. With InTransaction the caller owns the
// transaction and has to end it, also after an exception; otherwise it is begun, committed or
// rolled back here. step tells the caller how far the work came, for its error text.
void SMSKopru::Store(bool InTransaction, QString& step)
{
    data::TXQuery transaction;
    try {
        if (!InTransaction) {
            // The statement reads nothing of use; running it gives the query the connection on
            // which the transaction is begun. Oracle's form names the table Dual.
            transaction.RecSQL(Session().DataBaseType() == core::TDataBaseType::dtOracle
                                   ? QStringLiteral("SELECT 'FORTRANSACTION' from Dual")
                                   : QStringLiteral("SELECT 'FORTRANSACTION' "));
            data::BeginTransac(transaction.Connection());
        }
        int masterKey = 0;
        {
            // Both inserts use FQuery, so this one has to end before the next begins; its
            // destructor would otherwise clear the table name set for SMSTRA.
            InsertInto insert(*FQuery, "SMSMAS", "SMSMAS_SEQ");
            step = QStringLiteral("SMSMas before post işlemi");
            FQuery->Append();
            insert.Set("VRNSESSIONID", FSessionID);
            insert.Set("DURUM", 0);
            if (!FSendDate.isEmpty()) {
                const platform::TDateTime scheduled = SMSMetniTarihe(SendDatePattern, FSendDate);
                insert.Set("GONDERILECEKTARIH", scheduled);
                insert.Set("SONTARIH", scheduled);
            }
            insert.Set("GONDEREN", FOriginator);
            insert.Set("PACKAGEUSERNAME", FSmsUserName);
            insert.Set("REFERANS", FReferansYapi);
            insert.Set("GONDERILDIGITARIH", platform::TDateTime::Now());
            insert.SetScope();
            // OnSMSSessionPrepared supplies this id during the login, which is why the storing
            // comes after OpenConnection. MesajDurumSorgulaEx counts only rows where this column
            // is not null.
            insert.Set("YEDEK9", FOlvexSessionId);
            FQuery->Post();
            step = QStringLiteral("SMSMas after post işlemi");
            // Has to be read inside this block; each SMSTRA row carries it in MASINCKEYNO as the
            // link to its SMSMAS row.
            masterKey = FQuery->LastRecordId;
        }
        {
            InsertInto insert(*FQuery, "SMSTRA", "SMSMAS_SEQ");
            for (const auto& element : FBucket->Items()) {
                step = QStringLiteral("SMSTra before post işlemi");
                FQuery->Append();
                insert.Set("MASINCKEYNO", masterKey);
                insert.Set("MESAJ", element->Content());
                insert.Set("KOD", element->CustomerCode());
                insert.Set("ISIM", element->Receiver());
                insert.Set("TELNO", element->CountryCode() + element->PhoneNumber());
                insert.Set("DURUM", 0);
                insert.Set("SIRANO", element->Order());
                insert.Set("C_YEDEK1", QString(element->UserType()));
                insert.SetScope();
                FQuery->Post();
                step = QStringLiteral("SMSTra after post işlemi");
                // The row's key goes back into the bucket element, so the bucket passed to
                // WriteMessage carries the keys under which the messages were stored.
                element->SetIncKeyNo(FQuery->LastRecordId);
            }
        }
        if (!InTransaction)
            data::CommitTransac(transaction.Connection());
    } catch (const platform::Exception& error) {
        // There is no connection when the opening statement itself failed, and then there is
        // nothing to roll back.
        if (!InTransaction && transaction.Connection())
            data::RollbackTransac(transaction.Connection());
        throw platform::Exception(FailureText(QStringLiteral("Hata oluştu "), step, error.Message()));
    }
}

void SMSKopru::MesajlariGonder(bool InTransaction, bool VTKaydet, bool ShowFrm)
{
    if (!FBucket || FBucket->Items().empty())
        return;
    RequireSession();
    const ProgressWindow progress(ShowFrm, static_cast<int>(FBucket->Items().size()));
    // The callbacks are set before OpenConnection, since the login already reports the service's
    // session id through one of them.
    FSMS3Bridge->OnMessageSending = [](SMS3Bridge&, int done, int total) { ShowProgress(done, total); };
    FSMS3Bridge->OnSMSResponseReceived = [this](const TSMSResponseData& data) { OnSMSResponseReceived(data); };
    FSMS3Bridge->OnSMSSessionPrepared = [this](const QString& id) { OnSMSSessionPrepared(id); };
    FSMS3Bridge->SMSRespDataList = FSMSRespDataList.get();
    // The answer list grows over all sendings of a session, so the position where this one starts
    // is kept and earlier refusals are not raised again.
    const std::size_t firstAnswer = FSMSRespDataList->Items().size();
    {
        FSMS3Bridge->OpenConnection(FSmsUserName, FSmsPassword, FMSISDN);
        // Declared after the login and in its own block, so the logout happens when the block
        // ends, before RaiseRefusals can throw.
        const LoggedIn session(*FSMS3Bridge);
        QString step;
        // When Store owns the transaction, it has committed before anything is sent: a failed
        // sending leaves the rows in place with DURUM 0.
        if (VTKaydet)
            Store(InTransaction, step);
        try {
            FSMS3Bridge->WriteMessage(FClientTransID, *FBucket, FOriginator, FSendDate);
        } catch (const platform::Exception& error) {
            throw platform::Exception(
                FailureText(QStringLiteral("Mesajlar Olvex Servise'e iletilemedi. "), step, error.Message()));
        }
    }
    RaiseRefusals(firstAnswer);
}

void SMSKopru::RaiseRefusals(std::size_t First) const
{
    const auto& answers = FSMSRespDataList->Items();
    const auto& messages = FBucket->Items();
    QStringList refused;
    // Answers are matched to messages by position: with First at 3, answer 5 belongs to message 2.
    // This holds as long as the bridge adds one answer per message in bucket order.
    for (std::size_t at = First; at < answers.size() && at - First < messages.size(); ++at) {
        const TSMSResponseData& answer = *answers[at];
        if (Accepted(answer))
            continue;
        const TSMSBucketElement& message = *messages[at - First];
        // An empty response text counts as no answer, even when an error code is set; otherwise
        // the code and the service's message are the cause.
        const QString cause = answer.ResponseText.isEmpty()
                                  ? core::MesajGetir(NoAnswer)
                                  : (answer.ErrorCode + QLatin1Char(' ') + answer.ResponseMsg).trimmed();
        refused << core::MesajGetir(MessageRefused).arg(QString::number(message.Order()), message.PhoneNumber(), cause);
    }
    // Thrown only after the whole list is read, so one exception names each refusal found. The
    // rows and log entries already written are not undone here.
    if (!refused.isEmpty())
        throw ESMSRefused(
            core::MesajGetir(MessagesRefused).arg(QString::number(messages.size()), QString::number(refused.size())) +
            QStringLiteral("\r\n") + refused.join(QStringLiteral("\r\n")));
}

void SMSKopru::OnSMSResponseReceived(const TSMSResponseData& Sender)
{
    // Each answer is logged, refused ones too. QUEUEID and TRAINCKEYNO in this row are the link by
    // which MesajDurumSorgulaEx later finds the SMSTRA row.
    InsertInto insert(*FQuery, "SMSLOG", "SMSLOG_SEQ");
    FQuery->Append();
    insert.Set("TRAINCKEYNO", Sender.TraInckeyNo);
    insert.Set("ERRORCODE", Sender.ErrorCode);
    insert.Set("RESPMESSAGE", Sender.ResponseMsg);
    insert.Set("QUEUEID", Sender.QueueId);
    insert.Set("CONTACTCOUNT", Sender.ContactCount);
    insert.Set("MESSAGECOUNT", Sender.MessageCount);
    insert.Set("BLACKLISTCOUNT", Sender.BlacklistCount);
    insert.Set("ZOMBIECOUNT", Sender.ZombieCount);
    insert.Set("RESPONSE", Sender.ResponseText);
    FQuery->Post();
    // An accepted message goes from the 0 that Store wrote to 1; a refused one keeps its state.
    if (Accepted(Sender))
        FQuery->Execute(QStringLiteral("UPDATE SMSTRA SET DURUM = ") + QStringLiteral("1") +
                        QStringLiteral(" WHERE INCKEYNO=") + QString::number(Sender.TraInckeyNo));
}

void SMSKopru::OnSMSSessionPrepared(const QString& NewSessionId)
{
    FOlvexSessionId = NewSessionId;
}

int SMSKopru::KontorSayisiAl()
{
    RequireSession();
    FSMS3Bridge->OnSMSSessionPrepared = [this](const QString& id) { OnSMSSessionPrepared(id); };
    try {
        FSMS3Bridge->OpenConnection(FSmsUserName, FSmsPassword, FMSISDN);
        const LoggedIn session(*FSMS3Bridge);
        // The credit is fetched before the local objects are destroyed, so the logout follows the
        // query.
        return FSMS3Bridge->GetCredit(FOlvexSessionId, FOriginator, FMSISDN);
    } catch (const platform::Exception&) {
        // The caller gets one error type for login and query alike, with the original exception
        // carried inside it.
        throw SMSServisHatasi(QStringLiteral("Kredi bilgileri sorgulama sırasında hata oluştu."),
                              std::current_exception());
    }
}

void SMSKopru::MesajDurumSorgulaEx(platform::TDateTime SDate, platform::TDateTime EDate)
{
    RequireSession();
    data::TXQuery count;
    count.RecSQL(core::Sql(
        R"(SELECT COUNT(*) MCOUNT FROM SMSMAS INNER JOIN SMSTRA ON (SMSMAS.INCKEYNO = SMSTRA.MASINCKEYNO) WHERE  SMSMAS.GONDERILDIGITARIH <= {end} AND SMSMAS.GONDERILDIGITARIH >= {start} AND SMSMAS.YEDEK9 IS NOT NULL AND SMSMAS.PACKAGEUSERNAME={user})",
        {{"end", core::DBDateLiteral(true, EDate)},
         {"start", core::DBDateLiteral(true, SDate)},
         {"user", Trnk(FSmsUserName)}}));
    // The total for the progress display comes from the stored messages, while the steps count the
    // service's reports, so the last step need not equal the total.
    const int total = count.Eof() ? 0 : static_cast<int>(count.Fields(0).AsInteger());

    FSMS3Bridge->OnSMSSessionPrepared = [this](const QString& id) { OnSMSSessionPrepared(id); };
    FSMS3Bridge->SMSRespDataList = FSMSRespDataList.get();
    std::unique_ptr<TSMSReportDataList> reports;
    {
        // The block ends the service session before the updates start, so no login is held during
        // the database work.
        FSMS3Bridge->OpenConnection(FSmsUserName, FSmsPassword, FMSISDN);
        const LoggedIn session(*FSMS3Bridge);
        reports = FSMS3Bridge->GetReportEx(FOlvexSessionId, FOriginator, FMSISDN, QString(), QString(), SMSTarih(SDate),
                                           SMSTarih(EDate));
    }
    if (!reports)
        return;
    const bool oracle = Session().DataBaseType() == core::TDataBaseType::dtOracle;
    int done = 0;
    for (const auto& report : reports->Items()) {
        // Counted before the state is tested, so reports that change nothing still move the
        // progress on.
        ++done;
        if (OnUpdatingMessage)
            OnUpdatingMessage(*this, done, total);
        if (!WrittenBack(report->Status))
            continue;
        // NULL has to stand without quotes to be the SQL null, while a delivered date goes in as a
        // quoted text.
        const QString date = report->DeliveryDate.isEmpty() ? QStringLiteral(" NULL ") : Trnk(report->DeliveryDate);
        const QString status = QString::number(report->Status);
        const QString queue = QString::number(report->QueueId);
        // Oracle has no UPDATE with a FROM clause, so it finds the row through a subquery, which
        // must give at most one TRAINCKEYNO for the queue number. The other form joins SMSLOG
        // directly.
        FQuery->Execute(oracle ? QStringLiteral("UPDATE SMSTRA TMP  SET DURUM = ") + status + QStringLiteral(",") +
                                     QStringLiteral(" ILETILMETARIHI = ") + date +
                                     QStringLiteral(" WHERE TMP.INCKEYNO = ( SELECT TRAINCKEYNO FROM SMSLOG WHERE "
                                                    "QUEUEID = ") +
                                     queue + QStringLiteral(" )")
                               : QStringLiteral("UPDATE SMSTRA SET DURUM = ") + status + QStringLiteral(",") +
                                     QStringLiteral(" ILETILMETARIHI = ") + date + QStringLiteral(" FROM SMSTRA TMP ") +
                                     QStringLiteral(" INNER JOIN SMSLOG ON (TMP.INCKEYNO = SMSLOG.TRAINCKEYNO) ") +
                                     QStringLiteral(" WHERE SMSLOG.QUEUEID = ") + queue);
    }
}

} // namespace messaging
