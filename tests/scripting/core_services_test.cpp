// The core script library's service objects driven by scripts in a logged-in session of the sample company:
// helpers, the string list, the database helpers with the operation log and a new query, dates and fiscal-year
// bounds, calendar conversions, e-mail, and SMS against the loopback SOAP server.
#include "scripting/core_services.h"
#include "scripting/script_engine.h"

#include "app/login.h"
#include "automation/caller_context.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/text_codec.h"
#include "erp/program_params.h"
#include "family/mail_library.h"
#include "messaging/mail_settings.h"
#include "messaging/sms_contract.h"
#include "platform/settings_store.h"
#include "schema/ready_company.h"
#include "support/company_login.h"
#include "support/family_fakes.h"
#include "support/mail_server.h"
#include "support/qt_printers.h"
#include "support/soap_server.h"
#include "support/temp_folder.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::TDateTime;
using platform::Variant;
using scripting::EScriptError;

// Collects what scripts print. The fixture keeps its own pointer to the object, so a test can read
// lines after the script has ended.
class Console : public platform::DispatchObject {
public:
    // The value becomes text by the script engine's own conversion, so a Boolean arrives as "True"
    // or "False" and a number without quotes.
    void WriteLine(const Variant& value) { lines << scripting::Value::FromVariant(value).ToString(); }
    const platform::MemberTable& DispatchMembers() const override
    {
        // The table holds pointers to member functions and no object, so one static copy serves
        // every Console and the returned reference stays valid.
        static const platform::Members<Console> members{"Console",
                                                        {platform::Method("WriteLine", &Console::WriteLine)}};
        return members;
    }
    QStringList lines;
};

// Logs in to a sample company and publishes the service objects under the short names that the
// scripts use. Google Test builds a new fixture for each test, so script variables, printed lines
// and session flags set in one test are not seen by the next.
class CoreServices : public ::testing::Test {
protected:
    CoreServices()
    {
        // Comes before the login, so that machine settings read or written from here on use the
        // temporary folder.
        platform::SetMachineSettingsFolder(settings_.Path());
        login_ = testing_support::AdministratorLogin(company_);
        // Taken once the login exists and then given to each service object below.
        const auto context = automation::CallerContext();
        engine.AddObject(QStringLiteral("Console"), console, false);
        engine.AddObject(QStringLiteral("W"), scripting::NewCoreWin32(context), false);
        engine.AddObject(QStringLiteral("DB"), scripting::NewCoreDB(context), false);
        engine.AddObject(QStringLiteral("D"), scripting::NewCoreDate(context), false);
        engine.AddObject(QStringLiteral("L"), scripting::NewCoreLocalizationConvert(context), false);
        engine.AddObject(QStringLiteral("Mail"), scripting::NewCoreEMail(context), false);
    }
    ~CoreServices() override
    {
        // The order matters. Releasing the script objects can still do work, such as closing a
        // bulk mail session and showing its outcome, so it happens while the login exists. The
        // folder setting is replaced last, while the temporary folder is still there, because
        // members are destroyed only after this body.
        engine.Reset();
        login_.reset();
        platform::SetMachineSettingsFolder(QString());
    }

    // Dereferences the current session without a check, so call it only between the login in the
    // constructor and its release in the destructor.
    core::TBasisClass& Session() { return *core::CurrentSession(); }
    // Results of all types are compared as text, which lets one table hold numbers, Booleans and
    // strings.
    QString Eval(const QString& expression) { return engine.EvalValue(expression).ToString(); }
    // The description of the error that the statement leaves with.
    QString Failure(const QString& statement)
    {
        // Only script errors are caught. Another kind of exception leaves the helper and fails the
        // test by itself. Whatever the statement did before the error stays done.
        try {
            engine.ExecuteStatement(statement);
        } catch (const EScriptError& error) {
            return error.Error().description;
        }
        // A statement that succeeds records a failure without stopping the test; the caller goes
        // on with an empty text.
        ADD_FAILURE() << "no error from " << statement.toStdString();
        return {};
    }

    // Members are destroyed in reverse order, so the engine goes first and the folder last. A new
    // member that script objects use while being released belongs above the engine.
    testing_support::TempFolder settings_;
    testing_support::ReadyCompany company_{testing_support::CompanyKind::Sample};
    testing_support::MessageBox box_;
    std::unique_ptr<app::Login> login_;
    std::shared_ptr<Console> console = std::make_shared<Console>();
    scripting::ScriptEngine engine;
};

