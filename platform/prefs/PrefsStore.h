#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cd {

class World;

// Persistent key-value settings: integers, floats and texts by key, kept in an SQLite file.
//
// Reads and writes go through an in-memory table, so a write is visible at once. Changed keys are
// committed to the file in one transaction on the store's own schedule (kCommitInterval seconds of
// real time after the first uncommitted change, driven by Tick), and at once on Save, pause and
// quit. A process killed between commits loses at most that window; SQLite's journal keeps the
// file whole.
class PrefsStore {
  public:
    enum class ValueType { Int, Float, String };

    static constexpr double kCommitInterval = 1.0;
    // The last good copy beside the file is refreshed at most this often (real seconds) while
    // values change, and at close.
    static constexpr double kCopyInterval = 180.0;
    static constexpr const char* kFileName = "prefs.db";
    static constexpr const char* kCopyName = "prefs.db.last-good";
    // How long opening (and an explicit Save) waits for another program's lock on the file.
    static constexpr std::chrono::milliseconds kLockWait{3000};

    // Opens dataDir/prefs.db, creating folder and file as needed. Never throws, never blocks on a
    // file that is not a regular one.
    // - A damaged file is moved aside (logged); what can still be read of it, row by row, carries
    //   over into the fresh store, and the last good copy fills in what could not be read.
    // - A file that can be read but not written (read-only, locked past lockWait, newer schema,
    //   broken journal, unwritable folder) gives a session on its values (or the last good copy's)
    //   whose changes live in memory only; NotSavedReason says so.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir,
                                            std::chrono::milliseconds lockWait = kLockWait);
    static std::unique_ptr<PrefsStore> InMemory();

    virtual ~PrefsStore() = default;

    // A key stored under another type reads as the caller's default.
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::optional<ValueType> TypeOf(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Commits every pending change now.
    virtual void Save() = 0;
    // Called once a frame with the real time in seconds; commits when the schedule falls due.
    virtual void Tick(double realtimeSeconds) = 0;

    // False when the store fell back to memory.
    virtual bool IsPersistent() const = 0;
    // Empty for an in-memory store.
    virtual std::filesystem::path FilePath() const = 0;

    // Why changes are not being saved now, in a few plain words for the player ("the save file is
    // read-only"); empty while they are, and for a store that is meant to live in memory.
    virtual std::string_view NotSavedReason() const = 0;
    // The line the game shows the player while changes are not being saved; empty otherwise.
    std::string SaveNotice() const;

    // The store the game's static accessors use is the world's (World::Service<PrefsStore>()),
    // installed by whoever opened it; when none is installed, the world makes an in-memory one.
    static std::shared_ptr<PrefsStore> CreateDefault(World& world);
};

}  // namespace cd
