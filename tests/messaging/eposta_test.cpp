// One mail through the module's sender and "EPosta.DLL", against the loopback server and the embedded server:
// the notice without a server, a bulk session's summary, the consent filter that logs whom it refused, and what
// the mail and SMS libraries are handed.
#include "core/bridges.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/sql_dialect.h"
#include "erp/erp_session.h"
#include "family/mail_library.h"
#include "messaging/consent.h"
#include "messaging/eposta.h"
#include "messaging/html_page.h"
#include "messaging/report_mailer.h"
#include "platform/library.h"
#include "platform/settings_store.h"
#include "reports/list_report.h"
#include "reports/report_form.h"
#include "reports/report_library.h"
#include "reports/sheet_book.h"
#include "support/company_login.h"
#include "support/family_fakes.h"
#include "support/mail_server.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using testing_support::MailParts;
using testing_support::MailServer;
using testing_support::ReadyCompany;

// One value for the server, the stored settings and the search through the log, so a leak into a
// log row would be found by the same text.
const QString Password = QStringLiteral("Gizli-Parola-42");

// Gives each test an empty company, a logged-in administrator with mail switched on, a recorder
// for message boxes and a private settings folder. No mail server is set up until a test calls
// UseServer.
class MailFixture : public ::testing::Test {
protected:
    MailFixture()
    {
        // The machine's settings are redirected before anything is written, so the tests neither
        // read nor change the real ones.
        platform::SetMachineSettingsFolder(settings_.Path());
        family::RegisterMailLibrary();
        // User 1 is the one who logs in below; this address is later expected as the sender of the
        // mails.
        company_.Rows(QStringLiteral("UPDATE TBLKULLANP SET EMAIL = 'yonetici@firma.tr', ISIM_SOYAD = 'Ayşe Yılmaz' "
                                     "WHERE KULLANICI_NO = 1"));
        login_ = testing_support::AdministratorLogin(company_);
        // 'E' switches mail on for the session; the tests below use 'H' to switch it off.
        login_->Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    }
    ~MailFixture() override
    {
        // The login ends while the settings folder is still redirected. Left to the member's own
        // destruction, it would end after the folder had been put back.
        login_.reset();
        platform::SetMachineSettingsFolder(QString());
    }

    void UseServer(const MailServer& server)
    {
        // The account must equal the one the test gave its MailServer, since that server is
        // created with the same user name and password.
        messaging::MailSettings settings = testing_support::ServerSettings(server, messaging::MailSecurity::StartTls);
        settings.user = QStringLiteral("gonderen");
        settings.password = Password;
        messaging::WriteMailSettings(settings);
    }

    // State and answer of each log row, in the order written.
    QStringList LogRows()
    {
        QStringList rows;
        auto result = company_.Rows(
            QStringLiteral("SELECT KIME, GONDERIMDURUM, HATA, KONU, MESAJ FROM TBLEPOSTALOG ORDER BY INCKEYNO"));
        for (const auto& row : result.rows) {
            QStringList cells;
            for (const auto& value : row)
                cells << value.ToString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Members are destroyed in reverse order, so the login declared last can never outlive the
    // company database it works on.
    testing_support::TempFolder settings_;
    ReadyCompany company_{testing_support::CompanyKind::Empty};
    testing_support::MessageBox box_;
    std::unique_ptr<app::Login> login_;
};

TEST_F(MailFixture, WithoutAServerSaysMailIsNotSetUpAndLogsTheFailure)
{
    EXPECT_FALSE(messaging::EPostaGonderDLL(QStringLiteral("cari@musteri.tr"), QString(), QStringLiteral("Konu"),
                                            QString(), QStringLiteral("<p>x</p>"), true, true, -1));
    ASSERT_FALSE(box_.Texts().isEmpty());
    EXPECT_TRUE(box_.Texts().back().contains(QStringLiteral("posta sunucusu")))
        << box_.Texts().join('\n').toStdString();
    const QStringList rows = LogRows();
    ASSERT_EQ(rows.size(), 1);
    // Only the recipient and the state are compared, because the error text after them is not
    // fixed by this test.
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("cari@musteri.tr|0|"))) << rows[0].toStdString();

