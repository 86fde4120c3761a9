/*
 * Builds the option window of the customer transfer, keeps its controls consistent with one
 * another and turns them into a CustomerTransferOptions. The constructor only creates and connects
 * the controls; FormCreate fills lists and dates, reads the session's settings and ends in
 * PzvtipChange, which lays the window out for the chosen mode. Later changes run through the click
 * and index handlers. OkBtnClick checks the project code, asks for confirmation where needed and
 * calls ProcessProc, while ProcessBody hands a snapshot of the controls to CustomerTransfer.
 * dogru_ carries the last verdict on the project code from ProjeExit to OkBtnClick.
 */
#include "transfer/accounts/customer_transfer_form.h"

#include "transfer/accounts/account_controls.h"
#include "transfer/base/column_captions.h"
#include "transfer/base/transfer_date.h"
#include "transfer/base/view_kisit.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "forms/lookup_button.h"
#include "forms/mask_edit.h"
#include "forms/radio_group.h"
#include "forms/tab_sheet.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

namespace transfer {

using core::Message;
using core::Module;

namespace {

// Reported to the session by changeEvent each time this window becomes the active one.
constexpr int ProgramNumber = 2;
constexpr Message ByRecordDate{Module::Palso, 138};
constexpr Message ByDueDate{Module::Palso, 139};
constexpr Message DateRange{Module::Palso, 140};
constexpr Message LastBalance{Module::Palso, 141};
constexpr Message DateHelp{Module::Palso, 148};
constexpr Message CurrencyTrackingQuestion{Module::Palso, 392};
constexpr Message BalanceMode{Module::Palso, 590};
constexpr Message ByAccountTypeMode{Module::Palso, 591};
constexpr Message BalanceModeNote{Module::Palso, 592};
constexpr Message ByAccountTypeNote{Module::Palso, 594};
constexpr Message NoCurrencyAging{Module::Palso, 643};
constexpr Message CompanyCurrencyAging{Module::Palso, 645};
constexpr Message MovementCurrencyAging{Module::Palso, 647};
constexpr Message MovementRate{Module::Palso, 665};
constexpr Message CurrencyDateRate{Module::Palso, 666};
constexpr Message NoCurrencyAgingNote{Module::Palso, 667};
constexpr Message CompanyCurrencyAgingNote{Module::Palso, 668};
constexpr Message MovementCurrencyAgingNote{Module::Palso, 669};
// This text and the next are two halves of one question; OkBtnClick joins them with a space.
// RateNote and RateNote2 are joined the same way in ShowCurrencyAgingNote.
constexpr Message CompanyCurrencyQuestion{Module::Palso, 670};
constexpr Message CompanyCurrencyQuestion2{Module::Palso, 671};
constexpr Message RateNote{Module::Palso, 672};
constexpr Message RateNote2{Module::Palso, 673};
constexpr Message ProjectHint{Module::Palso, 710};
constexpr Message SubAccountsQuestion{Module::Palso, 713};
constexpr Message ProjectCodeTitle{Module::Palso, 1154};
constexpr Message ProjectNameTitle{Module::Palso, 1155};
// The first version that copies the customer masters.
constexpr std::uint16_t MastersVersion[] = {9, 0, 18};

QString Text(Message message)
{
    return core::MesajGetir(message);
}

// Fetches the session bound to the current thread at each call and throws when there is none, so
// callers can use the reference without a null test.
erp::TG_VClass& Session()
{
    auto* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("No ERP session is bound to this thread."));
    return *session;
}

// An edit that is open for typing shows the window colour, a closed one the button face.
void Colour(QWidget& widget, bool enabled)
{
    // Works on a copy of the widget's own palette, so only the Base colour changes and the other
    // roles stay as they were.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, enabled ? QColor(Qt::white) : palette.color(QPalette::Button));
    widget.setPalette(palette);
}

// A check box whose click handler runs guarded.
QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The text has to be a date that StrToDate can read. Options calls this for closed edits too,
// which is why FormCreate gives all three date edits a value.
platform::TDateTime DateOf(const QLineEdit& edit)
{
    return platform::StrToDate(edit.text());
}

constexpr Message CustomerLookupCaption{Module::Cari, 305};
constexpr Message CustomerCodeTitle{Module::Cari, 306};
constexpr Message CustomerNameTitle{Module::Cari, 307};
constexpr Message GroupLookupCaption{Module::Vorelk, 244};
constexpr Message CodeTitle{Module::Vorelk, 201};
constexpr Message NameTitle{Module::Vorelk, 2389};
constexpr Message ReportCodeCaption{Module::Vorelk, 55};
constexpr int TextColumn = 1;
constexpr int ReportCodes = 5;

// The lookup of a customer column that the restriction asks a value for: the codes of customers, groups and
// report codes; the chosen key, or nothing when nothing was chosen. Another column has no list, and says so.
std::optional<QString> CustomerFieldLookup(const QString& field)
{
    // An empty table name means that no branch recognised the column. It ends the search loop
    // below and decides whether a list can be shown at all.
    QString table;
    core::LookupColumn key;
    core::LookupColumn name;
    QString caption;
    if (field.compare(QLatin1String("CARI_KOD"), Qt::CaseInsensitive) == 0) {
        table = QStringLiteral("CASABIT");
        key = {QStringLiteral("CARI_KOD"), Text(CustomerCodeTitle), TextColumn};
        name = {QStringLiteral("CARI_ISIM"), Text(CustomerNameTitle), TextColumn};
        caption = Text(CustomerLookupCaption);
    } else if (field.compare(QLatin1String("GRUP_KODU"), Qt::CaseInsensitive) == 0) {
        table = QStringLiteral("CAGRUP");
        // The customer card calls its column GRUP_KODU, but the list table keeps the key in
        // GRUP_KOD, so the field name cannot be reused as the key.
        key = {QStringLiteral("GRUP_KOD"), Text(CodeTitle), TextColumn};
        name = {QStringLiteral("GRUP_ISIM"), Text(NameTitle), TextColumn};
        caption = Text(GroupLookupCaption);
    } else {
        // Tries RAPOR_KODU1 to RAPOR_KODU5 and stops at the first match. For RAPOR_KODU3 the third
        // pass sets the table CARIKOD3 and a caption ending in "-3".
        for (int number = 1; number <= ReportCodes && table.isEmpty(); ++number)
            if (field.compare(QStringLiteral("RAPOR_KODU%1").arg(number), Qt::CaseInsensitive) == 0) {
                table = QStringLiteral("CARIKOD%1").arg(number);
                key = {QStringLiteral("GRUP_KOD"), Text(CodeTitle), TextColumn};
                name = {QStringLiteral("GRUP_ISIM"), Text(NameTitle), TextColumn};
                caption = Text(ReportCodeCaption) + QStringLiteral("-%1").arg(number);
            }
    }
    if (table.isEmpty()) {
        NoLookupList();
        return std::nullopt;
    }
    // The lookup hands its choice back through a shared result. It is cleared first, so that a key
    // left from an earlier lookup is not taken for a choice when the user picks nothing here.
    core::SetRehberSonucu(QString());
    core::ShowRehber(table, key, {name}, caption, QString(), 1, {}, false);
    if (core::RehberSonucu().isEmpty())
        return std::nullopt;
    return core::RehberSonucu();
}

constexpr int CaptionTag = 963;
// The names repeat the object names given in BuildOptions. A control renamed there has to be
// renamed here as well, or its entry no longer refers to it.
constexpr platform::ui::NamedTag ControlTags[] = {
    {"GenelGrp", 965},        {"Pzvtip", 967},      {"PzvBazTar_L", 969},  {"PzvTar_L", 971},    {"cbProje", 973},
    {"cbSabitKayit", 975},    {"BakiyeGrp", 977},   {"Tar_Ara", 979},      {"cbPlasiyer", 981},  {"chbOrtVadeTar", 983},
    {"chbPuan", 985},         {"TipGrp", 987},      {"Dovtar_L", 989},     {"cbEskiTarNe", 991}, {"YasGrp", 993},
    {"Yaslan", 995},          {"DovYasTip_L", 997}, {"rdgKurTarihi", 999}, {"cbProjeYas", 1001}, {"Baglanti", 1003},
    {"cbozheskurfark", 1005}, {"tsCariKisit", 1007}};

} // namespace

