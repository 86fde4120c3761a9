// SMS through the program's bridge against the loopback SOAP server and the embedded server: what goes over the
// wire, the rows stored and the answers logged, the refused messages named, a refused login, a failed storing or
// sending, an untrusted certificate, the delivery poll, the script's SMS object and the family's "VrnSMS.DLL".
#include "app/command_line.h"
#include "app/login.h"
#include "automation/caller_context.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/text_codec.h"
#include "erp/erp_session.h"
#include "erp/program_params.h"
#include "family/sms_library.h"
#include "messaging/eposta.h"
#include "messaging/sms_bridge.h"
#include "platform/settings_store.h"
#include "schema/ready_company.h"
#include "scripting/core_services.h"
#include "support/company_login.h"
#include "support/family_fakes.h"
#include "support/soap_server.h"
#include "support/temp_folder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using messaging::SMSKopru;
using platform::TDateTime;
using testing_support::SoapServer;

const QString Namespace = QStringLiteral("http://tempuri.org");
const QString TransportPassword = QStringLiteral("Servis-Parola-7");
const QString SmsPassword = QStringLiteral("Sms-Sifre-9");

class Sms : public ::testing::Test {
protected:
    Sms()
    {
        platform::SetMachineSettingsFolder(settings_.Path());
        login_ = testing_support::AdministratorLogin(company_);
        UseServer(server_.AuthorityFile());
        erp::VrnPrgParams params(erp::PrgIds::piSMS);
        params.SaveParam(QStringLiteral("SMSUSERNAME"), QStringLiteral("firma"));
        params.SaveParam(QStringLiteral("PASSWORD"),
                         QString::fromLatin1(core::CodingText(SmsPassword.toLatin1(), true, 0)));
        params.SaveParam(QStringLiteral("DEFAULTORIGINATOR"), QStringLiteral("FIRMA"));
        params.SaveParam(QStringLiteral("MSISDN"), QStringLiteral("8503330000"));
        server_.Answer(QStringLiteral("Login"),
                       QStringLiteral("<LoginResult>true</LoginResult><sessionID>OTURUM-1</sessionID>"));
        server_.Answer(QStringLiteral("Logout"), QStringLiteral("<LogoutResult>true</LogoutResult>"));
    }
    ~Sms() override
    {
        login_.reset();
        platform::SetMachineSettingsFolder(QString());
    }

    void UseServer(const QString& authority)
    {
        messaging::SmsServiceSettings settings;
        settings.baseAddress = server_.BaseAddress();
        settings.serviceNamespace = Namespace;
        settings.user = QStringLiteral("servis");
        settings.password = TransportPassword;
        settings.caFile = authority;
        settings.timeout = 20;
        messaging::WriteSmsServiceSettings(settings);
    }

    void Answers(std::initializer_list<const char*> results)
    {
        for (const char* result : results)
            server_.Answer(
                QStringLiteral("sendSMS"),
                QStringLiteral("<sendSMSResult>%1</sendSMSResult>").arg(QString::fromUtf8(result).toHtmlEscaped()));
    }

    static void AddThree(SMSKopru& bridge)
    {
        bridge.MesajEkle(QStringLiteral("Fatura 1 hazır"), QStringLiteral("905321112233"), 1, QStringLiteral("C1"),
                         QStringLiteral("Ali"), QLatin1Char('C'));
        bridge.MesajEkle(QStringLiteral("Fatura 2 hazır"), QStringLiteral("05321112234"), 2, QStringLiteral("C2"),
                         QStringLiteral("Ayşe"), QLatin1Char('C'));
        bridge.MesajEkle(QStringLiteral("Fatura 3 hazır"), QStringLiteral("5321112235"), 3, QStringLiteral("C3"),
                         QStringLiteral("Veli"), QLatin1Char('C'));
    }

    // What sending the three messages in a new session says; empty when it went through.
    static QString SendThree(const char* reference)
    {
        SMSKopru bridge(3, 7, QLatin1String(reference), false);
        bridge.yeniMesajOturumu(TDateTime(), TDateTime());
        AddThree(bridge);
        try {
            bridge.MesajlariGonder(false, true, false);
            return {};
        } catch (const platform::Exception& error) {
            return error.Message();
        }
    }