    // Mail switched off for the session, or nobody to send to: nothing is tried and nothing logged.
    EXPECT_FALSE(
        messaging::EPostaGonderDLL(QString(), QString(), QStringLiteral("Konu"), QString(), QString(), true, true, -1));
    login_->Session().SetEPosta_Uygulamasi(QLatin1Char('H'));
    EXPECT_FALSE(messaging::EPostaGonderDLL(QStringLiteral("cari@musteri.tr"), QString(), QStringLiteral("Konu"),
                                            QString(), QString(), true, true, -1));
    // Still the single row of the first attempt, so neither of the two calls above added one.
    EXPECT_EQ(LogRows().size(), 1);
}

TEST_F(MailFixture, ABulkSessionSendsTwiceAndListsBothWithoutThePassword)
{
    // The server offers StartTls and expects this user and password, so a mail that arrives has
    // also passed the login.
    MailServer server(MailServer::Security::StartTls, QStringLiteral("gonderen"), Password);
    ASSERT_TRUE(server.Ready());
    UseServer(server);
    (void)family::MailOutcomes();
    // From here until the session is closed the mails form one batch, whose results are told in a
    // single summary.
    messaging::EPostaOturumAc();
    for (const QString& subject : {QStringLiteral("Birinci"), QStringLiteral("İkinci")})
        EXPECT_TRUE(messaging::EPostaGonderDLL(QStringLiteral("cari@musteri.tr"), QStringLiteral("cc@firma.tr"),
                                               subject, QString(), QStringLiteral("<p>Tutar\t1.180</p>"), true, true,
                                               -1));
    // Closing shows the summary, so the boxes must be read after this call.
    messaging::EPostaOturumKapat();
    ASSERT_FALSE(box_.Texts().isEmpty());
    const QString summary = box_.Texts().back();
    EXPECT_TRUE(summary.contains(QStringLiteral("Birinci")) && summary.contains(QStringLiteral("İkinci")))
        << summary.toStdString();
    // The outcomes have to be used up with the summary; any left over would be listed again by the
    // next bulk session.
    EXPECT_TRUE(family::MailOutcomes().empty());

    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u);
    const auto parts = MailParts(messages[0]);
    // The sender is the address of the logged-in user, set in the fixture, and not the account
    // name used at the server.
    EXPECT_TRUE(parts[0].Header("from").contains("<yonetici@firma.tr>"));
    // The tab between the words has become a space on the way to the server.
    EXPECT_TRUE(parts[0].body.contains("Tutar 1.180")) << parts[0].body.constData();
    const QStringList rows = LogRows();
    ASSERT_EQ(rows.size(), 2);
    for (const QString& row : rows) {
        EXPECT_TRUE(row.startsWith(QStringLiteral("cari@musteri.tr|1|"))) << row.toStdString();
        // The joined row includes the error and message columns, so the password is looked for
        // there as well.
        EXPECT_FALSE(row.contains(Password));
    }
    // The password is kept as a secret of the machine's settings and nowhere else in them.
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, messaging::MailSettingsKey);
    ASSERT_TRUE(key.has_value());
    // Reading gives back the plain password, so the stored form can be turned back by the program
    // that has to present it to the server.
    EXPECT_EQ(messaging::ReadMailSettings().password, Password);
}

