// The receipt of a collection through "KASADZN.DLL" and the mail sender, against the embedded server: the printed
// PDF read back with pdftotext, the library held per thread and file name, and the standard mail's page.
#include "core/family_entries.h"
#include "erp/erp_session.h"
#include "family/mail_library.h"
#include "family/receipt_library.h"
#include "messaging/mail_settings.h"
#include "messaging/print_object.h"
#include "messaging/receipt_print.h"
#include "platform/code_page.h"
#include "platform/library.h"
#include "platform/settings_store.h"
#include "support/company_login.h"
#include "support/family_fakes.h"
#include "support/mail_server.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using testing_support::MailParts;
using testing_support::MailServer;

// Sets up a company with one collection of three instalments, the mail and receipt libraries, and
// a login. Tests make their object through Receipt and then check the PDF or the mail that the
// local server took in. The registered libraries and the settings folder are shared by the whole
// process, so the destructor has to put them back.
class ReceiptFixture : public ::testing::Test {
protected:
    ReceiptFixture()
    {
        platform::SetMachineSettingsFolder(settings_.Path());
        family::RegisterMailLibrary();
        family::RegisterReceiptLibrary();
        // The user's address is stored before the login is made, so the session starts with it in
        // place.
        company_.Rows(QStringLiteral("UPDATE TBLKULLANP SET EMAIL = 'yonetici@firma.tr' WHERE KULLANICI_NO = 1"));
        // Three rows share KEY-1 and form the receipt. The KEY-2 row has the same customer and
        // date, so it can be kept out only by the key. The name A<B and the contract SZ<1> hold
        // markup characters for the escaping checks.
        company_.Rows(QStringLiteral(
            "INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'A<B Ticaret'); "
            "INSERT INTO TBLTAHSILAT (CARI_KOD, BELGE_NO, TARIH, ENTEGREFKEY, SOZKODU, TAKSITSAY, DOVTIP, DOVTUTAR, "
            "TUTAR, ACIKLAMA) VALUES "
            "('C1', 'T00000000000042', '2026-12-28', 'KEY-1', 'SZ<1>', 1, 0, 0, 1180, 'Birinci taksit'), "
            "('C1', 'T00000000000042', '2026-12-28', 'KEY-1', 'SZ<1>', 2, 0, 0, 590.5, 'İkinci taksit'), "
            "('C1', 'T00000000000042', '2026-12-28', 'KEY-1', 'SZ<1>', 3, 0, 0, 590.5, 'Üçüncü taksit'), "
            "('C1', 'T00000000000043', '2026-12-28', 'KEY-2', NULL, 1, 0, 0, 99, 'Başka tahsilat')"));
        login_ = testing_support::AdministratorLogin(company_);
    }
    ~ReceiptFixture() override
    {
        // A design library still held by this thread is let go first, while the session it may
        // have worked with exists.
        messaging::TDizaynBasimObj::DisposeDizaynDll();
        login_.reset();
        platform::SetMachineSettingsFolder(QString());
        // Some tests remove the receipt library or register another under its name. Registering
        // the real one again keeps that from reaching the next test.
        family::RegisterReceiptLibrary();
    }

    // The flag decides between printing and mailing. SetParams must come before Print, as it
    // supplies the key by which the rows are chosen.
    static std::unique_ptr<messaging::TTahsilatBasimObj> Receipt(bool mail)
    {
        auto receipt = std::make_unique<messaging::TTahsilatBasimObj>(nullptr, mail, messaging::TIcIslemTipi::icitNone);
        receipt->SetParams(QStringLiteral("T00000000000042"), QStringLiteral("C1"),
                           platform::TDateTime::FromDate(2026, 12, 28), QStringLiteral("KEY-1"));
        return receipt;
    }

    testing_support::TempFolder settings_;
    // No printer on the test machine: the receipt goes into the documents folder of this home.
    testing_support::DocumentsHome home_;
    // Declared before login_, so the company outlives the login even without the explicit reset in
    // the destructor.
    testing_support::ReadyCompany company_{testing_support::CompanyKind::Empty};
    testing_support::MessageBox box_;
    std::unique_ptr<app::Login> login_;
};

