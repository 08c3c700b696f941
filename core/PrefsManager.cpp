/*
 * Gives game code typed access to saved values in the current world's preference store. A getter
 * pairs a key with the fallback returned while nothing is stored, and its setter writes the same
 * key; nothing is cached in between. Integers go through ReadInt and WriteInt, strings and floats
 * straight to the store. Setters keep what they are given without a range check; only
 * AddCoinsValue limits its result. Some accessor pairs share one entry, so a write through one
 * shows in the other, and SetPlayerState writes two entries.
 */
#include "core/PrefsManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace {

// Looked up on each call rather than kept, so the accessors follow World::Current() when the
// current world changes; a saved reference would stay with the earlier one.
cd::PrefsStore& Store() {
    return cd::World::Current().Service<cd::PrefsStore>();
}

// The default covers a missing entry only: a stored 0 comes back as 0 even where the default is 1
// or 2.
int ReadInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void WriteInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

// Builds one key per vehicle index: 3 gives "player3". The index is not checked, so -1 would name
// an entry of its own, "player-1".
std::string PlayerKey(int index) {
    return "player" + std::to_string(index);
}

// Puts the vehicle name in front of a fixed ending: "Jeep" gives "JeepFuelCapacity". The name is
// used letter for letter, so two vehicles with the same name share one fuel entry, and renaming a
// vehicle makes it start again from the fallback.
std::string FuelKey(std::string_view vehicleName) {
    // The view is copied into an owned string first, because the ending has to be appended to it.
    std::string key(vehicleName);
    key += "FuelCapacity";
    return key;
}

}  // namespace

int PrefsManager::GetCoinsValue() {
    return ReadInt("COINSEARNED", 0);
}
// Replaces the balance with the value as given. To earn or spend, use AddCoinsValue, which keeps
// the result between 0 and the int maximum.
void PrefsManager::SetCoinsValue(int value) {
    WriteInt("COINSEARNED", value);
}
// Reads the balance, applies a positive or negative change and writes the result back through
// SetCoinsValue. Spending more than the balance is not refused or reported: 300 coins with a
// change of -500 leave 0, so a caller that sells something has to compare the price with the
// balance first.
void PrefsManager::AddCoinsValue(int change) {
    // A balance below 0 can only come from an older wrapped sum; it counts as none.
    const std::int64_t balance = std::max(GetCoinsValue(), 0);
    // The sum is formed in 64 bits because two ints can exceed the int range, and signed overflow
    // is undefined. A balance of 2147483400 plus 500 gives 2147483900, which is cut to 2147483647
    // instead of wrapping below zero.
    const std::int64_t sum = std::clamp<std::int64_t>(balance + change, 0, std::numeric_limits<int>::max());
    // The cast loses nothing, since the clamp has already brought the sum into the int range.
    SetCoinsValue(static_cast<int>(sum));
}

// Returns "Free" until a mode is stored. Setmissionmode writes this same entry, so its text can
// come back here too.
std::string PrefsManager::GetGameMode() {
    return Store().GetString(GameMode, "Free");
}
void PrefsManager::SetGameMode(std::string_view value) {
    Store().SetString(GameMode, value);
}
// Reads the entry that GetGameMode reads; only the fallback differs. With nothing stored this
// returns "missionmode" while GetGameMode returns "Free"; after either setter has run, both return
// the same text.
std::string PrefsManager::Getmissionmode() {
    return Store().GetString(GameMode, "missionmode");
}
void PrefsManager::Setmissionmode(std::string_view value) {
    Store().SetString(GameMode, value);
}

// The level being played and the unlocked level are separate entries: writing this one unlocks
// nothing. Both read 1 on a fresh install.
int PrefsManager::GetCurrentLevel() {
    return ReadInt("CURRENT_LEVEL", 1);
}
void PrefsManager::SetCurrentLevel(int value) {
    WriteInt("CURRENT_LEVEL", value);
}
// The key is "selectMode", an integer entry apart from the text held under the GameMode key, so
// changing one leaves the other as it was.
int PrefsManager::GetLevelMode() {
    return ReadInt("selectMode", 1);
}
void PrefsManager::SetLevelMode(int value) {
    WriteInt("selectMode", value);
}

// Shares "UNLOCKED_LEVEL" with GetLockedLevel. The setter stores any value, lower ones included,
// so a caller that must not take progress back has to compare with the current value before
// writing.
int PrefsManager::GetLevelLocking() {
    return ReadInt("UNLOCKED_LEVEL", 1);
}
void PrefsManager::SetLevelLocking(int value) {
    WriteInt("UNLOCKED_LEVEL", value);
}
// Snow and desert progress have their own entries, so unlocking in one set does not move the other
// or the main one.
int PrefsManager::GetSnowLevelLocking() {
    return ReadInt("UNLOCKLEVELSNOW", 1);
}
void PrefsManager::SetSnowLevelLocking(int value) {
    WriteInt("UNLOCKLEVELSNOW", value);
}
int PrefsManager::GetDesertLevelLocking() {
    return ReadInt("UNLOCKLEVELDESERT", 1);
}
void PrefsManager::SetDesertLevelLocking(int value) {
    WriteInt("UNLOCKLEVELDESERT", value);
}
// The same entry as GetLevelLocking with another fallback: before the first write this returns 0
// and GetLevelLocking returns 1. Once a value such as 4 is stored, both return 4.
int PrefsManager::GetLockedLevel() {
    return ReadInt("UNLOCKED_LEVEL", 0);
}
void PrefsManager::SetLockedLevel(int value) {
    WriteInt("UNLOCKED_LEVEL", value);
}

// The general and the dirt selection are stored apart, and "CURRENT_PLAYER", behind GetPlayer, is
// a third entry. Setting one does not carry over to the others.
int PrefsManager::GetSelectedPlayerValue() {
    return ReadInt("SELECTEDPlayer", 0);
}
void PrefsManager::SetSelectedPlayerValue(int value) {
    WriteInt("SELECTEDPlayer", value);
}
int PrefsManager::GetDirtSelectedPlayerValue() {
    return ReadInt("SELECTEDPlayerDirt", 0);
}
void PrefsManager::SetDirtSelectedPlayerValue(int value) {
    WriteInt("SELECTEDPlayerDirt", value);
}

int PrefsManager::GetPlayerState(int index) {
    // The temporary key string lives until the end of this statement, so the view made from it
    // stays valid during the whole store call.
    return ReadInt(PlayerKey(index), 0);
}
// Writes the state, then records the index as the latest one: SetPlayerState(3, 1) stores 1 under
// "player3" and 3 under "UnlockLastjeep". Writing states in a loop therefore leaves the last index
// of the loop there.
void PrefsManager::SetPlayerState(int index, int value) {
    WriteInt(PlayerKey(index), value);
    // The selection screen opens on the vehicle written last, whatever the value was.
    SetLastJeepUnlock(index);
}
// The fallback 0 is also a valid index for PlayerKey, so the result cannot tell "nothing written
// yet" from "index 0 written last".
int PrefsManager::GetLastJeepUnlock() {
    return ReadInt("UnlockLastjeep", 0);
}
// Also called by SetPlayerState, so a value set here directly lasts only until the next state is
// written.
void PrefsManager::SetLastJeepUnlock(int value) {
    WriteInt("UnlockLastjeep", value);
}

// This entry and "ComeForSelection" differ by one word in the key but are independent; clearing
// one leaves the other set.
int PrefsManager::GetComeForModeSelection() {
    return ReadInt("ComeForModeSelection", 0);
}
void PrefsManager::SetComeForModeSelection(int value) {
    WriteInt("ComeForModeSelection", value);
}
int PrefsManager::GetComeForSelection() {
    return ReadInt("ComeForSelection", 0);
}
void PrefsManager::SetComeForSelection(int value) {
    WriteInt("ComeForSelection", value);
}

