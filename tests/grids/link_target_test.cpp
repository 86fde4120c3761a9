// The program list and the link target window: which programs a link can open, the module order, the choice
// by a double click and the link the wizard makes of it.
#include "grids/data_sources.h"
#include "grids/link_target_window.h"
#include "grids/program_list.h"
#include "links/link_factory.h"
#include "shell/module_test_support.h"
#include "shell/workplace_service.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "support/family_fakes.h"

#include <QApplication>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using grids::TModuleEngine;

// Checks which programs a link may open and how the one chosen becomes a link. SetUp logs in and
// puts a lookup library in place whose entries return the text in answer, so the wizard gets a
// record without a lookup window. The tests read TModuleEngine directly, drive the selection
// window by itself, and finally run the wizard with that window open inside it. TearDown undoes
// the setup in reverse order.
class LinkTarget : public shell_test::ModuleFixture {
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        LogIn();
        platform::Library lookups(core::ZubraDBLibrary);
        // Both entries share one reply. The lambda reads answer at the time of the call, so a test
        // may set it after SetUp.
        for (const auto& entry : {core::RCallExtendedEntry, core::RCallEntry})
            lookups.Add(entry,
                        [this](const core::LookupRequest&, QString& result, core::DataGlobalRef) { result = answer; });
        library.emplace(std::move(lookups), core::HelperSlot::ZubraDB);
    }
    void TearDown() override
    {
        // Takes out the selection that the wizard test installs, before the library and the
        // session go. Clearing it also when none was installed keeps the tests independent of
        // their order.
        links::SetLinkTargetSelection(nullptr);
        library.reset();
        ModuleFixture::TearDown();
    }
    static QStringList Pairs(TModuleEngine& engine)
    {
        QStringList pairs;
        // Keeps the engine's row order, so a position in the returned list is also a row number of
        // the engine.
        for (int i = 0; i < engine.Count(); ++i)
            pairs << QStringLiteral("%1/%2").arg(engine.Row(i).ModNo).arg(engine.Row(i).ProgNo);
        return pairs;
    }

    QString answer;
    // Optional, so that it can be created after the login and removed before the base fixture is
    // torn down.
    std::optional<testing_support::ScopedLibrary> library;
};

TEST_F(LinkTarget, ListsTheProgramsALinkCanOpenWithALookup)
{
    // The first flag asks for the log mappings, the second for the link table. With both off the
    // full program list comes back, so adding or removing a program changes the 142 below.
    TModuleEngine every(false, false);
    EXPECT_EQ(every.Count(), 142);
    TModuleEngine linked(false, true);
    const QStringList pairs = Pairs(linked);
    EXPECT_TRUE(pairs.contains(QStringLiteral("1/1")));
    EXPECT_TRUE(pairs.contains(QStringLiteral("4/16")));
    EXPECT_FALSE(pairs.contains(QStringLiteral("4/18"))); // stock movements have no lookup
    // Pairs compare by module first and by program only when the modules are equal, so 4/16 comes
    // before 4/18 and both before 12/1.
    for (int i = 1; i < linked.Count(); ++i)              // in module order, by program within a module
        EXPECT_LE(std::pair(linked.Row(i - 1).ModNo, linked.Row(i - 1).ProgNo),
                  std::pair(linked.Row(i).ModNo, linked.Row(i).ProgNo));
    const auto& stock = linked.Row(static_cast<int>(pairs.indexOf(QStringLiteral("4/16"))));
    EXPECT_EQ(stock.ModInfo(), QStringLiteral("4-") + stock.ModName);
    EXPECT_FALSE(stock.ModName.isEmpty());
    EXPECT_FALSE(stock.ProgName.isEmpty());

    // With the log mappings, a row needs a mapping and, with the link table, a lookup as well.
    data::TXQuery mapping;
    // Emptied first, so that just the two rows inserted below count. One of them has a lookup and
    // the other has none, which separates the two flags: 4/18 is listed by the mapping alone and
    // drops out when a lookup is needed as well.
    mapping.Execute(QStringLiteral("DELETE FROM VORELKLOG_MAPPING"));
    mapping.Execute(QStringLiteral("INSERT INTO VORELKLOG_MAPPING (MODUL_NO, PROGRAM_NO) VALUES (4, 16)"));
    mapping.Execute(QStringLiteral("INSERT INTO VORELKLOG_MAPPING (MODUL_NO, PROGRAM_NO) VALUES (4, 18)"));
    TModuleEngine logged(true, false);
    EXPECT_EQ(Pairs(logged), (QStringList{"4/16", "4/18"}));
    TModuleEngine both(true, true);
    EXPECT_EQ(Pairs(both), (QStringList{"4/16"}));

    // Column names are matched with their letter case: "kayit" ticks nothing, so CheckControl
    // stays false, while "Kayit" ticks that column down to the last row and leaves Silme alone.
    linked.SelectCol(true, QStringLiteral("kayit"));
    EXPECT_FALSE(linked.CheckControl());
    linked.SelectCol(true, QStringLiteral("Kayit"));
    EXPECT_TRUE(linked.CheckControl());
    EXPECT_TRUE(linked.Row(linked.Count() - 1).Kayit);
    EXPECT_FALSE(linked.Row(0).Silme);
    // Clears the ticks of the column first, so that the Operasyon tick seen next comes from
    // SelectRow.
    linked.SelectAll(false);
    linked.SelectRow(true, 1);
    EXPECT_TRUE(linked.Row(1).Operasyon);
}

