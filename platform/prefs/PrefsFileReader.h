#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/MemoryPrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cd {

// Reads the rows of a settings file, row by row, past whatever part of it is damaged: the table is
// walked in rowid order and a damaged stretch is stepped over; where that leaves gaps, the key
// index names the keys that were there, so that what was lost can be counted (and the rows it
// points to looked up one by one).
class PrefsFileReader {
  public:
    using Row = MemoryPrefsStore::Row;

    struct Result {
        std::vector<Row> rows;
        int unreadable = 0;  // rows found whose columns this version cannot read
        int lost = 0;        // keys the index names whose rows could not be read
        bool gaps = false;   // parts of the file could not be walked at all: more may be lost
        int errorCode = 0;   // with `error`: the table could not be reached at all
        std::string error;

        bool Reached() const { return error.empty(); }
        // Every row there was, read.
        bool Whole() const { return Reached() && unreadable == 0 && lost == 0 && !gaps; }
    };

    enum class Journal { Honour, Ignore };

    // Reads through an open connection.
    static Result Read(sqlite3* db);
    // Opens `file` read-only and reads it; nothing in or beside the file is changed. With
    // Journal::Ignore the file is read as it lies, without locks or its journal (for a journal
    // that cannot be used).
    static Result ReadFile(const std::filesystem::path& file, Journal journal = Journal::Honour,
                           std::chrono::milliseconds lockWait = std::chrono::milliseconds(0));

    // What is wrong with `file` for SQLite to open it, checked without opening it in a way that
    // could block (a FIFO, a device): "it is a FIFO", ...; nothing for a regular file (through a
    // link) or a missing one.
    static std::optional<std::string> NotARegularFile(const std::filesystem::path& file);
    // Whether the file is empty, missing, or starts with SQLite's header.
    static bool MayBeSqlite(const std::filesystem::path& file);

    // False for a row this version cannot read (wrong column types, unknown type code). The row's
    // key, type, ival, fval and sval are the columns from `first` on.
    static bool DecodeRow(sqlite3_stmt* row, int first, MemoryPrefsStore::Value& value);
};

}  // namespace cd
