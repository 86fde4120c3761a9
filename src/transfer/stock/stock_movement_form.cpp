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

using core::Message;
using core::Module;

constexpr Message SeparateModeNote{Module::Palso, 764};
constexpr Message TekStokHarHint{Module::Palso, 709};
constexpr Message AllSerials{Module::Vorelk, 779};
constexpr Message SerialsWithBalance{Module::Palso, 721};
constexpr int ProcessTabIndex = 1;

erp::TG_VClass& Session()
{
    erp::TG_VClass* session = erp::CurrentGV();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no ERP session"));
    return *session;
}

// A tab with its own "Genel Parametreler" page; the layout of that page comes back.
QFormLayout* GeneralPage(QTabWidget& pages, QWidget*& page)
{
    page = forms::TTabSheet::AddTo(pages, pages.objectName() + QStringLiteral("_Genel"),
                                   QStringLiteral("Genel Parametreler"), 0);
    return new QFormLayout(page);
}

// The first tab's target edit: leaving it hands the name to the base form's edit, which OK checks.
class MirrorTargetEdit : public QLineEdit, public platform::ui::FocusAware {
public:
    MirrorTargetEdit(QWidget* parent, std::function<void()> leave) : QLineEdit(parent), leave_(std::move(leave)) {}
    void LeaveControl() override { leave_(); }

private:
    std::function<void()> leave_;
};

} // namespace

TFullStokPzv::TFullStokPzv()
{
    setWindowTitle(QStringLiteral("Stok Palsosu"));
    BuildFirstTab();
    pcStokPalso_ = new QTabWidget(KisitGrp());
    pcStokPalso_->setObjectName(QStringLiteral("PCStokPalso"));
    OptionsLayout()->addWidget(pcStokPalso_);
    BuildNonSerialTab(*pcStokPalso_);
    BuildSerialTab(*pcStokPalso_);
    connect(Pages(), &QTabWidget::currentChanged, this,
            [this](int index) { platform::ui::Guarded([this, index] { pcPzvSorguChange(index); }); });
}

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
    chbHarKontrol_ = StockCheckBox(panel, QStringLiteral("chbHarKontrol"),
                                   QStringLiteral("Palsoden Sonra Stok Hareket Kontrol İşlemi Çalıştırılsın"));
    chbHarKontrol_->setChecked(true);
    layout->addRow(chbHarKontrol_);
    cbSabitKayit_ =
        StockCheckBox(panel, QStringLiteral("cbSabitKayit"), QStringLiteral("Sabit Kayıt Kontrolü Yapılsın"));
    layout->addRow(cbSabitKayit_);
    chbIrsaliye_ = StockCheckBox(panel, QStringLiteral("chbIrsaliyePalso"), QStringLiteral("İrsaliyeler Palsoedilsin"));
    layout->addRow(chbIrsaliye_);
    first->layout()->addWidget(panel);

    // The two target edits always show the same name.
    connect(PalsoSirket(), &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!mirroring_ && nePzvSirket_->text() != text)
            nePzvSirket_->setText(text);
    });
}

void TFullStokPzv::BuildNonSerialTab(QTabWidget& pages)
{
    auto* tab =
        forms::TTabSheet::AddTo(pages, QStringLiteral("TBSerisiz"), QStringLiteral("Serisiz Palso Parametreleri"), 0);
    auto* inner = new QTabWidget(tab);
    inner->setObjectName(QStringLiteral("pcSerisiz"));
    (new QVBoxLayout(tab))->addWidget(inner);
    QWidget* page = nullptr;
    QFormLayout* layout = GeneralPage(*inner, page);
    serisiz_ = std::make_unique<StockOptionControls>(page, layout, QStringLiteral("_Serisiz"));
    chbEksiBakiyeSerisiz_ = StockCheckBox(page, QStringLiteral("chbEksiBakiyePalsoedilsin_Serisiz"),
                                          QStringLiteral("Eksi Bakiyeliler Palsoedilsin"));
    layout->addRow(chbEksiBakiyeSerisiz_);
    chbDetayliSerisiz_ =
        StockCheckBox(page, QStringLiteral("chbDetayli_Serisiz"), QStringLiteral("Palso Kayıtları Detaylandırılsın"));
    layout->addRow(chbDetayliSerisiz_);
    serisiz_->AddProject(page, layout, QStringLiteral("cbproje_serisiz"), QStringLiteral("NEProje_serisiz"),
                         QStringLiteral("ProjeRehBtn_Serisiz"));
    AddRestrictionTab(*inner, vwkStok_, QStringLiteral("vwkStok"));
    connect(serisiz_->malTur, &QComboBox::currentIndexChanged, this,
            [this] { platform::ui::Guarded([this] { VisibilityRules(); }); });
}

void TFullStokPzv::BuildSerialTab(QTabWidget& pages)
{
    tbSerili_ =
        forms::TTabSheet::AddTo(pages, QStringLiteral("TBSerili"), QStringLiteral("Serili Palso Parametreleri"), 0);
    auto* inner = new QTabWidget(tbSerili_);
    inner->setObjectName(QStringLiteral("pcSerili"));
    (new QVBoxLayout(tbSerili_))->addWidget(inner);
    QWidget* page = nullptr;
    QFormLayout* layout = GeneralPage(*inner, page);
    serili_ = std::make_unique<StockOptionControls>(page, layout, QStringLiteral("_Serili"));
    chbSeri2_ =
        StockCheckBox(page, QStringLiteral("chbSeri2_Serili"), QStringLiteral("Palsode Seri-2 Dikkate Alınsın"));
    layout->addRow(chbSeri2_);
    chbHucreKirilim_ = StockCheckBox(page, QStringLiteral("chbHucreKirilim_Serili"),
                                     QStringLiteral("Palsode Hücre Kodu Dikkate Alınsın"));
    layout->addRow(chbHucreKirilim_);
    seriPzv_ = new forms::TRadioGroup(page);
    seriPzv_->setObjectName(QStringLiteral("SeriPzv_Serili"));
    seriPzv_->SetColumns(2);
    seriPzv_->SetItems({QStringLiteral("Hepsi"), QStringLiteral("Bakiye Verenler")});
    seriPzv_->SetItemIndex(0);
    seriPzv_->setEnabled(false);
    layout->addRow(seriPzv_);
    pnlSeriliParam_ = new QWidget(page);
    pnlSeriliParam_->setObjectName(QStringLiteral("pnlSeriliParam"));
    auto* panel = new QVBoxLayout(pnlSeriliParam_);
    panel->setContentsMargins(0, 0, 0, 0);
    chbSadeceGirisSeri_ = StockCheckBox(pnlSeriliParam_, QStringLiteral("chbSadeceGirisSeri_Serili"),
                                        QStringLiteral("Sadece Girişte Seri Takibi Yapılan Stoklar da Palsoedilsin"));
    chbTekStokHar_ = StockCheckBox(pnlSeriliParam_, QStringLiteral("chbTekStokHar_Serili"),
                                   QStringLiteral("Seri Kadar Stok Hareket Atılmasın"));
    chbEksiBakiyeSerili_ = StockCheckBox(pnlSeriliParam_, QStringLiteral("chbEksiBakiyePalsoedilsin_Serili"),
                                         QStringLiteral("Eksi Bakiyeliler Palsoedilsin"));
    for (QWidget* box : {static_cast<QWidget*>(chbSadeceGirisSeri_), static_cast<QWidget*>(chbTekStokHar_),
                         static_cast<QWidget*>(chbEksiBakiyeSerili_)})
        panel->addWidget(box);
    layout->addRow(pnlSeriliParam_);
    chbSeriStokAyri_ = StockCheckBox(page, QStringLiteral("chbSeriStokAyri_Serili"),
                                     QStringLiteral("Stok ve Seri Bakiyesi Ayrı Bağlantısız Olarak Aktarılsın"));
    layout->addRow(chbSeriStokAyri_);
    serili_->AddProject(page, layout, QStringLiteral("cbProje_Serili"), QStringLiteral("NEProje_Serili"),
                        QStringLiteral("ProjeRehBtn_Serili"));
    AddRestrictionTab(*inner, vwmStokSerili_, QStringLiteral("vwmStok_Serili"));
    connect(chbSeriStokAyri_, &QCheckBox::clicked, this,
            [this] { platform::ui::Guarded([this] { chbSeriStokAyri_SeriliClick(); }); });
}

