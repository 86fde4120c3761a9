/*
 * Wraps a query in a QObject child of its owner and, for such a wrapper, reports the query's own
 * Name instead of the object name.
 */
#include "data/query_component.h"

#include "data/query.h"
#include "platform/ui/control_properties.h"

namespace data {

namespace {

// The initialiser runs during static initialisation; the constant exists just for that effect.
[[maybe_unused]] const bool registered = [] {
    platform::ui::RegisterControlClass(
        {&TXQueryComponent::staticMetaObject,
         {QStringLiteral("TXQuery"), QStringLiteral("TComponent"), QStringLiteral("TObject")},
         {}});
    return true;
}();

} // namespace

TXQueryComponent::TXQueryComponent(QObject& owner, TXQuery& query) : QObject(&owner), query_(query) {}

QString ComponentName(const QObject& component)
{
    if (const auto* query = qobject_cast<const TXQueryComponent*>(&component))
        return query->Query().Name;
    return component.objectName();
}

} // namespace data
