// The automation wrappers that scripts get for the live components of a form, found by the wrapper class
// registered for the component's class or its nearest ancestor.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace platform {
class DispatchObject;
}

namespace forms {

using WrapperFactory = std::function<std::shared_ptr<platform::DispatchObject>(QObject&)>;

// Registers the wrapper class `name` ("VrnPTCustomEdit" ...); the scripting objects register theirs.
void RegisterComponentWrapper(const QString& name, WrapperFactory factory);
void UnregisterComponentWrapper(const QString& name);

// The wrapper class name that serves a class name: a few grids and the report book have their own, every
// other class C is served by "VrnP" followed by C.
QString WrapperClassName(const QString& className);

// The wrapper of the component, or none when no class of it has a registered wrapper.
std::shared_ptr<platform::DispatchObject> GetComponentDispatch(QObject& component);

} // namespace forms
