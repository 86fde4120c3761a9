// The program runner: reads the module and program numbers of a menu item's name, finds the usable item of a
// program in a menu tree and fires its click handler, and lists the programs of the desktop's menu.
#pragma once

#include <QMetaType>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QObject;

namespace shell {

// The property of a menu that names its owner when the owner is not its parent.
constexpr const char* MenuOwnerProperty = "ownerName";

// The package number under which the framework lists the distributed-integration programs.
constexpr int ZxbModulNo = 5000;

// The numbers in a name of text, "__", module and "__", program; -1 and -1 when the name has fewer than two
// marks or a part is not a number.
void MenuItemNumbers(const QString& Name, int& ModulNo, int& PrgNo);
int MenuItemModulNo(const QString& Name);
int MenuItemProgramNo(const QString& Name);
// Visible and enabled.
bool MenuItemUsable(const QAction& item);

// A menu item's click handler, kept as the item's event property "OnClick"; it gets the item as sender.
using ClickHandler = std::function<void(QObject* sender)>;
// Assigns the handler and lets a click on the item run it.
void SetOnClick(QAction& item, ClickHandler handler);
// The handler kept under the property name (letter case ignored); empty when none is assigned.
ClickHandler EventHandler(const QObject& Instance, const QString& EventName);
// Calls the event handler kept under the property name (letter case ignored); an unassigned one raises
// " <name> is not implemented ".
void InvokeEventByName(QObject& Instance, const QString& EventName);

// The first usable item of the numbers, depth first over the top-level items of the menu; null when none.
QAction* FindProgramMenuItem(const QMenu& Menu, int ModulNo, int PrgNo);
QAction* FindProgramItem(QAction& Item, int ModulNo, int PrgNo);
// Fires the program's item; a missing item or an exception of its handler is shown to the user, never raised.
void RunProgramMenuItem(const QMenu& Menu, int ModulNo, int PrgNo);

// "name=caption" lines, each ending in a line break, of the usable program items under the given top-level
// items of a menu bar or menu (their actions in order), descending into every group.
QString ActiveProgramLines(const QList<QAction*>& topLevel);

} // namespace shell

Q_DECLARE_METATYPE(shell::ClickHandler)
