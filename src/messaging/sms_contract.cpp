/*
 * Builds the SOAP 1.1 requests of the SMS and e-archive service, posts them over HTTPS and turns
 * the answers back into typed responses. A PostboxServiceSoap method serialises its request with
 * the matching BodyXml overload and hands the bytes to SoapClient::Call, which wraps them in an
 * envelope, waits for the reply and returns the result element's children as a name-to-text map.
 * Small helpers then pick the wanted values out of that map. Failures of transport, setup or
 * parsing raise ESOAPHTTPException, while a SOAP fault raises ERemotableException.
 * GetPostboxServiceSoap joins a client to the settings stored on the machine.
 */
#include "messaging/sms_contract.h"

#include "core/messages.h"
#include "platform/date_text.h"
#include "platform/settings_store.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace messaging {

using core::Message;
using core::Module;

namespace {

constexpr Message OnlySecureAddress{Module::Vorelk, 9760};
constexpr Message AuthorityFileUnreadable{Module::Vorelk, 9761};
constexpr Message CertificateRefused{Module::Vorelk, 9762};
constexpr Message ServiceTimedOut{Module::Vorelk, 9763};
// Takes two values in this order: the HTTP status, which is 0 when no HTTP answer arrived, and
// Qt's error text.
constexpr Message ServiceHttpError{Module::Vorelk, 9764};
constexpr Message ServiceNotSetUp{Module::Vorelk, 9765};
// Used without placeholders: callers append the parser's error or the name of the element they
// could not read.
constexpr Message AnswerUnreadable{Module::Vorelk, 9766};
constexpr Message NoWsdlReading{Module::Vorelk, 9767};

// Names of the stored values, shared by ReadSmsServiceSettings and WriteSmsServiceSettings.
// Renaming one makes the value already stored on a machine look missing.
const QString AddressValue = QStringLiteral("Adres");
const QString NamespaceValue = QStringLiteral("AdAlani");
const QString UserValue = QStringLiteral("Kullanici");
const QString PasswordValue = QStringLiteral("Sifre");
const QString CaFileValue = QStringLiteral("SertifikaDosyasi");
const QString TimeoutValue = QStringLiteral("ZamanAsimi");

// Must equal the soap namespace written in Envelope. An answer in another envelope namespace, such
// as that of SOAP 1.2, never matches Body and ends as unreadable.
const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

QString Text(const Message& message)
{
    return core::MesajGetir(message);
}

// Writes one body element and its children in the service's namespace.
class Body {
public:
    Body(const QString& ns, const char* name) : ns_(ns), writer_(&bytes_)
    {
        // The namespace declaration has to follow the start tag to land on this element. The
        // children are written without a prefix and so inherit it.
        writer_.writeStartElement(QLatin1String(name));
        writer_.writeDefaultNamespace(ns_);
    }
    // An unset value leaves the element out, while a set but empty one still writes an empty
    // element, so the service can tell the two apart.
    void Optional(const char* name, const sms3::OptText& value)
    {
        if (value)
            writer_.writeTextElement(QLatin1String(name), *value);
    }
    void Always(const char* name, const QString& value) { writer_.writeTextElement(QLatin1String(name), value); }
    void Start(const char* name) { writer_.writeStartElement(QLatin1String(name)); }
    void End() { writer_.writeEndElement(); }
    // Closes the root element, so each Start needs its End before this, and it may be called only
    // once. No XML declaration is written, which is what lets Envelope paste the bytes into its
    // own text.
    QByteArray Done()
    {
        writer_.writeEndElement();
        return bytes_;
    }

private:
    QString ns_;
    // Declared before writer_, which receives its address on construction and writes into it until
    // destroyed.
    QByteArray bytes_;
    QXmlStreamWriter writer_;
};

QString Boolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
// Whatever is not INVOICE goes out as REPORT, so a new enumerator needs its own case here.
QString DocType(sms3::EArchiveDocumentTypes type)
{
    return type == sms3::EArchiveDocumentTypes::INVOICE ? QStringLiteral("INVOICE") : QStringLiteral("REPORT");
}

void WriteDocument(Body& body, const std::optional<sms3::DocumentType>& document)
{
    if (!document)
        return;
    body.Start("document");
    body.Optional("fileName", document->fileName);
    if (document->binaryData) {
        body.Start("binaryData");
        body.Optional("contentType", document->binaryData->contentType);
        // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
        if (document->binaryData->Value)
            body.Always("Value", QString::fromLatin1(document->binaryData->Value->toBase64()));
        body.End();
    }
    body.Optional("hash", document->hash);
    // Here mm is the month and nn the minutes, giving text such as 2024-03-05T14:07:09. The
    // invariant settings keep the user's regional settings out of it.
    body.Always("currentDate", platform::FormatDateTime(QStringLiteral("yyyy-mm-dd\"T\"hh:nn:ss"),
                                                        document->currentDate, platform::TFormatSettings::Invariant()));
    body.End();
}

QByteArray Envelope(const QByteArray& body)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>") +
           body + QByteArrayLiteral("</soap:Body></soap:Envelope>");
}

