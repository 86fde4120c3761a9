#include "erp/bridge_command.h"

#include "core/automation_global.h"
#include "core/session_binding.h"
#include "core/type_library.h"
#include "data/query.h"

namespace erp {

namespace {

[[maybe_unused]] const bool commandInterfaceRegistered = [] {
    core::RegisterDispatchInterface(
        core::BridgeTypeLibrary, core::DispatchInterfaceOf<TBridgeCommand>(
                                     QStringLiteral("IBridgeCommand"), IBridgeCommandGuid, &TBridgeCommand::Members));
    return true;
}();

} // namespace

TBridgeCommand::TBridgeCommand()
    : TBasisAutoIntfObject(core::BridgeTypeLibrary, core::BridgeTypeLibraryGuid, IBridgeCommandGuid)
{
}

std::shared_ptr<core::IBridgeCommand> TBridgeCommand::GetNewBridgeCommand()
{
    if (const auto& global = core::CurrentBridgeGlobal())
        return global->NewBridgeCommand();
    return std::make_shared<TBridgeCommand>();
}

const platform::MemberTable& TBridgeCommand::Members()
{
    using platform::Method;
    using platform::Property;
    static const platform::Members<TBridgeCommand> members{
        "IBridgeCommand",
        {Method("Execute", &core::IBridgeCommand::Execute),
         Property("CommandText", &core::IBridgeCommand::Get_CommandText, &core::IBridgeCommand::Set_CommandText)}};
    return members;
}

void TBridgeCommand::Execute()
{
    data::TXQuery query;
    query.DDLStatement = true;
    query.Execute(FCommandText);
}

} // namespace erp
