// A contact's mail design file and the choice of the design: the entry of a kind, the design of a name looked up
// without asking, and the chooser window as the user leaves it.
#include "forms/buttons.h"
#include "forms/vrn_edit.h"
#include "messaging/design_chooser.h"
#include "messaging/mail_design.h"
#include "platform/exceptions.h"
#include "platform/ui/form_guard.h"
#include "support/company_login.h"
#include "support/family_fakes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using messaging::IXMLMODULType;
using messaging::TDisIslemTipi;

// Wraps ready entries in the two outer elements that the lookup walks through. An empty argument
// gives a list with no entry, which the tests use as a design file that matches nothing.
QString DesignFile(const QString& items)
{
    return QStringLiteral("<EPOSTADIZAYNBILGILERI><MODULBILGILERI>") + items +
           QStringLiteral("</MODULBILGILERI></EPOSTADIZAYNBILGILERI>");
}

// Builds one entry as text. The values are put in unescaped, so a name with markup would break the
// file; the binding test covers such a name instead. Leaving out `attached` omits its element
// altogether, which is not the same as writing H there.
QString Item(const char* tip, const char* name, const char* asked, const char* attached = nullptr)
{
    QString item = QStringLiteral("<MODUL><EPOSTADIZAYN>E</EPOSTADIZAYN><TIP>%1</TIP><DZNKOD>%2</DZNKOD>"
                                  "<SORULSUN>%3</SORULSUN>")
                       .arg(QLatin1String(tip), QString::fromUtf8(name), QLatin1String(asked));
    if (attached)
        item += QStringLiteral("<EKOLARAKGONDERILSIN>%1</EKOLARAKGONDERILSIN>").arg(QLatin1String(attached));
    return item + QStringLiteral("</MODUL>");
}

TEST(MailDesignFile, TheFirstEntryWhoseKindLetterMatchesExactlyIsTheContacts)
{
    // The order matters. The lower-case "c" stands first and must be passed over, then ILK wins
    // over IKINCI. KUCUK and IKINCI both carry an attachment flag of E, so picking either of them
    // would also fail the check for H.
    const QString file =
        DesignFile(Item("c", "KUCUK", "H", "E") + Item("C", "ILK", "H") + Item("C", "IKINCI", "E", "E"));
    IXMLMODULType modul;
    messaging::EPostaDizaynModulBul(TDisIslemTipi::disitFatura, file, modul);
    ASSERT_TRUE(modul);
    EXPECT_EQ(modul->DZNKOD(), QStringLiteral("ILK"));
    EXPECT_EQ(modul->EKOLARAKGONDERILSIN(), QStringLiteral("H")) << "a missing element reads H";
    modul->SetEKOLARAKGONDERILSIN(QStringLiteral("E"));
    EXPECT_EQ(modul->EKOLARAKGONDERILSIN(), QStringLiteral("H")) << "and writing it then does nothing";

    // `modul` still holds ILK when the loop starts, so the first row also shows that a search
    // without a match empties the caller's variable. Blank text, an empty list and a root without
    // a list count as no entry.
    const struct {
        TDisIslemTipi kind;
        QString text;
    } none[] = {
        {TDisIslemTipi::disitIrsaliye, file},
        {TDisIslemTipi::disitFatura, QString()},
        {TDisIslemTipi::disitFatura, QStringLiteral("  ")},
        {TDisIslemTipi::disitFatura, DesignFile(QString())},
        {TDisIslemTipi::disitFatura, QStringLiteral("<EPOSTADIZAYNBILGILERI/>")},
    };
    for (const auto& c : none) {
        messaging::EPostaDizaynModulBul(c.kind, c.text, modul);
        EXPECT_FALSE(modul) << c.text.toStdString();
    }
    // Text that is not well-formed XML is an error, unlike the empty and blank texts above, which
    // just find nothing.
    EXPECT_THROW(messaging::EPostaDizaynModulBul(TDisIslemTipi::disitFatura, QStringLiteral("<MODUL>"), modul),
                 platform::Exception);
}

