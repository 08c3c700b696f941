#pragma once

#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;

// Merges the meshes below its object that never move (streets, buildings, trees) into a few big
// ones: one for each material, layer and shadow setting in each square of the ground `cellSize`
// metres across, so a city of thousands of parts takes a few hundred draw calls and is still
// culled square by square. It runs once, on Start, after the models below were built on Awake.
// The parts keep their objects and colliders; only their renderers are switched off. See-through
// materials stay as they are (they are drawn back to front one by one).
class StaticBatcher : public MonoBehaviour {
  public:
    float cellSize = 64.0f;  // metres

    int batchCount() const { return static_cast<int>(batches_.size()); }
    int mergedCount() const { return merged_; }

    void Start() override;
    // Merges what is below now; a second call does nothing.
    void Combine();

  private:
    std::vector<Ref<GameObject>> batches_;
    int merged_ = 0;
    bool combined_ = false;
};

}  // namespace cd
