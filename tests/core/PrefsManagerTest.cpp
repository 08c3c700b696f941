/*
 * Checks the settings accessors against the store beneath them: which key each one uses, the type
 * it writes, and what it returns when the key is missing. Tables of getter, setter, key and
 * default drive the first tests, so a simple new setting needs only a new row. The later tests
 * cover what a table cannot show: keys shared by two accessors, keys built from an index or a
 * name, a setter with a side effect, and the limits on adding coins. The expected keys are written
 * out here instead of being taken from the accessors, so a changed key fails a test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/PrefsManager.h"
#include "tests/core/PrefsTestFixture.h"

namespace {

using ValueType = cd::PrefsStore::ValueType;

// One integer setting. The accessors are static, so plain function pointers can hold them. The
// default belongs to the getter and not to the key: "UNLOCKED_LEVEL" appears in two rows, with 1
// and with 0.
struct IntPair {
    const char* name;
    int (*get)();
    void (*set)(int);
    const char* key;
    int freshValue;
};

// Keys typed from the settings table, letter by letter; a typo here or in the accessors fails.
const std::vector<IntPair>& IntPairs() {
    using P = PrefsManager;
    // Built on the first call and then shared by the tests that loop over it.
    static const std::vector<IntPair> pairs = {
        {"CoinsValue", &P::GetCoinsValue, &P::SetCoinsValue, "COINSEARNED", 0},
        {"CurrentLevel", &P::GetCurrentLevel, &P::SetCurrentLevel, "CURRENT_LEVEL", 1},
        {"LevelMode", &P::GetLevelMode, &P::SetLevelMode, "selectMode", 1},
        {"LevelLocking", &P::GetLevelLocking, &P::SetLevelLocking, "UNLOCKED_LEVEL", 1},
        {"SnowLevelLocking", &P::GetSnowLevelLocking, &P::SetSnowLevelLocking, "UNLOCKLEVELSNOW", 1},
        {"DesertLevelLocking", &P::GetDesertLevelLocking, &P::SetDesertLevelLocking, "UNLOCKLEVELDESERT", 1},
        {"LockedLevel", &P::GetLockedLevel, &P::SetLockedLevel, "UNLOCKED_LEVEL", 0},
        {"SelectedPlayerValue", &P::GetSelectedPlayerValue, &P::SetSelectedPlayerValue, "SELECTEDPlayer", 0},
        {"DirtSelectedPlayerValue", &P::GetDirtSelectedPlayerValue, &P::SetDirtSelectedPlayerValue,
         "SELECTEDPlayerDirt", 0},
        {"LastJeepUnlock", &P::GetLastJeepUnlock, &P::SetLastJeepUnlock, "UnlockLastjeep", 0},
        {"ComeForModeSelection", &P::GetComeForModeSelection, &P::SetComeForModeSelection,
         "ComeForModeSelection", 0},
        {"ComeForSelection", &P::GetComeForSelection, &P::SetComeForSelection, "ComeForSelection", 0},
        {"Controlls", &P::GetControlls, &P::SetControlls, "Controls", 0},
        {"GameQuality", &P::GetGameQuality, &P::SetGameQuality, "Quality", 0},
        {"PrivacyPolicy", &P::GetPrivacyPolicy, &P::SetPrivacyPolicy, "policy", 0},
        {"RateUs", &P::GetRateUs, &P::SetRateUs, "RateUs", 0},
        {"cutseen", &P::Getcutseen, &P::Setcutseen, "Cutseen", 0},
        {"ComeFromSplash", &P::GetComeFromSplash, &P::SetComeFromSplash, "ComeSplash", 0},
        {"InterInt", &P::GetInterInt, &P::SetInterInt, "LoadInt", 1},
        {"NosCounter", &P::GetNosCounter, &P::SetNosCounter, "NosCounter", 2},
        {"CurrentCarOnVideo", &P::GetCurrentCarOnVideo, &P::SetCurrentCarOnVideo, "CURRENT_CarOnVideo", 0},
        {"CurrentCarShadow", &P::GetCurrentCarShadow, &P::SetCurrentCarShadow, "CURRENT_CarShadow", 0},
        {"CurrentBiCycleOnVideo", &P::GetCurrentBiCycleOnVideo, &P::SetCurrentBiCycleOnVideo,
         "CURRENT_BiCycleOnVideo", 0},
        {"CurrentBikeOnVideo", &P::GetCurrentBikeOnVideo, &P::SetCurrentBikeOnVideo, "CURRENT_BikeOnVideo",
         0},
        {"CurrentHeliOnVideo", &P::GetCurrentHeliOnVideo, &P::SetCurrentHeliOnVideo, "CURRENT_HeliOnVideo",
         0},
        {"boxMission", &P::GetboxMission, &P::SetboxMission, "boxMission", 0},
        {"StuntMissionission", &P::GetStuntMissionission, &P::SetStuntMissionission, "StuntMissionission", 0},
        {"CarDestrymission", &P::GetCarDestrymission, &P::SetCarDestrymission, "CarDestrymission", 0},
        {"CashMission", &P::GetCashMission, &P::SetCashMission, "CashMission", 0},
        {"CheckPointMission", &P::GetCheckPointMission, &P::SetCheckPointMission, "CheckPointMission", 0},
        {"LapMission", &P::GetLapMission, &P::SetLapMission, "LapMission", 0},
        {"ProfileFill", &P::GetProfileFill, &P::SetProfileFill, "ProfileFill", 0},
        {"PlayGameForGameplay", &P::GetSetPlayGameForGameplay, &P::SetPlayGameForGameplay, "ProfileFill", 0},
        {"AdValue", &P::GetAdValue, &P::SetAdValue, "ShowAds", 0},
        {"Player", &P::GetPlayer, &P::SetPlayer, "CURRENT_PLAYER", 0},
        {"FirstTimeGame", &P::GetFirstTimeGame, &P::SetFirstTimeGame, "FirstTimeGame", 0},
        {"TestDrive", &P::GetTestDrive, &P::SetTestDrive, "Testdrive", 0},
    };
    return pairs;
}

// The text counterpart of the integer row: setters take a view, getters return their own string.
struct TextPair {
    const char* name;
    std::string (*get)();
    void (*set)(std::string_view);
    const char* key;
    const char* freshValue;
};

// Both rows use the key "GameMode" and differ only in the default, so writing through one changes
// what the other reads.
const std::vector<TextPair>& TextPairs() {
    static const std::vector<TextPair> pairs = {
        {"GameMode", &PrefsManager::GetGameMode, &PrefsManager::SetGameMode, "GameMode", "Free"},
        {"missionmode", &PrefsManager::Getmissionmode, &PrefsManager::Setmissionmode, "GameMode",
         "missionmode"},
    };
    return pairs;
}

using PrefsManagerTest = PrefsTestFixture;

// Nothing may be written before these loops, since the defaults are visible only while the keys
// are missing. The store is checked after each read because a getter that saved its default would
// also change what another getter on the same key returns.
TEST_F(PrefsManagerTest, FreshInstallReadsDefaultsAndWritesNothing) {
    for (const auto& pair : IntPairs()) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(pair.get(), pair.freshValue);
        EXPECT_FALSE(store().HasKey(pair.key)) << "a getter must not store its default";
    }
    for (const auto& pair : TextPairs()) {
        SCOPED_TRACE(pair.name);
        EXPECT_EQ(pair.get(), pair.freshValue);
        EXPECT_FALSE(store().HasKey(pair.key));
    }
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_FALSE(store().HasKey("sounds"));
    // An unknown or even empty name reads as a full tank, so a vehicle needs no entry before its
    // first use.
    for (std::string_view vehicle : {"Jeep", "MiniCar", "Tank", ""}) {
        SCOPED_TRACE(vehicle);
        EXPECT_EQ(PrefsManager::GetFuel(vehicle), 100.0f);
    }
    // Vehicle 0 is selected; its key reads 0 like every other vehicle's, and the selection screen
    // treats 0 as owned regardless.
    for (int vehicle = 0; vehicle < 40; ++vehicle) {
        SCOPED_TRACE(vehicle);
        EXPECT_EQ(PrefsManager::GetPlayerState(vehicle), 0);
    }
}

TEST_F(PrefsManagerTest, EveryIntPairUsesItsKey) {
    // The value grows by one per row, so a result left over from another row cannot pass. The
    // first row writes 7001 and then 7501, far from the defaults and from the -1 fallback.
    int value = 7001;
    for (const auto& pair : IntPairs()) {
        SCOPED_TRACE(pair.name);
        // Some rows share a key. Without clearing, a value left by LevelLocking could hide a
        // LockedLevel setter that writes elsewhere.
        store().DeleteAll();
        pair.set(value);
        // The type is checked as well as the value, so that a setter storing its number as text or
        // float is caught.
        EXPECT_EQ(store().TypeOf(pair.key), ValueType::Int);
        EXPECT_EQ(store().GetInt(pair.key, -1), value);
        EXPECT_EQ(pair.get(), value);
        // No cache: a value written behind the accessor's back is what it reads.
        store().SetInt(pair.key, value + 500);
        EXPECT_EQ(pair.get(), value + 500);
        ++value;
    }
}

TEST_F(PrefsManagerTest, TextAndFloatPairsUseTheirKeys) {
    for (const auto& pair : TextPairs()) {
        SCOPED_TRACE(pair.name);
        store().DeleteAll();
        // This text is neither row's default, so reading it back proves that it was stored.
        pair.set("challange");
        EXPECT_EQ(store().TypeOf(pair.key), ValueType::String);
        EXPECT_EQ(store().GetString(pair.key), "challange");
        EXPECT_EQ(pair.get(), "challange");
    }

    // 0.25 has an exact binary form, so the float can be compared for equality, and it differs
    // from the default of 1.
    PrefsManager::SetSound(0.25f);
    EXPECT_EQ(store().TypeOf("sounds"), ValueType::Float);
    EXPECT_EQ(store().GetFloat("sounds", -1.0f), 0.25f);
    EXPECT_EQ(PrefsManager::GetSound(), 0.25f);
}

TEST_F(PrefsManagerTest, NamedKeyFieldsHoldTheirKeys) {
    // Wrapping the field in a view compares the characters; comparing two char pointers would
    // compare addresses.
    EXPECT_EQ(std::string_view(PrefsManager::GameMode), "GameMode");
    EXPECT_EQ(std::string_view(PrefsManager::TestDrivePlayer), "Testdrive");
    EXPECT_EQ(std::string_view(PrefsManager::ProfileFill), "ProfileFill");
    EXPECT_EQ(std::string_view(PrefsManager::ComeSplash), "ComeSplash");
    EXPECT_EQ(std::string_view(PrefsManager::Cutseen), "Cutseen");
    EXPECT_EQ(std::string_view(PrefsManager::NosCounter), "NosCounter");
    EXPECT_EQ(std::string_view(PrefsManager::LoadInt), "LoadInt");
}

TEST_F(PrefsManagerTest, SharedKeysKeepTheirOwnDefaults) {
    // Both getters read one key, and their defaults apply only while it is missing: 1 and 0 at
    // first, then 7 from either once SetLockedLevel(7) has written it.
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 1);
    EXPECT_EQ(PrefsManager::GetLockedLevel(), 0);
    PrefsManager::SetLockedLevel(7);
    EXPECT_EQ(PrefsManager::GetLevelLocking(), 7);

    EXPECT_EQ(PrefsManager::GetGameMode(), "Free");
    EXPECT_EQ(PrefsManager::Getmissionmode(), "missionmode");
    // The lower-case text differs from both defaults, so GetGameMode can return it only by reading
    // the shared key.
    PrefsManager::Setmissionmode("free");
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");

    // Written once in each direction, to show that neither accessor keeps a value of its own.
    PrefsManager::SetProfileFill(3);
    EXPECT_EQ(PrefsManager::GetSetPlayGameForGameplay(), 3);
    PrefsManager::SetPlayGameForGameplay(4);
    EXPECT_EQ(PrefsManager::GetProfileFill(), 4);
}

TEST_F(PrefsManagerTest, GameModeIsCaseSensitive) {
    PrefsManager::SetGameMode("Free");
    const std::string mode = PrefsManager::GetGameMode();
    EXPECT_EQ(mode, "Free");
    EXPECT_NE(mode, "free");
    EXPECT_NE(mode, "challange");
    EXPECT_NE(mode, "missionmode");

    // The lower-case form must come back as written, not folded to "Free", because callers that
    // compare the text see two different modes.
    PrefsManager::SetGameMode("free");
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
}

TEST_F(PrefsManagerTest, PlayerStateKeyIsPlayerAndTheIndex) {
    struct Case {
        int index;
        const char* key;
    };
    // Index 12 has to come last: each pass clears the store, so afterwards "player12" is the only
    // state left. A lookup by key prefix would then wrongly find it for index 1.
    for (const Case c : {Case{0, "player0"}, Case{3, "player3"}, Case{12, "player12"}}) {
        SCOPED_TRACE(c.key);
        store().DeleteAll();
        PrefsManager::SetPlayerState(c.index, 1);
        EXPECT_EQ(store().GetInt(c.key, -1), 1);
        EXPECT_EQ(PrefsManager::GetPlayerState(c.index), 1);
    }
    // "player1" and "player12" must not meet.
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 0);
}

TEST_F(PrefsManagerTest, SetPlayerStateMovesLastUnlockEvenWhenLocking) {
    // Starting from 9 makes the move to 4 visible. The side effect follows the index alone, so a
    // call with state 0 overwrites the record of the last unlock too.
    PrefsManager::SetLastJeepUnlock(9);
    PrefsManager::SetPlayerState(4, 0);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 4);
    EXPECT_EQ(store().TypeOf("player4"), ValueType::Int);
    EXPECT_EQ(PrefsManager::GetPlayerState(4), 0);
}

TEST_F(PrefsManagerTest, FuelKeyIsTheVehicleNameAndFuelCapacity) {
    PrefsManager::SetFuel("Jeep", 30.0f);
    // The key is the name with "FuelCapacity" appended, so "Jeep" gives "JeepFuelCapacity".
    // Renaming a vehicle therefore makes it read a new, full tank.
    EXPECT_EQ(store().GetFloat("JeepFuelCapacity", -1.0f), 30.0f);

    // Two vehicles named "Jeep" read and drain the same tank; other names are untouched.
    EXPECT_EQ(PrefsManager::GetFuel("Jeep"), 30.0f);
    PrefsManager::SetFuel("Jeep", 12.5f);
    EXPECT_EQ(PrefsManager::GetFuel("Jeep"), 12.5f);
    // Names must match exactly: a longer name or another letter case is a different vehicle and
    // reads the default of 100.
    EXPECT_EQ(PrefsManager::GetFuel("Jeep2"), 100.0f);
    EXPECT_EQ(PrefsManager::GetFuel("jeep"), 100.0f);
}

// The result is kept between 0 and the largest int, and a negative balance is raised to 0 before
// the change is added. So 100 - 500 gives 0 instead of -400, and -500 + 200 gives 200 instead of
// -300.
TEST_F(PrefsManagerTest, AddCoinsValueStopsAtTheLimitAndAtZero) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int balance;
        int change;
        int expected;
    };
    // The sum must not be formed in plain int, where going past the limit is undefined behaviour.
    // The rows with kMin also rule out negating the change first, because its positive counterpart
    // does not fit in an int.
    for (const Case c : {
             Case{100, 500, 600}, Case{kMax - 100, 500, kMax},  // would wrap to about -2.1 billion
             Case{kMax, kMax, kMax}, Case{kMax, 1, kMax}, Case{600, -500, 100},
             Case{100, -500, 0},  // spending more than is there leaves nothing, not a debt
             Case{0, kMin, 0}, Case{kMax, kMin, 0},
             Case{-500, 200, 200},  // a balance that went negative before counts as none
         }) {
        SCOPED_TRACE(testing::Message() << c.balance << " + " << c.change);
        PrefsManager::SetCoinsValue(c.balance);
        PrefsManager::AddCoinsValue(c.change);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.expected);
        // Reading the store directly shows that the limited value was saved, not just limited
        // again by the getter.
        EXPECT_EQ(store().GetInt("COINSEARNED", -1), c.expected);
    }
}

}  // namespace
