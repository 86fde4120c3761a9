#include "forms/system_menu.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "forms/accounting_integration.h"
#include "forms/basis_form.h"
#include "forms/control_session.h"
#include "forms/form_data_module.h"
#include "forms/form_session.h"
#include "forms/record_actions.h"
#include "forms/vrn_form.h"
#include "platform/settings_store.h"
#include "platform/text_format.h"
#include "platform/ui/control_value.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <memory>

namespace forms {

namespace {

constexpr core::Message PrintListCaption{Module::Vorelk, 1968};
constexpr core::Message MenuTagsCaption{Module::Vorelk, 6133};
const QString DatabaseOperationsCaption = QStringLiteral("Veri Tabanı İşlemleri");
const QString UnitNameCaption = QStringLiteral("ShowUnitname");
const QString CommonOperationKindCaption = QStringLiteral("Ortak İşlem Tipi");
// The cash module's own entry: its message 83.
constexpr int CashModule = 6;
constexpr int CashEntryMessage = 83;
// The maker's service customer, for whom every form offers the name of its class: a setting of the
// installation, empty (nobody) unless set.
const QString ServiceCustomerSetting = QStringLiteral("ServisMusteriKodu");

constexpr core::Message AccountingVoucherCaption{Module::Vorelk, 1352};
constexpr int VoucherModule = 12;
constexpr int VoucherProgram = 4;
constexpr int ViewOperation = 3;
constexpr core::Message FormDesignerCaption{Module::Vorelk, 2444};
constexpr core::Message ScriptDesignerCaption{Module::Vorelk, 2443};

// The designers' entries in their libraries of the common program folder; none while a library is missing.
const std::function<void(core::DataGlobalRef, QWidget*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                         QWidget*)>*
FormDesigner()
{
    try {
        return core::HelperDLLProc(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath(), core::OpenDesignerEntry);
    } catch (const core::EVorelkWarning&) {
        return nullptr;
    }
}

// The guide conditions of the lookup library; none while it lacks them.
const std::function<void(core::DataGlobalRef, QWidget*, QString&)>* GuideConditions()
{
    try {
        return core::HelperDLLProc(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath(), core::RehberKosulACEntry);
    } catch (const core::EVorelkWarning&) {
        return nullptr;
    }
}
constexpr core::Message NotAvailableHere{Module::Vorelk, 9706};
const QString GuideConditionsCaption = QStringLiteral("Rehber Koşulları");

QString ScriptLibraryPath()
{
    const core::TBasisClass* session = core::CurrentSession();
    return (session ? session->OrtakProgDir() : QString()) + core::VrnScriptLibrary;
}

const std::function<bool(core::DataGlobalRef, QWidget*)>* ScriptDesigner()
{
    try {
        return core::HelperDLLProc(core::HelperSlot::Script, ScriptLibraryPath(), core::OpenScriptDesignerEntry);
    } catch (const core::EVorelkWarning&) {
        return nullptr;
    }
}

bool ServiceCustomer()
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return false;
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, core::CommonKey);
    const QString service = key ? key->ReadString(ServiceCustomerSetting) : QString();
    return !service.isEmpty() && session->CustomerId() == service;
}
const QString CurrencyGuideCaption = QStringLiteral("Döviz Rehberi");

bool ProductLine(std::initializer_list<core::TVorelkProgram> lines)
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return false;
    for (core::TVorelkProgram line : lines)
        if (session->VorelkPrg() == line)
            return true;
    return false;
}

bool AutomaticOperationKind()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->Otomatik_Islem_Tipi() == QLatin1Char('E');
}

} // namespace

void TBasisVrnForm::BuildSystemMenu()
{
    using core::TVorelkProgram;
    if (!systemMenu_) {
        systemMenu_ = new QMenu(this);
        systemMenu_->setObjectName(QStringLiteral("mnSystem"));
    }
    const bool ownedByModule = OwnerModule() && CurrentFormSession().Exists();
    const auto add = [this](const QString& caption, int command, bool available) {
        systemMenu_->addSeparator();
        QAction* entry = systemMenu_->addAction(caption);
        entry->setData(command);
        // A command whose service is not built yet is shown but cannot be chosen.
        entry->setEnabled(available);
        connect(entry, &QAction::triggered, this,
                [this, command] { platform::ui::Guarded([this, command] { SystemCommand(command); }); });
        return entry;
    };
    if (!systemMenuProcessed_) {
        systemMenuProcessed_ = true;
        if (ownedByModule && navigator_)
            add(DatabaseOperationsCaption, CmdDatabaseOperations, true);
        const core::TBasisClass* session = core::CurrentSession();
        if (session && session->QWKVarMi() && QWKUygulanacak()) {
            if (CurrentFormSession().Admin())
                add(CurrentFormSession().Text(FormDesignerCaption), CmdFormDesigner, FormDesigner() != nullptr);
            else
                OpenFormDesigner(0);
        }
        if (session && session->ScriptDesignSystem() && ScriptUygulanacak()) {
            add(CurrentFormSession().Text(ScriptDesignerCaption), CmdScriptDesigner, ScriptDesigner() != nullptr);
            SetScriptUygulanacak(!core::IsAdminCtrlDown());
        }
        // The accounting voucher of the record, for users who may view vouchers (module 12, program 4).
        if (MuhEntegreAktif(*this) && IntegrationDestekliMi(*this) &&
            CurrentFormSession().ProgramRight(VoucherModule, VoucherProgram, ViewOperation))
            add(CurrentFormSession().Text(AccountingVoucherCaption), CmdAccountingVoucher, VoucherViewerSet());
        if (ownedByModule && OwnerModule()->VorelkModul() == CashModule)
            add(CurrentFormSession().Message(CashEntryMessage, CashModule), CmdCashModule, true);
        const ProgramFormLookups& lookups = CurrentProgramFormLookups();
        if (ownedByModule && ProductLine({TVorelkProgram::npProf}) && AutomaticOperationKind())
            add(CommonOperationKindCaption, CmdCommonOperationKind, lookups.OffersCommonOperationKind());
        if (ownedByModule && ProductLine({TVorelkProgram::npProf, TVorelkProgram::npPersonel}))
            add(CurrencyGuideCaption, CmdCurrencyGuide, lookups.OffersCurrencyGuide());
        QString kind;
        QString key;
        if (ownedByModule &&
            ProductLine({TVorelkProgram::npProf, TVorelkProgram::npDemirbas, TVorelkProgram::npPersonel}))
            add(CurrentFormSession().Text(PrintListCaption), CmdPrintList, BasimListesi(kind, key));
        if (ownedByModule)
            add(CurrentFormSession().Text(MenuTagsCaption), CmdMenuTags, CurrentRecordActions() != nullptr);
        if (ownedByModule && ServiceCustomer())
            add(UnitNameCaption, CmdUnitName, true);
    }
    // The common operation kind shows the kind chosen.
    for (QAction* entry : systemMenu_->actions())
        if (entry->data().toInt() == CmdCommonOperationKind) {
            const QString chosen = OrtakIslemTipi().isEmpty() ? core::IntegrationReferenceCode() : OrtakIslemTipi();
            entry->setText(chosen.isEmpty() ? CommonOperationKindCaption
                                            : CommonOperationKindCaption + QStringLiteral(" (%1)").arg(chosen));
        }
}

void TBasisVrnForm::OpenFormDesigner(int mode)
{
    const auto* entry = FormDesigner();
    if (!entry)
        return;
    const FormSession& session = CurrentFormSession();
    const bool own = IsLocalMdlPrgNo();
    // A fresh shape frame for the designer, gone with the call.
    const std::unique_ptr<QFrame> shape = std::make_unique<QFrame>(this);
    core::CallDLLEntry(core::HelperDLL(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath()), *entry,
                       core::GetDataGlobal(), this, mode, session.User(), own ? prgNo_ : session.RunningProgram(),
                       own ? mdlNo_ : session.RunningModule(), shape.get());
}

void TBasisVrnForm::ShowSystemMenu()
{
    BuildSystemMenu();
    if (!systemMenu_->actions().isEmpty())
        systemMenu_->popup(mapToGlobal(QPoint(0, 0)));
}

void TBasisVrnForm::SystemCommand(int command)
{
    ProgramFormLookups& lookups = CurrentProgramFormLookups();
    switch (command) {
    case CmdKeyControlsCaption: setWindowTitle(formKeyControls_.join(QLatin1Char('\n'))); break;
    case CmdCommonOperationKind:
        lookups.CommonOperationKind();
        BuildSystemMenu();
        break;
    case CmdCurrencyGuide: {
        ControlSession& session = CurrentControlSession();
        session.SetLookupResult(lookups.CurrencyGuide());
        TBasGFrmDM* module = GetMainForm();
        TBasisVrnForm* active = module ? module->ActiveForm() : nullptr;
        if (!session.LookupResult().isEmpty() && active)
            platform::ui::SetControlValue(active->ActiveControl(), session.LookupResult());
        break;
    }
    case CmdPrintList: {
        QString kind;
        QString key;
        if (BasimListesi(kind, key))
            lookups.PrintList(kind, key);
        break;
    }
    case CmdMenuTags: ShowTagEditor(TagType::nttMenu); break;
    case CmdFormDesigner: OpenFormDesigner(1); break;
    case CmdAccountingVoucher: FormMuhFisGoster(*this); break;
    case CmdScriptDesigner:
        if (const core::TBasisClass* session = core::CurrentSession(); session && session->ScriptDesignSystem())
            if (const auto* entry = ScriptDesigner())
                core::CallDLLEntry(core::HelperDLL(core::HelperSlot::Script, ScriptLibraryPath()), *entry,
                                   core::GetDataGlobal(), static_cast<QWidget*>(this));
        break;
    case CmdDatabaseOperations:
        if (navigator_ && enableDbNavigationMenu_)
            SetNavigatorFrameVisible(!NavigatorFrameVisible());
        break;
    case CmdCashModule:
        if (TBasGFrmDM* module = GetMainForm())
            module->ProgramCommand(1, prgNo_);
        break;
    case CmdGuideConditions: {
        const auto* entry = GuideConditions();
        if (!entry) {
            core::ShowVorelkMesaj(
                platform::Format(CurrentFormSession().Text(NotAvailableHere), {GuideConditionsCaption}),
                core::MessageKind::Information);
            break;
        }
        QString text;
        core::CallDLLEntry(core::HelperDLL(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath()), *entry,
                           core::GetDataGlobal(), static_cast<QWidget*>(this), text);
        break;
    }
    case CmdUnitName: core::ShowVorelkMesaj(ClassName(), 2); break;
    default: break;
    }
}

} // namespace forms
