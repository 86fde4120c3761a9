// The form data module's main menu ZubraMenu: the family's items that every module's menu starts with, and the
// ZXB menu of the distributed-integration programs that the user may run in this module.
#pragma once

#include <QString>
#include <functional>

class QMenu;
class QMenuBar;

namespace core {
class TZXBPrgObj;
}

namespace forms {

// The menu with its items named as the design names them; captions lose their "&" (as translation leaves
// them). The ZXB menu "nmZXB_Mi" starts hidden. The caller owns the menu.
QMenuBar* BuildZubraMenu();

// Whether the user may view a program of the package (package number, program number).
using ViewRight = std::function<bool(int package, int program)>;
// Fills the ZXB menu with the screens of the package for `module` (or for every module) that the user may
// view, grouped by their group names; shows the menu when there is at least one. Choosing an item opens that
// program through the profile library.
void BuildZXBMenu(QMenu& zxbMenu, const core::TZXBPrgObj& programs, int module, const ViewRight& mayView);

} // namespace forms
