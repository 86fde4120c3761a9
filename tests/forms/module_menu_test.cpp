// The form data module's main menu: the family's items without accelerators, and the ZXB menu of the package's
// screens that the user may view, grouped, each opening its program through the profile library.
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/session_lists.h"
#include "forms/module_menu.h"
#include "platform/library.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <memory>

using namespace forms;

namespace {

// Builds one program record for the menu tests. The texts go through fromUtf8 because the Turkish
// letters stand in plain char literals. The kind defaults to a screen, so a test names it just for
// a record that the menu should leave out.
core::TZXBProgramlari Program(int module, int number, const char* group, const char* code, const char* title,
                              core::TZXBNesneTipi kind = core::TZXBNesneTipi::nntEkran)
{
    core::TZXBProgramlari program;
    program.ModulNo = module;
    program.ProgNo = number;
    program.GrupAdi = QString::fromUtf8(group);
    program.NesneTipi = kind;
    program.NesneKod = QString::fromUtf8(code);
    program.Baslik = QString::fromUtf8(title);
    return program;
}

TEST(ModuleMenu, NamesTheFamilysItemsWithoutAcceleratorsAndHidesTheZXBMenu)
{
    // The unique_ptr owns the whole menu bar. The menus found below are its children, so their
    // pointers hold no longer than the bar does.
    const std::unique_ptr<QMenuBar> menu(BuildZubraMenu());
    const auto* exit = menu->findChild<QMenu*>(QStringLiteral("Dosya_Mi"));
    ASSERT_NE(exit, nullptr);
    const auto actions = exit->actions();
    // An ASSERT, since the next two lines index into the list and a shorter one would be read past
    // its end.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[1]->isSeparator());
    // The comparison is exact, so an ampersand left in as an accelerator mark would fail here.
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Çıkış"));
    EXPECT_EQ(menu->findChild<QMenu*>(QStringLiteral("mnMakrolar"))->actions().size(), 13);
    EXPECT_FALSE(menu->findChild<QMenu*>(QStringLiteral("nmZXB_Mi"))->menuAction()->isVisible());
}

TEST(ModuleMenu, TheZXBMenuGroupsTheScreensTheUserMayViewAndOpensThem)
{
    // 5000 is the package number. It comes back in the item names below and as the first argument
    // of the permission callback.
    core::TZXBPrgObj programs(5000);
    programs.Add(Program(24, 1, "Satış", "K1", "Fatura"));
    // Has neither a group nor a title: it lands beside the group menu instead of in it, and shows
    // its code K2 as text.
    programs.Add(Program(24, 2, "", "K2", ""));
    // Module -1 is accepted although the menu is built for module 24. The blanks around the group
    // name are trimmed, so K3 joins the same menu as K1 instead of opening a second one.
    programs.Add(Program(-1, 3, " Satış ", "K3", "İrsaliye"));
    // K4, K5 and K6 must stay out for one reason each: the wrong kind, another module's number,
    // and a refusal by the permission callback.
    programs.Add(Program(24, 4, "Satış", "K4", "Rehber", core::TZXBNesneTipi::nntRehber));
    programs.Add(Program(7, 5, "Satış", "K5", "Başka modül"));
    programs.Add(Program(24, 6, "Satış", "K6", "Yetkisiz"));
    const std::unique_ptr<QMenuBar> bar(BuildZubraMenu());
    QMenu& zxb = *bar->findChild<QMenu*>(QStringLiteral("nmZXB_Mi"));
    BuildZXBMenu(zxb, programs, 24, [](int package, int program) { return package == 5000 && program != 6; });

    EXPECT_TRUE(zxb.menuAction()->isVisible());
    const auto top = zxb.actions();
    // Of six records three remain: K1 and K3 share the Satış menu and K2 stands alone, which makes
    // two entries at the top.
    ASSERT_EQ(top.size(), 2);
    ASSERT_NE(top[0]->menu(), nullptr);
    EXPECT_EQ(top[0]->text(), QStringLiteral("Satış"));
    QStringList sales;
    for (const QAction* item : top[0]->menu()->actions())
        sales << item->objectName() + QLatin1Char('=') + item->text();
    // The object name joins the package and program numbers, so program 3 of package 5000 is
    // ZXB__5000__3.
    EXPECT_EQ(sales, (QStringList{QStringLiteral("ZXB__5000__1=Fatura"), QStringLiteral("ZXB__5000__3=İrsaliye")}));
    EXPECT_EQ(top[1]->objectName(), QStringLiteral("ZXB__5000__2"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("K2"));

    // Choosing an item hands its record to the profile library.
    int opened = 0;
    platform::Library library(core::ZubraDBLibrary);
    library.Add(core::ZXBNesneCagirEntry, ([&opened](core::DataGlobalRef, const core::TZXBProgramlari& program,
                                                     std::int32_t mode) { opened = program.ProgNo * 10 + mode; }));
    platform::RegisterLibrary(std::move(library));
    // Unloading the slot after registering makes the trigger below work with the library just
    // registered, not with one loaded before.
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
    top[1]->trigger();
    // Program 2 opened in mode 0 gives 2 * 10 + 0 = 20. A wrong record or another mode would
    // change the number.
    EXPECT_EQ(opened, 20);
    // The registered function holds a reference to the local counter, so it has to be gone before
    // the test returns.
    platform::UnregisterLibrary(core::ZubraDBLibrary);
    core::UnloadHelperDLL(core::HelperSlot::ZubraDB);
}

TEST(ModuleMenu, NoScreenLeavesTheZXBMenuHidden)
{
    core::TZXBPrgObj programs(5000);
    programs.Add(Program(24, 1, "Satış", "K1", "Fatura"));
    const std::unique_ptr<QMenuBar> bar(BuildZubraMenu());
    QMenu& zxb = *bar->findChild<QMenu*>(QStringLiteral("nmZXB_Mi"));
    // The record would pass by module and kind, so the refusal alone keeps the menu empty and
    // hidden.
    BuildZXBMenu(zxb, programs, 24, [](int, int) { return false; });
    EXPECT_FALSE(zxb.menuAction()->isVisible());
    EXPECT_TRUE(zxb.actions().isEmpty());
}

} // namespace