// Only builds the controls; dates, list items and session settings wait for FormCreate. The tags
// are set after BuildOptions because the named controls have to exist by then.
TCariPzvFrm::TCariPzvFrm()
{
    setWindowTitle(QStringLiteral("Cari Palso"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    BuildOptions();
    platform::ui::SetComponentTags(*this, ControlTags);
}

// Creates all controls with Qt parents, which own and delete them, so the member pointers are
// plain references into the window. The signals are connected at the very end, once each control
// that a handler touches has been created.
void TCariPzvFrm::BuildOptions()
{
    QWidget* area = KisitGrp();
    auto* general = new QGroupBox(QStringLiteral("Genel Parametreler"), area);
    general->setObjectName(QStringLiteral("GenelGrp"));
    auto* generalLayout = new QFormLayout(general);
    pzvtip_ = new forms::TRadioGroup(general);
    pzvtip_->setObjectName(QStringLiteral("Pzvtip"));
    pzvtip_->setTitle(QStringLiteral("Palso Tipi"));
    generalLayout->addRow(pzvtip_);
    pzvBazTar_ = TransferDateEdit(general, "PzvBazTar");
    generalLayout->addRow(NamedLabel(general, "PzvBazTar_L", QStringLiteral("Palso Baz Tarihi")), pzvBazTar_);
    pzvTar_ = TransferDateEdit(general, "PzvTar");
    generalLayout->addRow(NamedLabel(general, "PzvTar_L", QStringLiteral("Palso Tarihi")), pzvTar_);
    auto* projectRow = new QHBoxLayout;
    cbProje_ = CheckBox(general, "cbProje", QStringLiteral("Proje Kırılımlı Palso"));
    // The check runs when the edit is left. Whether cbProje_ has the focus at that moment tells
    // ProjeExit that the user is moving to the breakdown box, where an empty code is treated
    // differently.
    proje_ = new CheckedEdit(general, [this] { return ProjeExit(cbProje_->hasFocus()); });
    proje_->setObjectName(QStringLiteral("Proje"));
    projeRehBtn_ = new forms::TRehberBtn(general);
    projeRehBtn_->setObjectName(QStringLiteral("ProjeRehBtn"));
    projeRehBtn_->LUTableName = QStringLiteral("Proje");
    projeRehBtn_->LUFieldName[0] = QStringLiteral("Proje_Kodu");
    projeRehBtn_->LUFieldName[1] = QStringLiteral("Proje_Aciklama");
    // The column titles are given as message numbers behind a hash sign instead of as text:
    // ProjectCodeTitle becomes "#1154" and ProjectNameTitle "#1155".
    projeRehBtn_->LUDisStr[0] = QStringLiteral("#%1").arg(ProjectCodeTitle.number);
    projeRehBtn_->LUDisStr[1] = QStringLiteral("#%1").arg(ProjectNameTitle.number);
    projeRehBtn_->LUCustomEdit = proje_;
    projectRow->addWidget(cbProje_);
    projectRow->addWidget(proje_);
    projectRow->addWidget(projeRehBtn_);
    generalLayout->addRow(projectRow);
    cbSabitKayit_ = CheckBox(general, "cbSabitKayit", QStringLiteral("Sabit Kayıt Kontrolü Yapılsın"));
    generalLayout->addRow(cbSabitKayit_);

    balanceGroup_ = new QGroupBox(QStringLiteral("Bakiyeli Palso Parametreleri"), area);
    balanceGroup_->setObjectName(QStringLiteral("BakiyeGrp"));
    auto* balanceLayout = new QVBoxLayout(balanceGroup_);
    tarAra_ = new forms::TRadioGroup(balanceGroup_);
    tarAra_->setObjectName(QStringLiteral("Tar_Ara"));
    tarAra_->setTitle(QStringLiteral("Bakiyeli Palso Tipi"));
    balanceLayout->addWidget(tarAra_);
    cbPlasiyer_ = CheckBox(balanceGroup_, "cbPlasiyer", QStringLiteral("Plasiyerlere göre kırılım yapılsın"));
    chbOrtVadeTar_ =
        CheckBox(balanceGroup_, "chbOrtVadeTar", QStringLiteral("Palso kayıtlarında ortalama vade tarihi hesaplansın"));
    chbPuan_ = CheckBox(balanceGroup_, "chbPuan", QStringLiteral("Puan bilgisi bakiyesiz caride aktarılsın"));
    for (QWidget* widget :
         {static_cast<QWidget*>(cbPlasiyer_), static_cast<QWidget*>(chbOrtVadeTar_), static_cast<QWidget*>(chbPuan_)})
        balanceLayout->addWidget(widget);

    typeGroup_ = new QGroupBox(QStringLiteral("Cari Hesap Tipine Göre Palso Parametreleri"), area);
    typeGroup_->setObjectName(QStringLiteral("TipGrp"));
    auto* typeLayout = new QFormLayout(typeGroup_);
    dovtar_ = TransferDateEdit(typeGroup_, "Dovtar");
    typeLayout->addRow(NamedLabel(typeGroup_, "Dovtar_L", QStringLiteral("Palso Döviz Tarihi")), dovtar_);
    cbEskiTarNe_ = CheckBox(typeGroup_, "cbEskiTarNe", QStringLiteral("Eski kayıtlara palso tarihi atılsın"));
    typeLayout->addRow(cbEskiTarNe_);
    // The aging group is a child of typeGroup_, so disabling typeGroup_ closes the aging controls
    // too, whatever their own enabled flags say.
    agingGroup_ = new QGroupBox(QStringLiteral("Yaşlandırma Parametreleri"), typeGroup_);
    agingGroup_->setObjectName(QStringLiteral("YasGrp"));
    auto* agingLayout = new QFormLayout(agingGroup_);
    yaslan_ = new forms::TRadioGroup(agingGroup_);
    yaslan_->setObjectName(QStringLiteral("Yaslan"));
    yaslan_->setTitle(QStringLiteral("Yaşlandırma Tarihi"));
    agingLayout->addRow(yaslan_);
    cmbDovYasTip_ = new QComboBox(agingGroup_);
    cmbDovYasTip_->setObjectName(QStringLiteral("cmbDovYasTip"));
    dovYasTipLabel_ = NamedLabel(agingGroup_, "DovYasTip_L", QStringLiteral("Dövizli Yaşlandırma"));
    agingLayout->addRow(dovYasTipLabel_, cmbDovYasTip_);
    rdgKurTarihi_ = new forms::TRadioGroup(agingGroup_);
    rdgKurTarihi_->setObjectName(QStringLiteral("rdgKurTarihi"));
    rdgKurTarihi_->setTitle(QStringLiteral("Yaşlandırma Kur Türü"));
    agingLayout->addRow(rdgKurTarihi_);
    cbProjeYas_ = CheckBox(agingGroup_, "cbProjeYas", QStringLiteral("Proje bazında yaşlandırma yapılsın"));
    baglanti_ = CheckBox(agingGroup_, "Baglanti", QStringLiteral("Cari Alt Kodlarıyla Beraber"));
    cbozheskurfark_ =
        CheckBox(agingGroup_, "cbozheskurfark", QStringLiteral("Özel Hesap Kapatmalı Carilerde Kur Farkı Atmasın"));
    for (QWidget* widget :
         {static_cast<QWidget*>(cbProjeYas_), static_cast<QWidget*>(baglanti_), static_cast<QWidget*>(cbozheskurfark_)})
        agingLayout->addRow(widget);
    typeLayout->addRow(agingGroup_);

    auto* columns = new QHBoxLayout;
    columns->addWidget(general);
    auto* modes = new QVBoxLayout;
    modes->addWidget(balanceGroup_);
    modes->addWidget(typeGroup_);
    columns->addLayout(modes);
    OptionsLayout()->addLayout(columns);

    // The restriction of the customers, over the columns of the customer cards.
    auto* restrictions =
        forms::TTabSheet::AddTo(*Pages(), QStringLiteral("tsCariKisit"), QStringLiteral("Cari Kısıtları"), 0);
    auto* restrictionLayout = new QVBoxLayout(restrictions);
    // Only created here. Its columns are loaded by showEvent, and until then Options does not ask
    // it for a restriction.
    vwkCari_ = new TViewKisit(restrictions);
    vwkCari_->setObjectName(QStringLiteral("vwkCari"));
    // Value is written only when a key was chosen; a cancelled lookup or a column without a list
    // leaves what the user had typed.
    vwkCari_->OnNeedGuide = [](QObject*, const QString& FieldName, const QString&, core::TFieldType, QString& Value) {
        if (const std::optional<QString> chosen = CustomerFieldLookup(FieldName))
            Value = *chosen;
    };
    restrictionLayout->addWidget(vwkCari_);
    // A radio group is entered and left as one control, as the run command and the keyboard reach it.
    for (forms::TRadioGroup* group : {pzvtip_, tarAra_, yaslan_, rdgKurTarihi_})
        group->setFocusPolicy(Qt::StrongFocus);

    // Wraps a member function in a slot without parameters that runs it through Guarded. Qt lets a
    // slot take fewer arguments than its signal carries, so one wrapper serves clicks, radio
    // groups and the combo box.
    const auto guarded = [this](void (TCariPzvFrm::*handler)()) {
        return [this, handler] { platform::ui::Guarded([this, handler] { (this->*handler)(); }); };
    };
    connect(pzvtip_, &forms::TRadioGroup::ItemIndexChanged, this, guarded(&TCariPzvFrm::PzvtipChange));
    connect(tarAra_, &forms::TRadioGroup::ItemIndexChanged, this, guarded(&TCariPzvFrm::TarihAralik));
    // The clicked signal comes from user action and not from setChecked. Code can therefore tick
    // or clear these boxes without starting their handlers, and has to call a handler itself where
    // its effects are wanted, as PzvtipChange does with cbProjeClick.
    connect(cbProje_, &QCheckBox::clicked, this, guarded(&TCariPzvFrm::cbProjeClick));
    connect(cbPlasiyer_, &QCheckBox::clicked, this, guarded(&TCariPzvFrm::cbPlasiyerClick));
    connect(chbOrtVadeTar_, &QCheckBox::clicked, this, guarded(&TCariPzvFrm::chbOrtVadeTarClick));
    connect(baglanti_, &QCheckBox::clicked, this, guarded(&TCariPzvFrm::BaglantiClick));
    // Unlike clicked, currentIndexChanged also fires on changes made by code, so filling the list
    // in FormCreate already runs this handler, before currencyTracking_ has been read.
    connect(cmbDovYasTip_, &QComboBox::currentIndexChanged, this, guarded(&TCariPzvFrm::ShowCurrencyAgingNote));
}

// Fills the controls and reads the session's settings in an order that matters: lists before
// indexes, and projePalso_ and currencyTracking_ before the closing PzvtipChange, which bases the
// layout on them.
void TCariPzvFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    // Going through a date and time value and back to date text drops a time of day that
    // PalsoTarihi may carry.
    const QString baseDate = platform::DateToStr(platform::StrToDateTime(PalsoTarihi()));
    pzvBazTar_->setText(baseDate);
    dovtar_->setText(baseDate);
    // The transfer date starts one day after the base date, so a base of 31 December gives 1
    // January of the next year.
    pzvTar_->setText(platform::DateToStr(platform::StrToDate(baseDate).AddDays(1)));
    yaslan_->SetItems({Text(ByRecordDate), Text(ByDueDate)});
    tarAra_->SetItems({Text(DateRange), Text(LastBalance)});
    pzvtip_->SetItems({Text(BalanceMode), Text(ByAccountTypeMode)});
    pzvtip_->SetItemIndex(0);
    // The order is relied on elsewhere by index: ShowCurrencyAgingNote picks its note by it,
    // OkBtnClick tests for 1, the company currency, and Options passes the index on unchanged.
    cmbDovYasTip_->addItems({Text(NoCurrencyAging), Text(CompanyCurrencyAging), Text(MovementCurrencyAging)});
    cmbDovYasTip_->setCurrentIndex(0);
    cmbDovYasTip_->setEnabled(false);
    rdgKurTarihi_->SetItems({Text(MovementRate), Text(CurrencyDateRate)});
    rdgKurTarihi_->SetItemIndex(0);
    yaslan_->setEnabled(false);
    tarAra_->setEnabled(false);
    proje_->setToolTip(Text(ProjectHint));
    const bool salespeople = Session().Plasiyer_Var() == QLatin1Char('E');
    cbPlasiyer_->setEnabled(salespeople);
    cbPlasiyer_->setChecked(salespeople);
    projePalso_ = Session().Proje_Uygulamasi() == QLatin1Char('E');
    currencyTracking_ = Session().Doviz_Takibi() == QLatin1Char('E');
    if (currencyTracking_) {
        // Any answer but yes closes the window and leaves at once, so the event filters and the
        // mode layout below are not set up.
        if (core::ShowVorelkMesaj(Text(CurrencyTrackingQuestion), core::MessageKind::Question) != core::AnswerYes) {
            close();
            return;
        }
    } else {
        dovtar_->setEnabled(false);
        Colour(*dovtar_, false);
    }
    for (QObject* watched : std::initializer_list<QObject*>{pzvBazTar_, pzvTar_})
        watched->installEventFilter(this);
    // children() lists only what exists at this moment, so this has to stay after SetItems;
    // anything added to the group later would not be watched by eventFilter.
    for (QObject* button : pzvtip_->children())
        button->installEventFilter(this);
    // Called directly because index changes made earlier could have run it with projePalso_ and
    // currencyTracking_ still false. This call lays out the window with the values just read.
    PzvtipChange();
    dogru_ = true;
}

// Prepares the restriction view at the first show only. Later shows leave at the Activated test,
// so a restriction already entered is not set up anew.
void TCariPzvFrm::showEvent(QShowEvent* event)
{
    TPzvOnSorFrm::showEvent(event);
    if (vwkCari_->Activated())
        return;
    data::TXQuery fields;
    // The condition is never true, so the query delivers the columns of the customer table without
    // reading a customer.
    fields.SetSQL(QStringLiteral("SELECT * FROM CASABIT WHERE 1 = 2"));
    vwkCari_->Activate(fields, ColumnCaptions(QStringLiteral("CASABIT"), fields), QStringLiteral("CASABIT"));
}

// Only shows help when a watched control gains the focus. The event is always passed on to the
// base class, whose answer is returned, so nothing is swallowed here.
bool TCariPzvFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The radio group's own children are recognised by their parent, since they have no
        // members of their own to compare with.
        if (watched == pzvBazTar_ || watched == pzvTar_)
            ProcessInfo(Text(DateHelp));
        else if (watched->parent() == pzvtip_)
            ProcessInfo(Text(BalanceModeNote));
    }
    return TPzvOnSorFrm::eventFilter(watched, event);
}

void TCariPzvFrm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    // Qt sends ActivationChange both when a window gains and when it loses activation; the second
    // test keeps the gain only. With several windows open, the session so takes the number of this
    // one when the user returns to it. Without a current session nothing is set.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (auto* session = core::CurrentSession())
            session->SetVorelk_Program(ProgramNumber);
}

// Switches the window between balance mode, index 0, and account type mode, index 1. It puts the
// chosen mode's options back to their defaults, so choices such as the date range or the aging
// date do not survive a change of mode.
void TCariPzvFrm::PzvtipChange()
{
    const bool byType = pzvtip_->ItemIndex() == 1;
    // The groups come first because a child in a disabled group also counts as disabled. The loop
    // over the project boxes below ticks by isEnabled, and cbProjeYas_ would end up unticked if
    // typeGroup_ were opened after it.
    typeGroup_->setEnabled(byType);
    balanceGroup_->setEnabled(!byType);
    if (byType) {
        cmbDovYasTip_->setEnabled(currencyTracking_);
        dovYasTipLabel_->setEnabled(currencyTracking_);
        rdgKurTarihi_->setEnabled(currencyTracking_);
        rdgKurTarihi_->SetItemIndex(0);
        yaslan_->setEnabled(true);
        yaslan_->SetItemIndex(0);
        ShowCurrencyAgingNote();
    } else {
        tarAra_->setEnabled(true);
        // Back to the date range, which agrees with both date edits being opened below; index 1
        // would need them closed, as TarihAralik does.
        tarAra_->SetItemIndex(0);
        ProcessInfo(Text(BalanceModeNote));
    }
    pzvBazTar_->setEnabled(!byType);
    pzvTar_->setEnabled(!byType);
    cbEskiTarNe_->setEnabled(byType);
    cbEskiTarNe_->setChecked(byType);
    cbProjeYas_->setVisible(projePalso_ && byType);
    cbProje_->setVisible(projePalso_ && !byType);
    // isHidden answers the setVisible calls just above even while the window is not on screen,
    // when isVisible would still be false. With projePalso_ set, balance mode leaves cbProje_
    // shown and ticked and cbProjeYas_ hidden and unticked; account type mode gives the reverse.
    for (QCheckBox* box : {cbProjeYas_, cbProje_}) {
        box->setEnabled(!box->isHidden());
        box->setChecked(box->isEnabled());
    }
    proje_->clear();
    proje_->setVisible(!cbProje_->isHidden());
    projeRehBtn_->setVisible(!cbProje_->isHidden());
    // setChecked above sends no click, so the project edit and its lookup button are brought into
    // line by hand. The call returns at once when the box is hidden.
    cbProjeClick();
    yaslan_->setEnabled(byType);
    tarAra_->setEnabled(!byType);
    // Account type mode clears the salesperson breakdown. Coming back only opens the box again;
    // ticking it is then left to the user.
    const bool salespeople = !byType && Session().Plasiyer_Var() == QLatin1Char('E');
    cbPlasiyer_->setEnabled(salespeople);
    if (!salespeople)
        cbPlasiyer_->setChecked(false);
    chbOrtVadeTar_->setEnabled(!byType);
    cbSabitKayit_->setVisible(core::OnayliSurumKontrol(MastersVersion[0], MastersVersion[1], MastersVersion[2], false));
}

// Composes the help text of account type mode. Without currency tracking the aging type cannot be
// chosen, so the general note stands alone.
void TCariPzvFrm::ShowCurrencyAgingNote()
{
    if (!currencyTracking_) {
        ProcessInfo(Text(ByAccountTypeNote));
        return;
    }
    static constexpr Message notes[] = {NoCurrencyAgingNote, CompanyCurrencyAgingNote, MovementCurrencyAgingNote};
    // A combo box without a selection reports -1, which would read before the array; the clamp
    // turns it into 0. Index 2 picks MovementCurrencyAgingNote.
    const int index = std::clamp(cmbDovYasTip_->currentIndex(), 0, 2);
    ProcessInfo(Text(ByAccountTypeNote) + QStringLiteral("\r\n") + Text(notes[index]) + QStringLiteral("\r\n") +
                Text(RateNote) + QLatin1Char(' ') + Text(RateNote2));
}

// A transfer by last balance takes no date range, so index 1 closes both date edits and index 0
// opens them.
void TCariPzvFrm::TarihAralik()
{
    const bool lastBalance = tarAra_->ItemIndex() == 1;
    pzvBazTar_->setEnabled(!lastBalance);
    pzvTar_->setEnabled(!lastBalance);
}

// The breakdown takes the place of a single project code: ticking it closes the code edit and its
// lookup, clearing it opens them.
void TCariPzvFrm::cbProjeClick()
{
    if (cbProje_->isHidden())
        return;
    const bool typed = !cbProje_->isChecked();
    proje_->setEnabled(typed);
    projeRehBtn_->setEnabled(typed);
    Colour(*proje_, typed);
    // With average due dates on, project and salesperson breakdown exclude each other, and the box
    // clicked last wins. Ticking the project here clears the salesperson; cbPlasiyerClick does the
    // opposite.
    if (chbOrtVadeTar_->isChecked() && cbProje_->isChecked())
        cbPlasiyer_->setChecked(false);
}

