/*
 * Builds the stock movement screen and turns its controls into the options of two transfers. The
 * constructor creates the tabs, FormCreate fills the defaults and decides whether the serial tab
 * shows, and OkBtnClick reads the options once as a test before handing over to ProcessProc.
 * ProcessBody then reads them afresh and runs the non-serial transfer before the serial one, with
 * one redenomination map and one set of layer costs between them. The first tab's target edit
 * mirrors the base form's, and the delivery-note box depends on the company named there.
 */
#include "transfer/stock/stock_movement_form.h"

#include "transfer/base/company_context.h"
#include "transfer/base/redenomination.h"

#include "core/messages.h"
#include "core/session_binding.h"
#include "data/query.h"
#include "erp/erp_session.h"
#include "forms/mask_edit.h"
#include "forms/radio_group.h"
#include "forms/tab_sheet.h"
#include "platform/exceptions.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/form_guard.h"
#include "platform/ui/handler_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace transfer::stock {

namespace {

constexpr int GeneralPageTag = 965;

// The message of the window title and of the target company's label.
constexpr int CaptionTag = 751;
constexpr int TargetCaption = 122;
using core::Message;
using core::Module;

constexpr Message SeparateModeNote{Module::Palso, 764};
// Index in the base form's Pages(); BuildFirstTab puts the target panel on page 0.
constexpr int ProcessTabIndex = 1;

// A tab with its own "Genel Parametreler" page; the layout of that page comes back.
QFormLayout* GeneralPage(QTabWidget& pages, QWidget*& page)
{
    // The page's name derives from its owner, "pcSerisiz" giving "pcSerisiz_Genel", so the object
    // name of the tab widget must be set before this is called.
    page = forms::TTabSheet::AddTo(pages, pages.objectName() + QStringLiteral("_Genel"),
                                   QStringLiteral("Genel Parametreler"), 0);
    platform::ui::SetComponentTag(*page, GeneralPageTag);
    return new QFormLayout(page);
}

// The first tab's target edit: leaving it hands the name to the base form's edit, which OK checks.
class MirrorTargetEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    MirrorTargetEdit(QWidget* parent, std::function<void()> leave) : QLineEdit(parent), leave_(std::move(leave)) {}
    void LeaveControl() override { leave_(); }

private:
    // Called without a test for emptiness, so the edit must be built with a real function.
    std::function<void()> leave_;
};

} // namespace

