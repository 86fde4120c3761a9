#include "family/script_library.h"

#include "automation/caller_context.h"
#include "core/family_entries.h"
#include "forms/component_wrappers.h"
#include "platform/library.h"
#include "platform/ui/handles.h"

#include <QWidget>
#include <map>
#include <mutex>

namespace family {

namespace {

const QString FormObjectName = QStringLiteral("Form");

struct Engines {
    std::mutex lock;
    std::map<std::int32_t, std::shared_ptr<scripting::ICoreScript>> byNumber;
};

Engines& AttachedEngines()
{
    static Engines engines;
    return engines;
}

std::int32_t Attach(const core::DataGlobalRef&, QWidget* form)
{
    // The session handle is the calling thread's own, whose context the host takes with its kind.
    if (!form)
        return 0;
    std::shared_ptr<scripting::ICoreScript> engine = NewFormScriptHost(*form);
    const std::int32_t number =
        platform::ui::HandleOf(platform::ui::THandleKind::ScriptObject, platform::ui::TLiveRef::Weak(engine));
    Engines& engines = AttachedEngines();
    const std::lock_guard guard(engines.lock);
    engines.byNumber[number] = std::move(engine);
    return number;
}

void Remove(std::int32_t number)
{
    std::shared_ptr<scripting::ICoreScript> engine;
    {
        Engines& engines = AttachedEngines();
        const std::lock_guard guard(engines.lock);
        const auto found = engines.byNumber.find(number);
        if (found == engines.byNumber.end())
            return;
        engine = std::move(found->second);
        engines.byNumber.erase(found);
    }
    platform::ui::ReleaseHandle(number);
    // The engine ends here, outside the table's lock: its objects' ends may run scripts.
    engine.reset();
}

} // namespace

std::shared_ptr<scripting::ICoreScript> NewFormScriptHost(QWidget& form)
{
    std::shared_ptr<scripting::ICoreScript> host = scripting::GetNewCoreScript(automation::CallerContext());
    if (auto object = forms::GetComponentDispatch(form))
        host->AddObject(FormObjectName, object, false);
    return host;
}

std::shared_ptr<scripting::ICoreScript> RunTimeScriptEngine(std::int32_t number)
{
    Engines& engines = AttachedEngines();
    const std::lock_guard guard(engines.lock);
    const auto found = engines.byNumber.find(number);
    return found == engines.byNumber.end() ? nullptr : found->second;
}

void RegisterScriptLibrary()
{
    platform::Library library(core::VrnScriptLibrary);
    library.Add(core::SetRunTimeScriptEngineEntry, &Attach);
    library.Add(core::RemoveRunTimeScriptEngineEntry, [](core::DataGlobalRef, std::int32_t number) { Remove(number); });
    platform::RegisterLibrary(std::move(library));
}

} // namespace family
