#include "transfer/stock/older_serial_form.h"

#include "core/messages.h"
#include "forms/radio_group.h"
#include "platform/ui/handler_guard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace transfer::stock {

namespace {

using core::Message;
using core::Module;

constexpr Message SeparateModeNote{Module::Palso, 731};
constexpr Message TekStokHarHint{Module::Palso, 709};
constexpr Message AllSerials{Module::Vorelk, 779};
constexpr Message SerialsWithBalance{Module::Palso, 721};

} // namespace

TSeriliStokPzv::TSeriliStokPzv()
{
    setWindowTitle(QStringLiteral("Serili Stok Palsosu"));
    QWidget* page = GeneralPage();
    QFormLayout* layout = GeneralLayout();
    chbSeri2_ = StockCheckBox(page, QStringLiteral("chbSeri2"), QStringLiteral("Palsode Seri-2 Dikkate Alınsın"));
    layout->addRow(chbSeri2_);
    seriPzv_ = new forms::TRadioGroup(page);
    seriPzv_->setObjectName(QStringLiteral("SeriPzv"));
    seriPzv_->SetColumns(2);
    seriPzv_->SetItems({QStringLiteral("Hepsi"), QStringLiteral("Bakiye Verenler")});
    seriPzv_->SetItemIndex(0);
    seriPzv_->setEnabled(false);
    layout->addRow(seriPzv_);
    // The boxes that the separate mode closes; the mode's own box stays outside, so that it can be unchecked.
    pnlSeriliParam_ = new QWidget(page);
    pnlSeriliParam_->setObjectName(QStringLiteral("pnlSeriliParam"));
    auto* panel = new QVBoxLayout(pnlSeriliParam_);
    panel->setContentsMargins(0, 0, 0, 0);
    chbSadeceGirisSeri_ = StockCheckBox(pnlSeriliParam_, QStringLiteral("chbSadeceGirisSeri"),
                                        QStringLiteral("Sadece Girişte Seri Takibi Yapılan Stoklar da Palsoedilsin"));
    chbTekStokHar_ = StockCheckBox(pnlSeriliParam_, QStringLiteral("chbTekStokHar"),
                                   QStringLiteral("Seri Kadar Stok Hareket Atılmasın"));
    chbEksiBakiye_ = StockCheckBox(pnlSeriliParam_, QStringLiteral("chbEksiBakiyePalsoedilsin"),
                                   QStringLiteral("Eksi Bakiyeliler Palsoedilsin"));
    for (QWidget* box : {static_cast<QWidget*>(chbSadeceGirisSeri_), static_cast<QWidget*>(chbTekStokHar_),
                         static_cast<QWidget*>(chbEksiBakiye_)})
        panel->addWidget(box);
    layout->addRow(pnlSeriliParam_);
    chbSeriStokAyri_ = StockCheckBox(page, QStringLiteral("chbSeriStokAyri"),
                                     QStringLiteral("Stok ve Seri Bakiyesi Ayrı Bağlantısız Olarak Aktarılsın"));
    layout->addRow(chbSeriStokAyri_);
    chbHarKontrol_ = StockCheckBox(page, QStringLiteral("chbHarKontrol"),
                                   QStringLiteral("Palsoden Sonra Stok Hareket Kontrol İşlemi Çalıştırılsın"));
    layout->addRow(chbHarKontrol_);
    Controls().AddProject(page, layout, QStringLiteral("cbProje"), QStringLiteral("NEProje"),
                          QStringLiteral("ProjeRehBtn"));
    cbSabitKayit_ =
        StockCheckBox(page, QStringLiteral("cbSabitKayit"), QStringLiteral("Sabit Kayıt Kontrolü Yapılsın"));
    layout->addRow(cbSabitKayit_);
    connect(chbSeriStokAyri_, &QCheckBox::clicked, this,
            [this] { platform::ui::Guarded([this] { chbSeriStokAyriClick(); }); });
}

void TSeriliStokPzv::FormCreate()
{
    TGenelStokPzv::FormCreate();
    chbTekStokHar_->setToolTip(core::MesajGetir(TekStokHarHint));
    seriPzv_->SetItems({core::MesajGetir(AllSerials), core::MesajGetir(SerialsWithBalance)});
    seriPzv_->SetItemIndex(0);
    Controls().ShowProject(ProjectsShown());
    cbSabitKayit_->setVisible(NewerVersion());
}

void TSeriliStokPzv::chbSeriStokAyriClick()
{
    const bool separate = chbSeriStokAyri_->isChecked();
    if (separate) {
        core::ShowVorelkMesaj(core::MesajGetir(SeparateModeNote), core::MessageKind::Error);
        chbEksiBakiye_->setChecked(false);
        chbSadeceGirisSeri_->setChecked(false);
    }
    chbTekStokHar_->setChecked(true);
    pnlSeriliParam_->setEnabled(!separate);
    seriPzv_->setEnabled(separate);
}

SerialOptions TSeriliStokPzv::Options() const
{
    SerialOptions options;
    FillShared(options);
    options.EksiBakiyePalsoedilsin = chbEksiBakiye_->isChecked();
    options.HareketKont = chbHarKontrol_->isChecked();
    options.SabitKayit = cbSabitKayit_->isChecked();
    options.TekStokHar = chbTekStokHar_->isChecked();
    options.HucreKirilim = HucreKirilim()->isChecked();
    options.SadeceGirisSeri = chbSadeceGirisSeri_->isChecked();
    options.Seri2 = chbSeri2_->isChecked();
    options.SeriStokAyri = chbSeriStokAyri_->isChecked();
    options.SeriPzv = static_cast<std::uint8_t>(std::max(0, seriPzv_->ItemIndex()));
    options.EskiEkran = true;
    return options;
}

void TSeriliStokPzv::ProcessBody()
{
    TGenelStokPzv::ProcessBody();
    const SerialOptions options = Options();
    SerialTransfer(Target(), options, Reports()).InsideProc_Serili();
}

forms::TVrnForm* OpenOlderSerialTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TSeriliStokPzv>(owner, 24, prgNo);
}

} // namespace transfer::stock
