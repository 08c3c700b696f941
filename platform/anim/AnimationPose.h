#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace cd {

// The animated properties of the nodes below one object, bound once. Each frame the players add
// weighted samples into it and Apply writes the blend to the Transforms; where the samples leave
// weight (a crossfade from a clip that moves fewer nodes), the value the property had when it was
// bound fills the rest.
class AnimationPose {
  public:
    using Property = AnimationChannel::Property;

    // Forgets every binding; nodes are looked up below `root` from then on.
    void Reset(Transform& root);
    // The target of a node property, bound on first use; -1 when no node has that path.
    int Bind(std::string_view nodePath, Property property);
    size_t size() const { return targets_.size(); }

    // Clears the sums of the frame.
    void Begin();
    void AddVector(int target, const glm::vec3& value, float weight);
    void AddRotation(int target, const glm::quat& value, float weight);
    // Writes the blended values (only those that changed) to the nodes still alive.
    void Apply();
    // Keeps the values the nodes hold now, for AddFrozen: a crossfade interrupted mid-way fades
    // out from the pose it had reached rather than from either of its states.
    void Freeze();
    void AddFrozen(float weight);
    // The weight the samples of this frame gave a target so far.
    float weight(int target) const { return targets_[static_cast<size_t>(target)].weight; }

  private:
    struct Target {
        Ref<Transform> node;
        Property property;
        glm::vec3 restVector;
        glm::quat restRotation;
        glm::vec3 sumVector;
        glm::vec4 sumRotation;  // x, y, z, w, summed on the rest rotation's side of the sphere
        float weight;
        glm::vec3 frozenVector;
        glm::quat frozenRotation;
    };

    static void Write(Target& target);

    Ref<Transform> root_;
    std::vector<Target> targets_;
};

}  // namespace cd
