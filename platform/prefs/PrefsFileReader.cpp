#include "platform/prefs/PrefsFileReader.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <unordered_set>

#include "platform/prefs/PrefsRowType.h"

namespace cd {

namespace fs = std::filesystem;

namespace {

// The walk and its probe read the same columns, so that a probe that passes means the walk will
// get past that row too (a row's text may sit on a page of its own).
constexpr const char* kWalkSql =
    "SELECT rowid, key, type, ival, fval, sval FROM prefs WHERE rowid > ?1 ORDER BY rowid";
constexpr const char* kProbeSql =
    "SELECT rowid, key, type, ival, fval, sval FROM prefs WHERE rowid > ?1 ORDER BY rowid LIMIT 1";
constexpr const char* kLookupSql = "SELECT rowid, key, type, ival, fval, sval FROM prefs WHERE rowid = ?1";
constexpr const char* kIndexSql[] = {
    "SELECT key, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key",
    "SELECT key, rowid FROM prefs INDEXED BY sqlite_autoindex_prefs_1 ORDER BY key DESC",
};
// Bounds the work on a file damaged in many places; each probe is one descent of the tree.
constexpr int kMaxProbes = 20000;

struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;
struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Close>;

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(row, column));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

using KeySet = std::unordered_set<std::string>;

// Adds the row whose columns start at `first` (key, type, ival, fval, sval).
void Take(sqlite3_stmt* row, int first, PrefsFileReader::Result& result, KeySet& seen) {
    MemoryPrefsStore::Value value;
    if (!PrefsFileReader::DecodeRow(row, first, value)) {
        ++result.unreadable;
        return;
    }
    std::string key = ColumnText(row, first);
    seen.insert(key);
    result.rows.emplace_back(std::move(key), std::move(value));
}

class TableWalk {
  public:
    TableWalk(sqlite3* db, PrefsFileReader::Result& result, KeySet& seen)
        : result_(result), seen_(seen), probe_(Prepare(db, kProbeSql)) {}

    void Run(sqlite3_stmt* walk) {
        // The table's rowids start at 1.
        sqlite3_int64 after = 0;
        for (;;) {
            sqlite3_bind_int64(walk, 1, after);
            int rc;
            while ((rc = sqlite3_step(walk)) == SQLITE_ROW) {
                after = sqlite3_column_int64(walk, 0);
                Take(walk, 1, result_, seen_);
            }
            sqlite3_reset(walk);
            if (rc == SQLITE_DONE) return;
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
                // Another program's lock is not damage: nothing read counts.
                result_.errorCode = rc;
                result_.error = sqlite3_errstr(rc);
                return;
            }
            result_.gaps = true;
            const auto next = NextReadableStart(after);
            if (!next) return;
            after = *next;
        }
    }

  private:
    bool Readable(sqlite3_int64 after) {
        ++probes_;
        sqlite3_stmt* probe = probe_.get();
        sqlite3_bind_int64(probe, 1, after);
        const int rc = sqlite3_step(probe);
        sqlite3_reset(probe);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    // A start past `after` from which the walk can go on: the damaged stretch is stepped over
    // in doubling strides, and the first stride that lands on a readable row is halved back to
    // the start of what can be read.
    std::optional<sqlite3_int64> NextReadableStart(sqlite3_int64 after) {
        if (!probe_) return std::nullopt;
        constexpr sqlite3_int64 kLast = std::numeric_limits<sqlite3_int64>::max();
        sqlite3_int64 unreadable = after;
        for (std::uint64_t stride = 1; probes_ < kMaxProbes; stride *= 2) {
            const sqlite3_int64 landing = static_cast<std::uint64_t>(kLast - after) < stride
                                              ? kLast
                                              : after + static_cast<sqlite3_int64>(stride);
            if (Readable(landing)) {
                sqlite3_int64 low = unreadable, high = landing;
                while (high - low > 1 && probes_ < kMaxProbes) {
                    const sqlite3_int64 middle = low + (high - low) / 2;
                    (Readable(middle) ? high : low) = middle;
                }
                return high;
            }
            if (landing == kLast) return std::nullopt;
            unreadable = landing;
        }
        return std::nullopt;
    }

    PrefsFileReader::Result& result_;
    KeySet& seen_;
    Statement probe_;
    int probes_ = 0;
};

// Every key the index names that the walk did not read is looked up by its rowid, or counted as
// lost. The index is walked from both ends, so that a damaged stretch of it hides only the keys
// in between; when it can be read whole, the loss is known exactly.
void CountFromIndex(sqlite3* db, PrefsFileReader::Result& result, KeySet& seen) {
    Statement lookup = Prepare(db, kLookupSql);
    if (!lookup) return;
    KeySet named;
    bool indexWhole = false;
    for (const char* sql : kIndexSql) {
        Statement index = Prepare(db, sql);
        if (!index) return;  // not our schema's index: the loss stays uncounted
        int rc;
        while ((rc = sqlite3_step(index.get())) == SQLITE_ROW) {
            std::string key = ColumnText(index.get(), 0);
            if (!named.insert(key).second) {
                indexWhole = true;  // the walk from the other end got this far
                break;
            }
            if (seen.count(key)) continue;
            sqlite3_bind_int64(lookup.get(), 1, sqlite3_column_int64(index.get(), 1));
            if (sqlite3_step(lookup.get()) == SQLITE_ROW && ColumnText(lookup.get(), 1) == key)
                Take(lookup.get(), 1, result, seen);
            else
                ++result.lost;
            sqlite3_reset(lookup.get());
        }
        if (indexWhole || rc == SQLITE_DONE) {
            indexWhole = true;
            break;
        }
    }
    if (indexWhole) result.gaps = false;
}

// SQLite's URI form of a path: everything but plain characters percent-encoded.
std::string UriPath(const fs::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri;
}

}  // namespace