TEST_F(CoreServices, TextAndNumberHelpersReachTheFramework)
{
    // Padding goes on the left with the given character code: 48 is "0", so "7" at length 3
    // becomes "007", while "12345" is already longer and is not cut. Rounding takes halves away
    // from zero: 2.345 gives 2.35 and -2.5 gives -3. The first card number has a Luhn sum of 30, a
    // multiple of ten; changing its last digit to 2 makes the sum 31. A negative amount is written
    // with its sign as a word in front.
    const std::pair<const char*, const char*> cases[] = {
        {R"(W.KarekterDoldur("7", 3, 48))", "007"},
        {R"(W.KarekterDoldur("12345", 3, 48))", "12345"},
        {R"(W.KarekterDoldur("5", 2, 208))", "Ğ5"}, // a character code of the Turkish code page
        {R"(W.VrnStrToInt("42"))", "42"},
        {R"(W.VrnStrToFloat(""))", "0"},
        {R"(W.VrnFloatToStr(2.5))", "2.5"},
        {R"(W.TamSayi(2.345, 2) = 2.35)", "True"},
        {R"(W.TamSayi(-2.5, 0))", "-3"},
        {R"(W.KrediKartNoDogrula("4111111111111111"))", "True"},
        {R"(W.KrediKartNoDogrula("4111111111111112"))", "False"},
        {R"(W.OzelParamVarMi("YOK", "YOK"))", "False"},
        {R"(W.OzelParamDegerOku("YOK", "YOK"))", ""},
        {R"(W.YaziIlePara(1500, 0))", "BİNBEŞYÜZ"},
        {R"(W.YaziIlePara(-15, 0))", "EKSİONBEŞ"},
        {R"(W.YaziIleParaIng(1000, False, 0))", "OneThousand"},
        {R"(W.WinSendMessage(123456, 16, 0, 0))", "0"},
        {R"(W.WinPostMessage(123456, 16, 0, 0))", "False"},
    };
    // The expectation does not stop the loop, so one run reports every wrong expression, each with
    // its text. Both sides are decoded as UTF-8 because some expected texts hold Turkish letters.
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(expression)), QString::fromUtf8(expected)) << expression;

    // The family's message box shows the text and gives the button pressed.
    box_.SetAnswer(7);
    EXPECT_EQ(Eval(QStringLiteral("W.ShowVorelkMesaj(\"Devam?\", 1)")), QStringLiteral("7"));
    EXPECT_EQ(box_.Texts(), QStringList({"Devam?"}));

    // The script's own text comes last, after a heading and an empty line.
    EXPECT_EQ(Failure(QStringLiteral("W.RaiseVorelkException \"x\"")), QStringLiteral("Vorelk RTMScript\r\n\r\nx"));
    // A negative count of decimals is refused rather than read as 255.
    EXPECT_FALSE(Failure(QStringLiteral("x = W.TamSayi(1.5, -1)")).isEmpty());
    // Reading aloud: nothing while the session's voice feature is off, a clear refusal while it is on.
    engine.ExecuteStatement(QStringLiteral("W.VorelkIleSeslendir \"merhaba\""));
    // The same statement ran without an error just above, so this flag alone makes the difference.
    Session().SetGVZSesSistemiAcik(true);
    EXPECT_TRUE(Failure(QStringLiteral("W.VorelkIleSeslendir \"merhaba\"")).contains(QStringLiteral("konuşma")));
}

TEST_F(CoreServices, AStringListIsNewEachTimeAndRefusesAnIndexOutsideIt)
{
    // The variables l and m stay in the engine after this run; the failing statement below still
    // uses l.
    engine.ExecuteStatement(QStringLiteral("Set l = W.GetNewStrList : l.Add \"a\" : l.Strings(0) = \"z\"\n"
                                           "Set m = W.GetNewStrList\n"
                                           "Console.WriteLine l.Count & l.Strings(0) & m.Count"));
    // The joined text reads as a count of 1, the replaced line "z", and a count of 0 for m. Had
    // both calls given the same list, the last digit would be 1.
    EXPECT_EQ(console->lines, QStringList({"1z0"}));
    EXPECT_EQ(Failure(QStringLiteral("x = l.Strings(5)")), QStringLiteral("List index out of bounds (5)"));
}

