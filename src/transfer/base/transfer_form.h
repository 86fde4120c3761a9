// TPzvOnSorFrm, the form every transfer and difference list descends from: three tabs, the target-company edit
// with its checks, the confirmation before a run, the run protocol with its error log, and what every transfer
// body uses of the target (its tables, queries on its login, its triggers, the field copy).
#pragma once

#include "forms/vrn_form.h"
#include "transfer/base/run_protocol.h"
#include "transfer/base/target_company.h"

#include <QPointer>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPoint;
class QPlainTextEdit;
class QTabWidget;
class QTextEdit;
class QVBoxLayout;

namespace data {
class TXQuery;
}
namespace forms {
class TVrnBitButton;
class TVrnMaskEdit;
} // namespace forms

namespace transfer {

class TPzvOnSorFrm : public forms::TFormChild {
    Q_OBJECT
public:
    // Validates the typed target (trimmed and upper-cased first) and records it as the current company's
    // transfer target; a refused name restores the last accepted one.
    bool PalsoSirketKontrol(bool PalsoZorunlu);
    // Runs ProcessBody under the run protocol: logged, timed, record logging off, errors into the log; as the only
    // writer of the company it writes (refused at once while another run holds it), telling at its end what it
    // wrote there.
    RunEnd ProcessProc();
    // The transfer body; empty here.
    virtual void ProcessBody() {}

    void InfoYaz(const QString& St);
    // Replaces the progress text and repaints it at once; at most about 20 repaints a second, the last text
    // always shown.
    void ProcessInfo(const QString& St);
    // Appends a time-stamped entry to the error log.
    void HataYaz(const QString& St);
    void HatalariGoster();
    bool HasErrors() const;
    // The base date must be a date of the company's year before the transfer date (when the form has one); a
    // refusal says why in the progress text and puts the focus on the date.
    bool BaseDateKontrol(forms::TVrnMaskEdit& base, forms::TVrnMaskEdit* transferDate);
    QString ErrorText() const;

    // The accepted target; raises when OK has not accepted one.
    const TargetCompany& Target() const;
    void TargetQAyarla(data::TXQuery& Q) const { Target().TargetQAyarla(Q); }
    QString KarsiSirket(const QString& TblName) const { return Target().KarsiSirket(TblName); }
    bool AlterTrg(const QString& TrgN, const QString& TblN, bool Disabled);
    void FieldCopy(data::TXQuery& SourceQ, data::TXQuery& TargetQ, bool Kayit, bool Insert);
    [[noreturn]] static void GeriCik() { transfer::GeriCik(); }
    // What a body reports through: the progress text and the error log of this form.
    Progress ProgressCallback();
    ErrorLog ErrorCallback();

    // How the last run ended; empty before the first.
    std::optional<RunEnd> LastRunEnd() const { return lastRun_; }

protected:
    TPzvOnSorFrm();

    // For a form that runs its work without ProcessProc: how that run ended.
    void SetLastRunEnd(RunEnd end) { lastRun_ = end; }
    // The company the run writes: the accepted target, else the current company.
    virtual QString WrittenCompany() const;
    // Shows on the result page, and as the progress text, what a run that ended well wrote.
    void ShowCarried(const QString& carried);
    // Tells that another run holds the company, as a failed run.
    void ShowBusy(const QString& why);

    // The options area of the second tab, where a descendant puts its controls (above the progress text).
    QGroupBox* KisitGrp() const { return kisitGrp_; }
    QVBoxLayout* OptionsLayout() const { return optionsLayout_; }
    QLineEdit* PalsoSirket() const { return palsoSirket_; }
    forms::TVrnBitButton* OkBtn() const { return okBtn_; }
    QTabWidget* Pages() const { return pcPzvSorgu_; }
    // For a form whose run goes on in a window of its own: how its start ended.
    void TellRunEnd(RunEnd end) { lastRun_ = end; }

    // The question before a run: whether to start the transfer into the company it writes, named with its year.
    QString RunQuestion() const;
    // Checks the target and the options and asks RunQuestion; a refusal is the silent abort. A descendant's
    // override calls this first and then ProcessProc.
    virtual void OkBtnClick();
    // The descendant's checks of its options before the question; a refusal tells why (RefuseOption) and gives
    // false.
    virtual bool OptionsKontrol() { return true; }
    // Tells in the progress text why OK refuses and puts the focus on the control to mend.
    void RefuseOption(QWidget* control, const QString& why);

    void FormCreate() override;
    CloseAction FormClose() override;
    bool CloseQuery() override;
    void showEvent(QShowEvent* event) override;
    // The designed size, or more when the translated content needs it.
    QSize sizeHint() const override;

private:
    void BuildLayout();
    // Puts OK and Cancel after the last option in the Tab order.
    void OptionsBeforeButtons();
    void PalsoSirketEnter();
    bool PalsoSirketExit();
    void Sec1Click();
    void HataPopupPopup();
    // Shows the error log's menu at a point of the log.
    void ShowHataPopup(const QPoint& at);

    QTabWidget* pcPzvSorgu_ = nullptr;
    QLabel* lMesaj_ = nullptr;
    QLineEdit* palsoSirket_ = nullptr;
    QGroupBox* kisitGrp_ = nullptr;
    QWidget* optionsPage_ = nullptr;
    QVBoxLayout* optionsLayout_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    forms::TVrnBitButton* okBtn_ = nullptr;
    forms::TVrnBitButton* cikBtn_ = nullptr;
    QPlainTextEdit* ozet_ = nullptr;
    QTextEdit* hata_ = nullptr;
    QMenu* hataPopup_ = nullptr;
    QAction* sec1_ = nullptr;
    QString FOldSirketAdi;
    std::optional<TargetCompany> target_;
    std::optional<RunEnd> lastRun_;
    qint64 lastRepaint_ = 0;
};

} // namespace transfer
