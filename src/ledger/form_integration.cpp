/*
 * Connects windows with the accounting voucher of their record. MuhasebelesmisIsaretle looks up
 * the voucher by the window's integration key, has BaslikGuncelle set the caption and passes the
 * lock state to the window. Printing after a save goes through MuhFisBasimCallback, which asks the
 * window's integration interface whether a voucher is wanted and still unprinted. The remaining
 * functions fetch a customer line's description from a helper library and find the active window.
 */
#include "ledger/form_integration.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/accounting_integration.h"
#include "forms/basis_form.h"
#include "forms/form_data_module.h"
#include "forms/form_session.h"
#include "forms/vrn_form.h"
#include "ledger/ar_provider.h"
#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"

#include <QWidget>

namespace ledger {

namespace {

constexpr core::Message PostedMark{core::Module::Entegre, 1249};

// Goes by the window's run-time type and gives null when it lacks the interface; the print
// functions take that as a no.
const forms::IIntegration* IntegrationOf(const QObject& Window)
{
    return dynamic_cast<const forms::IIntegration*>(&Window);
}

// Being noreturn, it lets the caller use the interface pointer after its null test without another
// branch.
[[noreturn]] void NotSupported()
{
    throw platform::Exception(QStringLiteral("Integration Interface is not supported!"));
}

} // namespace

bool MuhFisVarMi(const QString& Key, const Connect_Rec* Connection)
{
    TMuhXQuery query(Connection);
    return forms::MuhFisVarMi(query, Key);
}

void BaslikGuncelle(QObject& Window, bool Mark, const QString& Text)
{
    int module = -1;
    if (const auto* form = qobject_cast<const forms::TBasisVrnForm*>(&Window))
        module = form->VrnMdlNo();
    // Reached for windows that are not a TBasisVrnForm and for forms that report -1 themselves;
    // without a session the module stays -1.
    if (module == -1)
        if (const auto* session = core::CurrentSession())
            module = session->Vorelk_Modul();
    const QString suffix =
        Text.isEmpty() ? QStringLiteral(" -  ") + forms::CurrentFormSession().Text(PostedMark) : Text;
    auto* widget = qobject_cast<QWidget*>(&Window);
    if (!widget)
        return;
    const int tag = platform::ui::ComponentTag(Window);
    if (tag != 0) {
        // The title is rebuilt from the message, so an earlier mark disappears and repeated calls
        // do not pile marks up. Tag 500, for example, takes its caption from message 500 and its
        // hint from 501. The '&' is removed because a title bar would show it as a plain
        // character.
        QString caption = core::MesajGetir(tag, module);
        caption.remove(QLatin1Char('&'));
        widget->setWindowTitle(Mark ? caption + suffix : caption);
        widget->setToolTip(core::MesajGetir(tag + 1, module));
    } else if (Mark) {
        // Tag 0 has no message to rebuild from: the mark goes after the present title, and a call
        // without Mark changes nothing.
        widget->setWindowTitle(widget->windowTitle() + suffix);
    }
}

void MuhasebelesmisIsaretle(QObject& Window)
{
    // Tested before the interface, so a window without it raises only while integration is active.
    // When inactive, caption and lock stay as they are.
    if (!forms::MuhEntegreAktif(Window))
        return;
    auto* integration = dynamic_cast<forms::IIntegration*>(&Window);
    if (!integration)
        NotSupported();
    QString key;
    forms::FormEntegRefKey(Window, key);
    bool locked = false;
    if (forms::MuhFisVarMi(key)) {
        BaslikGuncelle(Window, true);
        const forms::FormSession& session = forms::CurrentFormSession();
        // A posted record stays editable if the session posts reverse entries or the user may
        // update vouchers; it takes the lack of both to lock it.
        locked = !session.PostsReverseEntries() && !session.VoucherUpdateRight();
    } else {
        BaslikGuncelle(Window, false);
    }
    // Also called with false, which clears a lock left from a record shown earlier.
    integration->SetKayitKilitli(locked);
}

bool FormMuhFisBasimIstegi(const QObject& Window)
{
    const auto* integration = IntegrationOf(Window);
    return integration && integration->MuhFisBasimIstegi();
}

// False may mean that no print was requested, not just that it is outstanding, so
// MuhFisBasimCallback tests the request separately.
bool FormMuhFisBasildi(const QObject& Window)
{
    const auto* integration = IntegrationOf(Window);
    return integration && FormMuhFisBasimIstegi(Window) && integration->MuhFisBasildi();
}

void MuhFisBas(const QObject&, const QString& FisNo, int AyKodu)
{
    core::CallFisBasim(FisNo, AyKodu);
}

// After the window, the parameters follow TOnPrintAfterSuccessSave; the identifier is not used,
// and MuhFisBas takes number and month in the opposite order.
void MuhFisBasimCallback(const QObject& Window, const QString&, int AyKodu, const QString& Fisno)
{
    if (IntegrationOf(Window) && FormMuhFisBasimIstegi(Window) && !FormMuhFisBasildi(Window))
        MuhFisBas(Window, Fisno, AyKodu);
}

QString CariMuhAciklamaGetir(std::uint8_t Kind, data::TXQuery* Query, const QString& Default, QString& Result)
{
    const auto* entry =
        core::HelperDLLProc(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath(), core::GetCariMuhAciklamaEntry);
    // A missing entry is no error: Result then keeps the text it came in with.
    if (entry) {
        const auto* session = core::CurrentSession();
        core::CallDLLEntry(core::HelperDLL(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath()), *entry,
                           core::GetDataGlobal(), session ? session->Vorelk_Modul() : 0,
                           session ? session->Vorelk_Program() : 0, Result, Query, Kind);
    }
    // The default fills only an empty Result, so text the caller left in it takes precedence when
    // the library changes nothing.
    if (Result.isEmpty())
        Result = Default;
    return Result;
}

// The window is not tested for the integration interface; null means no dispatcher form or no
// active window in it.
QObject* ActiveIntegrationWindow()
{
    auto* module = forms::TVorelkMainFormDispatcher::GetBasGFrm(nullptr);
    return module ? module->ActiveForm() : nullptr;
}

} // namespace ledger
