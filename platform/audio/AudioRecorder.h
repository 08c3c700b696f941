#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace cd {

// The headless audio output: silent, it writes down every command with the time it was given, so
// that tests and the console can ask what played, when and how loud.
class AudioRecorder : public AudioOutput {
  public:
    // Entries kept; each new one past that replaces the oldest. The slots are reused, so a long
    // headless run records without allocating once the history is full.
    static constexpr size_t kHistory = 4096;

    struct Entry {
        AudioCommand::Kind kind = AudioCommand::Kind::Play;
        uint32_t voice = 0;
        std::string clip;     // the clip's asset name; empty for listener-wide commands
        std::string source;   // the playing object's path
        float volume = 1.0f;  // the voice's own level (0 when muted); the master volume for MasterVolume
        float master = 1.0f;  // the master volume in force
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        double position = 0.0;
        double realtime = 0.0;  // realtimeSinceStartup when it was sent
        double gameTime = 0.0;
        int64_t frame = 0;

        // What the listener hears: the voice's level times the master volume.
        float audible() const { return volume * master; }
    };

    // A voice that was started and has not stopped or ended.
    struct Voice {
        uint32_t id = 0;
        std::string clip;
        std::string source;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        double startedAt = 0.0;  // realtimeSinceStartup
    };

    void Send(const AudioCommand& command, const Component* source) override;

    // The entries kept, oldest first.
    std::vector<Entry> entries() const { return Since(0); }
    // The entries since the last Take (those still kept).
    std::vector<Entry> Take();
    const std::vector<Voice>& playing() const { return playing_; }
    // The playing voice of that clip (the newest when several), or null.
    const Voice* FindPlaying(std::string_view clip) const;
    float masterVolume() const { return master_; }
    bool listenerPaused() const { return listenerPaused_; }

  private:
    std::vector<Entry> Since(uint64_t first) const;
    Entry& NextSlot();

    std::vector<Entry> ring_;  // entry n is at n % kHistory
    uint64_t recorded_ = 0;
    uint64_t taken_ = 0;
    std::vector<Voice> playing_;
    float master_ = 1.0f;
    bool listenerPaused_ = false;
};

}  // namespace cd
