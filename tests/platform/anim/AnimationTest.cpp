/*
 * Checks the Animation component through the x position it writes to the node Body. Clips either
 * slide that x or hold it at a known number, so the time reached and the blend weights can be read
 * from the pose after a chosen number of frames. Each test sets the frame time where exact sums
 * matter, starts a clip by code, by activation or from a scene file, and then checks both the pose
 * and the playing state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClipLibrary.h"
#include "platform/runtime/MissingReferenceError.h"
#include "platform/runtime/SceneFile.h"
#include "support/TestWorld.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace cd {
namespace {

// A one-second clip sliding Body's x from 0 to 10, sampled at quarter-second frames.
struct WrapCase {
    WrapMode mode;
    std::vector<float> xs;  // after each frame
    std::vector<bool> playing;
};

// The clip ends on the fourth frame, at 1.0 s. Once stops there with the end pose, Loop is back at
// 0, PingPong turns round to give 7.5 next, and ClampForever holds 10 while still counting as
// playing. Default acts as Once because the clip does not loop.
TEST(AnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
    const std::vector<WrapCase> cases = {
        {WrapMode::Once, {2.5f, 5, 7.5f, 10, 10, 10}, {true, true, true, false, false, false}},
        {WrapMode::Loop, {2.5f, 5, 7.5f, 0, 2.5f, 5}, {true, true, true, true, true, true}},
        {WrapMode::PingPong, {2.5f, 5, 7.5f, 10, 7.5f, 5}, {true, true, true, true, true, true}},
        {WrapMode::ClampForever, {2.5f, 5, 7.5f, 10, 10, 10}, {true, true, true, true, true, true}},
        {WrapMode::Default, {2.5f, 5, 7.5f, 10, 10, 10}, {true, true, true, false, false, false}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        test::TestWorld w;
        w.world.SetFrameTime(0.25);
        GameObject& walker = test::MakeWalker();
        Animation& animation = walker.AddComponent<Animation>();
        animation.AddClip(test::SlideClip("Slide", "Body", 0, 10, 1, false), "Slide");
        animation["Slide"].wrapMode = c.mode;
        ASSERT_TRUE(animation.Play("Slide"));
        for (size_t i = 0; i < c.xs.size(); ++i) {
            w.Frames(1);
            EXPECT_NEAR(test::BodyX(walker), c.xs[i], 1e-4f) << "frame " << i;
            EXPECT_EQ(animation.IsPlaying("Slide"), c.playing[i]) << "frame " << i;
        }
    }
}

TEST(AnimationTest, ALoopingClipLoopsByDefaultAndTheComponentsModeAppliesToDefaultStates) {
    test::TestWorld w;
    w.world.SetFrameTime(0.25);
    GameObject& walker = test::MakeWalker();
    Animation& animation = walker.AddComponent<Animation>();
    animation.AddClip(test::SlideClip("Spin", "Body", 0, 10, 1, true), "Spin");
    animation.Play("Spin");
    // Five frames make 1.25 s, which wraps to 0.25 s and x 2.5.
    w.Frames(5);
    EXPECT_NEAR(test::BodyX(walker), 2.5f, 1e-4f);
    animation.wrapMode = WrapMode::ClampForever;
    // The time is now 2.25 s. Looping would give 2.5 again, so 10 shows that the component's new
    // mode reached a state that was already playing.
    w.Frames(4);
    EXPECT_NEAR(test::BodyX(walker), 10.0f, 1e-4f);
    EXPECT_TRUE(animation.isPlaying());
}

TEST(AnimationTest, PlayStopsTheOthersAndCrossFadeBlendsThem) {
    test::TestWorld w;
    w.world.SetFrameTime(0.1);
    GameObject& walker = test::MakeWalker();
    Animation& animation = walker.AddComponent<Animation>();
    animation.AddClip(test::HoldClip("Idle", "Body", 0, 1, true), "Idle");
    animation.AddClip(test::HoldClip("Wave", "Body", 10, 1, true), "Wave");
    animation.Play("Idle");
    w.Frames(1);
    animation.CrossFade("Wave", 0.4f);
    // Two frames are 0.2 s of the 0.4 s fade, so Wave weighs one half and x is 0.5 * 10.
    w.Frames(2);
    EXPECT_NEAR(test::BodyX(walker), 5.0f, 1e-4f);
    EXPECT_TRUE(animation.IsPlaying("Idle"));
    w.Frames(2);
    EXPECT_NEAR(test::BodyX(walker), 10.0f, 1e-4f);
    EXPECT_FALSE(animation.IsPlaying("Idle")) << "faded out, stopped";
    EXPECT_TRUE(animation.Play("Idle"));
    EXPECT_FALSE(animation.IsPlaying("Wave"));
    w.Frames(1);
    EXPECT_FLOAT_EQ(test::BodyX(walker), 0.0f);

    // An unknown name is answered three ways: Play returns false, GetState returns null, and the
    // index operator throws.
    EXPECT_FALSE(animation.Play("Dance"));
    EXPECT_EQ(animation.GetState("Dance"), nullptr);
    EXPECT_THROW(animation["Dance"], MissingReferenceError);
    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());
    walker.transform().Find("Body")->SetLocalPosition({3, 0, 0});
    w.Frames(2);
    EXPECT_FLOAT_EQ(test::BodyX(walker), 3.0f) << "a stopped player writes nothing";
}

TEST(AnimationTest, TheDefaultClipPlaysAutomaticallyOnlyWhenAsked) {
    for (bool automatic : {true, false}) {
        test::TestWorld w;
        GameObject& walker = test::MakeWalker();
        // Inactive while the clip and flag are set, because automatic play is decided when the
        // object starts.
        walker.SetActive(false);
        Animation& animation = walker.AddComponent<Animation>();
        animation.clip = test::HoldClip("Door", "Body", 4, 1, false);
        animation.playAutomatically = automatic;
        walker.SetActive(true);
        w.Frames(1);
        EXPECT_EQ(animation.IsPlaying("Door"), automatic);
        EXPECT_FLOAT_EQ(test::BodyX(walker), automatic ? 4.0f : 0.0f);
    }
}

TEST(AnimationTest, ClipsAndWrapModeComeFromASceneFile) {
    test::TestWorld w;
    AnimationClipLibrary::Add(test::SlideClip("door/Open", "Body", 0, 2, 0.5f, false));
    AnimationClipLibrary::Add(test::HoldClip("door/Shut", "Body", 0, 0.5f, false));
    const auto file = std::filesystem::temp_directory_path() / "citydrive_anim_door.json";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Build opens it.
    std::ofstream(file) << R"({ "objects": [ { "name": "Door", "children": [ { "name": "Body" } ],
        "components": [ { "type": "Animation", "fields": {
            "clip": "door/Open", "clips": ["door/Shut"], "wrapMode": "ClampForever" } } ] } ] })";
    SceneFile::Build(file);
    GameObject& door = *GameObject::Find("Door");
    Animation& animation = *door.GetComponent<Animation>();
    // Twice the clip's half second, so the pose is the clamped end value.
    w.Seconds(1.0);
    EXPECT_FLOAT_EQ(test::BodyX(door), 2.0f);
    EXPECT_TRUE(animation.IsPlaying("door/Open")) << "clamped forever";
    EXPECT_TRUE(animation.Play("door/Shut"));
    w.Frames(1);
    EXPECT_FLOAT_EQ(test::BodyX(door), 0.0f);
    // The library is filled through static calls rather than through the world, so the clips are
    // removed here to keep their names out of other tests.
    AnimationClipLibrary::Clear();
}

}  // namespace
}  // namespace cd
