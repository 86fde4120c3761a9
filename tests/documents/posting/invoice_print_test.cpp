// The print object of the commercial documents against the embedded server: an invoice printed through
// "DIZAYN.DLL" into a PDF read back with pdftotext, the design kinds, and the invoice mailed to its customer's
// contacts through the consent filter on the loopback mail server.
#include "core/family_entries.h"
#include "core/messages.h"
#include "core/session_interface.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "documents/posting/invoice_print.h"
#include "erp/erp_session.h"
#include "family/design_library.h"
#include "family/mail_library.h"
#include "family/receipt_library.h"
#include "messaging/mail_settings.h"
#include "messaging/receipt_print.h"
#include "platform/library.h"
#include "platform/settings_store.h"
#include "support/company_login.h"
#include "support/family_fakes.h"
#include "support/mail_server.h"
#include "support/temp_folder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using documents::TAltFat;
using testing_support::MailParts;
using testing_support::MailServer;

// Gives each test one sales invoice of customer C1, with a header, totals and a single line, in an
// empty company with an administrator logged in. A test adds the designs, contacts or settings it
// needs and hands the invoice to a TFaturaBasimObj, whose second argument chooses between printing
// (false) and mailing (true). Results are read from the PDF folder, the loopback mail server, the
// log table or the recorded message boxes.
class InvoicePrint : public ::testing::Test {
protected:
    InvoicePrint()
    {
        // The settings folder is redirected first, so that what follows, including the mail
        // settings of UseServer, stays off the machine's own.
        platform::SetMachineSettingsFolder(settings_.Path());
        family::RegisterMailLibrary();
        family::RegisterDesignLibrary();
        // The < in the name tells escaped from plain output: a PDF has to show A<B, while HTML and
        // mail bodies have to carry A&lt;B.
        company_.Rows(QStringLiteral("UPDATE TBLKULLANP SET EMAIL = 'yonetici@firma.tr' WHERE KULLANICI_NO = 1; "
                                     "INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('C1', 'A<B Ticaret')"));
        login_ = testing_support::AdministratorLogin(company_);
        invoice_ = std::make_unique<documents::TGnlFat>(&form_, 0, nullptr, false, TAltFat::afSFat, prm_);
        documents::TUstBilgiler& ust = invoice_->Ust;
        ust.FatIrs_No = QStringLiteral("F00000000000042");
        ust.Cari.Kod = QStringLiteral("C1");
        ust.Tarih = platform::TDateTime::FromDate(2026, 12, 28);
        ust.Aciklama = QStringLiteral("Teslimat <kapıda>");
        // The totals are entered by hand and not worked out from the line, so they have to fit it:
        // 10 x 100 = 1000, and with 180 of tax 1180, printed as 1.180.
        ust.BrutTutar = 1000;
        ust.KDV = 180;
        ust.GenelToplam = 1180;
        documents::TGnlKalem line;
        line.STra_KOD = QStringLiteral("S1");
        line.MALADI = QStringLiteral("Vida M8");
        line.STra_GCMIK = 10;
        line.STra_BF = 100;
        invoice_->Kalemler()->KalemEkleDuzelt(&line, nullptr, true);
    }
    // Undoes in an order that matters: the library is released first, the invoice goes before the
    // login, and the settings folder is reset before the temporary one is deleted with its member.
    ~InvoicePrint() override
    {
        // The loaded library belongs to no print object, so one that was kept, or left by a failed
        // assertion, would still be there for the next test.
        messaging::TDizaynBasimObj::DisposeDizaynDll();
        invoice_.reset();
        login_.reset();
        platform::SetMachineSettingsFolder(QString());
        // One test unregisters the design library, and registration outlives the fixture, so it is
        // put back here.
        family::RegisterDesignLibrary();
    }

    // Has to run before Print. It does two separate things, storing the server's address and
    // turning the mail application on; the warehouse test needs just the second and works without
    // a server.
    void UseServer(const MailServer& server)
    {
        messaging::WriteMailSettings(testing_support::ServerSettings(server, messaging::MailSecurity::None));
        login_->Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    }

