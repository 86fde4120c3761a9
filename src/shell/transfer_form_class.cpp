// The transfer form in the table of control classes: how its last run ended can be read by name, so that the
// command line and scripts see what the user sees at the end of a run.
#include "transfer/base/transfer_form.h"

#include "platform/ui/control_properties.h"

namespace shell {

namespace {

QString RunEndName(const std::optional<transfer::RunEnd>& end)
{
    if (!end)
        return QString();
    switch (*end) {
    case transfer::RunEnd::Finished: return QStringLiteral("Finished");
    case transfer::RunEnd::Stopped: return QStringLiteral("Stopped");
    case transfer::RunEnd::Failed: return QStringLiteral("Failed");
    }
    return QString();
}

const bool registered = [] {
    platform::ui::RegisterControlClass(
        {&transfer::TPzvOnSorFrm::staticMetaObject,
         {QStringLiteral("TPzvOnSorFrm")},
         {{QStringLiteral("LastRunEnd"),
           [](const QObject& form) {
               return platform::Variant(RunEndName(static_cast<const transfer::TPzvOnSorFrm&>(form).LastRunEnd()));
           },
           {}}}});
    return true;
}();

} // namespace

} // namespace shell
