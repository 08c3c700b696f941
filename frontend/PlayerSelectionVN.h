#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/CameraRotate.h"
#include "frontend/CutScenePlayer.h"
#include "frontend/Specification.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

// The garage: the selectable vehicles one at a time, each with its price, lock and stat bars. An
// owned vehicle is played, a locked one bought with coins (a cut scene celebrates it) or tried in a
// test drive paid by a video. The vehicle on show is what gameplay gets: it is stored as the
// selected vehicle whenever it is shown. Vehicles are their index in `selectedDogArray`; 0 is
// always owned.
class PlayerSelectionVN : public cd::MonoBehaviour {
  public:
    static constexpr const char* kGamePlayScene = "GamePlay_VN";
    static inline cd::Ref<PlayerSelectionVN> instance;

    std::vector<Specification> SpecificationValue;
    std::vector<cd::Ref<cd::GameObject>> sp_bar;
    std::vector<int32_t> Prices;
    int32_t selectedPlayerValue = 0;
    std::vector<cd::Ref<cd::GameObject>> selectedDogArray;
    cd::Ref<cd::GameObject> nextBtn{"nextBtn"};
    cd::Ref<cd::GameObject> backBtn{"backBtn"};
    cd::Ref<cd::GameObject> dogSelectionCanvas{"dogSelectionCanvas"};
    cd::Ref<cd::GameObject> menuCanvas{"menuCanvas"};
    cd::Ref<cd::GameObject> levelSelectionCanvas{"levelSelectionCanvas"};
    cd::Ref<cd::GameObject> lockSprite{"lockSprite"};
    cd::Ref<cd::GameObject> LOADING{"LOADING"};
    cd::Ref<cd::GameObject> Play{"Play"};
    cd::Ref<cd::GameObject> notCash{"notCash"};
    cd::Ref<cd::GameObject> successPannel{"successPannel"};
    cd::Ref<cd::GameObject> unlockPlayerButton{"unlockPlayerButton"};
    cd::Ref<cd::GameObject> TestDriveButton{"TestDriveButton"};
    cd::Ref<cd::GameObject> MainNextBack{"MainNextBack"};
    cd::Ref<cd::Text> coinText{"coinText"};
    cd::Ref<cd::Text> coinText2{"coinText2"};
    cd::Ref<cd::Text> ls_cointext{"ls_cointext"};
    cd::Ref<cd::Text> PriceText{"PriceText"};  // its parent is the price tag
    int32_t ActivePlayervalue = 1;
    cd::Ref<cd::GameObject> FakeLoading{"FakeLoading"};
    cd::Ref<cd::GameObject> FadeInorout{"FadeInorout"};
    cd::Ref<cd::GameObject> Timeline{"Timeline"};
    cd::Ref<CutScenePlayer> Director{"Director"};
    cd::Ref<cd::GameObject> CutSceanCamera{"CutSceanCamera"};
    cd::Ref<cd::CanvasGroup> GrageUi{"GrageUi"};
    cd::Ref<cd::CanvasGroup> Manuui{"Manuui"};
    cd::Ref<CameraRotate> MainCamera{"MainCamera"};
    cd::Ref<cd::GameObject> CurrentPlayer{"CurrentPlayer"};
    int32_t TimeFade = 1;    // ms after the fade starts before the vehicle changes
    int32_t TimeOff = 2000;  // ms after the change before the fade goes and next/back work
    bool isGrage = false;
    bool stoppanel = false;

    void Start() override;
    void OnDestroy() override;

    void RedirectToDogSelection();
    void OnNextPressed();
    void OnBackPressed();
    void ShowPlayerNow(int val);
    void UnlockSelectedDog();
    void UnlockDog(int dogVal);
    // The pay-out of a test-drive video (reward type 5).
    void TestDrive();
    void OffNoCash();
    void Offsuccess();
    void Ps_PlayEvent();
    void ForTutorialPlay();
    void BackToMainCanvas();
    void BackFromLevelScreen();
    void SetLevelValue(int lValue);
    void LoadGamePlay();
    void PlayCutScne();
    void StopCutScene();
    void HideTimeline();
    // The purchase cut scene, the step of a purchase after the coins are taken.
    void Success_purchase();

  private:
    cd::Routine CoinRefresher();
    cd::Task<> ShowPlayerFlow(int val);
    cd::Task<> TestDriveFlow();
    // `val` when it is a vehicle of the list; otherwise 0, with an error line naming `what`.
    int VehicleOrFirst(int val, const char* what) const;
    bool IsVehicle(int val) const;
    std::optional<int> PriceOf(int val) const;
    void ShowLocked(bool locked);
    void ShowUnlocked();
    void SetNavigationInteractable(bool interactable);
    void HideFadeIfShowing();
    void SetMusic(bool on);
    cd::GameObject& PriceTag() const;
    void WriteBalance();
};