void TCariPzvFrm::cbPlasiyerClick()
{
    if (chbOrtVadeTar_->isChecked() && cbPlasiyer_->isChecked())
        cbProje_->setChecked(false);
}

// Switching average due dates on while both breakdowns are ticked keeps the project and drops the
// salesperson. With only one of them ticked nothing changes.
void TCariPzvFrm::chbOrtVadeTarClick()
{
    if (chbOrtVadeTar_->isChecked() && cbPlasiyer_->isEnabled() && cbProje_->isChecked())
        cbPlasiyer_->setChecked(false);
}

// Asks only when sub-accounts and the transfer date for old rows are ticked together. A refusal
// clears the date option and leaves the sub-accounts ticked.
void TCariPzvFrm::BaglantiClick()
{
    if (!baglanti_->isChecked() || !cbEskiTarNe_->isChecked())
        return;
    if (core::ShowVorelkMesaj(Text(SubAccountsQuestion), core::MessageKind::Question) != core::AnswerYes)
        cbEskiTarNe_->setChecked(false);
}

// Stores its verdict in dogru_ as well as returning it, since OkBtnClick reads the member. An
// empty code passes, except when the focus is moving to the breakdown box. A typed code is trimmed
// and has to be found in the project table.
bool TCariPzvFrm::ProjeExit(bool movingToBreakdown)
{
    dogru_ = true;
    const QString code = proje_->text().trimmed();
    if (code.isEmpty()) {
        if (movingToBreakdown) {
            dogru_ = false;
            proje_->setFocus();
        }
        return dogru_;
    }
    data::TXQuery query;
    if (!query.RecSQL(QStringLiteral("Select Proje_Kodu From Proje Where Proje_Kodu = ") + core::Trnk(code))) {
        dogru_ = false;
        proje_->setFocus();
    }
    return dogru_;
}