TEST(MailDesignFile, AFileWrittenThroughTheBindingReadsBack)
{
    const messaging::IXMLEPOSTADIZAYNBILGILERIType file = messaging::YeniEPostaDizaynBilgileri();
    const messaging::IXMLMODULBILGILERIType list = file->MODULBILGILERI();
    // Add puts its entry at the end and Insert(0) goes in front of it, so the entry added first
    // ends up at index 1.
    const IXMLMODULType second = list->Add();
    second->SetTIP(QStringLiteral("C"));
    // The name holds a "<", so it survives only if XML() escapes it and the parser in the lookup
    // turns it back.
    second->SetDZNKOD(QStringLiteral("A<B"));
    const IXMLMODULType first = list->Insert(0);
    first->SetTIP(QStringLiteral("B"));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->MODUL(0)->TIP(), QStringLiteral("B"));
    IXMLMODULType found;
    // The search is for the invoice kind, whose letter is C. It has to pass the B entry at index 0
    // and return the second one.
    messaging::EPostaDizaynModulBul(TDisIslemTipi::disitFatura, file->XML(), found);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->DZNKOD(), QStringLiteral("A<B"));
    // Remove is expected to return 0, the index `first` held, and the C entry stays behind as the
    // only one.
    EXPECT_EQ(list->Remove(first), 0);
    EXPECT_EQ(list->Count(), 1);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

// Holds a company with three designs and a logged-in administrator. The tests call EPostaDizaynSec
// directly where no window is expected and go through Choose where the user has to act.
class DesignChoice : public ::testing::Test {
protected:
    DesignChoice()
    {
        // FATURA1 exists twice, as design 7 of type 1 and design 8 of type 18. A lookup by name
        // alone could therefore return the wrong number, and the tests can tell the two apart.
        company_.Rows(QStringLiteral(
            "INSERT INTO TBLEPOSTADIZAYNSABIT (DIZAYNNO, DIZAYNTIPI, DZNADI, DZNACIK, SUBE_KODU) VALUES "
            "(7, 1, 'FATURA1', 'Kısa fatura', 0), (8, 18, 'FATURA1', 'Makbuz', 0), (9, 1, 'FATURA2', 'Uzun', 0)"));
        login_ = testing_support::AdministratorLogin(company_);
    }

    // Goes through the real lookup, so the entry is one that EPostaDizaynSec would get from a
    // contact's file. `asked` is E to show the chooser and H to take the name without asking.
    static IXMLMODULType Entry(const char* name, const char* asked)
    {
        IXMLMODULType modul;
        messaging::EPostaDizaynModulBul(TDisIslemTipi::disitFatura, DesignFile(Item("C", name, asked)), modul);
        return modul;
    }

    // Runs `user` in the chooser once it is shown, then asks for the design.
    static std::int32_t Choose(const IXMLMODULType& modul, const std::function<void(messaging::TfrmEPostaForm&)>& user)
    {
        bool shown = false;
        // EPostaDizaynSec does not return until the chooser is closed, so the user's part has to
        // be queued beforehand. The timer fires once the chooser's event loop runs, and the
        // captured references stay valid because Choose is still waiting in that call.
        QTimer::singleShot(0, [&] {
            messaging::TfrmEPostaForm* chooser = messaging::TfrmEPostaForm::Current();
            ASSERT_NE(chooser, nullptr);
            shown = true;
            // The focus moves in the tests depend on an active window, so the chooser is activated
            // and waited for before `user` runs.
            QApplication::setActiveWindow(chooser);
            ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
            user(*chooser);
            // `user` may have closed the window with a button already. If it is still visible it
            // is closed here as by the close box, otherwise the call below would go on waiting.
            if (messaging::TfrmEPostaForm::Current() && messaging::TfrmEPostaForm::Current()->isVisible())
                messaging::TfrmEPostaForm::Current()->close();
        });
        const std::int32_t design = messaging::EPostaDizaynSec(1, modul);
        EXPECT_TRUE(shown);
        return design;
    }

