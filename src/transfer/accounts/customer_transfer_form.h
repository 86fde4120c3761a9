// TCariPzvFrm, the window of the customer-account transfer (program 2): the mode, the dates and the options of
// both modes, which it hands to the customer transfer as they stand when OK is pressed.
#pragma once

#include "transfer/accounts/customer_transfer.h"
#include "transfer/base/transfer_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace forms {
class TBasGFrmDM;
class TRadioGroup;
class TRehberBtn;
class TTabSheet;
class TVrnForm;
class TVrnMaskEdit;
} // namespace forms

namespace transfer {

class TViewKisit;

class TCariPzvFrm : public TPzvOnSorFrm {
    Q_OBJECT
public:
    TCariPzvFrm();

    void ProcessBody() override;
    // The options as the controls hold them now.
    CustomerTransferOptions Options() const;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void OkBtnClick() override;
    bool OptionsKontrol() override;

private:
    void BuildOptions();
    void PzvtipChange();
    void ShowCurrencyAgingNote();
    void TarihAralik();
    void cbProjeClick();
    void cbPlasiyerClick();
    void chbOrtVadeTarClick();
    void BaglantiClick();
    // False when the typed project code is unknown; the focus then goes back to it.
    bool ProjeExit(bool movingToBreakdown);

    forms::TRadioGroup* pzvtip_ = nullptr;
    forms::TVrnMaskEdit* pzvBazTar_ = nullptr;
    forms::TVrnMaskEdit* pzvTar_ = nullptr;
    QCheckBox* cbProje_ = nullptr;
    QLineEdit* proje_ = nullptr;
    forms::TRehberBtn* projeRehBtn_ = nullptr;
    QCheckBox* cbSabitKayit_ = nullptr;
    QGroupBox* balanceGroup_ = nullptr;
    forms::TRadioGroup* tarAra_ = nullptr;
    QCheckBox* cbPlasiyer_ = nullptr;
    QCheckBox* chbOrtVadeTar_ = nullptr;
    QCheckBox* chbPuan_ = nullptr;
    QGroupBox* typeGroup_ = nullptr;
    forms::TVrnMaskEdit* dovtar_ = nullptr;
    QCheckBox* cbEskiTarNe_ = nullptr;
    QGroupBox* agingGroup_ = nullptr;
    forms::TRadioGroup* yaslan_ = nullptr;
    QLabel* dovYasTipLabel_ = nullptr;
    QComboBox* cmbDovYasTip_ = nullptr;
    forms::TRadioGroup* rdgKurTarihi_ = nullptr;
    QCheckBox* cbProjeYas_ = nullptr;
    QCheckBox* baglanti_ = nullptr;
    QCheckBox* cbozheskurfark_ = nullptr;
    TViewKisit* vwkCari_ = nullptr;
    bool projePalso_ = false;
    bool currencyTracking_ = false;
    bool dogru_ = true;
};

// Opens the window of program 2.
forms::TVrnForm* OpenCustomerTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer
