#include "transfer/accounts/order_transfer_form.h"

#include "transfer/base/transfer_date.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "forms/mask_edit.h"
#include "platform/date_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>

namespace transfer::accounts {

using core::Message;
using core::Module;

namespace {

constexpr Message OrderDateHint{Module::Palso, 171};
constexpr Message OfferDateHint{Module::Palso, 360};

constexpr int OrderProgram = 3;
constexpr int OfferProgram = 14;
constexpr int PalsoModule = 24;

// The base date's edit, which shows what to enter when it is entered.
class BaseDateEdit : public forms::TVrnMaskEdit {
public:
    BaseDateEdit(QWidget* parent, std::function<void()> enter) : TVrnMaskEdit(parent), enter_(std::move(enter)) {}
    void EnterControl() override
    {
        TVrnMaskEdit::EnterControl();
        enter_();
    }

private:
    std::function<void()> enter_;
};

} // namespace

OrderTransferForm::OrderTransferForm(OrderDocuments documents) : documents_(documents)
{
    const bool orders = documents_ == OrderDocuments::Orders;
    setWindowTitle(orders ? QStringLiteral("Sipariş Palso") : QStringLiteral("Talep/Teklif Palso"));
    auto* layout = new QFormLayout;
    OptionsLayout()->addLayout(layout);

    pzvTar_ = new BaseDateEdit(KisitGrp(), [this] {
        ProcessInfo(core::MesajGetir(documents_ == OrderDocuments::Orders ? OrderDateHint : OfferDateHint));
    });
    pzvTar_->setObjectName(QStringLiteral("PzvTar"));
    pzvTar_->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    forms::UseSessionDateMask(*pzvTar_);
    auto* dateLabel = new QLabel(QStringLiteral("Palso Baz Tarihi"), KisitGrp());
    dateLabel->setObjectName(QStringLiteral("PzvTar_L"));
    dateLabel->setBuddy(pzvTar_);
    layout->addRow(dateLabel, pzvTar_);

    if (orders) {
        cmbSiparisTip_ = new QComboBox(KisitGrp());
        cmbSiparisTip_->setObjectName(QStringLiteral("cmbSiparisTip"));
        auto* kindLabel = new QLabel(QStringLiteral("Sipariş Tipi"), KisitGrp());
        kindLabel->setObjectName(QStringLiteral("cmbSiparisTip_L"));
        kindLabel->setBuddy(cmbSiparisTip_);
        layout->addRow(kindLabel, cmbSiparisTip_);
    }
    cbParca_ = new QCheckBox(QStringLiteral("Parçalanmış siparişler palsoedilsin"), KisitGrp());
    cbParca_->setObjectName(QStringLiteral("cbParca"));
    cbParca_->setEnabled(false);
    cbParca_->setVisible(orders);
    layout->addRow(cbParca_);
}

void OrderTransferForm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    pzvTar_->setText(platform::DateToStr(platform::StrToDateTime(PalsoTarihi())));
    const erp::TG_VClass* session = erp::CurrentGV();
    cbParca_->setChecked(session && session->MerkezMi());
    if (cmbSiparisTip_) {
        cmbSiparisTip_->addItems(OrderKindTexts());
        cmbSiparisTip_->setCurrentIndex(0);
    }
}

void OrderTransferForm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (core::TBasisClass* session = core::CurrentSession())
            session->SetVorelk_Program(documents_ == OrderDocuments::Orders ? OrderProgram : OfferProgram);
}

OrderTransferOptions OrderTransferForm::Options() const
{
    OrderTransferOptions options;
    options.documents = documents_;
    options.baseDate = platform::StrToDate(pzvTar_->text());
    if (cmbSiparisTip_)
        options.kinds = static_cast<OrderKinds>(std::max(0, cmbSiparisTip_->currentIndex()));
    options.splitDocuments = cbParca_->isChecked();
    return options;
}

void OrderTransferForm::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    ProcessProc();
}

void OrderTransferForm::ProcessBody()
{
    OrderTransfer(Options(), Target(), ProgressCallback(), [](const QString& question) {
        return core::ShowVorelkMesaj(question, core::MessageKind::Question) == core::AnswerYes;
    }).Run();
}

forms::TVrnForm* OpenOrderTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TSipPzvFrm>(owner, PalsoModule, prgNo);
}

forms::TVrnForm* OpenOfferTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TFrmTeklifPzv>(owner, PalsoModule, prgNo);
}

} // namespace transfer::accounts
