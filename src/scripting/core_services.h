// The service objects that the root script object "VorelkCore" hands out: text, number and window helpers,
// database helpers, dates, e-mail, Persian-calendar conversions and SMS. Each keeps the session context it was
// made for and is a thin face over the framework routines.
#pragma once

#include "platform/date_time.h"
#include "platform/dispatch.h"

#include <QString>
#include <memory>

namespace core {
class IStackGlobal;
}

namespace scripting {

// Each maker gives a new object for the context BSG; nothing is shared between two objects.
std::shared_ptr<platform::DispatchObject> NewCoreWin32(std::shared_ptr<core::IStackGlobal> BSG);
std::shared_ptr<platform::DispatchObject> NewCoreDB(std::shared_ptr<core::IStackGlobal> BSG);
std::shared_ptr<platform::DispatchObject> NewCoreDate(std::shared_ptr<core::IStackGlobal> BSG);
// Made with its bulk session closed.
std::shared_ptr<platform::DispatchObject> NewCoreEMail(std::shared_ptr<core::IStackGlobal> BSG);
std::shared_ptr<platform::DispatchObject> NewCoreLocalizationConvert(std::shared_ptr<core::IStackGlobal> BSG);
// Opens a message session for the period BeginDate to EndDate under Reference; InTransaction tells the sending
// whether it runs inside the caller's transaction.
std::shared_ptr<platform::DispatchObject> NewCoreSMS(std::shared_ptr<core::IStackGlobal> BSG, const QString& Reference,
                                                     platform::TDateTime BeginDate, platform::TDateTime EndDate,
                                                     bool InTransaction);

} // namespace scripting
