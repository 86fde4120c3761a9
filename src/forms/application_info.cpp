#include "forms/application_info.h"

#include "forms/component_wrappers.h"
#include "platform/ui/control_properties.h"

#include <QCoreApplication>

namespace forms {

namespace {

[[maybe_unused]] const bool registered = [] {
    platform::ui::RegisterControlClass(
        {&TApplicationInfo::staticMetaObject, {QStringLiteral("TApplicationInfo"), QStringLiteral("TObject")}, {}});
    return true;
}();

} // namespace

TApplicationInfo::TApplicationInfo(QObject* parent)
    : QObject(parent), FPid(static_cast<std::int32_t>(QCoreApplication::applicationPid()))
{
}

std::shared_ptr<platform::DispatchObject> TApplicationInfo::VrnCOMLayer()
{
    return GetComponentDispatch(*this);
}

} // namespace forms
