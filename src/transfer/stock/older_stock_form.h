// The older stock transfer screens: TGenelStokPzv, their common base with the dates, the costing method, the
// shared boxes and the stock restriction, and TSerisizStokPzv, the older transfer of stocks without serial
// tracking (program 4), one transfer per screen.
#pragma once

#include "transfer/base/restriction_model.h"
#include "transfer/base/transfer_form.h"
#include "transfer/stock/non_serial_transfer.h"
#include "transfer/stock/stock_form_parts.h"

#include <memory>

class QCheckBox;
class QFormLayout;
class QTabWidget;
class QWidget;

namespace forms {
class TBasGFrmDM;
class TVrnForm;
} // namespace forms

namespace transfer::stock {

class TGenelStokPzv : public TPzvOnSorFrm {
    Q_OBJECT
public:
    ~TGenelStokPzv() override;

    // Prepares a run: the Oracle sort area and a fresh redenomination map.
    void ProcessBody() override;

protected:
    TGenelStokPzv();
    void FormCreate() override;
    void OkBtnClick() override;
    bool OptionsKontrol() override;
    // The shared options as the controls hold them, with the redenomination map of this run.
    void FillShared(StockOptions& options) const;

    QFormLayout* GeneralLayout() const { return generalLayout_; }
    QWidget* GeneralPage() const { return generalPage_; }
    StockOptionControls& Controls() const { return *controls_; }
    // The condition that limits the stock-code lookup of the restriction; none here.
    virtual QString StockCodeFilter() const { return {}; }
    QCheckBox* HucreKirilim() const { return chbHucreKirilim_; }
    RestrictionModel& Restriction() { return vwkStok_; }

private:
    QTabWidget* pgcCariPalso_ = nullptr;
    QWidget* generalPage_ = nullptr;
    QFormLayout* generalLayout_ = nullptr;
    std::unique_ptr<StockOptionControls> controls_;
    QCheckBox* chbHucreKirilim_ = nullptr;
    RestrictionModel vwkStok_;
    std::unique_ptr<TYTLColumn> ytlCols_;
    bool firmaYTLBol_ = false;
};

class TSerisizStokPzv : public TGenelStokPzv {
    Q_OBJECT
public:
    TSerisizStokPzv();

    void ProcessBody() override;
    NonSerialOptions Options() const;

protected:
    void FormCreate() override;

private:
    void DetayGorunurluk();

    QCheckBox* chbEksiBakiye_ = nullptr;
    QCheckBox* chbDetayli_ = nullptr;
    QCheckBox* chbHarKontrol_ = nullptr;
    QCheckBox* cbSabitKayit_ = nullptr;
};

// Opens the window of program 4.
forms::TVrnForm* OpenOlderStockTransfer(forms::TBasGFrmDM* owner, int prgNo);

} // namespace transfer::stock
