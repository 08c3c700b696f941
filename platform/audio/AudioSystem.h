#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioCommand.h"
#include "platform/audio/AudioOutput.h"
#include "platform/runtime/World.h"

namespace cd {

class AudioRecorder;
class AudioSource;

// The world's audio: the enabled audio sources and the output they sound through. At the end of
// every frame it moves the playing sources on by the frame's real time (sound does not follow the
// time scale), passes on the listener's master volume and pause, and flushes the output. While the
// app is paused (in the background, or under a full-screen ad) all sound holds, as on a phone, and
// takes up where it was.
//
// Headless the output is a silent AudioRecorder; the desktop player installs an SdlAudioOutput:
//   World::Current().Service<AudioSystem>().SetOutput(SdlAudioOutput::Open())
class AudioSystem {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Replaces the output; what plays now goes on in the new one. Null puts a recorder back.
    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }
    // The silent recorder when it is the output, else null.
    AudioRecorder* recorder() { return recorder_; }

    // For AudioSource.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    uint32_t NewVoice() { return nextVoice_++; }
    void Send(const AudioCommand& command, const Component* source);
    // Listener pause or the app in the background: playing sources do not move on.
    bool holding() const { return sentPause_; }

  private:
    void SyncListener();
    void EndOfFrame();

    World& world_;
    std::unique_ptr<AudioOutput> output_;
    AudioRecorder* recorder_ = nullptr;
    std::vector<AudioSource*> sources_;
    World::HookId hook_ = 0;
    Event<bool>::Id pauseListener_ = 0;
    // Real-clock seconds (since start-up) when the sound last came back from a hold: of the frame
    // after it, only the time since then is heard.
    std::optional<double> resumedAt_;
    uint32_t nextVoice_ = 1;
    float sentMaster_ = 1.0f;
    bool sentPause_ = false;
};

}  // namespace cd