TEST_F(MailFixture, TheConsentFilterSendsOnlyToThePermittedAndLogsTheRefused)
{
    MailServer server(MailServer::Security::StartTls, QStringLiteral("gonderen"), Password);
    ASSERT_TRUE(server.Ready());
    UseServer(server);
    // Turns on the consent check for both mail and SMS; the first two columns are the checks and
    // the last two the warnings.
    company_.Rows(QStringLiteral("INSERT INTO KVKKPARAM (EPOSTAIZIN, SMSIZIN, EPOSTAUYARI, SMSUYARI) "
                                 "VALUES ('E', 'E', 'E', 'E')"));
    // State 'Y' refuses and 'E' permits; type 'E' is for mail and 'T' for telephone. The address
    // ikinci has a permitting and a refusing mail row, and the refusal wins. The refusal of eski
    // ended yesterday, so it no longer counts. The second row names two addresses at once but
    // concerns the telephone only, so birinci may still get mail.
    company_.Rows(QStringLiteral(
        "INSERT INTO ILETISIMGONDERIKONTROL (EMAIL_TELNO, IZIN_DURUMU, BASLANGIC_TARIHI, BITIS_TARIHI, IZIN_TIPI) "
        "VALUES ('ikinci@musteri.tr', 'E', DATEADD(day, -5, GETDATE()), DATEADD(day, 5, GETDATE()), 'E'), "
        "('IKINCI@musteri.tr;birinci@musteri.tr', 'Y', DATEADD(day, -5, GETDATE()), DATEADD(day, 5, GETDATE()), 'T'), "
        "('ikinci@musteri.tr', 'Y', DATEADD(day, -5, GETDATE()), DATEADD(day, 5, GETDATE()), 'E'), "
        "('eski@musteri.tr', 'Y', DATEADD(day, -5, GETDATE()), DATEADD(day, -1, GETDATE()), 'E')"));

    EXPECT_TRUE(messaging::EPostaGonderDLL(QStringLiteral("birinci@musteri.tr;Ikinci@Musteri.tr;eski@musteri.tr"),
                                           QString(), QStringLiteral("Fatura"), QString(),
                                           QStringLiteral("<p>A&lt;B</p>"), true, true, -1));
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // One mail goes to both remaining addresses, in the order the caller gave them.
    EXPECT_EQ(MailParts(messages[0])[0].Header("to"), QByteArray("<birinci@musteri.tr>,<eski@musteri.tr>"));
    ASSERT_FALSE(box_.Texts().isEmpty());
    // The warning about the refused address is the first box, and it shows the address in the
    // caller's spelling.
    EXPECT_TRUE(box_.Texts().front().contains(QStringLiteral("Ikinci@Musteri.tr")));
    const QStringList rows = LogRows();
    ASSERT_EQ(rows.size(), 2);
    // The refused address is logged before the sent mail, with state 0 and the consent message as
    // its error. The whole row is compared, so it also proves that the mail's text is left out of
    // it.
    EXPECT_EQ(rows[0], QStringLiteral("Ikinci@Musteri.tr|0|") +
                           core::MesajGetir(core::Message{core::Module::Vorelk, 6233}) + QStringLiteral("|Fatura|"));
    // The sent mail has a single row for all its recipients, not one for each.
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("birinci@musteri.tr;eski@musteri.tr|1|")));

    // An SMS check reads the telephone consents only and logs nothing.
    messaging::TKvkkIzinArr sms;
    messaging::IletisimIzniKontrolEt(1, QStringLiteral("birinci@musteri.tr;ikinci@musteri.tr"), QString(), QString(),
                                     QString(), QString(), sms);
    EXPECT_EQ(sms[0], QString());
    // Entry 2 holds the refused addresses and entry 0 the permitted ones. The one telephone row
    // lists both addresses with a semicolon between them, so both are refused and nothing is left
    // to send to; the result keeps the caller's order and spelling.
    EXPECT_EQ(sms[2], QStringLiteral("birinci@musteri.tr;ikinci@musteri.tr"));
    EXPECT_EQ(LogRows().size(), 2);
}

// Feeds consent rows to the filter by hand, so the rule is tested without a database.
TEST(Consent, OneRefusingRowInhibitsInEitherOrderAndAnUnknownAddressPassesUnlessConsentIsMandatory)
{
    // The states belong to the first address only; the second never has a consent row and so shows
    // what happens to an unknown address.
    struct Case {
        QStringList states;
        bool mandatory;
        QString permitted;
    };
    for (const Case& test :
         {Case{{"E", "Y"}, false, "b@x.tr"}, Case{{"Y", "E"}, false, "b@x.tr"}, Case{{"E"}, false, "a@x.tr;b@x.tr"},
          Case{{}, true, ""}, Case{{"E", "E"}, true, "a@x.tr"}}) {
        // The addresses come in separated by a space, while the permitted ones go out separated by
        // semicolons.
        messaging::TIletisimIzinKontrol check(messaging::TKontrolTipi::tipEposta, QStringLiteral("a@x.tr b@x.tr"),
                                              QString(), test.mandatory);
        for (const QString& state : test.states)
            check.AddConsentRow(QStringLiteral("A@X.TR"), state);
        // Sorts the addresses into permitted and refused from the rows added so far, so it has to
        // follow the last row and come before the result is read.
        check.AdresleriAyir();
        EXPECT_EQ(check.NewAdressStr(), test.permitted) << test.states.join(',').toStdString();
    }
}

