#include "forms/basis_form.h"

#include "core/bridges.h"
#include "core/debug_log.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/control_session.h"
#include "forms/controls_test_file.h"
#include "forms/desktop_host.h"
#include "forms/desktop_theme.h"
#include "forms/focus_colouring.h"
#include "forms/form_data_module.h"
#include "forms/form_navigator.h"
#include "forms/form_session.h"
#include "forms/mask_edit.h"
#include "forms/right_to_left.h"
#include "forms/text_file_saver.h"
#include "platform/settings_store.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/handler_guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace forms {

namespace {

constexpr int AzeriLanguage = 4;
const QString AzeriFont = QStringLiteral("VorelkTahoma-AZ-Win7");
const QString LoginFormClass = QStringLiteral("TVorelkBaseLoginForm");
const QString MenuFontSwitch = QStringLiteral("SetMenuFont");

// Window states as stored with a layout.
enum StoredWindowState { WsNormal = 0, WsMinimised = 1, WsMaximised = 2 };

QString StripAmpersands(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// The hint of a tagged component is the next message away from zero.
int HintNumber(int tag)
{
    return tag > 0 ? tag + 1 : tag - 1;
}

bool IsClass(const QObject& object, const char* className)
{
    return platform::ui::InheritsFromClassName(object, QLatin1String(className));
}

// The components a form translates: its own and, below them, those of the components that hold others, except
// the lookup buttons (neither taken nor entered) and the buttons inside a radio group.
void Collect(QObject& owner, std::vector<QObject*>& components)
{
    for (QObject* child : owner.children()) {
        if (IsClass(*child, "TRehberBtn"))
            continue;
        components.push_back(child);
        if (!IsClass(*child, "TRadioGroup"))
            Collect(*child, components);
    }
}

// The name of an object's own class, without its namespaces, whether or not it declares itself to Qt.
QString ObjectClassName(const QObject& form)
{
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(form).name(), nullptr, nullptr, &status), &std::free);
    QString text =
        status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(form.metaObject()->className());
    return text.mid(text.lastIndexOf(QLatin1Char(':')) + 1);
}

} // namespace

TBasisVrnForm::Creation& TBasisVrnForm::PendingCreation()
{
    thread_local Creation pending{nullptr, -1, -1, -1, true};
    return pending;
}

TBasisVrnForm::TBasisVrnForm()
{
    const Creation creation = std::exchange(PendingCreation(), Creation{nullptr, -1, -1, -1, true});
    setAttribute(Qt::WA_DeleteOnClose, false);
    owner_ = creation.owner ? creation.owner : TBasGFrmDM::Current();
    languageModule_ = creation.languageModule;
    SetModAndPrgNo(creation.mdlNo, creation.prgNo);
    InitFormData();
    guard_ = new platform::ui::FormGuard(this);
    desktopTemaEnabled_ = DesktopStyleActive();
    colouring_ = new FocusColouring(*this);
    colouring_->SetFocusEventsOn(creation.focusEvents);
    if (owner_ && CurrentFormSession().Exists())
        owner_->RegisterForm(*this);
}

TBasisVrnForm::~TBasisVrnForm()
{
    platform::ui::Guarded([this] {
        if (!layoutSaved_)
            SaveFormLayout();
        if (OnVrnScrSys_FormKapanis)
            OnVrnScrSys_FormKapanis(*this);
    });
    // The engine goes with the form even when saving its layout failed.
    platform::ui::Guarded([this] { RemoveScriptEngine(); });
    platform::ui::Guarded([this] { CurrentFormSession().DesktopEventHappened(*this, DesktopEvent::Closed); });
    if (owner_)
        owner_->UnregisterForm(*this);
}

void TBasisVrnForm::SetModAndPrgNo(int mdlNo, int prgNo)
{
    const FormSession& session = CurrentFormSession();
    mdlNo_ = mdlNo == -1 ? session.RunningModule() : mdlNo;
    prgNo_ = prgNo == -1 ? session.RunningProgram() : prgNo;
}