    // SIRANO:TELNO:DURUM of each message, in key order.
    QStringList Messages()
    {
        QStringList rows;
        for (const auto& row :
             company_
                 .Rows(QStringLiteral("SELECT SIRANO, TELNO, DURUM, ILETILMETARIHI FROM TBLSMSTRA ORDER BY INCKEYNO"))
                 .rows)
            rows << row[0].ToString() + QLatin1Char(':') + row[1].ToString() + QLatin1Char(':') + row[2].ToString() +
                        (row[3].IsNull() ? QString() : QLatin1Char(':') + row[3].ToString());
        return rows;
    }
    int Count(const char* table)
    {
        return company_.Value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).ToInt();
    }

    testing_support::TempFolder settings_;
    testing_support::ReadyCompany company_{testing_support::CompanyKind::Empty};
    testing_support::MessageBox box_;
    std::unique_ptr<app::Login> login_;
    SoapServer server_;
};

TEST_F(Sms, ThreeMessagesAreStoredSentLoggedAndTheirDeliveryPolled)
{
    ASSERT_TRUE(server_.Ready());
    Answers({R"({"queueId":101,"messageCount":1,"contactCount":1})", R"({"error":"12","message":"Yetersiz kredi"})",
             R"({"queueId":103,"messageCount":1})"});
    SMSKopru bridge(3, 7, QStringLiteral("F0001"), false);
    bridge.ReferansEkle(QStringLiteral("CARI"), QStringLiteral("C1"));
    bridge.yeniMesajOturumu(TDateTime(), TDateTime());
    AddThree(bridge);
    try {
        bridge.MesajlariGonder(false, true, false);
        ADD_FAILURE() << "a refused message was taken for sent";
    } catch (const messaging::ESMSRefused& refused) {
        EXPECT_EQ(refused.Message(), QStringLiteral("SMS servisi 3 mesajdan 1 tanesini kabul etmedi:\r\n"
                                                    "2. mesaj (5321112234): 12 Yetersiz kredi"));
    }

    EXPECT_EQ(server_.Operations(), QStringList({"Login", "sendSMS", "sendSMS", "sendSMS", "Logout"}));
    const QByteArray basic = "Basic " + QByteArray("servis:").append(TransportPassword.toUtf8()).toBase64();
    for (const auto& request : server_.Requests()) {
        EXPECT_EQ(request.Header("soapaction"),
                  ('"' + Namespace + QLatin1Char('/') + request.operation + '"').toUtf8());
        EXPECT_EQ(request.Header("content-type"), QByteArray("text/xml; charset=utf-8"));
        EXPECT_EQ(request.Header("authorization"), basic);
    }
    const auto& requests = server_.Requests();
    EXPECT_EQ(SoapServer::Element(requests[0], QStringLiteral("userName")), QStringLiteral("firma"));
    EXPECT_EQ(SoapServer::Element(requests[0], QStringLiteral("passWord")), SmsPassword);
    EXPECT_EQ(SoapServer::Element(requests[1], QStringLiteral("GSMNumber")), QStringLiteral("5321112233"));
    EXPECT_EQ(SoapServer::Element(requests[2], QStringLiteral("GSMNumber")), QStringLiteral("5321112234"));
    EXPECT_EQ(SoapServer::Element(requests[1], QStringLiteral("sessionID")), QStringLiteral("OTURUM-1"));
    EXPECT_EQ(SoapServer::Element(requests[1], QStringLiteral("msisdn")), QStringLiteral("8503330000"));
    EXPECT_EQ(SoapServer::Element(requests[1], QStringLiteral("Message")), QStringLiteral("Fatura 1 hazır"));
    EXPECT_EQ(SoapServer::Element(requests[1], QStringLiteral("date")), QString());
    EXPECT_EQ(SoapServer::Element(requests[4], QStringLiteral("sessionID")), QStringLiteral("OTURUM-1"));

    const auto master = company_.Rows(QStringLiteral("SELECT DURUM, GONDEREN, PACKAGEUSERNAME, REFERANS, YEDEK9, "
                                                     "VRNSESSIONID, SUBE_KODU FROM TBLSMSMAS"));
    ASSERT_EQ(master.rows.size(), 1u);
    EXPECT_EQ(master.rows[0][0].ToInt(), 0);
    EXPECT_EQ(master.rows[0][1].ToString(), QStringLiteral("FIRMA"));
    EXPECT_EQ(master.rows[0][2].ToString(), QStringLiteral("firma"));
    EXPECT_EQ(master.rows[0][3].ToString(),
              QStringLiteral("<MODULNO>3</MODULNO><PROGNO>7</PROGNO><REFKOD>F0001</REFKOD><CARI>C1</CARI>"));
    EXPECT_EQ(master.rows[0][4].ToString(), QStringLiteral("OTURUM-1"));
    EXPECT_EQ(master.rows[0][5].ToString(), bridge.SessionID());
    EXPECT_EQ(master.rows[0][6].ToInt(), 0);
    EXPECT_EQ(Messages(), QStringList({"1:00905321112233:1", "2:00905321112234:0", "3:00905321112235:1"}));
    EXPECT_EQ(company_
                  .Value(QStringLiteral("SELECT COUNT(*) FROM TBLSMSTRA T JOIN TBLSMSMAS M ON M.INCKEYNO = "
                                        "T.MASINCKEYNO WHERE T.ISIM = 'Ayşe' AND T.KOD = 'C2'"))
                  .ToInt(),
              1);
    const auto log = company_.Rows(QStringLiteral("SELECT L.ERRORCODE, L.QUEUEID, L.RESPMESSAGE, T.SIRANO FROM "
                                                  "TBLSMSLOG L JOIN TBLSMSTRA T ON T.INCKEYNO = L.TRAINCKEYNO "
                                                  "ORDER BY L.INCKEYNO"));
    ASSERT_EQ(log.rows.size(), 3u);
    EXPECT_EQ(log.rows[1][0].ToString(), QStringLiteral("12"));
    EXPECT_EQ(log.rows[1][2].ToString(), QStringLiteral("Yetersiz kredi"));
    EXPECT_EQ(log.rows[2][1].ToInt(), 103);
    EXPECT_EQ(log.rows[2][3].ToInt(), 3);

    // The poll writes back message 3's delivery; a report with status 2 changes nothing.
    server_.Answer(QStringLiteral("getSMSResult"),
                   QStringLiteral("<getSMSResultResult>[{\"queueId\":103,\"status\":-1,\"deliveryDate\":"
                                  "\"2026-12-29 10:00\",\"receiver\":\"5321112235\"},{\"queueId\":101,\"status\":2},"
                                  "{\"status\":1}]</getSMSResultResult>"));
    std::vector<int> progress;
    bridge.OnUpdatingMessage = [&](SMSKopru&, int done, int total) { progress.push_back(done * 10 + total); };
    bridge.MesajDurumSorgulaEx(TDateTime::Today().AddDays(-1), TDateTime::Today().AddDays(1));
    EXPECT_EQ(Messages(),
              QStringList({"1:00905321112233:1", "2:00905321112234:0", "3:00905321112235:-1:2026-12-29 10:00"}));
    EXPECT_EQ(progress, (std::vector<int>{13, 23}));
    const auto& poll = server_.Requests()[6];
    EXPECT_EQ(poll.operation, QStringLiteral("getSMSResult"));
    EXPECT_EQ(SoapServer::Element(poll, QStringLiteral("startDate")),
              messaging::SMSTarih(TDateTime::Today().AddDays(-1)));
    EXPECT_EQ(SoapServer::Element(poll, QStringLiteral("queueId")), QString());

    server_.Answer(QStringLiteral("getSMSCredit"), QStringLiteral("<getSMSCreditResult>250</getSMSCreditResult>"));
    EXPECT_EQ(bridge.KontorSayisiAl(), 250);
    EXPECT_FALSE(bridge.Gateway()->ToJson().contains(QStringLiteral("OTURUM-1")));

    // The secrets are in no row and, in the settings, only as a secret of the machine's settings.
    for (const char* table : {"TBLSMSMAS", "TBLSMSTRA", "TBLSMSLOG"})
        for (const auto& row : company_.Rows(QStringLiteral("SELECT * FROM ") + QLatin1String(table)).rows)
            for (const auto& value : row)
                EXPECT_FALSE(value.ToString().contains(SmsPassword) || value.ToString().contains(TransportPassword));
}

