/*
 * Keeps settings in one hash table, where a key holds a single int, float or string at a time.
 * Reads go through Find and fall back to the caller's default when the key is absent or holds
 * another type; nothing is converted. Writes compare first and call OnKeyChanged only once the
 * table has changed, so a derived store can look up the new state from inside the hook. Rows given
 * to the constructor go in through Load, which calls no hook.
 */
#include "platform/prefs/MemoryPrefsStore.h"

#include <bit>
#include <type_traits>
#include <utility>

namespace cd {

namespace {

// Bit for bit, so that -0 after 0 and NaN after NaN count as they will read back.
bool SameNumber(int a, int b) {
    return a == b;
}
bool SameNumber(float a, float b) {
    return std::bit_cast<unsigned>(a) == std::bit_cast<unsigned>(b);
}

}  // namespace

MemoryPrefsStore::MemoryPrefsStore(std::vector<Row> rows, std::string notSavedReason)
    : notSavedReason_(std::move(notSavedReason)) {
    for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
}

int MemoryPrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* number = value ? std::get_if<int>(value) : nullptr;
    return number ? *number : defaultValue;
}

float MemoryPrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* number = value ? std::get_if<float>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string MemoryPrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

void MemoryPrefsStore::SetInt(std::string_view key, int value) {
    PutNumber(key, value);
}
void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
    PutNumber(key, value);
}

void MemoryPrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else if (auto* text = std::get_if<std::string>(&it->second)) {
        if (*text == value) return;
        text->assign(value);  // keeps the buffer of a text that is rewritten often
    } else {
        it->second = std::string(value);
    }
    OnKeyChanged(key);
}

template <typename Number>
void MemoryPrefsStore::PutNumber(std::string_view key, Number value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (auto* number = std::get_if<Number>(&it->second)) {
        if (SameNumber(*number, value)) return;
        *number = value;
    } else {
        // The key held another type: after SetFloat on a key that stored the int 3, GetInt returns
        // its default.
        it->second = value;
    }
    OnKeyChanged(key);
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::optional<PrefsStore::ValueType> MemoryPrefsStore::TypeOf(std::string_view key) const {
    const Value* value = Find(key);
    // The cast below turns the variant's index straight into a ValueType, so a reordering of
    // either list has to stop the build.
    static_assert(
        std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::Int), Value>, int> &&
        std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::Float), Value>, float> &&
        std::is_same_v<std::variant_alternative_t<std::size_t(ValueType::String), Value>, std::string>);
    if (!value) return std::nullopt;
    return static_cast<ValueType>(value->index());
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting an absent key is no change, so the hook is not called.
    if (it == values_.end()) return;
    values_.erase(it);
    OnKeyChanged(key);
}

// OnAllDeleted runs even when the table was already empty, and stands in for OnKeyChanged on the
// keys removed.
void MemoryPrefsStore::DeleteAll() {
    values_.clear();
    OnAllDeleted();
}

// The pointer leads into the table: it survives inserts of other keys, but not the deletion of its
// own.
const MemoryPrefsStore::Value* MemoryPrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// When a key comes twice, the later row wins.
void MemoryPrefsStore::Load(std::string key, Value value) {
    values_.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace cd
