// SMSKopru: what a program uses to send SMS messages through the family's service and keep track of them: a
// message session from the company's SMS parameters, its messages stored in SMSMAS and SMSTRA, every answer in
// SMSLOG, the remaining credit, and the delivery states polled later.
#pragma once

#include "messaging/sms_gateway.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace data {
class TXQuery;
}
namespace erp {
class VrnPrgParams;
}
namespace core {
class TBasisClass;
}

namespace messaging {

// The service answered every message of a sending but did not accept some: the text names each of them and why.
class ESMSRefused : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ESMSRefused"); }
};

struct SMSStatus {
    QString SessionId;
    int OrderNo = 0;
    QString SentDate;
    int StatusType = 0;
    int Status = 0;
    QString Reason;
};
using SMSStatuses = std::vector<SMSStatus>;

class SMSKopru {
public:
    SMSKopru(std::int16_t VrnMdlNo, std::int16_t VrnPrgNo, const QString& Referans, bool Two_Way_SMS);
    ~SMSKopru();
    SMSKopru(const SMSKopru&) = delete;
    SMSKopru& operator=(const SMSKopru&) = delete;

    void ReferansEkle(const QString& ReferansAnahtar, const QString& ReferansDeger);
    // A message session from the stored SMS parameters; an empty text.
    QString yeniMesajOturumu(platform::TDateTime SDate, platform::TDateTime DDate);
    // A message session from the arguments; an empty text.
    QString yeniMesajOturumu(platform::TDateTime SDate, platform::TDateTime DDate, std::int64_t PackID,
                             const QString& SmsUserName, const QString& Password, const QString& VendorCode,
                             const QString& Originator, const QString& msisdn);
    void MesajOturumuAyarla(const QString& VrnSessionId);
    void MesajOturumuAyarla(const QString& VrnSessionId, std::int64_t PackID, const QString& SmsUserName,
                            const QString& Password, const QString& VendorCode, const QString& Originator);
    // Nothing for an empty text or number; a number of more than ten characters keeps its last ten.
    void MesajEkle(const QString& Content, const QString& Dest, int OrderNo, const QString& Kod, const QString& Ilgili,
                   QChar pUserType);
    // Stores (VTKaydet) and sends the collected messages; InTransaction: the caller's transaction holds the rows.
    // Raises ESMSRefused, after every message was sent and its answer logged, when the service accepted not all.
    void MesajlariGonder(bool InTransaction, bool VTKaydet, bool ShowFrm);
    int KontorSayisiAl();
    // Fetches the delivery reports of the period and writes their states back.
    void MesajDurumSorgulaEx(platform::TDateTime SDate, platform::TDateTime EDate);

    void OnSMSResponseReceived(const TSMSResponseData& Sender);
    void OnSMSSessionPrepared(const QString& NewSessionId);

    // Declared without a service call behind them.
    SMSStatuses MesajDurumSorgula() { return {}; }
    QString BilgileriGuncelle(const QString&, const QString&, const QString&, const QString&) { return {}; }
    TSMSPackages GetPackages() { return {}; }
    TStringArray GetOriginators(const QString&, const QString&, const QString&) { return {}; }
    QString sifreyiCoz(const QString& Icerik) { return Icerik; }

    std::function<void(SMSKopru& Sender, int UpdatedMessageCount, int TotalMessageCount)> OnUpdatingMessage;
    const QString& Hata() const { return FError; }

    const QString& SessionID() const { return FSessionID; }
    const QString& SendDate() const { return FSendDate; }
    const QString& Originator() const { return FOriginator; }
    const QString& MSISDN() const { return FMSISDN; }
    const QString& ReferansYapi() const { return FReferansYapi; }
    const QString& ClientTransID() const { return FClientTransID; }
    std::int64_t SelectedPackageID() const { return FSelectedPackageID; }
    const TSMSBucket* Bucket() const { return FBucket.get(); }
    const TSMSResponseDataList* Responses() const { return FSMSRespDataList.get(); }
    SMS3Bridge* Gateway() const { return FSMS3Bridge.get(); }

private:
    // A new client, bucket, session id and answer list.
    void StartSession();
    // step: the last step reached, for the error of a failure after it.
    void Store(bool InTransaction, QString& step);
    // Raises ESMSRefused naming the messages whose answers, from the answer at First on, are no acceptance.
    void RaiseRefusals(std::size_t First) const;
    void RequireSession() const;

    int FPackageSize = 1;
    std::unique_ptr<erp::VrnPrgParams> FSMSParams;
    std::int16_t FVrnMdlNo;
    std::int16_t FVrnPrgNo;
    QString FRefKod;
    QString FReferansYapi;
    QString FError;
    std::unique_ptr<data::TXQuery> FQuery;
    core::TBasisClass* FBasisClass = nullptr;
    std::unique_ptr<SMS3Bridge> FSMS3Bridge;
    std::unique_ptr<TSMSBucket> FBucket;
    QString FCustomerID;
    QString FSessionID;
    QString FClientTransID;
    std::int64_t FSelectedPackageID = -1;
    QString FOriginator;
    QString FSmsUserName;
    QString FSmsPassword;
    QString FVendorCode;
    QString FSendDate;
    int FUpdatePackSize = 5;
    std::unique_ptr<TSMSResponseDataList> FSMSRespDataList;
    QString FOlvexSessionId;
    QString FMSISDN;
};

} // namespace messaging
