/*
 * Specializes the codec for Specification, which PlayerSelectionVN needs to register its
 * SpecificationValue field.
 */
#pragma once

#include <string>
#include <string_view>

#include "frontend/Specification.h"
#include "platform/runtime/Codec.h"

namespace cd {

// In scene files and at the console: { "Values": [80, 40, 65] }.
template <>
struct Codec<Specification> {
    static std::string Name() { return "Specification"; }
    static void Read(const nlohmann::json& j, Specification& out, RefResolver& resolver);
    // Text goes through the same Read as scene JSON, so both get the same checks.
    static void Parse(std::string_view text, Specification& out, RefResolver& resolver) {
        Read(codec::ParseJsonText(text, "a Specification object"), out, resolver);
    }
    static std::string Print(const Specification& stats);
};

}  // namespace cd