TEST_F(CoreServices, AnotherProgramOpensThroughAFormLinkOnlyBesideAShownMainWindow)
{
    QStringList opened;
    // Takes the place of the form bridge and records each request instead of opening a form. The
    // entry captures the local list by reference, so the library must be unregistered before this
    // test returns.
    platform::Library bridge(core::FormBridgeLibrary);
    bridge.Add(core::DoExecuteVorelkFormEntry,
               [&](core::DataGlobalRef, std::int32_t module, std::int32_t program, const QString& text) {
                   opened << QStringLiteral("%1/%2 %3").arg(module).arg(program).arg(text);
               });
    platform::RegisterLibrary(std::move(bridge));
    // Three lines are passed although the program has fewer key controls, so the last one shows
    // what happens to a surplus.
    const QString script = QStringLiteral("Set v = W.GetNewStrList : v.Add \"F1\" : v.Add \"C1\" : v.Add \"fazla\"\n"
                                          "W.OpenVorelkForm 1, 1, v");

    engine.ExecuteStatement(script); // no main window: nothing, and no error
    QWidget mainWindow;
    mainWindow.show();
    // Set only after the window is shown, since the link needs a main window that is visible.
    core::SetApplicationMainFormHandle(mainWindow.winId());
    engine.ExecuteStatement(script);
    // The handle is cleared while the widget still exists, and both globals are restored before
    // the first assertion that could leave the test early.
    core::SetApplicationMainFormHandle(0);
    platform::UnregisterLibrary(core::FormBridgeLibrary);

    // The lines fill the key controls of the sales invoice in order; a line beyond them is dropped.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("1/1 "))) << opened[0].toStdString();
    EXPECT_TRUE(opened[0].contains(QStringLiteral("F1")) && opened[0].contains(QStringLiteral("C1")));
    EXPECT_FALSE(opened[0].contains(QStringLiteral("fazla")));
}

TEST_F(CoreServices, DatabaseHelpersTheOperationLogAndANewQuery)
{
    // The text is wrapped in single quotes and a quote inside it is doubled, so O'N becomes
    // 'O''N'.
    EXPECT_EQ(Eval(QStringLiteral("DB.Trnk(\"O'N\")")), QStringLiteral("'O''N'"));
    // The spaces around these fragments belong to the result, so they can be joined directly to
    // other SQL text.
    EXPECT_EQ(Eval(QStringLiteral("DB.DBNull")), QStringLiteral(" IsNull"));
    EXPECT_EQ(Eval(QStringLiteral("DB.DBNullConstant")), QStringLiteral(" NULL "));
    EXPECT_EQ(Eval(QStringLiteral("DB.CrossDBTableName(\"HEDEF\", \"CASABIT\")")), QStringLiteral("HEDEF..CASABIT"));
    EXPECT_EQ(Eval(QStringLiteral("DB.DBDateStr(0)")), QString());
    EXPECT_EQ(Eval(QStringLiteral("DB.DBFloatStr(1.25)")), QStringLiteral("1.25"));

    // The key is trimmed and marked as a script's; without logging nothing is written.
    Session().SetLog_Tutulacak(QLatin1Char('H'));
    // 'H' switches the log off and 'E' switches it on; the return value tells the script whether
    // an entry was written.
    EXPECT_EQ(Eval(QStringLiteral("DB.OperationLog(\" ABC \", \"bir\")")), QStringLiteral("False"));
    Session().SetLog_Tutulacak(QLatin1Char('E'));
    EXPECT_EQ(Eval(QStringLiteral("DB.OperationLog(\" ABC \", \"iki\")")), QStringLiteral("True"));
    // The pattern would match entries of both calls, so exactly one row shows that the first call
    // left none.
    const auto log =
        company_.Rows(QStringLiteral("SELECT ANAHTAR, LOGDATA FROM TBLVORELKLOG WHERE ANAHTAR LIKE '%ABC%'"));
    ASSERT_EQ(log.rows.size(), 1u);
    // " ABC " loses its spaces and gains the suffix "-NC".
    EXPECT_EQ(log.rows[0][0].ToString(), QStringLiteral("ABC-NC"));
    EXPECT_TRUE(log.rows[0][1].ToString().contains(QStringLiteral("iki")));

    // Each query is new; it reads the session's company and never gives the password.
    engine.ExecuteStatement(QStringLiteral(
        "Set q = DB.GetNewQuery : q.SQLText = \"SELECT CARI_KOD FROM CASABIT ORDER BY CARI_KOD\" : q.Open\n"
        "Console.WriteLine q.Fields(0).AsString & \"|\" & q.Password & \"|\" & (q Is DB.GetNewQuery)"));
    // Read straight from the company, so the test does not depend on a particular customer code.
    // The minimum equals the first row of the ascending order in the script.
    const QString first = company_.Value(QStringLiteral("SELECT MIN(CARI_KOD) FROM CASABIT")).ToString();
    // With an empty code the comparison below would also pass for a query that read nothing.
    ASSERT_FALSE(first.isEmpty());
    // Between the two bars stands the password, which must be empty. False comes from comparing q
    // with a second new query.
    EXPECT_EQ(console->lines, QStringList({first + QStringLiteral("||False")}));
}

