// The report window frame: its books, cell keys, links, number formats, column widths and menus.
#include "core/helper_library.h"
#include "core/report_list.h"
#include "core/session.h"
#include "family/message_library.h"
#include "messages/catalogue.h"
#include "reports/list_report.h"
#include "reports/sheet_book.h"
#include "support/decimal_session.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

using reports::TRaporForm;
using testing_support::DecimalSession;

// The setting is read while the form is being created, so it must be set before Create. It is put
// back to true afterwards, so that a window asked for with false does not change the kind of book
// later forms get.
std::unique_ptr<TRaporForm> Window(bool formulaOne)
{
    core::SetUseFormulaOneBook(formulaOne);
    std::unique_ptr<TRaporForm> form(forms::TBasisVrnForm::Create<TRaporForm>(nullptr, -1, -1));
    core::SetUseFormulaOneBook(true);
    return form;
}

TEST(ReportFrame, BooksKeysLinksAndNumberFormats)
{
    const DecimalSession decimals;
    auto first = Window(true);
    auto second = Window(false);
    // The classic book stops at row 16384. The other window reports 2147483646, one below the
    // largest 32-bit signed integer.
    EXPECT_EQ(first->MaxRow(), 16384);
    EXPECT_EQ(second->MaxRow(), 2147483646);
    EXPECT_TRUE(first->RaporBook().GetIsClassic());
    EXPECT_FALSE(second->RaporBook().GetIsClassic());

    // A link key is sheet, row and column joined by "#". With sheet 2 selected, row 15 and column
    // 3 give "2#15#3", so the same cell on another sheet has a key of its own.
    first->RaporBook().SetNumSheets(2);
    first->RaporBook().SetSheet(2);
    EXPECT_EQ(first->GetLinkKey(15, 3), "2#15#3");
    auto link = std::make_unique<links::TVrnFormLink>();
    link->ModulNo = 4;
    first->StoreLink(15, 3, std::move(link));
    // Storing a second link for the same cell replaces the first: the window takes ownership of
    // both, and LinkAt then finds ModulNo 5, not 4. A cell without a link gives a result that
    // tests false.
    auto later = std::make_unique<links::TVrnFormLink>();
    later->ModulNo = 5;
    first->StoreLink(15, 3, std::move(later));
    ASSERT_TRUE(first->LinkAt(15, 3));
    EXPECT_EQ(first->LinkAt(15, 3)->ModulNo, 5);
    EXPECT_FALSE(first->LinkAt(1, 1));

    // A format passed in is returned unchanged. An empty one is chosen by the kind of data: an
    // amount gets two decimals here, a quantity none. The last argument is the column, and the
    // call also records the kind for it, which is why ColumnKind(3) answers ndstMiktar afterwards.
    EXPECT_EQ(first->GetNumberFormat("#,##0", forms::TQJDType::ndstTutar, 2), "#,##0");
    EXPECT_EQ(second->GetNumberFormat("", forms::TQJDType::ndstTutar, 2), "#,###,0.00");
    EXPECT_EQ(second->GetNumberFormat("", forms::TQJDType::ndstMiktar, 3), "#,###,0");
    EXPECT_EQ(second->ColumnKind(3), forms::TQJDType::ndstMiktar);
}

