/*
 * Mixes the playing voices into 16-bit output. Apply turns each AudioCommand into changes to the
 * voice slots, the master volume or the overall pause; Mix then renders block by block, with
 * MixVoice resampling each voice into the shared float buffer sum_ and MixBlock converting the
 * sum. A slot with id 0 is free. Nothing here locks, so Apply, SetFormat and Mix must not run at
 * the same time.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/runtime/FloatToInt.h"

namespace cd {

namespace {

// Volumes and pitches come from game code: a NaN or infinity must not reach the sample maths,
// nor a negative pitch walk the read position off the front of the clip.
float Level(float value) {
    return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}

}  // namespace

AudioMixer::AudioMixer(int frequency, int channels) : frequency_(frequency), channels_(channels) {
    SetFormat(frequency, channels);
}

void AudioMixer::SetFormat(int frequency, int channels) {
    // Both values are checked before either is stored, so a refused format leaves the old one in
    // use. Voices play on across a change, since their positions count clip frames, not output
    // frames.
    if (frequency <= 0) throw std::invalid_argument("audio mixer: the output rate must be positive");
    if (channels != 1 && channels != 2) throw std::invalid_argument("audio mixer: output is mono or stereo");
    frequency_ = frequency;
    channels_ = channels;
}

AudioMixer::Voice* AudioMixer::Find(uint32_t id) {
    // Free slots carry id 0, so a search for 0 would return one of them as if it were a voice.
    if (id == 0) return nullptr;
    for (Voice& voice : voices_)
        if (voice.id == id) return &voice;
    return nullptr;
}

// Always gives a slot: when none is free, it is that of a voice still playing, which the caller
// overwrites. The serial grows with each Play, so the lowest one started first.
AudioMixer::Voice& AudioMixer::FreeSlot() {
    Voice* oldest = &voices_[0];
    for (Voice& voice : voices_) {
        if (voice.id == 0) return voice;
        // A looping voice (music, engines) is kept over a short one as long as any short one plays.
        const bool better =
            (oldest->loop && !voice.loop) || (oldest->loop == voice.loop && voice.serial < oldest->serial);
        if (better) oldest = &voice;
    }
    return *oldest;
}

int AudioMixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void AudioMixer::Apply(const AudioCommand& command) {
    using Kind = AudioCommand::Kind;
    switch (command.kind) {
        case Kind::Play: {
            if (!command.clip || command.clip->samples() == 0 || command.voice == 0) return;
            // A Play for a voice that already sounds restarts it in its own slot, so one id never
            // holds two.
            Voice* voice = Find(command.voice);
            if (!voice) voice = &FreeSlot();
            voice->id = command.voice;
            voice->clip = command.clip;
            // Seconds become clip frames: 0.5 s into a 44100 Hz clip is frame 22050. A start past
            // the end is left for MixVoice, which wraps it if looping or else ends the voice.
            voice->position = std::isfinite(command.position)
                                  ? std::max(0.0, command.position) * command.clip->frequency()
                                  : 0.0;
            voice->volume = Level(command.volume);
            voice->pitch = Level(command.pitch);
            voice->loop = command.loop;
            voice->paused = false;
            voice->serial = ++serial_;
            return;
        }
        case Kind::Stop:
            if (Voice* voice = Find(command.voice)) *voice = Voice{};
            return;
        case Kind::End:
            // The voice ends here when its last sample is out; the main thread's clock runs ahead.
            return;
        case Kind::Pause:
        case Kind::Resume:
            if (Voice* voice = Find(command.voice)) voice->paused = command.kind == Kind::Pause;
            return;
        case Kind::Change:
            if (Voice* voice = Find(command.voice)) {
                voice->volume = Level(command.volume);
                voice->pitch = Level(command.pitch);
                voice->loop = command.loop;
            }
            return;
        case Kind::MasterVolume:
            master_ = Level(command.volume);
            return;
        case Kind::ListenerPause:
            paused_ = command.paused;
            return;
    }
}

void AudioMixer::Mix(int16_t* out, int frames) {
    while (frames > 0) {
        const int block = std::min(frames, kBlockFrames);
        MixBlock(out, block);
        // The pointer moves by samples, not frames: two per frame in stereo.
        out += static_cast<ptrdiff_t>(block) * channels_;
        frames -= block;
    }
}

void AudioMixer::MixBlock(int16_t* out, int frames) {
    const int count = frames * channels_;
    std::fill(sum_.begin(), sum_.begin() + count, 0.0f);
    // While all sound is held the block is still written, as silence, and no voice's position
    // moves.
    if (!paused_)
        for (Voice& voice : voices_)
            if (voice.id != 0 && !voice.paused) MixVoice(voice, frames);
    for (int i = 0; i < count; ++i) {
        // Voices are summed as floats, so several loud ones may pass the 16-bit range on the way;
        // conversion happens once, on the total.
        out[i] = FloatToInt::Round<int16_t>(sum_[static_cast<size_t>(i)]);
    }
}

void AudioMixer::MixVoice(Voice& voice, int frames) {
    const AudioClip& clip = *voice.clip;
    const int16_t* data = clip.data().data();
    const int clipChannels = clip.channels();
    const double length = clip.samples();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output moves 0.5 at a
    // time, at pitch 2 a whole frame.
    const double step = static_cast<double>(clip.frequency()) * voice.pitch / frequency_;
    const float gain = voice.volume * master_;
    const auto last = static_cast<int64_t>(length) - 1;

    for (int f = 0; f < frames; ++f) {
        if (voice.position >= length) {
            if (!voice.loop) {
                // The reset can release the clip that `clip` and `data` refer to, so neither may
                // be used after it.
                voice = Voice{};  // the clip is done
                return;
            }
            // Keeps the overshoot, so the loop stays in time: position 100.5 in a 100-frame clip
            // goes on at 0.5. A large step may pass several lengths at once, which fmod also
            // covers.
            voice.position = std::fmod(voice.position, length);
        }
        const auto i0 = static_cast<int64_t>(voice.position);
        // The last frame has no successor: a looping voice blends it into frame 0, another repeats
        // it, and neither reads past the data.
        const int64_t i1 = i0 < last ? i0 + 1 : (voice.loop ? 0 : last);
        const auto t = static_cast<float>(voice.position - static_cast<double>(i0));
        float left, right;
        if (clipChannels == 1) {
            // Linear interpolation: between samples 100 and 200 at t = 0.25 the result is 125.
            left = right = data[i0] + (data[i1] - data[i0]) * t;
        } else {
            left = data[2 * i0] + (data[2 * i1] - data[2 * i0]) * t;
            right = data[2 * i0 + 1] + (data[2 * i1 + 1] - data[2 * i0 + 1]) * t;
        }
        // A silent voice adds nothing but still moves on below, so it is in the right place when
        // its volume comes back.
        if (gain != 0.0f) {
            if (channels_ == 1) {
                // Mono output takes the average of both sides; a mono clip has them equal and
                // keeps its level.
                sum_[static_cast<size_t>(f)] += 0.5f * (left + right) * gain;
            } else {
                sum_[static_cast<size_t>(2 * f)] += left * gain;
                sum_[static_cast<size_t>(2 * f + 1)] += right * gain;
            }
        }
        voice.position += step;
    }
}

}  // namespace cd