void TFullStokPzv::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    serisiz_->FillDefaults();
    VisibilityRules();
    nePzvSirket_->setText(PalsoSirket()->text());
    const bool serials = Session().Seri_Takibi() == QLatin1Char('E');
    pcStokPalso_->setTabVisible(pcStokPalso_->indexOf(tbSerili_), serials);
    tbSerili_->setProperty("palsoShown", serials);
    if (serials) {
        serili_->FillDefaults();
        chbTekStokHar_->setToolTip(core::MesajGetir(TekStokHarHint));
        seriPzv_->SetItems({core::MesajGetir(AllSerials), core::MesajGetir(SerialsWithBalance)});
        seriPzv_->SetItemIndex(0);
        serili_->ShowProject(ProjectsShown());
    } else {
        serili_->ShowProject(false);
    }
    DeliveryNoteCheck();
}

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
        if (const auto check = TargetCheck::Run(typed, typed, false); check.target) {
            data::TXQuery query;
            carried = query.RecSQL(QStringLiteral("Select Irs_No From ") +
                                   check.target->KarsiSirket(QStringLiteral("TBLIRSALIYE_PALSO")));
        }
    }
    chbIrsaliye_->setChecked(carried);
    chbIrsaliye_->setEnabled(!carried);
}

void TFullStokPzv::nePzvSirketExit()
{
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
    for (QCheckBox* box : {chbEksiBakiyeSerisiz_, chbEksiBakiyeSerili_}) {
        box->setChecked(notes);
        box->setEnabled(!notes);
    }
}

void TFullStokPzv::chbSeriStokAyri_SeriliClick()
{
    const bool separate = chbSeriStokAyri_->isChecked();
    if (separate) {
        core::ShowVorelkMesaj(core::MesajGetir(SeparateModeNote), core::MessageKind::Error);
        chbEksiBakiyeSerili_->setChecked(false);
        chbSadeceGirisSeri_->setChecked(false);
    }
    chbTekStokHar_->setChecked(true);
    pnlSeriliParam_->setEnabled(!separate);
    seriPzv_->setEnabled(separate);
}

NonSerialOptions TFullStokPzv::SerisizOptions() const
{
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
    options.EksiBakiyePalsoedilsin = chbEksiBakiyeSerili_->isChecked();
    options.StokKisit = RestrictionText(vwmStokSerili_);
    options.TekStokHar = chbTekStokHar_->isChecked();
    options.HucreKirilim = chbHucreKirilim_->isChecked();
    options.SadeceGirisSeri = chbSadeceGirisSeri_->isChecked();
    options.Seri2 = chbSeri2_->isChecked();
    options.SeriStokAyri = chbSeriStokAyri_->isChecked();
    options.SeriPzv = static_cast<std::uint8_t>(std::max(0, seriPzv_->ItemIndex()));
    options.SabitKayit = cbSabitKayit_->isChecked();
    options.HareketKont = chbHarKontrol_->isChecked();
    options.IrsaliyePalso = chbIrsaliye_->isChecked();
    return options;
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

StockReports TFullStokPzv::Reports()
{
    StockReports reports;
    reports.InfoYaz = ProgressCallback();
    reports.HataYaz = ErrorCallback();
    reports.MemoYaz = ProgressCallback();
    reports.Soru = [](const QString& text) {
        return core::ShowVorelkMesaj(text, core::MessageKind::Question) == core::AnswerYes;
    };
    return reports;
}

void TFullStokPzv::ProcessBody()
{
    OracleSortArea();
    const QChar dovMuh = DovMuh();
    firmaYTLBol_ = dovMuh == QLatin1Char('I') || dovMuh == QLatin1Char('E') || dovMuh == QLatin1Char('B');
    ytlCols_ = StockMovementColumns(firmaYTLBol_);

    NonSerialOptions serisiz = SerisizOptions();
    serisiz.FirmaYTLBol = firmaYTLBol_;
    serisiz.YTLCols = ytlCols_.get();
    NonSerialTransfer(Target(), serisiz, Reports()).InsideProc_Serisiz();
    if (!SerialTabShown())
        return;
    SerialOptions serili = SeriliOptions();
    serili.FirmaYTLBol = firmaYTLBol_;
    serili.YTLCols = ytlCols_.get();
    SerialTransfer(Target(), serili, Reports()).InsideProc_Serili();
}

forms::TVrnForm* OpenStockMovementTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TFullStokPzv>(owner, 24, prgNo);
}

} // namespace transfer::stock
