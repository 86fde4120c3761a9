// TBasisVrnForm: the base of every window of the framework: its module and program, its settings, its layout kept
// per user, its translation from component tags, its keys and focus colouring, and its record actions.
#pragma once

#include "core/modules.h"
#include "forms/form_data.h"
#include "forms/form_keys.h"
#include "forms/form_session.h"
#include "platform/ui/form_guard.h"
#include "platform/variant.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class QMenu;

namespace platform {
class DispatchObject;
}

namespace forms {

// The modules whose numbered messages the forms name.
using Module = core::Module;

class FocusColouring;
class TBasGFrmDM;
class TVorelkFormNavigator;

// The key values of a form's current record, in the order the form defines.
using TLogLinkDataArray = QStringList;

class TBasisVrnForm : public QWidget, public platform::ui::KeyPreview, protected FormKeyActions {
    Q_OBJECT
public:
    ~TBasisVrnForm() override;

    // Makes a form of class Form (built by its constructor from `args`) under the module and program numbers
    // (module first; -1 takes the session's), translated in the running module's messages. A null owner is the
    // thread's form data module.
    template <class Form, class... Args>
    static Form* Create(TBasGFrmDM* owner, int mdlNo, int prgNo, Args&&... args)
    {
        return Make<Form>({owner, mdlNo, prgNo, -1, true}, std::forward<Args>(args)...);
    }
    // The same with the messages of module `formLangNo`; the program number comes before the module number, and
    // focus-change events start with the first VrnFormFocus.
    template <class Form, class... Args>
    static Form* DilCreate(TBasGFrmDM* owner, core::TVorelkModul formLangNo, int prgNo, int mdlNo, Args&&... args)
    {
        return Make<Form>({owner, mdlNo, prgNo, core::VorelkModulNo(formLangNo), false}, std::forward<Args>(args)...);
    }

    int VrnMdlNo() const { return mdlNo_; }
    int VrnPrgNo() const { return prgNo_; }
    // The module whose messages translate the form; -1 = the session's running module.
    int VorelkModul() const { return languageModule_; }
    void SetVorelkModul(int module) { languageModule_ = module; }
    // -1 takes the session's running module or program.
    void SetModAndPrgNo(int mdlNo, int prgNo);
    bool IsLocalMdlPrgNo() const { return mdlNo_ != -1 && prgNo_ != -1; }
    void SetLocalMPNoToGlobal() const;
    // The form data module the form belongs to, or none.
    TBasGFrmDM* GetMainForm() const;
    // The form data module that owns the form, or none.
    TBasGFrmDM* OwnerModule() const;
    // The form's class name, as layouts and rules know it.
    QString ClassName() const;

    // Settings of the form.
    TVrnFormData& FormData() { return formData_; }
    bool QWKUygulanacak() const { return Flag("QWKUygulanacak"); }
    bool ScriptUygulanacak() const { return Flag("ScriptUygulanacak"); }
    void SetScriptUygulanacak(bool on) { formData_.SetData(QStringLiteral("ScriptUygulanacak"), on); }
    bool SupportCustomMenu() const { return Flag("ScriptSupportCustomMenu"); }
    // Scripts run on the form: the session's script system is on and the form applies scripts.
    bool ScriptEnabled() const;
    // The number of the run-time script engine attached to the form; 0 for none.
    std::int32_t ScriptEngineId() const { return scriptEngineId_; }
    bool ApplyVorelkTheme() const { return Flag("ApplyVorelkTheme"); }
    QString OrtakIslemTipi() const { return formData_.GetData(QStringLiteral("OrtakIslemTipi")).ToString(); }
    void SetOrtakIslemTipi(const QString& kind) { formData_.SetData(QStringLiteral("OrtakIslemTipi"), kind); }
    bool ImportDataFlag() const { return Flag("ImportDataFlag"); }
    void SetImportDataFlag(bool on) { formData_.SetData(QStringLiteral("ImportDataFlag"), on); }
    QStringList& FormKeyControls() { return formKeyControls_; }

    // The layout is kept per user in the settings store, with the module's version.
    bool CanDoSaveFormLayout() const { return canDoSaveFormLayout_; }
    void SetCanDoSaveFormLayout(bool on) { canDoSaveFormLayout_ = on; }
    void LoadFormLayout();
    void SaveFormLayout() const;
    QString LayoutKey() const;

