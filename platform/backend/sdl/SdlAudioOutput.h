#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"

namespace cd {

// The desktop player's audio output: an SDL audio device whose callback, on SDL's audio thread,
// mixes the playing voices. The threads share only a queue of commands. The main thread collects
// a frame's commands and hands them over in one short locked step at Flush; the audio thread only
// ever try-locks it, so it never waits on the main thread (a missed hand-over arrives with the next
// callback). The mixer and its voices belong to the audio thread alone.
class SdlAudioOutput : public AudioOutput {
  public:
    // Opens the default output device (16-bit stereo, `frequency` Hz or what the device offers) and
    // starts it. Returns null, with a warning naming SDL's reason, when there is no device.
    static std::unique_ptr<SdlAudioOutput> Open(int frequency = 44100);

    // An output with no device, for driving Render by hand.
    SdlAudioOutput(int frequency, int channels);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Send(const AudioCommand& command, const Component* source) override;
    void Flush() override;

    // The audio thread's step: takes the commands handed over so far and mixes `frames` frames.
    void Render(int16_t* out, int frames);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }

  private:
    static void Callback(void* self, uint8_t* stream, int length);

    int frequency_;
    int channels_;
    uint32_t device_ = 0;
    std::vector<AudioCommand> batch_;  // main thread: this frame's commands
    std::mutex mutex_;
    std::vector<AudioCommand> inbox_;  // handed over, guarded by mutex_
    std::vector<AudioCommand> work_;   // audio thread: being applied
    AudioMixer mixer_;                 // audio thread
};

}  // namespace cd