void TBasisVrnForm::SetLocalMPNoToGlobal() const
{
    FormSession& session = CurrentFormSession();
    session.SetRunningModule(mdlNo_);
    session.SetRunningProgram(prgNo_);
}

TBasGFrmDM* TBasisVrnForm::GetMainForm() const
{
    return owner_ ? owner_.data() : TBasGFrmDM::Current();
}

TBasGFrmDM* TBasisVrnForm::OwnerModule() const
{
    return owner_.data();
}

QString TBasisVrnForm::ClassName() const
{
    return className_.isEmpty() ? ObjectClassName(*this) : className_;
}

void TBasisVrnForm::InitFormData()
{
    if (formData_.Count() > 0)
        return;
    formData_.SetData(QStringLiteral("QWKUygulanacak"), true);
    formData_.SetData(QStringLiteral("ScriptUygulanacak"), true);
    formData_.SetData(QStringLiteral("ScriptSupportCustomMenu"), true);
    formData_.SetData(QStringLiteral("ApplyVorelkTheme"), true);
    formData_.SetData(QStringLiteral("OrtakIslemTipi"), QString());
    formData_.SetData(QStringLiteral("ImportDataFlag"), false);
}

bool TBasisVrnForm::Flag(const char* name) const
{
    return formData_.GetData(QLatin1String(name)).ToBool();
}

void TBasisVrnForm::DoCreate()
{
    className_ = ObjectClassName(*this);
    DilDegistir();
    // A date mask of the design takes the session's date format, so that a four-digit year fits.
    for (TVrnMaskEdit* edit : findChildren<TVrnMaskEdit*>())
        if (edit->EditMask().contains(QLatin1Char('/')))
            UseSessionDateMask(*edit);
    enableDbNavigationMenu_ = false;
    FormCreate();
    if (CurrentControlSession().IsRightToLeft())
        ApplyRightToLeft(*this);
    // Azeri texts need the family's own face, except on the login forms, which keep theirs.
    if (const core::TBasisClass* session = core::CurrentSession();
        session && session->Vorelk_Dil() == AzeriLanguage &&
        !platform::ui::InheritsFromClassName(*this, LoginFormClass)) {
        QFont azeri = font();
        azeri.setFamily(AzeriFont);
        setFont(azeri);
    }
    ApplySessionTheme();
    if (OnVrnScrSys_FormAcilis)
        OnVrnScrSys_FormAcilis(*this);
    // Designed in Turkish, shown in any language: the window takes the size its translated content asks for.
    adjustSize();
    LoadFormLayout();
    created_ = true;
}

void TBasisVrnForm::ApplySessionTheme()
{
    if (!CurrentFormSession().Exists())
        return;
    if (ApplyVorelkTheme())
        core::SetVorelkThemeSettings(this);
    if (ScriptEnabled())
        AttachScriptEngine();
    if (const core::TBasisClass* session = core::CurrentSession(); session && session->Vorelk_Dil() == AzeriLanguage)
        ChangeUIFont(*this, AzeriFont);
    if (desktopTemaEnabled_ && canDoFontChange_)
        ApplyDesktopFont(*this);
    if (core::CmdLineSwitchVarMi(MenuFontSwitch))
        ChangeUIFont(*this, QApplication::font("QMenu").family());
}

void TBasisVrnForm::DoMakeUpperCase()
{
    if (!desktopTemaEnabled_)
        return;
    std::vector<QObject*> components;
    Collect(*this, components);
    ApplyDesktopRules(components, forceToUpperCase_);
}

