/*
 * Builds the screen of the serial-tracked stock transfer on the general page that TGenelStokPzv
 * has already made, and runs SerialTransfer from it. The constructor creates and wires the
 * controls; FormCreate lets the base fill the defaults before it settles what is shown.
 * ProcessBody lets the base prepare the run, collects the options from the controls and hands them
 * to the transfer.
 */
#include "transfer/stock/older_serial_form.h"

#include "core/messages.h"
#include "forms/radio_group.h"
#include "platform/ui/control_properties.h"
#include "platform/ui/handler_guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace transfer::stock {

namespace {

// The message of the window title.
constexpr int CaptionTag = 1706;
using core::Message;
using core::Module;

constexpr Message SeparateModeNote{Module::Palso, 731};

} // namespace

TSeriliStokPzv::TSeriliStokPzv()
{
    setWindowTitle(QStringLiteral("Serili Stok Palsosu"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    QWidget* page = GeneralPage();
    QFormLayout* layout = GeneralLayout();
    serial_ = std::make_unique<SerialOptionControls>(page, layout, QString(), false);
    chbHarKontrol_ =
        StockCheckBox(page, QStringLiteral("chbHarKontrol"),
                      QStringLiteral("Palsoden Sonra Stok Hareket Kontrol İşlemi Çalıştırılsın"), HarKontrolCaption);
    layout->addRow(chbHarKontrol_);
    Controls().AddProject(page, layout, QStringLiteral("cbProje"), QStringLiteral("NEProje"),
                          QStringLiteral("ProjeRehBtn"));
    cbSabitKayit_ = StockCheckBox(page, QStringLiteral("cbSabitKayit"), QStringLiteral("Sabit Kayıt Kontrolü Yapılsın"),
                                  SabitKayitCaption);
    layout->addRow(cbSabitKayit_);
    connect(serial_->chbSeriStokAyri, &QCheckBox::clicked, this, [this] {
        platform::ui::Guarded([this] { serial_->SeparateClicked(core::MesajGetir(SeparateModeNote)); });
    });
}

void TSeriliStokPzv::FormCreate()
{
    TGenelStokPzv::FormCreate();
    serial_->Localize();
    Controls().ShowProject(ProjectsShown());
    cbSabitKayit_->setVisible(NewerVersion());
}

SerialOptions TSeriliStokPzv::Options() const
{
    SerialOptions options;
    FillShared(options);
    serial_->Fill(options);
    options.HareketKont = chbHarKontrol_->isChecked();
    options.SabitKayit = cbSabitKayit_->isChecked();
    options.HucreKirilim = HucreKirilim()->isChecked();
    options.EskiEkran = true;
    return options;
}

void TSeriliStokPzv::ProcessBody()
{
    // The base call comes first because Options copies the redenomination flag and the raw map
    // pointer that it sets. Options gathered before it would hold null on a first run, and on a
    // later run a map that this call then destroys.
    TGenelStokPzv::ProcessBody();
    const SerialOptions options = Options();
    SerialTransfer(Target(), options, ScreenReports(*this)).InsideProc_Serili();
}

forms::TVrnForm* OpenOlderSerialTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TSeriliStokPzv>(owner, 24, prgNo);
}

} // namespace transfer::stock
