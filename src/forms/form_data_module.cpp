#include "forms/form_data_module.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/helper_library.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_lists.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/record_json.h"
#include "data/session_link.h"
#include "forms/accounting_integration.h"
#include "forms/basis_form.h"
#include "forms/component_pack_texts.h"
#include "forms/form_navigator.h"
#include "forms/form_session.h"
#include "forms/lookup_helpers.h"
#include "forms/module_menu.h"
#include "forms/record_actions.h"
#include "forms/status_bar.h"
#include "forms/text_file_saver.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/control_value.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/handles.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace forms {

namespace {

thread_local TBasGFrmDM* currentModule = nullptr;

// The characters of a custom lookup's answer that count.
constexpr int CustomLookupLength = 256;

const char* const ButtonNames[RecordButtonCount] = {"IlkBtn",    "PriorBtn", "NextBtn",   "LastBtn", "InsertBtn",
                                                    "DeleteBtn", "PostBtn",  "CancelBtn", "UserBtn", "LastValueBtn",
                                                    "LogBtn",    "TagBtn",   "LinkBtn",   "LockBtn", "ImportBtn"};

const char* const MappingTables[] = {"VORELKLOG_MAPPING", "HASHTAGTABLEVIEW_MAPPING", "LOCKEDDATA_MAPPING"};

const char* const AuditFields[] = {"KAYITYAPANKUL", "KAYITTARIHI", "DUZELTMEYAPANKUL", "DUZELTMETARIHI"};

// The record-navigation code that a form hears after each of buttons 0 to 7.
constexpr int NavigationCode[] = {0, 3, 2, 1, 4, 7, 6, 5};

constexpr RecordButtonValues BrowseAll{1, 1, 1, 1, 1, 1, 0, 0};
constexpr RecordButtonValues EditAll{1, 1, 1, 1, 0, 0, 1, 1};

// The screen's active window when it is a framework form.
TBasisVrnForm* ScreenActiveForm()
{
    return qobject_cast<TBasisVrnForm*>(QApplication::activeWindow());
}

bool HasKeyValue(const TLogLinkDataArray& keys)
{
    for (const QString& key : keys)
        if (!key.isEmpty())
            return true;
    return false;
}

} // namespace

QString ProgramKey(int module, int program)
{
    return QString::number(module) + QStringLiteral("#$#") + QString::number(program);
}

TBasGFrmDM::TBasGFrmDM(int module, bool createForOnlyGetMenu)
    : module_(module), createForOnlyGetMenu_(createForOnlyGetMenu), previous_(currentModule)
{
    for (int index = 0; index < RecordButtonCount; ++index) {
        auto* button = new QAction(this);
        button->setObjectName(QLatin1String(ButtonNames[index]));
        button->setProperty("tag", index);
        button->setEnabled(false);
        connect(button, &QAction::triggered, this,
                [this, index] { platform::ui::Guarded([&] { ClickButton(index); }); });
        buttons_[static_cast<std::size_t>(index)] = button;
    }
    statusBar_ = new TVrnStatusBar();
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->AddPanel();
    statusBar_->AddPanel();
    menu_ = BuildZubraMenu();
    BuildZXBMenu();
    currentModule = this;
    if (!createForOnlyGetMenu_)
        TranslateComponentPack(*this);
    if (!createForOnlyGetMenu_ && data::Session())
        LoadMappings();
}

TBasGFrmDM::~TBasGFrmDM()
{
    CloseOpenedForm();
    delete statusBar_;
    delete menu_;
    if (currentModule == this)
        currentModule = previous_;
}

TBasGFrmDM* TBasGFrmDM::Current()
{
    return currentModule;
}

QAction* TBasGFrmDM::GetButton(int index) const
{
    return index >= 0 && index < RecordButtonCount ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}

bool TBasGFrmDM::ButtonEnabled(int index) const
{
    const QAction* button = GetButton(index);
    return button && button->isEnabled();
}

void TBasGFrmDM::LoadMappings()
{
    data::TXQuery query;
    for (std::size_t table = 0; table < std::size(MappingTables); ++table) {
        mappings_[table].clear();
        query.Close();
        query.ClearSQL();
        query.AddSQL(QStringLiteral("SELECT DISTINCT MODUL_NO,PROGRAM_NO FROM ") + QLatin1String(MappingTables[table]));
        query.Open();
        for (; !query.Eof(); query.Next())
            mappings_[table] << ProgramKey(static_cast<int>(query.Fields(0).AsInteger()),
                                           static_cast<int>(query.Fields(1).AsInteger()));
    }
}

