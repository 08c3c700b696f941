/*
 * Serves the build information from two function-local statics: the resource, seeded from build
 * macros, and the loaded copy that Instance hands out.
 */
#include "platform/mobile/BuidRuntimeInfo.h"

#include <utility>

#include "platform/runtime/Log.h"

#ifndef CITYDRIVE_BUILD_ID
#error "CITYDRIVE_BUILD_ID comes from the build (CMakeLists.txt)"
#endif

namespace cd {

namespace {

std::optional<BuidRuntimeInfo> BuiltResource() {
    BuidRuntimeInfo info;
    info.Version = CITYDRIVE_VERSION;
    info.BuildId = CITYDRIVE_BUILD_ID;
    return info;
}

std::optional<BuidRuntimeInfo>& Resource() {
    static std::optional<BuidRuntimeInfo> resource = BuiltResource();
    return resource;
}

std::optional<BuidRuntimeInfo>& Loaded() {
    static std::optional<BuidRuntimeInfo> loaded;
    return loaded;
}

}  // namespace

const BuidRuntimeInfo* BuidRuntimeInfo::Instance() {
    auto& loaded = Loaded();
    if (!loaded) {
        // Copying an empty resource leaves `loaded` empty, so the next call tries and logs again.
        loaded = Resource();
        if (!loaded) {
            Log::Error(
                "You need create asset file before build from context menu \"Assets/Create/Build runtime "
                "info settings\"");
            return nullptr;
        }
    }
    // Points into the static copy, so callers do not own it.
    return &*loaded;
}

void BuidRuntimeInfo::SetResource(std::optional<BuidRuntimeInfo> resource) {
    Resource() = std::move(resource);
    // Without this, Instance would keep returning the old copy; pointers it returned earlier must
    // not be used afterwards.
    Loaded().reset();
}

void BuidRuntimeInfo::ResetResource() {
    SetResource(BuiltResource());
}

}  // namespace cd