// The children of the body's first element; a fault raises with the service's own text.
sms3::ResponseValues ReadAnswer(const QByteArray& answer)
{
    QXmlStreamReader reader(answer);
    bool inBody = false;
    while (!reader.atEnd()) {
        // False means that an end tag was reached, not that the document is over. After leaving a
        // header block, for example, the loop must go on to find Body.
        if (!reader.readNextStartElement()) {
            if (reader.hasError())
                break;
            continue;
        }
        // Steps through the envelope and any header one start tag at a time. Once Body itself has
        // been consumed, the next start element is its first child, such as sendSMSResponse.
        if (!inBody) {
            inBody = reader.namespaceUri() == EnvelopeNs && reader.name() == QLatin1String("Body");
            continue;
        }
        if (reader.name() == QLatin1String("Fault")) {
            QString fault;
            while (reader.readNextStartElement())
                if (reader.name() == QLatin1String("faultstring"))
                    fault = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    reader.skipCurrentElement();
            throw ERemotableException(fault);
        }
        // Keys are local names without prefix. Nested elements are flattened into the text of
        // their parent, and of two children with the same name the last one wins.
        sms3::ResponseValues values;
        while (reader.readNextStartElement())
            values[reader.name().toString()] = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        // The loop above stops in the same way at the closing tag and at a parse error. Without
        // this check a truncated answer would be returned as if it were complete.
        if (reader.hasError())
            break;
        return values;
    }
    // Also reached when the XML is well formed but Body is absent or empty; the parser then has no
    // error text to add.
    throw ESOAPHTTPException(Text(AnswerUnreadable) + QLatin1Char(' ') + reader.errorString());
}

} // namespace

// An explicit endpoint is used exactly as given. Otherwise the service path is appended to the
// base address after all its trailing slashes are cut, so a base ending in two slashes still
// yields a single one.
QString SmsServiceSettings::Endpoint() const
{
    if (!endpoint.isEmpty())
        return endpoint;
    QString base = baseAddress.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/earchive/postboxservice.asmx");
}

SmsServiceSettings ReadSmsServiceSettings()
{
    SmsServiceSettings settings;
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, SmsServiceSettingsKey);
    // Without the key the caller gets the defaults of the structure, and Call then reports a
    // missing address or namespace.
    if (!key)
        return settings;
    settings.baseAddress = key->ReadString(AddressValue).trimmed();
    settings.serviceNamespace = key->ReadString(NamespaceValue).trimmed();
    settings.user = key->ReadString(UserValue);
    settings.password = key->ReadString(PasswordValue);
    settings.caFile = key->ReadString(CaFileValue);
    // Read only when present, so that a missing value keeps the default instead of replacing it.
    if (key->ValueExists(TimeoutValue))
        settings.timeout = static_cast<int>(key->ReadInteger(TimeoutValue));
    return settings;
}

// The endpoint field is not stored: an address passed to GetPostboxServiceSoap lasts only as long
// as the client built for it.
void WriteSmsServiceSettings(const SmsServiceSettings& settings)
{
    platform::SettingsKey key = platform::SettingsKey::Create(platform::SettingsRoot::Machine, SmsServiceSettingsKey);
    key.WriteString(AddressValue, settings.baseAddress);
    key.WriteString(NamespaceValue, settings.serviceNamespace);
    key.WriteString(UserValue, settings.user);
    key.WriteSecret(PasswordValue, settings.password);
    key.WriteString(CaFileValue, settings.caFile);
    key.WriteInteger(TimeoutValue, settings.timeout);
}

namespace sms3 {

// The BodyXml overloads emit elements in the order of their calls, with the names exactly as
// quoted. XML names are case-sensitive, so passWord must keep its capital W.
QByteArray BodyXml(const QString& ns, const Login& request)
{
    Body body(ns, "Login");
    if (request.login) {
        body.Start("login");
        body.Optional("userName", request.login->userName);
        body.Optional("passWord", request.login->passWord);
        body.Optional("version", request.login->version);
        body.Optional("appStr", request.login->appStr);
        body.End();
    }
    return body.Done();
}

QByteArray BodyXml(const QString& ns, const Logout& request)
{
    Body body(ns, "Logout");
    body.Optional("sessionID", request.sessionID);
    return body.Done();
}

QByteArray BodyXml(const QString& ns, const sendSMS& request)
{
    Body body(ns, "sendSMS");
    body.Optional("sessionID", request.sessionID);
    body.Optional("originator", request.originator);
    body.Optional("msisdn", request.msisdn);
    body.Optional("GSMNumber", request.GSMNumber);
    // The element is called Message; only the C++ member carries the underscore.
    body.Optional("Message", request.Message_);
    body.Optional("date", request.date);
    return body.Done();
}

QByteArray BodyXml(const QString& ns, const getSMSCredit& request)
{
    Body body(ns, "getSMSCredit");
    body.Optional("sessionID", request.sessionID);
    body.Optional("originator", request.originator);
    body.Optional("msisdn", request.msisdn);
    return body.Done();
}

QByteArray BodyXml(const QString& ns, const getSMSResult& request)
{
    Body body(ns, "getSMSResult");
    body.Optional("sessionID", request.sessionID);
    body.Optional("originator", request.originator);
    body.Optional("msisdn", request.msisdn);
    body.Optional("receiver", request.receiver);
    body.Optional("queueId", request.queueId);
    body.Optional("startDate", request.startDate);
    body.Optional("endDate", request.endDate);
    return body.Done();
}

QByteArray BodyXml(const QString& ns, const sendEArchiveDocument& request)
{
    Body body(ns, "sendEArchiveDocument");
    WriteDocument(body, request.document);
    body.Always("docType", DocType(request.docType));
    body.Always("isSigned", Boolean(request.isSigned));
    body.Optional("sessionID", request.sessionID);
    body.Optional("xsltUuid", request.xsltUuid);
    return body.Done();
}

QByteArray BodyXml(const QString& ns, const sendEArchiveDocumentWithPdfSettings& request)
{
    Body body(ns, "sendEArchiveDocumentWithPdfSettings");
    WriteDocument(body, request.document);
    body.Always("docType", DocType(request.docType));
    body.Always("isSigned", Boolean(request.isSigned));
    body.Optional("sessionID", request.sessionID);
    // Without settings the whole element is left out. With them, width, margins and the printing
    // flag are always written, and the other two texts and the password only when set.
    if (request.pdfSettings) {
        const PdfSettings& pdf = *request.pdfSettings;
        body.Start("pdfSettings");
        body.Always("PageWidth", QString::number(pdf.PageWidth));
        body.Optional("PageSize", pdf.PageSize);
        body.Optional("PageOrientation", pdf.PageOrientation);
        body.Always("Margins", QString::number(pdf.Margins));
        body.Always("AllowPrinting", Boolean(pdf.AllowPrinting));
        body.Optional("Password", pdf.Password);
        body.End();
    }
    body.Optional("xsltUuid", request.xsltUuid);
    return body.Done();
}

SoapClient::SoapClient(SmsServiceSettings settings) : settings_(std::move(settings)) {}

// Blocks until the answer, an error or the timeout. All working state is local and the settings
// are only read, so calls do not affect one another.
ResponseValues SoapClient::Call(const QString& operation, const QByteArray& body) const
{
    if ((settings_.baseAddress.isEmpty() && settings_.endpoint.isEmpty()) || settings_.serviceNamespace.isEmpty())
        throw ESOAPHTTPException(Text(ServiceNotSetUp));
    const QUrl url(settings_.Endpoint());
    // The transport's password goes with every call: only over an encrypted connection.
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        throw ESOAPHTTPException(Text(OnlySecureAddress).arg(settings_.baseAddress));

    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!settings_.caFile.isEmpty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(settings_.caFile);
        if (authorities.isEmpty())
            throw ESOAPHTTPException(Text(AuthorityFileUnreadable).arg(settings_.caFile));
        // Replaces the system's authorities rather than adding to them: with a file configured,
        // only certificates issued under its authorities are accepted.
        ssl.setCaCertificates(authorities);
    }
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);

    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // SOAP 1.1 expects the action in double quotes. Namespace urn:x and operation sendSMS give
    // "urn:x/sendSMS", so the operation must match the element name written by BodyXml.
    request.setRawHeader("SOAPAction",
                         '"' + (settings_.serviceNamespace + QLatin1Char('/') + operation).toUtf8() + '"');
    if (!settings_.user.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " + (settings_.user + QLatin1Char(':') + settings_.password).toUtf8().toBase64());

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.post(request, Envelope(body));
    bool timedOut = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // abort() makes the reply emit finished, which ends the loop. The flag is set first because an
    // aborted reply otherwise looks like an ordinary network error.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Seconds become milliseconds, so 30 gives 30000; zero or a negative setting waits one second.
    timer.start(std::max(1, settings_.timeout) * 1000);
    // A reply that has already finished will not signal again, and the loop would then wait for
    // nothing. While it runs, the thread's other events are handled, so timers or user input can
    // run other code before Call returns.
    if (!reply->isFinished())
        loop.exec();
    // Declared after the manager and therefore destroyed before it, which matters because the
    // manager is the reply's parent and would delete it too.
    const std::unique_ptr<QNetworkReply> owned(reply);

    const QByteArray answer = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut)
        throw ESOAPHTTPException(Text(ServiceTimedOut).arg(settings_.timeout));
    if (reply->error() == QNetworkReply::SslHandshakeFailedError)
        throw ESOAPHTTPException(Text(CertificateRefused).arg(url.host(), reply->errorString()));
    // A fault comes with status 500 and its own text.
    if (status == 500 && answer.contains("Fault"))
        return ReadAnswer(answer);
    // Has to come after the fault check, because Qt reports status 500 as an error as well and the
    // service's own text would be lost.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw ESOAPHTTPException(Text(ServiceHttpError).arg(status).arg(reply->errorString()));
    return ReadAnswer(answer);
}

