#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Codec.h"

namespace cd {

// One key of an easing curve: the value at a time and the slopes arriving and leaving.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    bool operator==(const Keyframe&) const = default;
};

// A designer's easing curve: cubic Hermite segments between keys in time order. Before the first
// key and after the last the curve holds the end values; without keys it is 0.
class AnimationCurve {
  public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: slow start, slow finish.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    bool operator==(const AnimationCurve&) const = default;
};

// A curve is written as a list of keys, each [time, value] or [time, value, inTangent,
// outTangent], in time order; or as the name "Linear" or "EaseInOut" (from 0,0 to 1,1).
template <>
struct Codec<AnimationCurve> {
    static std::string Name() { return "easing curve"; }
    static void Read(const nlohmann::json& j, AnimationCurve& out, RefResolver&);
    static void Parse(std::string_view text, AnimationCurve& out, RefResolver& r);
    static std::string Print(const AnimationCurve& curve);
};

}  // namespace cd
