/*
 * Builds the options window that the order and the offer transfer share, and hands its settings to
 * the copy. The constructor decides by the document kind which controls the window shows,
 * FormCreate fills them from the session, and ProcessBody reads them back through Options and runs
 * a temporary OrderTransfer with them. The choice of order kinds exists for orders only, so code
 * that uses it tests the pointer first.
 */
#include "transfer/accounts/order_transfer_form.h"

#include "core/messages.h"
#include "erp/erp_session.h"
#include "platform/ui/control_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace transfer::accounts {

namespace {

// The messages of the controls' captions.
constexpr platform::ui::NamedTag ControlTags[] = {{"cbParca", 1774}, {"cmbSiparisTip_L", 1776}};
constexpr int OrderDateHint = 171;
constexpr int OfferDateHint = 360;
constexpr int OrderProgram = 3;
constexpr int OfferProgram = 14;
constexpr int PalsoModule = 24;

} // namespace

OrderTransferForm::OrderTransferForm(OrderDocuments documents)
    : ProgramTransferForm(documents == OrderDocuments::Orders ? QStringLiteral("Sipariş Palso")
                                                              : QStringLiteral("Talep/Teklif Palso"),
                          QStringLiteral("PzvTar"), documents == OrderDocuments::Orders ? OrderProgram : OfferProgram,
                          documents == OrderDocuments::Orders ? OrderDateHint : OfferDateHint),
      documents_(documents)
{
    const bool orders = documents_ == OrderDocuments::Orders;
    if (orders) {
        cmbSiparisTip_ = new QComboBox(KisitGrp());
        cmbSiparisTip_->setObjectName(QStringLiteral("cmbSiparisTip"));
        auto* kindLabel = new QLabel(QStringLiteral("Sipariş Tipi"), KisitGrp());
        kindLabel->setObjectName(QStringLiteral("cmbSiparisTip_L"));
        kindLabel->setBuddy(cmbSiparisTip_);
        Fields()->addRow(kindLabel, cmbSiparisTip_);
    }
    cbParca_ = new QCheckBox(QStringLiteral("Parçalanmış siparişler palsoedilsin"), KisitGrp());
    cbParca_->setObjectName(QStringLiteral("cbParca"));
    // Nothing here enables the box again: FormCreate alone sets its mark, and the user can see the
    // setting but not change it. For offers it is hidden, yet Options still reads it.
    cbParca_->setEnabled(false);
    cbParca_->setVisible(orders);
    Fields()->addRow(cbParca_);
    platform::ui::SetComponentTags(*this, ControlTags);
}

void OrderTransferForm::FormCreate()
{
    ProgramTransferForm::FormCreate();
    const erp::TG_VClass* session = erp::CurrentGV();
    // Without a session the box stays clear.
    cbParca_->setChecked(session && session->MerkezMi());
    if (cmbSiparisTip_) {
        cmbSiparisTip_->addItems(OrderKindTexts());
        cmbSiparisTip_->setCurrentIndex(0);
    }
}

OrderTransferOptions OrderTransferForm::Options() const
{
    OrderTransferOptions options;
    options.documents = documents_;
    options.baseDate = BaseDate();
    // The index is cast straight to OrderKinds, so the list must keep the enum's order: index 2
    // becomes Supplier. A combo box without a selection gives -1, which max turns into 0, All.
    // Offers have no combo box and keep the default All.
    if (cmbSiparisTip_)
        options.kinds = static_cast<OrderKinds>(std::max(0, cmbSiparisTip_->currentIndex()));
    options.splitDocuments = cbParca_->isChecked();
    return options;
}

void OrderTransferForm::ProcessBody()
{
    // Any result other than AnswerYes reaches the transfer as a No.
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
