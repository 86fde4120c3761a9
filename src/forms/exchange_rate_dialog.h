// The exchange-rate dialog: the user picks a currency, the conversion kind and the date, and the dialog reads
// that day's rate divided by the currency's unit; the user may overwrite it.
#pragma once

#include "forms/vrn_form.h"
#include "platform/date_time.h"

#include <cstdint>
#include <memory>
#include <optional>

class QLineEdit;

namespace data {
class TXQuery;
}

namespace forms {

class TRadioGroup;
class TRehberBtn;
class TVrnBitButton;
class TVrnEdit;
class TVrnMaskEdit;

// Common message of an unknown currency.
constexpr core::Message UnknownCurrencyMessage{Module::Vorelk, 209};

class TDoviz_oku_b : public TVrnForm {
    Q_OBJECT
public:
    TDoviz_oku_b();
    ~TDoviz_oku_b() override;

    // The dialog while it is open.
    static TDoviz_oku_b* Current();

    QLineEdit* doviz_tipi;
    TRehberBtn* doviz_tipi_rehber;
    QLineEdit* scr_doviz_tipi;
    TRadioGroup* cevrim_tipi;
    TVrnMaskEdit* Tarih;
    TVrnEdit* kur;
    TVrnBitButton* tamam;
    TVrnBitButton* iptal;

    int birim = 0;
    std::int16_t doviztip = 0;
    double dovizkur = 0;
    std::int32_t EskiDovTip = 0;
    platform::TDateTime EskiTarih;
    double EskiKur = 0;
    std::int16_t Fcevrimtip = 0;

    // The dialog does not tell the host when it opens or closes.
    void NotifyHostModal(bool) override {}

protected:
    void FormCreate() override;
    void showEvent(QShowEvent* event) override;
    bool KeyDown(QKeyEvent& event) override;

private:
    void EnterCurrency();
    void CheckCurrency();
    void LeaveDate();
    bool MustReadRate() const;
    void ReadRate();
    void LookUpCurrency();
    void Ok();
    void Cancel();
    std::optional<platform::TDateTime> EnteredDate() const;

    std::unique_ptr<data::TXQuery> query_;
    bool shown_ = false;
};

// Asks for a currency and its rate on a date. After OK the currency typed and the rate in the dialog come back,
// after Cancel or Escape 0 and 0, and when the window is closed otherwise the values passed in. A CevrimTipi of
// -99 takes the company's conversion kind; a ModulNo of -1 the running module.
void DovizOku(std::int16_t& DovizTipi, double& Kur, bool DovizTipiDegisir, std::int16_t CevrimTipi,
              std::int16_t ModulNo, platform::TDateTime Tarih);

} // namespace forms
