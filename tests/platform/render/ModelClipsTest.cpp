// A generated character's clips played through the clip library: names, node paths and the
// animator's blend of idle, walk and run moving the legs by the speed parameter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClipLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/render/ModelInstance.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MemoryLogSink.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

constexpr const char* kLeg = "Hips/UpperLegL";

std::shared_ptr<AnimatorController> Locomotion() {
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.push_back({"speed", AnimatorControllerParameterType::Float});
    AnimatorState move;
    move.name = "Move";
    move.blendParameter = "speed";
    move.blendTree = {{AnimationClipLibrary::Find("characters/Player/idle"), 0.0f},
                      {AnimationClipLibrary::Find("characters/Player/walk"), 2.0f},
                      {AnimationClipLibrary::Find("characters/Player/run"), 5.5f}};
    controller->states.push_back(move);
    return controller;
}

// The character's object, its components set before it wakes (the instance builds its nodes then).
GameObject& Body() {
    GameObject& body = GameObject::Create("Body");
    body.SetActive(false);
    body.AddComponent<ModelInstance>().model.name = "characters/Player";
    return body;
}

GameObject& Character(std::shared_ptr<AnimatorController> controller) {
    GameObject& body = Body();
    body.AddComponent<Animator>().controller = std::move(controller);
    body.SetActive(true);
    return body;
}

float AngleDegrees(const glm::quat& q) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
}

// The upper leg's swing away from its rest pose: the most and the least over `frames` frames.
struct Swing {
    float most = 0.0f;
    float least = 360.0f;
};

Swing Watch(test::TestWorld& world, const Transform& leg, int frames) {
    Swing swing;
    for (int i = 0; i < frames; ++i) {
        world.Frames(1);
        const float angle = AngleDegrees(leg.localRotation());
        swing.most = std::max(swing.most, angle);
        swing.least = std::min(swing.least, angle);
    }
    return swing;
}

TEST(ModelClipsTest, AModelsClipsAreLibraryClipsNamedAfterTheModel) {
    test::TestWorld world;
    const auto walk = AnimationClipLibrary::Find("characters/Player/walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->name, "characters/Player/walk") << "so that a scene file writes it back by that name";
    EXPECT_TRUE(walk->loop);
    EXPECT_NEAR(walk->length, 1.0f, 1e-4f);
    const bool movesTheLeg = std::any_of(walk->channels.begin(), walk->channels.end(),
                                         [](const AnimationChannel& c) { return c.nodePath == kLeg; });
    EXPECT_TRUE(movesTheLeg);

    for (const char* missing : {"characters/Player/moonwalk", "characters/Nobody/walk", "door/Open", "walk",
                                "characters/Player/", "../characters/Player/walk"})
        EXPECT_EQ(AnimationClipLibrary::Find(missing), nullptr) << missing;
    // The clip library asks the models for every name it lacks: one that names no model is no error.
    for (const LogLine& line : world.log->Lines())
        EXPECT_EQ(line.text.find("Nobody"), std::string::npos) << line.text;
}

TEST(ModelClipsTest, TheAnimatorOnTheModelsObjectSwingsTheLegsMoreTheFasterItGoes) {
    test::TestWorld world;
    GameObject& body = Character(Locomotion());
    const Transform* leg = body.transform().Find(kLeg);
    ASSERT_NE(leg, nullptr);
    Animator& animator = *body.GetComponent<Animator>();

    const Swing idle = Watch(world, *leg, 60);
    EXPECT_LT(idle.most, 0.5f) << "idle moves the arms and head, not the legs";

    animator.SetFloat("speed", 2.0f);
    const Swing walk = Watch(world, *leg, 60);
    animator.SetFloat("speed", 5.5f);
    const Swing run = Watch(world, *leg, 60);
    // The clips swing the upper leg 28 degrees each way walking and 50 running.
    EXPECT_NEAR(walk.most, 28.0f, 3.0f);
    EXPECT_LT(walk.least, 5.0f) << "it passes the upright once a step";
    EXPECT_NEAR(run.most, 50.0f, 3.0f);
    EXPECT_LT(run.least, 8.0f);

    // Halfway from walk to run, the swing is between the two.
    animator.SetFloat("speed", 3.75f);
    const Swing between = Watch(world, *leg, 60);
    EXPECT_GT(between.most, walk.most + 5.0f);
    EXPECT_LT(between.most, run.most - 5.0f);
    EXPECT_EQ(animator.GetComponent<ModelInstance>()->loadedModel()->name, "characters/Player");
    for (const LogLine& line : world.log->Lines())
        EXPECT_EQ(line.text.find("not below it"), std::string::npos)
            << "every channel found its node: " << line.text;
}

TEST(ModelClipsTest, TheLegacyPlayerPlaysAModelClipByName) {
    test::TestWorld world;
    GameObject& body = Body();
    Animation& animation = body.AddComponent<Animation>();
    // As a scene file sets it: the default clip, started when the object wakes after its model.
    animation.clip = AnimationClipLibrary::Find("characters/Player/run");
    body.SetActive(true);
    ASSERT_TRUE(animation.IsPlaying("characters/Player/run"));
    const Swing run = Watch(world, *body.transform().Find(kLeg), 40);
    EXPECT_NEAR(run.most, 50.0f, 3.0f);
}

}  // namespace
}  // namespace cd