TEST_F(ReceiptFixture, KeepsTheKeyAsTheLibraryReadsIt)
{
    messaging::TTahsilatBasimObj receipt(nullptr, false, messaging::TIcIslemTipi::icitNone);
    // The document number has 19 letters and the field holds 15, so ÇIKIŞ-1234567890123 is kept as
    // ÇIKIŞ-123456789. The key has 61 characters for a field of 50, and the apostrophe at its end
    // is cut off with the rest.
    receipt.SetParams(QStringLiteral("ÇIKIŞ-1234567890123"), QStringLiteral("C1"),
                      platform::TDateTime::FromDate(2026, 12, 28), QString(60, QLatin1Char('k')) + QStringLiteral("'"));
    const messaging::TTahsilatBasim& key = receipt.TahsilatBasim();
    EXPECT_EQ(messaging::ShortStringText(key.BELGE_NO.data()), QStringLiteral("ÇIKIŞ-123456789"));
    // Byte 0 holds the length and the text follows it. In UTF-8 the same text would count 17,
    // since Ç and Ş take two bytes each.
    EXPECT_EQ(static_cast<unsigned char>(key.BELGE_NO[0]), 15); // one byte a letter in code page 1254
    EXPECT_EQ(messaging::ShortStringText(key.ENTEGREFKEY.data()), QString(50, QLatin1Char('k')));
    // The library reads this record by position. A field added or resized in front of ENTEGREFKEY
    // moves it from byte 40 and fails here.
    EXPECT_EQ(reinterpret_cast<const char*>(&key.ENTEGREFKEY) - reinterpret_cast<const char*>(&key), 40);
    // The condition is built from the shortened key held in the record, not from the text that was
    // passed in.
    EXPECT_EQ(receipt.GetWhereQuery(), QStringLiteral("ENTEGREFKEY = '") + QString(50, QLatin1Char('k')) + "'");
    // An apostrophe in a key is doubled so that it stays inside the SQL text.
    EXPECT_EQ(messaging::TahsilatSecimi(QStringLiteral("a'b")), QStringLiteral("ENTEGREFKEY = 'a''b'"));
}

