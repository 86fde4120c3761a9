/*
 * Keeps one script library source in an atomic pointer without owning it, so the source must
 * outlive its installation.
 */
#include "forms/script_library.h"

#include <atomic>

namespace forms {

namespace {

std::atomic<ScriptLibrarySource*> installed{nullptr};

} // namespace

ScriptLibrarySource* CurrentScriptLibrary()
{
    return installed.load();
}

ScriptLibrarySource* SetScriptLibrary(ScriptLibrarySource* source)
{
    return installed.exchange(source);
}

} // namespace forms
