// TfrmSabitkontrol, program 12: the master-data check's window, with a check box per kind of master record, the
// price update and the roundings of redenominated prices; OK runs the check itself, without the run protocol.
#pragma once

#include "transfer/accounts/master_data_check.h"
#include "transfer/base/transfer_form.h"

#include <map>

class QCheckBox;

namespace forms {
class TBasGFrmDM;
class TRadioGroup;
class TVrnForm;
} // namespace forms

namespace transfer::accounts {

class TfrmSabitkontrol : public TPzvOnSorFrm {
    Q_OBJECT
public:
    TfrmSabitkontrol();
    // The options as the boxes show them.
    MasterDataOptions Options() const;
    QCheckBox* Box(const QString& name) const;

protected:
    void FormCreate() override;
    void OkBtnClick() override;
    void changeEvent(QEvent* event) override;

private:
    void cbStokClick();
    void cbMamAnaGrupClick();
    void cbSelectAllClick();

    std::map<QString, QCheckBox*> boxes_;
    QCheckBox* cbSelectAll_ = nullptr;
    forms::TRadioGroup* rgFiyatYuv_ = nullptr;
    forms::TRadioGroup* rgAfiyatYuv_ = nullptr;
};

forms::TVrnForm* OpenMasterDataCheck(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer::accounts