bool TBasGFrmDM::Listed(Mapping mapping, int module, int program) const
{
    return mappings_[static_cast<std::size_t>(mapping)].contains(ProgramKey(module, program));
}

void TBasGFrmDM::Bind(data::TXQuery* query, QObject* owner)
{
    query_ = query;
    queryOwner_ = owner;
    customDsUsage_ = false;
    if (!query)
        return;
    // The host's plug-ins hear of every change of the bound query's record, as long as it stays bound here.
    query->OnPluginNotify = [module = QPointer<TBasGFrmDM>(this), query](int kind) {
        if (module && module->query_ == query)
            module->NotifyPlugins(*query, kind);
    };
}

void TBasGFrmDM::NotifyPlugins(const data::TXQuery& query, int kind) const
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || !ScreenActiveForm())
        return;
    // The record's text crosses under a number of the handle table, which reaches it only during the call.
    const auto record = std::make_shared<const QString>(data::QueryRecordToJson(query));
    const std::int32_t text =
        platform::ui::HandleOf(platform::ui::THandleKind::Text, platform::ui::TLiveRef::Weak(record));
    platform::ui::SendMessageToHandle(session->MainFormHandle(), QueryChangedMessage, kind, text);
    platform::ui::ReleaseHandle(text);
}

bool TBasGFrmDM::Browsing() const
{
    return query_ && query_->State() == data::dsBrowse;
}

bool TBasGFrmDM::Editing() const
{
    return query_ && (query_->State() == data::dsEdit || query_->State() == data::dsInsert);
}

void TBasGFrmDM::SetDS(data::TXQuery* query, QObject* owner)
{
    Bind(query, owner);
    refresh_ = &TBasGFrmDM::VrnButonSet;
    DBButonlari(Browsing() ? BrowseAll : EditAll);
    EnableNavigation();
}

void TBasGFrmDM::SetDSNotDelete(data::TXQuery* query, QObject* owner)
{
    Bind(query, owner);
    refresh_ = &TBasGFrmDM::VrnButonSetNotDelete;
    DBButonlari({1, 1, 1, 1, 1, 0, 0, 0});
}

void TBasGFrmDM::SetDSNotInsert(data::TXQuery* query, QObject* owner)
{
    Bind(query, owner);
    refresh_ = &TBasGFrmDM::VrnButonSetNotInsert;
    DBButonlari(EditAll);
}

void TBasGFrmDM::SetDSOnlyIzle(data::TXQuery* query, QObject* owner)
{
    Bind(query, owner);
    refresh_ = &TBasGFrmDM::VrnButonSetOnlyIzle;
    DBButonlari({1, 1, 1, 1, 0, 0, 0, 0});
}

void TBasGFrmDM::SetParamDS(data::TXQuery* query, QObject* owner)
{
    Bind(query, owner);
    refresh_ = &TBasGFrmDM::VrnButonSetParam;
    DBButonlari({0, 0, 0, 0, 0, 0, 1, 1});
}

void TBasGFrmDM::SetCustomDS(QObject* owner, const std::vector<std::uint8_t>& values)
{
    if (!qobject_cast<TBasisVrnForm*>(owner))
        return;
    query_ = nullptr;
    refresh_ = nullptr;
    queryOwner_ = owner;
    customDsUsage_ = true;
    RecordButtonValues applied{1, 1, 1, 1, 1, 1, 1, 1};
    if (values.size() == applied.size())
        std::copy(values.begin(), values.end(), applied.begin());
    DBButonlari(applied);
    EnableNavigation();
}

void TBasGFrmDM::ResetDS()
{
    query_ = nullptr;
    refresh_ = nullptr;
    queryOwner_ = nullptr;
    DBButonlari({0, 0, 0, 0, 0, 0, 0, 0});
}

namespace {

constexpr int ViewRightOperation = 3;

} // namespace