TFullStokPzv::TFullStokPzv()
{
    setWindowTitle(QStringLiteral("Stok Hareket Palsosu"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    // The tabs are built before the page-change handler is connected below, because that handler
    // reaches into the boxes of both option tabs.
    BuildFirstTab();
    pcStokPalso_ = new QTabWidget(KisitGrp());
    pcStokPalso_->setObjectName(QStringLiteral("PCStokPalso"));
    OptionsLayout()->addWidget(pcStokPalso_);
    BuildNonSerialTab(*pcStokPalso_);
    BuildSerialTab(*pcStokPalso_);
    connect(Pages(), &QTabWidget::currentChanged, this,
            [this](int index) { platform::ui::Guarded([this, index] { pcPzvSorguChange(index); }); });
}

// Destroying ytlCols_ needs the complete TYTLColumn, which stock_form_parts.h merely
// forward-declares, so the destructor is defined here.
TFullStokPzv::~TFullStokPzv() = default;

void TFullStokPzv::BuildFirstTab()
{
    QWidget* first = Pages()->widget(0);
    auto* panel = new QGroupBox(first);
    panel->setObjectName(QStringLiteral("pnlPalsoSirket"));
    auto* layout = new QFormLayout(panel);
    nePzvSirket_ = new MirrorTargetEdit(panel, [this] { return nePzvSirketExit(); });
    nePzvSirket_->setObjectName(QStringLiteral("nePzvSirket"));
    nePzvSirket_->setMaxLength(30);
    layout->addRow(QStringLiteral("Palso Şirketi"), nePzvSirket_);
    platform::ui::SetComponentTag(*layout->labelForField(nePzvSirket_), TargetCaption);
    chbHarKontrol_ =
        StockCheckBox(panel, QStringLiteral("chbHarKontrol"),
                      QStringLiteral("Palsoden Sonra Stok Hareket Kontrol İşlemi Çalıştırılsın"), HarKontrolCaption);
    // The movement check is the one box of this panel that starts ticked.
    chbHarKontrol_->setChecked(true);
    layout->addRow(chbHarKontrol_);
    cbSabitKayit_ = StockCheckBox(panel, QStringLiteral("cbSabitKayit"),
                                  QStringLiteral("Sabit Kayıt Kontrolü Yapılsın"), SabitKayitCaption);
    layout->addRow(cbSabitKayit_);
    chbIrsaliye_ = StockCheckBox(panel, QStringLiteral("chbIrsaliyePalso"), QStringLiteral("İrsaliyeler Palsoedilsin"),
                                 IrsaliyeCaption);
    layout->addRow(chbIrsaliye_);
    first->layout()->addWidget(panel);

    // The two target edits always show the same name.
    connect(PalsoSirket(), &QLineEdit::textChanged, this, [this](const QString& text) {
        // While nePzvSirketExit pushes its own text into the base edit, the change signal comes
        // straight back here; the flag keeps that echo from rewriting the edit the user is
        // leaving.
        if (!mirroring_ && nePzvSirket_->text() != text)
            nePzvSirket_->setText(text);
    });
}

void TFullStokPzv::BuildNonSerialTab(QTabWidget& pages)
{
    auto* tab = forms::TTabSheet::AddTo(pages, QStringLiteral("TBSerisiz"),
                                        QStringLiteral("Serisiz Palso Parametreleri"), NonSerialTabCaption);
    auto* inner = new QTabWidget(tab);
    inner->setObjectName(QStringLiteral("pcSerisiz"));
    (new QVBoxLayout(tab))->addWidget(inner);
    QWidget* page = nullptr;
    QFormLayout* layout = GeneralPage(*inner, page);
    // Each call below appends rows to the same layout, so the order of the calls is the order on
    // screen, with the project row last.
    serisiz_ = std::make_unique<StockOptionControls>(page, layout, QStringLiteral("_Serisiz"));
    chbEksiBakiyeSerisiz_ = StockCheckBox(page, QStringLiteral("chbEksiBakiyePalsoedilsin_Serisiz"),
                                          QStringLiteral("Eksi Bakiyeliler Palsoedilsin"), EksiBakiyeCaption);
    layout->addRow(chbEksiBakiyeSerisiz_);
    chbDetayliSerisiz_ = StockCheckBox(page, QStringLiteral("chbDetayli_Serisiz"),
                                       QStringLiteral("Palso Kayıtları Detaylandırılsın"), DetayliCaption);
    layout->addRow(chbDetayliSerisiz_);
    serisiz_->AddProject(page, layout, QStringLiteral("cbproje_serisiz"), QStringLiteral("NEProje_serisiz"),
                         QStringLiteral("ProjeRehBtn_Serisiz"));
    // The editor works on vwkStok_, which SerisizOptions later turns into the stock condition.
    // Without a StockCodes function the lookup of stock cards is not narrowed.
    AddRestrictionTab(*inner, vwkStok_, QStringLiteral("vwkStok"));
    connect(serisiz_->malTur, &QComboBox::currentIndexChanged, this,
            [this] { platform::ui::Guarded([this] { VisibilityRules(); }); });
}

void TFullStokPzv::BuildSerialTab(QTabWidget& pages)
{
    tbSerili_ = forms::TTabSheet::AddTo(pages, QStringLiteral("TBSerili"), QStringLiteral("Serili Palso Parametreleri"),
                                        SerialTabCaption);
    auto* inner = new QTabWidget(tbSerili_);
    inner->setObjectName(QStringLiteral("pcSerili"));
    (new QVBoxLayout(tbSerili_))->addWidget(inner);
    QWidget* page = nullptr;
    QFormLayout* layout = GeneralPage(*inner, page);
    serili_ = std::make_unique<StockOptionControls>(page, layout, QStringLiteral("_Serili"));
    seriliExtra_ = std::make_unique<SerialOptionControls>(page, layout, QStringLiteral("_Serili"), true);
    serili_->AddProject(page, layout, QStringLiteral("cbProje_Serili"), QStringLiteral("NEProje_Serili"),
                        QStringLiteral("ProjeRehBtn_Serili"));
    // The function runs when a lookup asks for it, not now, so the stock cards offered follow the
    // serial boxes as they stand at that moment.
    AddRestrictionTab(*inner, vwmStokSerili_, QStringLiteral("vwmStok_Serili"),
                      [this] { return seriliExtra_->StockCodes(); });
    // The clicked signal comes from a user's click and not from setChecked, so setting the box in
    // code does not bring up the note.
    connect(seriliExtra_->chbSeriStokAyri, &QCheckBox::clicked, this, [this] {
        platform::ui::Guarded([this] { seriliExtra_->SeparateClicked(core::MesajGetir(SeparateModeNote)); });
    });
}

void TFullStokPzv::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    serisiz_->FillDefaults();
    // Called explicitly because the combo box signals a change of index only: a default equal to
    // the index already set would leave the rules unapplied.
    VisibilityRules();
    nePzvSirket_->setText(PalsoSirket()->text());
    const bool serials = StockSession().Seri_Takibi() == QLatin1Char('E');
    pcStokPalso_->setTabVisible(pcStokPalso_->indexOf(tbSerili_), serials);
    // The answer is kept as a property because the visibility of the page itself also depends on
    // which tab is in front and whether the window is open.
    tbSerili_->setProperty("palsoShown", serials);
    if (serials) {
        serili_->FillDefaults();
        seriliExtra_->Localize();
        serili_->ShowProject(ProjectsShown());
    } else {
        serili_->ShowProject(false);
    }
    // Comes after the base FormCreate, since it reads the target name from the base form's edit.
    DeliveryNoteCheck();
}

// Before FormCreate has set the property, the missing value reads as false, so the serial tab
// counts as hidden.
bool TFullStokPzv::SerialTabShown() const
{
    return tbSerili_->property("palsoShown").toBool();
}

void TFullStokPzv::VisibilityRules()
{
    chbDetayliSerisiz_->setVisible(DetailShown(serisiz_->malTur->currentIndex()));
    serisiz_->ShowProject(ProjectsShown());
    cbSabitKayit_->setVisible(NewerVersion());
}

// Once a run has carried delivery notes into the target, every later run carries them too. Only a company of
// the company list is asked.
void TFullStokPzv::DeliveryNoteCheck()
{
    bool carried = false;
    const QString typed = PalsoSirket()->text();
    if (!typed.trimmed().isEmpty()) {
        // A name that yields no target leaves carried false, so the box ends up unticked and open
        // to the user.
        if (const auto check = TargetCheck::Run(typed, typed, false); check.target) {
            data::TXQuery query;
            carried = query.RecSQL(QStringLiteral("Select Irs_No From ") +
                                   check.target->KarsiSirket(QStringLiteral("TBLIRSALIYE_PALSO")));
        }
    }
    // Both states are set at each check, so moving from a company with carried notes to one
    // without them also unlocks the box again.
    chbIrsaliye_->setChecked(carried);
    chbIrsaliye_->setEnabled(!carried);
}

void TFullStokPzv::nePzvSirketExit()
{
    // setText emits its change signal before returning, so the flag needs to cover just this one
    // call. The base edit must hold the new name before DeliveryNoteCheck reads it.
    mirroring_ = true;
    PalsoSirket()->setText(nePzvSirket_->text());
    mirroring_ = false;
    DeliveryNoteCheck();
}

void TFullStokPzv::pcPzvSorguChange(int index)
{
    if (index != ProcessTabIndex)
        return;
    // Delivery-note movements leave the balances, which can then turn negative.
    const bool notes = chbIrsaliye_->isChecked();
    // Runs on each entry to the page and overwrites what the boxes held: with delivery notes
    // ticked both become ticked and locked, without them both become unticked and open. The serial
    // box exists even when its tab is hidden, so it needs no test.
    for (QCheckBox* box : {chbEksiBakiyeSerisiz_, seriliExtra_->chbEksiBakiye}) {
        box->setChecked(notes);
        box->setEnabled(!notes);
    }
}

NonSerialOptions TFullStokPzv::SerisizOptions() const
{
    // FirmaYTLBol, YTLCols and LayerCosts are not known to the controls; ProcessBody adds them
    // before the run.
    NonSerialOptions options;
    serisiz_->Fill(options);
    options.EksiBakiyePalsoedilsin = chbEksiBakiyeSerisiz_->isChecked();
    options.PalsoDetayli = chbDetayliSerisiz_->isChecked();
    options.StokKisit = RestrictionText(vwkStok_);
    options.SabitKayit = cbSabitKayit_->isChecked();
    options.HareketKont = chbHarKontrol_->isChecked();
    options.IrsaliyePalso = chbIrsaliye_->isChecked();
    return options;
}

SerialOptions TFullStokPzv::SeriliOptions() const
{
    SerialOptions options;
    serili_->Fill(options);
    seriliExtra_->Fill(options);
    options.StokKisit = RestrictionText(vwmStokSerili_);
    // These three boxes stand on the first tab and go unchanged into the options of both
    // transfers.
    options.SabitKayit = cbSabitKayit_->isChecked();
    options.HareketKont = chbHarKontrol_->isChecked();
    options.IrsaliyePalso = chbIrsaliye_->isChecked();
    return options;
}

bool TFullStokPzv::OptionsKontrol()
{
    if (!BaseDateKontrol(*serisiz_->pzvBazTar, serisiz_->pzvTar))
        return false;
    // A hidden serial tab never had its default dates filled, so its dates must not hold up the
    // run.
    return !SerialTabShown() || BaseDateKontrol(*serili_->pzvBazTar, serili_->pzvTar);
}

void TFullStokPzv::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    // The dates are read now, so that one that cannot be read stops the run before anything is done.
    SerisizOptions();
    if (SerialTabShown())
        SeriliOptions();
    ProcessProc();
}

