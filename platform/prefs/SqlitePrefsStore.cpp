/*
 * Keeps settings in an SQLite file and falls back to memory when the file cannot be used. Open
 * tests the folder, the file and its journals before SQLite touches them, then OpenFile's status
 * leads to a normal session, to Recover, or to a session that does not save. In a running store a
 * change only marks its key; Tick, Save or the destructor calls Commit, which writes the marked
 * keys in one transaction. Pending marks are cleared only after that transaction succeeds, and a
 * successful commit is what makes a new last good copy due.
 */
#include "platform/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <unordered_set>

#include "platform/prefs/PrefsFileReader.h"
#include "platform/prefs/PrefsLastGoodCopy.h"
#include "platform/prefs/PrefsRowType.h"
#include "platform/runtime/Log.h"

namespace cd {

namespace fs = std::filesystem;

namespace {

// A float row keeps its value in fval, for anyone reading the file, and its exact bits in ival,
// which win on reading: SQLite stores -0.0 as 0 and turns NaN into NULL.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
    "sval TEXT)";

// Indexed by StatementSlot in Prepared, so the order must match that enum. The parameter numbers
// are the ones WriteKey binds.
constexpr const char* kStatementSql[] = {
    "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// What the player is told (after "Progress is not being saved: ").
constexpr const char* kFolderReadOnly = "the save folder cannot be written";
constexpr const char* kFileReadOnly = "the save file is read-only";
constexpr const char* kFileLocked = "the save file is in use by another program";
constexpr const char* kFileNewer = "the save file is from a newer version of the game";
constexpr const char* kFileOdd = "the save file is not a regular file";
// OpenedFile starts with this text, so it is what the player sees when no more exact reason is
// set.
constexpr const char* kFileUnusable = "the save file cannot be opened";
constexpr const char* kFileDamaged = "the save file is damaged";
// Unlike the others, this one comes from a store that did open, and it goes away once a commit
// succeeds.
constexpr const char* kCommitsFailing = "the save file cannot be written right now";

// Corruption and foreign files are the file's fault; anything else (locks, I/O, memory) is not, and
// must never get a good file moved aside.
bool IsDamage(int rc) {
    // The low byte is the primary code, with details above it: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff gives 11, SQLITE_CORRUPT. OpenFile turns such extended codes on, so comparing the
    // whole value would miss them.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A lock changes only what is reported: the file still counts as unusable for this session, not as
// damaged.
bool IsLocked(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Runs a query and hands its first row, if any, to `read`.
template <typename Read>
int QueryFirstRow(sqlite3* db, const char* sql, Read&& read) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        // Text pointers from the row die with the finalize below, so `read` must copy what it
        // wants to keep.
        if (rc == SQLITE_ROW) read(statement);
        // A query without rows is a success too; `read` is then not called and the caller's
        // variables keep their initial values.
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    // Also reached when preparing failed: the statement is then null, and finalizing null does
    // nothing.
    sqlite3_finalize(statement);
    return rc;
}

// Why dir cannot hold the settings file, or nothing if it can (after creating it).
std::optional<std::string> PrepareFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return ec.message();
    if (!fs::is_directory(dir, ec)) return std::string("it is not a folder");
    // A real write, not a look at the permission bits: root ignores those, read-only mounts do not.
    const fs::path probe = dir / ".prefs-write-check";
    // O_TRUNC without O_EXCL, so a probe left by a killed process does not count as a problem.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    // A probe that cannot be removed is ignored: the folder has already proved writable.
    fs::remove(probe, ec);
    return std::nullopt;
}

// Exact to the second only, so two files set aside within one second get the same stamp;
// FreeAsideName's counter tells them apart.
std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::optional<fs::path> FreeAsideName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + LocalTimestamp();
    // Tries the plain name, then "-1" up to "-999", and gives up with nothing after that.
    for (int counter = 0; counter < 1000; ++counter) {
        fs::path candidate = counter == 0 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, counter));
        std::error_code ec;
        // Looks at the link itself, so a dangling symlink also counts as a taken name.
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
    return std::nullopt;
}

// Renames file, and the journal files that belong to it, to a free `.damaged-` name beside it.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& problem) {
    auto name = FreeAsideName(file);
    if (!name) {
        problem = "no free name to move it to";
        return false;
    }
    std::error_code ec;
    // The new name is in the same folder, so this is a rename within one file system and no data
    // is copied.
    fs::rename(file, *name, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    // Set as soon as the main file has moved: a false result further down can mean that the file
    // is already gone from its old name.
    aside = *name;
    // Same suffixes as SQLite uses, so the kept copy opens with its journal if anyone looks at it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // A journal left under the old name would be taken by SQLite for the journal of the fresh
        // file created there, so failing to move one makes the whole move fail.
        const fs::path companion = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(companion, ec))) continue;
        fs::rename(companion, aside.string() + suffix, ec);
        if (ec) {
            problem = fmt::format("moved the file to '{}' but not '{}': {}", aside.string(),
                                  companion.string(), ec.message());
            return false;
        }
    }
    return true;
}

