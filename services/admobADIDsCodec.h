#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Codec.h"
#include "services/admobADIDs.h"

namespace cd {

// An identifier set in a scene file or at the console: a JSON object of texts. An unknown key is
// refused, so a misspelt one never leaves a unit empty unnoticed.
template <>
struct Codec<Vantor_Mediation::admobADIDs> {
    static std::string Name() { return "admobADIDs"; }
    static void Read(const nlohmann::json& j, Vantor_Mediation::admobADIDs& out, RefResolver& resolver);
    static void Parse(std::string_view text, Vantor_Mediation::admobADIDs& out, RefResolver& resolver) {
        Read(codec::ParseJsonText(text, "an object of ad unit identifiers"), out, resolver);
    }
    static std::string Print(const Vantor_Mediation::admobADIDs& ids);
};

}  // namespace cd
