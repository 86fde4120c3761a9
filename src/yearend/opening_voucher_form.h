// TMuhPzvAFrm, the window of the opening voucher: the closing month and voucher, the opening date and number,
// and whether missing master records are copied to the target first.
#pragma once

#include "transfer/base/transfer_form.h"

class QCheckBox;

namespace forms {
class TVorelkAyKodu;
class TVrnMaskEdit;
} // namespace forms

namespace yearend {

class CheckedEdit;

class TMuhPzvAFrm : public transfer::TPzvOnSorFrm {
    Q_OBJECT
public:
    TMuhPzvAFrm();
    void ProcessBody() override;

protected:
    void FormCreate() override;
    void OkBtnClick() override;
    void changeEvent(QEvent* event) override;

private:
    void KapAyExit();

    forms::TVorelkAyKodu* KapAy = nullptr;
    CheckedEdit* KapFisNo = nullptr;
    forms::TVrnMaskEdit* AcTarih = nullptr;
    CheckedEdit* IlkFisNo = nullptr;
    QCheckBox* cbSabitKayit = nullptr;
};

} // namespace yearend