TEST_F(MailFixture, AReportWindowMailsItsSavedBookThroughTheInstalledMailer)
{
    MailServer server(MailServer::Security::StartTls, QStringLiteral("gonderen"), Password);
    ASSERT_TRUE(server.Ready());
    UseServer(server);
    QString asked;
    // The mailer asks this function for the recipient, so no dialog opens; the subject it passes
    // is kept for the check below.
    messaging::ReportBookMailer mailer([&](QWidget*, const QString& subject) {
        asked = subject;
        return QStringLiteral("cari@musteri.tr");
    });
    // The previous mailer is kept and put back after the call, because this one lives on the stack
    // and would leave a dangling pointer behind.
    reports::ReportMailer* before = reports::SetReportMailer(&mailer);
    core::SetUseFormulaOneBook(true);
    std::unique_ptr<reports::TRaporForm> window(forms::TBasisVrnForm::Create<reports::TRaporForm>(nullptr, -1, -1));
    // The report's id becomes the attachment's file name and the window title becomes the subject,
    // so both are set before mailing.
    window->ReportUniqueID = "CARIFARK";
    window->setWindowTitle(QStringLiteral("Cari Fark Listesi"));
    window->RaporBook().SetTextRC(2, 3, "gönderildi");
    const auto library = platform::FindLibrary(reports::ReportLibrary);
    ASSERT_TRUE(library);
    // The window is mailed through the named entry of the report library, the same way a caller
    // outside that library would do it.
    library->Call(reports::RaporPostalaEntry, nullptr, window.get());
    reports::SetReportMailer(before);

    // An unchanged empty string here would mean that the recipient was never asked for.
    EXPECT_EQ(asked, QStringLiteral("Cari Fark Listesi"));
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto parts = MailParts(messages[0]);
    // The count is asserted because the checks below index the third part, which is the attached
    // book.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(parts[2].Header("content-disposition").contains("filename=\"CARIFARK.xlsx\""));
    EXPECT_TRUE(parts[2].body.startsWith("PK")) << "a spreadsheet is a zip file";
}

TEST_F(MailFixture, APageCarriesTheCompanysEscapedHeadingAndItsFooterLinkOnlyWhenComplete)
{
    // The heading is found by the company's name, in a table of the VORELK database and not of the
    // company's own. Angle brackets and an ampersand are put in so that a missing escape shows.
    company_.Rows(QStringLiteral("INSERT INTO VORELK..EMAILBASLIK (SIRKET, FIRMAUNVANI, LINKADRESI, LINKBASLIGI) "
                                 "VALUES ('ORNEK', 'A<B Ticaret', 'http://x.tr/?a=1&b=2', 'Web <sitemiz>')"));
    messaging::THTML page;
    // InitPage writes the head and the heading, DonePage the footer, so the buffer is complete
    // only after both.
    page.InitPage(QStringLiteral("Fatura"));
    page.DonePage();
    EXPECT_TRUE(page.Buffer().contains(QStringLiteral("<H2>A&lt;B Ticaret</H2>"))) << page.Buffer().toStdString();
    // The ampersand is escaped inside the link's address too: ?a=1&b=2 becomes ?a=1&amp;b=2, which
    // a mail reader turns back when the link is followed.
    EXPECT_TRUE(
        page.Buffer().contains(QStringLiteral("<B><A HRef=\"http://x.tr/?a=1&amp;b=2\">Web &lt;sitemiz&gt;</A>")));
    EXPECT_TRUE(page.Buffer().startsWith(
        QStringLiteral("<HTML><HEAD> <META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=windows-1254\"> ")));

    // A title without a link address: two lines of heading, no footer link.
    company_.Rows(QStringLiteral("UPDATE VORELK..EMAILBASLIK SET LINKADRESI = NULL"));
    // The same object is used again, so InitPage has to start with an empty buffer; the first
    // page's link would otherwise still be found below.
    page.InitPage(QStringLiteral("Fatura"));
    page.DonePage();
    EXPECT_EQ(page.Olvex().size(), 2);
    EXPECT_FALSE(page.Buffer().contains(QStringLiteral("HRef")));
}

