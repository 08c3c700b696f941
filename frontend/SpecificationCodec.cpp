/*
 * Reads a vehicle's stats from JSON and prints them in the same form.
 */
#include "frontend/SpecificationCodec.h"

namespace cd {

void Codec<Specification>::Read(const nlohmann::json& j, Specification& out, RefResolver& resolver) {
    if (!j.is_object()) throw FieldError("expected a Specification object, got " + codec::Describe(j));
    // Filled aside and moved over at the end, so an unknown key throws with `out` untouched; an
    // empty object gives an empty list.
    Specification stats;
    for (const auto& [key, value] : j.items()) {
        if (key != "Values") throw FieldError("unknown key '" + key + "' (expected Values)");
        Codec<std::vector<int32_t>>::Read(value, stats.Values, resolver);
    }
    out = std::move(stats);
}

std::string Codec<Specification>::Print(const Specification& stats) {
    return "{\"Values\": " + Codec<std::vector<int32_t>>::Print(stats.Values) + "}";
}

}  // namespace cd
