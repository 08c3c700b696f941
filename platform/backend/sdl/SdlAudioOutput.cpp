/*
 * Moves audio commands from the game's main loop to a mixer that SDL's audio callback drives. Send
 * gathers commands in batch_, Flush appends them to inbox_ under the mutex, and Render swaps
 * inbox_ with work_, applies the commands in order and mixes. A command is therefore not heard
 * before a Flush and a later Render.
 */
#include "platform/backend/sdl/SdlAudioOutput.h"

#include <SDL.h>
#include <fmt/format.h>

#include <utility>

#include "platform/runtime/Log.h"

namespace cd {

SdlAudioOutput::SdlAudioOutput(int frequency, int channels)
    : frequency_(frequency), channels_(channels), mixer_(frequency, channels) {
    // Render swaps inbox_ with work_, so both start with room for 64 commands and keep their
    // capacity as they trade places.
    batch_.reserve(64);
    inbox_.reserve(64);
    work_.reserve(64);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int frequency) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(fmt::format("audio: no sound, SDL audio did not start: {}", SDL_GetError()));
        return nullptr;
    }
    auto output = std::make_unique<SdlAudioOutput>(frequency, 2);
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = output.get();
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request; SDL converts format and channels itself, so
    // have.freq is the one value read back.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        Log::Warning(fmt::format("audio: no sound, no output device: {}", SDL_GetError()));
        // device_ is still 0 here, so the destructor does not quit the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The callback is not running yet: the device starts paused.
    output->frequency_ = have.freq;
    output->mixer_.SetFormat(have.freq, 2);
    output->device_ = device;
    SDL_PauseAudioDevice(device, 0);
    Log::Info(fmt::format("audio: {} Hz stereo on '{}'", have.freq, SDL_GetCurrentAudioDriver()));
    return output;
}

void SdlAudioOutput::Send(const AudioCommand& command, const Component*) {
    batch_.push_back(command);
}

void SdlAudioOutput::Flush() {
    if (batch_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        inbox_.insert(inbox_.end(), batch_.begin(), batch_.end());
    }
    batch_.clear();
}

void SdlAudioOutput::Render(int16_t* out, int frames) {
    // When the lock is missed, the commands stay in inbox_ and the next Flush appends after them,
    // so their order holds.
    if (mutex_.try_lock()) {
        std::swap(inbox_, work_);
        mutex_.unlock();
        for (const AudioCommand& command : work_) mixer_.Apply(command);
        work_.clear();
    }
    mixer_.Mix(out, frames);
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int length) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    // Two channels of 2 bytes make 4 bytes a frame, so a 4096-byte buffer asks for 1024 frames.
    const int frameBytes = static_cast<int>(sizeof(int16_t)) * output.channels_;
    output.Render(reinterpret_cast<int16_t*>(stream), length / frameBytes);
}

}  // namespace cd