TEST_F(Sms, ARefusedLoginSendsNothingAndAnEmptyAnswerIsNoAcceptance)
{
    ASSERT_TRUE(server_.Ready());
    server_.Clear(QStringLiteral("Login"));
    server_.Answer(QStringLiteral("Login"), QStringLiteral("<LoginResult>false</LoginResult>"));
    // The refusal is told once, after the step the sending had reached.
    EXPECT_EQ(SendThree("F0002"),
              QStringLiteral("Mesajlar Olvex Servise'e iletilemedi. SMSTra after post işlemi ") +
                  core::MesajGetir(core::Message{core::Module::Vorelk, 9771}).arg(QStringLiteral("firma")));
    EXPECT_EQ(server_.Operations(), QStringList({"Login"})) << "no logout of a session that was refused";
    EXPECT_EQ(Messages(), QStringList({"1:00905321112233:0", "2:00905321112234:0", "3:00905321112235:0"}));
    EXPECT_EQ(Count("TBLSMSLOG"), 0);

    // With the arguments' login, a scheduled time and the given msisdn; the service answers with nothing.
    company_.Rows(QStringLiteral("DELETE FROM TBLSMSTRA"));
    server_.Clear(QStringLiteral("Login"));
    server_.Answer(QStringLiteral("Login"),
                   QStringLiteral("<LoginResult>true</LoginResult><sessionID>OTURUM-2</sessionID>"));
    Answers({""});
    SMSKopru scheduled(3, 7, QStringLiteral("F0003"), false);
    scheduled.yeniMesajOturumu(TDateTime::FromDateTime(2024, 5, 17, 14, 30, 0), TDateTime(), 5, QStringLiteral("firma"),
                               SmsPassword, QStringLiteral("V1"), QStringLiteral("FIRMA"),
                               QStringLiteral("8504440000"));
    EXPECT_EQ(scheduled.SendDate(), QStringLiteral("2024-05-17T14:30:00"));
    scheduled.MesajEkle(QStringLiteral("Randevu"), QStringLiteral("5321112233"), 1, QString(), QString(),
                        QLatin1Char('K'));
    try {
        scheduled.MesajlariGonder(false, true, false);
        ADD_FAILURE() << "an empty answer was taken for an acceptance";
    } catch (const messaging::ESMSRefused& refused) {
        EXPECT_TRUE(refused.Message().endsWith(QStringLiteral("1. mesaj (5321112233): yanıt yok")))
            << refused.Message().toStdString();
    }
    const auto& send = server_.Requests().back().operation == QLatin1String("Logout")
                           ? server_.Requests()[server_.Requests().size() - 2]
                           : server_.Requests().back();
    EXPECT_EQ(SoapServer::Element(send, QStringLiteral("date")), QStringLiteral("2024-05-17 14:30"));
    EXPECT_EQ(SoapServer::Element(send, QStringLiteral("msisdn")), QStringLiteral("8504440000"));
    EXPECT_EQ(Messages(), QStringList({"1:00905321112233:0"}));
    EXPECT_EQ(company_
                  .Value(QStringLiteral("SELECT CONVERT(VARCHAR(16), GONDERILECEKTARIH, 120) FROM TBLSMSMAS "
                                        "WHERE REFERANS LIKE '%F0003%'"))
                  .ToString(),
              QStringLiteral("2024-05-17 14:30"));
}