TEST_F(MailFixture, FindsTheContactsOfAKindAndTheUsersOfAnEvent)
{
    // Each row tests one rule. 'AC' holds the letters of two kinds, C being invoices; 'Z' stands
    // for every kind; AKTIF 0 drops a contact; a kind inside the design text counts as well as one
    // in the kind column; and the last row belongs to another customer.
    company_.Rows(QStringLiteral(
        "INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, ISLEMTIPI, EKDOSYAISLEMTIPI, DIZAYNBILGILERI, EMAIL) VALUES "
        "('C1', 1, 'AC', 'C', NULL, 'siparis-fatura@c1.tr'), ('C1', 1, 'Z', NULL, NULL, 'hepsi@c1.tr'), "
        "('C1', 0, 'C', NULL, NULL, 'pasif@c1.tr'), ('C1', 1, 'B', NULL, '<TIP>C</TIP>', 'dizayn@c1.tr'), "
        "('C2', 1, 'C', NULL, NULL, 'baska@c2.tr')"));
    // Writes the contacts as one line, with "+ek" after an address that gets the file as an
    // attachment, so that order, choice and flag are compared together.
    auto addresses = [](const std::unique_ptr<std::vector<messaging::TMailList>>& contacts) {
        QStringList list;
        for (const auto& contact : *contacts)
            list << contact.ToAdr + (contact.DosyaEkOlarakGonderilsin ? QStringLiteral("+ek") : QString());
        return list.join(QLatin1Char(' '));
    };
    const auto invoices = messaging::CariIrtibatListesiGetir(
        QStringLiteral("C1"), messaging::TDisIslemTipi::disitFatura, QStringLiteral("IslemTipi"));
    ASSERT_TRUE(invoices);
    // The first contact has C among its attachment kinds and so gets "+ek"; the third is chosen
    // only by the C in its design text.
    EXPECT_EQ(addresses(invoices), QStringLiteral("siparis-fatura@c1.tr+ek hepsi@c1.tr dizayn@c1.tr"));
    const auto orders = messaging::CariIrtibatListesiGetir(QStringLiteral("C1"), messaging::TDisIslemTipi::disitSiparis,
                                                           QStringLiteral("IslemTipi"));
    // For orders the first contact is chosen again but without the attachment, as its attachment
    // kinds hold C only. The contact with the design text drops out.
    EXPECT_EQ(addresses(orders), QStringLiteral("siparis-fatura@c1.tr hepsi@c1.tr"));
    messaging::TMailList first;
    messaging::CariMailListesiGetir(QStringLiteral("C1"), messaging::TDisIslemTipi::disitIrsaliye,
                                    QStringLiteral("IslemTipi"), first);
    // This call fills in a single contact. The first customer's one for every kind comes before
    // any later match, and the contact for orders and invoices does not apply.
    EXPECT_EQ(first.ToAdr, QStringLiteral("hepsi@c1.tr"));

    company_.Rows(
        QStringLiteral("INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM, EMAIL, CEPTEL) VALUES "
                       "(12, 'ON IKI', 'oniki@firma.tr', '5550012'), (15, 'ON BES', 'onbes@firma.tr', NULL)"));
    // The event stores lists of user numbers. The empty piece in '12;;15' must be skipped and not
    // read as user 0 or as an error.
    company_.Rows(QStringLiteral("INSERT INTO TBLKULEMAIL (ISLEMTIPI, EMAILKULID, CCMAILKULID, SMSKULID) "
                                 "VALUES ('B', '12;;15', '15', '12')"));
    messaging::TMailList users;
    messaging::KullaniciMailListesiGetir(messaging::TIcIslemTipi::icitRiskLimitiAsildi, users);
    // The numbers are turned into addresses in the order of the list, each list into its own
    // field: 12 and 15 as recipients, 15 as copy, 12 for the telephone.
    EXPECT_EQ(users.ToAdr, QStringLiteral("oniki@firma.tr;onbes@firma.tr"));
    EXPECT_EQ(users.CCAdr, QStringLiteral("onbes@firma.tr"));
    EXPECT_EQ(users.PhoneNumber, QStringLiteral("5550012"));
    QString unused;
    // Unlike an empty piece, one that is not a number raises an exception, even though the 12
    // before it is valid.
    EXPECT_THROW(messaging::KullaniciListesiCevir(QStringLiteral("12;x"), nullptr, true, false, unused),
                 platform::Exception);

    // Mail off for the company: no contacts at all.
    login_->Session().SetEPosta_Uygulamasi(QLatin1Char('H'));
    // The result is a null pointer and not an empty list, so callers have to test it before going
    // through the contacts.
    EXPECT_FALSE(messaging::CariIrtibatListesiGetir(QStringLiteral("C1"), messaging::TDisIslemTipi::disitFatura,
                                                    QStringLiteral("IslemTipi")));
}

