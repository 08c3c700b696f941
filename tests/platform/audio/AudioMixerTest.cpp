/*
 * Drives the mixer with commands and compares the 16-bit samples it produces with values worked
 * out by hand. Clips are built so that their samples tell what happened: a constant shows which
 * voices were summed and how loud, and a ramp shows which frame was read. Most mixers here run at
 * 1000 Hz, the clips' own rate, so one output frame uses up one clip frame unless pitch or rate
 * says otherwise. A mixer keeps its voices and their places between calls, so the order of Apply
 * and Mix within a test matters. One test sends its commands through SdlAudioOutput instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/backend/sdl/SdlAudioOutput.h"

namespace cd {
namespace {

// The defaults give one second of sound, longer than the stretches mixed here, so a voice does not
// run out unless a test asks for a shorter clip.
std::shared_ptr<const AudioClip> Constant(int16_t value, int frames = 1000, int frequency = 1000) {
    return std::make_shared<AudioClip>("constant", 1, frequency,
                                       std::vector<int16_t>(static_cast<size_t>(frames), value));
}

// Frame i holds i * step on the first channel and the negative of it on the second, so a sample
// gives away both its frame and its side. The product must fit 16 bits: 100 frames at step 100
// reach 9900.
std::shared_ptr<const AudioClip> Ramp(int frames, int step, int channels = 1) {
    std::vector<int16_t> data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) data.push_back(static_cast<int16_t>(i * step * (c == 0 ? 1 : -1)));
    return std::make_shared<AudioClip>("ramp", channels, 1000, data);
}

std::vector<int16_t> Mix(AudioMixer& mixer, int frames) {
    // Filled with a value that no test expects, so a sample the mixer leaves unwritten shows up.
    std::vector<int16_t> out(static_cast<size_t>(frames * mixer.channels()), 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

AudioCommand Play(uint32_t voice, std::shared_ptr<const AudioClip> clip, float volume = 1.0f,
                  float pitch = 1.0f, bool loop = false) {
    return AudioCommand::Start(voice, std::move(clip), volume, pitch, loop, 0.0);
}

TEST(AudioMixer, SumsVoicesAtTheirVolumesAndClipsTo16Bits) {
    struct Voice {
        int16_t value;
        float volume;
    };
    struct Case {
        const char* what;
        std::vector<Voice> voices;
        float master;
        int16_t expected;
    };
    // For example, 10000 * 0.5 + 15000 * 0.2 = 8000. The two loud cases reach 40000 and -40000 and
    // must stop at the limits of int16_t instead of wrapping round.
    const Case cases[] = {
        {"two voices add", {{10000, 1.0f}, {15000, 1.0f}}, 1.0f, 25000},
        {"each at its volume", {{10000, 0.5f}, {15000, 0.2f}}, 1.0f, 8000},
        {"under the master volume", {{10000, 1.0f}, {15000, 1.0f}}, 0.5f, 12500},
        {"too loud clips high", {{20000, 1.0f}, {20000, 1.0f}}, 1.0f, 32767},
        {"too loud clips low", {{-20000, 1.0f}, {-20000, 1.0f}}, 1.0f, -32768},
        {"a muted voice adds nothing", {{10000, 0.0f}, {-3000, 1.0f}}, 1.0f, -3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioMixer mixer(1000, 2);
        mixer.Apply(AudioCommand::Master(c.master));
        uint32_t voice = 1;
        for (const Voice& v : c.voices) mixer.Apply(Play(voice++, Constant(v.value), v.volume));
        for (int16_t sample : Mix(mixer, 700)) ASSERT_EQ(sample, c.expected);  // across blocks of 512
    }
}

TEST(AudioMixer, ResamplesToTheOutputRateAndPitch) {
    struct Case {
        int outputRate;
        float pitch;
        std::vector<int16_t> expected;
    };
    // The clip advances by its rate times the pitch, divided by the output rate. A 1000 Hz clip on
    // a 2000 Hz output moves half a frame per sample, and the value between frames 0 and 1 is the
    // mean of 0 and 100, so 50. Pitch 2 skips every second frame.
    for (const Case& c : {Case{2000, 1.0f, {0, 50, 100, 150, 200}}, Case{1000, 2.0f, {0, 200, 400, 600, 800}},
                          Case{1000, 0.5f, {0, 50, 100, 150, 200}}}) {
        SCOPED_TRACE(c.outputRate);
        AudioMixer mixer(c.outputRate, 1);
        mixer.Apply(Play(1, Ramp(100, 100), 1.0f, c.pitch));
        EXPECT_EQ(Mix(mixer, 5), c.expected);
    }
}

TEST(AudioMixer, MonoClipsFillBothChannelsAndStereoClipsKeepTheirSides) {
    AudioMixer mixer(1000, 2);
    mixer.Apply(Play(1, Ramp(10, 100, 1)));
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{0, 0, 100, 100, 200, 200}));
    // Without the stop, the mono voice would go on from frame 3 and add to the stereo one.
    mixer.Apply(AudioCommand::For(AudioCommand::Kind::Stop, 1));
    mixer.Apply(Play(2, Ramp(10, 100, 2)));
    EXPECT_EQ(Mix(mixer, 3), (std::vector<int16_t>{0, 0, 100, -100, 200, -200}));

    AudioMixer mono(1000, 1);
    mono.Apply(Play(1, Ramp(10, 100, 2)));
    EXPECT_EQ(Mix(mono, 3), (std::vector<int16_t>{0, 0, 0})) << "left and right averaged";
}

TEST(AudioMixer, AVoiceEndsWithItsClipUnlessItLoops) {
    AudioMixer mixer(1000, 1);
    mixer.Apply(Play(1, Constant(1000, 4)));
    mixer.Apply(Play(2, Ramp(3, 10), 1.0f, 1.0f, true));
    // The first clip gives its four samples and ends, while the three-frame ramp repeats 0, 10, 20
    // beneath it. The fourth sample is 1000 + 0 because the ramp has just wrapped.
    EXPECT_EQ(Mix(mixer, 8), (std::vector<int16_t>{1000, 1010, 1020, 1000, 10, 20, 0, 10}));
    EXPECT_EQ(mixer.activeVoices(), 1) << "the looping voice goes on";
}

TEST(AudioMixer, PauseHoldsAndStopCutsOff) {
    AudioMixer mixer(1000, 1);
    mixer.Apply(Play(1, Ramp(100, 10)));
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 10}));
    mixer.Apply(AudioCommand::Hold(true));
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0}));
    mixer.Apply(AudioCommand::Hold(false));
    mixer.Apply(AudioCommand::For(AudioCommand::Kind::Pause, 1));
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{0, 0}));
    mixer.Apply(AudioCommand::For(AudioCommand::Kind::Resume, 1));
    EXPECT_EQ(Mix(mixer, 2), (std::vector<int16_t>{20, 30})) << "both kinds of hold kept the place";
    mixer.Apply(AudioCommand::Levels(1, 0.5f, 1.0f, false));
    // The next frame holds 40, heard at half volume as 20: a change of level leaves the place
    // alone.
    EXPECT_EQ(Mix(mixer, 1), (std::vector<int16_t>{20}));
    mixer.Apply(AudioCommand::For(AudioCommand::Kind::End, 1));
    EXPECT_EQ(mixer.activeVoices(), 1) << "the mixer ends a voice itself, when its samples are out";
    mixer.Apply(AudioCommand::For(AudioCommand::Kind::Stop, 1));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(AudioMixer, WhenEveryVoiceIsBusyTheOldestShortOneMakesWay) {
    AudioMixer mixer(1000, 1);
    mixer.Apply(Play(1, Constant(1), 1.0f, 1.0f, true));  // music
    for (uint32_t voice = 2; voice <= AudioMixer::kMaxVoices; ++voice) mixer.Apply(Play(voice, Constant(1)));
    // A new number beyond the filled ones, which holds as long as kMaxVoices is below 100.
    mixer.Apply(Play(100, Constant(1000)));
    EXPECT_EQ(mixer.activeVoices(), AudioMixer::kMaxVoices);
    mixer.Apply(AudioCommand::For(AudioCommand::Kind::Stop, 2));
    EXPECT_EQ(mixer.activeVoices(), AudioMixer::kMaxVoices) << "voice 2 had made way already";
    // What sounds is the looping voice at 1, voices 3 to kMaxVoices at 1 apiece, and the new one
    // at 1000. Had the loop made way instead, the sum would come out lower.
    EXPECT_EQ(Mix(mixer, 1)[0], 1 + (AudioMixer::kMaxVoices - 2) + 1000) << "the music is still there";
}

// What the device's callback does, driven by hand: commands reach the mixer only once flushed.
TEST(SdlAudioOutput, CommandsReachTheMixerAtTheFlush) {
    SdlAudioOutput output(1000, 2);
    output.Send(Play(1, Constant(2000)), nullptr);
    output.Send(Play(2, Constant(3000)), nullptr);
    // Starts at 1 rather than 0, so the silence expected below has to be written by Render.
    std::vector<int16_t> out(8, 1);
    output.Render(out.data(), 4);
    EXPECT_EQ(out, std::vector<int16_t>(8, 0)) << "silent before the frame's flush";
    output.Flush();
    output.Render(out.data(), 4);
    EXPECT_EQ(out, std::vector<int16_t>(8, 5000));
    output.Send(AudioCommand::For(AudioCommand::Kind::Stop, 1), nullptr);
    output.Flush();
    output.Render(out.data(), 4);
    EXPECT_EQ(out, std::vector<int16_t>(8, 3000));
}

TEST(AudioMixer, NaNOrInfiniteLevelsAndNegativePitchesPlaySilenceNotGarbage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float volume, pitch, master;
        double position;
    };
    const Case cases[] = {
        {"NaN volume", nan, 1.0f, 1.0f, 0.0},
        {"infinite volume", infinity, 1.0f, 1.0f, 0.0},
        {"NaN pitch", 1.0f, nan, 1.0f, 0.0},
        {"negative pitch", 1.0f, -2.0f, 1.0f, 0.0},
        {"NaN master", 1.0f, 1.0f, nan, 0.0},
        {"infinite start", 1.0f, 1.0f, 1.0f, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioMixer mixer(1000, 1);
        mixer.Apply(AudioCommand::Master(c.master));
        mixer.Apply(AudioCommand::Start(1, Ramp(100, 10), c.volume, c.pitch, true, c.position));
        // The ramp spans 0 to 990, so silence and the clip's own samples pass, while a negative or
        // larger sample means a bad level or place got into the sum. 300 frames take a normally
        // running loop through its end three times.
        for (int16_t sample : Mix(mixer, 300)) ASSERT_TRUE(sample >= 0 && sample <= 990) << sample;
        mixer.Apply(AudioCommand::Levels(1, 1e30f, 1.0f, true));  // as loud as a float goes: clipped
        const std::vector<int16_t> loud = Mix(mixer, 10);
        // At this volume any sample of the ramp above zero hits the ceiling, which leaves just the
        // two values.
        for (int16_t sample : loud) ASSERT_TRUE(sample == 0 || sample == 32767) << sample;
    }
}
}  // namespace
}  // namespace cd
