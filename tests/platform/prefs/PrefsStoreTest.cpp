/*
 * Exercises cd::PrefsStore on real SQLite files in a fresh temporary folder for each test. The
 * usual path is to write through one store, let it commit by Tick, Save or closing, and open
 * another on the same folder to see what reached the file. Raw SQLite connections and direct byte
 * writes play the part of other programs and of damage, and the fixture's log sink shows which
 * warnings came out. Some tests fork: a writer to be killed mid-commit, and sessions that need
 * fewer rights or might hang. Parameterized suites run one body over a table of cases.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/PrefsLastGoodCopy.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MemoryLogSink.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"

namespace {

namespace fs = std::filesystem;
using cd::PrefsStore;
using ValueType = PrefsStore::ValueType;

// Gives an empty string when the file cannot be opened, so a caller that needs the file to exist
// has to check for that, as NoSingleByteFlipResetsProgress does for its copy.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first, so the new bytes replace the whole content. The temporary stream closes at the
// end of the statement, before the caller goes on to open the file.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// SQL on the file from outside the store, as another program would.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the buffer. The assertion waits until after the close,
    // because a failed ASSERT returns at once and would leave the connection open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string RawQuickCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Opened read-write, because a writer killed mid-commit can leave a journal that SQLite must
    // roll back before it reads the file, and a read-only connection cannot do that.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // A sound database gives one row that reads "ok". A failed prepare or step gives SQLite's
        // error text instead, so the caller's comparison prints the cause.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        else
            result = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

constexpr std::chrono::milliseconds kShortLockWait{50};

// Gives each test its own folder and log sink, so the files set aside and the warnings found
// belong to that test alone.
class PrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place and creates the folder, so the string has to be
        // writable and goes into dir_ only after the call.
        std::string pattern = (fs::temp_directory_path() / "citydrive-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        cd::Log::AddSink(log_);
    }
    void TearDown() override {
        cd::Log::RemoveSink(log_);
        // With an error code remove_all does not throw, so a folder that cannot be cleared does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Short, so that the tests that hold a lock do not wait long for it.
    std::unique_ptr<PrefsStore> Open() const { return PrefsStore::Open(dir_, kShortLockWait); }
    fs::path File() const { return dir_ / PrefsStore::kFileName; }
    // The marker may stand anywhere in the name, so journals that were set aside count as well as
    // the database.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }
    // All the parts must stand in the same warning line; parts spread over two lines do not match.
    // With no parts, the first warning is enough.
    bool LogHasWarningWith(std::initializer_list<std::string> parts) const {
        for (const auto& line : log_->Lines()) {
            if (line.level != cd::LogLevel::Warning) continue;
            bool all = true;
            for (const auto& part : parts) all = all && line.text.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    fs::path dir_;
    std::shared_ptr<cd::MemoryLogSink> log_ = std::make_shared<cd::MemoryLogSink>();
};

// --- Persistence and the commit schedule ---------------------------------------------------------

TEST_F(PrefsStoreTest, ValuesTypesAndDeletesSurviveReopen) {
    // Keys that would break SQL put together as text, and texts SQLite could mangle.
    const std::string nulKey("nul\0key", 7);
    const std::string injection = "x'); DROP TABLE prefs; --";
    const std::string longText(100000, 'q');
    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->FilePath(), File());
        store->SetInt("min", std::numeric_limits<int>::min());
        store->SetInt("max", std::numeric_limits<int>::max());
        store->SetFloat("volume", 0.3f);
        store->SetString("name", "Ünïcødé \"quoted\" it's");
        store->SetString("empty", "");
        store->SetString("long", longText);
        store->SetInt(injection, 1);
        store->SetInt(nulKey, 2);
        store->SetInt("", 3);
        store->SetInt("retyped", 9);
        store->SetInt("deleted after commit", 4);
        store->SetInt("deleted before commit", 5);
        // Puts the first values into the file, "retyped" as an int among them, so the changes
        // below have to alter rows that are already there.
        store->Save();
        store->SetString("retyped", "now text");
        store->DeleteKey("deleted after commit");
        store->DeleteKey("deleted before commit");
    }  // closing commits the rest

    auto store = Open();
    EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->GetFloat("volume"), 0.3f);
    EXPECT_EQ(store->GetString("name"), "Ünïcødé \"quoted\" it's");
    EXPECT_EQ(store->TypeOf("empty"), ValueType::String);
    EXPECT_EQ(store->GetString("long"), longText);
    EXPECT_EQ(store->GetInt(injection), 1);
    EXPECT_EQ(store->GetInt(nulKey), 2);
    // A key cut at its zero byte would turn up here as "nul". The explicit length 7 in the
    // constructor is what keeps the rest of the key.
    EXPECT_FALSE(store->HasKey("nul"));
    EXPECT_EQ(store->GetInt(""), 3);
    EXPECT_EQ(store->TypeOf("retyped"), ValueType::String);
    EXPECT_EQ(store->GetString("retyped"), "now text");
    EXPECT_FALSE(store->HasKey("deleted after commit"));
    EXPECT_FALSE(store->HasKey("deleted before commit"));
    EXPECT_TRUE(AsideFiles().empty());
}

// Times are the values passed to Tick. The change made at 10.0 falls due at 11.0: nothing is in
// the file at 10.99, and at 11.0 it gets the newest value, 6, not the 5 that started the wait.
TEST_F(PrefsStoreTest, CommitsOneIntervalAfterTheFirstChangeAndOnSave) {
    auto store = Open();
    // A second store on the same folder sees only what has been committed; -1 means that the key
    // is not in the file.
    auto inFile = [&](const char* key) { return Open()->GetInt(key, -1); };

    store->Tick(10.0);
    store->SetInt("coins", 5);
    EXPECT_EQ(store->GetInt("coins"), 5);  // visible at once
    store->Tick(10.5);
    store->SetInt("coins", 6);  // a later change does not push the commit back
    store->Tick(10.99);
    EXPECT_EQ(inFile("coins"), -1);
    store->Tick(11.0);
    EXPECT_EQ(inFile("coins"), 6);

    // The next change starts a new interval.
    store->Tick(20.0);
    store->SetInt("coins", 7);
    store->Tick(20.9);
    EXPECT_EQ(inFile("coins"), 6);
    store->Save();
    EXPECT_EQ(inFile("coins"), 7);
}

// Before the first tick there is no time to count from, so the tick at 3.0 starts the interval and
// the commit comes at 4.0, not yet at 3.9.
TEST_F(PrefsStoreTest, ChangeBeforeTheFirstTickCommitsOneIntervalAfterIt) {
    auto store = Open();
    store->SetInt("coins", 5);
    store->Tick(3.0);
    store->Tick(3.9);
    EXPECT_FALSE(Open()->HasKey("coins"));
    store->Tick(4.0);
    EXPECT_EQ(Open()->GetInt("coins"), 5);
}

TEST_F(PrefsStoreTest, CommitWritesOnlyChangedKeysAndDeleteAllClearsTheFile) {
    auto store = Open();
    store->SetInt("mine", 1);
    store->Save();
    // The open store loaded its values before this row existed and does not know of it, so the row
    // survives only if a commit touches nothing but changed keys.
    RawExec(File(), "INSERT INTO prefs(key, type, ival) VALUES('theirs', 0, 42)");

    store->SetInt("mine", 2);
    store->Save();
    {
        auto reader = Open();
        EXPECT_EQ(reader->GetInt("mine"), 2);
        EXPECT_EQ(reader->GetInt("theirs"), 42);  // a rewrite of the whole table would have lost it
    }

    // Clearing just the keys this store knows would leave "theirs" behind, so the table itself has
    // to be emptied. The set that follows must be applied after the clearing, or it would be lost
    // with the rest.
    store->DeleteAll();
    store->SetInt("after", 3);
    store->Save();
    auto reader = Open();
    EXPECT_FALSE(reader->HasKey("mine"));
    EXPECT_FALSE(reader->HasKey("theirs"));
    EXPECT_EQ(reader->GetInt("after"), 3);
}

TEST_F(PrefsStoreTest, FailedCommitKeepsItsChangesForTheNextOne) {
    auto store = Open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps the store from writing without changing anything itself, and
    // the ROLLBACK further down gives the lock up with the file unaltered.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("coins", 5);
    store->Save();
    EXPECT_TRUE(LogHasWarningWith({"could not save", File().string()}));
    EXPECT_EQ(store->GetInt("coins"), 5);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The store has had no tick so far, so this one starts the count for the change that the
    // failed Save left pending.
    store->Tick(1.0);
    store->Tick(2.0);  // the retry falls due one interval on
    EXPECT_EQ(Open()->GetInt("coins"), 5);
}

// Compares bits, because == would call -0.0 equal to 0.0 and a NaN unequal to itself. SQLite
// stores a bound NaN as NULL, so a real column alone could not bring the NaN values back.
TEST_F(PrefsStoreTest, FloatsReadBackBitForBit) {
    const std::vector<float> values = {
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
        std::bit_cast<float>(0x7fc12345u),  // NaN with a payload
    };
    {
        auto store = Open();
        for (std::size_t i = 0; i < values.size(); ++i) store->SetFloat("f" + std::to_string(i), values[i]);
    }
    auto store = Open();
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(values[i]));
    }
}

TEST_F(PrefsStoreTest, UnreadableRowsAreSkippedAndTheRestLoads) {
    // Opening and closing a store creates the file with its prefs table, which the inserts need.
    Open().reset();
    // The columns are key, type, integer, real and text, with type 0 for int, 1 for float and 2
    // for string. The float row has no integer and must fall back on its real value, 0.25.
    // 4294967296 is 2 to the power 32 and does not fit an int; that row and the three after it are
    // the four to be skipped and counted.
    RawExec(File(),
            "INSERT INTO prefs VALUES('int', 0, 5, NULL, NULL);"
            "INSERT INTO prefs VALUES('float without bits', 1, NULL, 0.25, NULL);"
            "INSERT INTO prefs VALUES('int too wide', 0, 4294967296, NULL, NULL);"
            "INSERT INTO prefs VALUES('int missing', 0, NULL, NULL, NULL);"
            "INSERT INTO prefs VALUES('text missing', 2, NULL, NULL, NULL);"
            "INSERT INTO prefs VALUES('unknown type', 9, 1, 1.0, 'x');");
    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("int"), 5);
    EXPECT_EQ(store->GetFloat("float without bits"), 0.25f);
    for (const char* key : {"int too wide", "int missing", "text missing", "unknown type"})
        EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(LogHasWarningWith({"ignored 4 unreadable entries", File().string()}));
    // Rows that cannot be used do not make the file a damaged one: it stays in place and in use.
    EXPECT_TRUE(AsideFiles().empty());
}

// --- Types: the same table for the memory store, the SQLite store and the SQLite store reopened ----

enum class StoreKind { Memory, Sqlite, SqliteReopened };

// One write to a key and what the getters must give afterwards. A getter of another type returns
// the default passed to it and converts nothing: after SetInt(k, 7), GetFloat gives -1.5 and not
// 7.0.
struct Action {
    const char* name;
    std::function<void(PrefsStore&, const std::string&)> apply;
    std::optional<ValueType> type;  // what the key holds afterwards
    int asInt;                      // what each getter then returns, given the defaults below
    float asFloat;
    std::string asString;
};

// No default equals the 7 that the actions store, so a getter that fell back can be told from one
// that converted.
constexpr int kIntDefault = -1;
constexpr float kFloatDefault = -1.5f;
constexpr const char* kStringDefault = "default";

const std::vector<Action>& Actions() {
    static const std::vector<Action> actions = {
        {"int", [](PrefsStore& s, const std::string& k) { s.SetInt(k, 7); }, ValueType::Int, 7, kFloatDefault,
         kStringDefault},
        {"float", [](PrefsStore& s, const std::string& k) { s.SetFloat(k, 7.0f); }, ValueType::Float,
         kIntDefault, 7.0f, kStringDefault},
        {"string", [](PrefsStore& s, const std::string& k) { s.SetString(k, "7"); }, ValueType::String,
         kIntDefault, kFloatDefault, "7"},
        {"delete", [](PrefsStore& s, const std::string& k) { s.DeleteKey(k); }, std::nullopt, kIntDefault,
         kFloatDefault, kStringDefault},
    };
    return actions;
}

class PrefsStoreTypesTest : public PrefsStoreTest, public ::testing::WithParamInterface<StoreKind> {};

// Four actions followed by four give 16 pairs, each under its own key such as "int->float", so one
// store holds them all without one pair disturbing another. Only the second action of a pair may
// show; "delete->delete" covers deleting a key that was never set.
TEST_P(PrefsStoreTypesTest, EachGetterOnEachStoredTypeAfterEachEarlierValue) {
    std::unique_ptr<PrefsStore> store = GetParam() == StoreKind::Memory ? PrefsStore::InMemory() : Open();
    auto keyOf = [](const Action& before, const Action& after) {
        return std::string(before.name) + "->" + after.name;
    };
    for (const auto& before : Actions())
        for (const auto& after : Actions()) {
            before.apply(*store, keyOf(before, after));
            after.apply(*store, keyOf(before, after));
        }
    if (GetParam() == StoreKind::SqliteReopened) {
        // Closing commits the pending writes, so the first store must be gone before the next one
        // opens. Assigning Open() directly would load the file while the old store still held
        // them.
        store.reset();
        store = Open();
    }
    for (const auto& before : Actions())
        for (const auto& after : Actions()) {
            const std::string key = keyOf(before, after);
            SCOPED_TRACE(key);
            EXPECT_EQ(store->TypeOf(key), after.type);
            EXPECT_EQ(store->HasKey(key), after.type.has_value());
            EXPECT_EQ(store->GetInt(key, kIntDefault), after.asInt);
            EXPECT_EQ(store->GetFloat(key, kFloatDefault), after.asFloat);
            EXPECT_EQ(store->GetString(key, kStringDefault), after.asString);
        }
}

INSTANTIATE_TEST_SUITE_P(PrefsStore, PrefsStoreTypesTest,
                         ::testing::Values(StoreKind::Memory, StoreKind::Sqlite, StoreKind::SqliteReopened),
                         [](const auto& info) {
                             // googletest builds test names from these strings, so they have to be
                             // unique and free of spaces. The other suites take theirs from the
                             // name field of each case.
                             switch (info.param) {
                                 case StoreKind::Memory:
                                     return "Memory";
                                 case StoreKind::Sqlite:
                                     return "Sqlite";
                                 case StoreKind::SqliteReopened:
                                     return "SqliteReopened";
                             }
                             return "Unknown";
                         });

// --- Damaged files ----------------------------------------------------------------------------------

struct Damage {
    const char* name;
    // Leaves the damaged file behind for the test to open, and must have closed whatever store or
    // connection it used to make it.
    std::function<void(const fs::path& dir, const fs::path& file)> make;
    bool keepsOld = false;  // "old" carries over: salvaged, or from the last good copy
};

class PrefsStoreRecoveryTest : public PrefsStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsStoreRecoveryTest, DamagedFileIsKeptAsideAndWhatCanBeReadCarriesOver) {
    GetParam().make(dir_, File());
    // Read before Open, which moves the file away, so that the one set aside can be compared byte
    // for byte.
    const std::string damagedBytes = ReadBytes(File());

    {
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadBytes(aside[0]), damagedBytes);
        // The closing quote ties the match to the file's own path; without it, a longer path that
        // begins the same way would do.
        EXPECT_TRUE(LogHasWarningWith({File().string() + "'", aside[0].string()}));
        EXPECT_EQ(store->HasKey("old"), GetParam().keepsOld);
        store->SetInt("fresh", 1);
    }
    // From here on only the second open can add lines, so the check for "damaged" speaks for the
    // replacement file and not for the original.
    log_->Clear();
    auto store = Open();
    EXPECT_EQ(store->GetInt("fresh"), 1);
    EXPECT_FALSE(log_->Contains("damaged"));
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreRecoveryTest,
    ::testing::Values(
        Damage{"GarbageBytes",
               [](const fs::path&, const fs::path& file) {
                   std::string bytes(4096, '\0');
                   // The pattern starts with the byte 7, where an SQLite file starts with the
                   // letter S, so not even the header passes for a database.
                   for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
                   WriteBytes(file, bytes);
               }},
        Damage{"TruncatedDatabase",
               [](const fs::path& dir, const fs::path& file) {
                   {
                       auto store = PrefsStore::Open(dir);
                       // Over 40000 bytes of text follow this entry, so the file spans many pages
                       // and cutting it in half takes whole pages away.
                       store->SetInt("old", 1);
                       for (int i = 0; i < 400; ++i)
                           store->SetString("key" + std::to_string(i), std::string(100, 'v'));
                   }
                   // The store has to be closed before the cut: closing commits the rows, and a
                   // store still open could write to the shortened file.
                   fs::resize_file(file, fs::file_size(file) / 2);
               },
               true},
        Damage{"ForeignDatabase",
               [](const fs::path&, const fs::path& file) {
                   RawExec(file, "CREATE TABLE scores(name TEXT, points INT)");
               }},
        Damage{
            "SettingsTableWithoutItsColumns",
            [](const fs::path&, const fs::path& file) {
                // This is a sound SQLite file, but its table has only the key column. It is still
                // set aside, and "old" does not carry over because its row has no type or value to
                // read.
                RawExec(
                    file,
                    "CREATE TABLE prefs(key TEXT); INSERT INTO prefs VALUES('old'); PRAGMA user_version = 1");
            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, DamagedFileTakesItsJournalsAlongAndRepeatsGetFreeNames) {
    WriteBytes(File(), std::string(2048, 'x'));
    WriteBytes(File().string() + "-journal", "journal");
    WriteBytes(File().string() + "-wal", "log");
    // A journal left behind would sit beside the fresh database under a matching name, where
    // SQLite could take it for that database's own. So all three files have to move together.
    Open().reset();
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 3u);
    for (const char* suffix : {"-journal", "-wal"}) {
        EXPECT_FALSE(fs::exists(File().string() + suffix)) << suffix;
        // The marker goes before the suffix and not after it, so exactly one of the new names must
        // end in each journal suffix.
        EXPECT_EQ(std::count_if(aside.begin(), aside.end(),
                                [&](const fs::path& p) { return p.string().ends_with(suffix); }),
                  1)
            << suffix;
    }

    // Damaged again: its own name (with a counter within the same second), the first copy untouched.
    WriteBytes(File(), std::string(2048, 'y'));
    Open().reset();
    aside = AsideFiles();
    // Three files from the first time and one from the second, which had no journals. The counts
    // by content below show that no earlier file was overwritten.
    EXPECT_EQ(aside.size(), 4u);
    std::vector<std::string> contents;
    for (const auto& path : aside) contents.push_back(ReadBytes(path));
    EXPECT_EQ(std::count(contents.begin(), contents.end(), std::string(2048, 'x')), 1);
    EXPECT_EQ(std::count(contents.begin(), contents.end(), std::string(2048, 'y')), 1);
    EXPECT_EQ(std::count(contents.begin(), contents.end(), "journal"), 1);
}

// --- Places the store cannot use: memory only, nothing moved ------------------------------------------

struct Unusable {
    const char* name;
    // Prepares the case and returns the data folder to open and the text the warning must name.
    std::function<std::pair<fs::path, std::string>(const fs::path& dir)> make;
};

class PrefsStoreUnusableTest : public PrefsStoreTest, public ::testing::WithParamInterface<Unusable> {};

TEST_P(PrefsStoreUnusableTest, GivesAWorkingMemoryStoreAndAWarning) {
    // The second value is the text the warning must hold: the path with the system's reason, the
    // path alone, or the schema problem, depending on the case.
    const auto [dataDir, named] = GetParam().make(dir_);
    {
        auto store = PrefsStore::Open(dataDir);
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(store->FilePath().empty());
        EXPECT_TRUE(LogHasWarningWith({named, "kept in memory"}))
            << (log_->Lines().empty() ? "" : log_->Lines()[0].text);
        store->SetInt("coins", 5);
        // A memory store has no file to write, so Save must do no harm: the value stays readable
        // and nothing appears among the files set aside.
        store->Save();
        EXPECT_EQ(store->GetInt("coins"), 5);
    }
    EXPECT_TRUE(AsideFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreUnusableTest,
    ::testing::Values(Unusable{"FolderUnderARegularFile",
                               [](const fs::path& dir) {
                                   WriteBytes(dir / "plain", "x");
                                   // No folder can be made below a regular file. The warning has
                                   // to give the path together with the system's reason, not just
                                   // say that opening failed.
                                   const fs::path dataDir = dir / "plain" / "citydrive";
                                   return std::pair(dataDir, dataDir.string() + "': Not a directory");
                               }},
                      Unusable{"SettingsFileIsAFolder",
                               [](const fs::path& dir) {
                                   fs::create_directory(dir / PrefsStore::kFileName);
                                   return std::pair(dir, (dir / PrefsStore::kFileName).string());
                               }},
                      Unusable{"NewerSchema",
                               [](const fs::path& dir) {
                                   // A table with the wrong columns under version 1 is set aside
                                   // as damaged. Version 2 marks the file as newer, so the same
                                   // kind of mismatch must leave it where it is.
                                   RawExec(dir / PrefsStore::kFileName,
                                           "CREATE TABLE prefs(k TEXT); PRAGMA user_version = 2");
                                   return std::pair(dir, std::string("newer version"));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, NewerSchemaFileIsLeftAsItWas) {
    RawExec(File(), "CREATE TABLE prefs(k TEXT); PRAGMA user_version = 2");
    // The whole content is compared, so even a small change to the header, made while looking at
    // the file or on closing, would show.
    const std::string before = ReadBytes(File());
    {
        auto store = Open();
        store->SetInt("coins", 1);
    }
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(PrefsStoreTest, FileLockedByAnotherProgramIsLeftAlone) {
    // The temporary store is destroyed at the end of this statement, and closing it commits the
    // value.
    Open()->SetInt("coins", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(LogHasWarningWith({File().string(), "locked", "kept in memory"}));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A lock must not be mistaken for damage: nothing is set aside, and the value is there again
    // once the other connection lets go.
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(Open()->GetInt("coins"), 5);
}

// --- The world's store ---------------------------------------------------------------------------------

TEST_F(PrefsStoreTest, AWorldWithoutAStoreMakesAnInMemoryOneAndAnInstalledOneReplacesIt) {
    cd::World world(std::make_shared<cd::VirtualClock>());
    PrefsStore& made = world.Service<PrefsStore>();
    EXPECT_FALSE(made.IsPersistent());
    made.SetInt("PrefsStoreTest.fallback", 1);
    EXPECT_EQ(&world.Service<PrefsStore>(), &made) << "made once";

    std::shared_ptr<PrefsStore> store = PrefsStore::InMemory();
    // The test drops the returned pointer here, and it may be the last owner of the old store, so
    // `made` is not to be used from this line on.
    EXPECT_NE(world.InstallService<PrefsStore>(store), nullptr) << "gives back the one it replaced";
    EXPECT_EQ(&world.Service<PrefsStore>(), store.get());
    EXPECT_FALSE(world.Service<PrefsStore>().HasKey("PrefsStoreTest.fallback"));

    // Removing a store does not bring back the one it replaced. FindService only looks and gives
    // null, while Service makes another, empty one.
    EXPECT_EQ(world.RemoveService<PrefsStore>(), store);
    EXPECT_EQ(world.FindService<PrefsStore>(), nullptr);
    EXPECT_FALSE(world.Service<PrefsStore>().HasKey("PrefsStoreTest.fallback")) << "a fresh one";
}

// --- A writer killed at any moment ----------------------------------------------------------------------

constexpr int kCopies = 100;

std::string CopyKey(int i) {
    return "copy" + std::to_string(i);
}
// The text ends in the counter, so one left over from an earlier commit differs from the expected
// one. The 80 letters before it add bulk to each commit.
std::string TextFor(int n) {
    return std::string(80, 't') + std::to_string(n);
}

// Runs in the forked child until it is killed. Each commit writes the same counter under many keys.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int reportFd, int commitsBeforeReport) {
    auto store = PrefsStore::Open(dir);
    // The child is a copy of the test process, so it leaves through _exit: a normal exit would run
    // the process's exit handlers and flush its copied buffers a second time.
    if (!store->IsPersistent()) _exit(2);
    // Goes on from the counter in the file, so it keeps growing from round to round. With 7 in the
    // file and a report after 3, the child commits 8 and 9, then reports 9 just before it commits
    // 10.
    int n = store->GetInt("n");
    const int reportAt = n + commitsBeforeReport;
    for (;;) {
        ++n;
        store->SetInt("n", n);
        for (int i = 0; i < kCopies; ++i) {
            store->SetInt(CopyKey(i), n);
            store->SetString(CopyKey(i) + "_text", TextFor(n));
        }
        // Set last, as "n" is set first, with 200 values between them. All 202 go into one commit,
        // so after a kill they must agree.
        store->SetInt("n_copy", n);
        // Reported just before a commit, so that the kill lands inside it.
        const int committed = n - 1;
        if (n == reportAt && write(reportFd, &committed, sizeof committed) != sizeof committed) _exit(3);
        store->Save();
    }
}

TEST_F(PrefsStoreTest, WriterKilledMidCommitLeavesAWholeConsistentFile) {
    int last = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // Does not return, so the child cannot run on into the parent's checks or into
            // TearDown, which would delete the folder.
            WriteUntilKilled(dir_, pipeFds[1], 3 + round % 3);
        }
        // With this end closed, read returns 0 if the child ends without a report; left open in
        // the parent, it would keep read waiting for good.
        close(pipeFds[1]);
        int reported = 0;
        const ssize_t got = read(pipeFds[0], &reported, sizeof reported);
        // Real time, not game time: each round lets the commit run a little further before the kill.
        std::this_thread::sleep_for(std::chrono::microseconds(400 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the writer is really gone, and its file locks with it, before anything opens
        // the file.
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        // Checked only after the kill and the wait, because a failed ASSERT leaves the test at
        // once and would leave the child running.
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof reported)) << "the writer ended early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        EXPECT_EQ(RawQuickCheck(File()), "ok");
        log_->Clear();
        auto store = Open();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(log_->Contains("damaged"));
        EXPECT_TRUE(AsideFiles().empty());
        const int n = store->GetInt("n");
        // The reported counter was committed before the report, so it may not be lost. The commit
        // under way may have landed or not: after a report of 9, both 9 and 10 are right, and so
        // is a higher number if the writer got further.
        EXPECT_GE(n, reported);
        // At least two commits are finished before each report, so the counter must be past the
        // one the last round ended on.
        EXPECT_GT(n, last);
        EXPECT_EQ(store->GetInt("n_copy"), n);
        int mismatched = 0;
        for (int i = 0; i < kCopies; ++i)
            if (store->GetInt(CopyKey(i)) != n || store->GetString(CopyKey(i) + "_text") != TextFor(n))
                ++mismatched;
        EXPECT_EQ(mismatched, 0);
        last = n;
    }
}

// --- Salvage and the last good copy --------------------------------------------------------------

constexpr int kRows = 2000;

// Adding 10000 keeps the number at five digits, from "row10000" to "row11999". No key is then the
// beginning of another, so a byte search for one cannot stop at a longer one.
std::string RowKey(int i) {
    return "row" + std::to_string(10000 + i);
}

fs::path CopyOf(const fs::path& file) {
    return file.string() + ".last-good";
}

// A player's file of kRows entries, closed (so its last good copy holds them too).
void WriteRows(const fs::path& dir) {
    auto store = PrefsStore::Open(dir, kShortLockWait);
    for (int i = 0; i < kRows; ++i) store->SetInt(RowKey(i), i);
}

// How many of the rows hold their own value.
int RowsKept(const PrefsStore& store) {
    int kept = 0;
    // The default -1 is no row's value, so a missing row cannot count as kept, not even row 0.
    for (int i = 0; i < kRows; ++i) kept += store.GetInt(RowKey(i), -1) == i;
    return kept;
}

// The rows a plain table scan reads from the file, from outside the store; -1 when it stops at
// damage.
int RawTableRows(const fs::path& file) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // NOT INDEXED holds SQLite to the table itself, so damage that lies only in the index does
        // not stop the scan.
        if (sqlite3_prepare_v2(db, "SELECT key, ival FROM prefs NOT INDEXED", -1, &statement, nullptr) ==
            SQLITE_OK) {
            int count = 0, rc;
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) ++count;
            if (rc == SQLITE_DONE) rows = count;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

TEST_F(PrefsStoreTest, NoSingleByteFlipResetsProgress) {
    WriteRows(dir_);
    // Taken while no store is open, so both are finished files, and each trial below starts from
    // the same bytes.
    const std::string good = ReadBytes(File());
    const std::string goodCopy = ReadBytes(CopyOf(File()));
    ASSERT_FALSE(goodCopy.empty());

    int setAside = 0, readableWhole = 0;
    std::uint32_t seed = 12345;
    for (int flip = 0; flip < 300; ++flip) {
        // The fixed start value makes every run try the same 300 flips, so a failing offset comes
        // up again.
        seed = seed * 1664525u + 1013904223u;
        const std::size_t offset = seed % good.size();
        std::string bytes = good;
        // The top three bits of the seed, 0 to 7, choose the bit to flip: 5 gives the mask 32. The
        // mask is never zero, so the byte does change.
        bytes[offset] = static_cast<char>(bytes[offset] ^ (1 << (seed >> 29)));
        for (const bool withCopy : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "offset " << offset << (withCopy ? " with" : " without") << " copy");
            // Clears what the last trial left, such as files set aside and the copy taken at
            // close, so that AsideFiles speaks for this trial alone. The last store is already
            // closed, since it lives in the loop body.
            for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
            WriteBytes(File(), bytes);
            if (withCopy) WriteBytes(CopyOf(File()), goodCopy);
            // Has to run before Open, which may set the file aside and put another in its place.
            const int rawRows = RawTableRows(File());
            auto store = Open();
            ASSERT_TRUE(store->IsPersistent());
            const bool damaged = !AsideFiles().empty();
            // One flipped byte can change one entry's key or value unseen, no more.
            if (withCopy) {
                EXPECT_GE(RowsKept(*store), kRows - 1);
            } else if (damaged && rawRows == kRows) {
                // Without the copy, the demand is limited to files that a plain scan reads whole,
                // as when only the index is hit: salvage must then do as well as the scan, less
                // one entry. Where the scan fails too, losses are accepted.
                EXPECT_GE(RowsKept(*store), kRows - 1);
            }
            if (!withCopy && damaged) {
                ++setAside;
                readableWhole += rawRows == kRows;
            }
        }
    }
    // Both kinds of damage were met: files set aside that read whole, and files that do not.
    EXPECT_GT(readableWhole, 0);
    EXPECT_GT(setAside, readableWhole);
}

// Overwrites the header of the table's leaf page that holds `key` (not the index's), so that
// SQLite sees that page as damaged; returns the page's number.
int DamageTableLeafHolding(const fs::path& file, const std::string& key) {
    std::string bytes = ReadBytes(file);
    constexpr std::size_t kPage = 4096;
    for (std::size_t at = bytes.find(key); at != std::string::npos; at = bytes.find(key, at + 1)) {
        // Byte 9000, for example, is on page 2, which starts at 8192. SQLite counts pages from 1,
        // so the function returns 3 for it.
        const std::size_t page = at / kPage;
        if (page == 0 || bytes[page * kPage] != 0x0D) continue;  // 0x0D: a table leaf
        // Eight bytes are the whole header of a leaf page, its type and cell count included. The
        // rows' own bytes stay, but SQLite can no longer find them through the page.
        for (std::size_t i = 0; i < 8; ++i) bytes[page * kPage + i] = static_cast<char>(0xEE);
        WriteBytes(file, bytes);
        return static_cast<int>(page + 1);
    }
    // SQLite has no page 0, so this marks a key that was found on no table leaf and a file left
    // unchanged.
    return 0;
}

TEST_F(PrefsStoreTest, SalvageStepsOverADamagedPageAndCountsWhatItLost) {
    WriteRows(dir_);
    ASSERT_GT(DamageTableLeafHolding(File(), RowKey(kRows / 2)), 0);
    // The last good copy would supply the lost rows, as in the next test, and hide what the
    // salvage managed alone.
    fs::remove(CopyOf(File()));

    auto store = Open();
    ASSERT_EQ(AsideFiles().size(), 1u);
    const int kept = RowsKept(*store);
    EXPECT_FALSE(store->HasKey(RowKey(kRows / 2)));
    EXPECT_TRUE(store->HasKey(RowKey(0)));
    EXPECT_TRUE(store->HasKey(RowKey(kRows - 1)));  // read past the damaged page
    // One leaf was damaged, so fewer than 200 of the 2000 rows may be missing. The warning must
    // then give the exact split: with 1850 kept, it has to say that 150 could not be read.
    EXPECT_GT(kept, kRows - 200);
    EXPECT_TRUE(
        LogHasWarningWith({"recovered " + std::to_string(kept) + " entries",
                           std::to_string(kRows - kept) + " could not be read", "no last good copy"}));
    EXPECT_TRUE(store->NotSavedReason().empty());
    store.reset();
    EXPECT_EQ(RowsKept(*Open()), kept);  // the salvage is in the fresh file
}

TEST_F(PrefsStoreTest, TheLastGoodCopyFillsInWhatTheSalvageLost) {
    WriteRows(dir_);
    ASSERT_GT(DamageTableLeafHolding(File(), RowKey(kRows / 2)), 0);
    auto store = Open();
    // The file still gives the rows outside the damaged page and the copy gives the rest, so
    // together they make all 2000.
    EXPECT_EQ(RowsKept(*store), kRows);
    EXPECT_TRUE(LogHasWarningWith({"could not be read", "taken from the last good copy"}));
}

TEST_F(PrefsStoreTest, AFileBeyondSalvageIsRestoredFromTheLastGoodCopy) {
    WriteRows(dir_);
    WriteBytes(File(), std::string(4096, 'x'));
    {
        auto store = Open();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(RowsKept(*store), kRows);
        EXPECT_EQ(AsideFiles().size(), 1u);
        EXPECT_TRUE(
            LogHasWarningWith({"nothing in it could be read", std::to_string(kRows) + " entries taken"}));
    }
    // Counted from outside after the store has closed, so the restored rows must be in the new
    // file and not only in the store's memory.
    EXPECT_EQ(RawTableRows(File()), kRows);
}

TEST_F(PrefsStoreTest, TheLastGoodCopyIsTakenAtOpenEveryFewMinutesOfChangesAndAtClose) {
    // Reads the copy through SQLite directly, because opening a store would itself take a new
    // copy. -1 means that there is no copy or no such row.
    auto inCopy = [&](const char* key) {
        sqlite3* db = nullptr;
        int value = -1;
        if (sqlite3_open_v2(CopyOf(File()).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &statement, nullptr);
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    };
    Open()->SetInt("coins", 1);
    // Closing the first store left 1 in the copy, and this changes the file alone. A 2 in the copy
    // can therefore come only from the open that follows.
    RawExec(File(), "UPDATE prefs SET ival = 2 WHERE key = 'coins'");
    auto store = Open();
    EXPECT_EQ(inCopy("coins"), 2);  // at open

    store->Tick(100.0);
    store->SetInt("coins", 3);
    store->Tick(101.0);  // committed, but the copy is not due yet
    EXPECT_EQ(inCopy("coins"), 2);
    // The copy falls due kCopyInterval after 100.0, not after the commit at 101.0, so half a unit
    // early it must still hold 2.
    store->Tick(100.0 + PrefsStore::kCopyInterval - 0.5);
    EXPECT_EQ(inCopy("coins"), 2);
    store->Tick(100.0 + PrefsStore::kCopyInterval);
    EXPECT_EQ(inCopy("coins"), 3);

    store->SetInt("coins", 4);
    // By now the change is due for a commit but not for a copy, so 4 reaches the copy only when
    // the store closes.
    store->Tick(100.0 + PrefsStore::kCopyInterval + 2.0);
    EXPECT_EQ(inCopy("coins"), 3);
    store.reset();
    EXPECT_EQ(inCopy("coins"), 4);  // at close
    EXPECT_FALSE(fs::exists(CopyOf(File()).string() + ".tmp"));
}

TEST_F(PrefsStoreTest, ACopyOfADamagedFileDoesNotReplaceTheGoodOne) {
    WriteRows(dir_);
    const std::string goodCopy = ReadBytes(CopyOf(File()));
    DamageTableLeafHolding(File(), RowKey(kRows / 2));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    std::string problem;
    // Take has to check the database before it replaces anything; otherwise the damage would
    // overwrite the one copy that could repair it.
    EXPECT_FALSE(cd::PrefsLastGoodCopy::Take(db, File(), kShortLockWait, problem));
    sqlite3_close(db);
    EXPECT_NE(problem.find("fails its check"), std::string::npos) << problem;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadBytes(CopyOf(File())) == goodCopy);
}

// --- Locks, read-only files and odd files: play on the saved values, and say they are not saved ------

TEST_F(PrefsStoreTest, OpeningWaitsForAnotherProgramsShortLock) {
    Open()->SetInt("coins", 5);
    std::promise<void> locked;
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        // Set only once the lock has been asked for, so the main thread cannot reach Open first
        // and pass without having waited.
        locked.set_value();
        // Real time: the lock must still be held when the store first asks for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    locked.get_future().wait();
    // Ten seconds is ample for a lock held 200 ms; with kShortLockWait, 50 ms, the open would give
    // up too soon.
    auto store = PrefsStore::Open(dir_, std::chrono::milliseconds(10000));
    other.join();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("coins"), 5);
    EXPECT_TRUE(store->NotSavedReason().empty());
}

TEST_F(PrefsStoreTest, AFileLockedPastTheWaitPlaysOnTheLastGoodCopy) {
    Open()->SetInt("coins", 5);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        auto store = Open();
        EXPECT_FALSE(store->IsPersistent());
        // The locked file cannot be read, so this 5 comes from the copy taken when the first store
        // closed.
        EXPECT_EQ(store->GetInt("coins"), 5);
        EXPECT_EQ(store->NotSavedReason(), "the save file is in use by another program");
        EXPECT_EQ(store->SaveNotice(),
                  "Progress is not being saved: the save file is in use by another program.");
        EXPECT_TRUE(LogHasWarningWith({"locked", "last good copy"}));
        store->SetInt("coins", 9);  // kept for the session
        EXPECT_EQ(store->GetInt("coins"), 9);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The session's 9 must not have reached the file, neither when that store closed nor after the
    // lock was released.
    EXPECT_EQ(Open()->GetInt("coins"), 5);
}

TEST_F(PrefsStoreTest, FailingCommitsShowInTheNoticeUntilOneWorks) {
    auto store = Open();
    EXPECT_EQ(store->SaveNotice(), "");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("coins", 5);
    store->Save();
    EXPECT_FALSE(store->NotSavedReason().empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed change is still pending, so this Save commits it, and the success clears the
    // reason.
    store->Save();
    EXPECT_TRUE(store->NotSavedReason().empty());
}

// Runs `body` in a child process (as an unprivileged user when the tests run as root, for whom
// permission bits mean nothing) and returns what it wrote; a child that hangs is killed after a
// few seconds and reads as "hung".
std::string InChild(bool unprivileged, const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // SIGALRM ends the child after ten seconds, so a store that blocks gives a result to
        // compare and not a test run that never ends.
        alarm(10);
        // The group has to change first, because after setuid the process no longer has the right
        // to change it.
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(4);
        cd::Log::SetStderrEnabled(false);
        const std::string text = body();
        if (write(fds[1], text.data(), text.size()) < 0) _exit(3);
        _exit(0);
    }
    // The loop below ends only when every write end is closed, this one included. It runs before
    // waitpid so that a child with much to write cannot block on a full pipe.
    close(fds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Death by any signal reads as "hung", a crash included. A child that could not give up its
    // rights sends nothing, and the empty text then fails the caller's comparison.
    if (WIFSIGNALED(status)) return "hung";
    return text;
}

// What a session on the data folder shows: whether it saves, the coins, and the notice.
std::string SessionSummary(const fs::path& dir) {
    auto store = PrefsStore::Open(dir, kShortLockWait);
    std::string summary = (store->IsPersistent() ? "saving" : "not saving") + std::string(", coins ") +
                          std::to_string(store->GetInt("coins", -1)) + ", " +
                          std::string(store->NotSavedReason());
    // Set after the summary is built, so that a store which did write on closing would put 99 in
    // the file and the caller would find it changed.
    store->SetInt("coins", 99);
    return summary;
}

struct Unwritable {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    const char* summary;
};

class PrefsStoreUnwritableTest : public PrefsStoreTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(PrefsStoreUnwritableTest, PlaysOnTheSavedValuesAndLeavesTheFileAlone) {
    {
        auto store = Open();
        store->SetInt("coins", 5);
    }
    GetParam().make(dir_);
    // Read after the case is prepared, because the preparation may change the file itself, as
    // NewerSchema does.
    const std::string before = ReadBytes(File());
    EXPECT_EQ(InChild(true, [&] { return SessionSummary(dir_); }), GetParam().summary);
    EXPECT_TRUE(ReadBytes(File()) == before);
    // Files cannot be removed from a folder without write permission, so TearDown needs it back.
    fs::permissions(dir_, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreUnwritableTest,
    ::testing::Values(Unwritable{"ReadOnlyFile",
                                 [](const fs::path& dir) {
                                     // mkdtemp made the folder for its owner only. Opening it to
                                     // all lets the child in even when it runs as another user,
                                     // and leaves the file's own mode as the one obstacle.
                                     fs::permissions(dir, fs::perms::all);
                                     fs::permissions(dir / PrefsStore::kFileName, fs::perms::owner_read |
                                                                                      fs::perms::group_read |
                                                                                      fs::perms::others_read);
                                 },
                                 "not saving, coins 5, the save file is read-only"},
                      Unwritable{"ReadOnlyFolder",
                                 [](const fs::path& dir) {
                                     // The file may be written here, but SQLite has to create its
                                     // journal in the folder, and the folder refuses that.
                                     fs::permissions(dir / PrefsStore::kFileName, fs::perms::all);
                                     fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec |
                                                              fs::perms::group_read | fs::perms::group_exec |
                                                              fs::perms::others_read |
                                                              fs::perms::others_exec);
                                 },
                                 "not saving, coins 5, the save folder cannot be written"},
                      Unwritable{"NewerSchema",
                                 [](const fs::path& dir) {
                                     RawExec(dir / PrefsStore::kFileName, "PRAGMA user_version = 2");
                                     fs::permissions(dir, fs::perms::all);
                                     fs::permissions(dir / PrefsStore::kFileName, fs::perms::all);
                                 },
                                 "not saving, coins 5, the save file is from a newer version of the game"},
                      Unwritable{"BrokenJournal",
                                 [](const fs::path& dir) {
                                     // A folder stands where SQLite looks for the journal, so the
                                     // open fails although the database itself is whole. It must
                                     // not be set down as damage.
                                     fs::create_directory(dir /
                                                          (std::string(PrefsStore::kFileName) + "-journal"));
                                     fs::permissions(dir, fs::perms::all);
                                     fs::permissions(dir / PrefsStore::kFileName, fs::perms::all);
                                 },
                                 "not saving, coins 5, the save file cannot be opened"},
                      Unwritable{"JournalIsAFifo",
                                 [](const fs::path& dir) {
                                     // Opening a FIFO can block until someone opens its other end,
                                     // so a store that let SQLite open this journal could end as
                                     // "hung" and not with a reason.
                                     mkfifo((dir / (std::string(PrefsStore::kFileName) + "-journal")).c_str(),
                                            0666);
                                     fs::permissions(dir, fs::perms::all);
                                     fs::permissions(dir / PrefsStore::kFileName, fs::perms::all);
                                 },
                                 "not saving, coins 5, the save file cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OddFile {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* named;  // in the warning
};

class PrefsStoreOddFileTest : public PrefsStoreTest, public ::testing::WithParamInterface<OddFile> {};

TEST_P(PrefsStoreOddFileTest, IsRefusedWithoutOpeningItAndTheLastGoodCopyPlays) {
    Open()->SetInt("coins", 5);
    // Only the file goes. The last good copy beside it stays and supplies the 5 that the session
    // must show.
    fs::remove(File());
    GetParam().make(File());
    // Runs in a child because opening a FIFO, or reading a device without end, could block; the
    // alarm turns that into a failed comparison.
    EXPECT_EQ(InChild(false, [&] { return SessionSummary(dir_); }),
              "not saving, coins 5, the save file is not a regular file");
    // Opened again in this process, because what the child logged went into its own copy of the
    // sink.
    auto store = Open();
    EXPECT_TRUE(LogHasWarningWith({File().string(), GetParam().named, "kept in memory"}));
    // symlink_status looks at the link itself; following it would report the link to nothing as
    // missing.
    EXPECT_TRUE(fs::exists(fs::symlink_status(File())));
    EXPECT_TRUE(AsideFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PrefsStore, PrefsStoreOddFileTest,
    ::testing::Values(OddFile{"Fifo", [](const fs::path& file) { mkfifo(file.c_str(), 0600); }, "FIFO"},
                      OddFile{"Device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
                              "device"},
                      OddFile{"LinkToNothing",
                              [](const fs::path& file) { fs::create_symlink(file.string() + ".gone", file); },
                              "link to nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
