#include "frontend/SpecificationCodec.h"

namespace cd {

void Codec<Specification>::Read(const nlohmann::json& j, Specification& out, RefResolver& resolver) {
    if (!j.is_object()) throw FieldError("expected a Specification object, got " + codec::Describe(j));
    Specification specification;
    for (const auto& [key, value] : j.items()) {
        if (key != "Values") throw FieldError("unknown key '" + key + "' (expected Values)");
        Codec<std::vector<int32_t>>::Read(value, specification.Values, resolver);
    }
    out = std::move(specification);
}

std::string Codec<Specification>::Print(const Specification& specification) {
    return "{\"Values\": " + Codec<std::vector<int32_t>>::Print(specification.Values) + "}";
}

}  // namespace cd
