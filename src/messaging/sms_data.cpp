#include "messaging/sms_data.h"

#include "core/messages.h"
#include "platform/code_page.h"
#include "platform/date_text.h"
#include "platform/format_settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>

namespace messaging {

using core::Message;
using core::Module;

namespace {

constexpr Message AnswerNotJson{Module::Vorelk, 9768};
constexpr Message ServiceFaultHelp{Module::Vorelk, 3758};
constexpr Message ServiceFaultContact{Module::Vorelk, 4624};

constexpr int CodeLength = 50;
constexpr int NameLength = 50;
constexpr int CountryCodeLength = 15;
constexpr int PhoneLength = 20;

// The text as the system's 8-bit code page holds it, cut at the field's length.
QString Short(const QString& value, int length)
{
    const platform::CodePage page = platform::CodePage::Windows1254;
    return platform::DecodeCodePage(platform::EncodeCodePage(value, page), page).left(length);
}

QString Compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// "ResponseText" and "ResponseCode", in this order (a JSON object of the library keeps its members sorted).
QString TextAndCode(const QString& text, int code)
{
    const QByteArray quoted = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QStringLiteral("{\"ResponseText\":") + QString::fromUtf8(quoted.mid(1, quoted.size() - 2)) +
           QStringLiteral(",\"ResponseCode\":") + QString::number(code) + QLatin1Char('}');
}

QJsonObject ReadObject(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw platform::Exception(core::MesajGetir(AnswerNotJson).arg(text.left(200)));
    return document.object();
}

QString TextOf(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

int IntegerOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toInt();
    return TextOf(value).trimmed().toInt();
}

// The date patterns' tokens, each read from the front of the text.
const std::array<const char*, 18> Tokens{"DD", "DDD", "DDDD", "MM", "MMM", "MMMM", "YY", "YYY", "YYYY",
                                         "HH", "NN",  "SS",   "ZZ", "ZZZ", "AP",   "AM", "AMP", "AMPM"};

bool IsToken(const QString& token)
{
    return std::any_of(Tokens.begin(), Tokens.end(), [&](const char* known) { return token == QLatin1String(known); });
}

// Takes count characters off the front of the text as a number; what cannot be read counts as 0.
int TakeNumber(QString& text, int count)
{
    const int value = text.left(count).trimmed().toInt();
    text.remove(0, count);
    return value;
}

// The position (1 based) of the name whose first three letters start the text, or 0.
template <std::size_t N>
int TakeName(QString& text, const std::array<QString, N>& names, bool whole)
{
    const QString front = text.left(3);
    for (std::size_t i = 0; i < N; ++i)
        if (!names[i].isEmpty() && names[i].left(3).toUpper() == front) {
            text.remove(0, whole ? names[i].size() : 3);
            return static_cast<int>(i) + 1;
        }
    text.remove(0, 3);
    return 0;
}

// The members of one delivery report.
void ReadReport(const QJsonObject& object, TSMSReportData& report)
{
    report.Reason = TextOf(object.value(QLatin1String("reason")));
    report.QueueId = IntegerOf(object.value(QLatin1String("queueId")));
    report.Receiver = TextOf(object.value(QLatin1String("receiver")));
    report.DeliveryDate = TextOf(object.value(QLatin1String("deliveryDate")));
    report.Status = IntegerOf(object.value(QLatin1String("status")));
}

} // namespace

void TSMSBucketElement::SetCustomerCode(const QString& value)
{
    FCustomerCode = Short(value, CodeLength);
}
void TSMSBucketElement::SetReceiver(const QString& value)
{
    FReceiverName = Short(value, NameLength);
}
void TSMSBucketElement::SetCountryCode(const QString& value)
{
    FCountryCode = Short(value, CountryCodeLength);
}
void TSMSBucketElement::SetPhoneNumber(const QString& value)
{
    FPhoneNumber = Short(value, PhoneLength);
}

QString TSMSBucketElement::ToJson() const
{
    return Compact({{"Order", FOrder},
                    {"CustomerCode", FCustomerCode},
                    {"Receiver", FReceiverName},
                    {"Content", FContent},
                    {"CountryCode", FCountryCode},
                    {"PhoneNumber", FPhoneNumber},
                    {"UserType", QString(FUserType)},
                    {"IncKeyNo", FIncKeyNo}});
}

std::vector<TSMSObjectArray> TSMSBucket::GetSMSObjectArrayList() const
{
    std::vector<TSMSObjectArray> packages;
    const int size = std::max(1, FPackageSize);
    for (std::size_t at = 0; at < FItems.size(); at += static_cast<std::size_t>(size)) {
        TSMSObjectArray package;
        for (std::size_t i = at; i < std::min(FItems.size(), at + static_cast<std::size_t>(size)); ++i) {
            auto request = std::make_unique<sms3::sendSMS>();
            request->Message_ = FItems[i]->Content();
            request->GSMNumber = FItems[i]->PhoneNumber();
            package.push_back(std::move(request));
        }
        packages.push_back(std::move(package));
    }
    return packages;
}

TSMSObjectArray TSMSBucket::GetSMSObjectArray() const
{
    TSMSObjectArray requests;
    for (const auto& item : FItems) {
        auto request = std::make_unique<sms3::sendSMS>();
        request->Message_ = item->Content();
        request->GSMNumber = item->PhoneNumber();
        requests.push_back(std::move(request));
    }
    return requests;
}

TSMSBucketElement* TSMSBucket::GetSMSBucketElement(int arrIdx, int arrIdx2) const
{
    const long long index = static_cast<long long>(arrIdx) * FPackageSize + arrIdx2;
    if (FItems.empty() || index < 0 || index >= static_cast<long long>(FItems.size()))
        return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

QString TSMSBucket::ToJson() const
{
    QJsonArray items;
    for (const auto& item : FItems)
        items.append(QJsonDocument::fromJson(item->ToJson().toUtf8()).object());
    return Compact({{"PackageSize", FPackageSize}, {"Items", items}});
}

QString TSMSResponseData::ToAsJson() const
{
    return TextAndCode(ResponseText, FResponseCode);
}

QString TSMSResponseData::ToJson() const
{
    return Compact({{"ResponseCode", FResponseCode},
                    {"ErrorCode", ErrorCode},
                    {"ResponseText", ResponseText},
                    {"ResponseMsg", ResponseMsg},
                    {"TraInckeyNo", TraInckeyNo},
                    {"OrderNo", OrderNo},
                    {"QueueId", QueueId},
                    {"ContactCount", ContactCount},
                    {"MessageCount", MessageCount},
                    {"BlacklistCount", BlacklistCount},
                    {"ZombieCount", ZombieCount}});
}

QString TSMSReportData::ToAsJson() const
{
    return TextAndCode(ResponseText, FResponseCode);
}

QString TSMSReportData::ToJson() const
{
    return Compact({{"ResponseCode", FResponseCode},
                    {"ErrorCode", ErrorCode},
                    {"Reason", Reason},
                    {"ResponseText", ResponseText},
                    {"Receiver", Receiver},
                    {"QueueId", QueueId},
                    {"DeliveryDate", DeliveryDate},
                    {"Status", Status}});
}

std::unique_ptr<TSMSResponseData> TSMSResponseDataFactory::GetSMSResponseData(const QString& pJSONContent)
{
    auto data = std::make_unique<TSMSResponseData>();
    if (pJSONContent.isEmpty())
        return data;
    const QJsonObject object = ReadObject(pJSONContent);
    const QString error = TextOf(object.value(QLatin1String("error")));
    if (!error.isEmpty()) {
        data->FResponseCode = error.trimmed().toInt();
        data->ErrorCode = error;
    }
    data->ResponseText = pJSONContent;
    data->ResponseMsg = TextOf(object.value(QLatin1String("message")));
    data->QueueId = IntegerOf(object.value(QLatin1String("queueId")));
    data->ContactCount = IntegerOf(object.value(QLatin1String("contactCount")));
    data->MessageCount = IntegerOf(object.value(QLatin1String("messageCount")));
    data->BlacklistCount = IntegerOf(object.value(QLatin1String("blacklistCount")));
    data->ZombieCount = IntegerOf(object.value(QLatin1String("zombieCount")));
    return data;
}

std::unique_ptr<TSMSReportData> TSMSResponseDataFactory::GetSMSReportData(const QString& pJSONContent)
{
    auto data = std::make_unique<TSMSReportData>();
    if (pJSONContent.isEmpty())
        return data;
    const QJsonObject object = ReadObject(pJSONContent);
    const QString reason = TextOf(object.value(QLatin1String("reason")));
    if (!reason.isEmpty()) {
        data->FResponseCode = reason.trimmed().toInt();
        data->ErrorCode = reason;
    }
    data->ResponseText = pJSONContent;
    ReadReport(object, *data);
    return data;
}

std::unique_ptr<TSMSReportDataList> TSMSResponseDataFactory::GetSMSReportDataList(const QString& pJSONContent)
{
    if (pJSONContent.isEmpty())
        return nullptr;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(pJSONContent.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw platform::Exception(core::MesajGetir(AnswerNotJson).arg(pJSONContent.left(200)));
    auto list = std::make_unique<TSMSReportDataList>();
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        if (TextOf(object.value(QLatin1String("queueId"))).isEmpty())
            continue;
        auto report = std::make_unique<TSMSReportData>();
        ReadReport(object, *report);
        list->Add(std::move(report));
    }
    return list;
}

QString SMSTarihSaatT(platform::TDateTime D)
{
    return platform::FormatDateTime(QStringLiteral("yyyy-mm-dd"), D) + QStringLiteral("T") +
           platform::FormatDateTime(QStringLiteral("hh:nn:ss"), D);
}

QString SMSTarihSaat(platform::TDateTime D)
{
    return platform::FormatDateTime(QStringLiteral("yyyy-mm-dd"), D) + QStringLiteral(" ") +
           platform::FormatDateTime(QStringLiteral("hh:nn"), D);
}

QString SMSTarih(platform::TDateTime D)
{
    return platform::FormatDateTime(QStringLiteral("yyyy-mm-dd"), D);
}

platform::TDateTime SMSMetniTarihe(const QString& Pattern, const QString& Text)
{
    const QString pattern = Pattern.toUpper();
    QString text = Text.toUpper();
    const platform::TFormatSettings& settings = platform::FormatSettings();
    int day = 1, month = 1, year = 1, hour = 0, minute = 0, second = 0, msec = 0;
    std::optional<bool> afternoon;
    qsizetype at = 0;
    while (at < pattern.size() - 1) {
        const QChar c = pattern.at(at);
        if (!c.isLetter()) {
            if (text.size() > 1)
                text.remove(0, 1);
            ++at;
            continue;
        }
        QString token(c);
        qsizetype end = at + 1;
        while (end < pattern.size() && IsToken(token + pattern.at(end)))
            token += pattern.at(end++);
        at = end;
        if (token == QLatin1String("DD"))
            day = TakeNumber(text, 2);
        else if (token == QLatin1String("DDD"))
            text.remove(0, 3);
        else if (token == QLatin1String("DDDD")) {
            std::array<QString, 7> names = settings.LongDayNames;
            for (QString& name : names)
                name = name.toUpper();
            TakeName(text, names, true);
        } else if (token == QLatin1String("MM"))
            month = TakeNumber(text, 2);
        else if (token == QLatin1String("MMM") || token == QLatin1String("MMMM")) {
            std::array<QString, 12> names = settings.LongMonthNames;
            for (QString& name : names)
                name = name.toUpper();
            month = TakeName(text, names, token == QLatin1String("MMMM"));
        } else if (token == QLatin1String("YY")) {
            const int two = TakeNumber(text, 2);
            const int century = QDate::currentDate().year() / 100 * 100;
            year = two < settings.TwoDigitYearCenturyWindow ? century + two : century - 100 + two;
        } else if (token == QLatin1String("YYYY"))
            year = TakeNumber(text, 4);
        else if (token == QLatin1String("HH"))
            hour = TakeNumber(text, 2);
        else if (token == QLatin1String("NN"))
            minute = TakeNumber(text, 2);
        else if (token == QLatin1String("SS"))
            second = TakeNumber(text, 2);
        else if (token == QLatin1String("ZZ") || token == QLatin1String("ZZZ"))
            msec = TakeNumber(text, 3);
        else if (token == QLatin1String("AP")) {
            afternoon = !text.startsWith(QLatin1Char('A'));
            text.remove(0, 1);
        } else if (token == QLatin1String("AM") || token == QLatin1String("AMP") || token == QLatin1String("AMPM")) {
            afternoon = !text.startsWith(QLatin1String("AM"));
            text.remove(0, 2);
        } else {
            // A letter that starts no token (the "T" between date and time) passes over one character.
            text.remove(0, 1);
        }
    }
    if (afternoon.value_or(false))
        hour += 12;
    if (!platform::TDateTime::IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || msec < 0 || msec > 999)
        return platform::TDateTime();
    return platform::TDateTime::FromDateTime(year, month, day, hour, minute, second, msec);
}

platform::Exception SMSServisHatasi(const QString& Text, const std::exception_ptr& E)
{
    const QString crlf = QStringLiteral("\r\n");
    try {
        std::rethrow_exception(E);
    } catch (const platform::Exception& error) {
        if (error.ClassName() == QLatin1String("ESOAPHTTPException"))
            return platform::Exception(Text + crlf + QStringLiteral("e-Olvex Web Servisi ile bağlantı kurulamadı.") +
                                       crlf + error.Message());
        if (error.ClassName() == QLatin1String("ERemotableException"))
            return platform::Exception(Text + crlf + QStringLiteral("e-Olvex Web Servisi hata detay : ") + crlf +
                                       core::MesajGetir(ServiceFaultHelp) + crlf +
                                       core::MesajGetir(ServiceFaultContact));
        return platform::Exception(Text + crlf + error.Message());
    } catch (const std::exception& error) {
        return platform::Exception(Text + crlf + QString::fromUtf8(error.what()));
    }
}

} // namespace messaging