TEST(ReportFrame, CapsWideColumnsAndLocksDesignCommandsWithoutAnIdentifier)
{
    auto form = Window(true);
    // Four hundred letters need more width than the limit allows, so fitting column 1 to its
    // contents must stop exactly at MaxColumnWidth.
    form->RaporBook().SetTextRC(1, 1, QString(400, QLatin1Char('x')));
    form->VrnSetColWidth(-1, 1, -1, 1, false);
    EXPECT_EQ(form->RaporBook().GetColWidth(1), reports::MaxColumnWidth);
    // ReportUniqueID has not been set at this point, so the design commands and the options menu
    // must be disabled. Once the identifier is set and SetBitti is called again with true,
    // mnOzelSakla opens up and the report counts as finished.
    form->SetBitti(false, false);
    for (const char* name : {"mnOzelSakla", "mnOzelOku", "mnTaslakAyar"})
        EXPECT_FALSE(form->FindAction(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(form->OptionsMenu()->isEnabled());
    form->ReportUniqueID = "CARIFARK";
    form->SetBitti(true, false);
    EXPECT_TRUE(form->FindAction("mnOzelSakla")->isEnabled());
    EXPECT_TRUE(form->Finished());
}

// The free report's menus hold the same commands for rows and for columns in submenus of their own, so that each
// caption says what it acts on.
TEST(ReportFrame, AFreeReportsMenusNestTheirSubmenus)
{
    std::unique_ptr<reports::TBasisRaporForm> form(
        forms::TBasisVrnForm::Create<reports::TBasisRaporForm>(nullptr, -1, -1));
    // Lists the object names of a menu's direct entries in order, with "-" for a separator, so
    // that order and grouping are compared together. The lambda returns a value, which rules out
    // ASSERT_TRUE; a menu that is not found is therefore reported and gives an empty list.
    const auto items = [&](const char* menu) {
        QStringList names;
        const auto* owner = form->findChild<QMenu*>(QString::fromLatin1(menu));
        EXPECT_TRUE(owner) << menu;
        if (owner)
            for (const QAction* action : owner->actions())
                names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        return names;
    };
    // A submenu appears in its parent's list under its own object name. For example, mnTemizle is
    // an entry of mnDuzen and also has a row of its own here.
    const std::pair<const char*, QStringList> menus[] = {
        {"mnDuzen", {"mnKes1", "mnKopyala1", "mnYaptr1", "-", "mnTemizle", "Sil1", "-", "Bul", "Replace"}},
        {"mnTemizle", {"Hepsi1", "Biimler1", "erikler1", "Pano1", "Kesmeyi1"}},
        {"Kesmeyi1", {"SatrKesmesi2", "StunKesmesi2"}},
        {"Sil1", {"Satr3", "Stun3"}},
        {"Satr1", {"Ykseklik1", "EnUygun1", "Gster1", "Sakla1"}},
        {"Stun1", {"Genilk1", "EnUygun2", "Gster2", "Sakla2"}},
        {"mnEkle", {"Satr2", "Stun2", "-", "Kesme1"}},
        {"Kesme1", {"SatrKesmesi1", "StunKesmesi1"}},
    };
    for (const auto& [menu, expected] : menus)
        EXPECT_EQ(items(menu), expected) << menu;
    // Just the first six entries of this menu are compared; what follows them is left open.
    EXPECT_EQ(items("mnBicim").mid(0, 6),
              (QStringList{"YazTipi1", "Hcreler1", "Satr1", "Stun1", "Yaknlatr1", "Freeze"}));
}

// The free report's submenus carry their captions, and a cancelled print says so, in the session's language.
TEST(ReportFrame, AFreeReportsSubmenusAndACancelledPrintSpeakTheSessionsLanguage)
{
    family::RegisterMessageLibrary();
    core::UnloadHelperDLL(core::HelperSlot::Aciklama);
    const auto session = core::TBasisClass::Create(core::TVorelkProgram::npProf);
    struct Case {
        std::uint8_t language;
        QStringList submenus; // mnTemizle, Kesmeyi1, Sil1, Kesme1
        const char* cancelled;
    };
    const Case cases[] = {
        {messages::Turkish, {"Temizle", "Kesmeyi Kaldır", "Sil", "Kesme"}, "İşlem iptal edildi."},
        {messages::English, {"Clear", "Remove Break", "Delete", "Break"}, "Operation canceled."},
    };
    // The form is built anew after each change of language, because the titles are read from a
    // freshly created form. The message of EPrintCanceled is likewise asked for while that
    // language is set.
    for (const Case& test : cases) {
        session->SetVorelk_Dil(test.language);
        std::unique_ptr<reports::TBasisRaporForm> form(
            forms::TBasisVrnForm::Create<reports::TBasisRaporForm>(nullptr, -1, -1));
        QStringList titles;
        for (const char* name : {"mnTemizle", "Kesmeyi1", "Sil1", "Kesme1"}) {
            const auto* menu = form->findChild<QMenu*>(QString::fromLatin1(name));
            // The "&" that marks a menu's shortcut letter is taken out before comparing. A menu
            // that is not found adds an empty title, which keeps the other titles in their places
            // in the list.
            titles << (menu ? menu->title().remove(QLatin1Char('&')) : QString());
        }
        EXPECT_EQ(titles, test.submenus) << int(test.language);
        EXPECT_EQ(reports::EPrintCanceled().Message(), QString::fromUtf8(test.cancelled));
    }
}

} // namespace