TEST_F(ReceiptFixture, PrintsIntoAPdfAndLoadsAndReleasesTheLibraryEachTime)
{
    // A library of the same name that counts its releases and hands the print to the real one.
    const auto real = platform::FindLibrary(core::KasaDizaynLibrary);
    ASSERT_TRUE(real);
    // The counter is shared with the release function, which lives on in the registered library
    // and may be called after this test's body has ended.
    auto releases = std::make_shared<int>(0);
    platform::Library counting(core::KasaDizaynLibrary);
    // The print entry is the real library's own function, so the PDF is real and only the release
    // is observed.
    counting.Add(core::TahsilatMakbuzBasimEntry, real->Get(core::TahsilatMakbuzBasimEntry));
    counting.Add(core::VorelkDLLCanUnLoadEntry, [releases] {
        ++*releases;
        return true;
    });
    // Takes the place of the real library under the same name; the destructor of the fixture puts
    // the real one back.
    platform::RegisterLibrary(std::move(counting));

    const QString pdf = QStringLiteral("Tahsilat Makbuzu T00000000000042.pdf");
    for (int time = 1; time <= 2; ++time) {
        // The file of the first round is removed, so the second round cannot pass by reading it
        // again.
        QFile::remove(home_.Document(pdf));
        auto receipt = Receipt(false);
        // Round one goes through DizaynBasim and round two through Print; both must print and
        // leave the same state behind.
        EXPECT_TRUE(time == 1 ? receipt->DizaynBasim() : receipt->Print()) << receipt->LastError().toStdString();
        // After each print the library is no longer held, and the release count equals the round
        // number, so it was let go exactly once per print.
        EXPECT_FALSE(messaging::TDizaynBasimObj::DizaynDLLYuklu(core::KasaDizaynLibrary));
        EXPECT_EQ(*releases, time);
        const QString text = home_.PdfText(pdf);
        // The amounts are expected in Turkish form: 1180 prints as 1.180,00 and 590.5 as 590,50.
        // SZ<1> stays as it is, since a PDF needs no HTML escaping.
        for (const char* expected : {"T00000000000042", "C1", "1.180,00", "590,50", "SZ<1>", "Üçüncü"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
        // This text belongs to the KEY-2 row, so finding it would mean that the key was not used
        // as the filter.
        EXPECT_FALSE(text.contains(QStringLiteral("Başka tahsilat")));
        ASSERT_FALSE(box_.Texts().isEmpty());
        EXPECT_TRUE(box_.Texts().back().contains(pdf)) << box_.Texts().back().toStdString();
    }
}

TEST_F(ReceiptFixture, WithoutTheLibraryOrItsExportNothingIsPrintedAndPrintSaysSo)
{
    // The first case has no library at all: both ways of printing return false, and Print leaves a
    // text that names the file.
    ASSERT_TRUE(platform::UnregisterLibrary(core::KasaDizaynLibrary));
    auto receipt = Receipt(false);
    EXPECT_FALSE(receipt->Print());
    EXPECT_TRUE(receipt->LastError().contains(QStringLiteral("KASADZN.DLL okunamadı")))
        << receipt->LastError().toStdString();
    EXPECT_FALSE(receipt->DizaynBasim());

    // The second case has the library but no functions in it, so loading succeeds and the error
    // names the missing export instead.
    platform::RegisterLibrary(platform::Library(core::KasaDizaynLibrary));
    // A new object is used, so the error read below cannot be left over from the first case.
    auto bare = Receipt(false);
    EXPECT_FALSE(bare->Print());
    EXPECT_TRUE(bare->LastError().contains(QStringLiteral("TahsilatMakbuzBasim"))) << bare->LastError().toStdString();
}

TEST_F(ReceiptFixture, MailsTheStandardPageToTheContactsWithEveryValueEscaped)
{
    MailServer server(MailServer::Security::StartTls);
    ASSERT_TRUE(server.Ready());
    messaging::MailSettings settings = testing_support::ServerSettings(server, messaging::MailSecurity::StartTls);
    // The settings must be stored before Print, because the sender is given none directly.
    messaging::WriteMailSettings(settings);
    company_.Rows(QStringLiteral("INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, ISLEMTIPI, EMAIL) VALUES "
                                 "('C1', 1, 'I', 'muhasebe@c1.tr'), ('C1', 1, 'C', 'fatura@c1.tr')"));

    // Mail switched off: nothing to do, and that is no failure.
    login_->Session().SetEPosta_Uygulamasi(QLatin1Char('H'));
    // With the mail switch at H, Print returns true and the server sees nothing, so true does not
    // by itself mean that a mail went out.
    EXPECT_TRUE(Receipt(true)->Print());
    EXPECT_TRUE(server.Messages().empty());

    login_->Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    auto receipt = Receipt(true);
    receipt->EPostaKonu = QStringLiteral("eski konu"); // reset by Print
    EXPECT_TRUE(receipt->Print()) << receipt->LastError().toStdString();
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto parts = MailParts(messages[0]);
    EXPECT_TRUE(parts[0].Header("to").contains("muhasebe@c1.tr"));
    // Latin-1 turns each byte into one character, which is enough here because the texts searched
    // for are plain ASCII.
    const QString body = QString::fromLatin1(parts[0].body);
    EXPECT_TRUE(body.contains(QStringLiteral("A&lt;B Ticaret"))) << parts[0].body.constData();
    EXPECT_FALSE(body.contains(QStringLiteral("A<B")));
    EXPECT_TRUE(body.contains(QStringLiteral("SZ&lt;1&gt;")));
    // The number must stand alone in a centred cell, so a 1 inside an amount or a date does not
    // count. Blanks around it and the case of the tag are ignored.
    for (const char* row : {"1", "2", "3"}) // the running numbers of the three instalments
        EXPECT_TRUE(body.contains(QRegularExpression(QStringLiteral("ALIGN=\"Center\">\\s*%1\\s*</TD>").arg(row),
                                                     QRegularExpression::CaseInsensitiveOption)))
            << row;
    EXPECT_FALSE(body.contains(QStringLiteral("eski konu")));

    // A server that refuses: the mail built for the contact was not sent, and Print says so.
    settings.port = 1;
    messaging::WriteMailSettings(settings);
    auto refused = Receipt(true);
    EXPECT_FALSE(refused->Print());
    // The error names the contact's address, so a user with several contacts can tell who got
    // nothing.
    EXPECT_TRUE(refused->LastError().contains(QStringLiteral("muhasebe@c1.tr"))) << refused->LastError().toStdString();
}

TEST_F(ReceiptFixture, EachContactGetsItsDesignedOrStandardBodyAndADesignThatIsGoneNothing)
{
    MailServer server(MailServer::Security::None);
    ASSERT_TRUE(server.Ready());
    messaging::WriteMailSettings(testing_support::ServerSettings(server, messaging::MailSecurity::None));
    const auto design = [](const char* name, const char* attached) {
        return QStringLiteral("<EPOSTADIZAYNBILGILERI><MODULBILGILERI><MODUL><EPOSTADIZAYN>E</EPOSTADIZAYN>"
                              "<TIP>I</TIP><DZNKOD>%1</DZNKOD><SORULSUN>H</SORULSUN>"
                              "<EKOLARAKGONDERILSIN>%2</EKOLARAKGONDERILSIN></MODUL></MODULBILGILERI>"
                              "</EPOSTADIZAYNBILGILERI>")
            .arg(QLatin1String(name), QLatin1String(attached));
    };
    // Only MAKBUZ-A4 exists, as type 18. The name SILINDI given to the third contact below has no
    // row.
    company_.Rows(QStringLiteral("INSERT INTO TBLEPOSTADIZAYNSABIT (DIZAYNNO, DIZAYNTIPI, DZNADI, SUBE_KODU) VALUES "
                                 "(7, 18, 'MAKBUZ-A4', 0)"));
    // Three contacts for three outcomes: ek has a design that exists, duz has none, and eski names
    // one that is gone. Both files are put in by a single arg call, and they contain no apostrophe
    // that would end the SQL text.
    company_.Rows(QStringLiteral("INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, ISLEMTIPI, EMAIL, DIZAYNBILGILERI) "
                                 "VALUES ('C1', 1, 'I', 'ek@c1.tr', '%1'), ('C1', 1, 'I', 'duz@c1.tr', NULL), "
                                 "('C1', 1, 'I', 'eski@c1.tr', '%2')")
                      .arg(design("MAKBUZ-A4", "E"), design("SILINDI", "E")));
    login_->Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    auto receipt = Receipt(true);
    // The contacts' own designs are taken into account only with this switch on.
    receipt->OzelDizaynDesteklensin = true;
    // A design that is gone is reported in a message box and its contact is skipped, but Print
    // still returns true.
    EXPECT_TRUE(receipt->Print()) << receipt->LastError().toStdString();

    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u) << "nothing for the contact whose design is gone";
    EXPECT_TRUE(box_.Texts().contains(QStringLiteral("Dizayn bulunamadı.\r\nSILINDI")))
        << box_.Texts().join('|').toStdString();

    const auto designed = MailParts(messages[0]);
    EXPECT_TRUE(designed[0].Header("to").contains("ek@c1.tr"));
    // The outer headers, a short body with the title, and the designed page as an attached file.
    ASSERT_EQ(designed.size(), 3u);
    EXPECT_TRUE(designed[1].body.contains("Tahsilat Makbuzu")) << designed[1].body.constData();
    const QByteArray disposition = designed[2].Header("content-disposition");
    // The expected name comes from the same function that names the file. BodyFileName has its own
    // test at the end.
    const QString name = messaging::BodyFileName(QStringLiteral("Tahsilat Makbuzu"));
    EXPECT_TRUE(disposition.contains(name.toUtf8())) << disposition.constData();
    EXPECT_TRUE(designed[2].body.contains("MAKBUZ-A4")) << "the design's page";
    EXPECT_TRUE(designed[2].body.contains("T00000000000042"));
    // The designed page is written to a temporary folder for sending. The folder itself may
    // remain, but the file in it must not.
    for (const QFileInfo& folder : QDir(QDir::tempPath()).entryInfoList({QStringLiteral("palso-mail-*")}, QDir::Dirs))
        EXPECT_FALSE(QFile::exists(QDir(folder.filePath()).filePath(name))) << "the body file is gone";

    const auto standard = MailParts(messages[1]);
    EXPECT_TRUE(standard[0].Header("to").contains("duz@c1.tr"));
    ASSERT_EQ(standard.size(), 1u) << "the standard body inline, not a file";
    EXPECT_TRUE(standard[0].Header("content-type").contains("text/html"));
    EXPECT_TRUE(standard[0].body.contains("A&lt;B Ticaret"));

    // A design library without the mail export makes no designed body: that contact's mail was not sent.
    platform::Library bare(core::KasaDizaynLibrary);
    bare.Add(core::VorelkDLLCanUnLoadEntry, [] { return true; });
    platform::RegisterLibrary(std::move(bare));
    // Only the contact with the existing design remains, so the result depends on this one mail.
    company_.Rows(QStringLiteral("DELETE FROM TBLCARIEMAIL WHERE EMAIL <> 'ek@c1.tr'"));
    auto without = Receipt(true);
    without->OzelDizaynDesteklensin = true;
    // Unlike the missing design above, a page that cannot be made counts as a failure: Print
    // returns false and names the contact. The server still holds just the two earlier mails.
    EXPECT_FALSE(without->Print());
    EXPECT_TRUE(without->LastError().contains(QStringLiteral("ek@c1.tr"))) << without->LastError().toStdString();
    EXPECT_EQ(server.Messages().size(), 2u);
}

// Designed and standard contacts in turn: each mail carries the subject once, the customer's name only in the
// standard ones, and a designed body travels as a file in the code page its page declares.
TEST_F(ReceiptFixture, EachContactsMailCarriesTheSubjectOnceAndADesignedFileItsDeclaredCodePage)
{
    MailServer server(MailServer::Security::None);
    ASSERT_TRUE(server.Ready());
    messaging::WriteMailSettings(testing_support::ServerSettings(server, messaging::MailSecurity::None));
    company_.Rows(QStringLiteral("INSERT INTO TBLEPOSTADIZAYNSABIT (DIZAYNNO, DIZAYNTIPI, DZNADI, SUBE_KODU) VALUES "
                                 "(7, 18, 'MAKBUZ-A4', 0)"));
    const QString design = QStringLiteral(
        "<EPOSTADIZAYNBILGILERI><MODULBILGILERI><MODUL><EPOSTADIZAYN>E</EPOSTADIZAYN><TIP>I</TIP>"
        "<DZNKOD>MAKBUZ-A4</DZNKOD><SORULSUN>H</SORULSUN><EKOLARAKGONDERILSIN>E</EKOLARAKGONDERILSIN></MODUL>"
        "</MODULBILGILERI></EPOSTADIZAYNBILGILERI>");
    // The contacts alternate between designed and standard, so a subject or body left over from
    // one would show in the next. The single arg call fills both places marked %1.
    company_.Rows(QStringLiteral("INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, ISLEMTIPI, EMAIL, DIZAYNBILGILERI) VALUES "
                                 "('C1', 1, 'I', 'bir@c1.tr', '%1'), ('C1', 1, 'I', 'iki@c1.tr', NULL), "
                                 "('C1', 1, 'I', 'uc@c1.tr', '%1'), ('C1', 1, 'I', 'dort@c1.tr', NULL)")
                      .arg(design));
    login_->Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    // Made directly and not through Receipt, which passes icitNone. The kind given here is what
    // adds "Risk limiti aşıldı" to the subjects.
    messaging::TTahsilatBasimObj receipt(nullptr, true, messaging::TIcIslemTipi::icitRiskLimitiAsildi);
    receipt.OzelDizaynDesteklensin = true;
    receipt.SetParams(QStringLiteral("T00000000000042"), QStringLiteral("C1"),
                      platform::TDateTime::FromDate(2026, 12, 28), QStringLiteral("KEY-1"));
    ASSERT_TRUE(receipt.Print()) << receipt.LastError().toStdString();

    QStringList subjects;
    // Subjects are read from the mail log in key order, which follows the order of the contacts.
    for (const auto& row : company_.Rows(QStringLiteral("SELECT KONU FROM TBLEPOSTALOG ORDER BY INCKEYNO")).rows)
        subjects << row[0].ToString();
    const QString designed = QStringLiteral("Tahsilat Makbuzu - Risk limiti aşıldı");
    const QString standard = QStringLiteral("Tahsilat Makbuzu - A<B Ticaret - Risk limiti aşıldı");
    // If a subject were extended for each contact and not built anew, the third and fourth would
    // carry the suffix or the customer's name twice.
    EXPECT_EQ(subjects, QStringList({designed, standard, designed, standard}));

    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 4u);
    // Positions 0 and 2 are the designed mails for bir and uc; the standard ones between them are
    // covered by their subjects.
    for (const std::size_t at : {0u, 2u}) {
        const auto parts = MailParts(messages[at]);
        ASSERT_EQ(parts.size(), 3u);
        const QByteArray& file = parts[2].body;
        // The declaration is read from the attached file itself. Latin-1 serves for this search,
        // as the charset name is plain ASCII whatever the encoding.
        const QRegularExpressionMatch declared =
            QRegularExpression(QStringLiteral("charset=([A-Za-z0-9-]+)")).match(QString::fromLatin1(file));
        ASSERT_TRUE(declared.hasMatch()) << file.constData();
        EXPECT_EQ(declared.captured(1), QStringLiteral("windows-1254"));
        // Decoding by the declared code page must give back İ. The same bytes written as UTF-8
        // would come out as two wrong characters.
        EXPECT_TRUE(
            platform::DecodeCodePage(file, platform::CodePage::Windows1254).contains(QStringLiteral("İkinci taksit")))
            << file.constData();
    }
}

TEST(BodyFileName, HoldsNoSeparatorAndAtMost255Bytes)
{
    // The repeated letter takes two bytes in UTF-8, so 300 of them need 600 bytes and force the
    // cut. The front part holds the characters that have to be replaced.
    const QString subject = QStringLiteral("Fatura; No: 42? a _ b\t") + QString(300, QChar(0x011F)); // ğ
    const QString name = messaging::BodyFileName(subject);
    // The semicolon, colon and question mark each become an underscore, while "a _ b" closes up to
    // "a_b".
    EXPECT_TRUE(name.startsWith(QStringLiteral("Fatura_ No_ 42_ a_b"))) << name.toStdString();
    // The ending survives, so the text is shortened to leave room for it and not cut after it was
    // added.
    EXPECT_TRUE(name.endsWith(QStringLiteral(".html")));
    EXPECT_LE(name.toUtf8().size(), 255);
    // With two-byte letters the limit can fall in the middle of one. Leaving that letter out costs
    // one byte, so 254 is allowed as well as 255.
    EXPECT_GE(name.toUtf8().size(), 254); // cut on a letter, not inside it
    EXPECT_FALSE(name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('\t')));
    // Half a letter at the cut would come back as a replacement character and make the two names
    // differ.
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
}

} // namespace
