/*
 * Turns a colour into one short text for the preferences store and back again. Writing lays the
 * floats out behind a type byte and encodes the bytes; decoding goes the other way and checks
 * every stage, so a bad record comes back empty with a reason. Decoding itself logs nothing: only
 * the read by key turns a failure into a log line and a fallback colour.
 */
#include "frontend/ColorRecord.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// One type byte plus four floats of four bytes. As 17 is five groups of three and two over, the
// text is 24 characters long and ends in one '='.
constexpr size_t kRecordBytes = 17;
constexpr uint8_t kFloatArrayCode = 0;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(const std::array<uint8_t, kRecordBytes>& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes still to encode. The last group of a record starts at 15 with 2 left, so its third
        // byte is never read and '=' takes its place.
        const size_t left = bytes.size() - i;
        uint32_t chunk = uint32_t(bytes[i]) << 16;
        if (left > 1) chunk |= uint32_t(bytes[i + 1]) << 8;
        if (left > 2) chunk |= bytes[i + 2];
        out += kAlphabet[(chunk >> 18) & 63];
        out += kAlphabet[(chunk >> 12) & 63];
        out += left > 1 ? kAlphabet[(chunk >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[chunk & 63] : '=';
    }
    return out;
}

// strchr also matches the terminating zero of the alphabet, so a zero character is ruled out here;
// otherwise it would pass as the value 64.
int SextetOf(char c) {
    const char* at = std::strchr(kAlphabet, c);
    return (c != '\0' && at) ? int(at - kAlphabet) : -1;
}

// Strict standard Base64 with padding; anything else is not ours.
std::optional<std::string> FromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t chunk = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int value = 0;
            // Padding counts only in the last two places of the final group. Its value stays 0, so
            // the shift below still moves the real bits into position.
            if (c == '=' && last && k >= 2) {
                ++pad;
            } else {
                if (pad) return std::nullopt;  // data after padding
                value = SextetOf(c);
                if (value < 0) return std::nullopt;
            }
            chunk = (chunk << 6) | uint32_t(value);
        }
        out += char((chunk >> 16) & 0xff);
        // One '=' leaves two bytes in the group, two leave one.
        if (pad < 2) out += char((chunk >> 8) & 0xff);
        if (pad < 1) out += char(chunk & 0xff);
    }
    return out;
}

// Shifting fixes the byte order whatever the machine's own is: 1.0f has the bits 0x3F800000 and is
// stored as 00 00 80 3F.
void PutFloat(uint8_t* at, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(bits >> (8 * i));
}

float GetFloat(const unsigned char* at) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(at[i]) << (8 * i);
    return std::bit_cast<float>(bits);
}

}  // namespace

std::string ColorRecord::Encode(const cd::Color& color) {
    std::array<uint8_t, kRecordBytes> bytes{};
    bytes[0] = kFloatArrayCode;
    PutFloat(&bytes[1], color.r);
    PutFloat(&bytes[5], color.g);
    PutFloat(&bytes[9], color.b);
    PutFloat(&bytes[13], color.a);
    return ToBase64(bytes);
}

std::optional<cd::Color> ColorRecord::Decode(std::string_view text, std::string* why) {
    const auto fail = [why](const char* reason) -> std::optional<cd::Color> {
        if (why) *why = reason;
        return std::nullopt;
    };
    const auto bytes = FromBase64(text);
    if (!bytes) return fail("not Base64 text");
    // Must come before the reads below, which go up to byte 16.
    if (bytes->size() != kRecordBytes) return fail("not 17 bytes long (a record of an older format?)");
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes->data());
    if (raw[0] != kFloatArrayCode) return fail("not an array of floats");
    const cd::Color color{GetFloat(raw + 1), GetFloat(raw + 5), GetFloat(raw + 9), GetFloat(raw + 13)};
    // The bytes can spell an infinity or a NaN, which would otherwise pass as a colour.
    for (float c : {color.r, color.g, color.b, color.a})
        if (!std::isfinite(c)) return fail("a component that is not a number");
    return color;
}

cd::Color ColorRecord::Read(std::string_view key) {
    auto& store = cd::World::Current().Service<cd::PrefsStore>();
    // Tells a colour that was never saved, which is normal, from one that is damaged and gets
    // logged.
    if (!store.HasKey(key)) return cd::Color::clear();
    const std::string text = store.GetString(key, "");
    std::string why;
    if (auto color = Decode(text, &why)) return *color;
    cd::Log::Error("Stored colour \"" + std::string(key) + "\" is unreadable (" + why +
                   "); using (0, 0, 0, 0)");
    return cd::Color::clear();
}

void ColorRecord::Write(std::string_view key, const cd::Color& color) {
    cd::World::Current().Service<cd::PrefsStore>().SetString(key, Encode(color));
}