void TBasGFrmDM::BuildZXBMenu()
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || !session->ZXBVarMi() || !session->CheckZXB(true))
        return;
    const auto* programs = dynamic_cast<const core::TZXBPrgObj*>(session->ZXBProgramObj());
    auto* zxb = menu_->findChild<QMenu*>(QStringLiteral("nmZXB_Mi"));
    if (!programs || !zxb)
        return;
    forms::BuildZXBMenu(*zxb, *programs, module_, [](int package, int program) {
        return CurrentFormSession().ProgramRight(package, program, ViewRightOperation);
    });
}

void TBasGFrmDM::EnableNavigation()
{
    // The record navigator frame of the active form mirrors the buttons.
    auto* form = qobject_cast<TBasisVrnForm*>(QApplication::activeWindow());
    TVorelkFormNavigator* navigator = form ? form->FormNavigator() : nullptr;
    if (!navigator)
        return;
    for (int index = 0; index < RecordButtonCount; ++index) {
        const QAction* button = buttons_[static_cast<std::size_t>(index)];
        navigator->SetButtonEnable(index, button->isEnabled());
        navigator->SetButtonVisible(index, button->isVisible());
    }
}

void TBasGFrmDM::VrnButonSet()
{
    if (!query_ || !query_->Active())
        return;
    if (Browsing())
        DBButonlari(BrowseAll);
    if (Editing())
        DBButonlari({0, 0, 0, 0, 0, 0, 1, 1});
    EnableNavigation();
}

void TBasGFrmDM::VrnButonSetNotDelete()
{
    if (!query_ || !query_->Active())
        return;
    if (Browsing())
        DBButonlari({1, 1, 1, 1, 1, 0, 0, 0});
    if (Editing())
        DBButonlari({0, 0, 0, 0, 0, 0, 1, 1});
}

void TBasGFrmDM::VrnButonSetNotInsert()
{
    if (!query_)
        return;
    if (Browsing())
        DBButonlari({1, 1, 1, 1, Keep, Keep, 0, 0});
    DBButonlari({Keep, Keep, Keep, Keep, 0, 0, Keep, Keep});
    if (Editing())
        DBButonlari({0, 0, 0, 0, Keep, Keep, 1, 1});
}

void TBasGFrmDM::VrnButonSetOnlyIzle()
{
    if (!query_)
        return;
    if (Browsing())
        DBButonlari({1, 1, 1, 1, Keep, Keep, 0, 0});
    DBButonlari({Keep, Keep, Keep, Keep, 0, 0, Keep, Keep});
    if (Editing())
        DBButonlari({0, 0, 0, 0, Keep, Keep, 0, 0});
}

void TBasGFrmDM::VrnButonSetParam()
{
    if (!query_ || !query_->Active())
        return;
    DBButonlari({0, 0, 0, 0, 0, 0, Keep, Keep});
    if (Editing())
        DBButonlari({Keep, Keep, Keep, Keep, Keep, Keep, 1, 1});
}

void TBasGFrmDM::SetButtons(const RecordButtonValues& values)
{
    FormSession& session = CurrentFormSession();
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (values[index] >= Keep)
            continue;
        buttons_[index]->setEnabled(values[index] == 1);
        session.RecordButtonChanged(static_cast<int>(index), values[index] == 1);
    }
}

void TBasGFrmDM::DBButonlari(const RecordButtonValues& values)
{
    SetButtons(values);
    FormSession& session = CurrentFormSession();
    const int module = session.RunningModule();
    const int program = session.RunningProgram();
    const bool running = session.Exists() && module >= 0 && program >= 0;

    bool audit = false;
    if (query_ && (query_->State() == data::dsBrowse || query_->State() == data::dsEdit))
        for (const char* field : AuditFields)
            audit = audit || query_->FindField(QLatin1String(field)) != nullptr;
    buttons_[UserBtn]->setEnabled(audit);
    buttons_[LastValueBtn]->setEnabled(true);
    // The change log, tags and links need the form links; until those exist their buttons stay off.
    const bool linksBuilt = CurrentRecordActions() != nullptr;
    buttons_[LogBtn]->setEnabled(linksBuilt && running && session.ChangeLogAvailable() &&
                                 Listed(Mapping::Log, module, program));
    const bool tags = linksBuilt && running && Listed(Mapping::Tag, module, program);
    buttons_[TagBtn]->setEnabled(tags);
    buttons_[LinkBtn]->setEnabled(tags);
    bool lock = false;
    if (TBasisVrnForm* form = ScreenActiveForm(); form && running && Listed(Mapping::Lock, module, program))
        lock = form->CheckLockBtnEnable() || session.Admin();
    buttons_[LockBtn]->setEnabled(lock);
    // Importing data by dropping files is offered only in the web-style desktop.
    buttons_[ImportBtn]->setEnabled(false);
    session.RecordButtonChanged(UserBtn, audit);
    session.RecordButtonChanged(LastValueBtn, true);
}

