#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/prefs/PrefsStore.h"

namespace cd {

// The settings table itself. On its own it is the store that lives in memory only; the SQLite store
// derives from it and follows changes through the two hooks, so both read and write alike.
class MemoryPrefsStore : public PrefsStore {
  public:
    // Alternatives in the order of ValueType.
    using Value = std::variant<int, float, std::string>;
    using Row = std::pair<std::string, Value>;

    MemoryPrefsStore() = default;
    // A session that plays on values read from a file it cannot save to, for the reason given.
    MemoryPrefsStore(std::vector<Row> rows, std::string notSavedReason);

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    std::optional<ValueType> TypeOf(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    void Save() override {}
    void Tick(double) override {}
    bool IsPersistent() const override { return false; }
    std::filesystem::path FilePath() const override { return {}; }
    std::string_view NotSavedReason() const override { return notSavedReason_; }

  protected:
    // Lets string-keyed tables be searched with a string_view.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // Called after a key's value or type changed, or after it was deleted.
    virtual void OnKeyChanged(std::string_view) {}
    virtual void OnAllDeleted() {}

    const Value* Find(std::string_view key) const;
    // Fills the table from a file, without calling the hooks.
    void Load(std::string key, Value value);

  private:
    // Stores a number; an equal value (bit for bit) is no change.
    template <typename Number>
    void PutNumber(std::string_view key, Number value);

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
    std::string notSavedReason_;
};

}  // namespace cd
