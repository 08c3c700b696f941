/*
 * Drives the garage from button handlers, timed callbacks and coroutines. Showing a vehicle goes
 * through ShowPlayerFlow, which puts it on stage and refreshes its price, lock, stat bars and
 * arrows. selectedPlayerValue is where next and back step from; ActivePlayervalue is the vehicle
 * on display and the one a purchase applies to. A purchase runs from UnlockSelectedDog through
 * UnlockDog to Success_purchase, then by timer through HideTimeline to Offsuccess. Coins,
 * ownership and the selection are kept by PrefsManager, so no balance is cached here.
 */
#include "frontend/PlayerSelectionVN.h"

#include <string>

#include "core/PrefsManager.h"
#include "frontend/CoinFormat.h"
#include "frontend/SoundManagerVN.h"
#include "frontend/SpecificationCodec.h"
#include "frontend/filled.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/hud/SceneLoader.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "services/VN_AdsCall.h"

using Vantor_Mediation::VN_AdsCall;

namespace {

void Click() {
    if (auto sound = SoundManagerVN::Instance) sound->PlayOneShotSounds(sound->click);
}

cd::Ref<VN_AdsCall> Ads() {
    return cd::World::Current().FindObjectOfType<VN_AdsCall>();
}

// The first three are seconds for Invoke, the two test-drive waits milliseconds for cd::Delay. The
// cut scene is ended 0.9 s before its full length: a 6 s one ends after 5.1 s.
constexpr float kCutSceneEndEarly = 0.9f;
constexpr float kSuccessAfterPurchase = 6.0f;
constexpr float kSuccessAfterReplay = 3.0f;
constexpr int kTestDriveFirstWait = 10;
constexpr int kTestDriveReloadWait = 1000;

}  // namespace

void PlayerSelectionVN::Start() {
    instance = cd::Ref<PlayerSelectionVN>(*this);
    cd::Time::SetTimeScale(1.0f);
    MainCamera->SetCarMianPos();
    StartCoroutine(CoinRefresher());
}

void PlayerSelectionVN::OnDestroy() {
    // Clears only its own registration, so a garage that has registered since keeps its place.
    if (instance.get() == this) instance = nullptr;
}

// Rewrites the labels once a frame, so a change to the stored coins shows up without a call from
// the code that made it.
cd::Routine PlayerSelectionVN::CoinRefresher() {
    for (;;) {
        WriteBalance();
        co_await cd::NextFrame{};
    }
}

void PlayerSelectionVN::WriteBalance() {
    const std::string balance = CoinFormat::C0(PrefsManager::GetCoinsValue());
    for (auto* label : {&coinText, &coinText2, &ls_cointext})
        if (*label) (*label)->text = balance;
}

bool PlayerSelectionVN::IsVehicle(int val) const {
    return val >= 0 && static_cast<size_t>(val) < selectedDogArray.size();
}

// With 5 vehicles, 4 comes back as 4, while 5 or -1 logs an error and comes back as 0. An empty
// list also gives 0, so code that goes on to index must rule that out first, as ShowPlayerFlow
// does.
int PlayerSelectionVN::VehicleOrFirst(int val, const char* what) const {
    if (IsVehicle(val)) return val;
    cd::Log::Error(std::string("Garage: ") + what + " " + std::to_string(val) +
                   " is not a vehicle of the list (0 to " +
                   std::to_string(static_cast<int>(selectedDogArray.size()) - 1) + "); showing vehicle 0");
    return 0;
}

// Prices may be shorter than the vehicle list. A vehicle without an entry yields no value, which
// ShowPlayerFlow shows as a blank price and UnlockSelectedDog takes as not for sale.
std::optional<int> PlayerSelectionVN::PriceOf(int val) const {
    if (val >= 0 && static_cast<size_t>(val) < Prices.size()) return Prices[static_cast<size_t>(val)];
    cd::Log::Error("Garage: vehicle " + std::to_string(val) + " has no price");
    return std::nullopt;
}

// Switching the parent hides the text together with the rest of the tag; a PriceText without a
// parent stands in for the tag itself.
cd::GameObject& PlayerSelectionVN::PriceTag() const {
    cd::Transform* parent = PriceText->transform().parent();
    return parent ? parent->gameObject() : PriceText->gameObject();
}

void PlayerSelectionVN::RedirectToDogSelection() {
    Click();
    dogSelectionCanvas->SetActive(true);
    menuCanvas->SetActive(false);
    levelSelectionCanvas->SetActive(false);
    const int vehicle = VehicleOrFirst(PrefsManager::GetLastJeepUnlock(), "the vehicle bought last,");
    ShowPlayerNow(vehicle);
    selectedPlayerValue = vehicle;
    // While this is set, ShowPlayerFlow uses the fade and its waits, and PlayCutScne also hides
    // GrageUi; BackToMainCanvas clears it.
    isGrage = true;
}

