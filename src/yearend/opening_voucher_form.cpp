/*
 * Builds the window that gathers the options of the opening voucher and hands them to
 * OpeningVoucher. The constructor creates the edits, FormCreate gives them their first values, and
 * KapAyExit asks OpeningVoucher::Propose for the rest whenever the closing month has been edited.
 * ProcessBody reads the edits back into OpeningOptions and runs the voucher, with one callback
 * that moves the focus to an edit and one that puts a question to the user.
 */
#include "yearend/opening_voucher_form.h"

#include "yearend/form_helpers.h"
#include "yearend/opening_voucher.h"
#include "yearend/yearend_forms.h"

#include "core/localization.h"
#include "core/messages.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "forms/mask_edit.h"
#include "forms/month_code_edit.h"
#include "ledger/voucher_helpers.h"
#include "platform/date_text.h"
#include "platform/ui/control_properties.h"
#include "transfer/base/transfer_date.h"

#include <QCheckBox>
#include <QEvent>
#include <QVBoxLayout>

namespace yearend {

namespace {

// The messages of the controls' captions.
constexpr platform::ui::NamedTag ControlTags[] = {
    {"AcTarih_L", 1732}, {"IlkFisNo_L", 1734}, {"KapAy_L", 1736}, {"KapFisNo_L", 1738}, {"cbSabitKayit", 1740}};
// The message of the window title.
constexpr int CaptionTag = 1702;
constexpr int ProgramNo = 7;
// The closing number is padded on leaving its edit to this many characters, the opening number to fifteen.
constexpr int ClosingNumberPad = 6;

} // namespace

TMuhPzvAFrm::TMuhPzvAFrm()
{
    setWindowTitle(QStringLiteral("Muhasebe Açılış Fişi"));
    platform::ui::SetComponentTag(*this, CaptionTag);
    QVBoxLayout& options = *OptionsLayout();
    QWidget* area = KisitGrp();
    KapAy = new forms::TVorelkAyKodu(area);
    KapAy->setObjectName(QStringLiteral("KapAy"));
    AddLabelled(area, options, QStringLiteral("Kapanış Ayı"), KapAy);
    KapFisNo = new CheckedEdit(area, QStringLiteral("KapFisNo"), {});
    KapFisNo->setMaxLength(ledger::FisNoLength);
    // Trimming comes before the padding, so blanks typed around the number do not count towards
    // its width.
    KapFisNo->afterLeave = [this] {
        KapFisNo->setText(core::KarakterDoldur(KapFisNo->text().trimmed(), ClosingNumberPad, QLatin1Char('0')));
    };
    AddLabelled(area, options, QStringLiteral("Kapanış Fişno"), KapFisNo);
    AcTarih = transfer::TransferDateEdit(area, QStringLiteral("AcTarih"));
    AddLabelled(area, options, QStringLiteral("Açılış Tarihi"), AcTarih);
    IlkFisNo = new CheckedEdit(area, QStringLiteral("IlkFisNo"), {});
    IlkFisNo->setMaxLength(ledger::FisNoLength);
    IlkFisNo->afterLeave = [this] {
        IlkFisNo->setText(core::KarakterDoldur(IlkFisNo->text().trimmed(), ledger::FisNoLength, QLatin1Char('0')));
    };
    AddLabelled(area, options, QStringLiteral("İlk Fişno"), IlkFisNo);
    cbSabitKayit =
        AddCheckBox(area, options, QStringLiteral("cbSabitKayit"), QStringLiteral("Sabit Kayıt Kontrolü Yapılsın"));
    // The signal comes on Enter or on leaving the edit, so no proposal is made for a half-typed
    // month. Setting the text from code does not raise it, which is why FormCreate calls KapAyExit
    // itself.
    connect(KapAy, &QLineEdit::editingFinished, this, [this] { KapAyExit(); });
    platform::ui::SetComponentTags(*this, ControlTags);
}

void TMuhPzvAFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    KapAy->SetDateValue(transfer::CurrentCompanyYear().last);
    // ProcessBody tests the visibility again, so a hidden box counts as unchecked.
    cbSabitKayit->setVisible(core::OnayliSurumKontrol(9, 0, 18, false));
    KapAyExit();
    InfoYaz(windowTitle());
}

void TMuhPzvAFrm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    // Qt sends ActivationChange both when a window gains the activation and when it loses it;
    // isActiveWindow keeps the first case.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        SetCurrentProgram(ProgramNo);
}

// Replaces the closing number, the date and the opening number together, so values typed by hand
// are lost once the month has been edited again. The month must be set before this runs.
void TMuhPzvAFrm::KapAyExit()
{
    const OpeningProposal proposal = OpeningVoucher::Propose(KapAy->AsDBMonthCode());
    KapFisNo->setText(proposal.kapFisNo);
    AcTarih->setText(platform::DateToStr(proposal.acTarih));
    IlkFisNo->setText(proposal.ilkFisNo);
}

void TMuhPzvAFrm::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    ProcessProc();
}

void TMuhPzvAFrm::ProcessBody()
{
    TPzvOnSorFrm::ProcessBody();
    OpeningOptions options;
    options.kapAy = KapAy->AsDBMonthCode();
    options.kapFisNo = KapFisNo->text();
    platform::TDateTime opening;
    // Text that is not a date does not stop here: it goes on as a default TDateTime, so the
    // voucher's own checks have to deal with it.
    options.acTarih = core::DataCheck::IsDate(AcTarih->text(), opening) ? opening : platform::TDateTime();
    options.ilkFisNo = IlkFisNo->text();
    options.sabitKayit = cbSabitKayit->isVisible() && cbSabitKayit->isChecked();
    auto focus = [this](OpeningField field) {
        switch (field) {
        case OpeningField::KapAy: KapAy->setFocus(); break;
        case OpeningField::KapFisNo: KapFisNo->setFocus(); break;
        case OpeningField::AcTarih: AcTarih->setFocus(); break;
        case OpeningField::IlkFisNo: IlkFisNo->setFocus(); break;
        }
    };
    // An answer other than AnswerYes counts as No.
    auto ask = [](const QString& question) {
        return core::ShowVorelkMesaj(question, core::MessageKind::Question) == core::AnswerYes;
    };
    OpeningVoucher(options, Target(), ProgressCallback(), ErrorCallback(), focus, ask).Run();
}

forms::TVrnForm* OpenOpeningVoucher(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TMuhPzvAFrm>(owner, 24, prgNo);
}

} // namespace yearend
