#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSource.h"

namespace cd {

AudioSystem::AudioSystem(World& world) : world_(world) {
    SetOutput(nullptr);
    sources_.reserve(64);
    // After the frame's destroys, so that the sounds they stopped go out with the same flush.
    hook_ = world_.AddHook(FramePhase::EndOfFrame, [this] { EndOfFrame(); });
    // Going to the background silences at once, not at the next frame (none runs meanwhile).
    pauseListener_ = world_.applicationPauseChanged().Subscribe([this](bool) {
        SyncListener();
        output_->Flush();
    });
}

AudioSystem::~AudioSystem() {
    world_.RemoveHook(hook_);
    world_.applicationPauseChanged().Unsubscribe(pauseListener_);
    for (AudioSource* source : sources_) source->system_ = nullptr;
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    if (!output) {
        auto recorder = std::make_unique<AudioRecorder>();
        recorder_ = recorder.get();
        output = std::move(recorder);
    } else {
        recorder_ = dynamic_cast<AudioRecorder*>(output.get());
    }
    output_ = std::move(output);
    // The new output starts from nothing: tell it the listener's state and what plays now.
    output_->Send(AudioCommand::Master(sentMaster_), nullptr);
    if (sentPause_) output_->Send(AudioCommand::Hold(true), nullptr);
    for (AudioSource* source : sources_) source->Resend();
    output_->Flush();
}

void AudioSystem::Add(AudioSource& source) {
    if (source.system_ == this) return;
    source.system_ = this;
    source.index_ = sources_.size();
    sources_.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    if (source.system_ != this) return;
    const size_t index = source.index_;
    if (index < sources_.size() && sources_[index] == &source) {
        sources_[index] = sources_.back();
        sources_[index]->index_ = index;
        sources_.pop_back();
    }
    source.system_ = nullptr;
}

void AudioSystem::Send(const AudioCommand& command, const Component* source) {
    // A sound started in the frame the master volume changed is heard at the new volume.
    if (command.kind == AudioCommand::Kind::Play) SyncListener();
    output_->Send(command, source);
}

void AudioSystem::SyncListener() {
    const float master =
        std::isfinite(AudioListener::volume) ? std::clamp(AudioListener::volume, 0.0f, 1.0f) : 1.0f;
    if (master != sentMaster_) {
        sentMaster_ = master;
        output_->Send(AudioCommand::Master(master), nullptr);
    }
    const bool pause = AudioListener::pause || world_.applicationPaused();
    if (pause != sentPause_) {
        sentPause_ = pause;
        // The clock as it reads now: a hold may end late in a frame (a full-screen ad closing at
        // its end, after its time went by), so the frame's own start would be too early.
        if (!pause) resumedAt_ = world_.clock().Now() - world_.time().startRealtime;
        output_->Send(AudioCommand::Hold(pause), nullptr);
    }
}

void AudioSystem::EndOfFrame() {
    SyncListener();
    const double now = world_.time().realtimeSinceStartup;
    double seconds = sentPause_ ? 0.0 : world_.time().unscaledDeltaTime;
    if (resumedAt_ && !sentPause_) {
        // The time the sound was held went by in silence.
        seconds = std::clamp(now - *resumedAt_, 0.0, seconds);
        if (now >= *resumedAt_) resumedAt_.reset();
    }
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(seconds, now);
    output_->Flush();
}

}  // namespace cd
