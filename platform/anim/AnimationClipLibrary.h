#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"

namespace cd {

// The clips scene files name. Clips are added by code (a model loader, a test, a dev scene); a
// loader set by a higher layer (the model importer) is asked for names not added yet, so that
// "models/walker.glb#Walk" can load on first use.
class AnimationClipLibrary {
  public:
    using Loader = std::function<std::shared_ptr<AnimationClip>(std::string_view name)>;

    static void Add(std::shared_ptr<AnimationClip> clip);
    static void Remove(std::string_view name);
    static void Clear();
    // The clip of that name, else the loader's, else null.
    static std::shared_ptr<AnimationClip> Find(std::string_view name);
    static void SetLoader(Loader loader);
};

}  // namespace cd
