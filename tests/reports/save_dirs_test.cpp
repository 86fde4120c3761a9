// The report save folders: rows posted only for a known user, company and folder; the user's readable name.
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/text_codec.h"
#include "family/lookup_list.h"
#include "reports/report_signing.h"
#include "reports/save_dirs_form.h"
#include "support/qt_printers.h"
#include "support/temp_folder.h"
#include "transfer/company_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the company fixture but a suite name; Exec and Value, used below to reach the
// databases, are inherited.
class SaveFolders : public transfer_test::CompanyFixture {};

TEST_F(SaveFolders, PostsKnownUsersCompaniesAndFoldersOnly)
{
    const testing_support::TempFolder folder;
    // User names are kept scrambled in the table, and ScrambleText10 changes the string in place.
    // The row must hold the scrambled form for the window to show "AYŞE" in KulIsim.
    QString stored = QStringLiteral("AYŞE");
    core::ScrambleText10(stored, true);
    Exec("ORNEK", QStringLiteral("INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM) VALUES (7, '%1')").arg(stored));
    std::unique_ptr<reports::TRapSaveForm> form(forms::TBasisVrnForm::Create<reports::TRapSaveForm>(nullptr, -1, -1));
    const struct {
        const char* user;
        const char* company;
        bool folderExists;
        QLineEdit* reports::TRapSaveForm::*refused;
    } cases[] = {{"99", "ORNEK", true, &reports::TRapSaveForm::KulNo},
                 {"7", "YOKSIRKET", true, &reports::TRapSaveForm::Sirket},
                 {"7", "ORNEK", false, &reports::TRapSaveForm::Dizin}};
    // Each case spoils one of the three values and keeps the other two valid: user 99, then
    // company YOKSIRKET, then a folder that does not exist. A refusal can thus be put down to that
    // one value.
    for (const auto& c : cases) {
        form->AddRow();
        form->KulNo->setText(c.user);
        form->Sirket->setText(c.company);
        form->Dizin->setText(c.folderExists ? folder.Path() : folder.File("none"));
        EXPECT_FALSE(form->Post()) << c.user << " " << c.company;
    }
    // Post returning false is not enough by itself; the count shows that none of the refused rows
    // reached the table.
    EXPECT_EQ(Value("VORELK", "SELECT COUNT(*) FROM RAPSVDIR"), "0");
    form->AddRow();
    form->KulNo->setText("7");
    form->Sirket->setText("ORNEK");
    form->Dizin->setText(folder.Path());
    ASSERT_TRUE(form->Post());
    EXPECT_EQ(Value("VORELK", "SELECT DIZIN FROM RAPSVDIR WHERE KULL_NO = 7"), folder.Path());
    EXPECT_EQ(form->KulIsim->text(), "AYŞE");
}

TEST_F(SaveFolders, TheUserAndCompanyButtonsListTheUsersAndCompanies)
{
    // The lookup library as the desktop installs it.
    family::RegisterLookupListEntries();
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
    QString stored = QStringLiteral("AYŞE");
    core::ScrambleText10(stored, true);
    Exec("ORNEK", QStringLiteral("INSERT INTO TBLKULLANP (KULLANICI_NO, KULLANICI_ISIM) VALUES (7, '%1')").arg(stored));
    std::unique_ptr<reports::TRapSaveForm> form(forms::TBasisVrnForm::Create<reports::TRapSaveForm>(nullptr, -1, -1));
    form->show();
    form->AddRow();
    // Each button's list: the rows it shows, and a choice by typing and Enter.
    const auto choose = [&](const char* button, const QString& typed) {
        QStringList shown;
        // The click below does not return until the modal list is closed, so the answer has to be
        // queued first. The timer then fires inside the list's own event loop, reads the rows,
        // types and presses Enter. Capturing by reference works because this all happens before
        // choose returns.
        QTimer::singleShot(0, [&] {
            auto* list = qobject_cast<family::LookupList*>(QApplication::activeModalWidget());
            ASSERT_NE(list, nullptr);
            // Each row is noted as its first two columns with a space between. A list of a single
            // column keeps the trailing space, which is why the company is expected as "HEDEF "
            // while the user is "7 AYŞE".
            for (int row = 0; row < list->Rows()->rowCount(); ++row)
                shown << list->Rows()->item(row, 0)->text() + QLatin1Char(' ') +
                             (list->Rows()->columnCount() > 1 ? list->Rows()->item(row, 1)->text() : QString());
            QTest::keyClicks(list->SearchEdit(), typed);
            QTest::keyClick(list->SearchEdit(), Qt::Key_Return);
        });
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        return shown;
    };
    EXPECT_TRUE(choose("KullReh", QStringLiteral("7")).contains(QStringLiteral("7 AYŞE")));
    EXPECT_EQ(form->KulNo->text(), QStringLiteral("7"));
    EXPECT_EQ(form->KulIsim->text(), QStringLiteral("AYŞE"));
    // Typing in lower case still finds the company, and the field receives the name as the list
    // has it.
    EXPECT_TRUE(choose("SirketRehBtn", QStringLiteral("hedef")).contains(QStringLiteral("HEDEF ")));
    EXPECT_EQ(form->Sirket->text(), QStringLiteral("HEDEF"));
}

TEST(ReportSigning, AnEmptySignerSignsNothingAndAMissingOneSaysSo)
{
    // With a null signer the call has to come back without throwing, although this test never
    // creates the file it names.
    reports::DosyaImzala(platform::Variant(), "Rapor dosyası", "/tmp/x.txt");
    platform::Variant signer;
    // No signer is installed here, so creating one must end in a warning that can be shown to the
    // user, and the variant passed in must still be null afterwards.
    try {
        reports::EImzaNesnesi(false, signer);
        ADD_FAILURE() << "a signer was made where none is installed";
    } catch (const core::EVorelkWarning& warning) {
        EXPECT_TRUE(warning.Message().startsWith("Vorelk e-imza nesnesi oluşturulamadı"));
    }
    EXPECT_TRUE(signer.IsNull());
}

} // namespace
