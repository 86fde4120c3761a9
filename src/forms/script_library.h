// The session's script library as the script editor sees it while the user writes: its root object, made by the
// part of the system that builds scripting, which installs itself here at start.
#pragma once

#include <memory>

namespace platform {
class DispatchObject;
}

namespace forms {

class ScriptLibrarySource {
public:
    virtual ~ScriptLibrarySource() = default;
    // A new root object of the script library for the calling thread's session; null without a session.
    virtual std::shared_ptr<platform::DispatchObject> NewRootObject() = 0;
};

// The installed source, or none: the editors then offer no members.
ScriptLibrarySource* CurrentScriptLibrary();
// Installs a source (null removes it) and gives the one it replaces.
ScriptLibrarySource* SetScriptLibrary(ScriptLibrarySource* source);

} // namespace forms