int PrefsManager::GetControlls() {
    return ReadInt("Controls", 0);
}
void PrefsManager::SetControlls(int value) {
    WriteInt("Controls", value);
}
// Reads 1.0 until a value is stored. A stored 0 is kept as 0 and does not fall back to 1.0.
float PrefsManager::GetSound() {
    return Store().GetFloat("sounds", 1.0f);
}
void PrefsManager::SetSound(float value) {
    Store().SetFloat("sounds", value);
}
int PrefsManager::GetGameQuality() {
    return ReadInt("Quality", 0);
}
void PrefsManager::SetGameQuality(int value) {
    WriteInt("Quality", value);
}

int PrefsManager::GetPrivacyPolicy() {
    return ReadInt("policy", 0);
}
void PrefsManager::SetPrivacyPolicy(int value) {
    WriteInt("policy", value);
}
int PrefsManager::GetRateUs() {
    return ReadInt("RateUs", 0);
}
void PrefsManager::SetRateUs(int value) {
    WriteInt("RateUs", value);
}
// The key comes from a class constant shared by getter and setter, which keeps the two on the same
// entry if its text changes.
int PrefsManager::Getcutseen() {
    return ReadInt(Cutseen, 0);
}
void PrefsManager::Setcutseen(int value) {
    WriteInt(Cutseen, value);
}
int PrefsManager::GetComeFromSplash() {
    return ReadInt(ComeSplash, 0);
}
void PrefsManager::SetComeFromSplash(int value) {
    WriteInt(ComeSplash, value);
}

// Starts at 1, unlike most integer entries here, which start at 0.
int PrefsManager::GetInterInt() {
    return ReadInt(LoadInt, 1);
}
void PrefsManager::SetInterInt(int value) {
    WriteInt(LoadInt, value);
}

// A fresh install reads 2, the same number the nitro reward in Data_VN stores. That reward sets
// the counter and does not add to it, so a count of 1 becomes 2, not 3.
int PrefsManager::GetNosCounter() {
    return ReadInt(NosCounter, 2);
}
void PrefsManager::SetNosCounter(int value) {
    WriteInt(NosCounter, value);
}

// A vehicle with no entry reads 100. SetFuel applies no limits, so a caller that drains or refills
// has to keep the level in range itself.
float PrefsManager::GetFuel(std::string_view vehicleName) {
    return Store().GetFloat(FuelKey(vehicleName), 100.0f);
}
void PrefsManager::SetFuel(std::string_view vehicleName, float value) {
    Store().SetFloat(FuelKey(vehicleName), value);
}

// Each vehicle kind has its own entry, so progress for one does not count for another. The
// matching "OnVideo_By_Mobile" rows of the reward table in Data_VN have no steps, so paying those
// rewards does not change these entries.
int PrefsManager::GetCurrentCarOnVideo() {
    return ReadInt("CURRENT_CarOnVideo", 0);
}
void PrefsManager::SetCurrentCarOnVideo(int value) {
    WriteInt("CURRENT_CarOnVideo", value);
}
int PrefsManager::GetCurrentCarShadow() {
    return ReadInt("CURRENT_CarShadow", 0);
}
void PrefsManager::SetCurrentCarShadow(int value) {
    WriteInt("CURRENT_CarShadow", value);
}
int PrefsManager::GetCurrentBiCycleOnVideo() {
    return ReadInt("CURRENT_BiCycleOnVideo", 0);
}
void PrefsManager::SetCurrentBiCycleOnVideo(int value) {
    WriteInt("CURRENT_BiCycleOnVideo", value);
}
int PrefsManager::GetCurrentBikeOnVideo() {
    return ReadInt("CURRENT_BikeOnVideo", 0);
}
void PrefsManager::SetCurrentBikeOnVideo(int value) {
    WriteInt("CURRENT_BikeOnVideo", value);
}
int PrefsManager::GetCurrentHeliOnVideo() {
    return ReadInt("CURRENT_HeliOnVideo", 0);
}
void PrefsManager::SetCurrentHeliOnVideo(int value) {
    WriteInt("CURRENT_HeliOnVideo", value);
}