    // Shows the form as a modal window, telling the host; gives the modal result. Outside the Windows-style
    // desktop (the web desktop, the console) it raises the warning and shows nothing.
    int ShowModal();
    // Lets the windows repaint while a long run goes on, without handling the user's input: a key or click then
    // would act on a form whose run is not over (Escape would free it).
    static void RepaintWithoutInput();
    // Runs `procedure` once, after the events waiting now; one call waits at a time in the whole module, so a
    // second call before the first has run replaces it.
    using LaterProcedure = std::function<void(const platform::Variant& value, TBasisVrnForm& form)>;
    void CallLater(LaterProcedure procedure, const platform::Variant& value);
    // Tells the host that a modal window opens or closes.
    virtual void NotifyHostModal(bool opening);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // The host main window's width, height and state (2 maximised, 0 otherwise); 0 without a host window.
    int MainFormWidth() const;
    int MainFormHEIGHT() const;
    int MainFormWindowsState() const;
    // Places the shown form inside the host window (in the web-style desktop) and brings it to the front.
    void DesktopPlacement();
    // The size a maximised form takes: the host's when its client form lies on the form's screen and the
    // web-style desktop is on or the screen is larger than 1366 x 768; otherwise no limit.
    void ApplyMaximisedSize();

    // The record navigator frame: forms of the product lines that have one get it, hidden, when they enable
    // their navigation menu; the system menu then shows or hides the frame, and the layout keeps its state.
    virtual bool UseFormNavigator() const;
    TVorelkFormNavigator* FormNavigator() const { return navigator_; }
    bool EnableDbNavigationMenu() const { return enableDbNavigationMenu_; }
    void SetEnableDbNavigationMenu(bool on);
    bool NavigatorFrameVisible() const;
    void SetNavigatorFrameVisible(bool visible);

    // The desktop theme: on when a visual style other than the plain one was active as the form was made. The
    // desktop face is applied while font changes are allowed; captions are upper-cased only while
    // ForceToUpperCase is on, which the framework never switches on.
    bool DesktopTemaEnabled() const { return desktopTemaEnabled_; }
    bool CanDoFontChange() const { return canDoFontChange_; }
    void SetCanDoFontChange(bool on) { canDoFontChange_ = on; }
    bool ForceToUpperCase() const { return forceToUpperCase_; }

    // Focus colouring and focus requests.
    FocusColouring& Colouring() { return *colouring_; }
    void VrnFormFocus(QWidget* control);
    // The control that has the focus on this form.
    QWidget* ActiveControl() const { return focusWidget(); }

    // Record actions of the form data module's buttons 10 to 13.
    virtual TLogLinkDataArray GetLogKeyData() const { return {QString()}; }
    virtual bool CheckLockBtnEnable();
    void LockOrUnLockData();
    void LogAc();
    enum class TagType { nttData, nttMenu };
    void ShowTagEditor(TagType type);
    void GenerateLink();
    virtual int DefaultMdlNo() const;
    virtual int DefaultPrgNo() const;
    // Tables and views that the tags of this form's records refer to: (table, view) pairs.
    virtual std::vector<std::pair<QString, QString>> GetTagTableViews() const;
    // The lock marker the caption carries while another user holds the record.
    QString LockMarker() const;
    void AddLockMarker();
    void RemoveLockMarker();

    // The record-navigation codes a form hears after the form data module moved or changed its record.
    enum class TVrnDS { ndsFirst, ndsLast, ndsNext, ndsPrior, ndsInsert, ndsCancel, ndsPost, ndsDelete };
    virtual void VrnDSMes(TVrnDS code) { (void)code; }

    // The data bridge of scripts and links.
    platform::Variant GetFormValue(int kind) const;
    // For the form its class name, for a component its name.
    QString GetComponentName(const QObject& component) const;
    // The caption (or else the text) without "&", followed by the class name in brackets; empty without either.
    QString GetComponentCaption(const QObject& component) const;
    // The form for its own class name, else the component of that name on the form.
    QObject* FindComponentByName(const QString& name);
    std::shared_ptr<platform::DispatchObject> GetComponentDispatchByName(QObject& component, const QString& name);
    bool InheritsFromByName(const QObject& component, const QString& className) const;
    bool DataBridgeAccept() const { return true; }
    // The script menu: one line "name=caption" per item, under the item of common message 16.
    void SetCustomMenu(bool noAttach, const QString& lines);
    void RemoveCustomMenu();
    QMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    // Fills the form's controls from link data: {"Controls": [{"Name", "Value", "PropName"}]}.
    virtual void ApplyLinkData(const QString& text, bool stopAtEmpty);

    // The system menu, built once when the form is first shown; Alt+Space opens it.
    void BuildSystemMenu();
    void ShowSystemMenu();
    QMenu* SystemMenu() const { return systemMenu_; }
    virtual void SystemCommand(int command);
    // Calls the form designer of the profile library on the form: mode 1 designs, 0 applies the stored design.
    void OpenFormDesigner(int mode);
    // The print list of the form's records: its design kind and key; false for no print list.
    virtual bool BasimListesi(QString& DizaynTipi, QString& DizaynKey)
    {
        return (void)DizaynTipi, (void)DizaynKey, false;
    }

    // Clipboard commands on the active control: 0 cut, 1 copy, 2 paste, 3 undo.
    virtual void ClipboardAction(int kind) { forms::ClipboardAction(*this, kind); }
    // Called once the form is created and when it is destroyed (the scripts' form events).
    std::function<void(TBasisVrnForm&)> OnVrnScrSys_FormAcilis;
    std::function<void(TBasisVrnForm&)> OnVrnScrSys_FormKapanis;
    // Called with the old control (or, without one, the new one) and the new control.
    void SetOnChangedFocus(std::function<void(QWidget*, QWidget*)> handler);

protected:
    TBasisVrnForm();

    // The form's own creation step, after its controls exist and are translated.
    virtual void FormCreate() {}
    // Whether the form may close now.
    virtual bool CloseQuery();
    // What closing does: hide the form, or free it.
    enum class CloseAction { Hide, Free };
    virtual CloseAction FormClose() { return CloseAction::Hide; }
    // Keys the form handles before its controls; true when consumed.
    virtual bool KeyDown(QKeyEvent& event);
    bool PreviewKey(QKeyEvent& event) override;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // FormKeyActions: the form data module sees the keys after the form.
    bool HasDataModule() const override;
    bool WriteControlsTestFile(QWidget& form) override;
    void DataModuleKeyDown(QWidget& form, const QKeyEvent& event) override;
    bool IsMainForm(const QWidget& form) const override;
    void OpenMasterCard(const QString& code) override;
    // FormKeyActions: the host's keys, the custom lookups of the data module and the bridges' form commands.
    void DesktopShortcut(int kind, int key) override;
    void CtrlShiftKey() override;
    void FunctionKeyF4() override;
    bool HasCustomLookups() const override;
    void CustomLookup(QWidget& form, int key) override;
    void SelectGridComponent(QWidget& form) override;
    void TriggerSpeedButton(QWidget& form) override;
    // FormKeyActions: Ctrl+J opens the code window of the code generator over the form.
    bool CodeGeneratorAllowed() const override;
    void OpenCodeGenerator(QWidget& form) override;

private:
    struct Creation {
        TBasGFrmDM* owner;
        int mdlNo;
        int prgNo;
        int languageModule;
        bool focusEvents;
    };
    template <class Form, class... Args>
    static Form* Make(const Creation& creation, Args&&... args)
    {
        PendingCreation() = creation;
        auto* form = new Form(std::forward<Args>(args)...);
        form->DoCreate();
        return form;
    }
    static Creation& PendingCreation();
    void DoCreate();
    void InitFormData();
    void DilDegistir();
    // The product theme, the language's face, the desktop face and the menu-font switch, once at creation.
    void ApplySessionTheme();
    // The desktop theme pass, each time the form is shown.
    void DoMakeUpperCase();
    void Activate();
    bool Flag(const char* name) const;
    void ChangeCaptionMarker(bool add);
    void LimitToHost(const HostMainWindow& host);
    void RestoreNavigatorFrame();
    // The run-time script engine of the script library, attached at creation and removed with the form.
    void AttachScriptEngine();
    void RemoveScriptEngine();

    QPointer<TBasGFrmDM> owner_;
    int mdlNo_ = -1;
    int prgNo_ = -1;
    int languageModule_ = -1;
    QString className_;
    TVrnFormData formData_;
    QStringList formKeyControls_;
    FocusColouring* colouring_ = nullptr;
    platform::ui::FormGuard* guard_ = nullptr;
    bool canDoSaveFormLayout_ = true;
    bool desktopTemaEnabled_ = false;
    bool canDoFontChange_ = true;
    bool forceToUpperCase_ = false;
    bool created_ = false;
    bool shownOnce_ = false;
    bool activated_ = false;
    bool layoutSaved_ = false;
    bool hostLimited_ = false;
    TVorelkFormNavigator* navigator_ = nullptr;
    bool enableDbNavigationMenu_ = false;
    int modalResult_ = 0;
    bool inModal_ = false;
    QPointer<QMenu> customMenu_;
    QPointer<QMenu> systemMenu_;
    bool systemMenuProcessed_ = false;
    QPointer<QMenu> popupMenu_;
    std::int32_t scriptEngineId_ = 0;
};

} // namespace forms