void PlayerSelectionVN::OnNextPressed() {
    Click();
    // The size is cast to int before the subtraction, so an empty list gives -1 and the press is
    // ignored; unsigned, it would wrap to a huge number.
    if (selectedPlayerValue >= static_cast<int>(selectedDogArray.size()) - 1) return;
    ++selectedPlayerValue;
    ShowPlayerNow(selectedPlayerValue);
}

void PlayerSelectionVN::OnBackPressed() {
    Click();
    if (selectedPlayerValue <= 0) return;
    --selectedPlayerValue;
    ShowPlayerNow(selectedPlayerValue);
}

// Starts the flow without waiting for it, so the new vehicle may not be on stage yet when this
// returns.
void PlayerSelectionVN::ShowPlayerNow(int val) {
    ShowPlayerFlow(val);
}

void PlayerSelectionVN::HideFadeIfShowing() {
    if (FadeInorout->activeSelf()) FadeInorout->SetActive(false);
}

void PlayerSelectionVN::SetNavigationInteractable(bool interactable) {
    for (auto* button : {&nextBtn, &backBtn})
        if (auto widget = (*button)->GetComponent<cd::Button>()) widget->interactable = interactable;
}

// Play is the opposite of the other four, so a vehicle offers either driving, or buying and a test
// drive.
void PlayerSelectionVN::ShowLocked(bool locked) {
    PriceTag().SetActive(locked);
    lockSprite->SetActive(locked);
    unlockPlayerButton->SetActive(locked);
    TestDriveButton->SetActive(locked);
    Play->SetActive(!locked);
}

void PlayerSelectionVN::ShowUnlocked() {
    ShowLocked(false);
}

// The index is checked before anything changes. In the garage the swap is wrapped in a fade: with
// the default times the arrows stay blocked for 1 + 2000 = 2001 ms. Outside it the vehicle changes
// without waits.
cd::Task<> PlayerSelectionVN::ShowPlayerFlow(int requested) {
    if (selectedDogArray.empty()) {
        cd::Log::Error("Garage: there are no vehicles to show");
        co_return;
    }
    const int val = VehicleOrFirst(requested, "vehicle");
    if (isGrage) {
        HideFadeIfShowing();
        SetNavigationInteractable(false);
        FadeInorout->SetActive(true);  // showing it again restarts its fade
        co_await cd::Delay(TimeFade);
    }
    // Set only after the fade's wait, so until then a purchase still concerns the vehicle on
    // stage.
    ActivePlayervalue = val;
    const auto price = PriceOf(val);
    PriceText->text = price ? CoinFormat::C0(*price) : "";
    // Vehicle 0 counts as owned whatever its stored state, so it needs no entry written for it.
    ShowLocked(PrefsManager::GetPlayerState(val) == 0 && val != 0);

    for (auto& vehicle : selectedDogArray)
        if (vehicle) vehicle->SetActive(false);
    PrefsManager::SetSelectedPlayerValue(val);
    CurrentPlayer = selectedDogArray[static_cast<size_t>(val)];
    CurrentPlayer->SetActive(true);

    // Bar i takes value i up to the end of the shorter list: values 80, 40, 65 with four bars set
    // the first three. Bars without a `filled` component are skipped.
    if (static_cast<size_t>(val) < SpecificationValue.size()) {
        const auto& values = SpecificationValue[static_cast<size_t>(val)].Values;
        for (size_t i = 0; i < sp_bar.size() && i < values.size(); ++i)
            if (auto bar = sp_bar[i] ? sp_bar[i]->GetComponent<filled>() : cd::Ref<filled>())
                bar->SetEndpoint(values[i]);
    }

    // Of five vehicles, 0 shows only next, 1 to 3 show both arrows and 4 shows only back.
    const bool last = val == static_cast<int>(selectedDogArray.size()) - 1;
    nextBtn->SetActive(!last);
    backBtn->SetActive(last || val != 0);

    // Brings the stepping position back in line when a request outside the list was replaced by 0.
    selectedPlayerValue = ActivePlayervalue;
    MainCamera->SetCarMianPos();
    if (isGrage) {
        co_await cd::Delay(TimeOff);
        HideFadeIfShowing();
        SetNavigationInteractable(true);
    }
}

