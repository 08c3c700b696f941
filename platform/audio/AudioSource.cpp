/*
 * Keeps its own clock for the clip and for each one-shot, and tells the output what to do through
 * commands that name a voice. Enabling registers the source with the AudioSystem, which sets
 * system_; without it nothing can start and Send does nothing. Advance then moves the clocks each
 * frame, decides from the clip lengths when a sound is over, and sends volume, pitch and loop only
 * when they differ from the last values sent. The output is never asked how far it has got.
 */
#include "platform/audio/AudioSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

// PlayOneShot is overloaded, so the cast picks the one-argument form, which plays at scale 1.
CD_REFLECT(AudioSource) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("PlayOneShot",
            static_cast<void (AudioSource::*)(std::shared_ptr<AudioClip>)>(&AudioSource::PlayOneShot))
        .Op("isPlaying", &AudioSource::isPlaying)
        .Op("time", &AudioSource::time)
        .Op("SetTime", &AudioSource::SetTime);
}

namespace {
using Kind = AudioCommand::Kind;
}

// The system lists sources by plain pointer, so a source still registered must take itself out.
AudioSource::~AudioSource() {
    if (system_) system_->Remove(*this);
}

// Only volume is capped at 1; the scale is just kept from going below 0. Volume 0.8 with scale 2
// gives 1.6.
float AudioSource::EffectiveVolume(float scale) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
}

float AudioSource::EffectivePitch() const {
    return std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
}

bool AudioSource::CanPlay(const char* what) const {
    if (system_) return true;
    // As on the engine the game was written for: a switched-off source stays silent, and says so.
    Log::Warning(fmt::format("audio: cannot {} the disabled audio source on {}", what,
                             IsDestroyed() ? std::string("a destroyed object") : gameObject().Path()));
    return false;
}

double AudioSource::Now() {
    World* world = World::CurrentOrNull();
    return world ? world->time().realtimeSinceStartup : 0.0;
}

// Seconds by which a sound moves on, clearing `fresh` on the first call. Started at 10.010 with
// now 10.016 and a frame of 0.016, it moves 0.006; later frames count in full. The clamp also
// yields 0 while sound holds, since `seconds` is then 0.
double AudioSource::Elapsed(bool& fresh, double startedAt, double seconds, double now) {
    if (!fresh) return seconds;
    fresh = false;
    return std::clamp(now - startedAt, 0.0, seconds);
}

void AudioSource::Send(const AudioCommand& command) const {
    if (system_) system_->Send(command, this);
}

// Needs system_ set. Starts at time_ under a new voice id, and notes the levels sent so that
// Advance can tell when they change. It leaves paused_ alone, so callers that restart a paused
// clip must send Pause again.
void AudioSource::StartVoice() {
    voice_ = system_->NewVoice();
    playingClip_ = clip;
    sentVolume_ = EffectiveVolume(1.0f);
    sentPitch_ = EffectivePitch();
    sentLoop_ = loop;
    Send(AudioCommand::Start(voice_, playingClip_, sentVolume_, sentPitch_, sentLoop_, time_));
}

// Ids begin at 1, so 0 means no voice and no Stop is sent. One-shots are left running.
void AudioSource::StopVoice() {
    if (voice_ != 0) Send(AudioCommand::For(Kind::Stop, voice_));
    voice_ = 0;
    playingClip_ = nullptr;
    playing_ = false;
    paused_ = false;
    fresh_ = false;
    time_ = 0.0;
}

void AudioSource::StopShots() {
    for (const Shot& shot : shots_) Send(AudioCommand::For(Kind::Stop, shot.voice));
    shots_.clear();
}

// The old voice is stopped before the clip is checked, so Play with no clip just silences the
// current one. StopVoice also zeroes time_, which drops a position set by SetTime beforehand.
void AudioSource::Play() {
    if (!CanPlay("play")) return;
    StopVoice();
    if (!clip) return;
    playing_ = true;
    fresh_ = true;
    startedAt_ = Now();
    StartVoice();
}

void AudioSource::Stop() {
    StopVoice();
    StopShots();
}

// Holds `clip` only; one-shots play on. A repeated call sends nothing.
void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    Send(AudioCommand::For(Kind::Pause, voice_));
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    Send(AudioCommand::For(Kind::Resume, voice_));
}

