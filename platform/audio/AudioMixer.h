#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioCommand.h"

namespace cd {

// Sums the playing voices into 16-bit output. It lives on the audio thread: it is fed commands in
// order and asked for blocks of samples, allocates nothing and never waits. Each voice is
// resampled from its clip's rate (times its pitch) to the output rate by linear interpolation,
// scaled by its volume and the master volume; the sum is clipped to the 16-bit range.
class AudioMixer {
  public:
    static constexpr int kMaxVoices = 64;

    // Output of 1 or 2 interleaved channels at `frequency` Hz.
    AudioMixer(int frequency, int channels);
    // Changes the output format; only while no mixing runs (before the device starts).
    void SetFormat(int frequency, int channels);

    void Apply(const AudioCommand& command);
    // Writes `frames` frames (frames × channels samples) to `out`.
    void Mix(int16_t* out, int frames);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int activeVoices() const;
    float masterVolume() const { return master_; }
    bool paused() const { return paused_; }

  private:
    static constexpr int kBlockFrames = 512;

    struct Voice {
        uint32_t id = 0;  // 0: free
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;  // in clip frames
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        uint64_t serial = 0;  // start order, for taking over the oldest voice when all are busy
    };

    Voice* Find(uint32_t id);
    Voice& FreeSlot();
    void MixBlock(int16_t* out, int frames);
    void MixVoice(Voice& voice, int frames);

    int frequency_;
    int channels_;
    float master_ = 1.0f;
    bool paused_ = false;
    uint64_t serial_ = 0;
    std::array<Voice, kMaxVoices> voices_{};
    std::array<float, kBlockFrames * 2> sum_{};
};

}  // namespace cd