TEST_F(Sms, AFailedStoringOrSendingNamesTheStepReachedAndLogsOut)
{
    ASSERT_TRUE(server_.Ready());
    company_.Rows(QStringLiteral("DROP VIEW SMSTRA"));
    const QString unstored = SendThree("F0008");
    EXPECT_TRUE(unstored.startsWith(QStringLiteral("Hata oluştu SMSMas after post işlemi "))) << unstored.toStdString();
    EXPECT_EQ(server_.Operations(), QStringList({"Login", "Logout"}));
    EXPECT_EQ(Count("TBLSMSMAS"), 0) << "the session row is rolled back with the messages";

    company_.Rows(QStringLiteral("EXEC ZQK_KISAADLAR"));
    server_.Fault(QStringLiteral("sendSMS"), QStringLiteral("Servis meşgul"));
    const QString unsent = SendThree("F0009");
    EXPECT_TRUE(unsent.startsWith(QStringLiteral("Mesajlar Olvex Servise'e iletilemedi. SMSTra after post işlemi "
                                                 "Mesajlar Olvex Servis'e iletilemedi. ")))
        << unsent.toStdString();
    EXPECT_EQ(server_.Operations().mid(2), QStringList({"Login", "sendSMS", "Logout"}));
    EXPECT_EQ(Messages(), QStringList({"1:00905321112233:0", "2:00905321112234:0", "3:00905321112235:0"}))
        << "the rows stored before stay stored";
}

