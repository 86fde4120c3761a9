/*
 * Provides the common window of the transfer programs and the small windows built on it, each of
 * which mainly supplies a caption, a program number and the transfer to run. The base constructor
 * creates the options layout and, if the program has a base date, its edit; FormCreate then fills
 * in the session's date and the info text. OptionsKontrol checks the date, and each ProcessBody
 * passes the settings to a temporary transfer object. While a window is active, its program number
 * is the one set in the session.
 */
#include "transfer/accounts/program_transfer_form.h"

#include "transfer/accounts/contract_transfer.h"
#include "transfer/accounts/file_transfer.h"
#include "transfer/accounts/planning_transfer.h"
#include "transfer/accounts/reservation_transfer.h"
#include "transfer/accounts/work_order_transfer.h"
#include "transfer/base/transfer_date.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "forms/mask_edit.h"
#include "platform/date_text.h"
#include "platform/ui/control_properties.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <utility>

namespace transfer::accounts {

namespace {

constexpr int BaseDateTag = 905;

// The messages of the controls' captions.
constexpr platform::ui::NamedTag ControlTags[] = {{"cbKapPalso", 1778}};
constexpr int PalsoModule = 24;
// The message of each program's window title, as its menu item shows it.
constexpr std::pair<int, int> CaptionTags[] = {{3, 4}, {9, 14}, {10, 371}, {11, 1704}, {14, 358}, {19, 457}, {22, 741}};
constexpr core::Message WorkOrderInfo{core::Module::Palso, 326};
constexpr core::Message FileInfo{core::Module::Palso, 462};
constexpr core::Message ReservationInfo{core::Module::Palso, 740};

// The base date's edit, which shows what to enter when it is entered.
class BaseDateEdit : public forms::TVrnMaskEdit {
public:
    BaseDateEdit(QWidget* parent, std::function<void()> enter) : TVrnMaskEdit(parent), enter_(std::move(enter)) {}
    void EnterControl() override
    {
        // The base class handles the entry first; the hint follows, if the program has one.
        TVrnMaskEdit::EnterControl();
        if (enter_)
            enter_();
    }

private:
    std::function<void()> enter_;
};

} // namespace

ProgramTransferForm::ProgramTransferForm(const QString& caption, const QString& dateName, int program, int enterHint,
                                         const QString& info)
    : program_(program), info_(info)
{
    setWindowTitle(caption);
    // A program that isn't in the table keeps the plain caption set above. Program 19, for
    // example, gets message 457.
    for (const auto& [number, tag] : CaptionTags)
        if (number == program)
            platform::ui::SetComponentTag(*this, tag);
    // The layout is made before the early return below, because windows without a date still add
    // their own rows through Fields().
    fields_ = new QFormLayout;
    OptionsLayout()->addLayout(fields_);
    // An empty name means a program without a base date: date_ stays null, and the other methods
    // test for that.
    if (dateName.isEmpty())
        return;
    std::function<void()> enter;
    // With a hint number of 0 the function stays empty, and BaseDateEdit shows nothing on entry.
    // Otherwise the text is looked up at each entry, not when the window is built.
    if (enterHint != 0)
        enter = [this, enterHint] { ProcessInfo(core::MesajGetir(core::Message{core::Module::Palso, enterHint})); };
    date_ = new BaseDateEdit(KisitGrp(), enter);
    date_->setObjectName(dateName);
    date_->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    forms::UseSessionDateMask(*date_);
    // Typed whole, as every transfer date (TransferDateEdit).
    date_->SetAllowNullDate(false);
    date_->SetCompletesDate(false);
    auto* label = new QLabel(QStringLiteral("Palso Baz Tarihi"), KisitGrp());
    // The label takes the edit's name plus "_L", so PzvTar gets PzvTar_L.
    label->setObjectName(dateName + QStringLiteral("_L"));
    label->setBuddy(date_);
    platform::ui::SetComponentTag(*label, BaseDateTag);
    fields_->addRow(label, date_);
}

void ProgramTransferForm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    // The round trip through a date value drops any time of day and writes the date in the format
    // of DateToStr.
    if (date_)
        date_->setText(platform::DateToStr(platform::StrToDateTime(PalsoTarihi())));
    if (!info_.isEmpty()) {
        // The info text is written first, then the window opens on the page with index 1 instead
        // of the first one.
        InfoYaz(info_);
        Pages()->setCurrentIndex(1);
    }
}