void TBasisVrnForm::DilDegistir()
{
    const FormSession& session = CurrentFormSession();
    const int module = languageModule_ == -1 && session.Exists() ? session.RunningModule() : languageModule_;
    // A tag without a catalogue entry keeps the text of the design.
    const auto message = [&](int number) { return session.Message(number, module); };

    if (const int tag = platform::ui::ComponentTag(*this); tag != 0) {
        if (const QString caption = message(tag); !caption.isEmpty())
            setWindowTitle(StripAmpersands(caption));
        if (const QString hint = message(HintNumber(tag)); !hint.isEmpty())
            setToolTip(hint);
    }
    std::vector<QObject*> components;
    Collect(*this, components);
    for (QObject* component : components) {
        const int tag = platform::ui::ComponentTag(*component);
        if (tag == 0)
            continue;
        platform::ui::Guarded([&] {
            const QString text = message(tag);
            auto* toolButton = qobject_cast<QToolButton*>(component);
            if (!text.isEmpty() && platform::ui::CanWriteProperty(*component, QStringLiteral("Caption")))
                platform::ui::WriteProperty(*component, QStringLiteral("Caption"), text);
            if (toolButton) {
                if (!text.isEmpty())
                    toolButton->setToolTip(StripAmpersands(text));
            } else if (const QString hint = message(HintNumber(tag)); !hint.isEmpty()) {
                if (auto* widget = qobject_cast<QWidget*>(component))
                    widget->setToolTip(StripAmpersands(hint));
            }
            if (auto* list = qobject_cast<QListWidget*>(component)) {
                for (int i = 0; i < list->count(); ++i)
                    if (const QString item = message(tag + i); !item.isEmpty())
                        list->item(i)->setText(item);
            } else if (auto* combo = qobject_cast<QComboBox*>(component)) {
                for (int i = 0; i < combo->count(); ++i)
                    if (const QString item = message(tag + 2 + i); !item.isEmpty())
                        combo->setItemText(i, item);
            }
        });
    }
}

QString TBasisVrnForm::LayoutKey() const
{
    return CurrentFormSession().FormInfoKey() + QLatin1Char('\\') + QString::number(mdlNo_) + QLatin1Char('.') +
           QString::number(prgNo_) + QLatin1Char('_') + ClassName() + QStringLiteral("_FormLayout");
}

