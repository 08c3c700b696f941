/*
 * Plays AudioSource components in a test world and reads what they sent from the AudioRecorder, so
 * no sound device is needed. Tests look at two things: the entries recorded since the last Take,
 * and the voices the recorder holds as playing at the moment. Play, Stop and enabling act at once,
 * whereas changed fields such as mute, volume or clip are picked up when a frame runs. Listener
 * settings and the time scale are static state, which the fixture resets after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneFileError.h"
#include "platform/runtime/Time.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using Kind = AudioCommand::Kind;

// At 1000 Hz a clip's length in seconds times 1000 is its number of samples: 0.25 seconds make
// 250.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, 1, 1000,
                                       std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    void TearDown() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        Time::SetTimeScale(1.0f);
    }
    // The fields are set before the first frame runs, so the source starts out with its clip and
    // stays quiet until the test plays it, unless playOnAwake is asked for. The frame also counts
    // towards the recorded times.
    AudioSource& Speaker(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        auto& object = GameObject::Create("Speaker");
        auto& source = object.AddComponent<AudioSource>();
        source.playOnAwake = playOnAwake;
        source.clip = std::move(clip);
        w.Frames(1);
        return source;
    }
    AudioRecorder& Recorder() { return *w.world.Service<AudioSystem>().recorder(); }
    // The kinds of the entries recorded since the last call.
    std::vector<Kind> Kinds() {
        // Take hands out an entry once, so a bare call to Kinds serves to discard what the setup
        // recorded.
        std::vector<Kind> kinds;
        for (const auto& entry : Recorder().Take()) kinds.push_back(entry.kind);
        return kinds;
    }

    test::TestWorld w;
};

TEST_F(AudioSourceTest, PlayOneShotAndStopAreHeardWithTheirTimeAndVolume) {
    auto& source = Speaker(Clip("music", 2.0f));
    source.volume = 0.5f;
    Kinds();
    w.Seconds(0.5);
    source.Play();
    auto played = Recorder().Take();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].kind, Kind::Play);
    EXPECT_EQ(played[0].clip, "music");
    EXPECT_EQ(played[0].source, "/Speaker");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    // Half a second was waited, and the frame run by Speaker adds 1/60 second before it.
    EXPECT_NEAR(played[0].realtime, 0.5 + 1.0 / 60, 1e-6);
    EXPECT_TRUE(source.isPlaying());

    w.Seconds(0.5);
    EXPECT_NEAR(source.time(), 0.5f, 1.0f / 60);
    source.PlayOneShot(Clip("horn", 0.25f), 0.5f);
    auto shot = Recorder().Take();
    ASSERT_EQ(shot.size(), 1u);
    EXPECT_EQ(shot[0].clip, "horn");
    EXPECT_FLOAT_EQ(shot[0].volume, 0.25f) << "the source's volume times the shot's scale";
    EXPECT_EQ(Recorder().playing().size(), 2u) << "the one-shot sounds over the clip";
    // The 0.25 second horn runs out within this wait and the 2 second music, at about 0.8, does
    // not. One End is therefore expected, and it belongs to the horn.
    w.Seconds(0.3);
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::End});
    EXPECT_NE(Recorder().FindPlaying("music"), nullptr);

    source.PlayOneShot(Clip("horn", 0.25f));
    source.Stop();
    // Two Stops because two voices were sounding, the music and the new one-shot.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Stop}))
        << "Stop silences one-shots too";
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_TRUE(Recorder().playing().empty());
}

// Sound runs on real time: a paused game (time scale 0) does not hold the music.
TEST_F(AudioSourceTest, AClipEndsOnItsOwnUnlessItLoops) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        auto& source = Speaker(Clip("tick", 1.0f));
        source.loop = loop;
        Time::SetTimeScale(0.0f);
        source.Play();
        w.Seconds(0.9);
        EXPECT_TRUE(source.isPlaying());
        // That makes 2.5 seconds in all. A clip of 1 second that plays once is over by then, while
        // the looping one has gone round twice and stands at 0.5.
        w.Seconds(1.6);
        EXPECT_EQ(source.isPlaying(), loop);
        EXPECT_EQ(Recorder().FindPlaying("tick") != nullptr, loop);
        if (loop) {
            EXPECT_NEAR(source.time(), 0.5f, 1.0f / 60);
        }
        Object::Destroy(source.gameObject());
        // Destroy takes effect when a frame runs, and the next round needs an empty recorder.
        w.Frames(1);
        EXPECT_TRUE(Recorder().playing().empty()) << "destroyed, it is silent";
    }
}

TEST_F(AudioSourceTest, ListenerVolumeMuteAndPause) {
    auto& source = Speaker(Clip("engine", 10.0f));
    source.volume = 0.5f;
    AudioListener::volume = 0.3f;
    Kinds();
    // No frame has run since the listener volume changed, so Play itself has to bring the master
    // volume up to date first.
    source.Play();
    auto entries = Recorder().Take();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, Kind::MasterVolume) << "the master goes out before the sound that needs it";
    // The audible level is the source's volume times the listener's: 0.5 * 0.3 = 0.15.
    EXPECT_FLOAT_EQ(entries[1].audible(), 0.15f);

    source.mute = true;
    w.Frames(1);
    entries = Recorder().Take();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, Kind::Change);
    EXPECT_FLOAT_EQ(entries[0].volume, 0.0f);
    source.mute = false;
    source.volume = 2.0f;
    w.Frames(1);
    EXPECT_FLOAT_EQ(Recorder().FindPlaying("engine")->volume, 1.0f) << "volume is kept within 0..1";

    const float before = source.time();
    AudioListener::pause = true;
    w.Seconds(1.0);
    EXPECT_TRUE(Recorder().listenerPaused());
    // Compared exactly, as not a single frame of the paused second may count.
    EXPECT_EQ(source.time(), before) << "time holds while the listener is paused";
    AudioListener::pause = false;
    w.Seconds(1.0);
    EXPECT_NEAR(source.time(), before + 1.0f, 1.0f / 30);

    w.world.SetApplicationPaused(true);
    // Checked before any frame runs, because an app in the background may not get another one.
    // Coming back is allowed to take a frame.
    EXPECT_TRUE(Recorder().listenerPaused()) << "silent at once when the app goes to the background";
    w.world.SetApplicationPaused(false);
    w.Frames(1);
    EXPECT_FALSE(Recorder().listenerPaused());
}

TEST_F(AudioSourceTest, OnlyAnEnabledSourcePlaysAndPlayOnAwakePlaysWhenItIsEnabled) {
    auto& source = Speaker(Clip("music", 5.0f));
    source.SetEnabled(false);
    Kinds();
    // Refused with a log line and no exception, and nothing reaches the recorder.
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(Kinds().empty());
    EXPECT_TRUE(w.log->Contains("cannot play the disabled audio source on /Speaker"));

    source.playOnAwake = true;
    source.SetEnabled(true);
    // No frame runs between enabling and this check, so the sound starts within SetEnabled.
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Play});
    source.SetEnabled(false);
    EXPECT_EQ(Kinds(), std::vector<Kind>{Kind::Stop}) << "switching a source off stops it";
    source.SetEnabled(true);
    source.gameObject().SetActive(false);
    // The Play comes from enabling the source again, the Stop from its object going inactive,
    // which silences it just as disabling does.
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop}));

    source.gameObject().SetActive(true);
    // The new clip does not start by itself, even with playOnAwake set, since the source was not
    // enabled anew.
    source.clip = Clip("other", 1.0f);
    w.Frames(1);
    EXPECT_FALSE(source.isPlaying()) << "another clip put in stops the one playing";
    EXPECT_TRUE(Recorder().playing().empty());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndPlayStartsOver) {
    auto& source = Speaker(Clip("music", 5.0f));
    source.Play();
    w.Seconds(1.0);
    source.Pause();
    const float held = source.time();
    w.Seconds(1.0);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), held);
    // A paused voice still counts among those playing in the recorder, although isPlaying() is
    // false for the source.
    EXPECT_TRUE(Recorder().FindPlaying("music")->paused);
    source.UnPause();
    w.Seconds(0.5);
    EXPECT_NEAR(source.time(), held + 0.5f, 1.0f / 60);
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    // Play on a source that is already sounding replaces its voice, unlike PlayOneShot, which adds
    // one.
    EXPECT_EQ(Recorder().playing().size(), 1u) << "the old voice was stopped";
}

TEST_F(AudioSourceTest, SceneFilesSetSourcesAndTheirClips) {
    const auto fixtures = std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures";
    SceneFile::Build(fixtures / "AudioSourceTest_scene.json");
    w.Frames(1);
    const auto* horn = Recorder().FindPlaying("sounds/horn");
    ASSERT_NE(horn, nullptr) << "played on awake";
    EXPECT_TRUE(horn->loop);
    EXPECT_FLOAT_EQ(horn->volume, 0.4f);
    EXPECT_EQ(horn->source, "/Car/Horn");

    try {
        SceneFile::Build(fixtures / "AudioSourceTest_bad_clip.json");
        ADD_FAILURE() << "a scene naming a missing sound loaded";
    } catch (const SceneFileError& error) {
        const std::string message = error.what();
        // The message must name the field at fault as well as the file that could not be found.
        EXPECT_NE(message.find("clip"), std::string::npos) << message;
        EXPECT_NE(message.find("no sounds/nothing.wav"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace cd
