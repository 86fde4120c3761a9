// The windows of the order transfer (TSipPzvFrm, program 3) and of the offer and request transfer
// (TFrmTeklifPzv, program 14): the base date, the order kinds and the split documents, over one body.
#pragma once

#include "transfer/accounts/order_transfer.h"
#include "transfer/base/transfer_form.h"

class QCheckBox;
class QComboBox;

namespace forms {
class TBasGFrmDM;
class TVrnForm;
class TVrnMaskEdit;
} // namespace forms

namespace transfer::accounts {

class OrderTransferForm : public TPzvOnSorFrm {
    Q_OBJECT
public:
    // The options as the controls show them; an invalid base date raises EConvertError.
    OrderTransferOptions Options() const;
    void ProcessBody() override;

protected:
    explicit OrderTransferForm(OrderDocuments documents);
    void FormCreate() override;
    void OkBtnClick() override;
    void changeEvent(QEvent* event) override;

private:
    const OrderDocuments documents_;
    forms::TVrnMaskEdit* pzvTar_ = nullptr;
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
