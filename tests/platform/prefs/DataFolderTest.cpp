/*
 * Checks which folder cd::DataFolder::Resolve picks from an override, XDG_DATA_HOME and HOME. One
 * test walks a table of settings; the other takes both variables away. ScopedEnv sets the
 * environment around each call and restores it, so no case sees the values of the one before.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/device/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied at once, because setenv or unsetenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Kept as a pointer, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* name;
    std::optional<fs::path> overrideDir;
    std::optional<std::string> xdgDataHome;
    fs::path expected;
};

TEST(DataFolderTest, OverrideThenAbsoluteXdgDataHomeThenHome) {
    const FolderCase cases[] = {
        {"override wins", fs::path("given/dir"), "/xdg", "given/dir"},
        {"absolute XDG_DATA_HOME", std::nullopt, "/xdg/data", "/xdg/data/citydrive"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "rel/data",
         "/home/player/.local/share/citydrive"},
        {"empty XDG_DATA_HOME is ignored", std::nullopt, "", "/home/player/.local/share/citydrive"},
        {"no XDG_DATA_HOME", std::nullopt, std::nullopt, "/home/player/.local/share/citydrive"},
    };
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(cd::DataFolder::Resolve(c.overrideDir), c.expected);
    }
}

TEST(DataFolderTest, WithoutHomeUsesTheAccountsHomeFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const fs::path folder = cd::DataFolder::Resolve(std::nullopt);
    // The account's home folder differs between machines, so only the form of the path and its
    // fixed names are checked.
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_EQ(folder.filename(), "citydrive");
    EXPECT_EQ(folder.parent_path().filename(), "share");
}

}  // namespace
