/*
 * Holds a hinge's angle range and converts it to and from its JSON text form. Parse turns text
 * into JSON and hands it to Read; Print writes the same two keys that Read accepts.
 */
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Codec.h"

namespace cd {

// The angles, in degrees, a hinge may turn between.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

// Written {"min": -90, "max": 0}.
template <>
struct Codec<JointLimits> {
    static std::string Name() { return "joint limits"; }
    static void Read(const nlohmann::json& j, JointLimits& out, RefResolver& resolver) {
        if (!j.is_object())
            throw FieldError("expected {\"min\": degrees, \"max\": degrees}, got " + codec::Describe(j));
        // Filled on the side and copied to `out` at the end, so a bad key or value that throws
        // leaves `out` as it was. A missing key gives 0, not the old value: {"min": -90} reads as
        // -90 to 0.
        JointLimits limits;
        for (const auto& [key, value] : j.items()) {
            if (key == "min")
                Codec<float>::Read(value, limits.min, resolver);
            else if (key == "max")
                Codec<float>::Read(value, limits.max, resolver);
            else
                throw FieldError("unknown key '" + key + "' in joint limits");
        }
        out = limits;
    }
    static void Parse(std::string_view text, JointLimits& out, RefResolver& resolver) {
        Read(codec::ParseJsonText(text, "joint limits"), out, resolver);
    }
    static std::string Print(const JointLimits& limits) {
        return "{\"min\": " + codec::PrintFloat(limits.min) + ", \"max\": " + codec::PrintFloat(limits.max) +
               "}";
    }
};

}  // namespace cd
