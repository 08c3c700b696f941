/*
 * Runs the settings accessors through the reflection registry, so that operation names, text
 * parsing and result printing are tested along with the stored values. The defaults are read
 * first, because the setters called later change the same settings.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Reflection.h"
#include "support/TestWorld.h"

namespace {

// The accessors as the console reaches them: by name, with text arguments, printing the result.
std::string Call(const char* type, const char* operation, std::vector<std::string> arguments = {}) {
    const cd::TypeInfo* info = cd::Reflection::Find(type);
    // Failed lookups return text, so a wrong getter name shows up as a mismatch in the comparison.
    if (!info) return "no type";
    const cd::OperationInfo* op = info->FindStaticOperation(operation);
    if (!op) return "no operation";
    // Static operations have no object, hence the null pointer; a call without a result yields
    // "(nothing)".
    return op->Call(static_cast<void*>(nullptr), arguments).value_or("(nothing)");
}

TEST(PrefsManagerConsole, FreshInstallAndEdgeCasesThroughTheConsoleNames) {
    cd::test::TestWorld w;
    const std::pair<const char*, const char*> fresh[] = {
        {"GetCoinsValue", "0"},   {"GetGameMode", "Free"}, {"Getmissionmode", "missionmode"},
        {"GetLevelLocking", "1"}, {"GetLockedLevel", "0"}, {"GetSound", "1"},
        {"GetNosCounter", "2"},   {"GetInterInt", "1"},    {"GetLevelMode", "1"},
    };
    for (auto& [operation, expected] : fresh)
        EXPECT_EQ(Call("PrefsManager", operation), expected) << operation;
    EXPECT_EQ(Call("PrefsManager", "GetFuel", {"Jeep"}), "100");
    EXPECT_EQ(Call("PreferenceManager", "GetAdsStatus"), "true");

    // State 0 still records vehicle 4 as the last unlock.
    Call("PrefsManager", "SetPlayerState", {"4", "0"});
    EXPECT_EQ(Call("PrefsManager", "GetLastJeepUnlock"), "4");
    Call("PrefsManager", "SetFuel", {"Jeep", "37.5"});
    EXPECT_EQ(Call("PrefsManager", "GetFuel", {"Jeep"}), "37.5");
    Call("PreferenceManager", "SetAdsStatus", {"-1"});
    EXPECT_EQ(Call("PreferenceManager", "GetAdsStatus"), "false");
    // Unreadable text and a missing argument must both throw.
    EXPECT_THROW(Call("PrefsManager", "SetCoinsValue", {"lots"}), cd::FieldError);
    EXPECT_THROW(Call("PrefsManager", "SetCoinsValue"), cd::FieldError);
}

}  // namespace
