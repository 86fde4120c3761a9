/*
 * Finds a program in a menu tree by the module and program numbers written in item names, and
 * fires the handler stored on the item found. SetOnClick keeps the handler in a dynamic property,
 * and both a user's click and RunProgramMenuItem reach it through InvokeEventByName.
 * RunProgramMenuItem puts the search before that call and turns a missing item or a thrown
 * exception into a message. ActiveProgramLines walks the same kind of tree to list the usable
 * programs.
 */
#include "shell/program_runner.h"

#include "core/debug_log.h"
#include "core/messages.h"
#include "platform/exceptions.h"
#include "platform/text_format.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

namespace shell {

namespace {

const QString Marks = QStringLiteral("__");
const char* const OnClickProperty = "OnClick";

// The optional keeps the number 0 apart from text that is no number.
std::optional<int> Number(const QString& text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

constexpr core::Message NotOnTheMenu{core::Module::Palso, 1912};

void ShowNotFound(const QMenu& menu, int modulNo, int prgNo)
{
    // A menu without a parent widget names the data module that owns it. Which menu item was looked for is for the
    // log; the user is told what it means.
    const QString owner = menu.parent() ? menu.parent()->objectName() : menu.property(MenuOwnerProperty).toString();
    core::WriteDebuggerLine(
        platform::Format(QStringLiteral("%s.%s üzerinde  __%s__%s isimli MenuItem Bulunamadı ."),
                         {owner, menu.objectName(), QString::number(modulNo), QString::number(prgNo)}));
    core::ShowVorelkMesaj(platform::Format(core::MesajGetir(NotOnTheMenu), {QString::number(prgNo)}),
                          core::MessageKind::Error);
}

void AddActiveLines(const QAction& item, QString& lines)
{
    // An item with a submenu gets no line of its own, and whether it is visible or enabled is not
    // asked before descending.
    if (const QMenu* sub = item.menu()) {
        for (const QAction* child : sub->actions())
            AddActiveLines(*child, lines);
        return;
    }
    int modulNo = -1;
    int prgNo = -1;
    MenuItemNumbers(item.objectName(), modulNo, prgNo);
    // CariPalso__24__2 with the caption &Cari Palso gives the line CariPalso__24__2=&Cari Palso;
    // the accelerator mark stays in.
    if (modulNo != -1 && MenuItemUsable(item))
        lines += item.objectName() + QLatin1Char('=') + item.text() + QLatin1Char('\n');
}

} // namespace

void MenuItemNumbers(const QString& Name, int& ModulNo, int& PrgNo)
{
    // Set first, so that each early return leaves both at -1; the two numbers are accepted
    // together or not at all.
    ModulNo = -1;
    PrgNo = -1;
    const auto first = Name.indexOf(Marks);
    if (first < 0)
        return;
    const auto second = Name.indexOf(Marks, first + 2);
    if (second < 0)
        return;
    // In CariPalso__24__2 the marks stand at 9 and 13, so the module is the two characters from
    // 11.
    const auto modul = Number(Name.mid(first + 2, second - first - 2));
    // Read after the last underscore, not after the second mark, so text between them is passed
    // over: A__24__x_7 gives 24 and 7.
    const auto program = Number(Name.mid(Name.lastIndexOf(QLatin1Char('_')) + 1));
    if (!modul || !program)
        return;
    ModulNo = *modul;
    PrgNo = *program;
}

int MenuItemModulNo(const QString& Name)
{
    int modulNo = -1;
    int prgNo = -1;
    MenuItemNumbers(Name, modulNo, prgNo);
    return modulNo;
}

int MenuItemProgramNo(const QString& Name)
{
    int modulNo = -1;
    int prgNo = -1;
    MenuItemNumbers(Name, modulNo, prgNo);
    return prgNo;
}

bool MenuItemUsable(const QAction& item)
{
    return item.isVisible() && item.isEnabled();
}

// Meant to be called once per item: each call replaces the stored handler but adds another
// connection.
void SetOnClick(QAction& item, ClickHandler handler)
{
    item.setProperty(OnClickProperty, QVariant::fromValue(handler));
    // The handler is looked up at click time, so a later change of the property takes effect. The
    // item is also the connection's context, so the captured reference is not used after the item
    // is gone.
    QObject::connect(&item, &QAction::triggered, &item, [&item] { InvokeEventByName(item, QLatin1String("OnClick")); });
}

ClickHandler EventHandler(const QObject& Instance, const QString& EventName)
{
    ClickHandler handler;
    // Qt matches property names by exact case, hence the walk over the names. If several differ
    // only in case, the last one listed wins.
    for (const QByteArray& name : Instance.dynamicPropertyNames())
        if (QString::fromLatin1(name).compare(EventName, Qt::CaseInsensitive) == 0)
            handler = Instance.property(name.constData()).value<ClickHandler>();
    return handler;
}

void InvokeEventByName(QObject& Instance, const QString& EventName)
{
    // The local copy keeps the callable alive even if the handler replaces the property while it
    // runs.
    const ClickHandler handler = EventHandler(Instance, EventName);
    if (!handler)
        throw platform::Exception(platform::Format(QStringLiteral(" %s is not implemented "), {EventName}));
    handler(&Instance);
}

QAction* FindProgramItem(QAction& Item, int ModulNo, int PrgNo)
{
    int modulNo = -1;
    int prgNo = -1;
    MenuItemNumbers(Item.objectName(), modulNo, prgNo);
    // An unusable match does not end the search: its children and later siblings may still hold a
    // usable item of the same numbers.
    if (modulNo == ModulNo && prgNo == PrgNo && MenuItemUsable(Item))
        return &Item;
    if (const QMenu* sub = Item.menu())
        for (QAction* child : sub->actions())
            if (QAction* found = FindProgramItem(*child, ModulNo, PrgNo))
                return found;
    return nullptr;
}

QAction* FindProgramMenuItem(const QMenu& Menu, int ModulNo, int PrgNo)
{
    for (QAction* item : Menu.actions())
        if (QAction* found = FindProgramItem(*item, ModulNo, PrgNo))
            return found;
    return nullptr;
}

void RunProgramMenuItem(const QMenu& Menu, int ModulNo, int PrgNo)
{
    QAction* item = FindProgramMenuItem(Menu, ModulNo, PrgNo);
    if (!item) {
        ShowNotFound(Menu, ModulNo, PrgNo);
        return;
    }
    try {
        // Looked up as the form files spell it; the lookup ignores letter case.
        InvokeEventByName(*item, QStringLiteral("OnCliCk"));
    } catch (const platform::EAbort&) {
        // The silent abort ends the program's start quietly.
    } catch (const platform::Exception& error) {
        core::ShowVorelkMesaj(error.Message(), core::MessageKind::Warning);
    } catch (const std::exception& error) {
        core::ShowVorelkMesaj(QString::fromUtf8(error.what()), core::MessageKind::Warning);
    }
}

QString ActiveProgramLines(const QList<QAction*>& topLevel)
{
    QString lines;
    for (const QAction* item : topLevel)
        if (item)
            AddActiveLines(*item, lines);
    return lines;
}

} // namespace shell
