#include "erp/bridge_command.h"

#include "core/session_binding.h"
#include "data/query.h"

namespace erp {

std::shared_ptr<core::IBridgeCommand> TBridgeCommand::GetNewBridgeCommand()
{
    if (const auto& global = core::CurrentBridgeGlobal())
        return global->NewBridgeCommand();
    return std::make_shared<TBridgeCommand>();
}

void TBridgeCommand::Execute()
{
    data::TXQuery query;
    query.DDLStatement = true;
    query.Execute(FCommandText);
}

} // namespace erp
