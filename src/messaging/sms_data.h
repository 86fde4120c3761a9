// The in-memory side of SMS sending: the bucket of outgoing messages and its packages of service requests, the
// records read from the service's JSON answers, the date texts the service expects, and the user's text of a
// service fault.
#pragma once

#include "messaging/sms_contract.h"
#include "platform/date_time.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace messaging {

// One outgoing message. The short texts are held in the system's 8-bit code page, cut at their length.
class TSMSBucketElement {
public:
    int Order() const { return FOrder; }
    void SetOrder(int value) { FOrder = value; }
    const QString& CustomerCode() const { return FCustomerCode; }
    void SetCustomerCode(const QString& value);
    const QString& Receiver() const { return FReceiverName; }
    void SetReceiver(const QString& value);
    const QString& Content() const { return FContent; }
    void SetContent(const QString& value) { FContent = value; }
    const QString& CountryCode() const { return FCountryCode; }
    void SetCountryCode(const QString& value);
    const QString& PhoneNumber() const { return FPhoneNumber; }
    void SetPhoneNumber(const QString& value);
    QChar UserType() const { return FUserType; }
    void SetUserType(QChar value) { FUserType = value; }
    int IncKeyNo() const { return FIncKeyNo; }
    void SetIncKeyNo(int value) { FIncKeyNo = value; }
    QString ToJson() const;

private:
    int FOrder = 0;
    QString FCustomerCode;
    QString FReceiverName;
    QString FContent;
    QString FCountryCode;
    QString FPhoneNumber;
    QChar FUserType;
    int FIncKeyNo = 0;
};

using TSMSObjectArray = std::vector<std::unique_ptr<sms3::sendSMS>>;

class TSMSBucket {
public:
    explicit TSMSBucket(int PackageSize) : FPackageSize(PackageSize) {}
    void Add(std::unique_ptr<TSMSBucketElement> Element) { FItems.push_back(std::move(Element)); }
    const std::vector<std::unique_ptr<TSMSBucketElement>>& Items() const { return FItems; }
    int PackageSize() const { return FPackageSize; }
    // The packages of sendSMS requests, each with the text and number of its element.
    std::vector<TSMSObjectArray> GetSMSObjectArrayList() const;
    TSMSObjectArray GetSMSObjectArray() const;
    // Element arrIdx2 of package arrIdx; none outside the bucket.
    TSMSBucketElement* GetSMSBucketElement(int arrIdx, int arrIdx2) const;
    QString ToJson() const;

private:
    std::vector<std::unique_ptr<TSMSBucketElement>> FItems;
    int FPackageSize;
};

// The answer to one sendSMS.
class TSMSResponseData {
public:
    int ResponseCode() const { return FResponseCode; }
    QString ErrorCode;
    QString ResponseText;
    QString ResponseMsg;
    int TraInckeyNo = 0;
    int OrderNo = 0;
    int QueueId = 0;
    int ContactCount = 0;
    int MessageCount = 0;
    int BlacklistCount = 0;
    int ZombieCount = 0;
    QString ToAsJson() const;
    QString ToJson() const;

private:
    friend class TSMSResponseDataFactory;
    int FResponseCode = 0;
};

// One delivery report.
class TSMSReportData {
public:
    int ResponseCode() const { return FResponseCode; }
    QString ErrorCode;
    QString Reason;
    QString ResponseText;
    QString Receiver;
    int QueueId = 0;
    QString DeliveryDate;
    int Status = 0;
    QString ToAsJson() const;
    QString ToJson() const;

private:
    friend class TSMSResponseDataFactory;
    int FResponseCode = 0;
};

class TSMSResponseDataList {
public:
    void Add(std::unique_ptr<TSMSResponseData> Item) { FItems.push_back(std::move(Item)); }
    const std::vector<std::unique_ptr<TSMSResponseData>>& Items() const { return FItems; }

private:
    std::vector<std::unique_ptr<TSMSResponseData>> FItems;
};

class TSMSReportDataList {
public:
    void Add(std::unique_ptr<TSMSReportData> Item) { FItems.push_back(std::move(Item)); }
    const std::vector<std::unique_ptr<TSMSReportData>>& Items() const { return FItems; }

private:
    std::vector<std::unique_ptr<TSMSReportData>> FItems;
};

// Reads the service's JSON texts. An answer that is not the JSON it should be raises.
class TSMSResponseDataFactory {
public:
    static std::unique_ptr<TSMSResponseData> GetSMSResponseData(const QString& pJSONContent);
    static std::unique_ptr<TSMSReportData> GetSMSReportData(const QString& pJSONContent);
    // None for an empty text.
    static std::unique_ptr<TSMSReportDataList> GetSMSReportDataList(const QString& pJSONContent);
};

// The declared shapes of the bridge's package and originator queries.
enum class TSMSPackageType { SMSPostpaid, SMSPrepaid };
struct TSMSPackage {
    std::int64_t PackageID = 0;
    QString UserName;
    QString VendorCode;
    TSMSPackageType PackageType = TSMSPackageType::SMSPostpaid;
};
using TSMSPackages = std::vector<TSMSPackage>;
using TStringArray = std::vector<QString>;

// "yyyy-mm-ddThh:nn:ss", "yyyy-mm-dd hh:nn" and "yyyy-mm-dd".
QString SMSTarihSaatT(platform::TDateTime D);
QString SMSTarihSaat(platform::TDateTime D);
QString SMSTarih(platform::TDateTime D);
// The date and time that Text holds in Pattern; 0 when they do not form one.
platform::TDateTime SMSMetniTarihe(const QString& Pattern, const QString& Text);

// The user's exception for a failure of the service, by the failure's kind.
platform::Exception SMSServisHatasi(const QString& Text, const std::exception_ptr& E);

} // namespace messaging