void PlayerSelectionVN::UnlockSelectedDog() {
    if (!IsVehicle(ActivePlayervalue)) {
        cd::Log::Error("Garage: the vehicle on display, " + std::to_string(ActivePlayervalue) +
                       ", is not one of the list");
        return;
    }
    if (const auto price = PriceOf(ActivePlayervalue)) UnlockDog(*price);
}

// Works in the order check, grant, charge, celebrate; a failed check returns before anything is
// stored. Only a lack of coins is shown to the player, the other refusals go to the log.
void PlayerSelectionVN::UnlockDog(int dogVal) {
    Click();
    if (!IsVehicle(ActivePlayervalue)) {
        cd::Log::Error("Garage: cannot buy vehicle " + std::to_string(ActivePlayervalue) +
                       ": not one of the list");
        return;
    }
    // A negative price would pay the player for buying; an owned vehicle is not sold twice.
    if (dogVal < 0) {
        cd::Log::Error("Garage: vehicle " + std::to_string(ActivePlayervalue) + " has a negative price " +
                       std::to_string(dogVal) + "; not sold");
        return;
    }
    if (ActivePlayervalue == 0 || PrefsManager::GetPlayerState(ActivePlayervalue) != 0) {
        cd::Log::Warning("Garage: vehicle " + std::to_string(ActivePlayervalue) + " is owned already");
        return;
    }
    // A balance equal to the price is enough: 500 coins buy a vehicle priced 500, while 499 open
    // notCash.
    if (PrefsManager::GetCoinsValue() < dogVal) {
        notCash->SetActive(true);
        return;
    }
    PrefsManager::SetPlayerState(ActivePlayervalue, 1);
    if (dogVal > 0) PrefsManager::AddCoinsValue(-dogVal);
    Success_purchase();
    // RedirectToDogSelection opens the garage on this vehicle.
    PrefsManager::SetLastJeepUnlock(ActivePlayervalue);
    // The lock sprite and price tag are not touched here; HideTimeline takes them off when the cut
    // scene ends.
    Play->SetActive(true);
    unlockPlayerButton->SetActive(false);
    TestDriveButton->SetActive(false);
}

// The music source sits on the tagged object and the effects source on its first child; both are
// switched, so clicks go quiet along with the music.
void PlayerSelectionVN::SetMusic(bool on) {
    auto sound = cd::GameObject::FindWithTag(SoundManagerVN::kTag);
    if (!sound) return;
    if (auto music = sound->GetComponent<cd::AudioSource>()) music->SetEnabled(on);
    if (sound->transform().childCount() > 0)
        if (auto effects = sound->transform().GetChild(0).gameObject().GetComponent<cd::AudioSource>())
            effects->SetEnabled(on);
}

// Hides both interfaces by alpha, which leaves their objects active, and hands the view to the
// cut-scene camera. HideTimeline undoes these steps, so a change here needs its counterpart there.
void PlayerSelectionVN::Success_purchase() {
    MainCamera->SetEnabled(false);
    cd::Time::SetTimeScale(1.0f);
    GrageUi->alpha = 0.0f;
    Manuui->alpha = 0.0f;
    CutSceanCamera->SetActive(true);
    MainCamera->gameObject().SetActive(false);
    Timeline->SetActive(true);
    Director->Play();
    stoppanel = true;
    Invoke(&PlayerSelectionVN::HideTimeline, Director->duration - kCutSceneEndEarly);
    SetMusic(false);
}

// Sets the lock and buttons itself because a sale does not run ShowPlayerFlow again for the
// vehicle.
void PlayerSelectionVN::HideTimeline() {
    GrageUi->alpha = 1.0f;
    Manuui->alpha = 1.0f;
    successPannel->SetActive(true);
    CutSceanCamera->SetActive(false);
    MainCamera->gameObject().SetActive(true);
    Timeline->SetActive(false);
    Director->Stop();
    SetMusic(true);
    Invoke(&PlayerSelectionVN::Offsuccess, kSuccessAfterPurchase);
    lockSprite->SetActive(false);
    unlockPlayerButton->SetActive(false);
    Play->SetActive(true);
    PriceTag().SetActive(false);
    MainCamera->SetEnabled(true);
}

// The same staging without a sale; GrageUi is hidden only while the garage is open.
void PlayerSelectionVN::PlayCutScne() {
    cd::Time::SetTimeScale(1.0f);
    if (isGrage) GrageUi->alpha = 0.0f;
    Manuui->alpha = 0.0f;
    CutSceanCamera->SetActive(true);
    MainCamera->gameObject().SetActive(false);
    Timeline->SetActive(true);
    Director->Play();
    SetMusic(false);
    Invoke(&PlayerSelectionVN::StopCutScene, Director->duration - kCutSceneEndEarly);
    stoppanel = false;
}