    // Members are destroyed in reverse order, so the folder and the company outlast the login and
    // the invoice, which are declared after them.
    testing_support::TempFolder settings_;
    // No printer on the test machine: the page goes into the documents folder of this home.
    testing_support::DocumentsHome home_;
    testing_support::ReadyCompany company_{testing_support::CompanyKind::Empty};
    testing_support::MessageBox box_;
    std::unique_ptr<app::Login> login_;
    documents::THataForm form_;
    documents::PARAM prm_;
    // Built with the addresses of form_ and prm_, which are declared above it and so live longer.
    std::unique_ptr<documents::TGnlFat> invoice_;
};

// The flag for invoices made from waybills outranks the kind: afSSip gives design kind 5 without
// it and 2 with it.
TEST_F(InvoicePrint, TheDesignKindFollowsTheDocumentsKind)
{
    const struct {
        TAltFat kind;
        bool fromWaybills;
        int design;
    } cases[] = {
        {TAltFat::afSFat, false, 1},      {TAltFat::afSBirIrs, false, 1},   {TAltFat::afAKProforma, false, 2},
        {TAltFat::afSPSIrs, false, 3},    {TAltFat::afSAIrs, false, 4},     {TAltFat::afSSip, false, 5},
        {TAltFat::afASip, false, 6},      {TAltFat::afLokalDepo, false, 7}, {TAltFat::afAmbarC, false, 8},
        {TAltFat::afSatTalep, false, 25}, {TAltFat::afAlTeklif, false, 28}, {TAltFat::afAFat, true, 2},
        {TAltFat::afSIrs, true, 1},       {TAltFat::afSSip, true, 2},
    };
    for (const auto& c : cases) {
        invoice_->Ust.FtIrSip = c.kind;
        // One invoice serves all cases, so the flag is also taken off explicitly; otherwise it
        // would stay on from an earlier case.
        if (c.fromWaybills)
            invoice_->Flagler.Include(documents::TFlag::fgIrsdenFata);
        else
            invoice_->Flagler.Exclude(documents::TFlag::fgIrsdenFata);
        EXPECT_EQ(documents::FaturaDizaynTipi(*invoice_), c.design) << static_cast<int>(c.kind);
    }
}

// The file name shows which way was taken. Without a design it is the kind and the number; with
// design 7 it is the design's name, the number and the plate.
TEST_F(InvoicePrint, PrintsThePageIntoAPdfUnderTheKindOrTheDesignAndRefusesAnUnknownDesign)
{
    documents::TFaturaBasimObj print(invoice_.get(), false, messaging::TIcIslemTipi::icitNone);
    ASSERT_TRUE(print.Print()) << print.LastError().toStdString();
    const QString text = home_.PdfText(QStringLiteral("Satış Faturası F00000000000042.pdf"));
    for (const char* expected : {"F00000000000042", "1.180", "A<B Ticaret", "Vida M8", "Teslimat <kapıda>"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // By default the library is released after a print; AfterPrintDisposeDizaynDll changes that in
    // the next test.
    EXPECT_FALSE(messaging::TDizaynBasimObj::DizaynDLLYuklu(core::DizaynLibrary));

    company_.Rows(
        QStringLiteral("INSERT INTO TBLDIZAYNSABIT (DIZAYNNO, DIZAYNTIPI, DZNADI) VALUES (7, 1, 'FATURA-A4')"));
    print.GlbDizaynId = 7;
    print.PlakaNo = QStringLiteral("34 ABC 42");
    ASSERT_TRUE(print.Print()) << print.LastError().toStdString();
    EXPECT_TRUE(
        home_.PdfText(QStringLiteral("FATURA-A4 F00000000000042 34 ABC 42.pdf")).contains(QStringLiteral("1.180")));

    // An unknown design is thrown as an exception and not reported through a false result, so a
    // caller has to be ready for both ways. The message names the design number and the library.
    print.GlbDizaynId = 99;
    try {
        print.Print();
        ADD_FAILURE() << "an unknown design printed";
    } catch (const platform::Exception& error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("99"))) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().contains(core::DizaynLibrary)) << error.Message().toStdString();
    }
    EXPECT_FALSE(messaging::TDizaynBasimObj::DizaynDLLYuklu(core::DizaynLibrary)) << "released after the error too";
}

