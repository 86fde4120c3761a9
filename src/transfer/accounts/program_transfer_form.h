// The windows of the transfers of this folder: the session's program number while one is active, its text in the
// message label, the base date field where it has one (filled with the default transfer date), OK running the
// body; and the windows of the work-order, contract and planning transfers.
#pragma once

#include "platform/date_time.h"
#include "transfer/base/transfer_form.h"

class QCheckBox;
class QFormLayout;

namespace forms {
class TBasGFrmDM;
class TVrnForm;
class TVrnMaskEdit;
} // namespace forms

namespace transfer::accounts {

class ProgramTransferForm : public TPzvOnSorFrm {
    Q_OBJECT
public:
    // The typed base date; an invalid one raises EConvertError.
    platform::TDateTime BaseDate() const;

protected:
    // DateName names the date field, none when empty; a non-zero EnterHint is shown when the field is entered, a
    // non-empty Info in the message label, which then opens on the second tab.
    ProgramTransferForm(const QString& caption, const QString& dateName, int program, int enterHint = 0,
                        const QString& info = {});
    QFormLayout* Fields() const { return fields_; }
    void FormCreate() override;
    void OkBtnClick() override;
    bool OptionsKontrol() override;
    void changeEvent(QEvent* event) override;

private:
    const int program_;
    const QString info_;
    forms::TVrnMaskEdit* date_ = nullptr;
    QFormLayout* fields_ = nullptr;
};

// TIsEmPzvFrm, program 9: the work-order transfer.
class TIsEmPzvFrm : public ProgramTransferForm {
    Q_OBJECT
public:
    TIsEmPzvFrm();
    void ProcessBody() override;
};

// TBagPzvFrm, program 11: the sales-contract transfer.
class TBagPzvFrm : public ProgramTransferForm {
    Q_OBJECT
public:
    TBagPzvFrm();
    void ProcessBody() override;
};

// TfrmStPlanPzv, program 19: the planning-record transfer; its menu item is never shown.
class TfrmStPlanPzv : public ProgramTransferForm {
    Q_OBJECT
public:
    TfrmStPlanPzv();
    void ProcessBody() override;
};

// TExpPzvFrm, program 10: the import and export file transfer.
class TExpPzvFrm : public ProgramTransferForm {
    Q_OBJECT
public:
    TExpPzvFrm();
    void ProcessBody() override;

private:
    QCheckBox* cbKapPalso_ = nullptr;
};

// TMusSipRezvPzvFrm, program 22: the product-reservation transfer.
class TMusSipRezvPzvFrm : public ProgramTransferForm {
    Q_OBJECT
public:
    TMusSipRezvPzvFrm();
    void ProcessBody() override;
};

forms::TVrnForm* OpenReservationTransfer(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenFileTransfer(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenWorkOrderTransfer(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenContractTransfer(forms::TBasGFrmDM* owner, int prgNo);
forms::TVrnForm* OpenPlanningTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer::accounts
