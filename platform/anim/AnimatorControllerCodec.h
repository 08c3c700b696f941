#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Codec.h"

namespace cd {

// A controller set in a scene file, written inline:
//   {"parameters": [{"name": "speed", "type": "Float", "default": 0}],
//    "states": [{"name": "Move", "blendParameter": "speed",
//                "blendTree": [{"motion": "Idle", "threshold": 0}, {"motion": "Run", "threshold": 6}]},
//               {"name": "Jump", "motion": "Jump", "speed": 1}],
//    "transitions": [{"from": "Move", "to": "Jump", "duration": 0.1,
//                     "conditions": [{"mode": "If", "parameter": "jump"}]},
//                    {"from": "Jump", "to": "Move", "hasExitTime": true, "exitTime": 0.9}],
//    "defaultState": "Move"}
// Clips are names in the clip library. Unknown keys, states and parameters refuse the file.
template <>
struct Codec<std::shared_ptr<AnimatorController>> {
    static std::string Name() { return "animator controller"; }
    static void Read(const nlohmann::json& j, std::shared_ptr<AnimatorController>& out,
                     RefResolver& resolver);
    static void Parse(std::string_view text, std::shared_ptr<AnimatorController>& out,
                      RefResolver& resolver) {
        Read(codec::ParseJsonText(text, "an animator controller object"), out, resolver);
    }
    static std::string Print(const std::shared_ptr<AnimatorController>& controller);
};

}  // namespace cd
