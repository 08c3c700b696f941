#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"

namespace cd {

// The scene's skid marks: a ring of quads that sliding tyres lay down, the oldest overwritten
// first. Disabled, it takes no new marks (armed vehicles drive without them).
class SkidmarksManager : public MonoBehaviour {
  public:
    struct Mark {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        float intensity = 0.0f;  // 0..1, the mark's opacity
        int32_t previous = -1;   // the mark this one continues, -1 for the start of a trail
    };

    int32_t maxMarks = 1024;
    float markWidth = 0.3f;
    // Closer than this to the mark it continues, a new mark is not laid.
    float minDistance = 0.1f;

    // Lays a mark continuing `previous` (-1 starts a trail) and returns its index, or `previous`
    // when it is too close to lay another, or -1 while disabled.
    int32_t AddSkidMark(const glm::vec3& position, const glm::vec3& normal, float intensity,
                        int32_t previous);
    void Clear();

    const std::vector<Mark>& marks() const { return marks_; }
    int32_t markCount() const { return static_cast<int32_t>(marks_.size()); }

    void Awake() override;

  private:
    std::vector<Mark> marks_;
    int32_t next_ = 0;  // the slot the next mark takes once the ring is full
};

}  // namespace cd
