#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipError.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/runtime/Codec.h"

namespace cd {

// A clip field is written as its asset name ("sounds/click") or null. The clip is loaded while the
// scene file is read, so a missing or damaged sound refuses the file with the loader's message.
template <>
struct Codec<std::shared_ptr<AudioClip>> {
    static std::string Name() { return "audio clip"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, RefResolver&) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected a sound asset name, got " + codec::Describe(j));
        out = Load(j.get<std::string>());
    }
    static void Parse(std::string_view text, std::shared_ptr<AudioClip>& out, RefResolver&) {
        out = text == "none" ? nullptr : Load(text);
    }
    static std::string Print(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->name() : "none"; }

  private:
    static std::shared_ptr<AudioClip> Load(std::string_view name) {
        try {
            return AudioClipLibrary::Load(name);
        } catch (const AudioClipError& error) {
            throw FieldError(error.what());
        }
    }
};

}  // namespace cd
