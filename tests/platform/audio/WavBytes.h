/*
 * Builds the bytes of a WAV file from a few plain fields, without checking them, so that a test
 * can describe a file the loader should refuse. The fields go into the header as given, and the
 * samples are written as 16-bit values whatever bits says.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cd::test {

// A WAV file in memory, for feeding the loader good and broken files.
struct WavBytes {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t frequency = 22050;
    uint16_t bits = 16;
    std::vector<int16_t> samples;

    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> bytes;
        // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
        // machine.
        auto u16 = [&](uint16_t v) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        };
        auto u32 = [&](uint32_t v) {
            u16(static_cast<uint16_t>(v));
            u16(static_cast<uint16_t>(v >> 16));
        };
        auto tag = [&](const char* t) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
        };
        const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
        tag("RIFF");
        // Counts all that follows this field: the WAVE tag, then the fmt, LIST and data chunks
        // with 8 bytes of header apiece. Four samples give 54 + 8 = 62, in a file of 70 bytes.
        u32(4 + 8 + 16 + 8 + 10 + 8 + dataBytes);
        tag("WAVE");
        tag("fmt ");
        u32(16);
        u16(formatTag);
        u16(channels);
        u32(frequency);
        u32(frequency * channels * bits / 8);
        u16(static_cast<uint16_t>(channels * bits / 8));
        u16(bits);
        tag("LIST");  // a chunk the loader skips
        u32(10);
        for (int i = 0; i < 10; ++i) bytes.push_back('x');
        tag("data");
        u32(dataBytes);
        for (int16_t s : samples) u16(static_cast<uint16_t>(s));
        return bytes;
    }
};

}  // namespace cd::test
