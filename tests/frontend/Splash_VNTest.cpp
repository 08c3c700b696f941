#include <gtest/gtest.h>

#include "core/PrefsManager.h"
#include "frontend/BootScene.h"
#include "frontend/Splash_VN.h"
#include "platform/runtime/Time.h"

namespace frontend_test {
namespace {

TEST(Splash_VN, TheFrameRateFollowsTheDeviceMemory) {
    struct Case {
        int memoryMb;
        int frameRate;
    };
    for (const Case& c : {Case{2000, 30}, Case{2001, 60}, Case{4000, 60}, Case{8000, 90}, Case{8001, 120}}) {
        SCOPED_TRACE(c.memoryMb);
        BootScene s;
        s.Start(c.memoryMb, false);
        EXPECT_TRUE(s.analytics.sdk.initialized());
        EXPECT_EQ(s.w.device().targetFrameRate(), 60) << "set when the controller is made";
        s.w.Frames(1);
        EXPECT_EQ(s.w.device().targetFrameRate(), c.frameRate) << "replaced when it starts";
        EXPECT_EQ(s.w.device().sleepTimeout(), cd::Device::kNeverSleep);
        EXPECT_TRUE(s.w.log->Contains("Device Model: Test Phone, RAM: " + std::to_string(c.memoryMb) +
                                      "MB, Target FPS: " + std::to_string(c.frameRate)));
    }
}

// The menu scene cannot load here, so the boot scene stays and every step shows. The steps wait
// on game time: at half speed each comes twice as late in real time.
TEST(Splash_VN, TheBootSequenceRunsInOrderOnGameTime) {
    struct Case {
        float timeScale;
        bool adObjects;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.5f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "time scale " << c.timeScale << (c.adObjects ? "" : ", no ad objects"));
        BootScene s;
        if (!c.adObjects) cd::Object::Destroy(s.ads->gameObject());
        s.Start(4096, false);
        cd::Time::SetTimeScale(c.timeScale);
        s.w.Frames(1);  // Start
        const double start = s.w.world.time().realtimeSinceStartup;
        // Runs to `gameSeconds` after the start at this time scale, give or take `frames` frames.
        auto runTo = [&](double gameSeconds, int frames) {
            const double until = start + gameSeconds / c.timeScale + frames / 60.0;
            while (s.w.world.time().realtimeSinceStartup < until) s.w.Frames(1);
        };
        auto loading = [&] { return s.w.world.FindByPath("/Loading")->activeSelf(); };

        const auto* music = s.Audio().FindPlaying("sounds/engine_loop");
        ASSERT_NE(music, nullptr) << "the menu music starts first";
        EXPECT_EQ(music->source, "/SoundManager");
        EXPECT_FALSE(loading());

        runTo(0.4, -2);
        EXPECT_FALSE(loading());
        EXPECT_EQ(PrefsManager::GetComeFromSplash(), 0);
        for (int frame = 0; frame < 4 && PrefsManager::GetComeFromSplash() == 0; ++frame) s.w.Frames(1);
        EXPECT_EQ(PrefsManager::GetComeFromSplash(), 1);
        EXPECT_TRUE(loading()) << "the overlay is up as the menu is asked for";
        ASSERT_TRUE(cd::SceneLoader::Instance);
        EXPECT_EQ(cd::SceneLoader::Instance->sceneName(), "MenuScene_VN");

        runTo(3.0, -2);
        EXPECT_TRUE(s.w.log->Contains("Scene 'MenuScene_VN' couldn't be loaded"));
        if (c.adObjects) {
            EXPECT_EQ(s.appOpen->appOpenAd, nullptr);
        }
        runTo(3.0, 4);
        if (c.adObjects) {
            EXPECT_NE(s.appOpen->appOpenAd, nullptr) << "the app-open ad was asked for 3 s after the start";
            EXPECT_TRUE(s.ads->calls.empty());
        }

        runTo(3.4, -3);
        if (c.adObjects) {
            EXPECT_TRUE(s.ads->calls.empty());
        }
        EXPECT_EQ(PrefsManager::GetInterInt(), 1);
        runTo(3.4, 3);
        if (c.adObjects) {
            EXPECT_EQ(s.ads->Take(), std::vector<std::string>{"loadInterstitialAD"});
            EXPECT_EQ(PrefsManager::GetInterInt(), 5);
        } else {
            EXPECT_EQ(PrefsManager::GetInterInt(), 1) << "no facade, no marker";
        }
        EXPECT_NE(s.Audio().FindPlaying("sounds/engine_loop"), nullptr);
        cd::Time::SetTimeScale(1.0f);
    }
}

// With the scene loader here the menu is up within frames: the boot scene goes, and its two late
// steps with it. The sound manager and the ad objects stay.
TEST(Splash_VN, OnceTheMenuHasLoadedTheLateStepsDoNotRun) {
    BootScene s;
    s.Start(4096, true);
    s.w.Frames(1);
    s.w.Seconds(0.5);
    EXPECT_TRUE(s.Has("/MenuRoot"));
    EXPECT_FALSE(s.Has("/Splash"));
    EXPECT_TRUE(SoundManagerVN::Instance);
    EXPECT_NE(s.Audio().FindPlaying("sounds/engine_loop"), nullptr) << "the music goes on into the menu";
    s.w.Seconds(4.0);
    EXPECT_TRUE(s.ads->calls.empty());
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    EXPECT_EQ(s.appOpen->appOpenAd, nullptr);
}

// A boot scene without a sound manager cannot start its music: the sequence ends there, logged.
TEST(Splash_VN, WithoutASoundManagerTheSequenceEndsAtItsFirstStep) {
    BootScene s;
    s.Start(4096, false);
    SoundManagerVN::Instance.Reset();
    s.w.Frames(1);
    s.w.Seconds(1.0);
    EXPECT_TRUE(s.w.log->Contains("SoundManagerVN.Instance"));
    EXPECT_FALSE(s.w.world.FindByPath("/Loading")->activeSelf());
    EXPECT_EQ(s.w.device().targetFrameRate(), 90) << "the steps after the routine's start still ran";
}

}  // namespace
}  // namespace frontend_test