// A journal beside the file that SQLite could not use, or would hang on (a FIFO).
std::optional<std::string> BrokenJournal(const fs::path& file) {
    // The three names SQLite would look for itself: the rollback journal, the write-ahead log and
    // its shared-memory index.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const fs::path companion = file.string() + suffix;
        if (auto problem = PrefsFileReader::NotARegularFile(companion))
            return fmt::format("its journal '{}' is unusable: {}", companion.string(), *problem);
    }
    return std::nullopt;
}

// A session on the file's values when they could be read (`fromFile`), else on the last good
// copy's, else on nothing; its changes live in memory only.
std::unique_ptr<PrefsStore> PlayWithoutSaving(const fs::path& file, std::string_view why,
                                              std::string_view playerReason,
                                              std::optional<PrefsFileReader::Result> fromFile) {
    std::vector<MemoryPrefsStore::Row> rows;
    std::string source;
    // A file that was reached wins even if it held no rows; the copy is read only when the file
    // gave nothing to go on.
    if (fromFile && fromFile->Reached()) {
        rows = std::move(fromFile->rows);
        source = "the file";
    } else if (auto copy = PrefsLastGoodCopy::Read(file); copy.Reached()) {
        rows = std::move(copy.rows);
        source = fmt::format("the last good copy of {}", PrefsLastGoodCopy::TakenAt(file));
    }
    // Built before `rows` is moved into the store below, while its size still is the number of
    // entries.
    const std::string start = source.empty()
                                  ? std::string()
                                  : fmt::format(" (playing on the {} entries of {})", rows.size(), source);
    Log::Warning(fmt::format("prefs: {}; settings are kept in memory and will not be saved this session{}",
                             why, start));
    return std::make_unique<MemoryPrefsStore>(std::move(rows), std::string(playerReason));
}

// For callers that have no read of the file to offer: the session starts from the last good copy,
// or empty.
std::unique_ptr<PrefsStore> PlayWithoutSaving(const fs::path& file, std::string_view why,
                                              std::string_view playerReason) {
    return PlayWithoutSaving(file, why, playerReason, std::nullopt);
}

}  // namespace

// What OpenFile learned about the file. It starts as Unusable, so a path that sets no status
// counts as a failure. The connection survives only with Ready; `read` may carry rows for ReadOnly
// as well.
struct SqlitePrefsStore::OpenedFile {
    OpenStatus status = OpenStatus::Unusable;
    std::string reason;
    std::string playerReason = kFileUnusable;
    Database db;
    PrefsFileReader::Result read;
};

