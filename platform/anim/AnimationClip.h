#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace cd {

// Key frames of one node property. Keys are in time order; between keys the value is interpolated
// (linear for positions and scales, spherical for rotations; Step holds each key until the next).
struct AnimationChannel {
    enum class Property { Translation, Rotation, Scale };
    enum class Interpolation { Linear, Step };

    // The animated node, as a path of child names below the object that plays the clip
    // ("Body/ArmL"); empty for that object itself.
    std::string nodePath;
    Property property = Property::Translation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<float> times;          // seconds, ascending
    std::vector<glm::vec3> vectors;    // Translation and Scale keys, one per time
    std::vector<glm::quat> rotations;  // Rotation keys, one per time
};

// A named node animation: what a model file's animation or a designer's clip holds. The animator,
// the legacy clip player and the timeline player all play these.
struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds: the last key time of any channel
    bool loop = false;
    std::vector<AnimationChannel> channels;
};

}  // namespace cd
