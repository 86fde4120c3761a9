#include "forms/form_keys.h"

#include "core/text_helpers.h"
#include "forms/control_session.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/control_value.h"
#include "platform/ui/typed_character.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace forms {

namespace {

const QString QrCodeForm = QStringLiteral("FrmKarekodBarkod");
const QString ReportWindowClass = QStringLiteral("TRaporForm");
constexpr int PaddedWidth = 5;

enum class Modifiers { CtrlAlt, ShiftCtrl, Alt, Ctrl, None, Other };

// The first group whose keys are all held decides, even when it lists no action for the key.
Modifiers Group(Qt::KeyboardModifiers held)
{
    const bool ctrl = held & Qt::ControlModifier;
    const bool alt = held & Qt::AltModifier;
    const bool shift = held & Qt::ShiftModifier;
    if (ctrl && alt)
        return Modifiers::CtrlAlt;
    if (shift && ctrl)
        return Modifiers::ShiftCtrl;
    if (alt)
        return Modifiers::Alt;
    if (ctrl)
        return Modifiers::Ctrl;
    if (!shift)
        return Modifiers::None;
    return Modifiers::Other;
}

bool IsDigitKey(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsMemo(const QWidget* control)
{
    return qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QTextEdit*>(control);
}

// Pads the active control's text on the left with zeros; a control without text stays as it is.
void PadActiveControl()
{
    QWidget* control = QApplication::focusWidget();
    if (!control || !platform::ui::CanWriteProperty(*control, QStringLiteral("Text")))
        return;
    try {
        const QString text = platform::ui::ReadProperty(*control, QStringLiteral("Text")).ToString();
        platform::ui::WriteProperty(*control, QStringLiteral("Text"),
                                    core::KarakterDoldur(text, PaddedWidth, QLatin1Char('0')));
    } catch (...) {
        // Padding is a convenience; a control that refuses the text keeps its own.
    }
}

// The table of keys; true when the key is consumed.
bool KeyAction(QWidget& form, QKeyEvent& event, FormKeyActions& actions)
{
    const int key = event.key();
    QWidget* active = QApplication::focusWidget();
    switch (Group(event.modifiers())) {
    case Modifiers::CtrlAlt:
        if (key == Qt::Key_M)
            actions.DesktopShortcut(0, 0);
        return false;
    case Modifiers::ShiftCtrl: return false; // F12 is handled before the table
    case Modifiers::Alt:
        if (IsDigitKey(key))
            actions.DesktopShortcut(2, key);
        return false;
    case Modifiers::Ctrl:
        if (key == Qt::Key_K) {
            if (actions.HasDataModule())
                actions.OpenMasterCard(platform::ui::GetActiveControlText());
            return true;
        }
        if (IsEnter(key)) {
            PadActiveControl();
            return false;
        }
        if (IsDigitKey(key)) {
            if (actions.HasCustomLookups())
                actions.CustomLookup(form, key);
            return false;
        }
        if (key == Qt::Key_G) {
            actions.SelectGridComponent(form);
            return true;
        }
        if (key == Qt::Key_J) {
            if (active && active->parentWidget() && actions.CodeGeneratorAllowed())
                actions.OpenCodeGenerator(form);
            return true;
        }
        if (key == Qt::Key_F2) {
            if (active && active->parentWidget())
                actions.TriggerSpeedButton(form);
            return false;
        }
        if (key == Qt::Key_F4 && actions.IsDesktopChild(form)) {
            form.close();
            return true;
        }
        if (key == Qt::Key_F6 && actions.IsDesktopChild(form)) {
            actions.ActivateNextChild(form);
            return true;
        }
        return false;
    case Modifiers::None:
        if (IsEnter(key)) {
            if (CurrentControlSession().EnterSupport() && active && !IsMemo(active)) {
                platform::ui::FocusNextControl(*active);
                return true;
            }
            // Enter presses the focused button, as Space does, on a form that is no dialog too.
            if (auto* button = qobject_cast<QPushButton*>(active); button && button->isEnabled() && !button->menu()) {
                button->animateClick();
                return true;
            }
            return false;
        }
        if (key == Qt::Key_Escape) {
            if (actions.IsMainForm(form))
                return false;
            auto* combo = qobject_cast<QComboBox*>(active);
            if (combo && combo->view() && combo->view()->isVisible())
                combo->hidePopup();
            else
                form.close();
            return true;
        }
        if (key == Qt::Key_F4)
            actions.FunctionKeyF4();
        return false;
    case Modifiers::Other: return false;
    }
    return false;
}

} // namespace

bool FormKeyDown(QWidget& form, const QString& className, QKeyEvent& event, FormKeyActions& actions)
{
    if (form.objectName() == QrCodeForm)
        return false;
    const Qt::KeyboardModifiers held = event.modifiers();
    if (event.key() == Qt::Key_F12 && Group(held) == Modifiers::ShiftCtrl && actions.HasDataModule() &&
        actions.WriteControlsTestFile(form))
        return true;
    const bool consumed = KeyAction(form, event, actions);
    if (actions.HasDataModule())
        actions.DataModuleKeyDown(form, event);
    const ControlSession& session = CurrentControlSession();
    // Holding Ctrl and Shift is not yet a key: the host hears of the key that comes with them.
    const bool modifierKey = event.key() == Qt::Key_Control || event.key() == Qt::Key_Shift ||
                             event.key() == Qt::Key_Alt || event.key() == Qt::Key_Meta;
    if ((held & Qt::ControlModifier) && (held & Qt::ShiftModifier) && !(held & Qt::AltModifier) && !modifierKey &&
        !session.CommandLineSwitch(QStringLiteral("CREATETESTFILE")) && session.Exists() &&
        className != ReportWindowClass)
        actions.CtrlShiftKey();
    return consumed;
}

bool FormKeyPress(const QKeyEvent& event)
{
    const ControlSession& session = CurrentControlSession();
    return platform::ui::TypedCharacter(event) == QChar(platform::ui::EnterChar) && session.Exists() &&
           !session.MessageBeep() &&
           session.ProgramSwitch(QStringLiteral("GENEL"), QStringLiteral("ENTER_UYARI_SESI_KAPANSIN"));
}

void ClipboardAction(QWidget& form, int kind)
{
    QWidget* active = form.focusWidget();
    if (!active)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(active)) {
        switch (kind) {
        case 0: edit->selectAll(), edit->cut(); break;
        case 1: edit->selectAll(), edit->copy(); break;
        case 2: edit->paste(); break;
        case 3: edit->undo(); break;
        default: break;
        }
        return;
    }
    static const char* const Commands[] = {"cut", "copy", "paste", "undo"};
    if (kind < 0 || kind >= 4)
        return;
    if (kind <= 1)
        QMetaObject::invokeMethod(active, "selectAll");
    QMetaObject::invokeMethod(active, Commands[kind]);
}

} // namespace forms
