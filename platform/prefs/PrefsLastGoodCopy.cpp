/*
 * Makes, reads and dates a spare of the settings database that lies beside it. Take runs SQLite's
 * backup from the caller's open connection into a ".tmp" neighbour, closes that neighbour, syncs
 * it and renames it into place. Read and TakenAt need only the settings file's path, from which
 * PathFor derives the copy's name. No state is kept between calls.
 */
#include "platform/prefs/PrefsLastGoodCopy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <system_error>

namespace cd {

namespace fs = std::filesystem;

namespace {

struct Close {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, Close>;

// Gives "ok" for a sound database, else the first problem found, or SQLite's error text when the
// check itself could not run.
std::string QuickCheck(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
        result = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return result;
}

// The copy must be on the disk before its name replaces the earlier one's, and the new name too.
void Sync(const fs::path& path) {
    // Read-only, because a folder cannot be opened for writing and Take syncs the parent folder
    // through here too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path PrefsLastGoodCopy::PathFor(const fs::path& file) {
    return file.parent_path() / (file.filename().string() + ".last-good");
}

bool PrefsLastGoodCopy::Take(sqlite3* db, const fs::path& file, std::chrono::milliseconds lockWait,
                             std::string& problem) {
    const fs::path copy = PathFor(file);
    const fs::path temporary = copy.string() + ".tmp";
    std::error_code ec;
    fs::remove(temporary, ec);
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(temporary.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database target(raw);
    // `why` is a string of its own: the messages passed in belong to the connection that reset()
    // closes. Resetting again after the close further down does nothing.
    auto fail = [&](std::string why) {
        problem = std::move(why);
        target.reset();
        fs::remove(temporary, ec);
        return false;
    };
    if (opened != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened));
    // It takes the copy's name only once whole, so it needs no journal of its own.
    sqlite3_exec(raw, "PRAGMA journal_mode = OFF", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(raw, static_cast<int>(lockWait.count()));

    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db, "main");
    if (!backup) return fail(sqlite3_errmsg(raw));
    // -1 copies all remaining pages in one step, so success is SQLITE_DONE, not SQLITE_OK.
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) return fail(sqlite3_errstr(stepped));
    if (finished != SQLITE_OK) return fail(sqlite3_errmsg(raw));
    // The backup copies pages as they are: a file that went bad since it was opened must not
    // replace the good copy.
    if (const std::string check = QuickCheck(raw); check != "ok")
        return fail("the settings file fails its check (" + check + ")");
    target.reset();

    Sync(temporary);
    fs::rename(temporary, copy, ec);
    if (ec) return fail(ec.message());
    Sync(copy.parent_path());
    return true;
}

PrefsFileReader::Result PrefsLastGoodCopy::Read(const fs::path& file) {
    return PrefsFileReader::ReadFile(PathFor(file));
}

std::string PrefsLastGoodCopy::TakenAt(const fs::path& file) {
    struct stat info {};
    // Renaming keeps the modification time, so this is when the copy was written. A failed stat,
    // as with no copy, gives the empty string.
    if (::stat(PathFor(file).c_str(), &info) != 0) return {};
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace cd