void ProgramTransferForm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    // Qt sends this event on losing activation as well, hence the second test. With two transfer
    // windows open, the session thus gets the number of the one the user switches to. The numbers
    // used here, at most 22, fit the 16-bit type.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (core::TBasisClass* session = core::CurrentSession())
            session->SetVorelk_Program(static_cast<std::int16_t>(program_));
}

bool ProgramTransferForm::OptionsKontrol()
{
    // Without a date edit there is nothing to check, and the options pass.
    return !date_ || BaseDateKontrol(*date_, nullptr);
}

void ProgramTransferForm::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    ProcessProc();
}

platform::TDateTime ProgramTransferForm::BaseDate() const
{
    // The text is converted at each call, so a caller gets what the edit shows at that moment. The
    // windows without a date edit, programs 10 and 22, never call this; an empty text is no valid
    // date and raises an error.
    return platform::StrToDate(date_ ? date_->text() : QString());
}

// The 0 is the entry hint: this window explains itself through the info text instead.
TIsEmPzvFrm::TIsEmPzvFrm()
    : ProgramTransferForm(QStringLiteral("İş Emri Palso"), QStringLiteral("PzvBazTar"), 9, 0,
                          core::MesajGetir(WorkOrderInfo))
{
}

void TIsEmPzvFrm::ProcessBody()
{
    WorkOrderTransfer(BaseDate(), Target(), ProgressCallback(), ErrorCallback()).Run();
}

TBagPzvFrm::TBagPzvFrm() : ProgramTransferForm(QStringLiteral("Bağlantı Palso"), QStringLiteral("PzvTar"), 11) {}

void TBagPzvFrm::ProcessBody()
{
    ContractTransfer(BaseDate(), Target(), ProgressCallback(), ErrorCallback()).Run();
}

TfrmStPlanPzv::TfrmStPlanPzv()
    : ProgramTransferForm(QStringLiteral("Planlama Kayıtları Palsosu"), QStringLiteral("PzvBazTar"), 19, 0,
                          QStringLiteral("Bu İşlem Stok, Cari ve Müşteri/Satıcı Planlama Kayıtlarını Palso Şirketine "
                                         "Aktarır."))
{
}

void TfrmStPlanPzv::ProcessBody()
{
    // The transfer object lives until Run returns, which covers the reference it keeps to the
    // target.
    PlanningTransfer(BaseDate(), Target(), ProgressCallback(), ErrorCallback()).Run();
}

TExpPzvFrm::TExpPzvFrm()
    : ProgramTransferForm(QStringLiteral("İthalat/İhracat Palsosu"), {}, 10, 0, core::MesajGetir(FileInfo))
{
    // The caption is worded as an exclusion: a checked box asks to leave closed records out.
    // ProcessBody passes the state on without inverting it.
    cbKapPalso_ = new QCheckBox(QStringLiteral("Kapatılmış Kayıtlar Palsoedilmesin"), KisitGrp());
    cbKapPalso_->setObjectName(QStringLiteral("cbKapPalso"));
    Fields()->addRow(cbKapPalso_);
    // The tags are paired with controls by object name, so this follows the creation and naming of
    // the box.
    platform::ui::SetComponentTags(*this, ControlTags);
}

void TExpPzvFrm::ProcessBody()
{
    FileTransfer(cbKapPalso_->isChecked(), Target(), ProgressCallback(), ErrorCallback()).Run();
}

TMusSipRezvPzvFrm::TMusSipRezvPzvFrm()
    : ProgramTransferForm(QStringLiteral("Mamul Rezervasyon Palsosu"), {}, 22, 0, core::MesajGetir(ReservationInfo))
{
}

void TMusSipRezvPzvFrm::ProcessBody()
{
    // Unlike the other transfers started in this file, this one is given no error callback and no
    // base date.
    ReservationTransfer(Target(), ProgressCallback()).Run();
}

forms::TVrnForm* OpenReservationTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    // The window's own program number comes from its constructor, 22 here, and not from prgNo.
    // Title and session use the constructor's number, so a menu entry must pass the same one to
    // stay consistent.
    return forms::TBasisVrnForm::Create<TMusSipRezvPzvFrm>(owner, PalsoModule, prgNo);
}

forms::TVrnForm* OpenFileTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TExpPzvFrm>(owner, PalsoModule, prgNo);
}

forms::TVrnForm* OpenWorkOrderTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TIsEmPzvFrm>(owner, PalsoModule, prgNo);
}

forms::TVrnForm* OpenContractTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TBagPzvFrm>(owner, PalsoModule, prgNo);
}

forms::TVrnForm* OpenPlanningTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TfrmStPlanPzv>(owner, PalsoModule, prgNo);
}

} // namespace transfer::accounts
