// The installed mail service of report windows.
#include "reports/report_mail.h"

#include <utility>

namespace reports {

namespace {

ReportMailer*& Installed()
{
    static ReportMailer* mailer = nullptr;
    return mailer;
}

} // namespace

ReportMailer* CurrentReportMailer()
{
    return Installed();
}

ReportMailer* SetReportMailer(ReportMailer* mailer)
{
    return std::exchange(Installed(), mailer);
}

} // namespace reports