TEST_F(LinkTarget, SortsModulesByNumberAndChoosesTheFocusedRecordsProgram)
{
    std::unique_ptr<grids::TfrmLinkFormSelection> window(
        forms::TBasisVrnForm::Create<grids::TfrmLinkFormSelection>(nullptr, -1, -1));
    auto& view = window->Grid().Grid();
    view.Model().SetSort(0, Qt::AscendingOrder);
    // Holds record numbers in the order shown, and a record number is also a row number in
    // Programs(), whatever the sorting.
    const auto order = view.Model().FilteredRecords();
    std::vector<int> modules;
    for (const int record : order)
        modules.push_back(window->Programs().Row(record).ModNo);
    EXPECT_TRUE(std::is_sorted(modules.begin(), modules.end()));
    // Tells sorting by number from sorting by text: as texts, "12" would come before "4".
    EXPECT_LT(std::find(modules.begin(), modules.end(), 4) - modules.begin(),
              std::find(modules.begin(), modules.end(), 12) - modules.begin());

    // The find panel narrows the list without regard to letter case.
    view.FindEdit().setText(window->Programs().Row(order.back()).ProgName.toUpper());
    EXPECT_FALSE(view.Model().FilteredRecords().empty());
    // Brings the full list back, so that the stock record can be focused below.
    view.FindEdit().clear();

    // Sorted descending, the focused record still names its own program.
    view.Model().SetSort(0, Qt::DescendingOrder);
    int stock = -1;
    for (int i = 0; i < window->Programs().Count(); ++i)
        if (window->Programs().Row(i).ModNo == 4 && window->Programs().Row(i).ProgNo == 16)
            stock = i;
    // A -1 means that program 4/16 was not found, and there would be no record to focus.
    ASSERT_GE(stock, 0);
    // Takes the record number, not the position on the screen, so the descending order must not
    // lead to another program.
    view.FocusCell(stock, 0);
    window->ChooseFocused();
    EXPECT_EQ(window->Result().ActionType, links::TVrnLinkAction::ActStsabit);
    EXPECT_EQ(window->Result().LinkDesc, window->Programs().Row(stock).ProgName);
}

TEST_F(LinkTarget, TheWizardMakesTheLinkOfTheChosenProgramAndRecord)
{
    shell::InstallLinkTargetSelection();
    // The part before the semicolon is the code: "S1" becomes the control's value and starts the
    // link's description.
    answer = QStringLiteral("S1;Stok 1");
    // Values other than -1, so that the -1 read while the window is open is a real change and not
    // the starting state.
    core::CurrentSession()->SetVorelk_Modul(24);
    core::CurrentSession()->SetVorelk_Program(3);
    QString chosenName;
    // The wizard does not return until its window has closed, so the choice is queued beforehand
    // and runs from the event loop while the window is open.
    QTimer::singleShot(0, [&] {
        // The test has no pointer to the wizard's window and finds it among the application's
        // visible top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<grids::TfrmLinkFormSelection*>(top); window && window->isVisible()) {
                EXPECT_EQ(core::CurrentSession()->Vorelk_Modul(), -1);
                EXPECT_EQ(core::CurrentSession()->Vorelk_Program(), -1);
                for (int i = 0; i < window->Programs().Count(); ++i)
                    if (window->Programs().Row(i).ModNo == 4 && window->Programs().Row(i).ProgNo == 16) {
                        window->Grid().Grid().FocusCell(i, 1);
                        chosenName = window->Programs().Row(i).ProgName;
                    }
                window->ChooseFocused();
            }
    });
    const auto link = links::TVrnFormlinkFactory::ShowLinkWizard();
    // Must stop on failure, because the checks below read control 0.
    ASSERT_EQ(link->Count(), 1);
    EXPECT_EQ(link->GetLinkControl(0).CtrlName, QStringLiteral("STOK_KODUDB"));
    EXPECT_EQ(link->GetLinkControl(0).CtrlValue, QStringLiteral("S1"));
    EXPECT_EQ(link->Description, QStringLiteral("S1 - ") + chosenName);
    EXPECT_EQ(link->ModulNo, 4);

    // Closing the window without a choice leaves the caller's choice as it was.
    links::TVrnLinkInfo info{links::TVrnLinkAction::ActSatFat, QStringLiteral("önceki")};
    // Queued before the call for the same reason as above, but this time the window is closed with
    // nothing chosen.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<grids::TfrmLinkFormSelection*>(top) && top->isVisible())
                top->close();
    });
    grids::ShowLinkTargetSelection(info);
    EXPECT_EQ(info.ActionType, links::TVrnLinkAction::ActSatFat);
    EXPECT_EQ(info.LinkDesc, QStringLiteral("önceki"));
}

} // namespace