void TBasGFrmDM::ClickButton(int index)
{
    if (!ButtonEnabled(index))
        return;
    TBasisVrnForm* active = ScreenActiveForm();
    switch (index) {
    case IlkBtn:
        if (query_)
            query_->First();
        break;
    case PriorBtn:
        if (query_ && !query_->Bof())
            query_->Prior();
        break;
    case NextBtn:
        if (query_ && !query_->Eof())
            query_->Next();
        break;
    case LastBtn:
        if (query_)
            query_->Last();
        break;
    case InsertBtn:
        if (query_)
            query_->Insert();
        break;
    case DeleteBtn:
        // A record its accounting voucher holds stays, and the form hears nothing of it.
        if (VoucherHoldsRecord())
            return;
        if (query_) {
            query_->Delete();
            NotifyParamChange();
        }
        break;
    case PostBtn:
        if (query_) {
            query_->Post();
            NotifyParamChange();
        }
        break;
    case CancelBtn:
        if (query_)
            query_->Cancel();
        break;
    case UserBtn: {
        if (!query_ || !(query_->State() == data::dsBrowse || query_->State() == data::dsEdit))
            break;
        QString text;
        for (const char* name : AuditFields)
            if (const data::TXField* field = query_->FindField(QLatin1String(name)))
                text += QLatin1String(name) + QLatin1Char('=') + field->AsString() + QStringLiteral("\r\n");
        core::ShowVorelkMesaj(text, core::MessageKind::Information);
        break;
    }
    case LastValueBtn:
        if (QWidget* focus = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ControlModifier);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::ControlModifier);
            QApplication::sendEvent(focus, &press);
            QApplication::sendEvent(focus, &release);
        }
        break;
    default:
        if (active)
            RunRecordAction(index, *active);
        break;
    }
    if (index > CancelBtn)
        return;
    // The buttons follow the record state the operation left, by the rule the query was bound with.
    if (refresh_)
        (this->*refresh_)();
    if (active)
        active->VrnDSMes(static_cast<TBasisVrnForm::TVrnDS>(NavigationCode[index]));
}

void TBasGFrmDM::RunRecordAction(int index, TBasisVrnForm& form)
{
    if (index == LogBtn) {
        form.LogAc();
        return;
    }
    if (index == ImportBtn)
        return;
    if (!HasKeyValue(form.GetLogKeyData())) {
        if (index == TagBtn)
            core::ShowVorelkMesaj(CurrentFormSession().Text(NoRecordKeyMessage), core::MessageKind::Error);
        return;
    }
    if (index == TagBtn)
        form.ShowTagEditor(TBasisVrnForm::TagType::nttData);
    else if (index == LinkBtn)
        form.GenerateLink();
    else if (index == LockBtn)
        form.LockOrUnLockData();
}

bool TBasGFrmDM::OwnsQuery(const TBasisVrnForm& form) const
{
    if (customDsUsage_)
        return true;
    if (!query_ || !queryOwner_)
        return false;
    return queryOwner_ == &form || queryOwner_->parent() == &form;
}

void TBasGFrmDM::CustomLookup(int digit, TBasisVrnForm& form)
{
    const std::function<bool(core::DataGlobalRef, std::int32_t, QString&)>* entry = nullptr;
    try {
        entry = core::HelperDLLProc(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath(), core::OzelRehberCagirEntry);
    } catch (const core::EVorelkWarning&) {
        return;
    }
    if (!entry)
        return;
    QString answer;
    if (core::CallDLLEntry(core::HelperDLL(core::HelperSlot::ZubraDB, core::ZubraDBDLLPath()), *entry,
                           core::GetDataGlobal(), digit, answer))
        platform::ui::SetControlValue(form.ActiveControl(), answer.left(CustomLookupLength).trimmed());
}

void TBasGFrmDM::OnChildFormKeyDown(const QKeyEvent& event, TBasisVrnForm& childForm)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    const bool ctrl = held & Qt::ControlModifier;
    const bool alt = held & Qt::AltModifier;
    const int key = event.key();
    const bool owns = OwnsQuery(childForm);
    // The form hears the navigation code even when the module does not act.
    const auto run = [&](int button) {
        if (owns && ButtonEnabled(button))
            ClickButton(button);
        else
            childForm.VrnDSMes(static_cast<TBasisVrnForm::TVrnDS>(NavigationCode[button]));
    };
    QWidget* active = childForm.ActiveControl();
    const auto activeIs = [active](std::initializer_list<const char*> classes) {
        for (const char* name : classes)
            if (active && platform::ui::InheritsFromClassName(*active, QLatin1String(name)))
                return true;
        return false;
    };
    if (ctrl && key == Qt::Key_F) {
        // The host's search, unless a spreadsheet has the focus.
        TBasisVrnForm* form = ScreenActiveForm();
        if (!activeIs({"TdxSpreadSheet", "TF1Book_5"}) && form && !form->isModal())
            CurrentFormSession().FindRequested(alt);
        return;
    }
    if (ctrl && alt && key == Qt::Key_K) {
        if (core::OnayliSurumKontrol(5, 0, 2, false))
            ShowKarekodBarkodCagir(childForm);
        return;
    }
    switch (key) {
    case Qt::Key_End:
        if (ctrl)
            run(LastBtn);
        break;
    case Qt::Key_Home:
        if (ctrl)
            run(IlkBtn);
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // Grids page through their own rows.
        const int button = key == Qt::Key_PageUp ? PriorBtn : NextBtn;
        if (!ctrl && active && !activeIs({"TVorelkGrid", "TcxGridSite", "TVrnCompGrid"}))
            run(button);
        else if (!ctrl)
            childForm.VrnDSMes(static_cast<TBasisVrnForm::TVrnDS>(NavigationCode[button]));
        break;
    }
    case Qt::Key_F5: run(PostBtn); break;
    case Qt::Key_F6: run(CancelBtn); break;
    case Qt::Key_F7:
        if (!VoucherHoldsRecord())
            run(DeleteBtn);
        break;
    case Qt::Key_F8: run(InsertBtn); break;
    default: break;
    }
}

bool TBasGFrmDM::VoucherHoldsRecord() const
{
    const TBasisVrnForm* form = ScreenActiveForm();
    return form && IntegrationDestekliMi(*form) && MuhFisliKayitKilitli(*form);
}

bool TBasGFrmDM::NotifyParamChange()
{
    TBasisVrnForm* form = ScreenActiveForm();
    return form && ParamChangeNotify(*form, module_);
}

void TBasGFrmDM::Status_Yaz(const QString& xSt, bool bitti)
{
    SetStatusText(*statusBar_, xSt);
    if (bitti)
        statusBar_->clearMessage();
}

void TBasGFrmDM::YazStatusBar(const QString& pSt)
{
    if (activeForm_)
        if (auto* bar = activeForm_->findChild<QStatusBar*>(QStringLiteral("StatusBarInfo"))) {
            SetStatusText(*bar, pSt);
            bar->repaint();
        }
    SetStatusText(*statusBar_, pSt);
}

void TBasGFrmDM::RegisterForm(TBasisVrnForm& form)
{
    openForms_.emplace_back(&form);
}

void TBasGFrmDM::UnregisterForm(TBasisVrnForm& form)
{
    std::erase_if(openForms_, [&](const QPointer<TBasisVrnForm>& open) { return !open || open == &form; });
    if (activeForm_ == &form)
        activeForm_ = nullptr;
}

bool TBasGFrmDM::CloseOpenedForm()
{
    const std::vector<QPointer<TBasisVrnForm>> forms = openForms_;
    for (const QPointer<TBasisVrnForm>& form : forms)
        delete form.data();
    openForms_.clear();
    return true;
}

void TBasGFrmDM::PostActiveVorelkForm(TBasisVrnForm& form)
{
    FormSession& session = CurrentFormSession();
    activeForm_ = &form;
    session.ActiveModule(module_);
    session.ActiveForm(module_, form);
}

} // namespace forms
