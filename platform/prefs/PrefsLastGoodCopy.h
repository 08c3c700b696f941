#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/prefs/PrefsFileReader.h"

struct sqlite3;

namespace cd {

// The last good copy of the settings file, kept beside it (prefs.db.last-good) for when the file
// itself is damaged beyond salvage or cannot be read. It is taken with SQLite's online backup from
// the open connection into a temporary file, checked, and only then renamed over the earlier
// copy: a copy of a file that went bad, or a process killed halfway, leaves the earlier one.
class PrefsLastGoodCopy {
  public:
    static std::filesystem::path PathFor(const std::filesystem::path& file);

    // Copies what is committed in db's main database. False, with the reason in `problem`, when
    // it cannot (the earlier copy then stays as it was).
    static bool Take(sqlite3* db, const std::filesystem::path& file, std::chrono::milliseconds lockWait,
                     std::string& problem);
    static PrefsFileReader::Result Read(const std::filesystem::path& file);
    // When the copy was taken, as local time ("2026-12-26 08:30"); empty without a copy.
    static std::string TakenAt(const std::filesystem::path& file);
};

}  // namespace cd
