// Tpzvpar, the transfer parameters form: whether the company uses a transfer of its own written as a script,
// and that script, kept in the module's shared program parameters.
#pragma once

#include "forms/vrn_form.h"

#include <memory>

class QCheckBox;

namespace erp {
class VrnPrgParams;
}
namespace forms {
class TBasGFrmDM;
class TKWTZXP;
class TVrnBitButton;
} // namespace forms

namespace transfer {

class Tpzvpar : public forms::TFormChild {
    Q_OBJECT
public:
    Tpzvpar();
    ~Tpzvpar() override;

    // Opens the form owned by the main data module under module 24 and the program number.
    static forms::TVrnForm* Open(forms::TBasGFrmDM* owner, int prgNo);

    // The stored script with its line breaks, as the editor shows it; the default line when none is stored.
    QString PzvScriptOku();

    QCheckBox* Cbfirma() const { return cbfirma_; }
    forms::TKWTZXP* NscPalso() const { return nscPalso_; }
    forms::TVrnBitButton* BtnTamam() const { return btnTamam_; }
    forms::TVrnBitButton* BtnIptal() const { return btnIptal_; }

protected:
    void FormCreate() override;
    CloseAction FormClose() override;
    void changeEvent(QEvent* event) override;
    // The designed size, or more when the translated content needs it.
    QSize sizeHint() const override;

private:
    void FormActivate();
    void CbfirmaClick();
    void BtnTamamClick();

    QCheckBox* cbfirma_ = nullptr;
    forms::TKWTZXP* nscPalso_ = nullptr;
    forms::TVrnBitButton* btnTamam_ = nullptr;
    forms::TVrnBitButton* btnIptal_ = nullptr;
    std::unique_ptr<erp::VrnPrgParams> FPzvParams;
};

} // namespace transfer