TEST_F(Sms, TheScriptsSmsObjectNamesTheRefusedMessageAndSendsNoneAgain)
{
    ASSERT_TRUE(server_.Ready());
    Answers({R"({"queueId":301})", R"({"error":"12","message":"Yetersiz kredi"})", R"({"queueId":303})"});
    const auto sms =
        scripting::NewCoreSMS(automation::CallerContext(), QStringLiteral("R1"), TDateTime(), TDateTime(), false);
    const auto add = [&](const char* number) {
        sms->Call(QStringLiteral("MesajEkle"),
                  {platform::Variant(QStringLiteral("Randevu")), platform::Variant(QString::fromLatin1(number)),
                   platform::Variant(QStringLiteral("C1")), platform::Variant(QString())});
    };
    const auto send = [&] { return sms->Call(QStringLiteral("MesajlariGonderSonuc")).ToString(); };
    add("5321112233");
    add("5321112234");
    EXPECT_EQ(send(), QStringLiteral("Mesaj gönderimi başarısız.\r\nSMS servisi 2 mesajdan 1 tanesini kabul etmedi:\r\n"
                                     "2. mesaj (5321112234): 12 Yetersiz kredi"));
    EXPECT_EQ(Messages(), QStringList({"1:00905321112233:1", "2:00905321112234:0"}));

    // The next sending starts afresh: the accepted message does not go out again.
    add("5321112235");
    EXPECT_EQ(send(), QString());
    EXPECT_EQ(server_.Operations().count(QStringLiteral("sendSMS")), 3);

    // A refused login: its text once.
    server_.Clear(QStringLiteral("Login"));
    server_.Answer(QStringLiteral("Login"), QStringLiteral("<LoginResult>false</LoginResult>"));
    add("5321112236");
    const QString refused = send();
    EXPECT_EQ(refused.count(QStringLiteral("reddetti")), 1) << refused.toStdString();
    EXPECT_EQ(refused.count(QStringLiteral("iletilemedi")), 1) << refused.toStdString();
}

TEST_F(Sms, AnUntrustedCertificateIsRefusedBeforeAnythingIsSent)
{
    ASSERT_TRUE(server_.Ready());
    UseServer(QString());
    SMSKopru bridge(3, 7, QStringLiteral("F0004"), false);
    bridge.yeniMesajOturumu(TDateTime(), TDateTime());
    try {
        bridge.KontorSayisiAl();
        ADD_FAILURE() << "an untrusted server was asked";
    } catch (const platform::Exception& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Kredi bilgileri sorgulama sırasında hata oluştu.\r\n"
                                                              "e-Olvex Web Servisi ile bağlantı kurulamadı.")))
            << error.Message().toStdString();
        EXPECT_FALSE(error.Message().contains(TransportPassword));
    }
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(Sms, AFaultOfTheServiceIsToldWithItsHelpTexts)
{
    ASSERT_TRUE(server_.Ready());
    server_.Fault(QStringLiteral("getSMSCredit"), QStringLiteral("Oturum geçersiz"));
    SMSKopru bridge(3, 7, QStringLiteral("F0007"), false);
    bridge.yeniMesajOturumu(TDateTime(), TDateTime());
    try {
        bridge.KontorSayisiAl();
        ADD_FAILURE() << "a fault was taken for a credit";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Kredi bilgileri sorgulama sırasında hata oluştu.\r\ne-Olvex Web Servisi hata detay : "
                                 "\r\n") +
                      core::MesajGetir(core::Message{core::Module::Vorelk, 3758}) + QStringLiteral("\r\n") +
                      core::MesajGetir(core::Message{core::Module::Vorelk, 4624}));
    }
    // The logout follows the failed query.
    EXPECT_EQ(server_.Operations(), QStringList({"Login", "getSMSCredit", "Logout"}));
}

