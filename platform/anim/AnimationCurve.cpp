/*
 * Builds, evaluates and converts easing curves. Evaluate finds the two keys around a time and
 * blends their values and slopes with a cubic, which relies on the keys being in time order; the
 * codec's Read enforces that order for curves from files. Parse turns text into JSON and hands it
 * to Read, and Print writes a form that Read accepts.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>

namespace cd {

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    const float slope = span == 0.0f ? 0.0f : (valueEnd - valueStart) / span;
    // Both inner tangents equal the slope of the line, which makes the cubic a straight line: from
    // (0, 0) to (2, 4) both are 2. The outer tangents are not used, as the end values hold there.
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key strictly later than `time`. The two returns above ensure that it exists and
    // has a key before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // The tangents are slopes per unit of time while s runs from 0 to 1, hence the factor `span`.
    // EaseInOut from (0, 0) to (1, 1) at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

void Codec<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& out, RefResolver&) {
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name == "Linear") {
            out = AnimationCurve::Linear(0, 0, 1, 1);
            return;
        }
        if (name == "EaseInOut") {
            out = AnimationCurve::EaseInOut(0, 0, 1, 1);
            return;
        }
        throw FieldError("expected Linear, EaseInOut or a list of keys, got '" + name + "'");
    }
    if (!j.is_array())
        throw FieldError("expected a list of keys [time, value(, in, out)], got " + codec::Describe(j));
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& item = j[i];
        const size_t count = item.is_array() ? item.size() : 0;
        if (count != 2 && count != 4)
            throw FieldError("key " + std::to_string(i) +
                             ": expected [time, value] or [time, value, in, out], got " +
                             codec::Describe(item));
        const glm::vec4 f = codec::ReadFloats(item, static_cast<int>(count), "numbers");
        // Equal times are accepted: two inner keys at one time make the value jump there to the
        // later key's.
        if (!keys.empty() && f[0] < keys.back().time)
            throw FieldError("key " + std::to_string(i) + ": keys must be in time order");
        keys.push_back({f[0], f[1], count == 4 ? f[2] : 0.0f, count == 4 ? f[3] : 0.0f});
    }
    // Assigned only once every key has been read, so a refused list leaves `out` as it was.
    out = AnimationCurve(std::move(keys));
}

void Codec<AnimationCurve>::Parse(std::string_view text, AnimationCurve& out, RefResolver& r) {
    if (text == "Linear" || text == "EaseInOut") {
        Read(nlohmann::json(std::string(text)), out, r);
        return;
    }
    Read(codec::ParseJsonText(text, "a list of keys"), out, r);
}

// Writes all four numbers of each key, also for a curve that was read by name.
std::string Codec<AnimationCurve>::Print(const AnimationCurve& curve) {
    std::string text = "[";
    for (size_t i = 0; i < curve.keys.size(); ++i) {
        const Keyframe& k = curve.keys[i];
        text += (i ? ", [" : "[") + codec::PrintFloat(k.time) + ", " + codec::PrintFloat(k.value) + ", " +
                codec::PrintFloat(k.inTangent) + ", " + codec::PrintFloat(k.outTangent) + "]";
    }
    return text + "]";
}

}  // namespace cd