// PlayCutScne clears stoppanel, so this normally ends with the success panel hidden. If a purchase
// has set the flag meanwhile, the panel is shown for 3 s and the controls are set as for an owned
// vehicle.
void PlayerSelectionVN::StopCutScene() {
    if (isGrage) GrageUi->alpha = 1.0f;
    Manuui->alpha = 1.0f;
    CutSceanCamera->SetActive(false);
    MainCamera->gameObject().SetActive(true);
    Timeline->SetActive(false);
    Director->Stop();
    SetMusic(true);
    if (!stoppanel) {
        successPannel->SetActive(false);
        return;
    }
    successPannel->SetActive(true);
    stoppanel = false;
    Invoke(&PlayerSelectionVN::Offsuccess, kSuccessAfterReplay);
    lockSprite->SetActive(false);
    unlockPlayerButton->SetActive(false);
    Play->SetActive(true);
    PriceTag().SetActive(false);
}

void PlayerSelectionVN::TestDrive() {
    TestDriveFlow();
}

// Lends the vehicle: the locked controls are swapped for Play, but the stored ownership is not
// changed, so the next ShowPlayerFlow locks it again.
cd::Task<> PlayerSelectionVN::TestDriveFlow() {
    co_await cd::Delay(kTestDriveFirstWait);
    if (auto ads = Ads()) {
        ads->showInterstitialAD();
        PrefsManager::SetInterInt(1);
    }
    lockSprite->SetActive(false);
    PriceTag().SetActive(false);
    Play->SetActive(true);
    unlockPlayerButton->SetActive(false);
    TestDriveButton->SetActive(false);
    PrefsManager::SetSelectedPlayerValue(selectedPlayerValue);
    Ps_PlayEvent();
    co_await cd::Delay(kTestDriveReloadWait);
    // 1 was stored when the interstitial was shown, and Splash_VN stores 5 after asking for a new
    // one. A 5 found here therefore skips a second request.
    if (PrefsManager::GetInterInt() != 5)
        if (auto ads = Ads()) ads->loadInterstitialAD();
}

void PlayerSelectionVN::OffNoCash() {
    notCash->SetActive(false);
}

void PlayerSelectionVN::Offsuccess() {
    successPannel->SetActive(false);
    stoppanel = false;
}

void PlayerSelectionVN::Ps_PlayEvent() {
    Click();
    FakeLoading->SetActive(true);
    // The stage is emptied for the level screen; BackFromLevelScreen shows the stored vehicle
    // again.
    for (auto& vehicle : selectedDogArray)
        if (vehicle) vehicle->SetActive(false);
    ls_cointext->text = CoinFormat::C0(PrefsManager::GetCoinsValue());
    levelSelectionCanvas->SetActive(true);
}

void PlayerSelectionVN::ForTutorialPlay() {
    levelSelectionCanvas->SetActive(true);
    menuCanvas->SetActive(false);
    LOADING->SetActive(true);
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetCurrentLevel(1);
    PrefsManager::SetLevelMode(0);
}

void PlayerSelectionVN::BackToMainCanvas() {
    Click();
    levelSelectionCanvas->SetActive(false);
    dogSelectionCanvas->SetActive(false);
    menuCanvas->SetActive(true);
    FakeLoading->SetActive(true);
    // From here on vehicles are shown without the fade, until the garage is opened again.
    isGrage = false;
}

void PlayerSelectionVN::BackFromLevelScreen() {
    FakeLoading->SetActive(true);
    Click();
    levelSelectionCanvas->SetActive(false);
    dogSelectionCanvas->SetActive(true);
    const int vehicle = VehicleOrFirst(PrefsManager::GetSelectedPlayerValue(), "the selected vehicle");
    ShowPlayerNow(vehicle);
    MainNextBack->SetActive(true);
    selectedPlayerValue = vehicle;
}

void PlayerSelectionVN::SetLevelValue(int lValue) {
    LoadGamePlay();
    Click();
    PrefsManager::SetCurrentLevel(lValue);
}

void PlayerSelectionVN::LoadGamePlay() {
    LOADING->SetActive(true);
    cd::Ref<cd::SceneLoader> loader = LOADING->GetComponentInChildren<cd::SceneLoader>(true);
    loader.SetField("LOADING's SceneLoader");
    loader->LoadLevel(kGamePlayScene);
}