TEST_F(Sms, TheFamilysSmsLibrarySendsToEveryPermittedNumber)
{
    ASSERT_TRUE(server_.Ready());
    family::RegisterSmsLibrary();
    login_->Session().SetVorelkSMSAcik(true);
    Answers({R"({"queueId":201})", R"({"queueId":202})"});
    EXPECT_TRUE(messaging::SMSGonderDLL(QStringLiteral("5321112233;05321112234"), QStringLiteral("Faturanız hazır"),
                                        QStringLiteral("F0005"), QStringLiteral("C9"), QStringLiteral("Zeynep"), 1));
    EXPECT_EQ(Messages(), QStringList({"1:00905321112233:1", "2:00905321112234:1"}));
    EXPECT_TRUE(company_.Value(QStringLiteral("SELECT REFERANS FROM TBLSMSMAS"))
                    .ToString()
                    .contains(QStringLiteral("<REFKOD>F0005</REFKOD>")));
    EXPECT_EQ(
        company_.Value(QStringLiteral("SELECT COUNT(*) FROM TBLSMSTRA WHERE KOD = 'C9' AND ISIM = 'Zeynep'")).ToInt(),
        2);

    // One refused message makes the whole sending false.
    server_.Clear(QStringLiteral("sendSMS"));
    Answers({R"({"queueId":203})", R"({"error":"7"})"});
    EXPECT_FALSE(messaging::SMSGonderDLL(QStringLiteral("5321112233;5321112234"), QStringLiteral("İkinci"),
                                         QStringLiteral("F0006"), QStringLiteral("C9"), QStringLiteral("Zeynep"), 1));
}

TEST(SmsData, DateTextsReadAndWriteTheServicesPatterns)
{
    const QString pattern = QStringLiteral("yyyy-mm-ddThh:nn:ss");
    EXPECT_EQ(messaging::SMSMetniTarihe(pattern, QStringLiteral("2024-05-17T14:30:05")).ToIsoText(),
              QStringLiteral("2024-05-17 14:30:05"));
    EXPECT_EQ(messaging::SMSMetniTarihe(pattern, QStringLiteral("2024-13-17T14:30:05")).Value(), 0.0);
    EXPECT_EQ(messaging::SMSMetniTarihe(QStringLiteral("dd.mm.yyyy hh:nn ampm"), QStringLiteral("05.01.2025 02:15 PM"))
                  .ToIsoText(),
              QStringLiteral("2025-01-05 14:15:00"));
    const TDateTime sent = TDateTime::FromDateTime(2024, 5, 17, 14, 30, 0);
    EXPECT_EQ(messaging::SMSTarihSaatT(sent), QStringLiteral("2024-05-17T14:30:00"));
    EXPECT_EQ(messaging::SMSTarihSaat(sent), QStringLiteral("2024-05-17 14:30"));
    EXPECT_EQ(messaging::SMSTarih(sent), QStringLiteral("2024-05-17"));
}

TEST(SmsData, ABucketIsCutIntoPackagesOfItsSize)
{
    for (const auto& [size, expected] :
         {std::pair{3, std::vector<std::size_t>{3, 3, 1}}, {1, std::vector<std::size_t>(7, 1)}}) {
        messaging::TSMSBucket bucket(size);
        EXPECT_EQ(bucket.GetSMSBucketElement(0, 0), nullptr);
        for (int i = 1; i <= 7; ++i) {
            auto element = std::make_unique<messaging::TSMSBucketElement>();
            element->SetContent(QStringLiteral("Mesaj %1").arg(i));
            element->SetPhoneNumber(QStringLiteral("532000000%1").arg(i));
            bucket.Add(std::move(element));
        }
        const auto packages = bucket.GetSMSObjectArrayList();
        std::vector<std::size_t> sizes;
        for (const auto& package : packages)
            sizes.push_back(package.size());
        EXPECT_EQ(sizes, expected) << size;
        EXPECT_EQ(*packages.back().back()->Message_, QStringLiteral("Mesaj 7"));
        EXPECT_FALSE(packages.back().back()->sessionID.has_value());
        if (size == 3) {
            EXPECT_EQ(bucket.GetSMSBucketElement(1, 0)->Content(), QStringLiteral("Mesaj 4"));
        }
    }
    messaging::TSMSBucketElement element;
    element.SetPhoneNumber(QString(25, QLatin1Char('5')));
    element.SetReceiver(QString(60, QLatin1Char('A')));
    EXPECT_EQ(element.PhoneNumber().size(), 20);
    EXPECT_EQ(element.Receiver().size(), 50);
}

