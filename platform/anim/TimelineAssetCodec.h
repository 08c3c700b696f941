#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/TimelineAsset.h"
#include "platform/runtime/Codec.h"

namespace cd {

// A timeline set in a scene file, written inline:
//   {"duration": 10, "tracks": [
//     {"type": "Animation", "target": "Camera",
//      "clips": [{"clip": "intro/Flight", "start": 0, "duration": 8, "clipIn": 0, "speed": 1}]},
//     {"type": "Activation", "target": "Title", "clips": [{"start": 1, "duration": 3}],
//      "postPlayback": "Inactive"},
//     {"type": "Signal", "signals": [{"time": 8, "target": "/Game", "component": "GameManager",
//                                    "operation": "StartDrive", "arguments": ["1"]}]}]}
// Unknown keys refuse the file; an animation clip must be set and known to the clip library.
template <>
struct Codec<std::shared_ptr<TimelineAsset>> {
    static std::string Name() { return "timeline"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<TimelineAsset>& out, RefResolver& resolver);
    static void Parse(std::string_view text, std::shared_ptr<TimelineAsset>& out, RefResolver& resolver) {
        Read(codec::ParseJsonText(text, "a timeline object"), out, resolver);
    }
    static std::string Print(const std::shared_ptr<TimelineAsset>& timeline);
};

}  // namespace cd
