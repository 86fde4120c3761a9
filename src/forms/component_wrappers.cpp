/*
 * Keeps one process-wide table from wrapper class name to factory and uses it to turn a live
 * component into its automation object. Registration and lookup meet only through the name, so a
 * factory is found only under exactly the string that WrapperClassName builds.
 */
#include "forms/component_wrappers.h"

#include "platform/ui/control_properties.h"

#include <QHash>
#include <QStringList>

namespace forms {

namespace {

QHash<QString, WrapperFactory>& Wrappers()
{
    // A function-local static is built on first use, so registrations made during static
    // initialisation find the table ready.
    static QHash<QString, WrapperFactory> wrappers;
    return wrappers;
}

const std::pair<const char*, const char*> SpecialWrappers[] = {{"TVorelkGrid", "VrnPTXGrid"},
                                                               {"TVorelkGrid2", "VrnPTcxXGrid"},
                                                               {"TStrGrid2", "VrnPTcxStrGrid"},
                                                               {"TVorelkSpreadSheet", "VrnPRaporBook"}};

} // namespace

void RegisterComponentWrapper(const QString& name, WrapperFactory factory)
{
    Wrappers().insert(name, std::move(factory));
}

void UnregisterComponentWrapper(const QString& name)
{
    Wrappers().remove(name);
}

QString WrapperClassName(const QString& className)
{
    // The match is case sensitive: "TVorelkGrid" gives "VrnPTXGrid", while "TCustomEdit" matches
    // no row and gives "VrnPTCustomEdit".
    for (const auto& [special, wrapper] : SpecialWrappers)
        if (className == QLatin1String(special))
            return QLatin1String(wrapper);
    return QStringLiteral("VrnP") + className;
}

std::shared_ptr<platform::DispatchObject> GetComponentDispatch(QObject& component)
{
    // Each class once, most derived first; a wrapper class that produces nothing ends the search.
    for (const QString& className : platform::ui::ControlClassNames(component)) {
        const auto found = Wrappers().constFind(WrapperClassName(className));
        if (found != Wrappers().constEnd())
            return (*found)(component);
    }
    return nullptr;
}

} // namespace forms
