#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

// A sound asset: 16-bit samples, mono or stereo, interleaved. Immutable once made, so the main
// thread and the audio thread can share one without locking.
class AudioClip {
  public:
    // Throws AudioClipError unless there are 1 or 2 channels, a positive frequency and whole frames.
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data);

    // Reads a RIFF/WAVE file of 16-bit PCM. A missing, truncated or unsupported file throws
    // AudioClipError naming the file and what is wrong.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string name);
    // The same from bytes in memory; `source` names them in errors.
    static std::shared_ptr<AudioClip> ParseWav(std::span<const uint8_t> bytes, std::string name,
                                               std::string_view source);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int samples() const { return static_cast<int>(data_.size() / static_cast<size_t>(channels_)); }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<int16_t>& data() const { return data_; }

  private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<int16_t> data_;
};

}  // namespace cd
