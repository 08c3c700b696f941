/*
 * Checks that WAV bytes turn into clips with the right figures, that damaged or unsupported bytes
 * are refused with a telling message, and that clips can be fetched by asset name. The parser
 * tests feed bytes from test::WavBytes straight to ParseWav, while the library tests write such
 * bytes under a temporary assets folder and load them by name. The last test reads sound files
 * from the source tree. The library's folder list is static state, so the fixture saves it and
 * puts it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipError.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/WavBytes.h"

namespace cd {
namespace {

// An accepted file gives "no error", which holds neither text the caller looks for, so wrongly
// accepting a file fails the test. Exceptions of another type pass through and fail it as well.
std::string LoadError(const std::vector<uint8_t>& bytes) {
    try {
        AudioClip::ParseWav(bytes, "broken", "broken.wav");
    } catch (const AudioClipError& error) {
        return error.what();
    }
    return "no error";
}

TEST(AudioClip, ReadsMonoAndStereoPcm) {
    test::WavBytes mono;
    mono.samples = {0, 1000, -1000, 32767, -32768};
    auto clip = AudioClip::ParseWav(mono.Build(), "mono", "mono.wav");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(clip->samples(), 5);
    EXPECT_EQ(clip->data(), mono.samples);

    test::WavBytes stereo;
    stereo.channels = 2;
    stereo.frequency = 44100;
    // Samples are interleaved, so one second of stereo at 44100 Hz takes 88200 values, while
    // samples() counts 44100 frames and length() is 44100 / 44100 = 1 second.
    stereo.samples = std::vector<int16_t>(44100 * 2, 7);
    clip = AudioClip::ParseWav(stereo.Build(), "stereo", "stereo.wav");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

TEST(AudioClip, ADamagedOrUnsupportedFileIsRefusedSayingWhy) {
    struct Case {
        const char* what;
        std::function<void(test::WavBytes&)> describe;      // a file written that way
        std::function<void(std::vector<uint8_t>&)> damage;  // then broken
        const char* message;
    };
    // Build puts 62 bytes ahead of the samples, so the four samples set below make a file of 70
    // bytes. Byte 70 - 16 = 54 is the first letter of the data tag, as 8 bytes of chunk header and
    // 8 of samples end the file. Cutting 3 bytes leaves fewer samples than the data chunk states.
    const Case cases[] = {
        {"not a wav", nullptr, [](auto& b) { b[0] = 'X'; }, "not a WAV file"},
        {"empty", nullptr, [](auto& b) { b.clear(); }, "not a WAV file"},
        {"cut short", nullptr, [](auto& b) { b.resize(b.size() - 3); }, "cut short"},
        {"no data chunk", nullptr, [](auto& b) { b[b.size() - 16] = 'D'; }, "no data chunk"},
        {"8-bit", [](auto& w) { w.bits = 8; }, nullptr, "8-bit samples are not supported"},
        {"float", [](auto& w) { w.formatTag = 3; }, nullptr, "sample format 3 is not supported"},
        {"six channels", [](auto& w) { w.channels = 6; }, nullptr, "6 channels are not supported"},
        {"no samples", [](auto& w) { w.samples.clear(); }, nullptr, "holds no samples"},
        {"half a frame",
         [](auto& w) {
             w.channels = 2;
             // Three 16-bit values are 6 bytes and a stereo frame takes 4, which makes one and a
             // half frames.
             w.samples = {1, 2, 3};
         },
         nullptr, "not whole sample frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WavBytes wav;
        wav.samples = {1, 2, 3, 4};
        if (c.describe) c.describe(wav);
        std::vector<uint8_t> bytes = wav.Build();
        if (c.damage) c.damage(bytes);
        const std::string message = LoadError(bytes);
        EXPECT_NE(message.find("sound file broken.wav: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

class AudioClipLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of one another's folder.
        folder = std::filesystem::temp_directory_path() / ("cd-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "sounds");
        saved = AudioClipLibrary::Folders();
        AudioClipLibrary::SetFolders({folder});
    }
    void TearDown() override {
        // Restored before the folder is removed, so the library is not left pointing at a folder
        // that is gone.
        AudioClipLibrary::SetFolders(saved);
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when Load reads it.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path folder;
    std::vector<std::filesystem::path> saved;
};

TEST_F(AudioClipLibraryTest, LoadsByAssetNameOnceAndRefusesNamesOutsideTheAssets) {
    test::WavBytes wav;
    wav.samples = {5, 6};
    Write("sounds/beep.wav", wav.Build());
    auto clip = AudioClipLibrary::Load("sounds/beep");
    EXPECT_EQ(clip->name(), "sounds/beep");
    EXPECT_EQ(AudioClipLibrary::Load("sounds/beep.wav"), clip) << "one clip, shared";

    struct Case {
        const char* name;
        const char* message;
    };
    for (const Case& c :
         {Case{"sounds/none", "no sounds/none.wav in"}, Case{"../etc/passwd", "may not leave"},
          Case{"/etc/sound", "relative to the assets folder"}, Case{"sounds/beep.mp3", "only .wav"},
          Case{"", "empty"}}) {
        SCOPED_TRACE(c.name);
        try {
            AudioClipLibrary::Load(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const AudioClipError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }

    Write("sounds/bad.wav", {'R', 'I', 'F', 'F'});
    EXPECT_THROW(AudioClipLibrary::Load("sounds/bad"), AudioClipError);
}

// The generated sounds are what the game ships: each must load, and stay small.
TEST(AudioClipAssets, TheGeneratedSoundsAreSmallMonoClips) {
    const auto folder = std::filesystem::path(CITYDRIVE_SOURCE_DIR) / "assets" / "sounds";
    for (const char* name :
         {"click", "level_complete", "level_fail", "timer_tick", "engine_loop", "horn", "coin"}) {
        SCOPED_TRACE(name);
        const auto file = folder / (std::string(name) + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file));
        // At 22050 Hz in 16-bit mono a second takes 44100 bytes, so 100 KiB leaves room for about
        // 2.3 seconds.
        EXPECT_LT(std::filesystem::file_size(file), 100u * 1024u);
        auto clip = AudioClip::LoadWav(file, name);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        EXPECT_GT(clip->length(), 0.02f);
    }
}

}  // namespace
}  // namespace cd
