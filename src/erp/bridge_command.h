// TBridgeCommand: a statement run by whoever owns the session's connection: the host inside its bridge, else
// this module on a query of its own.
#pragma once

#include "core/session_interface.h"

#include <memory>

namespace erp {

class TBridgeCommand : public core::IBridgeCommand {
public:
    // The host's command when the thread is bound to the host, else a new local one.
    static std::shared_ptr<core::IBridgeCommand> GetNewBridgeCommand();

    // Runs the text on a query of the calling thread's session connection, without query information.
    void Execute() override;
    QString Get_CommandText() const override { return FCommandText; }
    void Set_CommandText(const QString& value) override { FCommandText = value; }

private:
    QString FCommandText;
};

} // namespace erp
