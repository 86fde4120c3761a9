// The module's menu as the forms below the shell reach it: the main data module fills it in while it lives,
// and the standard transfer groups that a company-specific transfer takes the place of.
#pragma once

#include <QString>
#include <span>

namespace transfer {

class ModuleMenu {
public:
    virtual ~ModuleMenu() = default;
    // Enables or disables a menu item or group by its item name. Enabling leaves an item disabled that the
    // user's rights disabled when the module started.
    virtual void SetItemEnabled(const QString& item, bool enabled) = 0;
};

// The module-wide menu, or none while no main data module lives.
ModuleMenu* CurrentModuleMenu();
// The main data module sets itself at its start and clears the reference when the module closes.
void SetCurrentModuleMenu(ModuleMenu* menu);

// The item names of the groups and the item that a company-specific transfer disables: Lojistik / Satış,
// Finans, Muhasebe, Üretim and Sabit Kayıt Kontrolü.
std::span<const char* const> StandardTransferItems();

// Enables the standard transfer items (within the rights) or, while a company-specific transfer is on,
// disables them; nothing while no menu is set.
void ApplyCompanySpecificTransfer(bool on);

} // namespace transfer
