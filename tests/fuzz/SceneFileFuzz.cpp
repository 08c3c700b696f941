// Scene and prefab files: a file is refused with a SceneFileError, never a crash, and a scene
// that loads runs its first frames.
#include "FuzzWorld.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneFileError.h"

using namespace cd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSetup setup;
    const auto file = setup.WriteFile("Fuzzed.json", data, size);
    {
        fuzz::FuzzWorld w;
        try {
            SceneFile::Build(file);
            w.world.RunFrames(2);
        } catch (const SceneFileError&) {
        }
    }
    {
        fuzz::FuzzWorld w;
        try {
            SceneFile::LoadPrefab(file);
        } catch (const SceneFileError&) {
        }
    }
    return 0;
}