PrefsFileReader::Result PrefsFileReader::Read(sqlite3* db) {
    Result result;
    Statement walk = Prepare(db, kWalkSql);
    if (!walk) {
        result.errorCode = sqlite3_extended_errcode(db);
        result.error = sqlite3_errmsg(db);
        return result;
    }
    KeySet seen;
    TableWalk(db, result, seen).Run(walk.get());
    if (result.gaps) CountFromIndex(db, result, seen);
    return result;
}

PrefsFileReader::Result PrefsFileReader::ReadFile(const fs::path& file, Journal journal,
                                                  std::chrono::milliseconds lockWait) {
    Result result;
    std::error_code ec;
    if (auto problem = NotARegularFile(file)) {
        result.error = *problem;
    } else if (!fs::exists(file, ec)) {
        result.error = "there is no such file";
    } else if (!MayBeSqlite(file)) {
        result.error = "it is not an SQLite database";
    }
    if (!result.Reached()) return result;

    const std::string uri = UriPath(file) + (journal == Journal::Ignore ? "?immutable=1" : "?mode=ro");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) {
        result.errorCode = rc;
        result.error = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        return result;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, static_cast<int>(lockWait.count()));
    return Read(raw);
}

std::optional<std::string> PrefsFileReader::NotARegularFile(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::nullopt;
        return "it cannot be looked at: " + std::error_code(errno, std::generic_category()).message();
    }
    if (S_ISLNK(info.st_mode) && ::stat(file.c_str(), &info) != 0)
        return errno == ENOENT
                   ? std::string("it is a link to nothing")
                   : "it cannot be looked at: " + std::error_code(errno, std::generic_category()).message();
    if (S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return std::string("it is a folder, not a file");
    if (S_ISFIFO(info.st_mode)) return std::string("it is a FIFO, not a regular file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return std::string("it is a device, not a regular file");
    if (S_ISSOCK(info.st_mode)) return std::string("it is a socket, not a regular file");
    return std::string("it is not a regular file");
}

bool PrefsFileReader::MayBeSqlite(const fs::path& file) {
    static constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    // Non-blocking, and checked again once open: a FIFO put in its place meanwhile must not hang.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return true;  // missing or unreadable: SQLite says which
    struct stat info {};
    char start[sizeof kHeader] = {};
    ssize_t got = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) got = ::read(fd, start, sizeof start);
    ::close(fd);
    return got == 0 ||
           (got == static_cast<ssize_t>(sizeof start) && std::memcmp(start, kHeader, sizeof start) == 0);
}

bool PrefsFileReader::DecodeRow(sqlite3_stmt* row, int first, MemoryPrefsStore::Value& value) {
    if (sqlite3_column_type(row, first) != SQLITE_TEXT) return false;
    const int intType = sqlite3_column_type(row, first + 2);
    const std::int64_t number = sqlite3_column_int64(row, first + 2);
    switch (sqlite3_column_int(row, first + 1)) {
        case PrefsRowType::kInt:
            if (intType != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
                number > std::numeric_limits<int>::max())
                return false;
            value = static_cast<int>(number);
            return true;
        case PrefsRowType::kFloat:
            if (intType == SQLITE_INTEGER && number >= 0 &&
                number <= std::numeric_limits<std::uint32_t>::max()) {
                value = std::bit_cast<float>(static_cast<std::uint32_t>(number));
                return true;
            }
            if (const int realType = sqlite3_column_type(row, first + 3);
                realType == SQLITE_FLOAT || realType == SQLITE_INTEGER) {
                value = static_cast<float>(sqlite3_column_double(row, first + 3));
                return true;
            }
            return false;
        case PrefsRowType::kString: {
            if (sqlite3_column_type(row, first + 4) != SQLITE_TEXT) return false;
            value = ColumnText(row, first + 4);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace cd
