#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/runtime/GameObject.h"

namespace cd::test {

// A clip that holds the node's x position at `x` for `length` seconds: a pose's x is then the
// weighted sum of the clips it blends, so blend weights can be read off it.
inline std::shared_ptr<AnimationClip> HoldClip(const std::string& name, const std::string& node, float x,
                                               float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    AnimationChannel channel;
    channel.nodePath = node;
    channel.times = {0.0f, length};
    channel.vectors = {{x, 0, 0}, {x, 0, 0}};
    clip->channels.push_back(channel);
    return clip;
}

// A clip that moves the node's x from `from` to `to` over `length` seconds.
inline std::shared_ptr<AnimationClip> SlideClip(const std::string& name, const std::string& node, float from,
                                                float to, float length, bool loop) {
    auto clip = HoldClip(name, node, from, length, loop);
    clip->channels[0].vectors[1] = {to, 0, 0};
    return clip;
}

// A root "Walker" with one child "Body".
inline GameObject& MakeWalker(const char* name = "Walker") {
    GameObject& root = GameObject::Create(name);
    GameObject& body = GameObject::Create("Body");
    body.transform().SetParent(&root.transform(), false);
    return root;
}

inline float BodyX(GameObject& root) {
    return root.transform().Find("Body")->localPosition().x;
}

}  // namespace cd::test