// Registers fields and operations under string names. Scene files and the console go by these
// strings, so they must stay as they are, odd spellings included, even if a member is renamed.
CD_REFLECT(PlayerSelectionVN) {
    type.Field("SpecificationValue", &PlayerSelectionVN::SpecificationValue)
        .Field("sp_bar", &PlayerSelectionVN::sp_bar)
        .Field("Prices", &PlayerSelectionVN::Prices)
        .Field("selectedPlayerValue", &PlayerSelectionVN::selectedPlayerValue)
        .Field("selectedDogArray", &PlayerSelectionVN::selectedDogArray)
        .Field("nextBtn", &PlayerSelectionVN::nextBtn)
        .Field("backBtn", &PlayerSelectionVN::backBtn)
        .Field("dogSelectionCanvas", &PlayerSelectionVN::dogSelectionCanvas)
        .Field("menuCanvas", &PlayerSelectionVN::menuCanvas)
        .Field("levelSelectionCanvas", &PlayerSelectionVN::levelSelectionCanvas)
        .Field("lockSprite", &PlayerSelectionVN::lockSprite)
        .Field("LOADING", &PlayerSelectionVN::LOADING)
        .Field("Play", &PlayerSelectionVN::Play)
        .Field("notCash", &PlayerSelectionVN::notCash)
        .Field("successPannel", &PlayerSelectionVN::successPannel)
        .Field("unlockPlayerButton", &PlayerSelectionVN::unlockPlayerButton)
        .Field("TestDriveButton", &PlayerSelectionVN::TestDriveButton)
        .Field("MainNextBack", &PlayerSelectionVN::MainNextBack)
        .Field("coinText", &PlayerSelectionVN::coinText)
        .Field("coinText2", &PlayerSelectionVN::coinText2)
        .Field("ls_cointext", &PlayerSelectionVN::ls_cointext)
        .Field("PriceText", &PlayerSelectionVN::PriceText)
        .Field("ActivePlayervalue", &PlayerSelectionVN::ActivePlayervalue)
        .Field("FakeLoading", &PlayerSelectionVN::FakeLoading)
        .Field("FadeInorout", &PlayerSelectionVN::FadeInorout)
        .Field("Timeline", &PlayerSelectionVN::Timeline)
        .Field("Director", &PlayerSelectionVN::Director)
        .Field("CutSceanCamera", &PlayerSelectionVN::CutSceanCamera)
        .Field("GrageUi", &PlayerSelectionVN::GrageUi)
        .Field("Manuui", &PlayerSelectionVN::Manuui)
        .Field("MainCamera", &PlayerSelectionVN::MainCamera)
        .Field("CurrentPlayer", &PlayerSelectionVN::CurrentPlayer)
        .Field("TimeFade", &PlayerSelectionVN::TimeFade)
        .Field("TimeOff", &PlayerSelectionVN::TimeOff)
        .Field("isGrage", &PlayerSelectionVN::isGrage)
        .Field("stoppanel", &PlayerSelectionVN::stoppanel)
        .StaticField("instance", &PlayerSelectionVN::instance)
        .Op("RedirectToDogSelection", &PlayerSelectionVN::RedirectToDogSelection)
        .Op("OnNextPressed", &PlayerSelectionVN::OnNextPressed)
        .Op("OnBackPressed", &PlayerSelectionVN::OnBackPressed)
        .Op("ShowPlayerNow", &PlayerSelectionVN::ShowPlayerNow)
        .Op("UnlockSelectedDog", &PlayerSelectionVN::UnlockSelectedDog)
        .Op("UnlockDog", &PlayerSelectionVN::UnlockDog)
        .Op("TestDrive", &PlayerSelectionVN::TestDrive)
        .Op("OffNoCash", &PlayerSelectionVN::OffNoCash)
        .Op("Offsuccess", &PlayerSelectionVN::Offsuccess)
        .Op("Ps_PlayEvent", &PlayerSelectionVN::Ps_PlayEvent)
        .Op("ForTutorialPlay", &PlayerSelectionVN::ForTutorialPlay)
        .Op("BackToMainCanvas", &PlayerSelectionVN::BackToMainCanvas)
        .Op("BackFromLevelScreen", &PlayerSelectionVN::BackFromLevelScreen)
        .Op("SetLevelValue", &PlayerSelectionVN::SetLevelValue)
        .Op("LoadGamePlay", &PlayerSelectionVN::LoadGamePlay)
        .Op("PlayCutScne", &PlayerSelectionVN::PlayCutScne)
        .Op("StopCutScene", &PlayerSelectionVN::StopCutScene)
        .Op("HideTimeline", &PlayerSelectionVN::HideTimeline)
        .Op("Success_purchase", &PlayerSelectionVN::Success_purchase);
}
