#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cd {

// The build information resource "BuildRuntimeInfoSettings": this build's version and build
// number, written by the build from the project version (CMakeLists.txt: PROJECT_VERSION and
// CITYDRIVE_BUILD_ID). The update check compares the remote build number with BuildId.
class BuidRuntimeInfo {
  public:
    static constexpr const char* kResourceName = "BuildRuntimeInfoSettings";

    std::string Version;
    int32_t BuildId = 0;

    // Loaded from the resources on first request and kept. When the resource is missing, every
    // request logs an error and returns null, so the next one tries again.
    static const BuidRuntimeInfo* Instance();

    // Stands in for the resource the build wrote (empty: no resource), and forgets the loaded
    // instance; for tests of the paths that need another build or none.
    static void SetResource(std::optional<BuidRuntimeInfo> resource);
    // Back to the resource the build wrote.
    static void ResetResource();
};

}  // namespace cd