// Each one-shot gets its own voice and shares ownership of its clip until it ends or is stopped.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) {
        Log::Warning(fmt::format("audio: PlayOneShot without a clip on {}", gameObject().Path()));
        return;
    }
    if (!CanPlay("play a one-shot on")) return;
    Shot entry;
    entry.voice = system_->NewVoice();
    entry.clip = std::move(shot);
    entry.scale = volumeScale;
    entry.sentVolume = EffectiveVolume(volumeScale);
    entry.sentPitch = EffectivePitch();
    entry.startedAt = Now();
    Send(AudioCommand::Start(entry.voice, entry.clip, entry.sentVolume, entry.sentPitch, false, 0.0));
    shots_.push_back(std::move(entry));
}

// A non-finite value counts as 0 and the rest is clamped to the clip: 12 on a 10-second clip
// becomes 10, which the next Advance ends, or wraps when looping.
void AudioSource::SetTime(float seconds) {
    const double length = clip ? clip->length() : 0.0;
    time_ = std::clamp(static_cast<double>(std::isfinite(seconds) ? seconds : 0.0f), 0.0, length);
    if (!playing_) return;
    // A seek starts the clip again at the new place.
    const bool wasPaused = paused_;
    if (voice_ != 0) Send(AudioCommand::For(Kind::Stop, voice_));
    StartVoice();
    if (wasPaused) Send(AudioCommand::For(Kind::Pause, voice_));
}

// Add comes first because Play refuses to start without system_.
void AudioSource::OnEnable() {
    World::Current().Service<AudioSystem>().Add(*this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Before Remove, which clears system_; after it the Stop commands would go nowhere.
    Stop();
    if (system_) system_->Remove(*this);
}

void AudioSource::Advance(double seconds, double now) {
    const float pitchNow = EffectivePitch();
    if (playing_ && clip != playingClip_) StopVoice();  // another clip was put in
    if (playing_) {
        const double elapsed = Elapsed(fresh_, startedAt_, seconds, now);
        if (!paused_) time_ += elapsed * pitchNow;
        const double length = playingClip_->length();
        if (time_ >= length) {
            if (loop && length > 0.0) {
                // Keeps the overshoot: 2.01 in a 2-second clip becomes 0.01. No command is sent,
                // as the voice was already told to loop. A clip of length 0 ends even when
                // looping, which avoids dividing by zero.
                time_ = std::fmod(time_, length);
            } else {
                Send(AudioCommand::For(Kind::End, voice_));
                voice_ = 0;
                playingClip_ = nullptr;
                playing_ = false;
                paused_ = false;
                time_ = 0.0;
            }
        }
    }
    // Tested again because the block above may just have ended the clip.
    if (playing_) {
        const float volumeNow = EffectiveVolume(1.0f);
        if (volumeNow != sentVolume_ || pitchNow != sentPitch_ || loop != sentLoop_) {
            sentVolume_ = volumeNow;
            sentPitch_ = pitchNow;
            sentLoop_ = loop;
            Send(AudioCommand::Levels(voice_, volumeNow, pitchNow, loop));
        }
    }
    // The index moves on only when a shot is kept, since a finished one is replaced by the last,
    // which is then handled in the same pass. Order in shots_ is therefore not preserved.
    for (size_t i = 0; i < shots_.size();) {
        Shot& shot = shots_[i];
        shot.elapsed += Elapsed(shot.fresh, shot.startedAt, seconds, now) * pitchNow;
        if (shot.elapsed >= shot.clip->length()) {
            Send(AudioCommand::For(Kind::End, shot.voice));
            if (i + 1 != shots_.size()) shot = std::move(shots_.back());
            shots_.pop_back();
            continue;
        }
        const float volumeNow = EffectiveVolume(shot.scale);
        if (volumeNow != shot.sentVolume || pitchNow != shot.sentPitch) {
            shot.sentVolume = volumeNow;
            shot.sentPitch = pitchNow;
            Send(AudioCommand::Levels(shot.voice, volumeNow, pitchNow, false));
        }
        ++i;
    }
}

// The new output knows none of the old voices, so each sound gets a new id and starts at its
// current position. One-shots go out with their last sent levels; Advance sends later changes.
void AudioSource::Resend() {
    if (playing_) {
        StartVoice();
        if (paused_) Send(AudioCommand::For(Kind::Pause, voice_));
    }
    for (Shot& shot : shots_) {
        shot.voice = system_->NewVoice();
        Send(
            AudioCommand::Start(shot.voice, shot.clip, shot.sentVolume, shot.sentPitch, false, shot.elapsed));
    }
}

}  // namespace cd
