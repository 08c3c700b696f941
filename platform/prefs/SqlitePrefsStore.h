#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cd {

// The settings table backed by an SQLite file (one row a key). Changed keys are remembered and
// written in one transaction when the schedule falls due, at Save and on destruction.
//
// The file uses a rollback journal with synchronous=FULL: a few kilobytes committed at most once a
// second do not need WAL's speed, and this way the file is whole on its own at rest (no -wal or -shm
// beside it) and a committed transaction survives a power cut, not only a killed process.
class SqlitePrefsStore final : public MemoryPrefsStore {
  public:
    static constexpr int kSchemaVersion = 1;
    // Commits and copies on the frame schedule wait no longer than this for another program's
    // lock, so that a frame never stalls on it; they are tried again one interval on.
    static constexpr std::chrono::milliseconds kScheduledLockWait{50};

    // Opens or creates dataDir/prefs.db as PrefsStore::Open describes; falls back to a
    // MemoryPrefsStore with a logged warning and a NotSavedReason.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir,
                                            std::chrono::milliseconds lockWait);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    void Save() override;
    void Tick(double realtimeSeconds) override;
    bool IsPersistent() const override { return true; }
    std::filesystem::path FilePath() const override { return path_; }
    std::string_view NotSavedReason() const override;

  private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    // ReadOnly: readable but not writable, with its rows read.
    enum class OpenStatus { Ready, ReadOnly, Damaged, Unusable };
    struct OpenedFile;
    enum StatementSlot { kUpsert, kDelete, kDeleteAll, kStatementCount };

    // With rowsAreNew the rows are not in the file yet and are written by the next commit.
    SqlitePrefsStore(std::filesystem::path path, Database database, std::vector<Row> rows,
                     std::chrono::milliseconds lockWait, bool rowsAreNew);

    static OpenedFile OpenFile(const std::filesystem::path& path, std::chrono::milliseconds lockWait);
    static OpenStatus CheckAndLoad(sqlite3* db, OpenedFile& opened);
    static OpenStatus LoadRows(sqlite3* db, OpenedFile& opened);
    static OpenStatus Failed(sqlite3* db, int rc, OpenedFile& opened);
    // Salvages what can be read of the damaged file, sets it aside and starts a fresh file with
    // that, filled in from the last good copy where the salvage fell short.
    static std::unique_ptr<PrefsStore> Recover(const std::filesystem::path& path, const std::string& reason,
                                               std::chrono::milliseconds lockWait);

    void OnKeyChanged(std::string_view key) override;
    void OnAllDeleted() override;
    void MarkDue();
    bool HasPending() const { return deleteAllPending_ || !dirty_.empty(); }
    bool Commit(std::chrono::milliseconds lockWait);
    bool WriteChanges();
    bool WriteKey(std::string_view key);
    sqlite3_stmt* Prepared(StatementSlot slot);
    void ReportCommitFailure(const std::string& error);
    void TakeCopy(std::chrono::milliseconds lockWait);

    std::filesystem::path path_;
    Database db_;
    std::chrono::milliseconds lockWait_;
    std::array<Statement, kStatementCount> statements_;
    // Keys changed since the last commit; each is written as its current value, or deleted if gone.
    std::unordered_set<std::string, KeyHash, std::equal_to<>> dirty_;
    bool deleteAllPending_ = false;
    std::optional<double> lastTick_;
    std::optional<double> dueAt_;
    bool commitFailing_ = false;
    // Commits the last good copy does not hold yet, and when it was last taken (real seconds).
    bool copyPending_ = false;
    std::optional<double> lastCopyAt_;
    bool copyFailing_ = false;
};

}  // namespace cd
