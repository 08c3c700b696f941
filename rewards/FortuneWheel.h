#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/AssetRef.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/DotLight.h"
#include "rewards/TimerForSpin.h"
#include "rewards/WheelPart.h"

// The fortune wheel screen of the menu. A spin is paid from the stock of spins, with coins, or is
// the free spin of the timer; with none of these the button offers two spins for a rewarded
// video. The wheel turns on its easing curve to one of 12 stops, the part that last passed the
// pointer is the prize, and the win panel pays it once or, for a video, doubled.
class FortuneWheel : public cd::MonoBehaviour {
  public:
    static constexpr const char* kSpinsKey = "Spins";
    static constexpr const char* kPanKey = "pan";
    static constexpr const char* kSkateboardKey = "skateboard";
    static constexpr int kStops = 12;
    static constexpr int kTickPlayers = 5;

    // The live wheel, found in the scene when first asked (and again once that one is gone).
    static cd::Ref<FortuneWheel> Instance();

    std::vector<std::string> prizes = std::vector<std::string>(8);
    std::vector<cd::Ref<cd::GameObject>> winParticles;
    std::shared_ptr<cd::AudioClip> tingSound;
    std::shared_ptr<cd::AudioClip> CounterSound;
    int32_t speedMultiplier = 0;
    int32_t duration = 0;
    bool timedTurn = false;
    bool availableTurn = false;
    int32_t spinAvailable = 0;
    bool coinsTurn = false;
    int32_t cost = 300;
    std::vector<cd::AssetRef> illuminatiDots;  // off, on
    cd::AnimationCurve animationCurve;
    cd::Ref<cd::Button> spinButton{"spinButton"};
    cd::Ref<cd::GameObject> Arrow{"Arrow"};
    cd::Ref<cd::GameObject> VideoIcon{"VideoIcon"};
    cd::Ref<cd::GameObject> CoinsAnim{"CoinsAnim"};
    cd::Ref<cd::Text> coinsText{"coinsText"};
    cd::Ref<cd::Text> selectedText{"selectedText"};
    cd::Ref<cd::Image> selectedImage{"selectedImage"};
    cd::Ref<TimerForSpin> timer4Spin{"timer4Spin"};
    cd::Ref<cd::Transform> wheelToRotate{"wheelToRotate"};
    cd::Ref<cd::Transform> wheelPartsParent{"wheelPartsParent"};
    cd::Ref<cd::Transform> lightsParent{"lightsParent"};
    cd::Ref<cd::GameObject> winPanel{"winPanel"};
    cd::Ref<cd::GameObject> DoubleRewardButton{"DoubleRewardButton"};
    cd::Ref<cd::GameObject> TryAgainButton{"TryAgainButton"};
    cd::Ref<cd::Text> winPanalText{"winPanalText"};
    cd::Ref<cd::Image> winPanalImage{"winPanalImage"};
    cd::Ref<cd::Image> winPanalJackPotImage{"winPanalJackPotImage"};
    cd::AssetRef selectedSprite;
    int32_t count = 0;
    std::vector<cd::Ref<cd::AudioSource>> audSource;
    std::vector<cd::Ref<WheelPart>> wheelParts;
    std::vector<cd::Ref<DotLight>> lightObjs;
    std::vector<cd::AssetRef> dots;
    bool spinning = false;
    float anglePerReward = 0.0f;
    float anglePerLight = 0.0f;
    int32_t spinType = 0;  // 1 free timed spin, 2 from the stock, 3 with coins

    int32_t SelectedReward() const { return selectedReward_; }
    void SetSelectedReward(int32_t index);
    int32_t Coins() const { return coins_; }
    void SetCoins(int32_t coins);
    int32_t rewardCount() const { return static_cast<int32_t>(prizes.size()); }
    int32_t lightCount() const { return static_cast<int32_t>(lightObjs.size()); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void onClickSpinNow();
    void WatchVideoToSpin();
    void WatchVideoSpinReward();
    void GiveReward();
    void GiveDoubleReward();
    void AddSpin();
    void AddSpinForStart();
    void AddSpins();
    void AddCoins();
    void CheckSpinAvailable();
    void StartSpin();
    void PlayHitClip();
    void HitStart(cd::AssetRef sprite);
    std::string GetValueFormated(int32_t value);

    // The prize of the part under the pointer, or "" when there is none.
    const std::string& SelectedPrize() const;
    // A spin has ended on a prize that is not yet paid.
    bool prizePending() const { return prizePending_; }

  private:
    struct CoinCounter {
        bool running = false;
        int32_t target = 0;
    };

    void ReadStoredSpins();
    void StoreSpins(int32_t stock);
    void PlaceLights();
    void AddTickPlayers();
    void ShowLabel(const std::string& text);
    void SetLabelShown(bool shown);
    void SetWinEffects(bool shown);
    void SetLight(int index, int sprite);
    void AllLightsOff();
    void SwitchToIdleLights();
    void SwitchToSpinningLights();
    void StopRoutinesKeepingCoins();
    void Pay(int multiplier);
    void PayCoins(int32_t amount);
    void FinishCoinCounter();
    void ShowWinMessage(const std::string& prize);
    void ShowVideoIcon(bool shown);
    void SetSpinButtonInteractable(bool interactable);
    const cd::AssetRef& Dot(int index) const;

    cd::Routine Rotation(float target);
    cd::Routine Announce();
    cd::Routine CountCoins(int32_t from, int32_t to);
    cd::Routine IdleLights();
    cd::Routine LightRunner(int index);

    static inline cd::Ref<FortuneWheel> instance_;
    int32_t selectedReward_ = 0;
    int32_t coins_ = 0;
    bool prizePending_ = false;  // the win panel shows a prize not yet paid
    bool started_ = false;
    bool rotating_ = false;  // set while the rotation runs, left set when it is cut off
    bool announcing_ = false;
    float target_ = 0.0f;  // the angle the running spin stops at
    CoinCounter counter_;
};
