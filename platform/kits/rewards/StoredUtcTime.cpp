/*
 * Reads and writes a UTC second as text in PrefsStore, telling a missing key from a damaged one.
 */
#include "platform/kits/rewards/StoredUtcTime.h"

#include <charconv>

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/World.h"

namespace cd {

StoredUtcTime::Reading StoredUtcTime::Load(std::string_view key) {
    const PrefsStore& store = World::Current().Service<PrefsStore>();
    Reading reading;
    if (!store.HasKey(key)) return reading;
    // Set ahead of the checks, so that each early return below reports Unreadable.
    reading.state = State::Unreadable;
    if (store.TypeOf(key) != PrefsStore::ValueType::String) {
        reading.text = "a value that is not text";
        return reading;
    }
    reading.text = store.GetString(key);
    const char* first = reading.text.data();
    const char* last = first + reading.text.size();
    int64_t seconds = 0;
    const auto [end, error] = std::from_chars(first, last, seconds);
    // Parsing must use up the whole text: "123abc" yields 123 but stops at the "a", so it is
    // refused.
    if (reading.text.empty() || error != std::errc() || end != last) return reading;
    reading.state = State::Readable;
    reading.seconds = seconds;
    return reading;
}

void StoredUtcTime::Save(std::string_view key, int64_t seconds) {
    World::Current().Service<PrefsStore>().SetString(key, std::to_string(seconds));
}

}  // namespace cd
