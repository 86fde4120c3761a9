// The windows of the order transfer (TSipPzvFrm, program 3) and of the offer and request transfer
// (TFrmTeklifPzv, program 14): the base date, the order kinds and the split documents, over one body.
#pragma once

#include "transfer/accounts/order_transfer.h"
#include "transfer/accounts/program_transfer_form.h"

class QCheckBox;
class QComboBox;

namespace transfer::accounts {

class OrderTransferForm : public ProgramTransferForm {
    Q_OBJECT
public:
    // The options as the controls show them; an invalid base date raises EConvertError.
    OrderTransferOptions Options() const;
    void ProcessBody() override;

protected:
    explicit OrderTransferForm(OrderDocuments documents);
    void FormCreate() override;

private:
    const OrderDocuments documents_;
    QComboBox* cmbSiparisTip_ = nullptr;
    QCheckBox* cbParca_ = nullptr;
};

class TSipPzvFrm : public OrderTransferForm {
    Q_OBJECT
public:
    TSipPzvFrm() : OrderTransferForm(OrderDocuments::Orders) {}
};

class TFrmTeklifPzv : public OrderTransferForm {
    Q_OBJECT
public:
    TFrmTeklifPzv() : OrderTransferForm(OrderDocuments::Offers) {}
};

// The menu's factories of programs 3 and 14.
forms::TVrnForm* OpenOrderTransfer(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenOfferTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer::accounts
