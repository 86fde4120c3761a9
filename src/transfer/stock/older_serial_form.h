// TSeriliStokPzv, the older transfer of serial-tracked stocks (program 21), on the older screens' base: it asks
// before a restriction mixes stocks with and without serial tracking.
#pragma once

#include "transfer/stock/older_stock_form.h"
#include "transfer/stock/serial_transfer.h"

#include <memory>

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
    QString StockCodeFilter() const override { return serial_->StockCodes(); }

private:
    std::unique_ptr<SerialOptionControls> serial_;
    QCheckBox* chbHarKontrol_ = nullptr;
    QCheckBox* cbSabitKayit_ = nullptr;
};

// Opens the window of program 21.
forms::TVrnForm* OpenOlderSerialTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer::stock