bool TCariPzvFrm::OptionsKontrol()
{
    return BaseDateKontrol(*pzvBazTar_, pzvTar_);
}

// The order is base handler, project check, confirmation, run. Each refusal leaves before
// ProcessProc, so the window stays open with its options.
void TCariPzvFrm::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    // The code is checked again here because it counts only while its edit is shown and no
    // breakdown is chosen. False says that the focus is not moving to the breakdown box, so an
    // empty code is accepted.
    if (!proje_->isHidden() && !cbProje_->isChecked())
        ProjeExit(false);
    if (!dogru_)
        return;
    // Only account type mode with aging in the company currency, index 1 of the list, needs this
    // extra confirmation.
    if (pzvtip_->ItemIndex() == 1 && cmbDovYasTip_->currentIndex() == 1) {
        const QString question = Text(CompanyCurrencyQuestion) + QLatin1Char(' ') + Text(CompanyCurrencyQuestion2) +
                                 QStringLiteral("\r\n") + RunQuestion();
        if (core::ShowVorelkMesaj(question, core::MessageKind::Question) != core::AnswerYes)
            return;
    }
    ProcessProc();
}

// Reads each control whatever the mode, closed ones included. The fields about being shown or
// enabled travel along so that the transfer can tell an option that was cleared from one that was
// not on offer.
CustomerTransferOptions TCariPzvFrm::Options() const
{
    CustomerTransferOptions options;
    options.byAccountType = pzvtip_->ItemIndex() == 1;
    options.baseDate = DateOf(*pzvBazTar_);
    options.transferDate = DateOf(*pzvTar_);
    options.currencyDate = DateOf(*dovtar_);
    // A hidden box can still be ticked, so its visibility is tested too; PzvtipChange shows it
    // only from MastersVersion on.
    options.copyMasters = !cbSabitKayit_->isHidden() && cbSabitKayit_->isChecked();
    options.lastBalance = tarAra_->ItemIndex() == 1;
    options.projectBreakdown = cbProje_->isChecked();
    options.projectBreakdownShown = !cbProje_->isHidden();
    options.projectCode = proje_->text();
    options.bySalesperson = cbPlasiyer_->isChecked();
    options.salespersonEnabled = cbPlasiyer_->isEnabled();
    options.averageDueDate = chbOrtVadeTar_->isChecked();
    options.withPoints = chbPuan_->isChecked();
    options.oldRowsOnTransferDate = cbEskiTarNe_->isChecked();
    options.oldRowsOptionEnabled = cbEskiTarNe_->isEnabled();
    options.byDueDate = yaslan_->ItemIndex() == 1;
    options.currencyAging = cmbDovYasTip_->currentIndex();
    options.currencyAgingEnabled = cmbDovYasTip_->isEnabled();
    options.revalueAtCurrencyDate = rdgKurTarihi_->ItemIndex() == 1;
    options.projectAging = cbProjeYas_->isChecked();
    options.withSubAccounts = baglanti_->isChecked();
    options.noExchangeDifferences = cbozheskurfark_->isChecked();
    // The view can build its condition only once showEvent has activated it.
    options.restriction = vwkCari_->Activated() ? vwkCari_->SQLTxt() : QString();
    return options;
}

// The options are returned by value, so the transfer works on a copy and not on the controls
// themselves.
void TCariPzvFrm::ProcessBody()
{
    CustomerTransfer(Target(), Options(), ProgressCallback(), ErrorCallback()).Run();
}

forms::TVrnForm* OpenCustomerTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TCariPzvFrm>(owner, 24, prgNo);
}

} // namespace transfer