TEST_F(CoreServices, DatePartsAndTheFiscalYearAroundTheEntryDate)
{
    // Base of the fiscal-year cases. The argument is the month in which the year starts, and the
    // year chosen is the one containing this date. Month 4 has not come by February, so the year
    // runs from April 2023 to March 2024. Month 2 has already begun, so it runs from February 2024
    // to the end of January 2025.
    Session().SetEnt_Kayit_Tar(TDateTime::FromDate(2024, 2, 15));
    const std::pair<const char*, const char*> cases[] = {
        {"D.MaliBaslangicTarihi(1) = #2024-01-01#", "True"},
        {"D.MaliBitisTarihi(1) = #2024-12-31#", "True"},
        {"D.MaliBaslangicTarihi(4) = #2023-04-01#", "True"},
        {"D.MaliBitisTarihi(4) = #2024-03-31#", "True"},
        {"D.MaliBaslangicTarihi(2) = #2024-02-01#", "True"},
        {"D.MaliBitisTarihi(2) = #2025-01-31#", "True"},
        {"D.AyinSonGunu(#2024-02-10#)", "29"},
        {"D.DakikaBul(#2024-02-10# + TimeSerial(10, 30, 0), #2024-02-10# + TimeSerial(8, 0, 0))", "150"},
        {"D.Gun(#2024-02-10#) & D.Ay(#2024-02-10#) & D.Yil(#2024-02-10#)", "1022024"},
        {"D.SistemTarihi = Date", "True"},
        {"D.SistemSaati < 1", "True"},
    };
    // Dates are compared inside the script, so no date format affects the result. The minutes are
    // the first time less the second, 10:30 less 8:00 being 150. A system time below 1 is a
    // fraction of a day and carries no date.
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(expression)), QString::fromUtf8(expected)) << expression;
}

TEST_F(CoreServices, CalendarConversionsFollowTheSessionsCulture)
{
    // "57" is the month 5 of the date followed by code 7, which comes back unchanged under the
    // session's initial culture.
    EXPECT_EQ(Eval(QStringLiteral("L.DateToDBMonth(#2024-05-03#) & L.DBMonthToFarsiMonth(7)")), QStringLiteral("57"));
    // In the culture of Iran months are converted, and a month code without one fails with the framework's text.
    Session().SetVorelkCulture(core::TVorelkCulture::ncIran);
    // Converting there and back must return the starting code, whatever the month between them is.
    EXPECT_EQ(Eval(QStringLiteral("L.FarsiMonthToDBMonth(L.DBMonthToFarsiMonth(7))")), QStringLiteral("7"));
    EXPECT_TRUE(Failure(QStringLiteral("x = L.DBMonthToFarsiMonth(200)")).contains(QStringLiteral("çevrim hatası")));
}