// Replaces the mail and SMS libraries with functions that note what they are handed, so no server
// is needed and the arguments can be compared directly.
TEST_F(MailFixture, TheLibrariesGetTheBusinessUnitAndTheTextWithoutLowControlsUnderTheWaitCursor)
{
    // What one library call received, together with whether the wait cursor was showing at that
    // moment. Both objects are declared before the libraries that write into them and so outlive
    // them.
    struct Handed {
        std::int32_t unit = 0;
        QString text;
        QString sender;
        bool waiting = false;
    } mail, sms;
    // Qt returns a null pointer when no override cursor is set, so that is tested before the shape
    // is read.
    const auto waiting = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    platform::Library mailLibrary(core::EPostaLibrary);
    // The parameter list has to agree with what the caller passes through the library entry; the
    // parameters not examined here are left unnamed.
    mailLibrary.Add(core::EPostaGonderEntry,
                    [&](core::DataGlobalRef, bool, bool, std::int32_t unit, const QString& text, const QString&,
                        const QString&, const QString&, const QString&, const QString&, const QString& sender) {
                        // The cursor is looked at inside the call, because it is gone again by the
                        // time the sender returns.
                        mail = {unit, text, sender, waiting()};
                        return true;
                    });
    // The replacement holds as long as this object lives, so the scope has to be kept in a
    // variable until the end of the test.
    const testing_support::ScopedLibrary mailScope(std::move(mailLibrary), core::HelperSlot::Reserved);
    platform::Library smsLibrary(core::VrnSMSLibrary);
    smsLibrary.Add(core::SendSMSEntry, [&](core::DataGlobalRef, const QString&, const QString& text, const QString&,
                                           const QString&, const QString&, std::uint8_t) {
        // The SMS entry is given neither a business unit nor a sender, so 0 and an empty string
        // fill those places.
        sms = {0, text, QString(), waiting()};
        return true;
    });
    const testing_support::ScopedLibrary smsScope(std::move(smsLibrary), core::HelperSlot::Reserved);
    // SMS has its own switch in the session, apart from the one for mail that the fixture turns
    // on.
    login_->Session().SetVorelkSMSAcik(true);
    erp::CurrentGV()->SetIsletme_Kodu(3);

    const QString text = QStringLiteral("Tutar\t1.180\u0001\nTeşekkürler");
    EXPECT_TRUE(messaging::EPostaGonderDLL(QStringLiteral("cari@musteri.tr"), QString(), QStringLiteral("Konu"),
                                           QString(), text, true, true, -1));
    EXPECT_TRUE(messaging::SMSGonderDLL(QStringLiteral("5321112233"), text, QStringLiteral("F1"), QStringLiteral("C1"),
                                        QString(), 0));
    for (const Handed& handed : {mail, sms}) {
        // The tab and the control character 1 each become a space and the line break stays:
        // "Tutar", tab, "1.180", character 1, newline turns into "Tutar 1.180 " and a newline. The
        // Turkish letters are untouched.
        EXPECT_EQ(handed.text, QStringLiteral("Tutar 1.180 \nTeşekkürler"));
        EXPECT_TRUE(handed.waiting);
    }
    EXPECT_EQ(mail.unit, 3) << "the session's business unit on the line that has them";
    EXPECT_EQ(mail.sender, QStringLiteral("yonetici@firma.tr"));
    // Each override cursor has been taken off again; one left on the stack would keep the whole
    // program under the wait cursor.
    EXPECT_FALSE(QApplication::overrideCursor());

    // The sender is looked for within the session's record scope: a user of another branch is nobody here.
    company_.Rows(QStringLiteral("UPDATE TBLKULLANP SET SUBE_KODU = 1 WHERE KULLANICI_NO = 1"));
    messaging::TMailList user;
    // The user is looked up in the database at each call, so the change of branch above counts at
    // once, although this same user is still logged in.
    messaging::KullaniciBilgisiGetir(1, user);
    // A user who is not found leaves the address empty and raises no exception.
    EXPECT_EQ(user.ToAdr, QString());
}

} // namespace
