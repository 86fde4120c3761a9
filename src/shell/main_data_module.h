// TPalsoMainFrm: the module's main data module: the framework's form data module with the menu of all programs,
// which its creation fits to the user's rights and the company's settings, and the redenomination question.
#pragma once

#include "forms/basis_form.h"
#include "forms/form_data_module.h"
#include "transfer/base/module_menu.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <memory>

namespace automation {
class IWorkPlaceService;
}

class QAction;

namespace erp {
class VrnPrgParams;
}

namespace shell {

class TPalsoMainFrm : public forms::TBasGFrmDM, public transfer::ModuleMenu {
    Q_OBJECT
    // The host's desktop builds its menu bar from it.
    Q_PROPERTY(QMenu* ZubraMenu READ ZubraMenu CONSTANT)
public:
    // Builds the menu and runs the start rules; session and database errors of the rules reach the caller.
    explicit TPalsoMainFrm(int module, bool createForOnlyGetMenu = false);
    ~TPalsoMainFrm() override;

    // The main menu: its actions are the top-level items, each with its sub-menu.
    QMenu* ZubraMenu() const { return zubraMenu_.get(); }
    // A menu item (or group) by name; null when there is none.
    QAction* Item(const QString& name) const;
    // The item of a program number of this module.
    QAction* ProgramItem(int program) const;
    erp::VrnPrgParams* PzvParams() const { return FPzvParams.get(); }

    // Opening the Kayıt group: a serial-tracking company's item 4 carries message 662.
    void Kayit_MiClick();

    // The forms' way to the menu: enabling gives back no more than the start rules left enabled, so the user's
    // rights and a missing window still hold.
    void SetItemEnabled(const QString& item, bool enabled) override;

private:
    void BuildMenu();
    void FormCreate();
    void ApplyRights();
    void AskRedenomination();
    void SetVisible(std::initializer_list<int> programs, bool visible);

    std::unique_ptr<QMenu> zubraMenu_;
    std::unique_ptr<erp::VrnPrgParams> FPzvParams;
    // Whether each standard transfer item was enabled when the start rules ended.
    QHash<QString, bool> enabledAtStart_;
    // The work-place service before this module's and this module's own: the module's code goes with it, so the
    // service it installed does not outlive it.
    std::shared_ptr<automation::IWorkPlaceService> previousWorkPlace_;
    std::shared_ptr<automation::IWorkPlaceService> ownWorkPlace_;
};

// The module-wide reference: the main data module that an export created or reused last; null after
// ModulKapat. It is also the forms' module menu (transfer::CurrentModuleMenu).
TPalsoMainFrm* PalsoMainFrm();
void SetPalsoMainFrm(TPalsoMainFrm* module);

} // namespace shell