// The mission entries from here to "LapMission" are independent and read 0 until written.
int PrefsManager::GetboxMission() {
    return ReadInt("boxMission", 0);
}
void PrefsManager::SetboxMission(int value) {
    WriteInt("boxMission", value);
}
// The key's spelling is part of the saved data: altering a letter in it would make installs with a
// stored value read 0 again.
int PrefsManager::GetStuntMissionission() {
    return ReadInt("StuntMissionission", 0);
}
void PrefsManager::SetStuntMissionission(int value) {
    WriteInt("StuntMissionission", value);
}
int PrefsManager::GetCarDestrymission() {
    return ReadInt("CarDestrymission", 0);
}
void PrefsManager::SetCarDestrymission(int value) {
    WriteInt("CarDestrymission", value);
}
int PrefsManager::GetCashMission() {
    return ReadInt("CashMission", 0);
}
void PrefsManager::SetCashMission(int value) {
    WriteInt("CashMission", value);
}
int PrefsManager::GetCheckPointMission() {
    return ReadInt("CheckPointMission", 0);
}
void PrefsManager::SetCheckPointMission(int value) {
    WriteInt("CheckPointMission", value);
}
int PrefsManager::GetLapMission() {
    return ReadInt("LapMission", 0);
}
void PrefsManager::SetLapMission(int value) {
    WriteInt("LapMission", value);
}

// GetSetPlayGameForGameplay and SetPlayGameForGameplay use this same entry.
int PrefsManager::GetProfileFill() {
    return ReadInt(ProfileFill, 0);
}
void PrefsManager::SetProfileFill(int value) {
    WriteInt(ProfileFill, value);
}
// Returns exactly what GetProfileFill returns, since key and fallback are both the same;
// SetPlayGameForGameplay likewise replaces the value that SetProfileFill stored.
int PrefsManager::GetSetPlayGameForGameplay() {
    return ReadInt(ProfileFill, 0);
}
void PrefsManager::SetPlayGameForGameplay(int value) {
    WriteInt(ProfileFill, value);
}

// Separate from the "RemoveAds" entry behind PreferenceManager: writing "ShowAds" does not change
// what GetAdsStatus returns.
int PrefsManager::GetAdValue() {
    return ReadInt("ShowAds", 0);
}
void PrefsManager::SetAdValue(int value) {
    WriteInt("ShowAds", value);
}
int PrefsManager::GetPlayer() {
    return ReadInt("CURRENT_PLAYER", 0);
}
void PrefsManager::SetPlayer(int value) {
    WriteInt("CURRENT_PLAYER", value);
}
// Reads 0 until a caller stores something else; reading does not mark the first run as done, so
// that takes a call to SetFirstTimeGame.
int PrefsManager::GetFirstTimeGame() {
    return ReadInt("FirstTimeGame", 0);
}
void PrefsManager::SetFirstTimeGame(int value) {
    WriteInt("FirstTimeGame", value);
}
int PrefsManager::GetTestDrive() {
    return ReadInt(TestDrivePlayer, 0);
}
void PrefsManager::SetTestDrive(int value) {
    WriteInt(TestDrivePlayer, value);
}

