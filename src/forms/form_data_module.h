// TBasGFrmDM: the form data module behind one module's windows on one thread: the record buttons of the active
// form and the query they act on, the list of open forms, and the programs that offer the record actions.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QKeyEvent;
class QMenuBar;

namespace data {
class TXQuery;
}

namespace forms {

class TBasisVrnForm;
class TVrnStatusBar;

// The record buttons: number = index = tag.
enum RecordButton {
    IlkBtn,
    PriorBtn,
    NextBtn,
    LastBtn,
    InsertBtn,
    DeleteBtn,
    PostBtn,
    CancelBtn,
    UserBtn,
    LastValueBtn,
    LogBtn,
    TagBtn,
    LinkBtn,
    LockBtn,
    ImportBtn,
    RecordButtonCount
};
// Values for buttons 0 to 7: 0 disables, 1 enables, 2 leaves the button as it is.
using RecordButtonValues = std::array<std::uint8_t, 8>;
constexpr std::uint8_t Keep = 2;

// The program key of a module and program: 24 and 4 give "24#$#4".
QString ProgramKey(int module, int program);

// The message that tells the host's plug-ins of a change of the bound query: WParam the kind of the change, LParam
// the number of the record's JSON text (THandleKind::Text), which reaches it while the message is delivered.
constexpr std::int32_t QueryChangedMessage = 3015;

class TBasGFrmDM : public QObject {
    Q_OBJECT
public:
    // Becomes the thread's current form data module. Unless built only to read the menu, the programs that
    // offer the record actions are read from the database when the thread has a database session.
    explicit TBasGFrmDM(int module, bool createForOnlyGetMenu = false);
    ~TBasGFrmDM() override;

    // The thread's current form data module, or none.
    static TBasGFrmDM* Current();
    int VorelkModul() const { return module_; }
    void SetVorelkModul(int module) { module_ = module; }
    bool CreateForOnlyGetMenu() const { return createForOnlyGetMenu_; }
    // The module's main menu.
    QMenuBar* ZubraMenu() const { return menu_; }

    QAction* GetButton(int index) const;
    bool ButtonEnabled(int index) const;

    // Binding the record buttons to a query and the form (or frame on a form) that owns it.
    void SetDS(data::TXQuery* query, QObject* owner);
    void SetDSNotDelete(data::TXQuery* query, QObject* owner);
    void SetDSNotInsert(data::TXQuery* query, QObject* owner);
    void SetDSOnlyIzle(data::TXQuery* query, QObject* owner);
    void SetParamDS(data::TXQuery* query, QObject* owner);
    // The buttons follow values the form sets; exactly eight values, else all enabled.
    void SetCustomDS(QObject* owner, const std::vector<std::uint8_t>& values);
    void ResetDS();
    data::TXQuery* GlobInQ() const { return query_; }

    // Refreshing the buttons from the bound query's state.
    void VrnButonSet();
    void VrnButonSetNotDelete();
    void VrnButonSetNotInsert();
    void VrnButonSetOnlyIzle();
    void VrnButonSetParam();
    // Applies the values to buttons 0 to 7 and refreshes the others.
    void DBButonlari(const RecordButtonValues& values);

    // Runs a button as if pressed (only when enabled); a number outside the buttons is ignored.
    void ClickButton(int index);
    // A child form's keys after its own handling: record navigation and editing.
    void OnChildFormKeyDown(const QKeyEvent& event, TBasisVrnForm& childForm);
    // Ctrl with a digit on a form: the lookup library's custom lookup of that digit, its answer into the form's
    // active control. Nothing while the library has no custom lookups.
    void CustomLookup(int digit, TBasisVrnForm& form);
    // Called after post and delete; a parameter form tells the product's server.
    virtual bool NotifyParamChange();
    // The command that a form's system menu sends its data module (kind 1: the cash module's entry, with the
    // form's program); the module that offers the entry handles it.
    virtual void ProgramCommand(int kind, int program) { (void)kind, (void)program; }

    // The programs listed in the mapping tables.
    enum class Mapping { Log, Tag, Lock };
    bool Listed(Mapping mapping, int module, int program) const;
    void LoadMappings();

    // The module's status bar: Status_Yaz shows a text in it (and with `bitti` leaves the simple text again);
    // YazStatusBar also writes it into the active form's status bar named StatusBarInfo.
    TVrnStatusBar* StatusBar1() const { return statusBar_; }
    void Status_Yaz(const QString& xSt, bool bitti);
    void YazStatusBar(const QString& pSt);

    // The open forms of the module, registered from creation to destruction.
    void RegisterForm(TBasisVrnForm& form);
    void UnregisterForm(TBasisVrnForm& form);
    const std::vector<QPointer<TBasisVrnForm>>& OpenForms() const { return openForms_; }
    bool CloseOpenedForm();
    // The form last announced as active.
    TBasisVrnForm* ActiveForm() const { return activeForm_; }
    void PostActiveVorelkForm(TBasisVrnForm& form);

private:
    void SetButtons(const RecordButtonValues& values);
    void Bind(data::TXQuery* query, QObject* owner);
    // Message 3015 to the session's main window: the kind of the bound query's change, and its record as JSON.
    void NotifyPlugins(const data::TXQuery& query, int kind) const;
    bool OwnsQuery(const TBasisVrnForm& form) const;
    // Whether the screen's active form keeps its record because the record's accounting voucher holds it.
    bool VoucherHoldsRecord() const;
    bool Browsing() const;
    bool Editing() const;
    void RunRecordAction(int index, TBasisVrnForm& form);
    void EnableNavigation();
    void BuildZXBMenu();

    int module_;
    bool createForOnlyGetMenu_;
    QMenuBar* menu_ = nullptr;
    bool customDsUsage_ = false;
    std::array<QAction*, RecordButtonCount> buttons_{};
    TVrnStatusBar* statusBar_ = nullptr;
    data::TXQuery* query_ = nullptr;
    QPointer<QObject> queryOwner_;
    QPointer<QObject> customOwner_;
    std::vector<QPointer<TBasisVrnForm>> openForms_;
    QPointer<TBasisVrnForm> activeForm_;
    std::array<QStringList, 3> mappings_;
    void (TBasGFrmDM::*refresh_)() = nullptr;
    TBasGFrmDM* previous_;
};

} // namespace forms
