/*
 * Writes each command into a ring of entries and keeps a second list, playing_, of the voices
 * started and not yet stopped or ended. Send fills the entry from the command, or from the voice's
 * record when the command has no clip, and then updates that list. Entries are numbered by
 * recorded_, which only grows, so reading means copying out a range of numbers that are still in
 * the ring.
 */
#include "platform/audio/AudioRecorder.h"

#include <algorithm>

#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace cd {

void AudioRecorder::Send(const AudioCommand& command, const Component* source) {
    using Kind = AudioCommand::Kind;
    Entry& entry = NextSlot();
    entry.kind = command.kind;
    entry.voice = command.voice;
    // The slot may hold an older entry, so both strings are emptied before the conditional fills
    // below.
    entry.clip.clear();
    entry.source.clear();
    auto voice =
        std::find_if(playing_.begin(), playing_.end(), [&](const Voice& v) { return v.id == command.voice; });
    if (command.clip) {
        entry.clip.assign(command.clip->name());
    } else if (voice != playing_.end()) {
        entry.clip.assign(voice->clip);
        entry.source.assign(voice->source);
    }
    // A voice in playing_ keeps the path stored at its start, so its Stop or End is still named
    // once the component is destroyed.
    if (entry.source.empty() && source && !source->IsDestroyed())
        entry.source.assign(source->gameObject().Path());
    entry.volume = command.volume;
    entry.pitch = command.pitch;
    entry.loop = command.loop;
    entry.paused = command.paused;
    entry.position = command.position;
    if (World* world = World::CurrentOrNull()) {
        const TimeState& time = world->time();
        entry.realtime = time.realtimeSinceStartup;
        entry.gameTime = time.time;
        entry.frame = time.frameCount;
    }

    // Taken before entry.master is set, so a MasterVolume entry carries the new level.
    if (command.kind == Kind::MasterVolume) master_ = command.volume;
    if (command.kind == Kind::ListenerPause) listenerPaused_ = command.paused;
    entry.master = master_;

    switch (command.kind) {
        case Kind::Play:
            playing_.push_back({command.voice, entry.clip, entry.source, command.volume, command.pitch,
                                command.loop, false, entry.realtime});
            break;
        case Kind::Stop:
        case Kind::End:
            if (voice != playing_.end()) playing_.erase(voice);
            break;
        case Kind::Pause:
        case Kind::Resume:
            if (voice != playing_.end()) voice->paused = command.kind == Kind::Pause;
            break;
        case Kind::Change:
            if (voice != playing_.end()) {
                voice->volume = command.volume;
                voice->pitch = command.pitch;
                voice->loop = command.loop;
            }
            break;
        case Kind::MasterVolume:
        case Kind::ListenerPause:
            break;
    }
}

// Grows the ring up to kHistory, then overwrites: entry 4096 goes to slot 0, where entry 0 was.
AudioRecorder::Entry& AudioRecorder::NextSlot() {
    const uint64_t index = recorded_++;
    if (ring_.size() < kHistory) return ring_.emplace_back();
    return ring_[index % kHistory];
}

// With 5000 recorded, the oldest left is 5000 - 4096 = 904, so Since(0) returns 904 to 4999.
std::vector<AudioRecorder::Entry> AudioRecorder::Since(uint64_t first) const {
    const uint64_t oldest = recorded_ > kHistory ? recorded_ - kHistory : 0;
    std::vector<Entry> entries;
    for (uint64_t i = std::max(first, oldest); i < recorded_; ++i) entries.push_back(ring_[i % kHistory]);
    return entries;
}

std::vector<AudioRecorder::Entry> AudioRecorder::Take() {
    std::vector<Entry> taken = Since(taken_);
    taken_ = recorded_;
    return taken;
}

// Searches backwards because Play appends. The pointer goes into playing_ and holds only until a
// command adds or removes a voice.
const AudioRecorder::Voice* AudioRecorder::FindPlaying(std::string_view clip) const {
    for (auto it = playing_.rbegin(); it != playing_.rend(); ++it)
        if (it->clip == clip) return &*it;
    return nullptr;
}

}  // namespace cd
