#include "transfer/accounts/cheque_transfer_form.h"

#include "transfer/accounts/account_controls.h"
#include "transfer/base/transfer_date.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/mask_edit.h"
#include "platform/date_text.h"
#include "platform/ui/control_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>

namespace transfer {

using core::Message;
using core::Module;

namespace {

constexpr int ProgramNumber = 5;
constexpr Message FirstFilterItem{Module::Palso, 482};
constexpr int FilterItems = 7;
constexpr int DateHelp = 221;
constexpr int PendingHelp = 222;
constexpr int DeleteFirstHelp = 726;

constexpr int CaptionTag = 901;
constexpr platform::ui::NamedTag ControlTags[] = {
    {"Modul_L", 903}, {"PzvTar_L", 905}, {"Bekleyen", 907}, {"chbEskiPalsoSilinsin", 909}};

} // namespace

TSCPzvFrm::TSCPzvFrm()
{
    setWindowTitle(QStringLiteral("Senet/Çek Palso"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    auto* layout = new QFormLayout;
    scModul_ = new QComboBox(KisitGrp());
    scModul_->setObjectName(QStringLiteral("scModul"));
    scModul_->addItems({QStringLiteral("Tümü"), QStringLiteral("Çekler"), QStringLiteral("Senetler"),
                        QStringLiteral("B.Çekler"), QStringLiteral("B.Senetler"), QStringLiteral("M.Çekler"),
                        QStringLiteral("M.Senetler")});
    auto* modulLabel = new QLabel(QStringLiteral("Modül"), KisitGrp());
    modulLabel->setObjectName(QStringLiteral("Modul_L"));
    layout->addRow(modulLabel, scModul_);
    pzvTar_ = TransferDateEdit(KisitGrp(), "PzvTar");
    auto* dateLabel = new QLabel(QStringLiteral("Palso Baz Tarihi"), KisitGrp());
    dateLabel->setObjectName(QStringLiteral("PzvTar_L"));
    layout->addRow(dateLabel, pzvTar_);
    bekleyen_ = new QCheckBox(QStringLiteral("Bekleyenleri Aktar"), KisitGrp());
    bekleyen_->setObjectName(QStringLiteral("Bekleyen"));
    bekleyen_->setChecked(true);
    layout->addRow(bekleyen_);
    chbEskiPalsoSilinsin_ = new QCheckBox(QStringLiteral("Daha Önce Palsoedilenler Silinsin"), KisitGrp());
    chbEskiPalsoSilinsin_->setObjectName(QStringLiteral("chbEskiPalsoSilinsin"));
    layout->addRow(chbEskiPalsoSilinsin_);
    OptionsLayout()->addLayout(layout);
    platform::ui::SetComponentTags(*this, ControlTags);
    for (QObject* watched : std::initializer_list<QObject*>{pzvTar_, bekleyen_, chbEskiPalsoSilinsin_})
        watched->installEventFilter(this);
}

void TSCPzvFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    pzvTar_->setText(platform::DateToStr(platform::StrToDateTime(PalsoTarihi())));
    QStringList items;
    for (int item = 0; item < FilterItems; ++item)
        items << core::MesajGetir(FirstFilterItem.number + item, static_cast<int>(Module::Palso));
    scModul_->clear();
    scModul_->addItems(items);
    scModul_->setCurrentIndex(0);
}

void TSCPzvFrm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (auto* session = core::CurrentSession())
            session->SetVorelk_Program(ProgramNumber);
}

bool TSCPzvFrm::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut) {
        int help = DateHelp;
        if (in && watched == bekleyen_)
            help = PendingHelp;
        else if (in && watched == chbEskiPalsoSilinsin_)
            help = DeleteFirstHelp;
        if (in || watched != pzvTar_)
            ProcessInfo(core::AktifMesajGetir(help));
    }
    return TPzvOnSorFrm::eventFilter(watched, event);
}

// The cheque transfer's date is its base date: the portfolio as it stood that day.
bool TSCPzvFrm::OptionsKontrol()
{
    return BaseDateKontrol(*pzvTar_, nullptr);
}

void TSCPzvFrm::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    ProcessProc();
}

ChequeTransferOptions TSCPzvFrm::Options() const
{
    ChequeTransferOptions options;
    options.filter = scModul_->currentIndex();
    options.baseDate = platform::StrToDate(pzvTar_->text());
    options.carryPending = bekleyen_->isChecked();
    options.deleteFirst = chbEskiPalsoSilinsin_->isChecked();
    return options;
}

void TSCPzvFrm::ProcessBody()
{
    ChequeTransfer(Target(), Options(), ProgressCallback(), ErrorCallback()).Run();
}

forms::TVrnForm* OpenChequeTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TSCPzvFrm>(owner, 24, prgNo);
}

} // namespace transfer
