#pragma once

#include <string>
#include <string_view>

// Every persisted game setting goes through these accessors, so each key string, its type and the
// value a fresh install reads live here and nowhere else. They keep no cache: a Get reads the
// store, a Set writes it at once, and flushing is left to the store's own schedule.
class PrefsManager {
  public:
    PrefsManager() = delete;

    static constexpr const char* GameMode = "GameMode";
    static constexpr const char* TestDrivePlayer = "Testdrive";
    static constexpr const char* ProfileFill = "ProfileFill";
    static constexpr const char* ComeSplash = "ComeSplash";
    static constexpr const char* Cutseen = "Cutseen";
    static constexpr const char* NosCounter = "NosCounter";
    static constexpr const char* LoadInt = "LoadInt";

    // The coin balance. Earning and spending always read, add and write back.
    static int GetCoinsValue();
    static void SetCoinsValue(int value);
    // Every earning (positive) and spending (negative) goes through here: the balance stops at the
    // integer limit instead of wrapping, and spending never takes it below 0.
    static void AddCoinsValue(int change);

    // "Free" (menu free roam, also the default), "free" (level selection's free roam), "challange",
    // "missionmode". Readers compare case-sensitively, so "Free" is not "free".
    static std::string GetGameMode();
    static void SetGameMode(std::string_view value);
    // Same key as GetGameMode, but a fresh install reads "missionmode" here.
    static std::string Getmissionmode();
    static void Setmissionmode(std::string_view value);

    // Mission level being played, from 1.
    static int GetCurrentLevel();
    static void SetCurrentLevel(int value);
    // Level set: 0 first, 1 snow, 2 desert.
    static int GetLevelMode();
    static void SetLevelMode(int value);

    // Highest unlocked level of each set.
    static int GetLevelLocking();
    static void SetLevelLocking(int value);
    static int GetSnowLevelLocking();
    static void SetSnowLevelLocking(int value);
    static int GetDesertLevelLocking();
    static void SetDesertLevelLocking(int value);
    // Same key as GetLevelLocking, but a fresh install reads 0 here.
    static int GetLockedLevel();
    static void SetLockedLevel(int value);

    static int GetSelectedPlayerValue();
    static void SetSelectedPlayerValue(int value);
    static int GetDirtSelectedPlayerValue();
    static void SetDirtSelectedPlayerValue(int value);

    // 1 when selectable vehicle `index` is owned. The raw key is returned as stored; vehicle 0
    // counts as owned wherever ownership is decided, whatever it holds.
    static int GetPlayerState(int index);
    // Also records `index` as the vehicle unlocked last, whatever the value.
    static void SetPlayerState(int index, int value);
    static int GetLastJeepUnlock();
    static void SetLastJeepUnlock(int value);

    static int GetComeForModeSelection();
    static void SetComeForModeSelection(int value);
    static int GetComeForSelection();
    static void SetComeForSelection(int value);

    // 0 arrow buttons, 1 steering wheel, 2 tilt.
    static int GetControlls();
    static void SetControlls(int value);
    // Master volume, 0 to 1.
    static float GetSound();
    static void SetSound(float value);
    // 0 high, 1 medium, 2 low.
    static int GetGameQuality();
    static void SetGameQuality(int value);

    static int GetPrivacyPolicy();
    static void SetPrivacyPolicy(int value);
    static int GetRateUs();
    static void SetRateUs(int value);
    static int Getcutseen();
    static void Setcutseen(int value);
    static int GetComeFromSplash();
    static void SetComeFromSplash(int value);

    // Interstitial pacing marker. Interstitials are loaded long before they are shown, and the boot
    // scene loads one as it hands over to the menu and stores 5 here. So:
    //   5     a request from the boot scene is still outstanding; anyone else who would load an
    //         interstitial must not while the marker holds 5;
    //   1     (also a fresh install) free to load. Showing an interstitial stores 1 right after
    //         asking for it, which lets the next load through.
    // No other value is written. The marker survives restarts; the boot scene writes 5 each launch.
    static int GetInterInt();
    static void SetInterInt(int value);

    // Nitro charges left; a rewarded video refills them to 2.
    static int GetNosCounter();
    static void SetNosCounter(int value);

    // Fuel left in the vehicle with that designer-set name. Vehicles sharing a name share the tank.
    static float GetFuel(std::string_view vehicleName);
    static void SetFuel(std::string_view vehicleName, float value);

    // What the phone delivered last, as indices into the scene's delivery lists.
    static int GetCurrentCarOnVideo();
    static void SetCurrentCarOnVideo(int value);
    static int GetCurrentCarShadow();
    static void SetCurrentCarShadow(int value);
    static int GetCurrentBiCycleOnVideo();
    static void SetCurrentBiCycleOnVideo(int value);
    static int GetCurrentBikeOnVideo();
    static void SetCurrentBikeOnVideo(int value);
    static int GetCurrentHeliOnVideo();
    static void SetCurrentHeliOnVideo(int value);

    // Index of the next open-world mission of each kind.
    static int GetboxMission();
    static void SetboxMission(int value);
    static int GetStuntMissionission();
    static void SetStuntMissionission(int value);
    static int GetCarDestrymission();
    static void SetCarDestrymission(int value);
    static int GetCashMission();
    static void SetCashMission(int value);
    static int GetCheckPointMission();
    static void SetCheckPointMission(int value);
    static int GetLapMission();
    static void SetLapMission(int value);

    // Both pairs share the "ProfileFill" key.
    static int GetProfileFill();
    static void SetProfileFill(int value);
    static int GetSetPlayGameForGameplay();
    static void SetPlayGameForGameplay(int value);

    static int GetAdValue();
    static void SetAdValue(int value);
    static int GetPlayer();
    static void SetPlayer(int value);
    static int GetFirstTimeGame();
    static void SetFirstTimeGame(int value);
    static int GetTestDrive();
    static void SetTestDrive(int value);
};