TEST_F(CoreServices, MailGoesOutInABulkSessionThatClosesWithItsObject)
{
    const QString send = QStringLiteral("Console.WriteLine Mail.EPostaGonder(\"cari@musteri.tr\", \"cc@firma.tr\", "
                                        "\"Konu\", \"\", \"<p>Tutar</p>\")");
    // The company has no mail: nothing is handed over.
    engine.ExecuteStatement(QStringLiteral("Mail.TopluEpostaIcinOturumKapat\n") + send);
    // Closing a bulk session that was never opened raises no error, otherwise the send after it
    // would not have printed its False.
    EXPECT_EQ(console->lines, QStringList({"False"}));

    // The settings written below must name the same kind of security as this server.
    testing_support::MailServer server(testing_support::MailServer::Security::StartTls);
    ASSERT_TRUE(server.Ready());
    family::RegisterMailLibrary();
    messaging::WriteMailSettings(testing_support::ServerSettings(server, messaging::MailSecurity::StartTls));
    company_.Rows(QStringLiteral("UPDATE TBLKULLANP SET EMAIL = 'yonetici@firma.tr' WHERE KULLANICI_NO = 1"));
    Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    (void)family::MailOutcomes();
    console->lines.clear();
    // A second mail object, so that one mail goes through an open bulk session and the other
    // through an object without one.
    engine.AddObject(QStringLiteral("Bulk"), scripting::NewCoreEMail(automation::CallerContext()), false);
    // Opening twice in a row must be harmless. The replacement works on a copy, because send is
    // used again unchanged for the second mail.
    engine.ExecuteStatement(QStringLiteral("Bulk.TopluEpostaIcinOturumAc : Bulk.TopluEpostaIcinOturumAc\n") +
                            QString(send).replace(QStringLiteral("Mail."), QStringLiteral("Bulk.")) +
                            QLatin1Char('\n') + send);
    EXPECT_EQ(console->lines, QStringList({"True", "True"}));
    ASSERT_EQ(server.Messages().size(), 2u);
    EXPECT_TRUE(testing_support::MailParts(server.Messages()[0])[0].Header("cc").contains("cc@firma.tr"));
    // Releasing the object closes its bulk session, which shows the outcome of each mail.
    const auto shown = box_.Texts().size();
    // Drops every script object, so the box count is taken just before and the difference belongs
    // to the release alone.
    engine.Reset();
    ASSERT_EQ(box_.Texts().size(), shown + 1);
    // Both mails have the subject "Konu", so two occurrences mean that the single box also covers
    // the mail sent through the other object.
    EXPECT_EQ(box_.Texts().back().count(QStringLiteral("Konu")), 2) << box_.Texts().back().toStdString();
    EXPECT_EQ(company_.Value(QStringLiteral("SELECT COUNT(*) FROM TBLEPOSTALOG WHERE GONDERIMDURUM = '1'")).ToInt(), 2);
}

// SMS through the program's bridge against the loopback SOAP service.
class CoreSms : public CoreServices {
protected:
    // The base constructor has already run, so the session is logged in and the settings below go
    // to the temporary folder.
    CoreSms()
    {
        messaging::SmsServiceSettings service;
        service.baseAddress = server_.BaseAddress();
        service.serviceNamespace = QStringLiteral("http://tempuri.org");
        service.user = QStringLiteral("servis");
        service.password = QStringLiteral("Servis-Parola-7");
        service.caFile = server_.AuthorityFile();
        service.timeout = 20;
        messaging::WriteSmsServiceSettings(service);
        erp::VrnPrgParams params(erp::PrgIds::piSMS);
        params.SaveParam(QStringLiteral("SMSUSERNAME"), QStringLiteral("firma"));
        // The password is stored in coded form, unlike the user name and the originator.
        params.SaveParam(QStringLiteral("PASSWORD"),
                         QString::fromLatin1(core::CodingText(QByteArrayLiteral("Sms-Sifre-9"), true, 0)));
        params.SaveParam(QStringLiteral("DEFAULTORIGINATOR"), QStringLiteral("FIRMA"));
        // Answers are registered by operation name. A successful login needs the result and
        // carries a session number as well.
        server_.Answer(QStringLiteral("Login"),
                       QStringLiteral("<LoginResult>true</LoginResult><sessionID>OTURUM-1</sessionID>"));
        server_.Answer(QStringLiteral("Logout"), QStringLiteral("<LogoutResult>true</LogoutResult>"));
        server_.Answer(QStringLiteral("sendSMS"), QStringLiteral("<sendSMSResult>{\"queueId\":1}</sendSMSResult>"));
        // "R1" is the reference under which the tests later find the sendings in the master table.
        engine.AddObject(
            QStringLiteral("S"),
            scripting::NewCoreSMS(automation::CallerContext(), QStringLiteral("R1"), TDateTime(), TDateTime(), false),
            false);
    }

