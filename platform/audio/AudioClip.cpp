/*
 * Reads 16-bit PCM WAV data into clips. LoadWav takes the whole file into memory and passes it to
 * ParseWav, which walks the chunks, checks the format against the sample data and only then copies
 * the samples out. The AudioClip constructor repeats the basic checks, because clips can also be
 * made directly from samples. A failure at any step throws AudioClipError, so no half-read clip is
 * returned.
 */
#include "platform/audio/AudioClip.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/audio/AudioClipError.h"

namespace cd {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian, so the bytes are put together by hand and the result is the same
// on any host: 0x34 0x12 reads as 0x1234. There is no bounds check; callers make sure the bytes
// exist.
uint16_t ReadU16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
// Each byte is widened before its shift; as a plain int, a high top byte shifted by 24 would land
// in the sign bit.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
}
bool IsTag(std::span<const uint8_t> bytes, size_t at, const char* tag) {
    for (size_t i = 0; i < 4; ++i)
        if (bytes[at + i] != static_cast<uint8_t>(tag[i])) return false;
    return true;
}
// Makes a chunk tag fit for an error message: bytes outside printable ASCII become '?', as a
// damaged file can hold anything there.
std::string TagText(std::span<const uint8_t> bytes, size_t at) {
    std::string tag;
    for (size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(bytes[at + i]);
        tag += (c >= 32 && c < 127) ? c : '?';
    }
    return tag;
}

struct Format {
    uint16_t tag;
    uint16_t channels;
    uint32_t frequency;
    uint16_t blockAlign;
    uint16_t bits;
};

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> data)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(data)) {
    // The channel count is checked first because the frame check below divides by it. The messages
    // use name_, as `name` has already been moved from.
    if (channels_ != 1 && channels_ != 2)
        throw AudioClipError(
            fmt::format("audio clip '{}': {} channels; only mono and stereo are played", name_, channels_));
    if (frequency_ <= 0)
        throw AudioClipError(fmt::format("audio clip '{}': frequency must be positive", name_));
    if (data_.size() % static_cast<size_t>(channels_) != 0)
        throw AudioClipError(fmt::format("audio clip '{}': {} samples do not make whole {}-channel frames",
                                         name_, data_.size(), channels_));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AudioClipError(fmt::format("sound file {}: cannot be opened", file.string()));
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw AudioClipError(fmt::format("sound file {}: read error", file.string()));
    return ParseWav(bytes, std::move(name), file.string());
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::span<const uint8_t> bytes, std::string name,
                                               std::string_view source) {
    auto fail = [&](const std::string& what) -> AudioClipError {
        return AudioClipError(fmt::format("sound file {}: {}", source, what));
    };
    // The header is 12 bytes: "RIFF", a 4-byte length and "WAVE". The size test comes first so
    // that IsTag cannot read past the end.
    if (bytes.size() < 12 || !IsTag(bytes, 0, "RIFF") || !IsTag(bytes, 8, "WAVE"))
        throw fail("not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> data;
    // Chunks are walked by the file's real length, not the RIFF header's, which some writers leave wrong.
    size_t at = 12;
    // A chunk starts with a 4-byte tag and a 4-byte size. Fewer than 8 bytes left at the end are
    // ignored.
    while (at + 8 <= bytes.size()) {
        const uint32_t size = ReadU32(bytes, at + 4);
        const size_t body = at + 8;
        // Compared with what is left rather than as body + size, which could overflow where size_t
        // is 32 bits. The loop condition keeps body within the file, so the subtraction cannot
        // wrap.
        if (size > bytes.size() - body)
            throw fail(fmt::format("chunk '{}' says {} bytes but only {} are left (the file is cut short)",
                                   TagText(bytes, at), size, bytes.size() - body));
        if (IsTag(bytes, at, "fmt ")) {
            if (size < 16) throw fail(fmt::format("format chunk is {} bytes, expected at least 16", size));
            Format f{ReadU16(bytes, body), ReadU16(bytes, body + 2), ReadU32(bytes, body + 4),
                     ReadU16(bytes, body + 12), ReadU16(bytes, body + 14)};
            if (f.tag == kFormatExtensible) {
                // The sub-format's first two bytes lie at offsets 24 and 25, hence at least 26
                // bytes.
                if (size < 26) throw fail("extensible format chunk is too short");
                f.tag = ReadU16(bytes, body + 24);  // the sub-format GUID starts with the plain format tag
            }
            format = f;
        } else if (IsTag(bytes, at, "data")) {
            // Only a view into `bytes`; the samples are copied once the format is known to fit. If
            // a chunk kind occurs twice, the later one counts.
            data = bytes.subspan(body, size);
        }
        // A 5-byte body moves on by 6. If the last chunk lacks its padding byte, `at` ends one
        // past the file and the loop simply stops.
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    // Checked after the walk, so the format and data chunks may come in either order and other
    // chunks between them are skipped.
    if (!format) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    if (format->tag != kFormatPcm)
        throw fail(fmt::format("sample format {} is not supported; expected 16-bit PCM", format->tag));
    if (format->bits != 16)
        throw fail(fmt::format("{}-bit samples are not supported; expected 16-bit PCM", format->bits));
    if (format->channels != 1 && format->channels != 2)
        throw fail(fmt::format("{} channels are not supported; expected mono or stereo", format->channels));
    if (format->frequency == 0 || format->frequency > 384000)
        throw fail(fmt::format("sample rate {} Hz is out of range", format->frequency));
    // Two bytes per sample: 2 for a mono frame, 4 for a stereo one.
    const size_t frameBytes = 2u * format->channels;
    if (format->blockAlign != frameBytes)
        throw fail(fmt::format("block align {} does not match {} channels of 16 bits", format->blockAlign,
                               format->channels));
    if (data->empty()) throw fail("the data chunk holds no samples");
    if (data->size() % frameBytes != 0)
        throw fail(fmt::format("the data chunk's {} bytes are not whole sample frames of {} bytes",
                               data->size(), frameBytes));

    std::vector<int16_t> samples(data->size() / 2);
    // The cast brings back the sign: 0xFFFF becomes -1 and 0x8000 becomes -32768.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(ReadU16(*data, 2 * i));
    return std::make_shared<AudioClip>(std::move(name), format->channels, static_cast<int>(format->frequency),
                                       std::move(samples));
}

}  // namespace cd
