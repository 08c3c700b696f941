#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationClipLibrary.h"
#include "platform/runtime/Codec.h"

namespace cd {

// A clip field is written as the clip's name in the clip library, or null. A name the library does
// not know refuses the file.
template <>
struct Codec<std::shared_ptr<AnimationClip>> {
    static std::string Name() { return "animation clip"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<AnimationClip>& out, RefResolver&) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected an animation clip name, got " + codec::Describe(j));
        out = Load(j.get<std::string>());
    }
    static void Parse(std::string_view text, std::shared_ptr<AnimationClip>& out, RefResolver&) {
        out = text == "none" ? nullptr : Load(text);
    }
    static std::string Print(const std::shared_ptr<AnimationClip>& clip) {
        return clip ? clip->name : "none";
    }

    static std::shared_ptr<AnimationClip> Load(std::string_view name) {
        auto clip = AnimationClipLibrary::Find(name);
        if (!clip) throw FieldError("no animation clip named '" + std::string(name) + "'");
        return clip;
    }
};

}  // namespace cd