// Follows one library through its life: kept after the first print, untouched by a receipt that
// uses another library, still holding design 7 for a print that names none, and empty again once
// it has been released.
TEST_F(InvoicePrint, AKeptLibraryKeepsWhatItWasToldAndAnswersOnlyItsOwnLookUps)
{
    family::RegisterReceiptLibrary();
    company_.Rows(
        QStringLiteral("INSERT INTO TBLDIZAYNSABIT (DIZAYNNO, DIZAYNTIPI, DZNADI) VALUES (7, 1, 'FATURA-A4')"));
    company_.Rows(QStringLiteral("INSERT INTO TBLTAHSILAT (CARI_KOD, BELGE_NO, TARIH, ENTEGREFKEY, TAKSITSAY, DOVTIP, "
                                 "DOVTUTAR, TUTAR) VALUES ('C1', 'T1', '2026-12-28', 'KEY-1', 1, 0, 0, 1180)"));
    documents::TFaturaBasimObj print(invoice_.get(), false, messaging::TIcIslemTipi::icitNone);
    print.AfterPrintDisposeDizaynDll = false;
    print.GlbDizaynId = 7;
    ASSERT_TRUE(print.Print()) << print.LastError().toStdString();
    EXPECT_TRUE(messaging::TDizaynBasimObj::DizaynDLLYuklu(core::DizaynLibrary));

    // The receipt on the same thread goes to its own library, not to the one kept.
    messaging::TTahsilatBasimObj receipt(nullptr, false, messaging::TIcIslemTipi::icitNone);
    // Number, customer, date and key repeat the TBLTAHSILAT row inserted above, so that the
    // receipt finds its record.
    receipt.SetParams(QStringLiteral("T1"), QStringLiteral("C1"), platform::TDateTime::FromDate(2026, 12, 28),
                      QStringLiteral("KEY-1"));
    ASSERT_TRUE(receipt.Print()) << receipt.LastError().toStdString();
    EXPECT_TRUE(QFile::exists(home_.Document(QStringLiteral("Tahsilat Makbuzu T1.pdf"))));
    EXPECT_TRUE(messaging::TDizaynBasimObj::DizaynDLLYuklu(core::DizaynLibrary));

    // The kept library still knows the design it was told, so a print that names none uses it.
    QFile::remove(home_.Document(QStringLiteral("FATURA-A4 F00000000000042.pdf")));
    // -1 stands for no design named. The library then falls back on what it was last told, here 7.
    print.GlbDizaynId = -1;
    ASSERT_TRUE(print.Print());
    EXPECT_TRUE(QFile::exists(home_.Document(QStringLiteral("FATURA-A4 F00000000000042.pdf"))));

    // Released, it forgets.
    messaging::TDizaynBasimObj::DisposeDizaynDll();
    EXPECT_FALSE(messaging::TDizaynBasimObj::DizaynDLLYuklu(core::DizaynLibrary));
    // The library is loaded afresh and knows no design, so the page comes out under the document's
    // kind. It stays loaded again, and the fixture's destructor releases it.
    ASSERT_TRUE(print.Print());
    EXPECT_TRUE(QFile::exists(home_.Document(QStringLiteral("Satış Faturası F00000000000042.pdf"))));
}

// StreamSupport puts the page into HTMLContent, with its texts escaped; when PDFPath is set too,
// the PDF goes to that folder. The folder is not the documents folder of home_, so the file there
// shows that the path was followed.
TEST_F(InvoicePrint, TheStreamExportsGiveThePageAndAPdfInTheFolder)
{
    documents::TFaturaBasimObj print(invoice_.get(), false, messaging::TIcIslemTipi::icitNone);
    print.StreamSupport = true;
    ASSERT_TRUE(print.Print());
    EXPECT_TRUE(print.HTMLContent.contains(QStringLiteral("A&lt;B Ticaret"))) << print.HTMLContent.toStdString();
    testing_support::TempFolder folder;
    print.PDFPath = folder.Path();
    ASSERT_TRUE(print.Print());
    EXPECT_TRUE(QFile::exists(QDir(folder.Path()).filePath(QStringLiteral("Satış Faturası F00000000000042.pdf"))));
}

// Joins the invoice fixture with one text parameter, so that the test below runs once for each
// value of the program parameter.
class LineDescription : public InvoicePrint, public ::testing::WithParamInterface<const char*> {};

