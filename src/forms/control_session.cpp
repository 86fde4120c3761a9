#include "forms/control_session.h"

#include <utility>

namespace forms {

namespace {

ControlSession defaultSession;
ControlSession* currentSession = nullptr;

} // namespace

ControlSession& CurrentControlSession()
{
    return currentSession ? *currentSession : defaultSession;
}

ControlSession* SetControlSession(ControlSession* session)
{
    return std::exchange(currentSession, session);
}

} // namespace forms
