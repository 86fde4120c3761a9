/*
 * Logs in to the SMS service, sends the messages of a bucket one request at a time, and asks for
 * credit and delivery reports. OpenConnection has to come first: it stores the login outcome and
 * the session id, and sending, credit and GetReportEx check that outcome before they reach the
 * service. WriteMessage puts the stored session id into each request and passes each parsed answer
 * to a callback and to the optional list. Platform failures while sending or asking for credit are
 * raised again as the same kind with a Turkish text in front.
 */
#include "messaging/sms_gateway.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace messaging {

using core::Message;
using core::Module;

namespace {

constexpr Message LoginRefused{Module::Vorelk, 9771};
constexpr Message NotLoggedIn{Module::Vorelk, 9772};

const QString SendFailed = QStringLiteral("Mesajlar Olvex Servis'e iletilemedi. ");
const QString CreditFailed = QStringLiteral("Kredi bilgileri sorgulama sırasında hata oluştu. ");

// Raises the failure again with a text in front, keeping its kind.
[[noreturn]] void RaiseWithPrefix(const QString& prefix)
{
    // Rethrowing the exception in flight recovers its real kind, so this may only be called from
    // inside a catch handler; with no active exception the bare throw ends the program. The
    // general platform::Exception is caught last because the first matching handler wins.
    try {
        throw;
    } catch (const ESOAPHTTPException& error) {
        throw ESOAPHTTPException(prefix + error.Message());
    } catch (const ERemotableException& error) {
        throw ERemotableException(prefix + error.Message());
    } catch (const platform::Exception& error) {
        throw platform::Exception(prefix + error.Message());
    }
}

} // namespace

SMS3Bridge::SMS3Bridge() : SMS3Bridge(ReadSmsServiceSettings()) {}

SMS3Bridge::SMS3Bridge(const SmsServiceSettings& settings)
    : FService(sms3::GetPostboxServiceSoap(false, QString(), std::make_shared<sms3::SoapClient>(settings)))
{
}

SMS3Bridge::~SMS3Bridge() = default;

void SMS3Bridge::OpenConnection(const QString& SmsUserName, const QString& SmsPassword, const QString& SmsMSISDN)
{
    (void)SmsMSISDN;
    sms3::LoginType login;
    login.userName = SmsUserName;
    login.passWord = SmsPassword;
    if (const core::TBasisClass* session = core::CurrentSession())
        login.version = session->CustomerId();
    // The state is set before the call so that a Login that throws counts as a refused attempt:
    // RequireLogin then names this user, and an earlier accepted login no longer counts.
    FLoginUser = SmsUserName;
    FLoggedIn = true;
    FResultLogin = false;
    const sms3::LoginResponse answer = FService->Login(sms3::Login{login});
    FResultLogin = answer.LoginResult;
    if (!FResultLogin)
        return;
    // The id is stored before the callback runs, so a handler can already send through this
    // object. An answer without an id is kept as empty text.
    FSessionID = answer.sessionID.value_or(QString());
    if (OnSMSSessionPrepared)
        OnSMSSessionPrepared(FSessionID);
}

void SMS3Bridge::CloseConnection()
{
    FResultLogout = FService->Logout(sms3::Logout{FSessionID}).LogoutResult;
}

void SMS3Bridge::RequireLogin() const
{
    // Asked first because FLoginUser is filled only by a login attempt; the refusal text below
    // needs that name.
    if (!FLoggedIn)
        throw platform::Exception(core::MesajGetir(NotLoggedIn));
    if (!FResultLogin)
        throw platform::Exception(core::MesajGetir(LoginRefused).arg(FLoginUser));
}

void SMS3Bridge::WriteMessage(const QString& ClientTransID, const TSMSBucket& SMSBucket, const QString& pOriginator,
                              const QString& pSendDate)
{
    (void)ClientTransID;
    // A refused login is told as it is: it is no failure of the transport.
    RequireLogin();
    // Platform exceptions raised in here, by the date conversion or a callback as well as by the
    // service, get the SendFailed text. The first one ends the loops, so messages already sent
    // stay sent and later ones are not tried.
    try {
        const std::vector<TSMSObjectArray> packages = SMSBucket.GetSMSObjectArrayList();
        const QString date = pSendDate.isEmpty()
                                 ? QString()
                                 : SMSTarihSaat(SMSMetniTarihe(QStringLiteral("yyyy-mm-ddThh:nn:ss"), pSendDate));
        const int total = static_cast<int>(SMSBucket.Items().size());
        int sent = 0;
        for (std::size_t package = 0; package < packages.size(); ++package) {
            // Progress is told per package and before its requests go out. With five items in
            // packages of 3 and 2, the callback gets 3 of 5, then 5 of 5.
            sent += static_cast<int>(packages[package].size());
            if (OnMessageSending)
                OnMessageSending(*this, sent, total);
            for (std::size_t position = 0; position < packages[package].size(); ++position) {
                // The same package and position pair finds the bucket element behind the request.
                // Its key is copied into the answer below, which ties the answer to its source
                // row; without an element that field is left alone.
                const TSMSBucketElement* element =
                    SMSBucket.GetSMSBucketElement(static_cast<int>(package), static_cast<int>(position));
                sms3::sendSMS& request = *packages[package][position];
                request.sessionID = FSessionID;
                request.originator = pOriginator;
                request.msisdn = FBridgeMSISDN;
                request.date = date;
                const sms3::sendSMSResponse answer = FService->sendSMS(request);
                auto data = TSMSResponseDataFactory::GetSMSResponseData(answer.sendSMSResult.value_or(QString()));
                if (element)
                    data->TraInckeyNo = element->IncKeyNo();
                // The callback has to come before the list, because the move below leaves data
                // empty.
                if (OnSMSResponseReceived)
                    OnSMSResponseReceived(*data);
                if (SMSRespDataList)
                    SMSRespDataList->Add(std::move(data));
            }
        }
    } catch (const platform::Exception&) {
        RaiseWithPrefix(SendFailed);
    }
}

int SMS3Bridge::GetCredit(const QString& pSessionID, const QString& pOriginator, const QString& pMsisdn)
{
    // Outside the try block, so a missing or refused login is not reported with the CreditFailed
    // text.
    RequireLogin();
    try {
        return FService->getSMSCredit(sms3::getSMSCredit{pSessionID, pOriginator, pMsisdn}).getSMSCreditResult;
    } catch (const platform::Exception&) {
        RaiseWithPrefix(CreditFailed);
    }
}

std::unique_ptr<TSMSReportDataList> SMS3Bridge::GetReportEx(const QString& psessionID, const QString& originator,
                                                            const QString& msisdn, const QString& receiver,
                                                            const QString& queueId, const QString& pstartDate,
                                                            const QString& pendDate)
{
    RequireLogin();
    sms3::getSMSResult request;
    request.originator = originator;
    request.msisdn = msisdn;
    request.receiver = receiver;
    request.queueId = queueId;
    request.sessionID = psessionID;
    request.startDate = pstartDate;
    request.endDate = pendDate;
    // Service failures pass to the caller without a prefix here. A missing result and an empty one
    // both end as a null pointer, which callers have to check.
    const QString answer = FService->getSMSResult(request).getSMSResultResult.value_or(QString());
    if (answer.isEmpty())
        return nullptr;
    return TSMSResponseDataFactory::GetSMSReportDataList(answer);
}

std::unique_ptr<TSMSReportData> SMS3Bridge::GetReport(const QString&, const QString&, const QString&, const QString&,
                                                      const QString&, const QString&, const QString&)
{
    return nullptr;
}

QString SMS3Bridge::ToJson() const
{
    const QJsonObject object{
        {"BridgeMSISDN", FBridgeMSISDN}, {"ResultLogin", FResultLogin}, {"ResultLogout", FResultLogout}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace messaging
