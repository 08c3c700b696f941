#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace cd {

// One change to what sounds, as the main thread tells an audio output. Voices are numbered by the
// main thread; a voice plays one clip once (or looping) and is never reused.
struct AudioCommand {
    enum class Kind : uint8_t {
        Play,           // start `voice`: `clip` from `position` seconds at `volume`, `pitch`, `loop`
        Stop,           // cut `voice` off
        End,            // `voice` reached the end of its clip; an output that plays ends it itself
        Pause,          // hold `voice` where it is
        Resume,         // go on with a held `voice`
        Change,         // `voice` takes the new `volume`, `pitch` and `loop`
        MasterVolume,   // every voice is scaled by `volume` from now on
        ListenerPause,  // all sound holds (`paused`) or goes on
    };

    Kind kind = Kind::Play;
    uint32_t voice = 0;
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;  // the voice's own level (0 when muted), without the master volume
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
    double position = 0.0;

    static AudioCommand For(Kind kind, uint32_t voice) {
        AudioCommand command;
        command.kind = kind;
        command.voice = voice;
        return command;
    }
    static AudioCommand Start(uint32_t voice, std::shared_ptr<const AudioClip> clip, float volume,
                              float pitch, bool loop, double position) {
        AudioCommand command = For(Kind::Play, voice);
        command.clip = std::move(clip);
        command.volume = volume;
        command.pitch = pitch;
        command.loop = loop;
        command.position = position;
        return command;
    }
    static AudioCommand Levels(uint32_t voice, float volume, float pitch, bool loop) {
        AudioCommand command = For(Kind::Change, voice);
        command.volume = volume;
        command.pitch = pitch;
        command.loop = loop;
        return command;
    }
    static AudioCommand Master(float volume) {
        AudioCommand command = For(Kind::MasterVolume, 0);
        command.volume = volume;
        return command;
    }
    static AudioCommand Hold(bool paused) {
        AudioCommand command = For(Kind::ListenerPause, 0);
        command.paused = paused;
        return command;
    }
};

}  // namespace cd
