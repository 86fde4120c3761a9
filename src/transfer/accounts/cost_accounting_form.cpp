/*
 * Window of the cost-accounting transfer. Opening it shows the program's text and selects the
 * process page. OK runs the base form's step first and then ProcessProc. ProcessBody builds one
 * CostAccountingTransfer from the chosen target and the form's date and runs it to its end.
 */
#include "transfer/accounts/cost_accounting_form.h"

#include "transfer/accounts/cost_accounting_transfer.h"
#include "transfer/base/transfer_date.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "platform/date_text.h"
#include "platform/ui/control_properties.h"

#include <QEvent>
#include <QTabWidget>

namespace transfer {

namespace {

constexpr int ProgramNumber = 8;
constexpr int WhatItCarries = 305;
constexpr int ProcessPage = 1;
constexpr int CaptionTag = 911;

} // namespace

TMaliPzvFrm::TMaliPzvFrm()
{
    setWindowTitle(QStringLiteral("Maliyet Muhasebesi Palso"));
    platform::ui::SetComponentTag(*this, CaptionTag);
}

void TMaliPzvFrm::FormCreate()
{
    TPzvOnSorFrm::FormCreate();
    InfoYaz(core::AktifMesajGetir(WhatItCarries));
    // There are no options: the window opens on its target and OK, which asks before it runs, as every
    // transfer does.
    Pages()->setCurrentIndex(ProcessPage);
}

void TMaliPzvFrm::changeEvent(QEvent* event)
{
    TPzvOnSorFrm::changeEvent(event);
    // Only the window that has just become active names its program to the session, so switching
    // between open windows keeps the session's number right.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (auto* session = core::CurrentSession())
            session->SetVorelk_Program(ProgramNumber);
}

void TMaliPzvFrm::OkBtnClick()
{
    TPzvOnSorFrm::OkBtnClick();
    ProcessProc();
}

void TMaliPzvFrm::ProcessBody()
{
    // The time of day is dropped before the day is taken off: 1 January 10:30 gives 31 December.
    const platform::TDateTime cutOff = platform::StrToDateTime(PalsoTarihi()).DatePart().AddDays(-1);
    CostAccountingTransfer(Target(), cutOff, ProgressCallback()).Run();
}

forms::TVrnForm* OpenCostAccountingTransfer(forms::TBasGFrmDM* owner, int prgNo)
{
    return forms::TBasisVrnForm::Create<TMaliPzvFrm>(owner, 24, prgNo);
}

} // namespace transfer
