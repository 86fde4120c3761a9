// The chooser of a mail design: the user types or looks up the name of a design of one kind; the window gives
// its number, or -1 when it was cancelled or the name is not a design of that kind.
#pragma once

#include "forms/vrn_form.h"

#include <cstdint>
#include <memory>

class QFrame;
class QLineEdit;

namespace data {
class TXQuery;
}

namespace forms {
class TRehberBtn;
class TVrnBitButton;
class TVrnEdit;
class TVrnLabel;
} // namespace forms

namespace messaging {

class TfrmEPostaForm : public forms::TVrnForm {
    Q_OBJECT
public:
    explicit TfrmEPostaForm(std::int32_t ModulId);
    ~TfrmEPostaForm() override;

    // Makes the chooser for the design kind in the customer module's language, for the running program.
    static std::unique_ptr<TfrmEPostaForm> FormOlustur(std::int32_t ModulId);

    // The window while it is open.
    static TfrmEPostaForm* Current();

    QFrame* pnlUst;
    forms::TVrnLabel* edTip_L;
    QLineEdit* edTip;
    forms::TVrnLabel* neIsim_L;
    forms::TVrnEdit* neIsim;
    forms::TRehberBtn* rbDizayn;
    forms::TVrnLabel* neAciklama_L;
    QLineEdit* neAciklama;
    QFrame* pnlAlt;
    forms::TVrnBitButton* btnTamam;
    forms::TVrnBitButton* btnIptal;

    std::int32_t DizaynNo = -1;

    // Looks the typed name up: found, the number and description; otherwise -1 and the focus back to the name.
    bool DizaynKontrol();

    // The chooser does not tell the host when it opens or closes.
    void NotifyHostModal(bool) override {}

protected:
    void FormCreate() override;
    bool KeyDown(QKeyEvent& event) override;

private:
    bool LookUpName();
    void FocusName();
    void neIsimExit();
    void btnTamamClick();
    void btnIptalClick();

    std::int32_t FModulId;
    std::unique_ptr<data::TXQuery> TmpQ;
};

} // namespace messaging