void TBasisVrnForm::LoadFormLayout()
{
    if (!canDoSaveFormLayout_ || (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        return;
    try {
        const auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, LayoutKey());
        if (!key || key->ReadString(QStringLiteral("ModulVer")) != CurrentFormSession().ModuleVersion())
            return;
        const auto number = [&](const char* name) { return key->ReadString(QLatin1String(name)).toInt(); };
        if (navigator_)
            SetNavigatorFrameVisible(number("DbNavMenu") != 0);
        if (number("Ws") == WsMaximised) {
            setWindowState(Qt::WindowMaximized);
            return;
        }
        // A minimised window comes back normal, at its stored bounds.
        setWindowState(Qt::WindowNoState);
        QRect bounds(number("Left"), number("Top"), number("Width"), number("Height"));
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect();
        if (!desktop.isNull() && (bounds.left() > desktop.right() || bounds.right() < desktop.left()))
            bounds.moveCenter(desktop.center());
        resize(bounds.size());
        move(bounds.topLeft());
    } catch (...) {
        // A layout that cannot be read leaves the designed bounds.
    }
}

void TBasisVrnForm::SaveFormLayout() const
{
    if (!canDoSaveFormLayout_)
        return;
    try {
        platform::SettingsKey key = platform::SettingsKey::Create(platform::SettingsRoot::User, LayoutKey());
        const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : geometry();
        const QPoint origin = isMaximized() || isMinimized() ? bounds.topLeft() : pos();
        key.WriteString(QStringLiteral("Top"), QString::number(origin.y()));
        key.WriteString(QStringLiteral("Left"), QString::number(origin.x()));
        key.WriteString(QStringLiteral("Height"), QString::number(bounds.height()));
        key.WriteString(QStringLiteral("Width"), QString::number(bounds.width()));
        const int state = isMaximized() ? WsMaximised : isMinimized() ? WsMinimised : WsNormal;
        key.WriteString(QStringLiteral("Ws"), QString::number(state));
        key.WriteString(QStringLiteral("DbNavMenu"),
                        NavigatorFrameVisible() ? QStringLiteral("1") : QStringLiteral("0"));
        key.WriteString(QStringLiteral("ModulVer"), CurrentFormSession().ModuleVersion());
    } catch (...) {
        // Nothing is written when the key cannot be opened.
    }
}

namespace {

// The one procedure that waits to run later, with its value.
struct LaterCall {
    TBasisVrnForm::LaterProcedure procedure;
    platform::Variant value;
};
LaterCall& PendingLaterCall()
{
    static LaterCall pending;
    return pending;
}

} // namespace

void TBasisVrnForm::RepaintWithoutInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TBasisVrnForm::CallLater(LaterProcedure procedure, const platform::Variant& value)
{
    PendingLaterCall() = {std::move(procedure), value};
    QMetaObject::invokeMethod(
        this,
        [this] {
            LaterCall call = std::exchange(PendingLaterCall(), LaterCall{});
            if (call.procedure)
                platform::ui::Guarded([&] { call.procedure(call.value, *this); });
        },
        Qt::QueuedConnection);
}

int TBasisVrnForm::ShowModal()
{
    if (const core::TBasisClass* session = core::CurrentSession();
        session && session->VorelkAppEnv() != core::TVorelkAppEnv::naeWindows)
        throw core::EVorelkWarning(QStringLiteral("Gosterilmek istenen form nesnesi aktif ortam için uygun değil. (") +
                                   ClassName() + QLatin1Char(' ') + windowTitle() + QLatin1Char(')'));
    NotifyHostModal(true);
    setWindowModality(Qt::ApplicationModal);
    modalResult_ = 0;
    inModal_ = true;
    show();
    QEventLoop loop;
    QMetaObject::Connection ended = connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    while (inModal_ && isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    disconnect(ended);
    inModal_ = false;
    NotifyHostModal(false);
    return modalResult_;
}

void TBasisVrnForm::NotifyHostModal(bool opening)
{
    CurrentFormSession().ModalShown(opening);
}

void TBasisVrnForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != 0 && inModal_)
        close();
}

void TBasisVrnForm::VrnFormFocus(QWidget* control)
{
    colouring_->SetFocusEventsOn(true);
    colouring_->RequestFocus(control);
}

void TBasisVrnForm::SetOnChangedFocus(std::function<void(QWidget*, QWidget*)> handler)
{
    colouring_->OnChangedFocus = std::move(handler);
}

bool TBasisVrnForm::CloseQuery()
{
    return !ImportDataFlag();
}

bool TBasisVrnForm::KeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Space && event.modifiers() == Qt::AltModifier) {
        ShowSystemMenu();
        return true;
    }
    return FormKeyDown(*this, ClassName(), event, *this);
}

bool TBasisVrnForm::PreviewKey(QKeyEvent& event)
{
    // An open cell editor gets Escape, Enter and Tab before the form does.
    const int key = event.key();
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->property(CellEditorProperty).toBool() &&
        (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab))
        return false;
    return KeyDown(event);
}

bool TBasisVrnForm::HasDataModule() const
{
    return owner_ != nullptr;
}

bool TBasisVrnForm::WriteControlsTestFile(QWidget&)
{
    if (!owner_ || ObjectClassName(*owner_) == ClassName())
        return false;
    CreateControlsTestFile(*this);
    return true;
}

void TBasisVrnForm::DataModuleKeyDown(QWidget&, const QKeyEvent& event)
{
    if (owner_)
        owner_->OnChildFormKeyDown(event, *this);
}

bool TBasisVrnForm::IsMainForm(const QWidget&) const
{
    return false;
}

void TBasisVrnForm::OpenMasterCard(const QString& code)
{
    if (core::TBasisClass* session = core::CurrentSession())
        session->InternalOpenMasterCard(code);
}

void TBasisVrnForm::DesktopShortcut(int kind, int key)
{
    CurrentFormSession().Notice(kind == 0 ? HostNotice::DesktopMenu : HostNotice::DesktopShortcut, *this, key);
}

void TBasisVrnForm::CtrlShiftKey()
{
    CurrentFormSession().Notice(HostNotice::CtrlShiftKey, *this, 0);
}

void TBasisVrnForm::FunctionKeyF4()
{
    CurrentFormSession().Notice(HostNotice::FunctionKeyF4, *this, 0);
}

bool TBasisVrnForm::HasCustomLookups() const
{
    using core::TVorelkProgram;
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || (core::ApplicationMainFormHandle() == 0 && !owner_))
        return false;
    const TVorelkProgram line = session->VorelkPrg();
    return line == TVorelkProgram::npProf || line == TVorelkProgram::npDemirbas || line == TVorelkProgram::npPersonel;
}

void TBasisVrnForm::CustomLookup(QWidget&, int key)
{
    // Posted to the data module, so that the key has ended before the lookup opens.
    if (!owner_)
        return;
    QTimer::singleShot(0, owner_, [module = owner_, form = QPointer<TBasisVrnForm>(this), digit = key - Qt::Key_0] {
        if (module && form)
            platform::ui::Guarded([&] { module->CustomLookup(digit, *form); });
    });
}

void TBasisVrnForm::SelectGridComponent(QWidget&)
{
    core::SelectGridComponent(this);
}

void TBasisVrnForm::TriggerSpeedButton(QWidget&)
{
    core::TriggerSpeedButton(this);
}

void TBasisVrnForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    DoMakeUpperCase();
    if (shownOnce_)
        return;
    shownOnce_ = true;
    QMetaObject::invokeMethod(
        this, [this] { platform::ui::Guarded([this] { BuildSystemMenu(); }); }, Qt::QueuedConnection);
    CurrentFormSession().DesktopEventHappened(*this, DesktopEvent::Shown);
    QMetaObject::invokeMethod(
        this, [this] { platform::ui::Guarded([this] { DesktopPlacement(); }); }, Qt::QueuedConnection);
}

bool TBasisVrnForm::UseFormNavigator() const
{
    using core::TVorelkProgram;
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || dynamic_cast<const IVorelkParamNotification*>(this))
        return false;
    const TVorelkProgram line = session->VorelkPrg();
    return line == TVorelkProgram::npProf || line == TVorelkProgram::npDemirbas || line == TVorelkProgram::npPersonel ||
           line == TVorelkProgram::npZXB;
}

void TBasisVrnForm::SetEnableDbNavigationMenu(bool on)
{
    enableDbNavigationMenu_ = on;
    if (!on || navigator_ || !UseFormNavigator())
        return;
    // The frame is made when the form first enables its navigation: until then it would stay hidden and do
    // nothing, so record-less forms (a transfer's options) carry none.
    navigator_ = TVorelkFormNavigator::CreateInstance(*this);
    connect(navigator_, &TVorelkFormNavigator::ButtonClicked, this, [this](int index) {
        if (owner_)
            platform::ui::Guarded([this, index] { owner_->ClickButton(index); });
    });
    if (created_)
        RestoreNavigatorFrame();
}

void TBasisVrnForm::RestoreNavigatorFrame()
{
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::User, LayoutKey());
    if (navigator_ && key && key->ReadString(QStringLiteral("ModulVer")) == CurrentFormSession().ModuleVersion())
        SetNavigatorFrameVisible(key->ReadString(QStringLiteral("DbNavMenu")).toInt() != 0);
}

bool TBasisVrnForm::NavigatorFrameVisible() const
{
    return navigator_ && navigator_->parentWidget()->isVisibleTo(const_cast<TBasisVrnForm*>(this));
}

void TBasisVrnForm::SetNavigatorFrameVisible(bool visible)
{
    if (navigator_)
        navigator_->parentWidget()->setVisible(visible);
}

int TBasisVrnForm::MainFormWidth() const
{
    const auto host = CurrentFormSession().MainWindow();
    return host ? host->width : 0;
}

int TBasisVrnForm::MainFormHEIGHT() const
{
    const auto host = CurrentFormSession().MainWindow();
    return host ? host->height : 0;
}

int TBasisVrnForm::MainFormWindowsState() const
{
    const auto host = CurrentFormSession().MainWindow();
    return host && host->maximised ? 2 : 0;
}

void TBasisVrnForm::DesktopPlacement()
{
    const auto host = CurrentFormSession().MainWindow();
    const bool bordered = !(windowFlags() & Qt::FramelessWindowHint);
    if (host && IsWebDesktop() && bordered) {
        LimitToHost(*host);
        const QRect bounds = frameGeometry();
        const bool inside = bounds.left() > 1 && bounds.top() > 1 && bounds.left() + bounds.width() <= host->width &&
                            bounds.top() + bounds.height() <= host->height;
        if (!inside)
            move(std::max(2, (host->width - bounds.width()) / 2), std::max(2, (host->height - bounds.height()) / 2));
    }
    raise();
    if (isVisible())
        core::DebugInfo(QStringLiteral("Open Form"), windowTitle(), {});
    ApplyMaximisedSize();
}

void TBasisVrnForm::ApplyMaximisedSize()
{
    const auto host = CurrentFormSession().MainWindow();
    const QWidget* client = host ? host->clientForm : nullptr;
    const QScreen* screen = this->screen();
    const bool sameScreen = client && client->isVisible() && screen && client->screen() == screen;
    const QSize screenSize = screen ? screen->size() : QSize();
    if (sameScreen && (IsWebDesktop() || (screenSize.width() > 1366 && screenSize.height() > 768))) {
        LimitToHost(*host);
        if (isMaximized())
            move(client->mapToGlobal(QPoint(0, 0)).x() - screen->geometry().left() + 4, host->clientTop);
        return;
    }
    // Only the limit that the host gave is lifted; a form's own stays.
    if (hostLimited_ && !IsWebDesktop()) {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        hostLimited_ = false;
    }
}

void TBasisVrnForm::LimitToHost(const HostMainWindow& host)
{
    setMaximumSize(host.width, host.height);
    hostLimited_ = true;
}

void TBasisVrnForm::closeEvent(QCloseEvent* event)
{
    bool refused = false;
    platform::ui::Guarded([&] { refused = !CloseQuery(); });
    if (refused) {
        event->ignore();
        return;
    }
    event->accept();
    inModal_ = false;
    CloseAction action = CloseAction::Hide;
    platform::ui::Guarded([&] { action = FormClose(); });
    CurrentFormSession().DesktopEventHappened(*this, DesktopEvent::Closed);
    if (action == CloseAction::Free) {
        SaveFormLayout();
        layoutSaved_ = true;
        deleteLater();
    }
}

void TBasisVrnForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        CurrentFormSession().DesktopEventHappened(*this, DesktopEvent::Minimised);
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        platform::ui::Guarded([this] { ApplyMaximisedSize(); });
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        platform::ui::Guarded([this] { Activate(); });
    else
        activated_ = false;
}

void TBasisVrnForm::Activate()
{
    FormSession& session = CurrentFormSession();
    if (TBasGFrmDM* module = GetMainForm(); module && session.Exists()) {
        module->PostActiveVorelkForm(*this);
        if (session.RunningModule() != module->VorelkModul())
            session.SetRunningModule(module->VorelkModul());
    }
    if (activated_)
        return;
    activated_ = true;
    session.SetMenuCaption(windowTitle());
    session.DesktopEventHappened(*this, DesktopEvent::Activated);
}

int TBasisVrnForm::DefaultMdlNo() const
{
    return CurrentFormSession().RunningModule();
}

int TBasisVrnForm::DefaultPrgNo() const
{
    return CurrentFormSession().RunningProgram();
}

} // namespace forms