// The program parameter names the stored column: "2" is ACIKLAMA2; a text that names no column shows nothing and
// never reaches the statement.
TEST_P(LineDescription, IsTheStoredDescriptionTheParameterNames)
{
    // Both rows belong to the same invoice and differ in SIRANO, 3 and 4. The invoice line gets
    // Sira 3 below, so the text of row 4 must stay out.
    company_.Rows(QStringLiteral("INSERT INTO TBLSSATIRAC (INCKEYNO, BGTIP, FATNO, CKOD, SIRANO, ACIKLAMA1, ACIKLAMA2) "
                                 "VALUES (77, '1', 'F00000000000042', 'C1', 3, 'birinci', 'ikinci <not>'), "
                                 "(78, '1', 'F00000000000042', 'C1', 4, 'birinci', 'baska satir')"));
    invoice_->Kalemler()->GetKalem(0)->Sira = 3;
    // As long as the parameter is not set, the page has no description column at all.
    EXPECT_FALSE(documents::FaturaStandartSayfasi(*invoice_, QStringLiteral("Sayfa"), nullptr)
                     .contains(QStringLiteral("Satır Açıklaması")));
    const QString which = QString::fromLatin1(GetParam());
    login_->Session().PrgParam()->AddPrgItem(QStringLiteral("FATURA"), QStringLiteral("EPOSTASATIRACIKLAMA"), which);
    const QString page = documents::FaturaStandartSayfasi(*invoice_, QStringLiteral("Sayfa"), nullptr);
    // The heading appears for any of the three values, since it just repeats the parameter's text,
    // escaped.
    EXPECT_TRUE(page.contains(QStringLiteral("Satır Açıklaması") + which.toHtmlEscaped()));
    // Compares two truths: the description is on the page exactly when the parameter is the text
    // 2.
    EXPECT_EQ(page.contains(QStringLiteral("ikinci &lt;not&gt;")), which == QLatin1String("2")) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("birinci")));
    EXPECT_FALSE(page.contains(QStringLiteral("baska satir"))) << "another line's row";
}
// 02 has the number value of 2 but names no column, so the text itself must match. The last value
// begins with 1 and must still not bring up birinci, the text of ACIKLAMA1.
INSTANTIATE_TEST_SUITE_P(InvoicePrint, LineDescription, ::testing::Values("2", "02", "1 AS X FROM TBLKULLANP --"));

// A missing library gives false and a text in LastError, unlike an unknown design, which throws.
TEST_F(InvoicePrint, WithoutTheLibraryPrintIsFalseAndSaysSo)
{
    ASSERT_TRUE(platform::UnregisterLibrary(core::DizaynLibrary));
    documents::TFaturaBasimObj print(invoice_.get(), false, messaging::TIcIslemTipi::icitNone);
    EXPECT_FALSE(print.Print());
    EXPECT_TRUE(print.LastError().contains(QStringLiteral("DIZAYN.DLL okunamadı"))) << print.LastError().toStdString();
}

// Of the three contacts, the types C and AC are addressed and B is not, which is why the log has
// two rows and not three. Of the two addressed, one is refused by the consent filter, so one mail
// arrives and Print is still false: false does not mean that nothing was sent.
TEST_F(InvoicePrint, MailsTheStandardPageToThePermittedContactAndLogsTheRefusedOne)
{
    MailServer server(MailServer::Security::None);
    ASSERT_TRUE(server.Ready());
    UseServer(server);
    // The refusal runs from five days before to five days after the current date, so it is in
    // force on whatever day the test runs.
    company_.Rows(QStringLiteral(
        "INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, ISLEMTIPI, EMAIL) VALUES ('C1', 1, 'C', 'birinci@c1.tr'), "
        "('C1', 1, 'AC', 'ikinci@c1.tr'), ('C1', 1, 'B', 'irsaliye@c1.tr'); "
        "INSERT INTO KVKKPARAM (EPOSTAIZIN, SMSIZIN, EPOSTAUYARI, SMSUYARI) VALUES ('E', 'H', 'E', 'H'); "
        "INSERT INTO ILETISIMGONDERIKONTROL (EMAIL_TELNO, IZIN_DURUMU, BASLANGIC_TARIHI, BITIS_TARIHI, IZIN_TIPI) "
        "VALUES ('ikinci@c1.tr', 'Y', DATEADD(day, -5, GETDATE()), DATEADD(day, 5, GETDATE()), 'E')"));

    documents::TFaturaBasimObj print(invoice_.get(), true, messaging::TIcIslemTipi::icitNone);
    // Refused by the consent filter, the second contact's mail was not sent: Print says so.
    EXPECT_FALSE(print.Print());
    EXPECT_TRUE(print.LastError().contains(QStringLiteral("ikinci@c1.tr"))) << print.LastError().toStdString();

    const auto messages = server.Messages();
    // Stops the test here if the count is wrong, because the lines below read the first message
    // directly.
    ASSERT_EQ(messages.size(), 1u);
    const auto parts = MailParts(messages[0]);
    EXPECT_TRUE(parts[0].Header("to").contains("birinci@c1.tr"));
    EXPECT_TRUE(parts[0].Header("content-type").contains("windows-1254"))
        << parts[0].Header("content-type").constData();
    const QByteArray body = parts[0].body;
    EXPECT_TRUE(body.contains("A&lt;B Ticaret")) << body.constData();
    EXPECT_FALSE(body.contains("A<B"));
    EXPECT_TRUE(body.contains("1.180"));

    // A refused mail is logged as well, with state 0 and the reason in HATA; the order by INCKEYNO
    // lists the rows as they were inserted.
    const auto log =
        company_.Rows(QStringLiteral("SELECT KIME, GONDERIMDURUM, HATA FROM TBLEPOSTALOG ORDER BY INCKEYNO"));
    ASSERT_EQ(log.rows.size(), 2u);
    EXPECT_EQ(log.rows[0][0].ToString(), QStringLiteral("birinci@c1.tr"));
    EXPECT_EQ(log.rows[0][1].ToString(), QStringLiteral("1"));
    EXPECT_EQ(log.rows[1][0].ToString(), QStringLiteral("ikinci@c1.tr"));
    EXPECT_EQ(log.rows[1][1].ToString(), QStringLiteral("0"));
    EXPECT_EQ(log.rows[1][2].ToString(), core::MesajGetir(core::Message{core::Module::Vorelk, 6233}));
    EXPECT_TRUE(box_.Texts().join('\n').contains(QStringLiteral("ikinci@c1.tr"))) << "the sender is warned";
}

