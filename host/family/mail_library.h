// The family's mail library "EPosta.DLL": one mail at a time over SMTP, through the installation's mail server,
// each outcome kept for the session's summary and, when asked, written to TBLEPOSTALOG.
#pragma once

#include "messaging/mail_settings.h"
#include "messaging/mime_writer.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace family {

struct MailOutcome {
    QString recipients;
    QString subject;
    bool sent = false;
    QString answer; // the server's last answer, or why nothing reached it
};

// Hands the message to the server of the settings: true only when the server accepted it. Certificates are
// verified against the CA file or the system's store, always.
MailOutcome SendOverSmtp(const messaging::MailSettings& settings, const messaging::MailMessage& message);

// The outcomes since the summary was last shown.
std::vector<MailOutcome> MailOutcomes();
// The summary that "EPostaSonucGoster" shows, one line per send.
QString MailOutcomeText(const std::vector<MailOutcome>& outcomes);

void RegisterMailLibrary();

} // namespace family
