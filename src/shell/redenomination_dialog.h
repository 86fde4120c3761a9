// TfrmYTLSorgu: the question, once per start of the module, whether amounts are carried over in the new currency.
#pragma once

#include "forms/vrn_form.h"

class QCheckBox;

namespace forms {
class TVrnBitButton;
}

namespace shell {

class TfrmYTLSorgu : public forms::TVrnForm {
    Q_OBJECT
public:
    TfrmYTLSorgu();

    // The state of the box: ticked at start.
    bool Redenominate() const;

    QCheckBox* cbYTLPalso = nullptr;
    forms::TVrnBitButton* OkBtn = nullptr;

protected:
    // Only the OK button closes the dialog.
    bool CloseQuery() override;
    // The dialog stands in the middle of the screen.
    void showEvent(QShowEvent* event) override;
};

} // namespace shell
