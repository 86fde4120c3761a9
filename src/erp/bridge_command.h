// TBridgeCommand: a statement run by whoever owns the session's connection: the host inside its bridge, else
// this module on a query of its own.
#pragma once

#include "core/automation_object.h"
#include "core/session_interface.h"

#include <memory>

namespace erp {

inline const QString IBridgeCommandGuid = QStringLiteral("{77147CEE-48B5-46C3-9579-2080CE5BFB26}");

class TBridgeCommand : public core::TBasisAutoIntfObject, public core::IBridgeCommand {
public:
    TBridgeCommand();
    // The host's command when the thread is bound to the host, else a new local one.
    static std::shared_ptr<core::IBridgeCommand> GetNewBridgeCommand();
    static const platform::MemberTable& Members();

    // Runs the text on a query of the calling thread's session connection, without query information; the query
    // is freed whether the statement succeeds or not.
    void Execute() override;
    QString Get_CommandText() const override { return FCommandText; }
    void Set_CommandText(const QString& value) override { FCommandText = value; }

private:
    QString FCommandText;
};

} // namespace erp