    // Members are destroyed in reverse order, so the login goes before the company it was made
    // for.
    testing_support::ReadyCompany company_{testing_support::CompanyKind::Empty};
    testing_support::MessageBox box_;
    std::unique_ptr<app::Login> login_;
};

TEST_F(DesignChoice, AnEntryThatAsksNothingGivesItsDesignOfTheKindOrSaysTheNameIsGone)
{
    // The entry asks nothing, so the name is looked up among designs of type 1: FATURA2 gives 9,
    // with no message box.
    EXPECT_EQ(messaging::EPostaDizaynSec(1, Entry("FATURA2", "H")), 9);
    EXPECT_TRUE(box_.Texts().isEmpty());
    EXPECT_EQ(messaging::EPostaDizaynSec(1, Entry("SILINMIS", "H")), -1);
    ASSERT_EQ(box_.Boxes().size(), 1u);
    EXPECT_EQ(box_.Texts()[0], QStringLiteral("Dizayn bulunamadı.\r\nSILINMIS"));
    EXPECT_EQ(box_.Boxes()[0].kind, 32);
    // A name of another kind is not a design of this one.
    EXPECT_EQ(messaging::EPostaDizaynSec(5, Entry("FATURA1", "H")), -1);
}

TEST_F(DesignChoice, TheChooserGivesTheDesignOfANameLeftValidAlsoThroughTheCloseBox)
{
    QString kind;
    QString description;
    const std::int32_t design = Choose(Entry("FATURA1", "E"), [&](messaging::TfrmEPostaForm& chooser) {
        kind = chooser.edTip->text();
        EXPECT_EQ(chooser.neIsim->Text(), QStringLiteral("FATURA1"));
        // Entering the name field and leaving it again runs the field's check. The move succeeds
        // because FATURA1 is known, and the description is read only afterwards because that check
        // fills it in.
        auto* guard = platform::ui::FormGuard::Of(&chooser);
        guard->MoveFocus(chooser.neIsim);
        EXPECT_TRUE(guard->MoveFocus(chooser.neAciklama));
        description = chooser.neAciklama->text();
    });
    // No button was pressed, so Choose closed the window itself. The valid name still counts, and
    // type 1 makes it design 7 and not 8.
    EXPECT_EQ(design, 7);
    EXPECT_EQ(kind, QStringLiteral("1"));
    EXPECT_EQ(description, QStringLiteral("Kısa fatura"));

    // An unknown name keeps the focus and gives nothing, by the close box as by Cancel.
    const auto unknown = [](messaging::TfrmEPostaForm& chooser) {
        auto* guard = platform::ui::FormGuard::Of(&chooser);
        guard->MoveFocus(chooser.neIsim);
        // Everything is selected first so that the typed YOK replaces a preset name; otherwise it
        // would be added to FATURA1.
        chooser.neIsim->selectAll();
        QTest::keyClicks(chooser.neIsim, QStringLiteral("YOK"));
        EXPECT_FALSE(guard->MoveFocus(chooser.neAciklama));
        EXPECT_EQ(QApplication::focusWidget(), chooser.neIsim);
    };
    // Without an entry the chooser still opens, with no name preset from a contact.
    EXPECT_EQ(Choose(nullptr, unknown), -1);
    EXPECT_EQ(Choose(Entry("FATURA1", "E"),
                     [&](messaging::TfrmEPostaForm& chooser) {
                         unknown(chooser);
                         // OK is refused while the name is unknown and the window stays open, so
                         // Choose closes it and the result is -1.
                         chooser.btnTamam->click();
                         EXPECT_TRUE(chooser.isVisible()) << "OK with an unknown name does not close";
                     }),
              -1);
    // The same valid name gives 9 through OK and -1 through Cancel. Cancel drops a valid name,
    // which the close box does not.
    EXPECT_EQ(Choose(Entry("FATURA2", "E"), [](messaging::TfrmEPostaForm& chooser) { chooser.btnTamam->click(); }), 9);
    EXPECT_EQ(Choose(Entry("FATURA2", "E"), [](messaging::TfrmEPostaForm& chooser) { chooser.btnIptal->click(); }), -1);
}

} // namespace