// close_v2 puts off the real close until the last prepared statement is finalized, so the store's
// statements and connection may be destroyed in either order.
void SqlitePrefsStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqlitePrefsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// The tests run from the outside in, each before a step that could hang or fail on what it looks
// for. Every outcome yields a store: a persistent one for Ready, Recover's for Damaged, and a
// memory one for the rest.
std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& dataDir,
                                                   std::chrono::milliseconds lockWait) {
    const fs::path path = dataDir / kFileName;
    const auto folderProblem = PrepareFolder(dataDir);
    std::error_code ec;
    // With no file there is nothing to read. If one exists, the folder's problem waits until the
    // file and its journals have been looked at, so that its values can still be used.
    if (folderProblem && !fs::exists(fs::symlink_status(path, ec)))
        return PlayWithoutSaving(
            path, fmt::format("cannot write to the data folder '{}': {}", dataDir.string(), *folderProblem),
            kFolderReadOnly);
    // Before anything opens it: SQLite would wait forever on a FIFO.
    if (auto problem = PrefsFileReader::NotARegularFile(path))
        return PlayWithoutSaving(
            path, fmt::format("refused the settings file '{}': {}", path.string(), *problem), kFileOdd);
    // A journal that is not a file cannot hold a half-written commit: the file reads as it lies.
    if (auto problem = BrokenJournal(path))
        return PlayWithoutSaving(
            path, fmt::format("cannot use the settings file '{}': {}", path.string(), *problem),
            kFileUnusable, PrefsFileReader::ReadFile(path, PrefsFileReader::Journal::Ignore));
    // SQLite has to create its journal in this folder, so even a writable file could not be saved
    // to here. It is still read, waiting up to lockWait for another program's commit.
    if (folderProblem)
        return PlayWithoutSaving(
            path, fmt::format("cannot write to the data folder '{}': {}", dataDir.string(), *folderProblem),
            kFolderReadOnly, PrefsFileReader::ReadFile(path, PrefsFileReader::Journal::Honour, lockWait));

    OpenedFile opened = OpenFile(path, lockWait);
    switch (opened.status) {
        case OpenStatus::Damaged:
            return Recover(path, opened.reason, lockWait);
        case OpenStatus::ReadOnly:
            // The rows loaded during the checks move on into the session, so the file is not read
            // a second time.
            return PlayWithoutSaving(
                path, fmt::format("cannot save to the settings file '{}': {}", path.string(), opened.reason),
                opened.playerReason, std::move(opened.read));
        // No rows are passed on here, so the session starts from the last good copy if there is
        // one.
        case OpenStatus::Unusable:
            return PlayWithoutSaving(
                path, fmt::format("cannot use the settings file '{}': {}", path.string(), opened.reason),
                opened.playerReason);
        case OpenStatus::Ready:
            break;
    }
    // Single rows that make no sense do not stop the store from opening; LoadRows turns down only
    // tables with parts missing.
    if (opened.read.unreadable > 0)
        Log::Warning(fmt::format("prefs: ignored {} unreadable entries in '{}'", opened.read.unreadable,
                                 path.string()));
    Log::Info(fmt::format("prefs: opened '{}' ({} keys)", path.string(), opened.read.rows.size()));
    // `false` because these rows came from this very file: none is marked as changed, and nothing
    // is written until a setting changes.
    auto store = std::unique_ptr<SqlitePrefsStore>(
        new SqlitePrefsStore(path, std::move(opened.db), std::move(opened.read.rows), lockWait, false));
    // The file just passed its check: the copy starts the session equal to it.
    store->TakeCopy(lockWait);
    return store;
}

