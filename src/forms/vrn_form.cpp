/*
 * Routes the keys of program forms to exchangeable lookups and ties windows to their form data
 * module. TVrnForm::KeyDown lets the base form handle a key first, then passes Ctrl+B, Ctrl+R,
 * Ctrl+T and F2 to the object that CurrentProgramFormLookups gives. That is the one installed with
 * SetProgramFormLookups or, without one, a built-in default. The text from F2 goes to the control
 * session and, if not empty, into the active control.
 */
#include "forms/vrn_form.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "forms/control_session.h"
#include "forms/form_data_module.h"
#include "forms/lookup_helpers.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/control_value.h"

#include <QApplication>
#include <QKeyEvent>
#include <utility>

namespace forms {

namespace {

ProgramFormLookups defaultLookups;
ProgramFormLookups* currentLookups = nullptr;

// The product variant that has none of the Ctrl lookups.
constexpr int VariantWithoutLookups = 3;

// Without a session the lookups count as present; only a session whose program id is 3 turns them
// off.
bool VariantHasLookups()
{
    const core::TBasisClass* session = core::CurrentSession();
    return !session || session->VorelkPrgId() != VariantWithoutLookups;
}

// Restores the cursor however the lookup ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TBasGFrmDM* TVorelkMainFormDispatcher::GetBasGFrm(const QObject* control)
{
    if (control)
        if (auto* form = qobject_cast<const TBasisVrnForm*>(control))
            if (TBasGFrmDM* owner = form->OwnerModule())
                return owner;
    // A null control, an object that is not a TBasisVrnForm and a form without a module all end
    // here.
    return TBasGFrmDM::Current();
}

void ProgramFormLookups::AlternativeCode(const QString& text)
{
    ShowCAltkodRehberCagir(text);
}

QString ProgramFormLookups::F2Lookup(QWidget& form)
{
    (void)form;
    return ShowF2RehberCagir();
}

ProgramFormLookups& CurrentProgramFormLookups()
{
    return currentLookups ? *currentLookups : defaultLookups;
}

// Returns the previous pointer so that a caller can put it back; null brings the default lookups
// back. The object is not owned here and must outlive its use.
ProgramFormLookups* SetProgramFormLookups(ProgramFormLookups* lookups)
{
    return std::exchange(currentLookups, lookups);
}

bool TVrnForm::KeyDown(QKeyEvent& event)
{
    if (TBasisVrnForm::KeyDown(event))
        return true;
    const Qt::KeyboardModifiers held = event.modifiers();
    // Tested before Ctrl, so Ctrl+Alt combinations, which AltGr produces on some keyboards, never
    // open a lookup.
    if (held & Qt::AltModifier)
        return false;
    ProgramFormLookups& lookups = CurrentProgramFormLookups();
    if (held & Qt::ControlModifier) {
        if (!VariantHasLookups())
            return false;
        switch (event.key()) {
        case Qt::Key_B: {
            const QString text = platform::ui::GetActiveControlText().trimmed();
            // With nothing to look up the key stays unconsumed and the wait cursor is never set.
            if (text.isEmpty())
                return false;
            const WaitCursor cursor;
            lookups.AlternativeCode(text);
            return true;
        }
        // Consumed: a modal lookup may take the focus with it, and the key must not reach the form again on its
        // way up from the control that ignored it.
        case Qt::Key_R: lookups.CommonOperationKind(); return true;
        case Qt::Key_T: lookups.IntegrationDate(); return true;
        default: return false;
        }
    }
    if (event.key() != Qt::Key_F2)
        return false;
    QWidget* active = ActiveControl();
    if (active && platform::ui::InheritsFromClassName(*active, QStringLiteral("TDataStrGrid")))
        return false;
    const QString result = lookups.F2Lookup(*this);
    // The result is stored even when it is empty, which replaces an earlier one; the control below
    // keeps its text in that case.
    CurrentControlSession().SetLookupResult(result);
    if (active && !result.isEmpty())
        platform::ui::SetControlValue(active, result);
    return true;
}

TBasisVrnForm::CloseAction TFormChild::FormClose()
{
    if (TBasGFrmDM* module = OwnerModule())
        module->ResetDS();
    return CloseAction::Free;
}

} // namespace forms
