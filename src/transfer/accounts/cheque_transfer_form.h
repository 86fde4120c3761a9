// TSCPzvFrm, the window of the cheque and note transfer (program 5): the portfolio kinds, the base date and
// whether pending items are carried and earlier runs deleted first.
#pragma once

#include "transfer/accounts/cheque_transfer.h"
#include "transfer/base/transfer_form.h"

class QCheckBox;
class QComboBox;

namespace forms {
class TBasGFrmDM;
class TVrnForm;
class TVrnMaskEdit;
} // namespace forms

namespace transfer {

class TSCPzvFrm : public TPzvOnSorFrm {
    Q_OBJECT
public:
    TSCPzvFrm();

    void ProcessBody() override;
    ChequeTransferOptions Options() const;

protected:
    void FormCreate() override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void OkBtnClick() override;
    bool OptionsKontrol() override;

private:
    QComboBox* scModul_ = nullptr;
    forms::TVrnMaskEdit* pzvTar_ = nullptr;
    QCheckBox* bekleyen_ = nullptr;
    QCheckBox* chbEskiPalsoSilinsin_ = nullptr;
};

// Opens the window of program 5.
forms::TVrnForm* OpenChequeTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer
