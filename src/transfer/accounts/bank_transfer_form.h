// TBnkPzvFrm, the window of the bank-account transfer (program 13): the dates, the account range, the project
// choice and whether new-year movements are redated and exchange differences closed.
#pragma once

#include "transfer/accounts/bank_transfer.h"
#include "transfer/base/transfer_form.h"

class QCheckBox;
class QLineEdit;

namespace forms {
class TBasGFrmDM;
class TRehberBtn;
class TVrnEdit;
class TVrnForm;
class TVrnMaskEdit;
class TVrnSpeedButton;
} // namespace forms

namespace transfer {

class TBnkPzvFrm : public TPzvOnSorFrm {
    Q_OBJECT
public:
    TBnkPzvFrm();

    void ProcessBody() override;
    BankTransferOptions Options() const;

protected:
    void FormCreate() override;
    void changeEvent(QEvent* event) override;
    void OkBtnClick() override;
    bool OptionsKontrol() override;

private:
    void NRKodClick(forms::TVrnEdit* edit);
    void cbProjeClick();
    bool ProjeExit();

    forms::TVrnMaskEdit* pzvBazTar_ = nullptr;
    forms::TVrnMaskEdit* pzvTar_ = nullptr;
    forms::TVrnMaskEdit* dovTar_ = nullptr;
    forms::TVrnEdit* kod1_ = nullptr;
    forms::TVrnEdit* kod2_ = nullptr;
    forms::TVrnSpeedButton* nrKod1_ = nullptr;
    forms::TVrnSpeedButton* nrKod2_ = nullptr;
    QCheckBox* cbProje_ = nullptr;
    QLineEdit* proje_ = nullptr;
    forms::TRehberBtn* projeRehBtn_ = nullptr;
    QCheckBox* cbEskiTarNe_ = nullptr;
    QCheckBox* cbKurFarkiIsle_ = nullptr;
};

// Opens the window of program 13; it closes at once when the user does not want to go on.
forms::TVrnForm* OpenBankTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer
