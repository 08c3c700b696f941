#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {
class Slider;
class Text;
}  // namespace cd

// The main menu canvas of the menu scene: applies and stores the player's settings (controls,
// graphics quality, sound, music, volume), the privacy policy, the quit dialog, the store pages,
// the choice between free roam and the challenge sets, the daily reward's payment and the
// menu's interstitial pacing. Choosing a mode hands over to the garage.
class MainMenuVN : public cd::MonoBehaviour {
  public:
    // Devices with this much memory or less always run the low quality.
    static constexpr int kLowMemoryMegabytes = 2560;
    // The platform's quality levels the three options select.
    static constexpr int kQualityLevelLow = 0;
    static constexpr int kQualityLevelMedium = 3;
    static constexpr int kQualityLevelHigh = 6;
    static constexpr float kLoadAfterShowSeconds = 2.0f;
    static constexpr const char* kApplicationIdentifier = "com.citydrive.game";

    static inline cd::Ref<MainMenuVN> instance;

    cd::Ref<cd::GameObject> soundOn{"soundOn"};
    cd::Ref<cd::GameObject> soundOff{"soundOff"};
    cd::Ref<cd::GameObject> ExitDialog{"ExitDialog"};
    cd::Ref<cd::GameObject> settingPannel{"settingPannel"};
    cd::Ref<cd::GameObject> Modes{"Modes"};
    cd::Ref<cd::GameObject> MusicOffBtn{"MusicOffBtn"};
    cd::Ref<cd::GameObject> MusicOnBtn{"MusicOnBtn"};
    cd::Ref<cd::Slider> volume_value{"volume_value"};
    cd::Ref<cd::Text> CoinText{"CoinText"};
    cd::Ref<cd::GameObject> lMark{"lMark"};
    cd::Ref<cd::GameObject> MMark{"MMark"};
    cd::Ref<cd::GameObject> HMark{"HMark"};
    cd::Ref<cd::GameObject> arrow{"arrow"};
    cd::Ref<cd::GameObject> steering{"steering"};
    cd::Ref<cd::GameObject> tild{"tild"};
    bool isStart = false;
    int32_t currentNumberQuality = 0;  // 0 high, 1 medium, 2 low
    int32_t currentNumber = 0;         // 0 arrows, 1 steering wheel, 2 tilt
    // Settings: the developer's page and the store's app-details address (the app's identifier follows).
    std::string moreGamesPage = "market://search?q=pub:CityDrive+Games";
    std::string appDetailsAddress = "market://details?id=";

    void OnEnable() override;
    void OnDisable() override;

    void SetControlls(int value);
    void ControlClick(int number);
    void QualityClick(int number);
    void SetGraphicQuality(int value);
    void MuteEvent();
    void UnMuteEvent();
    void MusicOff();
    void MusicOn();
    void SettingVolume();
    void ShowSettingsPanel();
    void BackfromSettingPannel();
    void AcceptPolicy();
    void ShowPrivacyDialog();
    void Event_Privacy();
    void Event_VisitWebsite();
    void QuitBtnEvent();
    void Yes();
    void No();
    void MoreGamesEvent();
    void RateUsButtonEvent();
    void PlayButtonClick();
    void ShowModeSelection();
    void FreeMode(int number);
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);
    void Claim(int Day);
    void CloseAds(cd::Ref<cd::GameObject> objectHide);
    void PlayOneShot();
    void ClickSound();
    void ButtonSound();
    void ShowInter();
    void ShowStaticInter();
    void LoadInter();
    void HideBigBanner();
    void CloseStore();

    // Coins the daily reward pays for a day (1..7); 0 for any other day.
    static int DailyRewardFor(int day);
    // An option number brought back into 0..2: below 0 is 2, 3 and above is 0.
    static int WrapOption(int option);

  private:
    void Click();
    void StartMenuMusic();
    void ShowOnly(cd::Ref<cd::GameObject>& shown, cd::Ref<cd::GameObject>& a, cd::Ref<cd::GameObject>& b);
    void SetSoundSources(bool enabled);
    void RedirectToGarage();
    void OpenGarageCanvasOnly();

    cd::Event<int>::Id claimListener_ = 0;
};
