/*
 * Holds one non-owning pointer to the current menu and switches a fixed list of its items on or
 * off; the pointer must be reset before the menu is destroyed.
 */
#include "transfer/base/module_menu.h"

namespace transfer {

namespace {

ModuleMenu* currentMenu = nullptr;

constexpr const char* StandardItems[] = {"mnLojSatis", "mnFinans", "mnMuhasebe", "retim1", "SabitKaytKontrol1__24__12"};

} // namespace

ModuleMenu* CurrentModuleMenu()
{
    return currentMenu;
}

void SetCurrentModuleMenu(ModuleMenu* menu)
{
    currentMenu = menu;
}

std::span<const char* const> StandardTransferItems()
{
    return StandardItems;
}

void ApplyCompanySpecificTransfer(bool on)
{
    if (!currentMenu)
        return;
    for (const char* item : StandardItems)
        currentMenu->SetItemEnabled(QLatin1String(item), !on);
}

} // namespace transfer
