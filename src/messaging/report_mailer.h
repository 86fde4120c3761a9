// The mail service of report windows: the saved book goes as an attachment to the addresses the user gives, from
// the user's own address, through the module's sender.
#pragma once

#include "reports/report_mail.h"

#include <QString>
#include <functional>

class QWidget;

namespace messaging {

class ReportBookMailer : public reports::ReportMailer {
public:
    // Asks for the ';'-separated recipients; an empty answer sends nothing.
    using AskRecipients = std::function<QString(QWidget* window, const QString& subject)>;

    explicit ReportBookMailer(AskRecipients ask = {});
    bool Send(reports::TBasisRaporForm& window, const QString& file) override;

private:
    AskRecipients ask_;
};

// Installs the mailer for the report windows of the process, once.
void InstallReportMailer();

} // namespace messaging
