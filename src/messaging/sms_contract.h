// The family's SMS and e-archive service as the module uses it: its request and response types, written and read
// as SOAP 1.1 body elements (document style, literal), and the service interface over our own SOAP client.
#pragma once

#include "platform/date_time.h"
#include "platform/exceptions.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace messaging {

// The installation's settings for the service, machine-wide; the transport password is a secret value.
inline const QString SmsServiceSettingsKey = QStringLiteral("Software\\Vorelk\\9.0\\SMS3");

struct SmsServiceSettings {
    QString baseAddress;      // "https://host[:port]"; the endpoint adds "/earchive/postboxservice.asmx"
    QString serviceNamespace; // of the contract, also the start of every SOAPAction
    QString user;             // transport (Basic) user
    QString password;
    QString caFile;   // empty: the system's store of authorities
    int timeout = 60; // seconds per call
    QString endpoint; // a whole endpoint address given by a caller, used as it stands

    QString Endpoint() const;
};
SmsServiceSettings ReadSmsServiceSettings();
void WriteSmsServiceSettings(const SmsServiceSettings& settings);

// Transport failures: refused connections, HTTP errors, time-outs and certificates that are not trusted.
class ESOAPHTTPException : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ESOAPHTTPException"); }
};
// A SOAP fault of the service.
class ERemotableException : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ERemotableException"); }
};

namespace sms3 {

// Optional children are std::optional: an assigned value is written, also when it is empty.
using OptText = std::optional<QString>;

struct LoginType {
    OptText userName, passWord, version, appStr;
};
struct Login {
    std::optional<LoginType> login;
};
struct LoginResponse {
    bool LoginResult = false;
    OptText sessionID;
};
struct Logout {
    OptText sessionID;
};
struct LogoutResponse {
    bool LogoutResult = false;
};
struct sendSMS {
    OptText sessionID, originator, msisdn, GSMNumber, Message_, date;
};
struct sendSMSResponse {
    OptText sendSMSResult;
};
struct getSMSCredit {
    OptText sessionID, originator, msisdn;
};
struct getSMSCreditResponse {
    int getSMSCreditResult = 0;
};
struct getSMSResult {
    OptText sessionID, originator, msisdn, receiver, queueId, startDate, endDate;
};
struct getSMSResultResponse {
    OptText getSMSResultResult;
};

enum class EArchiveDocumentTypes { INVOICE, REPORT };
struct base64BinaryData {
    OptText contentType;
    std::optional<QByteArray> Value;
};
struct DocumentType {
    OptText fileName;
    std::optional<base64BinaryData> binaryData;
    OptText hash;
    platform::TDateTime currentDate;
};
struct PdfSettings {
    int PageWidth = 0;
    OptText PageSize, PageOrientation;
    int Margins = 0;
    bool AllowPrinting = false;
    OptText Password;
};
struct sendEArchiveDocument {
    std::optional<DocumentType> document;
    EArchiveDocumentTypes docType = EArchiveDocumentTypes::INVOICE;
    bool isSigned = false;
    OptText sessionID, xsltUuid;
};
struct sendEArchiveDocumentResponse {
    std::optional<QByteArray> sendEArchiveDocumentResult;
};
struct sendEArchiveDocumentWithPdfSettings {
    std::optional<DocumentType> document;
    EArchiveDocumentTypes docType = EArchiveDocumentTypes::INVOICE;
    bool isSigned = false;
    OptText sessionID;
    std::optional<PdfSettings> pdfSettings;
    OptText xsltUuid;
};
struct sendEArchiveDocumentWithPdfSettingsResponse {
    std::optional<QByteArray> sendEArchiveDocumentWithPdfSettingsResult;
};

// The body elements as the service reads them, in its namespace.
QByteArray BodyXml(const QString& ns, const Login& request);
QByteArray BodyXml(const QString& ns, const Logout& request);
QByteArray BodyXml(const QString& ns, const sendSMS& request);
QByteArray BodyXml(const QString& ns, const getSMSCredit& request);
QByteArray BodyXml(const QString& ns, const getSMSResult& request);
QByteArray BodyXml(const QString& ns, const sendEArchiveDocument& request);
QByteArray BodyXml(const QString& ns, const sendEArchiveDocumentWithPdfSettings& request);

// The children of a response element, by name; a child that is absent has no entry.
using ResponseValues = std::map<QString, QString>;

// One SOAP 1.1 call at a time over HTTPS, synchronous: the body element goes out, the response element's children
// come back. Certificates are verified, never ignored.
class SoapClient {
public:
    explicit SoapClient(SmsServiceSettings settings);
    const SmsServiceSettings& Settings() const { return settings_; }
    // Raises ESOAPHTTPException for transport failures and ERemotableException for a fault of the service.
    ResponseValues Call(const QString& operation, const QByteArray& body) const;

private:
    SmsServiceSettings settings_;
};

// The service interface, operations in the contract's order.
class PostboxServiceSoap {
public:
    explicit PostboxServiceSoap(std::shared_ptr<SoapClient> client) : client_(std::move(client)) {}
    // The type names are qualified here: each operation is named after its request.
    sms3::sendEArchiveDocumentResponse sendEArchiveDocument(const sms3::sendEArchiveDocument& parameters);
    sms3::sendEArchiveDocumentWithPdfSettingsResponse
    sendEArchiveDocumentWithPdfSettings(const sms3::sendEArchiveDocumentWithPdfSettings& parameters);
    sms3::sendSMSResponse sendSMS(const sms3::sendSMS& parameters);
    sms3::getSMSResultResponse getSMSResult(const sms3::getSMSResult& parameters);
    sms3::getSMSCreditResponse getSMSCredit(const sms3::getSMSCredit& parameters);
    sms3::LoginResponse Login(const sms3::Login& parameters);
    sms3::LogoutResponse Logout(const sms3::Logout& parameters);

private:
    QString Ns() const { return client_->Settings().serviceNamespace; }
    std::shared_ptr<SoapClient> client_;
};

// The service over the client (a new one with the installation's settings when none is given). Addr empty: the
// configured endpoint. Reading the contract from a WSDL document is not offered here and raises.
std::unique_ptr<PostboxServiceSoap> GetPostboxServiceSoap(bool UseWSDL, const QString& Addr,
                                                          std::shared_ptr<SoapClient> HTTPRIO);

} // namespace sms3
} // namespace messaging
