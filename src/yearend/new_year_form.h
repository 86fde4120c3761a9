// THazirlikFrm, the window of the new-year copy: the new company and year, the fiscal-month and price options,
// the backup folder on SQL Server and the same-company mode with its backup company.
#pragma once

#include "yearend/new_year_copy.h"

#include "transfer/base/transfer_form.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;

namespace forms {
class TRadioGroup;
}

namespace yearend {

class CheckedEdit;

class THazirlikFrm : public transfer::TPzvOnSorFrm {
    Q_OBJECT
public:
    THazirlikFrm();
    void ProcessBody() override;

protected:
    void FormCreate() override;
    void OkBtnClick() override;
    void changeEvent(QEvent* event) override;
    QString WrittenCompany() const override;

private:
    bool YilExit();
    // Shows the year of the new company that the year typed makes.
    void ShowNewYear();
    bool PzvSirExit(const CheckedEdit& edit);
    void ChbBaskaDizinClick();
    void CbPalsoSonrasiAyniSirketClick();
    QString BackupFolderParameter() const;

    CheckedEdit* PzvSir = nullptr;
    CheckedEdit* Yil = nullptr;
    QLabel* lblYeniYil = nullptr;
    QCheckBox* chbMaliAy = nullptr;
    QWidget* pnlYTL = nullptr;
    forms::TRadioGroup* rgFiyatYuv = nullptr;
    forms::TRadioGroup* rgAfiyatYuv = nullptr;
    QCheckBox* cbYTLDizayn = nullptr;
    QCheckBox* cbStokFiyat = nullptr;
    QGroupBox* grpBaskaDizin = nullptr;
    QCheckBox* chbBaskaDizin = nullptr;
    QLineEdit* edtBaskaDizin = nullptr;
    QCheckBox* cbPalsoSonrasiAyniSirket = nullptr;
    CheckedEdit* edtYedekSir = nullptr;
    QLabel* lblYedekSir = nullptr;
    // The body of the run under way, handed from OK to ProcessBody.
    std::function<void()> runBody_;
};

} // namespace yearend
