/*
 * Mails a report window's saved file: it asks for recipients, uses the window title as subject and
 * hands the file to the module's sender.
 */
#include "messaging/report_mailer.h"

#include "core/messages.h"
#include "messaging/eposta.h"
#include "reports/report_form.h"

#include <QInputDialog>

namespace messaging {

namespace {

constexpr core::Message RecipientsPrompt{core::Module::Vorelk, 9715};
constexpr core::Message ReportAttached{core::Module::Vorelk, 9716};

QString AskWithDialog(QWidget* window, const QString& subject)
{
    return QInputDialog::getText(window, subject, core::MesajGetir(RecipientsPrompt));
}

} // namespace

// An empty function is replaced by the dialog, so Send can call ask_ unchecked.
ReportBookMailer::ReportBookMailer(AskRecipients ask) : ask_(ask ? std::move(ask) : AskRecipients(AskWithDialog)) {}

bool ReportBookMailer::Send(reports::TBasisRaporForm& window, const QString& file)
{
    const QString subject = window.windowTitle().trimmed();
    const QString recipients = ask_(&window, subject).trimmed();
    // A cancelled dialog also returns an empty text.
    if (recipients.isEmpty())
        return false;
    return EPostaGonderDLL(recipients, QString(), subject, file, core::MesajGetir(ReportAttached).arg(subject), true,
                           false, -1);
}

void InstallReportMailer()
{
    // Static, because the report windows keep a pointer to it.
    static ReportBookMailer mailer;
    reports::SetReportMailer(&mailer);
}

} // namespace messaging
