// TMuhPzvKFrm, the window of the closing voucher: the closing date, the grouping options, the branches to
// close and a restriction on the chart of accounts.
#pragma once

#include "transfer/base/transfer_form.h"

class QCheckBox;
class QListWidget;
class QWidget;

namespace forms {
class TVrnMaskEdit;
}
namespace transfer {
class TViewKisit;
}

namespace yearend {

class TMuhPzvKFrm : public transfer::TPzvOnSorFrm {
    Q_OBJECT
public:
    TMuhPzvKFrm();
    void ProcessBody() override;
    // The branches the list has ticked, in list order; empty when the branch option is off or none is ticked.
    std::vector<int> ChosenBranches() const;

protected:
    void FormCreate() override;
    void OkBtnClick() override;
    // The voucher is written into the current company.
    QString WrittenCompany() const override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void DovizClick();
    void EnflasyonClick();
    void CbSubelerClick();
    void TsSubelerExit();
    void FillBranches();

    forms::TVrnMaskEdit* KapTar = nullptr;
    QCheckBox* Proje = nullptr;
    QCheckBox* Doviz = nullptr;
    QCheckBox* Enflasyon = nullptr;
    QCheckBox* cbReferans = nullptr;
    QCheckBox* CbFDTutar = nullptr;
    QCheckBox* CbSubeler = nullptr;
    QWidget* tsSubeler = nullptr;
    QListWidget* ClSubeler = nullptr;
    std::vector<int> branchCodes_;
    bool SecimVarMi = false;
    transfer::TViewKisit* vwkMuhPzvK = nullptr;
};

} // namespace yearend
