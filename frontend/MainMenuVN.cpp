/*
 * Runs the main menu: settings, sound, dialogs, the choice of mode, the daily reward and the
 * adverts around them. Enabling it puts the stored settings back into the widgets and the device;
 * after that the button handlers change what is shown and the stored preference together. Choosing
 * a mode stores it and then hands over to the garage, reached through its static instance. Click
 * sounds and adverts are skipped when their objects are absent, while the music and garage calls
 * use theirs without a check.
 */
#include "frontend/MainMenuVN.h"

#include <iterator>

#include "core/PrefsManager.h"
#include "frontend/PlayerSelectionVN.h"
#include "frontend/SoundManagerVN.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Device.h"
#include "platform/kits/rewards/DailyRewardsScreen.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/VN_AdsCall.h"

using Vantor_Mediation::VN_AdsCall;

namespace {

// The boot scene's interstitial request is still out while the marker holds 5.
constexpr int kBootRequestOutstanding = 5;

cd::Ref<VN_AdsCall> Ads() {
    return cd::World::Current().FindObjectOfType<VN_AdsCall>();
}

// Labels a local copy of the shared reference. Callers use the result without testing it, so code
// that may run without a sound manager has to check the instance first, as Click and OnEnable do.
cd::Ref<SoundManagerVN> Sound() {
    cd::Ref<SoundManagerVN> sound = SoundManagerVN::Instance;
    sound.SetField("SoundManagerVN.Instance");
    return sound;
}

cd::Ref<PlayerSelectionVN> Garage() {
    cd::Ref<PlayerSelectionVN> garage = PlayerSelectionVN::instance;
    garage.SetField("PlayerSelectionVN.instance");
    return garage;
}

}  // namespace

// Days count from 1: day 1 gives 500 and day 7 gives 5000. Day 0 or day 8 gives 0, so a claim for
// it adds nothing.
int MainMenuVN::DailyRewardFor(int day) {
    static constexpr int kCoins[] = {500, 1000, 1500, 2000, 2500, 3000, 5000};
    if (day < 1 || day > static_cast<int>(std::size(kCoins))) return 0;
    return kCoins[day - 1];
}

// Keeps a choice among three options in 0 to 2 by going round: 3 becomes 0 and -1 becomes 2. A
// bigger overshoot lands on the same ends, so 5 also gives 0.
int MainMenuVN::WrapOption(int option) {
    if (option < 0) return 2;
    if (option >= 3) return 0;
    return option;
}

void MainMenuVN::Click() {
    // The click is only a sound: a menu opened without the boot scene's sound manager works silently.
    if (auto sound = SoundManagerVN::Instance) sound->PlayOneShotSounds(sound->click);
}

void MainMenuVN::StartMenuMusic() {
    cd::Ref<SoundManagerVN> sound = Sound();
    sound->PlayAudio(sound->menuSound);
}

void MainMenuVN::OnEnable() {
    if (auto ads = Ads()) {
        ads->showBanner1();
        ads->showBanner2();
        ads->hideBigBanner();
        if (PrefsManager::GetInterInt() != kBootRequestOutstanding) ads->loadInterstitialAD();
    }
    instance = *this;
    // Tested here because StartMenuMusic uses the sound manager unchecked.
    if (SoundManagerVN::Instance) StartMenuMusic();
    cd::AudioListener::volume = 1.0f;
    volume_value->SetValue(PrefsManager::GetSound());
    // A slider already at the stored volume reports no change, and the master volume would stay
    // at 1 on every enable after the first (coming back from the garage).
    cd::AudioListener::volume = volume_value->value();
    // Game time runs at normal speed from here, whatever scale was set before the menu opened.
    cd::Time::SetTimeScale(1.0f);
    CoinText->text = std::to_string(PrefsManager::GetCoinsValue());

    // Silences the click in the SetControlls call below, which clears the flag before it returns.
    isStart = true;
    currentNumber = PrefsManager::GetControlls();
    SetControlls(currentNumber);
    // A one-time request to open the mode panel straight away; it is cleared so that the next
    // enable starts on the plain menu.
    if (PrefsManager::GetComeForModeSelection() == 1) {
        Modes->SetActive(true);
        PrefsManager::SetComeForModeSelection(0);
    }
    // The handler holds a reference and tests it before use, so a claim that arrives when the menu
    // is gone does nothing. The returned handle is kept for OnDisable.
    claimListener_ =
        cd::DailyRewardsScreen::onClaimPrize.Subscribe([self = cd::Ref<MainMenuVN>(*this)](int day) {
            if (self) self->Claim(day);
        });

    // Runs before the quality is read below, so on a device with little memory each enable puts
    // the stored choice back to 2, the low level, even if the player had picked a higher one.
    if (cd::World::Current().Service<cd::Device>().SystemMemorySize() <= kLowMemoryMegabytes)
        PrefsManager::SetGameQuality(2);
    // A stored number outside 0 to 2 is brought into range, so one of the three marks is always
    // chosen.
    currentNumberQuality = WrapOption(PrefsManager::GetGameQuality());
    SetGraphicQuality(currentNumberQuality);
}

// Pairs with the subscription in OnEnable. Without it every return to the menu would add another
// listener, and one claim would be paid several times.
void MainMenuVN::OnDisable() {
    cd::DailyRewardsScreen::onClaimPrize.Unsubscribe(claimListener_);
    claimListener_ = 0;
}

// Shows one of three alternatives and hides the other two; the callers differ only in which one
// they pass first.
void MainMenuVN::ShowOnly(cd::Ref<cd::GameObject>& shown, cd::Ref<cd::GameObject>& a,
                          cd::Ref<cd::GameObject>& b) {
    shown->SetActive(true);
    a->SetActive(false);
    b->SetActive(false);
}

// Serves both the restore on enable and the player's presses. A value outside 0 to 2 leaves the
// three objects as they are but is still stored.
void MainMenuVN::SetControlls(int value) {
    if (!isStart) Click();
    switch (value) {
        case 0:
            ShowOnly(arrow, steering, tild);
            break;
        case 1:
            ShowOnly(steering, arrow, tild);
            break;
        case 2:
            ShowOnly(tild, arrow, steering);
            break;
        default:
            break;
    }
    isStart = false;
    PrefsManager::SetControlls(value);
}

// The number is a step from the current choice: from 2 a step of 1 gives 3, which wraps to 0, and
// from 0 a step of -1 gives 2.
void MainMenuVN::ControlClick(int number) {
    currentNumber = WrapOption(currentNumber + number);
    SetControlls(currentNumber);
}

// Unlike ControlClick, the number is the option itself and not a step.
void MainMenuVN::QualityClick(int number) {
    currentNumberQuality = WrapOption(number);
    SetGraphicQuality(currentNumberQuality);
}

// The numbers run downwards: 0 is high, 1 is medium and 2 is low. The value is stored before the
// switch, so one that matches no case is saved without changing the marks or the device.
void MainMenuVN::SetGraphicQuality(int value) {
    PrefsManager::SetGameQuality(value);
    switch (value) {
        case 2:
            ShowOnly(lMark, MMark, HMark);
            cd::World::Current().Service<cd::Device>().SetQualityLevel(kQualityLevelLow);
            break;
        case 1:
            ShowOnly(MMark, lMark, HMark);
            cd::World::Current().Service<cd::Device>().SetQualityLevel(kQualityLevelMedium);
            break;
        case 0:
            ShowOnly(HMark, lMark, MMark);
            cd::World::Current().Service<cd::Device>().SetQualityLevel(kQualityLevelHigh);
            break;
        default:
            break;
    }
    if (!isStart) Click();
}

// Switches the music source on the tagged object and the effects source on its first child. The
// child count is checked before GetChild, and the exception for a missing child comes before
// either source has been changed.
void MainMenuVN::SetSoundSources(bool enabled) {
    cd::Ref<cd::GameObject> manager = cd::GameObject::FindWithTag(SoundManagerVN::kTag);
    manager.SetField("object tagged SoundManager");
    cd::Ref<cd::AudioSource> music = manager->GetComponent<cd::AudioSource>();
    music.SetField("SoundManager's audio source");
    if (manager->transform().childCount() == 0)
        throw cd::MissingReferenceError("GameObject", "first child of the SoundManager", false);
    cd::Ref<cd::AudioSource> effects =
        manager->transform().GetChild(0).gameObject().GetComponent<cd::AudioSource>();
    effects.SetField("audio source of the SoundManager's first child");
    music->SetEnabled(enabled);
    effects->SetEnabled(enabled);
}

// Turns the sources off and stores 0, which the slider takes up at the next enable. The listener's
// volume and the slider are not touched here.
void MainMenuVN::MuteEvent() {
    SetSoundSources(false);
    soundOn->SetActive(true);
    soundOff->SetActive(false);
    PrefsManager::SetSound(0.0f);
}

// Stores full volume, whatever level was set before the mute. The sources are enabled again before
// the click is asked for.
void MainMenuVN::UnMuteEvent() {
    SetSoundSources(true);
    soundOn->SetActive(false);
    soundOff->SetActive(true);
    Click();
    PrefsManager::SetSound(1.0f);
}

// Starts the menu music, despite the name, and swaps the button shown from MusicOffBtn to
// MusicOnBtn.
void MainMenuVN::MusicOff() {
    StartMenuMusic();
    MusicOffBtn->SetActive(false);
    MusicOnBtn->SetActive(true);
}

// The counterpart of MusicOff: stops the menu music and brings MusicOffBtn back.
void MainMenuVN::MusicOn() {
    cd::Ref<SoundManagerVN> sound = Sound();
    sound->StopAudio(sound->menuSound);
    MusicOffBtn->SetActive(true);
    MusicOnBtn->SetActive(false);
}

// Applies the slider's position to the master volume at once and stores it, so the next enable
// restores the same level.
void MainMenuVN::SettingVolume() {
    const float volume = volume_value->value();
    cd::AudioListener::volume = volume;
    PrefsManager::SetSound(volume);
}

void MainMenuVN::ShowSettingsPanel() {
    settingPannel->SetActive(true);
    Click();
}

// Leaving the panel also asks for the next interstitial and takes down the big banner, as No does
// for the exit dialog.
void MainMenuVN::BackfromSettingPannel() {
    LoadInter();
    settingPannel->SetActive(false);
    Click();
    HideBigBanner();
}

void MainMenuVN::AcceptPolicy() {
    PrefsManager::SetPrivacyPolicy(1);
}

void MainMenuVN::ShowPrivacyDialog() {}

void MainMenuVN::Event_Privacy() {
    StartMenuMusic();
}

void MainMenuVN::Event_VisitWebsite() {
    StartMenuMusic();
}

void MainMenuVN::QuitBtnEvent() {
    ExitDialog->SetActive(true);
    Click();
}

void MainMenuVN::Yes() {
    cd::World::Current().Service<cd::Device>().Quit();
}

void MainMenuVN::No() {
    ExitDialog->SetActive(false);
    Click();
    LoadInter();
    HideBigBanner();
}

void MainMenuVN::MoreGamesEvent() {
    Click();
    cd::World::Current().Service<cd::Device>().OpenURL(moreGamesPage);
}

// The address is the prefix held in a field followed by the fixed application identifier, so the
// prefix has to end where the identifier can follow directly.
void MainMenuVN::RateUsButtonEvent() {
    Click();
    cd::World::Current().Service<cd::Device>().OpenURL(appDetailsAddress + kApplicationIdentifier);
}

void MainMenuVN::PlayButtonClick() {
    Click();
    Modes->SetActive(true);
}

void MainMenuVN::ShowModeSelection() {
    PlayButtonClick();
}

void MainMenuVN::RedirectToGarage() {
    Garage()->RedirectToDogSelection();
}

// Swaps the two canvases directly instead of going through the garage's own
// RedirectToDogSelection.
void MainMenuVN::OpenGarageCanvasOnly() {
    cd::Ref<PlayerSelectionVN> garage = Garage();
    garage->dogSelectionCanvas->SetActive(true);
    garage->menuCanvas->SetActive(false);
}

// Ignores its argument and leaves the stored level set as it was; only the game mode changes.
void MainMenuVN::FreeMode(int) {
    PrefsManager::SetGameMode("Free");
    RedirectToGarage();
}

void MainMenuVN::ChallangeMode(int modselect) {
    Click();
    ModeSelected(modselect);
}

// Both preferences are written before the garage opens, so what it reads from them on opening is
// already the new choice. The strings \"Free\" and \"challange\" are stored values, so their
// spelling has to match wherever they are compared.
void MainMenuVN::ModeSelected(int modselect) {
    Modes->SetActive(false);
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(modselect);
    // The snow set keeps the vehicle on show; the others open on the last one unlocked.
    if (modselect != 1)
        RedirectToGarage();
    else
        OpenGarageCanvasOnly();
}

// Runs from the claim event subscribed in OnEnable; the amount is added to the stored coins.
void MainMenuVN::Claim(int Day) {
    PrefsManager::AddCoinsValue(DailyRewardFor(Day));
}

void MainMenuVN::CloseAds(cd::Ref<cd::GameObject> objectHide) {
    objectHide.SetField("objectHide");
    objectHide->SetActive(false);
    Click();
}

void MainMenuVN::PlayOneShot() {
    Click();
}

void MainMenuVN::ClickSound() {
    Click();
}

void MainMenuVN::ButtonSound() {
    Click();
}

// Shows an interstitial now and asks for the next one after a delay. If the advert service was
// found, the marker is 1 by then and LoadInter goes ahead.
void MainMenuVN::ShowInter() {
    ShowStaticInter();
    Invoke(&MainMenuVN::LoadInter, kLoadAfterShowSeconds);
}

void MainMenuVN::ShowStaticInter() {
    if (auto ads = Ads()) {
        ads->showInterstitialAD();
        // Replaces a marker of 5, which would keep LoadInter and the load in OnEnable from asking
        // for another advert.
        PrefsManager::SetInterInt(1);
    }
}

// Does nothing while the boot scene's request is out, so a second one is not sent on top of it.
void MainMenuVN::LoadInter() {
    if (PrefsManager::GetInterInt() == kBootRequestOutstanding) return;
    if (auto ads = Ads()) ads->loadInterstitialAD();
}

void MainMenuVN::HideBigBanner() {
    if (auto ads = Ads()) ads->hideBigBanner();
}

void MainMenuVN::CloseStore() {
    ShowInter();
}

// Registers fields and handlers under string names. Renaming a member in the class does not change
// its string, so the two have to be kept in step by hand.
CD_REFLECT(MainMenuVN) {
    type.Field("soundOn", &MainMenuVN::soundOn)
        .Field("soundOff", &MainMenuVN::soundOff)
        .Field("ExitDialog", &MainMenuVN::ExitDialog)
        .Field("settingPannel", &MainMenuVN::settingPannel)
        .Field("Modes", &MainMenuVN::Modes)
        .Field("MusicOffBtn", &MainMenuVN::MusicOffBtn)
        .Field("MusicOnBtn", &MainMenuVN::MusicOnBtn)
        .Field("volume_value", &MainMenuVN::volume_value)
        .Field("CoinText", &MainMenuVN::CoinText)
        .Field("lMark", &MainMenuVN::lMark)
        .Field("MMark", &MainMenuVN::MMark)
        .Field("HMark", &MainMenuVN::HMark)
        .Field("arrow", &MainMenuVN::arrow)
        .Field("steering", &MainMenuVN::steering)
        .Field("tild", &MainMenuVN::tild)
        .Field("isStart", &MainMenuVN::isStart)
        .Field("currentNumberQuality", &MainMenuVN::currentNumberQuality)
        .Field("currentNumber", &MainMenuVN::currentNumber)
        .Field("moreGamesPage", &MainMenuVN::moreGamesPage)
        .Field("appDetailsAddress", &MainMenuVN::appDetailsAddress)
        .StaticField("instance", &MainMenuVN::instance)
        .Op("SetControlls", &MainMenuVN::SetControlls)
        .Op("ControlClick", &MainMenuVN::ControlClick)
        .Op("QualityClick", &MainMenuVN::QualityClick)
        .Op("SetGraphicQuality", &MainMenuVN::SetGraphicQuality)
        .Op("MuteEvent", &MainMenuVN::MuteEvent)
        .Op("UnMuteEvent", &MainMenuVN::UnMuteEvent)
        .Op("MusicOff", &MainMenuVN::MusicOff)
        .Op("MusicOn", &MainMenuVN::MusicOn)
        .Op("SettingVolume", &MainMenuVN::SettingVolume)
        .Op("ShowSettingsPanel", &MainMenuVN::ShowSettingsPanel)
        .Op("BackfromSettingPannel", &MainMenuVN::BackfromSettingPannel)
        .Op("AcceptPolicy", &MainMenuVN::AcceptPolicy)
        .Op("ShowPrivacyDialog", &MainMenuVN::ShowPrivacyDialog)
        .Op("Event_Privacy", &MainMenuVN::Event_Privacy)
        .Op("Event_VisitWebsite", &MainMenuVN::Event_VisitWebsite)
        .Op("QuitBtnEvent", &MainMenuVN::QuitBtnEvent)
        .Op("Yes", &MainMenuVN::Yes)
        .Op("No", &MainMenuVN::No)
        .Op("MoreGamesEvent", &MainMenuVN::MoreGamesEvent)
        .Op("RateUsButtonEvent", &MainMenuVN::RateUsButtonEvent)
        .Op("PlayButtonClick", &MainMenuVN::PlayButtonClick)
        .Op("ShowModeSelection", &MainMenuVN::ShowModeSelection)
        .Op("FreeMode", &MainMenuVN::FreeMode)
        .Op("ChallangeMode", &MainMenuVN::ChallangeMode)
        .Op("ModeSelected", &MainMenuVN::ModeSelected)
        .Op("Claim", &MainMenuVN::Claim)
        .Op("CloseAds", &MainMenuVN::CloseAds)
        .Op("PlayOneShot", &MainMenuVN::PlayOneShot)
        .Op("ClickSound", &MainMenuVN::ClickSound)
        .Op("ButtonSound", &MainMenuVN::ButtonSound)
        .Op("ShowInter", &MainMenuVN::ShowInter)
        .Op("ShowStaticInter", &MainMenuVN::ShowStaticInter)
        .Op("LoadInter", &MainMenuVN::LoadInter)
        .Op("HideBigBanner", &MainMenuVN::HideBigBanner)
        .Op("CloseStore", &MainMenuVN::CloseStore)
        .StaticOp("DailyRewardFor", &MainMenuVN::DailyRewardFor)
        .StaticOp("WrapOption", &MainMenuVN::WrapOption);
}
