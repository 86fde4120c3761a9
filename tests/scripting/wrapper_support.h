// The proxy classes registered for a test, and the failure text of a late-bound call.
#pragma once

#include "platform/dispatch.h"
#include "scripting/live_wrappers.h"

#include <gtest/gtest.h>

namespace scripting_test {

struct ProxyClasses {
    ProxyClasses() { scripting::RegisterProxyClasses(); }
    ~ProxyClasses() { scripting::UnregisterProxyClasses(); }
};

// The message of the failure that the call raises; empty when it succeeds.
template <typename Call>
QString FailureOf(Call&& call)
{
    try {
        call();
    } catch (const platform::Exception& error) {
        return error.Message();
    }
    return QString();
}

inline std::shared_ptr<platform::DispatchObject> Wrap(QObject& object)
{
    auto wrapper = scripting::ComponentDispatch(&object);
    EXPECT_TRUE(wrapper) << object.metaObject()->className();
    return wrapper;
}

} // namespace scripting_test