// The contact's settings name the design GORSEL, and its TBLDIZAYNSABIT row marks it with GRSDZN
// E. Such a design is not written into the mail body but printed to a PDF and attached, together
// with the file that TBLEVRAK lists for the invoice.
TEST_F(InvoicePrint, AVisualDesignTravelsAsItsPdfWithTheFiledDocumentsAndLeavesNoFileBehind)
{
    MailServer server(MailServer::Security::None);
    ASSERT_TRUE(server.Ready());
    UseServer(server);
    testing_support::TempFolder filed;
    const QString contract = QDir(filed.Path()).filePath(QStringLiteral("sozlesme.txt"));
    QFile file(contract);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("imzali sozlesme");
    // Closed before the mail is made, so that the text is on disk when the file is attached.
    file.close();
    // The KOD of the filed document is 1, the invoice number and the customer code in one string,
    // so it has to change with the number set in the fixture.
    company_.Rows(
        QStringLiteral(
            "INSERT INTO TBLEPOSTADIZAYNSABIT (DIZAYNNO, DIZAYNTIPI, DZNADI, SUBE_KODU) VALUES (8, 1, 'GORSEL', 0); "
            "INSERT INTO TBLDIZAYNSABIT (DIZAYNNO, DIZAYNTIPI, DZNADI, GRSDZN) VALUES (8, 1, 'GORSEL', 'E'); "
            "INSERT INTO TBLEVRAK (KOD, TABLOTIPI, DOSYAADI) VALUES ('1F00000000000042C1', '11', '%1'); "
            "INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, ISLEMTIPI, EKDOSYAISLEMTIPI, EMAIL, DIZAYNBILGILERI) "
            "VALUES ('C1', 1, 'C', 'C', 'gorsel@c1.tr', '<EPOSTADIZAYNBILGILERI><MODULBILGILERI><MODUL>"
            "<EPOSTADIZAYN>E</EPOSTADIZAYN><TIP>C</TIP><DZNKOD>GORSEL</DZNKOD><SORULSUN>H</SORULSUN>"
            "</MODUL></MODULBILGILERI></EPOSTADIZAYNBILGILERI>')")
            .arg(contract));

    documents::TFaturaBasimObj print(invoice_.get(), true, messaging::TIcIslemTipi::icitNone);
    ASSERT_TRUE(print.Print()) << print.LastError().toStdString();
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto parts = MailParts(messages[0]);
    // Four parts: the message itself, its text, the design's PDF and the filed document, in this
    // order.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_TRUE(parts[1].body.contains(core::MesajGetir(core::Message{core::Module::Vorelk, 2669}).toUtf8().left(10)));
    EXPECT_TRUE(parts[2].Header("content-disposition").contains("GORSEL F00000000000042.pdf"));
    EXPECT_TRUE(parts[2].body.startsWith("%PDF"));
    EXPECT_TRUE(parts[3].Header("content-disposition").contains("sozlesme.txt"));
    EXPECT_EQ(parts[3].body.trimmed(), QByteArray("imzali sozlesme"));
    // The PDF is a temporary file and has to go once the mail is sent, while the filed document
    // belongs to the user and must not be removed with it.
    EXPECT_TRUE(QDir(messaging::MailWorkFolder()).entryList(QDir::Files).isEmpty()) << "the design's file is gone";
    EXPECT_TRUE(QFile::exists(contract)) << "a filed document stays";
}

