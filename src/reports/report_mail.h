// Mailing a report: the window hands its book, written to a file, to the mail service that the messaging
// subsystem installs; without one, the user is told that mail is not available here.
#pragma once

#include <QString>

namespace reports {

class TBasisRaporForm;

class ReportMailer {
public:
    virtual ~ReportMailer() = default;
    // Sends the file for the window; false when the mail was not handed over.
    virtual bool Send(TBasisRaporForm& window, const QString& file) = 0;
};

ReportMailer* CurrentReportMailer();
ReportMailer* SetReportMailer(ReportMailer* mailer);

} // namespace reports