namespace {

// A missing element and an empty one both give an empty string; OptionalValue is the variant that
// keeps them apart.
QString Value(const ResponseValues& values, const char* name)
{
    const auto found = values.find(QLatin1String(name));
    return found == values.end() ? QString() : found->second;
}
OptText OptionalValue(const ResponseValues& values, const char* name)
{
    const auto found = values.find(QLatin1String(name));
    return found == values.end() ? OptText() : OptText(found->second);
}
// Only the word true counts, in any letter case and with blanks around it. Anything else is false,
// a missing element included.
bool BooleanValue(const ResponseValues& values, const char* name)
{
    return Value(values, name).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
// No element gives no value, while an empty element gives an empty array. Line breaks within the
// base64 text are skipped by the decoder.
std::optional<QByteArray> BinaryValue(const ResponseValues& values, const char* name)
{
    const auto found = values.find(QLatin1String(name));
    if (found == values.end())
        return std::nullopt;
    return QByteArray::fromBase64(found->second.toLatin1());
}

} // namespace

// The sms3:: prefix is needed in these signatures, since inside the class the bare name means the
// method and not the request type.
sendEArchiveDocumentResponse PostboxServiceSoap::sendEArchiveDocument(const sms3::sendEArchiveDocument& parameters)
{
    const auto values = client_->Call(QStringLiteral("sendEArchiveDocument"), BodyXml(Ns(), parameters));
    return {BinaryValue(values, "sendEArchiveDocumentResult")};
}

sendEArchiveDocumentWithPdfSettingsResponse
PostboxServiceSoap::sendEArchiveDocumentWithPdfSettings(const sms3::sendEArchiveDocumentWithPdfSettings& parameters)
{
    const auto values = client_->Call(QStringLiteral("sendEArchiveDocumentWithPdfSettings"), BodyXml(Ns(), parameters));
    return {BinaryValue(values, "sendEArchiveDocumentWithPdfSettingsResult")};
}

sendSMSResponse PostboxServiceSoap::sendSMS(const sms3::sendSMS& parameters)
{
    return {OptionalValue(client_->Call(QStringLiteral("sendSMS"), BodyXml(Ns(), parameters)), "sendSMSResult")};
}

getSMSResultResponse PostboxServiceSoap::getSMSResult(const sms3::getSMSResult& parameters)
{
    return {
        OptionalValue(client_->Call(QStringLiteral("getSMSResult"), BodyXml(Ns(), parameters)), "getSMSResultResult")};
}

getSMSCreditResponse PostboxServiceSoap::getSMSCredit(const sms3::getSMSCredit& parameters)
{
    const auto values = client_->Call(QStringLiteral("getSMSCredit"), BodyXml(Ns(), parameters));
    // Text that is not a whole number raises, so a returned 0 is a real balance of zero and never
    // an unreadable answer.
    bool ok = false;
    const int credit = Value(values, "getSMSCreditResult").trimmed().toInt(&ok);
    if (!ok)
        throw ESOAPHTTPException(Text(AnswerUnreadable) + QStringLiteral(" getSMSCreditResult"));
    return {credit};
}

// A refused login does not raise: the caller has to look at the Boolean before using the session
// id, which may be unset.
LoginResponse PostboxServiceSoap::Login(const sms3::Login& parameters)
{
    const auto values = client_->Call(QStringLiteral("Login"), BodyXml(Ns(), parameters));
    return {BooleanValue(values, "LoginResult"), OptionalValue(values, "sessionID")};
}

LogoutResponse PostboxServiceSoap::Logout(const sms3::Logout& parameters)
{
    return {BooleanValue(client_->Call(QStringLiteral("Logout"), BodyXml(Ns(), parameters)), "LogoutResult")};
}

std::unique_ptr<PostboxServiceSoap> GetPostboxServiceSoap(bool UseWSDL, const QString& Addr,
                                                          std::shared_ptr<SoapClient> HTTPRIO)
{
    if (UseWSDL)
        throw ESOAPHTTPException(Text(NoWsdlReading));
    // A copy, so it stays valid when HTTPRIO is reset below. The stored settings are read only
    // when no client was passed.
    SmsServiceSettings settings = HTTPRIO ? HTTPRIO->Settings() : ReadSmsServiceSettings();
    // A given address gets a client of its own, with the other settings carried over. Only the
    // local pointer is reset, so the caller's client keeps its endpoint; without an address that
    // client is shared.
    if (!Addr.isEmpty()) {
        settings.endpoint = Addr;
        HTTPRIO.reset();
    }
    if (!HTTPRIO)
        HTTPRIO = std::make_shared<SoapClient>(settings);
    return std::make_unique<PostboxServiceSoap>(std::move(HTTPRIO));
}

} // namespace sms3
} // namespace messaging