// The cancellation goes to the users listed for the event in TBLKULEMAIL and not to the customer's
// contacts. The user's address is changed from the fixture's value, so the recipient shows that it
// comes from the user's record.
TEST_F(InvoicePrint, ACancelledOfferGoesToTheOfferEventsUsersWithOneLineAndNoTotals)
{
    MailServer server(MailServer::Security::None);
    ASSERT_TRUE(server.Ready());
    UseServer(server);
    company_.Rows(QStringLiteral("INSERT INTO TBLKULEMAIL (ISLEMTIPI, EMAILKULID) VALUES ('Q', '1')"));
    company_.Rows(QStringLiteral("UPDATE TBLKULLANP SET EMAIL = 'teklif@firma.tr' WHERE KULLANICI_NO = 1"));
    invoice_->Ust.FtIrSip = TAltFat::afSatTeklif;
    documents::TGnlKalem second;
    second.STra_KOD = QStringLiteral("S2");
    second.MALADI = QStringLiteral("Somun M8");
    invoice_->Kalemler()->KalemEkleDuzelt(&second, nullptr, true);

    documents::TFaturaBasimObj print(invoice_.get(), true, messaging::TIcIslemTipi::icitFaturaIptal);
    // Index 1 is the second line, counted from 0. The pointer leads into the invoice, which
    // therefore has to outlive the print; with it set, the body carries this line alone and leaves
    // the totals out.
    print.EPostaKalem = invoice_->Kalemler()->GetKalem(1);
    ASSERT_TRUE(print.Print()) << print.LastError().toStdString();
    // The subject joins kind, number and customer name, with the cancellation mark at the end. It
    // is plain text, so the < stays unescaped.
    EXPECT_EQ(print.EPostaKonu, QStringLiteral("Satış Teklifi / F00000000000042 / A<B Ticaret [İptal Edildi]"));
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto parts = MailParts(messages[0]);
    EXPECT_TRUE(parts[0].Header("to").contains("teklif@firma.tr"));
    const QByteArray body = parts[0].body;
    EXPECT_TRUE(body.contains("S2"));
    EXPECT_FALSE(body.contains("Vida M8")) << "only the line given";
    EXPECT_FALSE(body.contains(core::MesajGetir(core::Message{core::Module::Fatura, 824}).toLatin1()))
        << "no totals for one line";
}

// The customer does have an active contact, so the empty recipient list comes from the document's
// kind and exit place and not from missing data. Nothing to send counts as success: Print is true
// and the log stays empty.
TEST_F(InvoicePrint, AWarehouseDocumentLeavingForNoCustomerHasNoSubjectAndNoRecipients)
{
    company_.Rows(QStringLiteral("INSERT INTO TBLCARIEMAIL (CARI_KOD, AKTIF, ISLEMTIPI, EMAIL) "
                                 "VALUES ('C1', 1, 'Z', 'hepsi@c1.tr')"));
    login_->Session().SetEPosta_Uygulamasi(QLatin1Char('E'));
    invoice_->Ust.FtIrSip = TAltFat::afAmbarC;
    invoice_->Ust.CikisYeri = QLatin1Char('D');
    documents::TFaturaBasimObj print(invoice_.get(), true, messaging::TIcIslemTipi::icitNone);
    EXPECT_TRUE(print.Print());
    EXPECT_TRUE(print.EPostaKonu.isEmpty());
    EXPECT_TRUE(print.IrtibatList.empty());
    EXPECT_EQ(company_.Rows(QStringLiteral("SELECT COUNT(*) FROM TBLEPOSTALOG")).rows[0][0].ToString(),
              QStringLiteral("0"));
}

} // namespace
