// TMaliPzvFrm, the window of the cost-accounting transfer (program 8): it has no options and starts the run as
// soon as it opens.
#pragma once

#include "transfer/base/transfer_form.h"

namespace forms {
class TBasGFrmDM;
class TVrnForm;
} // namespace forms

namespace transfer {

class TMaliPzvFrm : public TPzvOnSorFrm {
    Q_OBJECT
public:
    TMaliPzvFrm();

    void ProcessBody() override;

protected:
    void FormCreate() override;
    void changeEvent(QEvent* event) override;
    void OkBtnClick() override;
};

// Opens the window of program 8, which asks for confirmation and transfers at once.
forms::TVrnForm* OpenCostAccountingTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer
