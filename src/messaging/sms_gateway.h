// SMS3Bridge: the client of the family's SMS service for one SMS session: it logs in, sends the messages of a
// bucket one request at a time, asks for the remaining credit and fetches delivery reports. After a refused
// login it sends nothing and says so.
#pragma once

#include "messaging/sms_data.h"

#include <QString>
#include <functional>
#include <memory>

namespace messaging {

class SMS3Bridge {
public:
    // A client over the installation's service settings.
    SMS3Bridge();
    explicit SMS3Bridge(const SmsServiceSettings& settings);
    ~SMS3Bridge();
    SMS3Bridge(const SMS3Bridge&) = delete;
    SMS3Bridge& operator=(const SMS3Bridge&) = delete;

    void OpenConnection(const QString& SmsUserName, const QString& SmsPassword, const QString& SmsMSISDN);
    void CloseConnection();
    // Sends every message of the bucket; each answer is raised and added to SMSRespDataList. ClientTransID is
    // not sent.
    void WriteMessage(const QString& ClientTransID, const TSMSBucket& SMSBucket, const QString& pOriginator,
                      const QString& pSendDate);
    int GetCredit(const QString& pSessionID, const QString& pOriginator, const QString& pMsisdn);
    // None when the service gives an empty answer.
    std::unique_ptr<TSMSReportDataList> GetReportEx(const QString& psessionID, const QString& originator,
                                                    const QString& msisdn, const QString& receiver,
                                                    const QString& queueId, const QString& pstartDate,
                                                    const QString& pendDate);
    // Gives no report, whatever it is asked.
    std::unique_ptr<TSMSReportData> GetReport(const QString& sessionID, const QString& originator,
                                              const QString& msisdn, const QString& receiver, const QString& queueId,
                                              const QString& startDate, const QString& endDate);
    // The object's state without the session id (and nothing of the login's password).
    QString ToJson() const;

    const QString& BridgeMSISDN() const { return FBridgeMSISDN; }
    void SetBridgeMSISDN(const QString& value) { FBridgeMSISDN = value; }
    bool ResultLogin() const { return FResultLogin; }
    bool ResultLogout() const { return FResultLogout; }

    std::function<void(SMS3Bridge& Sender, int InProcessMessageCount, int TotalMessageCount)> OnMessageSending;
    std::function<void(const TSMSResponseData& Sender)> OnSMSResponseReceived;
    std::function<void(const QString& NewSessionId)> OnSMSSessionPrepared;
    // Set by the owner, who owns it.
    TSMSResponseDataList* SMSRespDataList = nullptr;

private:
    // Raises the refusal when the last login was refused.
    void RequireLogin() const;

    std::unique_ptr<sms3::PostboxServiceSoap> FService;
    QString FSessionID;
    QString FBridgeMSISDN;
    QString FLoginUser;
    bool FLoggedIn = false;
    bool FResultLogin = false;
    bool FResultLogout = false;
};

} // namespace messaging
