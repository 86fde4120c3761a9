/*
 * Finds components of a form by name, hangs an extra menu on the form and plays JSON link data
 * into its controls. The name lookups share OwnedComponent, which ApplyLinkData uses again to step
 * through dotted names. The extra menu is held in customMenu_, while popupMenu_ is what a right
 * click opens; both may be the same object, so they must be kept in step. Link data is applied
 * much as a user would enter it: focus the control, write the value, move on.
 */
#include "forms/data_bridge.h"

#include "data/query_component.h"
#include "forms/basis_form.h"
#include "forms/component_wrappers.h"
#include "forms/form_session.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/typed_character.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QRegularExpression>

namespace forms {

namespace {

constexpr core::Message CustomMenuCaption{Module::Vorelk, 16};
const QString CustomMenuName = QStringLiteral("pmCustomPerForm");
const QString CustomItemName = QStringLiteral("mnKullaniciIslemleri");
const QString ImportStopped = QStringLiteral("Ekran Tarafında Hata Alındı");
// The control whose value is its code, whatever property the link names.
const QString CodeStructureClass = QStringLiteral("TDBESNEKYAP");

// Searches the whole subtree by Qt object name first and only then compares the queries, so an
// object name wins over a query of the same name. Null means that neither search matched.
QObject* OwnedComponent(QObject& owner, const QString& name)
{
    if (QObject* found = owner.findChild<QObject*>(name, Qt::FindChildrenRecursively))
        return found;
    // A query goes by its Name.
    for (data::TXQueryComponent* query : owner.findChildren<data::TXQueryComponent*>())
        if (data::ComponentName(*query) == name)
            return query;
    return nullptr;
}

} // namespace

platform::Variant TBasisVrnForm::GetFormValue(int kind) const
{
    switch (kind) {
    case FormValueCaption: return windowTitle();
    case FormValueSupportsCustomMenu: return SupportCustomMenu();
    case FormValueReserved: return false;
    default: return platform::Variant();
    }
}

// The form itself goes by its class name, and FindComponentByName accepts that same name, so the
// name given here leads back to the form.
QString TBasisVrnForm::GetComponentName(const QObject& component) const
{
    if (&component == this)
        return ClassName();
    return data::ComponentName(component);
}

// Text is tried when Caption is blank, and a property that cannot be read counts as empty.
// Ampersands are dropped and the class is appended: the caption &Save on a TButton gives
// Save(TButton).
QString TBasisVrnForm::GetComponentCaption(const QObject& component) const
{
    const auto read = [&](const char* name) {
        try {
            return platform::ui::ReadProperty(component, QLatin1String(name)).ToString();
        } catch (...) {
            return QString();
        }
    };
    QString text = read("Caption");
    if (text.trimmed().isEmpty())
        text = read("Text");
    if (text.isEmpty())
        return QString();
    return text.remove(QLatin1Char('&')) + QLatin1Char('(') + platform::ui::ControlClassName(component) +
           QLatin1Char(')');
}

QObject* TBasisVrnForm::FindComponentByName(const QString& name)
{
    if (name == ClassName())
        return this;
    return name.isEmpty() ? nullptr : OwnedComponent(*this, name);
}

std::shared_ptr<platform::DispatchObject> TBasisVrnForm::GetComponentDispatchByName(QObject& component,
                                                                                    const QString& name)
{
    if (name == GetComponentName(component))
        return forms::GetComponentDispatch(component);
    QObject* owned = OwnedComponent(component, name);
    return owned ? forms::GetComponentDispatch(*owned) : nullptr;
}

bool TBasisVrnForm::InheritsFromByName(const QObject& component, const QString& className) const
{
    return platform::ui::InheritsFromClassName(component, className);
}

void TBasisVrnForm::SetCustomMenu(bool noAttach, const QString& lines)
{
    if (!SupportCustomMenu())
        return;
    // The old menu goes before the lines are read, so a call with blank lines just removes it.
    RemoveCustomMenu();
    QStringList entries = lines.trimmed().split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    if (entries.isEmpty())
        return;
    customMenu_ = new QMenu(this);
    customMenu_->setObjectName(CustomMenuName);
    QMenu* item = customMenu_->addMenu(CurrentFormSession().Text(CustomMenuCaption));
    item->setObjectName(CustomItemName);
    for (const QString& entry : entries) {
        // A line is split at its first equals sign: run=A=B gives an action named run with the
        // text A=B. Without the sign the whole line is the name and the text is empty.
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        QAction* action = item->addAction(equals < 0 ? QString() : entry.mid(equals + 1));
        action->setObjectName(equals < 0 ? entry : entry.left(equals));
    }
    if (noAttach)
        return;
    if (popupMenu_) {
        popupMenu_->addMenu(item);
        return;
    }
    popupMenu_ = customMenu_;
}

void TBasisVrnForm::RemoveCustomMenu()
{
    if (!SupportCustomMenu())
        return;
    // An attached submenu still belongs to customMenu_, because addMenu takes no ownership. It is
    // therefore unhooked from the popup before the delete below, and a popupMenu_ that is the
    // custom menu itself is cleared so that contextMenuEvent cannot open a deleted menu.
    if (popupMenu_ && popupMenu_ != customMenu_)
        for (QAction* action : popupMenu_->actions())
            if (action->menu() && action->menu()->objectName() == CustomItemName)
                popupMenu_->removeAction(action);
    if (popupMenu_ == customMenu_)
        popupMenu_ = nullptr;
    delete customMenu_.data();
}

void TBasisVrnForm::contextMenuEvent(QContextMenuEvent* event)
{
    if (!popupMenu_) {
        QWidget::contextMenuEvent(event);
        return;
    }
    popupMenu_->exec(event->globalPos());
}

void TBasisVrnForm::ApplyLinkData(const QString& text, bool stopAtEmpty)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw platform::Exception(error.errorString());
    raise();
    activateWindow();
    for (const QJsonValue& element : document.object().value(QStringLiteral("Controls")).toArray()) {
        const QJsonObject link = element.toObject();
        const QString name = link.value(QStringLiteral("Name")).toString();
        // A dotted name goes from a frame down to its control.
        QObject* found = FindComponentByName(name);
        if (!found) {
            QObject* scope = this;
            for (const QString& part : name.split(QLatin1Char('.'))) {
                found = scope ? OwnedComponent(*scope, part) : nullptr;
                scope = qobject_cast<QWidget*>(found);
            }
        }
        auto* control = qobject_cast<QWidget*>(found);
        // A control that is missing, disabled or hidden is passed over without an error, and the
        // links after it still apply.
        if (!control || !control->isEnabled() || !control->isVisible())
            continue;
        QString property = link.value(QStringLiteral("PropName")).toString();
        if (property.isEmpty())
            property = QStringLiteral("Text");
        if (platform::ui::ControlClassName(*control).toUpper() == CodeStructureClass)
            property = QStringLiteral("YapKod");
        if (control->focusPolicy() != Qt::NoFocus)
            guard_->MoveFocus(control);
        const QString value = link.value(QStringLiteral("Value")).toString();
        // The focus moves on even when the property cannot be written. A blank value with
        // stopAtEmpty ends the whole run and leaves the focus in that control.
        if (!value.trimmed().isEmpty()) {
            if (platform::ui::CanWriteProperty(*control, property))
                platform::ui::WriteProperty(*control, property, value);
            platform::ui::FocusNextControl(*control);
        } else if (stopAtEmpty) {
            break;
        } else {
            platform::ui::FocusNextControl(*control);
        }
        // An import stops at a control that kept the focus, for example because it refused the value.
        if (ImportDataFlag() && QApplication::focusWidget() == control) {
            // The value is cleared and the focus sent away before the throw; the exception carries
            // the control so that the catcher can tell where the import stopped.
            if (platform::ui::CanWriteProperty(*control, property))
                platform::ui::WriteProperty(*control, property, QString());
            if (QWidget* first = nextInFocusChain())
                first->setFocus();
            throw EDataImportException(ImportStopped, control);
        }
    }
}

} // namespace forms