void TFullStokPzv::ProcessBody()
{
    OracleSortArea();
    const QChar dovMuh = DovMuh();
    // 'I', 'E' and 'B' switch the company-currency columns on; the unset value 'T' leaves them
    // out.
    firmaYTLBol_ = dovMuh == QLatin1Char('I') || dovMuh == QLatin1Char('E') || dovMuh == QLatin1Char('B');
    // The options carry a raw pointer to this map, so the form owns it and it outlives both
    // transfers.
    ytlCols_ = StockMovementColumns(firmaYTLBol_);

    // Both transfers value the same source movements, so layers worked out once serve both.
    RunLayerCosts layers;
    NonSerialOptions serisiz = SerisizOptions();
    serisiz.FirmaYTLBol = firmaYTLBol_;
    serisiz.YTLCols = ytlCols_.get();
    serisiz.LayerCosts = &layers;
    // The transfer is a temporary that is gone when this statement ends, so the serial one starts
    // after it has finished. An exception here means the serial transfer does not start.
    NonSerialTransfer(Target(), serisiz, ScreenReports(*this)).InsideProc_Serisiz();
    if (!SerialTabShown())
        return;
    SerialOptions serili = SeriliOptions();
    serili.FirmaYTLBol = firmaYTLBol_;
    serili.YTLCols = ytlCols_.get();
    // The same layers object as above: with equal method, date and branch the serial transfer
    // finds the costs already worked out.
    serili.LayerCosts = &layers;
    SerialTransfer(Target(), serili, ScreenReports(*this)).InsideProc_Serili();
}

forms::TVrnForm* OpenStockMovementTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TFullStokPzv>(owner, 24, prgNo);
}

} // namespace transfer::stock
