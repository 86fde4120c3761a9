// TFullStokPzv, the stock movement transfer (program 23): one tab of options for the stocks without serial
// tracking and one for the serial-tracked ones, run one after the other by the two stock transfers.
#pragma once

#include "transfer/base/restriction_model.h"
#include "transfer/base/transfer_form.h"
#include "transfer/stock/non_serial_transfer.h"
#include "transfer/stock/serial_transfer.h"
#include "transfer/stock/stock_form_parts.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace forms {
class TBasGFrmDM;
class TRadioGroup;
class TVrnForm;
} // namespace forms

namespace transfer::stock {

class TFullStokPzv : public TPzvOnSorFrm {
    Q_OBJECT
public:
    TFullStokPzv();
    ~TFullStokPzv() override;

    void ProcessBody() override;
    // The options of each tab as the controls hold them now.
    NonSerialOptions SerisizOptions() const;
    SerialOptions SeriliOptions() const;
    bool SerialTabShown() const;

protected:
    void FormCreate() override;
    void OkBtnClick() override;
    bool OptionsKontrol() override;

private:
    void BuildFirstTab();
    void BuildNonSerialTab(QTabWidget& pages);
    void BuildSerialTab(QTabWidget& pages);
    void VisibilityRules();
    void DeliveryNoteCheck();
    // Hands the typed name to the base form's edit, which OK checks; the delivery-note box follows it.
    void nePzvSirketExit();
    void pcPzvSorguChange(int index);

    QLineEdit* nePzvSirket_ = nullptr;
    QCheckBox* chbHarKontrol_ = nullptr;
    QCheckBox* cbSabitKayit_ = nullptr;
    QCheckBox* chbIrsaliye_ = nullptr;
    QTabWidget* pcStokPalso_ = nullptr;
    QWidget* tbSerili_ = nullptr;
    std::unique_ptr<StockOptionControls> serisiz_;
    QCheckBox* chbEksiBakiyeSerisiz_ = nullptr;
    QCheckBox* chbDetayliSerisiz_ = nullptr;
    RestrictionModel vwkStok_;
    std::unique_ptr<StockOptionControls> serili_;
    std::unique_ptr<SerialOptionControls> seriliExtra_;
    RestrictionModel vwmStokSerili_;
    std::unique_ptr<TYTLColumn> ytlCols_;
    bool firmaYTLBol_ = false;
    bool mirroring_ = false;
};

// Opens the window of program 23.
forms::TVrnForm* OpenStockMovementTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer::stock
