#include "platform/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/runtime/Log.h"

namespace cd {

namespace fs = std::filesystem;

namespace {

// Codes of the `type` column; they are part of the file format.
constexpr int kIntCode = 0;
constexpr int kFloatCode = 1;
constexpr int kStringCode = 2;

// A float row keeps its value in fval, for anyone reading the file, and its exact bits in ival,
// which win on reading: SQLite stores -0.0 as 0 and turns NaN into NULL.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, "
    "sval TEXT)";

constexpr const char* kStatementSql[] = {
    "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// Corruption and foreign files are the file's fault; anything else (locks, I/O, memory) is not, and
// must never get a good file moved aside.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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
        if (rc == SQLITE_ROW) read(statement);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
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
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return std::error_code(errno, std::generic_category()).message();
    ::close(fd);
    fs::remove(probe, ec);
    return std::nullopt;
}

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
    for (int counter = 0; counter < 1000; ++counter) {
        fs::path candidate = counter == 0 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, counter));
        std::error_code ec;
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
    fs::rename(file, *name, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    aside = *name;
    // Same suffixes as SQLite uses, so the kept copy opens with its journal if anyone looks at it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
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

// Whether the file is missing, empty or starts with SQLite's header. A file that does not is checked
// here rather than by SQLite, which would take a journal or log beside it for its own and delete it.
bool MayBeSqlite(const fs::path& file) {
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::ifstream in(file, std::ios::binary);
    char start[sizeof kHeader] = {};
    in.read(start, sizeof start);
    return in.gcount() == 0 ||
           (in.gcount() == sizeof start && std::memcmp(start, kHeader, sizeof start) == 0);
}

std::unique_ptr<PrefsStore> InMemoryBecause(std::string_view problem) {
    Log::Warning(
        fmt::format("prefs: {}; settings are kept in memory and will not be saved this session", problem));
    return std::make_unique<MemoryPrefsStore>();
}

}  // namespace

struct SqlitePrefsStore::OpenedFile {
    OpenStatus status = OpenStatus::Unusable;
    std::string reason;
    Database db;
    std::vector<Row> rows;
    int skippedRows = 0;
};

void SqlitePrefsStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqlitePrefsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& dataDir) {
    if (auto problem = PrepareFolder(dataDir))
        return InMemoryBecause(
            fmt::format("cannot write to the data folder '{}': {}", dataDir.string(), *problem));

    const fs::path path = dataDir / kFileName;
    OpenedFile opened = OpenFile(path);
    if (opened.status == OpenStatus::Damaged) {
        fs::path aside;
        std::string problem;
        if (!MoveAside(path, aside, problem))
            return InMemoryBecause(
                fmt::format("the settings file '{}' is damaged ({}) and could not be moved aside: {}",
                            path.string(), opened.reason, problem));
        Log::Warning(
            fmt::format("prefs: the settings file '{}' was damaged ({}); kept it as '{}' and started with "
                        "fresh settings",
                        path.string(), opened.reason, aside.string()));
        opened = OpenFile(path);
    }
    if (opened.status != OpenStatus::Ready)
        return InMemoryBecause(
            fmt::format("cannot use the settings file '{}': {}", path.string(), opened.reason));

    if (opened.skippedRows > 0)
        Log::Warning(
            fmt::format("prefs: ignored {} unreadable entries in '{}'", opened.skippedRows, path.string()));
    Log::Info(fmt::format("prefs: opened '{}' ({} keys)", path.string(), opened.rows.size()));
    return std::unique_ptr<PrefsStore>(
        new SqlitePrefsStore(path, std::move(opened.db), std::move(opened.rows)));
}

SqlitePrefsStore::SqlitePrefsStore(fs::path path, Database database, std::vector<Row> rows)
    : path_(std::move(path)), db_(std::move(database)) {
    for (auto& [key, value] : rows) Load(std::move(key), std::move(value));
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (!Commit())
        Log::Error(fmt::format("prefs: {} changed settings could not be saved to '{}' at close",
                               deleteAllPending_ ? dirty_.size() + 1 : dirty_.size(), path_.string()));
}

SqlitePrefsStore::OpenedFile SqlitePrefsStore::OpenFile(const fs::path& path) {
    OpenedFile opened;
    if (!MayBeSqlite(path)) {
        opened.status = OpenStatus::Damaged;
        opened.reason = "it is not an SQLite database";
        return opened;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    opened.db.reset(raw);  // a handle comes back even when opening fails, and must be closed
    if (rc != SQLITE_OK) {
        opened.status = IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unusable;
        opened.reason = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    } else {
        sqlite3_extended_result_codes(raw, 1);
        opened.status = CheckAndLoad(raw, opened);
    }
    // The file may be renamed next, so nothing may hold it open.
    if (opened.status != OpenStatus::Ready) opened.db.reset();
    return opened;
}

SqlitePrefsStore::OpenStatus SqlitePrefsStore::CheckAndLoad(sqlite3* db, OpenedFile& opened) {
    auto failed = [&](int rc) {
        opened.reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unusable;
    };
    if (sqlite3_db_readonly(db, "main") == 1) {
        opened.reason = "the file is read-only";
        return OpenStatus::Unusable;
    }
    // The first read also rolls back a transaction that a killed process left half-written.
    std::string check;
    int rc = QueryFirstRow(db, "PRAGMA quick_check", [&](sqlite3_stmt* row) {
        check = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    });
    if (rc != SQLITE_OK) return failed(rc);
    if (check != "ok") {
        opened.reason = fmt::format("quick_check: {}", check);
        return OpenStatus::Damaged;
    }
    rc = Exec(db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) return failed(rc);

    int version = 0;
    int objects = 0;
    rc = QueryFirstRow(db, "PRAGMA user_version",
                       [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
    if (rc == SQLITE_OK)
        rc = QueryFirstRow(db, "SELECT count(*) FROM sqlite_schema",
                           [&](sqlite3_stmt* row) { objects = sqlite3_column_int(row, 0); });
    if (rc != SQLITE_OK) return failed(rc);
    if (version > kSchemaVersion) {
        // Kept as it is: moving it aside would lose the newer game's settings.
        opened.reason =
            fmt::format("it was written by a newer version of the game (schema {}, this one knows {})",
                        version, kSchemaVersion);
        return OpenStatus::Unusable;
    }
    if (version == 0 && objects == 0) {
        const std::string create =
            fmt::format("BEGIN; {}; PRAGMA user_version = {}; COMMIT", kCreateTable, kSchemaVersion);
        rc = Exec(db, create.c_str());
        return rc == SQLITE_OK ? OpenStatus::Ready : failed(rc);
    }
    if (version != kSchemaVersion) {
        opened.reason = fmt::format("it is not a settings file (schema version {})", version);
        return OpenStatus::Damaged;
    }
    return LoadRows(db, opened);
}

SqlitePrefsStore::OpenStatus SqlitePrefsStore::LoadRows(sqlite3* db, OpenedFile& opened) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, ival, fval, sval FROM prefs", -1, &raw, nullptr);
    Statement select(raw);
    if (rc != SQLITE_OK) {
        opened.reason = fmt::format("unusable table: {}", sqlite3_errmsg(db));
        // A plain SQL error here means a missing table or column: the schema is not ours.
        return IsDamage(rc) || rc == SQLITE_ERROR ? OpenStatus::Damaged : OpenStatus::Unusable;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        Value value;
        if (!DecodeRow(raw, value)) {
            ++opened.skippedRows;
            continue;
        }
        const auto* key = static_cast<const char*>(sqlite3_column_blob(raw, 0));
        opened.rows.emplace_back(std::string(key ? key : "", sqlite3_column_bytes(raw, 0)), std::move(value));
    }
    if (rc != SQLITE_DONE) {
        opened.reason = sqlite3_errmsg(db);
        return IsDamage(rc) ? OpenStatus::Damaged : OpenStatus::Unusable;
    }
    return OpenStatus::Ready;
}

bool SqlitePrefsStore::DecodeRow(sqlite3_stmt* row, Value& value) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return false;
    const int intType = sqlite3_column_type(row, 2);
    const std::int64_t number = sqlite3_column_int64(row, 2);
    switch (sqlite3_column_int(row, 1)) {
        case kIntCode:
            if (intType != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
                number > std::numeric_limits<int>::max())
                return false;
            value = static_cast<int>(number);
            return true;
        case kFloatCode:
            if (intType == SQLITE_INTEGER && number >= 0 &&
                number <= std::numeric_limits<std::uint32_t>::max()) {
                value = std::bit_cast<float>(static_cast<std::uint32_t>(number));
                return true;
            }
            if (const int realType = sqlite3_column_type(row, 3);
                realType == SQLITE_FLOAT || realType == SQLITE_INTEGER) {
                value = static_cast<float>(sqlite3_column_double(row, 3));
                return true;
            }
            return false;
        case kStringCode: {
            if (sqlite3_column_type(row, 4) != SQLITE_TEXT) return false;
            const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 4));
            value = std::string(text ? text : "", sqlite3_column_bytes(row, 4));
            return true;
        }
        default:
            return false;
    }
}

void SqlitePrefsStore::Save() {
    Commit();
}

void SqlitePrefsStore::Tick(double realtimeSeconds) {
    lastTick_ = realtimeSeconds;
    if (!HasPending()) return;
    if (!dueAt_) dueAt_ = realtimeSeconds + kCommitInterval;
    if (realtimeSeconds >= *dueAt_) Commit();
}

void SqlitePrefsStore::OnKeyChanged(std::string_view key) {
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    MarkDue();
}

void SqlitePrefsStore::OnAllDeleted() {
    dirty_.clear();
    deleteAllPending_ = true;
    MarkDue();
}

// The change happened after the last tick; without one yet, the next tick starts the interval.
void SqlitePrefsStore::MarkDue() {
    if (!dueAt_ && lastTick_) dueAt_ = *lastTick_ + kCommitInterval;
}

bool SqlitePrefsStore::Commit() {
    if (!HasPending()) return true;
    if (!WriteChanges()) {
        const std::string error = sqlite3_errmsg(db_.get());
        if (!sqlite3_get_autocommit(db_.get())) Exec(db_.get(), "ROLLBACK");
        ReportCommitFailure(error);
        // Everything stays pending and is tried again one interval on.
        dueAt_ = lastTick_ ? std::optional(*lastTick_ + kCommitInterval) : std::nullopt;
        return false;
    }
    dirty_.clear();
    deleteAllPending_ = false;
    dueAt_.reset();
    if (commitFailing_) {
        commitFailing_ = false;
        Log::Info(fmt::format("prefs: saving to '{}' works again", path_.string()));
    }
    return true;
}

bool SqlitePrefsStore::WriteChanges() {
    if (Exec(db_.get(), "BEGIN IMMEDIATE") != SQLITE_OK) return false;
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
    const Value* value = Find(key);
    sqlite3_stmt* statement = Prepared(value ? kUpsert : kDelete);
    if (!statement) return false;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        switch (static_cast<ValueType>(value->index())) {
            case ValueType::Int:
                sqlite3_bind_int(statement, 2, kIntCode);
                sqlite3_bind_int(statement, 3, std::get<int>(*value));
                break;
            case ValueType::Float: {
                const float number = std::get<float>(*value);
                sqlite3_bind_int(statement, 2, kFloatCode);
                sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(number));
                sqlite3_bind_double(statement, 4, number);
                break;
            }
            case ValueType::String: {
                const std::string& text = std::get<std::string>(*value);
                sqlite3_bind_int(statement, 2, kStringCode);
                sqlite3_bind_text(statement, 5, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                break;
            }
        }
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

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
    commitFailing_ = true;
    Log::Warning(
        fmt::format("prefs: could not save settings to '{}': {}; the changes are kept and tried again",
                    path_.string(), error));
}

}  // namespace cd