// Reads what it can, moves the file away, opens a fresh one under the old name and writes the
// merged rows there. The reading comes first because SQLite finds a journal by the file's name,
// and because later steps that fail can then still play on the salvaged rows.
std::unique_ptr<PrefsStore> SqlitePrefsStore::Recover(const fs::path& path, const std::string& reason,
                                                      std::chrono::milliseconds lockWait) {
    PrefsFileReader::Result salvaged =
        PrefsFileReader::ReadFile(path, PrefsFileReader::Journal::Honour, lockWait);
    // A journal that cannot be rolled back here is no reason to read nothing.
    if (!salvaged.Reached()) salvaged = PrefsFileReader::ReadFile(path, PrefsFileReader::Journal::Ignore);

    fs::path aside;
    std::string problem;
    // Without the move nothing new is created, so the damaged file stays where it is and the
    // session lives in memory.
    if (!MoveAside(path, aside, problem))
        return PlayWithoutSaving(
            path,
            fmt::format("the settings file '{}' is damaged ({}) and could not be moved aside: {}",
                        path.string(), reason, problem),
            kFileDamaged, std::move(salvaged));
    // The name is free now, so this creates an empty database with our table. It goes through the
    // same checks as any other file and can fail for the same reasons.
    OpenedFile fresh = OpenFile(path, lockWait);
    if (fresh.status != OpenStatus::Ready)
        return PlayWithoutSaving(
            path,
            fmt::format("the settings file '{}' was damaged ({}) and set aside as '{}', but a "
                        "fresh one cannot be used: {}",
                        path.string(), reason, aside.string(), fresh.reason),
            fresh.playerReason, std::move(salvaged));

    std::string report = fmt::format("prefs: the settings file '{}' was damaged ({}); kept it as '{}'",
                                     path.string(), reason, aside.string());
    std::vector<Row> rows;
    if (salvaged.Reached()) {
        // With 2 lost and 1 unreadable the report says "3 could not be read", or "at least 3" when
        // there are gaps, since rows inside a gap cannot be counted.
        const int missing = salvaged.lost + salvaged.unreadable;
        report += fmt::format("; recovered {} entries from it", salvaged.rows.size());
        if (salvaged.gaps)
            report += missing > 0 ? fmt::format(", at least {} could not be read", missing)
                                  : std::string(", some parts could not be read");
        else if (missing > 0)
            report += fmt::format(", {} could not be read", missing);
        rows = std::move(salvaged.rows);
    } else {
        report += fmt::format("; nothing in it could be read ({})", salvaged.error);
    }
    // A whole salvage needs no filling in, and the copy could bring back keys that were deleted
    // after it was taken.
    if (!salvaged.Whole()) {
        PrefsFileReader::Result copy = PrefsLastGoodCopy::Read(path);
        if (copy.Reached()) {
            // Salvaged values win over the copy's. With a and b salvaged and b and c in the copy,
            // inserting b fails and only c is added, so `filled` is 1.
            std::unordered_set<std::string> have;
            for (const auto& row : rows) have.insert(row.first);
            int filled = 0;
            for (auto& row : copy.rows)
                if (have.insert(row.first).second) {
                    rows.push_back(std::move(row));
                    ++filled;
                }
            report += fmt::format("; {} entries taken from the last good copy of {}", filled,
                                  PrefsLastGoodCopy::TakenAt(path));
        } else {
            report += "; there is no last good copy to fill in from";
        }
    }
    if (rows.empty()) report += "; started with fresh settings";
    Log::Warning(report);

    // `true` because the fresh file holds none of these rows: each key is marked as changed, so
    // that the commit writes them all.
    auto store = std::unique_ptr<SqlitePrefsStore>(
        new SqlitePrefsStore(path, std::move(fresh.db), std::move(rows), lockWait, true));
    // Comes before the copy, which holds only what is committed. Rows that could not be written
    // stay marked and are tried again from Tick.
    store->Commit(lockWait);
    store->TakeCopy(lockWait);
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(fs::path path, Database database, std::vector<Row> rows,
                                   std::chrono::milliseconds lockWait, bool rowsAreNew)
    : path_(std::move(path)), db_(std::move(database)), lockWait_(lockWait) {
    for (auto& [key, value] : rows) {
        // Must come before Load, which is given the key by move.
        if (rowsAreNew) dirty_.insert(key);
        Load(std::move(key), std::move(value));
    }
}

SqlitePrefsStore::~SqlitePrefsStore() {
    // The last chance to save, so it waits the full lockWait_. In the count a pending delete-all
    // is one change more: with 3 marked keys the message says 4.
    if (!Commit(lockWait_))
        Log::Error(fmt::format("prefs: {} changed settings could not be saved to '{}' at close",
                               deleteAllPending_ ? dirty_.size() + 1 : dirty_.size(), path_.string()));
    // Only if something was committed since the last copy. The backup takes committed data, so
    // changes that failed to save just now are not in it.
    if (copyPending_) TakeCopy(lockWait_);
}

// Also used by Recover for the fresh file. Only Ready hands the open connection on.
SqlitePrefsStore::OpenedFile SqlitePrefsStore::OpenFile(const fs::path& path,
                                                        std::chrono::milliseconds lockWait) {
    OpenedFile opened;
    // Looks at the file before SQLite opens it, so a foreign file goes straight to recovery.
    if (!PrefsFileReader::MayBeSqlite(path)) {
        opened.status = OpenStatus::Damaged;
        opened.reason = "it is not an SQLite database";
        return opened;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    opened.db.reset(raw);  // a handle comes back even when opening fails, and must be closed
    if (rc != SQLITE_OK) {
        // SQLite gives no handle at all when it has no memory for one; the text then has to come
        // from the code alone.
        opened.status = raw ? Failed(raw, rc, opened) : OpenStatus::Unusable;
        if (!raw) opened.reason = sqlite3_errstr(rc);
    } else {
        sqlite3_extended_result_codes(raw, 1);
        // Another copy of the game may be in the middle of a commit: wait for it.
        sqlite3_busy_timeout(raw, static_cast<int>(lockWait.count()));
        opened.status = CheckAndLoad(raw, opened);
    }
    // The file may be renamed next, so nothing may hold it open.
    if (opened.status != OpenStatus::Ready) opened.db.reset();
    return opened;
}

SqlitePrefsStore::OpenStatus SqlitePrefsStore::Failed(sqlite3* db, int rc, OpenedFile& opened) {
    // Copied at once, since the message belongs to the connection and OpenFile closes that when
    // the status is not Ready.
    opened.reason = sqlite3_errmsg(db);
    if (IsDamage(rc)) return OpenStatus::Damaged;
    if (IsLocked(rc)) {
        opened.reason = fmt::format("it is locked by another program ({})", sqlite3_errmsg(db));
        opened.playerReason = kFileLocked;
    }
    // Anything else, such as an I/O error, leaves the file in place and the player's reason as it
    // was set before.
    return OpenStatus::Unusable;
}

// The order matters: soundness first, then the version, and only then the rows. A newer file must
// be recognised before anything is written to it or called damaged, and an empty one before its
// missing table is looked for.
SqlitePrefsStore::OpenStatus SqlitePrefsStore::CheckAndLoad(sqlite3* db, OpenedFile& opened) {
    // Asked explicitly because SQLite quietly opens a file read-only when it may not write to it,
    // and still reports success.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;
    // The first read also rolls back a transaction that a killed process left half-written.
    std::string check;
    int rc = QueryFirstRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        check = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    });
    if (rc != SQLITE_OK) return Failed(db, rc, opened);
    // A sound file gives the single row "ok", otherwise the first row names a problem. No row at
    // all leaves `check` empty and counts as damage too.
    if (check != "ok") {
        opened.reason = fmt::format("quick_check: {}", check);
        return OpenStatus::Damaged;
    }

    // SQLite gives a new file version 0, so only 0 together with an empty schema means a new file;
    // 0 with tables in it is somebody else's database.
    int version = 0;
    int objects = 0;
    rc = QueryFirstRow(db, "PRAGMA user_version",
                       [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
    if (rc == SQLITE_OK)
        rc = QueryFirstRow(db, "SELECT count(*) FROM sqlite_schema",
                           [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); });
    if (rc != SQLITE_OK) return Failed(db, rc, opened);
    if (version > kSchemaVersion) {
        // Kept as it is: moving it aside would lose the newer game's settings. Its values are
        // played on if its table still reads as ours.
        const std::string newer =
            fmt::format("it was written by a newer version of the game (schema {}, this one knows {})",
                        version, kSchemaVersion);
        const OpenStatus loaded = LoadRows(db, opened);
        // Set after LoadRows, which may have written a reason of its own.
        opened.reason = newer;
        opened.playerReason = kFileNewer;
        // Even a table that LoadRows calls damaged becomes Unusable here, because Damaged would
        // send the file to Recover and have it moved aside.
        return loaded == OpenStatus::Ready ? OpenStatus::ReadOnly : OpenStatus::Unusable;
    }
    // Only notes the reasons and goes on, so that the rows are still loaded; ReadOnly is returned
    // after that.
    if (readOnly) {
        opened.reason = "the file is read-only";
        opened.playerReason = kFileReadOnly;
        if (version == 0 && objects == 0) return OpenStatus::ReadOnly;  // nothing in it yet
    }
    if (version == 0 && objects == 0) {
        // Comes before BEGIN, as neither setting can be changed inside a transaction.
        rc = Exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
        if (rc == SQLITE_OK) {
            // Table and version are committed together: a process killed in between leaves a file
            // that still looks new, and the next start creates both again.
            const std::string create =
                fmt::format("BEGIN; {}; PRAGMA user_version = {}; COMMIT", kCreateTable, kSchemaVersion);
            rc = Exec(db, create.c_str());
        }
        return rc == SQLITE_OK ? OpenStatus::Ready : Failed(db, rc, opened);
    }
    // Newer versions and empty files are dealt with above, so this is an older schema or a foreign
    // database. It is set aside rather than written into.
    if (version != kSchemaVersion) {
        opened.reason = fmt::format("it is not a settings file (schema version {})", version);
        return OpenStatus::Damaged;
    }
    const OpenStatus loaded = LoadRows(db, opened);
    if (loaded != OpenStatus::Ready) return loaded;
    if (readOnly) return OpenStatus::ReadOnly;
    // The journal mode can be stored in the file, so a WAL setting is turned back here;
    // `synchronous` is not stored and has to be set on every connection.
    rc = Exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
    return rc == SQLITE_OK ? OpenStatus::Ready : Failed(db, rc, opened);
}

// Keeps the result in `opened` even when it fails, and sorts failures into damage, locks and the
// rest by the reader's error code.
SqlitePrefsStore::OpenStatus SqlitePrefsStore::LoadRows(sqlite3* db, OpenedFile& opened) {
    opened.read = PrefsFileReader::Read(db);
    const PrefsFileReader::Result& read = opened.read;
    if (!read.Reached()) {
        opened.reason = fmt::format("unusable table: {}", read.error);
        // A plain SQL error here means a missing table or column: the schema is not ours.
        if (IsDamage(read.errorCode) || (read.errorCode & 0xff) == SQLITE_ERROR) return OpenStatus::Damaged;
        if (IsLocked(read.errorCode)) {
            opened.reason = fmt::format("it is locked by another program ({})", read.error);
            opened.playerReason = kFileLocked;
        }
        return OpenStatus::Unusable;
    }
    // quick_check can pass and rows still be out of reach. Rows counted as `unreadable` do not
    // matter here; Open only logs them.
    if (read.gaps || read.lost > 0) {
        opened.reason = "parts of its table cannot be read";
        return OpenStatus::Damaged;
    }
    return OpenStatus::Ready;
}

// Waits for a lock up to the full lockWait_, longer than a scheduled commit may. On failure the
// changes stay pending.
void SqlitePrefsStore::Save() {
    Commit(lockWait_);
}

void SqlitePrefsStore::Tick(double realtimeSeconds) {
    // Remembered because changes arrive between ticks without a time of their own; MarkDue counts
    // from here.
    lastTick_ = realtimeSeconds;
    // The copy taken at open counts from the first frame.
    if (!lastCopyAt_) lastCopyAt_ = realtimeSeconds;
    // Runs inside a frame, so the wait is capped at kScheduledLockWait; a commit that finds the
    // file locked is simply tried again later.
    const auto wait = std::min(lockWait_, kScheduledLockWait);
    if (HasPending()) {
        // Unset when the change came before the first tick. If that tick is at 10.0, the commit
        // falls due at 11.0.
        if (!dueAt_) dueAt_ = realtimeSeconds + kCommitInterval;
        if (realtimeSeconds >= *dueAt_) Commit(wait);
    }
    // After the commit, so a copy due in the same frame includes it. With the last copy at 100.0
    // the next is taken from 280.0 on, and only if something was committed meanwhile.
    if (copyPending_ && realtimeSeconds >= *lastCopyAt_ + kCopyInterval) TakeCopy(wait);
}

std::string_view SqlitePrefsStore::NotSavedReason() const {
    return commitFailing_ ? kCommitsFailing : "";
}

// Records the key alone; the value is looked up at commit. Ten writes to one key cost one row, and
// a key deleted meanwhile becomes a DELETE.
void SqlitePrefsStore::OnKeyChanged(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    MarkDue();
}

void SqlitePrefsStore::OnAllDeleted() {
    // The delete covers all earlier changes. Keys set after this point are marked anew and written
    // after it.
    dirty_.clear();
    deleteAllPending_ = true;
    MarkDue();
}

// The change happened after the last tick; without one yet, the next tick starts the interval.
void SqlitePrefsStore::MarkDue() {
    // A date already set is kept, so steady changes cannot push the commit back: with the last
    // tick at 5.0 it stays at 6.0.
    if (!dueAt_ && lastTick_) dueAt_ = *lastTick_ + kCommitInterval;
}

bool SqlitePrefsStore::Commit(std::chrono::milliseconds lockWait) {
    if (!HasPending()) return true;
    // Set each time, because scheduled and explicit commits share the connection but wait for
    // different lengths.
    sqlite3_busy_timeout(db_.get(), static_cast<int>(lockWait.count()));
    if (!WriteChanges()) {
        // Copied before the ROLLBACK, which would replace the connection's message.
        const std::string error = sqlite3_errmsg(db_.get());
        // Autocommit is off only inside a transaction. There is none if BEGIN failed, or if SQLite
        // has already rolled back by itself, as it may on a full disk.
        if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
        ReportCommitFailure(error);
        // Everything stays pending and is tried again one interval on.
        dueAt_ = lastTick_ ? std::optional(*lastTick_ + kCommitInterval) : std::nullopt;
        return false;
    }
    // Safe to forget only now that COMMIT has succeeded; clearing earlier would lose the changes
    // of a failed write.
    dirty_.clear();
    deleteAllPending_ = false;
    dueAt_.reset();
    copyPending_ = true;
    if (commitFailing_) {
        commitFailing_ = false;
        Log::Info(fmt::format("prefs: saving to '{}' works again", path_.string()));
    }
    return true;
}

void SqlitePrefsStore::TakeCopy(std::chrono::milliseconds lockWait) {
    std::string problem;
    const bool taken = PrefsLastGoodCopy::Take(db_.get(), path_, lockWait, problem);
    // Taken or not, the next try is one interval on.
    lastCopyAt_ = lastTick_;
    if (taken) {
        copyPending_ = false;
        if (copyFailing_) {
            copyFailing_ = false;
            Log::Info(fmt::format("prefs: the last good copy of '{}' is kept up again", path_.string()));
        }
        return;
    }
    // One warning for a run of failures. copyPending_ is left as it was, so a copy that was due is
    // tried again by Tick and at close.
    if (copyFailing_) return;
    copyFailing_ = true;
    Log::Warning(fmt::format("prefs: could not update the last good copy of '{}': {}; the earlier copy stays",
                             path_.string(), problem));
}

// On false the transaction may still be open; Commit rolls it back.
bool SqlitePrefsStore::WriteChanges() {
    // IMMEDIATE takes the write lock at the start, so another program's lock is met here, where
    // the busy timeout applies, and not halfway through the changes.
    if (Exec(db_.get(), "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    // Must run before the keys are written, or it would delete the rows just stored.
    if (deleteAllPending_) {
        sqlite3_stmt* statement = Prepared(kDeleteAll);
        if (!statement) return false;
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        if (rc != SQLITE_DONE) return false;
    }
    for (const std::string& key : dirty_)
        if (!WriteKey(key)) return false;
    return Exec(db_.get(), "COMMIT") == SQLITE_OK;
}

bool SqlitePrefsStore::WriteKey(std::string_view key) {
    // Null means the key was deleted since it was marked, so its row goes too.
    const Value* value = Find(key);
    sqlite3_stmt* statement = Prepared(value ? kUpsert : kDelete);
    if (!statement) return false;
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them; they must stay
    // unchanged until the bindings are cleared below.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        // Relies on the variant's alternatives being in the order of ValueType: int, float,
        // string.
        switch (static_cast<ValueType>(value->index())) {
            case ValueType::Int:
                sqlite3_bind_int(statement, 2, PrefsRowType::kInt);
                sqlite3_bind_int(statement, 3, std::get<int>(*value));
                break;
            case ValueType::Float: {
                const float number = std::get<float>(*value);
                sqlite3_bind_int(statement, 2, PrefsRowType::kFloat);
                // Through unsigned and 64 bits, so the pattern stays positive: 1.0f is stored as
                // 1065353216 and -0.0f as 2147483648, which would not fit an int.
                sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(number));
                sqlite3_bind_double(statement, 4, number);
                break;
            }
            case ValueType::String: {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_int(statement, 2, PrefsRowType::kString);
                sqlite3_bind_text(statement, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                break;
            }
        }
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // A reset keeps the bindings. Without this, an integer written after a text would carry the
    // old text in sval, through a pointer that may no longer be valid. Cleared parameters are
    // stored as NULL.
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

// Prepares each statement on first use and keeps it for the life of the store. A failure is not
// remembered, so the next commit tries again.
sqlite3_stmt* SqlitePrefsStore::Prepared(StatementSlot slot) {
    if (!statements_[slot]) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_.get(), kStatementSql[slot], -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK)
            return nullptr;
        statements_[slot].reset(statement);
    }
    return statements_[slot].get();
}

void SqlitePrefsStore::ReportCommitFailure(const std::string& error) {
    // Once per run of failures, not once a second.
    if (commitFailing_) return;
    // Also makes NotSavedReason speak up, until Commit succeeds and clears the flag.
    commitFailing_ = true;
    Log::Warning(
        fmt::format("prefs: could not save settings to '{}': {}; the changes are kept and tried again",
                    path_.string(), error));
}

}  // namespace cd
