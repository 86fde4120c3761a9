/*
 * Holds the common base of the older stock screens and the screen for stocks without serial
 * tracking. The base constructor lays out the tabs and shared controls, and derived constructors
 * append their own rows to the same layout. Each run starts in the base ProcessBody, which
 * replaces the redenomination map. The derived class then gathers its options through FillShared
 * and runs its transfer while the screen still owns that map.
 */
#include "transfer/stock/older_stock_form.h"

#include "transfer/base/redenomination.h"

#include "core/messages.h"
#include "forms/lookup_button.h"
#include "forms/mask_edit.h"
#include "forms/tab_sheet.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/handler_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace transfer::stock {

namespace {

constexpr int GeneralPageTag = 965;

// The message of the window title.
constexpr int CaptionTag = 662;

} // namespace

TGenelStokPzv::TGenelStokPzv()
{
    setWindowTitle(QStringLiteral("Stok Palsosu"));
    pgcCariPalso_ = new QTabWidget(KisitGrp());
    pgcCariPalso_->setObjectName(QStringLiteral("pgcCariPalso"));
    OptionsLayout()->addWidget(pgcCariPalso_);
    generalPage_ = forms::TTabSheet::AddTo(*pgcCariPalso_, QStringLiteral("tbsGenelKisit"),
                                           QStringLiteral("Genel Parametreler"), 0);
    platform::ui::SetComponentTag(*generalPage_, GeneralPageTag);
    generalLayout_ = new QFormLayout(generalPage_);
    controls_ = std::make_unique<StockOptionControls>(generalPage_, generalLayout_, QString());
    chbHucreKirilim_ = StockCheckBox(generalPage_, QStringLiteral("chbHucreKirilim"),
                                     QStringLiteral("Palsode Hücre Kodu Dikkate Alınsın"), HucreKirilimCaption);
    generalLayout_->addRow(chbHucreKirilim_);
    // The lambda defers the virtual call. Once construction is over, a lookup reaches the derived
    // StockCodeFilter; a direct call here could reach only the base version, because the derived
    // part does not exist yet.
    AddRestrictionTab(*pgcCariPalso_, vwkStok_, QStringLiteral("vwkStok"), [this] { return StockCodeFilter(); });
}

// Defined in the source file because the unique_ptr members need complete types where they are
// destroyed.
TGenelStokPzv::~TGenelStokPzv() = default;

void TGenelStokPzv::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    controls_->FillDefaults();
}

bool TGenelStokPzv::OptionsKontrol()
{
    return BaseDateKontrol(*controls_->pzvBazTar, controls_->pzvTar);
}

void TGenelStokPzv::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    StockOptions dates;
    controls_->Fill(dates);
    ProcessProc();
}

void TGenelStokPzv::ProcessBody()
{
    const QChar dovMuh = DovMuh();
    OracleSortArea();
    // Three codes set the flag: I, E and B. With E it becomes true, with any other character or a
    // null one it becomes false.
    firmaYTLBol_ = dovMuh == QLatin1Char('I') || dovMuh == QLatin1Char('E') || dovMuh == QLatin1Char('B');
    // Assigning a new map destroys the one of the previous run, so a StockOptions filled earlier
    // must not be used after this point.
    ytlCols_ = StockMovementColumns(firmaYTLBol_);
}

void TGenelStokPzv::FillShared(StockOptions& options) const
{
    controls_->Fill(options);
    options.StokKisit = RestrictionText(vwkStok_);
    // These two come from the last ProcessBody, not from the controls. The map stays owned by the
    // form and the options only borrow it, so they must not outlive the form or the next run.
    // Before the first run the pointer is null.
    options.FirmaYTLBol = firmaYTLBol_;
    options.YTLCols = ytlCols_.get();
    // The older screens carry no delivery notes and copy a card movement even when the target holds one.
    options.IrsaliyePalso = false;
    options.KartHareketKontrol = false;
}

TSerisizStokPzv::TSerisizStokPzv()
{
    setWindowTitle(QStringLiteral("Serisiz Stok Palsosu"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    QWidget* page = GeneralPage();
    QFormLayout* layout = GeneralLayout();
    chbEksiBakiye_ = StockCheckBox(page, QStringLiteral("chbEksiBakiyePalsoedilsin"),
                                   QStringLiteral("Eksi Bakiyeliler Palsoedilsin"), EksiBakiyeCaption);
    layout->addRow(chbEksiBakiye_);
    chbDetayli_ = StockCheckBox(page, QStringLiteral("chbDetayli"), QStringLiteral("Palso Kayıtları Detaylandırılsın"),
                                DetayliCaption);
    layout->addRow(chbDetayli_);
    chbHarKontrol_ =
        StockCheckBox(page, QStringLiteral("chbHarKontrol"),
                      QStringLiteral("Palsoden Sonra Stok Hareket Kontrol İşlemi Çalıştırılsın"), HarKontrolCaption);
    layout->addRow(chbHarKontrol_);
    Controls().AddProject(page, layout, QStringLiteral("cbProje"), QStringLiteral("NEProje"),
                          QStringLiteral("ProjeRehBtn"));
    cbSabitKayit_ = StockCheckBox(page, QStringLiteral("cbSabitKayit"), QStringLiteral("Sabit Kayıt Kontrolü Yapılsın"),
                                  SabitKayitCaption);
    layout->addRow(cbSabitKayit_);
    connect(Controls().malTur, &QComboBox::currentIndexChanged, this,
            [this] { platform::ui::Guarded([this] { DetayGorunurluk(); }); });
}

void TSerisizStokPzv::FormCreate()
{
    TGenelStokPzv::FormCreate();
    // Called directly because the combo box signals only a change of index: defaults that leave
    // the index as it was would not trigger the connected handler. It follows the base call so
    // that it sees the costing method filled in there.
    DetayGorunurluk();
}

void TSerisizStokPzv::DetayGorunurluk()
{
    chbDetayli_->setVisible(DetailShown(Controls().malTur->currentIndex()));
    Controls().ShowProject(ProjectsShown());
    cbSabitKayit_->setVisible(NewerVersion());
}

NonSerialOptions TSerisizStokPzv::Options() const
{
    NonSerialOptions options;
    FillShared(options);
    options.EksiBakiyePalsoedilsin = chbEksiBakiye_->isChecked();
    options.PalsoDetayli = chbDetayli_->isChecked();
    options.HareketKont = chbHarKontrol_->isChecked();
    options.SabitKayit = cbSabitKayit_->isChecked();
    return options;
}

void TSerisizStokPzv::ProcessBody()
{
    TGenelStokPzv::ProcessBody();
    // Kept in a named variable because NonSerialTransfer stores a reference to its options, which
    // must stay alive until InsideProc_Serisiz returns.
    const NonSerialOptions options = Options();
    NonSerialTransfer(Target(), options, ScreenReports(*this)).InsideProc_Serisiz();
}

forms::TVrnForm* OpenOlderStockTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TSerisizStokPzv>(owner, 24, prgNo);
}

} // namespace transfer::stock