    // SIRANO:TELNO of every message stored, in key order.
    QStringList Messages()
    {
        QStringList rows;
        // Ranging over the data member keeps the whole result alive until the loop ends.
        for (const auto& row :
             company_.Rows(QStringLiteral("SELECT SIRANO, TELNO FROM TBLSMSTRA ORDER BY INCKEYNO")).rows)
            rows << row[0].ToString() + QLatin1Char(':') + row[1].ToString();
        return rows;
    }

    // Belongs to the derived fixture, so it is gone before the base destructor resets the engine.
    // Releasing S must therefore not depend on an answer from the service.
    testing_support::SoapServer server_;
};

TEST_F(CoreSms, MessagesAreNumberedFromOneInEachSendingAndGoOutOnce)
{
    ASSERT_TRUE(server_.Ready());
    // Two sendings from one object: three messages through the method that raises its errors, then
    // one through the method that returns them as text.
    engine.ExecuteStatement(QStringLiteral("S.MesajEkle \"Bir\", \"5321112233\", \"C1\", \"Ali\"\n"
                                           "S.MesajEkle \"İki\", \"5321112234\", \"C2\", \"Ayşe\"\n"
                                           "S.MesajEkle \"Üç\", \"5321112235\", \"C3\", \"Veli\"\n"
                                           "S.MesajlariGonder\n"
                                           "S.MesajEkle \"Dört\", \"5321112236\", \"C4\", \"Can\"\n"
                                           "Console.WriteLine \"[\" & S.MesajlariGonderSonuc & \"]\""));
    // The brackets make an empty result visible; empty means that the sending succeeded.
    EXPECT_EQ(console->lines, QStringList({"[]"}));
    // The number restarts at 1 for the second sending, and each telephone number is stored with
    // "0090" in front.
    EXPECT_EQ(Messages(),
              QStringList({"1:00905321112233", "2:00905321112234", "3:00905321112235", "1:00905321112236"}));
    // Three messages and then one make four calls. Sending the first three again would make seven.
    EXPECT_EQ(server_.Operations().count(QStringLiteral("sendSMS")), 4);
    // One master record for each sending, not for each message.
    EXPECT_EQ(company_.Value(QStringLiteral("SELECT COUNT(*) FROM TBLSMSMAS WHERE REFERANS LIKE '%R1%'")).ToInt(), 2);
}

TEST_F(CoreSms, AFailedSendingSaysSoWithItsCause)
{
    ASSERT_TRUE(server_.Ready());
    // The accepting answer from the constructor is removed first, so that the refusal is what the
    // login receives.
    server_.Clear(QStringLiteral("Login"));
    server_.Answer(QStringLiteral("Login"), QStringLiteral("<LoginResult>false</LoginResult>"));
    const QString header = QStringLiteral("Mesaj gönderimi başarısız.\r\n");

    const QString raised =
        Failure(QStringLiteral("S.MesajEkle \"Bir\", \"5321112233\", \"\", \"\" : S.MesajlariGonder"));
    EXPECT_TRUE(raised.startsWith(header)) << raised.toStdString();
    // The cause names the company's SMS user from the program parameters, not the user of the
    // service settings.
    EXPECT_TRUE(raised.contains(QStringLiteral("\"firma\""))) << raised.toStdString();

    // This variant takes its reference, dates and message in one call and returns the failure as
    // text, so the statement itself must not raise.
    engine.ExecuteStatement(QStringLiteral(
        "Console.WriteLine S.TekMesajGonderSonuc(\"R2\", Date, Date, \"Tek\", \"5321112237\", \"C9\", \"\")"));
    ASSERT_EQ(console->lines.size(), 1);
    EXPECT_TRUE(console->lines[0].startsWith(header)) << console->lines[0].toStdString();
    // Covers both attempts: after a refused login no message may reach the service.
    EXPECT_FALSE(server_.Operations().contains(QStringLiteral("sendSMS")));
}

} // namespace