TEST(SmsData, AnswersAndReportsAreReadFromTheirJson)
{
    using messaging::TSMSResponseDataFactory;
    const auto accepted =
        TSMSResponseDataFactory::GetSMSResponseData(QStringLiteral(R"({"queueId":5,"zombieCount":2})"));
    EXPECT_EQ(accepted->ResponseCode(), 0);
    EXPECT_EQ(accepted->ErrorCode, QString());
    EXPECT_EQ(accepted->ZombieCount, 2);
    const auto refused = TSMSResponseDataFactory::GetSMSResponseData(QStringLiteral(R"({"error":"12"})"));
    EXPECT_EQ(refused->ResponseCode(), 12);
    EXPECT_EQ(refused->ErrorCode, QStringLiteral("12"));
    EXPECT_EQ(refused->ToAsJson(), QStringLiteral(R"({"ResponseText":"{\"error\":\"12\"}","ResponseCode":12})"));
    const auto list = TSMSResponseDataFactory::GetSMSReportDataList(
        QStringLiteral(R"([{"queueId":1,"status":1},{"status":0},{"queueId":"3","reason":"x","status":-1}])"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Items().size(), 2u);
    EXPECT_EQ(list->Items()[1]->QueueId, 3);
    EXPECT_EQ(list->Items()[1]->Reason, QStringLiteral("x"));
    EXPECT_EQ(TSMSResponseDataFactory::GetSMSReportDataList(QString()), nullptr);
    EXPECT_THROW(TSMSResponseDataFactory::GetSMSResponseData(QStringLiteral("<html>")), platform::Exception);
}

TEST(SmsContract, TheEArchiveRequestsAreWrittenAsTheContractSays)
{
    messaging::sms3::sendEArchiveDocumentWithPdfSettings request;
    request.document.emplace();
    request.document->fileName = QStringLiteral("F1.xml");
    request.document->binaryData.emplace();
    request.document->binaryData->contentType = QStringLiteral("text/xml");
    request.document->binaryData->Value = QByteArray("<Invoice/>");
    request.document->currentDate = TDateTime::FromDateTime(2024, 5, 17, 14, 30, 5);
    request.docType = messaging::sms3::EArchiveDocumentTypes::REPORT;
    request.isSigned = true;
    request.sessionID = QString();
    request.pdfSettings.emplace();
    request.pdfSettings->PageWidth = 210;
    request.pdfSettings->AllowPrinting = true;
    EXPECT_EQ(QString::fromUtf8(messaging::sms3::BodyXml(Namespace, request)),
              QStringLiteral("<sendEArchiveDocumentWithPdfSettings xmlns=\"http://tempuri.org\"><document>"
                             "<fileName>F1.xml</fileName><binaryData><contentType>text/xml</contentType>"
                             "<Value>PEludm9pY2UvPg==</Value></binaryData><currentDate>2024-05-17T14:30:05"
                             "</currentDate></document><docType>REPORT</docType><isSigned>true</isSigned>"
                             "<sessionID></sessionID><pdfSettings><PageWidth>210</PageWidth><Margins>0</Margins>"
                             "<AllowPrinting>true</AllowPrinting></pdfSettings>"
                             "</sendEArchiveDocumentWithPdfSettings>"));
    messaging::sms3::sendEArchiveDocument plain;
    EXPECT_EQ(QString::fromUtf8(messaging::sms3::BodyXml(Namespace, plain)),
              QStringLiteral("<sendEArchiveDocument xmlns=\"http://tempuri.org\"><docType>INVOICE</docType>"
                             "<isSigned>false</isSigned></sendEArchiveDocument>"));
}

} // namespace
