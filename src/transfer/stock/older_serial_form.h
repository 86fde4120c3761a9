// TSeriliStokPzv, the older transfer of serial-tracked stocks (program 21), on the older screens' base: it asks
// before a restriction mixes stocks with and without serial tracking.
#pragma once

#include "transfer/stock/older_stock_form.h"
#include "transfer/stock/serial_transfer.h"

class QCheckBox;
class QWidget;

namespace forms {
class TBasGFrmDM;
class TRadioGroup;
class TVrnForm;
} // namespace forms

namespace transfer::stock {

class TSeriliStokPzv : public TGenelStokPzv {
    Q_OBJECT
public:
    TSeriliStokPzv();

    void ProcessBody() override;
    SerialOptions Options() const;

protected:
    void FormCreate() override;

private:
    void chbSeriStokAyriClick();

    QCheckBox* chbSeri2_ = nullptr;
    forms::TRadioGroup* seriPzv_ = nullptr;
    QWidget* pnlSeriliParam_ = nullptr;
    QCheckBox* chbSadeceGirisSeri_ = nullptr;
    QCheckBox* chbSeriStokAyri_ = nullptr;
    QCheckBox* chbHarKontrol_ = nullptr;
    QCheckBox* chbTekStokHar_ = nullptr;
    QCheckBox* chbEksiBakiye_ = nullptr;
    QCheckBox* cbSabitKayit_ = nullptr;
};

// Opens the window of program 21.
forms::TVrnForm* OpenOlderSerialTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer::stock