// The console reaches every accessor: `call PrefsManager.GetCoinsValue`.
CD_REFLECT(PrefsManager) {
    // The text is the name a caller uses and is not tied to the method by the compiler, so
    // renaming a method means changing both. A new accessor stays out of the console's reach until
    // it gets a line in this chain.
    type.StaticOp("GetCoinsValue", &PrefsManager::GetCoinsValue)
        .StaticOp("SetCoinsValue", &PrefsManager::SetCoinsValue)
        .StaticOp("AddCoinsValue", &PrefsManager::AddCoinsValue)
        .StaticOp("GetGameMode", &PrefsManager::GetGameMode)
        .StaticOp("SetGameMode", &PrefsManager::SetGameMode)
        .StaticOp("Getmissionmode", &PrefsManager::Getmissionmode)
        .StaticOp("Setmissionmode", &PrefsManager::Setmissionmode)
        .StaticOp("GetCurrentLevel", &PrefsManager::GetCurrentLevel)
        .StaticOp("SetCurrentLevel", &PrefsManager::SetCurrentLevel)
        .StaticOp("GetLevelMode", &PrefsManager::GetLevelMode)
        .StaticOp("SetLevelMode", &PrefsManager::SetLevelMode)
        .StaticOp("GetLevelLocking", &PrefsManager::GetLevelLocking)
        .StaticOp("SetLevelLocking", &PrefsManager::SetLevelLocking)
        .StaticOp("GetSnowLevelLocking", &PrefsManager::GetSnowLevelLocking)
        .StaticOp("SetSnowLevelLocking", &PrefsManager::SetSnowLevelLocking)
        .StaticOp("GetDesertLevelLocking", &PrefsManager::GetDesertLevelLocking)
        .StaticOp("SetDesertLevelLocking", &PrefsManager::SetDesertLevelLocking)
        .StaticOp("GetLockedLevel", &PrefsManager::GetLockedLevel)
        .StaticOp("SetLockedLevel", &PrefsManager::SetLockedLevel)
        .StaticOp("GetSelectedPlayerValue", &PrefsManager::GetSelectedPlayerValue)
        .StaticOp("SetSelectedPlayerValue", &PrefsManager::SetSelectedPlayerValue)
        .StaticOp("GetDirtSelectedPlayerValue", &PrefsManager::GetDirtSelectedPlayerValue)
        .StaticOp("SetDirtSelectedPlayerValue", &PrefsManager::SetDirtSelectedPlayerValue)
        .StaticOp("GetPlayerState", &PrefsManager::GetPlayerState)
        .StaticOp("SetPlayerState", &PrefsManager::SetPlayerState)
        .StaticOp("GetLastJeepUnlock", &PrefsManager::GetLastJeepUnlock)
        .StaticOp("SetLastJeepUnlock", &PrefsManager::SetLastJeepUnlock)
        .StaticOp("GetComeForModeSelection", &PrefsManager::GetComeForModeSelection)
        .StaticOp("SetComeForModeSelection", &PrefsManager::SetComeForModeSelection)
        .StaticOp("GetComeForSelection", &PrefsManager::GetComeForSelection)
        .StaticOp("SetComeForSelection", &PrefsManager::SetComeForSelection)
        .StaticOp("GetControlls", &PrefsManager::GetControlls)
        .StaticOp("SetControlls", &PrefsManager::SetControlls)
        .StaticOp("GetSound", &PrefsManager::GetSound)
        .StaticOp("SetSound", &PrefsManager::SetSound)
        .StaticOp("GetGameQuality", &PrefsManager::GetGameQuality)
        .StaticOp("SetGameQuality", &PrefsManager::SetGameQuality)
        .StaticOp("GetPrivacyPolicy", &PrefsManager::GetPrivacyPolicy)
        .StaticOp("SetPrivacyPolicy", &PrefsManager::SetPrivacyPolicy)
        .StaticOp("GetRateUs", &PrefsManager::GetRateUs)
        .StaticOp("SetRateUs", &PrefsManager::SetRateUs)
        .StaticOp("Getcutseen", &PrefsManager::Getcutseen)
        .StaticOp("Setcutseen", &PrefsManager::Setcutseen)
        .StaticOp("GetComeFromSplash", &PrefsManager::GetComeFromSplash)
        .StaticOp("SetComeFromSplash", &PrefsManager::SetComeFromSplash)
        .StaticOp("GetInterInt", &PrefsManager::GetInterInt)
        .StaticOp("SetInterInt", &PrefsManager::SetInterInt)
        .StaticOp("GetNosCounter", &PrefsManager::GetNosCounter)
        .StaticOp("SetNosCounter", &PrefsManager::SetNosCounter)
        .StaticOp("GetFuel", &PrefsManager::GetFuel)
        .StaticOp("SetFuel", &PrefsManager::SetFuel)
        .StaticOp("GetCurrentCarOnVideo", &PrefsManager::GetCurrentCarOnVideo)
        .StaticOp("SetCurrentCarOnVideo", &PrefsManager::SetCurrentCarOnVideo)
        .StaticOp("GetCurrentCarShadow", &PrefsManager::GetCurrentCarShadow)
        .StaticOp("SetCurrentCarShadow", &PrefsManager::SetCurrentCarShadow)
        .StaticOp("GetCurrentBiCycleOnVideo", &PrefsManager::GetCurrentBiCycleOnVideo)
        .StaticOp("SetCurrentBiCycleOnVideo", &PrefsManager::SetCurrentBiCycleOnVideo)
        .StaticOp("GetCurrentBikeOnVideo", &PrefsManager::GetCurrentBikeOnVideo)
        .StaticOp("SetCurrentBikeOnVideo", &PrefsManager::SetCurrentBikeOnVideo)
        .StaticOp("GetCurrentHeliOnVideo", &PrefsManager::GetCurrentHeliOnVideo)
        .StaticOp("SetCurrentHeliOnVideo", &PrefsManager::SetCurrentHeliOnVideo)
        .StaticOp("GetboxMission", &PrefsManager::GetboxMission)
        .StaticOp("SetboxMission", &PrefsManager::SetboxMission)
        .StaticOp("GetStuntMissionission", &PrefsManager::GetStuntMissionission)
        .StaticOp("SetStuntMissionission", &PrefsManager::SetStuntMissionission)
        .StaticOp("GetCarDestrymission", &PrefsManager::GetCarDestrymission)
        .StaticOp("SetCarDestrymission", &PrefsManager::SetCarDestrymission)
        .StaticOp("GetCashMission", &PrefsManager::GetCashMission)
        .StaticOp("SetCashMission", &PrefsManager::SetCashMission)
        .StaticOp("GetCheckPointMission", &PrefsManager::GetCheckPointMission)
        .StaticOp("SetCheckPointMission", &PrefsManager::SetCheckPointMission)
        .StaticOp("GetLapMission", &PrefsManager::GetLapMission)
        .StaticOp("SetLapMission", &PrefsManager::SetLapMission)
        .StaticOp("GetProfileFill", &PrefsManager::GetProfileFill)
        .StaticOp("SetProfileFill", &PrefsManager::SetProfileFill)
        .StaticOp("GetSetPlayGameForGameplay", &PrefsManager::GetSetPlayGameForGameplay)
        .StaticOp("SetPlayGameForGameplay", &PrefsManager::SetPlayGameForGameplay)
        .StaticOp("GetAdValue", &PrefsManager::GetAdValue)
        .StaticOp("SetAdValue", &PrefsManager::SetAdValue)
        .StaticOp("GetPlayer", &PrefsManager::GetPlayer)
        .StaticOp("SetPlayer", &PrefsManager::SetPlayer)
        .StaticOp("GetFirstTimeGame", &PrefsManager::GetFirstTimeGame)
        .StaticOp("SetFirstTimeGame", &PrefsManager::SetFirstTimeGame)
        .StaticOp("GetTestDrive", &PrefsManager::GetTestDrive)
        .StaticOp("SetTestDrive", &PrefsManager::SetTestDrive);
}
