// The lookups of a module window over the family's lookup library: Ctrl+R chooses the common operation kind, Ctrl+T
// says that the integration date is not here, the system menu's currency guide puts the chosen currency into the
// active control, and Ctrl with a digit asks the library's custom lookup.
#include "shell/module_test_support.h"

#include "shell/program_menu.h"

#include "core/bridges.h"
#include "core/helper_library.h"
#include "core/session.h"
#include "family/lookup_list.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {

using namespace shell_test;

class FormLookups : public ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // The lookup library as the desktop installs it.
        family::RegisterLookupListEntries();
        core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
        programForm.emplace(2, &OpenProgramForm);
        LogIn();
        sample.Db().Run(QStringLiteral("INSERT INTO TBLREFERANS (ENTEG_REF_KOD, ENTEG_ISIM) VALUES "
                                       "('SATIS', 'Satış faturaları'), ('ALIS', 'Alış faturaları')"));
        host->Run(2);
        ASSERT_EQ(OpenProgramForms().size(), 1u);
        form = OpenProgramForms().front();
        QApplication::setActiveWindow(form);
        form->code->setFocus();
        QCoreApplication::processEvents();
    }

    // The next list that opens: its first column is recorded, `typed` goes into its search and Enter chooses.
    void ChooseInNextList(const QString& typed, int tries = 100)
    {
        QTimer::singleShot(10, [this, typed, tries] {
            auto* list = qobject_cast<family::LookupList*>(QApplication::activeModalWidget());
            if (!list && tries > 0)
                return ChooseInNextList(typed, tries - 1);
            ASSERT_NE(list, nullptr);
            Grab(*list, QStringLiteral("lookup_") + typed);
            title = list->windowTitle();
            for (int row = 0; row < list->Rows()->rowCount(); ++row)
                listed << list->Rows()->item(row, 0)->text();
            QTest::keyClicks(list->SearchEdit(), typed);
            QTest::keyClick(list->SearchEdit(), Qt::Key_Return);
        });
    }

    // Saves the window as a picture when the environment names a folder, for a look at it.
    static void Grab(QWidget& window, const QString& name)
    {
        if (const QString folder = qEnvironmentVariable("PALSO_GRAB_FOLDER"); !folder.isEmpty())
            window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    void CloseNextList(int tries = 100)
    {
        QTimer::singleShot(10, [this, tries] {
            if (auto* list = qobject_cast<family::LookupList*>(QApplication::activeModalWidget()))
                list->reject();
            else if (tries > 0)
                CloseNextList(tries - 1);
        });
    }

    std::optional<shell::ScopedMenuFactory> programForm;
    ProgramForm* form = nullptr;
    QString title;
    QStringList listed;
};

TEST_F(FormLookups, CtrlRChoosesTheCommonOperationKindFromTheReferenceCodes)
{
    ChooseInNextList(QStringLiteral("ali"));
    QTest::keyClick(form->code, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(title, QStringLiteral("Entegrasyon Referans Kodları"));
    listed.sort();
    EXPECT_EQ(listed, QStringList({QStringLiteral("ALIS"), QStringLiteral("SATIS")}));
    EXPECT_EQ(core::IntegrationReferenceCode(), QStringLiteral("ALIS"));
    // A list closed without a choice keeps the kind.
    CloseNextList();
    QTest::keyClick(form->code, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(core::IntegrationReferenceCode(), QStringLiteral("ALIS"));
    // Ctrl+T: this installation has no integration-date window, and says so.
    QTest::keyClick(form->code, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(boxes, QStringList({QStringLiteral("Entegrasyon Tarihi bu kurulumda kullanılamıyor.")}));
}

TEST_F(FormLookups, TheSystemMenusCurrencyGuidePutsTheChosenCurrencyIntoTheActiveControl)
{
    QTest::keyClick(form->code, Qt::Key_Space, Qt::AltModifier);
    auto* menu = form->findChild<QMenu*>(QStringLiteral("mnSystem"));
    ASSERT_TRUE(menu && menu->isVisible());
    for (int step = 0; step < 20 && !(menu->activeAction() && menu->activeAction()->text() == "Döviz Rehberi"); ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_TRUE(menu->activeAction());
    ASSERT_EQ(menu->activeAction()->text(), QStringLiteral("Döviz Rehberi"));
    Grab(*menu, QStringLiteral("system_menu"));
    EXPECT_TRUE(menu->activeAction()->isEnabled());
    ChooseInNextList(QStringLiteral("eur"));
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(listed, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(core::RehberSonucu(), QStringLiteral("2"));
    EXPECT_EQ(form->code->text(), QStringLiteral("2"));
}

TEST_F(FormLookups, CtrlWithADigitAsksTheCustomLookupOfThatDigit)
{
    // No custom lookups here: the key changes nothing.
    QTest::keyClick(form->code, Qt::Key_3, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->code->text().isEmpty());
    // A library that has them answers for the digit, into the active control.
    auto library = *platform::FindLibrary(core::ZubraDBLibrary);
    library.Add(core::OzelRehberCagirEntry, [](core::DataGlobalRef, std::int32_t digit, QString& answer) {
        answer = QStringLiteral(" K%1 ").arg(digit);
        return true;
    });
    platform::RegisterLibrary(std::move(library));
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
    QTest::keyClick(form->code, Qt::Key_3, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->code->text(), QStringLiteral("K3"));
}

} // namespace
