#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/audio/AudioCommand.h"
#include "platform/runtime/Behaviour.h"

namespace cd {

class AudioSystem;

// Plays a clip, and one-shot clips over it. The fields are read as they are: a change to volume,
// pitch, loop or mute while playing is heard from the end of that frame; putting another clip
// in `clip` stops the one playing. Only an enabled source on an active object plays: disabling it
// stops it, and enabling it again plays `clip` from the start when `playOnAwake` is set.
// Playback moves on in real time times the pitch.
class AudioSource : public Behaviour {
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 0..3; 1 is the clip's own speed
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;  // silent, but time goes on

    ~AudioSource() override;

    // Plays `clip` from the start (restarting it if it plays or is paused).
    void Play();
    // Stops `clip` and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `shot` once at volume × volumeScale, beside whatever else this source plays.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale);
    void PlayOneShot(std::shared_ptr<AudioClip> shot) { PlayOneShot(std::move(shot), 1.0f); }

    // `clip` is playing and not paused.
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into `clip`.
    float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // Called by the AudioSystem at the end of each frame: `seconds` of real time went by (0 while
    // sound holds), and it is `now` (realtimeSinceStartup).
    void Advance(double seconds, double now);
    // Starts what plays now again on a new output.
    void Resend();

  private:
    friend class AudioSystem;

    struct Shot {
        uint32_t voice = 0;
        std::shared_ptr<AudioClip> clip;
        float scale = 1.0f;
        double elapsed = 0.0;  // seconds into the clip
        float sentVolume = 1.0f;
        float sentPitch = 1.0f;
        double startedAt = 0.0;
        bool fresh = true;  // not yet moved on
    };

    float EffectiveVolume(float scale) const;
    float EffectivePitch() const;
    bool CanPlay(const char* what) const;
    void StartVoice();
    void StopVoice();
    void StopShots();
    void Send(const AudioCommand& command) const;
    static double Now();
    static double Elapsed(bool& fresh, double startedAt, double seconds, double now);

    AudioSystem* system_ = nullptr;  // set while enabled
    size_t index_ = 0;               // place in the system's list
    uint32_t voice_ = 0;
    std::shared_ptr<AudioClip> playingClip_;
    bool playing_ = false;
    bool paused_ = false;
    // Started since the last Advance: only the time since it started counts (a sound started in the
    // middle of a frame did not hear the part of the frame before it).
    bool fresh_ = false;
    double startedAt_ = 0.0;  // realtimeSinceStartup
    double time_ = 0.0;
    float sentVolume_ = 1.0f;
    float sentPitch_ = 1.0f;
    bool sentLoop_ = false;
    std::vector<Shot> shots_;
};

}  // namespace cd
