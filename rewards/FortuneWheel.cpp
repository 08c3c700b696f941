/*
 * Runs the prize wheel from paying for a spin to paying out the prize. CheckSpinAvailable picks
 * the kind of spin on offer, onClickSpinNow charges for it, Rotation turns the wheel, Announce
 * fills the win panel, and Pay settles the prize and goes back to idle. `spinning` bars another
 * spin meanwhile, and prizePending_ lets one payment through. Each change of lights stops all the
 * routines, so a routine meant to live on is started after the change, and a running coin counter
 * is finished before it.
 */
#include "rewards/FortuneWheel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "platform/audio/AudioClipCodec.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_AdsCall.h"

namespace {

constexpr float kCounterSeconds = 1.5f;
// These two are positions in the sprite list that Dot reads.
constexpr int kLightsOff = 0;
constexpr int kLightsOn = 1;
// The ring leaves these slots dark, between the first seven lights and the rest.
constexpr int kFirstLights = 7;
constexpr int kDarkSlots = 7;

const char* const kGreen = "<color=#00FF0B><b>";
const char* const kEnd = "</b></color>";

// The coin amount of a prize name, 0 for the prizes that are not coins.
int CoinsOf(const std::string& prize) {
    // The whole name must match, so "jackpot" gives 0 here although it pays coins too; Pay handles
    // it apart.
    static const std::pair<const char*, int> amounts[] = {
        {"3000", 3000}, {"2000", 2000}, {"1000", 1000}, {"150", 150}, {"100", 100}};
    for (const auto& [name, amount] : amounts)
        if (prize == name) return amount;
    return 0;
}

void AddToStored(const char* key, int amount) {
    cd::PrefsStore& store = cd::World::Current().Service<cd::PrefsStore>();
    store.SetInt(key, store.GetInt(key, 0) + amount);
}

}  // namespace

cd::Ref<FortuneWheel> FortuneWheel::Instance() {
    // Looks the wheel up again whenever the kept reference is empty, not just on the first call.
    if (!instance_) instance_ = cd::World::Current().FindObjectOfType<FortuneWheel>();
    return instance_;
}

// --- properties ---

void FortuneWheel::SetSelectedReward(int32_t index) {
    // Eight prizes allow 0 to 7. The inner max keeps the upper bound at 0 when there are no
    // prizes, as std::clamp must not get a bound below its lower one.
    selectedReward_ = std::clamp(index, 0, std::max(rewardCount() - 1, 0));
    // During a spin the prize's text and picture take the place of the arrow and the label;
    // otherwise they are swapped back. The value of `spinning` therefore has to be right before
    // this is called.
    if (spinning) {
        Arrow->SetActive(false);
        SetLabelShown(false);
        selectedText->text = SelectedPrize();
        selectedImage->sprite = selectedSprite;
        selectedImage->gameObject().SetActive(true);
    } else {
        selectedText->text.clear();
        selectedImage->gameObject().SetActive(false);
        SetLabelShown(true);
        Arrow->SetActive(true);
    }
}

void FortuneWheel::SetCoins(int32_t coins) {
    // Changes the wheel's balance and its text only; storing it through PrefsManager is up to the
    // caller.
    coins_ = coins;
    coinsText->text = GetValueFormated(coins);
}

const std::string& FortuneWheel::SelectedPrize() const {
    static const std::string none;
    if (selectedReward_ < 0 || selectedReward_ >= rewardCount()) return none;
    return prizes[static_cast<size_t>(selectedReward_)];
}

std::string FortuneWheel::GetValueFormated(int32_t value) {
    // Widened first, because the lowest int32 has no positive counterpart in 32 bits.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567. The minus sign is kept out of the count.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// --- life cycle ---

void FortuneWheel::Start() {
    SetCoins(PrefsManager::GetCoinsValue());
    // Comes before CheckSpinAvailable, which tests spinAvailable before it reads the store itself.
    ReadStoredSpins();
    CheckSpinAvailable();
    dots.assign(illuminatiDots.begin(), illuminatiDots.begin() + std::min<size_t>(illuminatiDots.size(), 2));
    spinning = false;
    // The test avoids dividing by zero without prizes. Twelve prizes make 30 degrees each.
    anglePerReward = prizes.empty() ? 0.0f : static_cast<float>(360 / rewardCount());
    wheelParts = wheelPartsParent->gameObject().GetComponentsInChildren<WheelPart>();
    lightObjs = lightsParent->gameObject().GetComponentsInChildren<DotLight>();
    PlaceLights();
    AddTickPlayers();
    // Until this is set OnEnable only refreshes the coins, since the lights it would switch have
    // not been collected.
    started_ = true;
    SwitchToIdleLights();
}

void FortuneWheel::OnEnable() {
    SetCoins(PrefsManager::GetCoinsValue());
    if (!started_) return;
    // Leaving the screen stopped the routines; a spin under way goes on to its stop, and a prize
    // being announced is announced again, so that nothing paid for is lost.
    const bool wasRotating = std::exchange(rotating_, false);
    const bool wasAnnouncing = std::exchange(announcing_, false);
    if (spinning) {
        // Comes before Rotation or Announce is started again, as it stops all routines. A resumed
        // Rotation runs its full duration from the present angle to the same target. If neither
        // flag was set, only the lights start again.
        SwitchToSpinningLights();
        if (wasRotating)
            StartCoroutine(Rotation(target_));
        else if (wasAnnouncing)
            StartCoroutine(Announce());
    } else {
        SwitchToIdleLights();
    }
}

void FortuneWheel::OnDisable() {
    // A coin counter cut short still stores the balance it was counting to.
    FinishCoinCounter();
}

// --- spins ---

void FortuneWheel::ReadStoredSpins() {
    const int stored = cd::World::Current().Service<cd::PrefsStore>().GetInt(kSpinsKey, 0);
    if (stored < 0) {
        cd::Log::Error("Stored spin count " + std::to_string(stored) + " is below 0; the stock counts as 0");
        // Writing the 0 back means the next read finds a valid count and does not log the error
        // again.
        StoreSpins(0);
        return;
    }
    spinAvailable = stored;
}

void FortuneWheel::StoreSpins(int32_t stock) {
    // The field and the stored count change together here, and neither goes below 0.
    spinAvailable = std::max(stock, 0);
    cd::World::Current().Service<cd::PrefsStore>().SetInt(kSpinsKey, spinAvailable);
}

void FortuneWheel::CheckSpinAvailable() {
    ShowVideoIcon(false);
    // The order is the priority: stocked spins (type 2), then coins (type 3), then the timed free
    // spin (type 1). A balance equal to the cost is enough.
    if (availableTurn && spinAvailable >= 1) {
        ReadStoredSpins();
        timer4Spin->SetEnabled(false);
        timer4Spin->Reset();
        ShowLabel("Spin Left: " + std::to_string(spinAvailable));
        spinType = 2;
    } else if (coinsTurn && Coins() >= cost) {
        timer4Spin->SetEnabled(false);
        timer4Spin->Reset();
        ShowLabel("Spin And Win");
        spinType = 3;
    } else if (!timedTurn) {
        // spinType keeps its old value here. That does no harm, because the visible video icon
        // makes onClickSpinNow offer the video before it looks at the type.
        ShowLabel("Get Spins");
        ShowVideoIcon(true);
        SetSpinButtonInteractable(true);
        return;
    } else {
        timer4Spin->SetEnabled(true);
        timer4Spin->Reset();
        ShowLabel("Spin And Win");
        spinType = 1;
    }
    SetSpinButtonInteractable(true);
}

void FortuneWheel::onClickSpinNow() {
    // The button is off while a spin runs; a second press (the try-again button, the console)
    // must not pay for a spin that StartSpin would refuse.
    if (spinning) return;
    // With `spinning` false this clears the last prize and brings back the arrow and label.
    SetSelectedReward(0);
    winPanel->SetActive(false);
    if (VideoIcon->activeSelf()) {
        WatchVideoToSpin();
        return;
    }
    if (spinType == 1) {
        // A timed spin starts only once no time remains; an early press does nothing.
        if (timer4Spin->remainingTime > TimerForSpin::TimeSpan::zero()) return;
        SetSpinButtonInteractable(false);
        timer4Spin->FreeSpinTaken();
        StartSpin();
    } else if (spinType == 3) {
        // After a lost spin nothing has looked at the balance again: it may no longer pay.
        if (Coins() < cost) return CheckSpinAvailable();
        // The wheel's balance and the stored one are separate, so the cost comes off both.
        SetCoins(Coins() - cost);
        PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() - cost);
        SetSpinButtonInteractable(false);
        StartSpin();
    } else if (spinType == 2) {
        if (spinAvailable < 1) return CheckSpinAvailable();
        // The spin is taken from the stock before the wheel turns, so leaving midway does not give
        // it back.
        StoreSpins(spinAvailable - 1);
        SetSpinButtonInteractable(false);
        ShowLabel("Spin Left: " + std::to_string(spinAvailable));
        StartSpin();
    }
}

void FortuneWheel::StartSpin() {
    if (spinning) return;
    const int stop = cd::Random::Range(0, kStops);
    // Stop 3 at 45 degrees with a multiplier of 5 gives 135 + 1800 = 1935. The whole turns
    // lengthen the ride without changing where it ends.
    const float target =
        anglePerReward * static_cast<float>(stop) + 360.0f * static_cast<float>(speedMultiplier);
    // Has to precede Rotation, which it would otherwise stop.
    SwitchToSpinningLights();
    StartCoroutine(Rotation(target));
}

cd::Routine FortuneWheel::Rotation(float target) {
    spinning = true;
    rotating_ = true;
    // Announce sets this for a lost spin as well, and nobody collects that one, so it may still be
    // set from the round before.
    prizePending_ = false;
    // Kept so that OnEnable can carry the spin on to the same stop.
    target_ = target;
    float t = 0.0f;
    const float start = wheelToRotate->localEulerAngles().z;
    const float turn = target - start;
    const float length = static_cast<float>(duration);
    while (t < length) {
        // The curve maps elapsed time to the share of the turn: from 45 to 1935 the turn is 1890,
        // and a curve value of 0.5 puts the wheel at 45 + 945 = 990.
        wheelToRotate->SetLocalEulerAngles({0.0f, 0.0f, start + turn * animationCurve.Evaluate(t / length)});
        t += cd::Time::deltaTime();
        co_await cd::NextFrame();
    }
    // The last frame of the loop falls short of the full time, so the exact stop is set here.
    wheelToRotate->SetLocalEulerAngles({0.0f, 0.0f, target});
    rotating_ = false;
    StartCoroutine(Announce());
}

// --- the win panel ---

cd::Routine FortuneWheel::Announce() {
    // While this is set, OnEnable starts the announcement over if the screen was left during the
    // wait.
    announcing_ = true;
    // Switched off first, so that effects still on from an earlier win are switched on afresh.
    SetWinEffects(false);
    if (SelectedPrize() == "lost") {
        co_await cd::WaitForSeconds(2.0f);
    } else {
        SetWinEffects(true);
        co_await cd::WaitForSeconds(3.0f);
    }
    // The usual look of the panel. ShowWinMessage changes parts of it for the jackpot and the lost
    // spin, so it has to come after these lines.
    TryAgainButton->SetActive(false);
    DoubleRewardButton->SetActive(true);
    winPanalImage->gameObject().SetActive(true);
    winPanalJackPotImage->gameObject().SetActive(false);
    ShowWinMessage(SelectedPrize());
    winPanalImage->sprite = selectedSprite;
    winPanel->SetActive(true);
    // Payment is accepted only from here on, when the panel is filled and showing.
    prizePending_ = true;
    announcing_ = false;
}

void FortuneWheel::ShowWinMessage(const std::string& prize) {
    const std::string won = "Congrats!!! You Have Won ";
    // Besides the text, the jackpot and lost cases rearrange the panel. A name that matches none
    // of them leaves the earlier text standing.
    if (prize == "spin") {
        winPanalText->text = won + "A " + kGreen + "Free Spin." + kEnd;
    } else if (CoinsOf(prize) > 0) {
        winPanalText->text = won + kGreen + prize + " CASH." + kEnd;
    } else if (prize == "pan") {
        winPanalText->text = won + "2 " + kGreen + "Pans." + kEnd;
    } else if (prize == "skateboard") {
        winPanalText->text = won + "2 " + kGreen + "Sketeboards." + kEnd;
    } else if (prize == "jackpot") {
        winPanalText->text = std::string("Great!!!\nYou Have Won 2 ") + kGreen + "Spins" + kEnd + " and " +
                             kGreen + "1000 CASH." + kEnd;
        winPanalImage->gameObject().SetActive(false);
        winPanalJackPotImage->gameObject().SetActive(true);
        DoubleRewardButton->SetActive(false);
    } else if (prize == "lost") {
        winPanalText->text = "Oops!!! \nBetter Luck Next Time.";
        // Nothing is owed, so the spin ends here without waiting for Pay; otherwise the try-again
        // button would be turned away by onClickSpinNow.
        spinning = false;
        DoubleRewardButton->SetActive(false);
        TryAgainButton->SetActive(true);
    }
}

void FortuneWheel::GiveReward() {
    Pay(1);
}

void FortuneWheel::GiveDoubleReward() {
    Pay(2);
}

// Pays the announced prize `multiplier` times; a prize is paid once only, whichever button or
// video asks (a rewarded video can report its reward twice).
void FortuneWheel::Pay(int multiplier) {
    if (!prizePending_) {
        cd::Log::Warning("FortuneWheel: no prize waiting to be paid");
        return;
    }
    // Cleared before anything is paid, so that a repeated call is refused.
    prizePending_ = false;
    // Comes before PayCoins, because it stops all routines and would cut the new coin counter
    // short.
    SwitchToIdleLights();
    spinning = false;
    const std::string prize = SelectedPrize();
    if (prize == "spin") {
        for (int i = 0; i < multiplier; ++i) AddSpin();
    } else if (const int coins = CoinsOf(prize); coins > 0) {
        // A doubled 150 is paid as a single 300, so one counter runs.
        PayCoins(coins * multiplier);
    } else if (prize == "pan") {
        AddToStored(kPanKey, 2 * multiplier);
    } else if (prize == "skateboard") {
        AddToStored(kSkateboardKey, 2 * multiplier);
    } else if (prize == "jackpot") {
        // Never doubled: the double button is hidden for it.
        AddSpins();
        PayCoins(1000);
    }
    winPanel->SetActive(false);
    // Follows the reading of the prize name and the clearing of `spinning`: it resets the
    // selection and shows the arrow and label.
    SetSelectedReward(0);
    // Looks again after the payment, so spins or coins just won can decide the next offer.
    CheckSpinAvailable();
    SetWinEffects(false);
}

void FortuneWheel::PayCoins(int32_t amount) {
    // An earlier counter is closed first, as counter_ has room for only one target.
    FinishCoinCounter();
    const int32_t from = Coins();
    // The balance rises at once and only the text lags behind, so CheckSpinAvailable already sees
    // the new coins.
    coins_ = from + amount;
    StartCoroutine(CountCoins(from, coins_));
}

cd::Routine FortuneWheel::CountCoins(int32_t from, int32_t to) {
    counter_ = {true, to};
    coinsText->text = GetValueFormated(from);
    CoinsAnim->SetActive(true);
    if (auto source = coinsText->gameObject().GetComponent<cd::AudioSource>(); source && CounterSound)
        source->PlayOneShot(CounterSound);
    float elapsed = 0.0f;
    while (elapsed < kCounterSeconds) {
        co_await cd::NextFrame();
        elapsed += cd::Time::deltaTime();
        // Capped at 1 so a long frame cannot overshoot. From 1000 to 1500, after 0.3 of the 1.5
        // seconds, the share is 0.2 and the text shows 1,100.
        const float done = std::min(elapsed / kCounterSeconds, 1.0f);
        coinsText->text = GetValueFormated(from + static_cast<int32_t>(static_cast<float>(to - from) * done));
    }
    // The normal end and an interruption share this call, which is where the prize coins get
    // stored.
    FinishCoinCounter();
}

void FortuneWheel::FinishCoinCounter() {
    // Makes the call a no-op when nothing is counting, so callers need not check.
    if (!counter_.running) return;
    counter_.running = false;
    if (!coinsText) return;
    if (auto source = coinsText->gameObject().GetComponent<cd::AudioSource>()) source->Stop();
    coinsText->text = GetValueFormated(counter_.target);
    // Stores the present balance, not the counter's target: counting from 400 to 1400 with a spin
    // of 500 paid meanwhile, it stores 900.
    PrefsManager::SetCoinsValue(Coins());
}

// --- offers ---

void FortuneWheel::WatchVideoToSpin() {
    // Set before the video is requested, and different from the value in WatchVideoSpinReward.
    // Nothing is paid here, and without an ads object no video is shown.
    Data_VN::AdType = 17;
    if (auto ads = cd::World::Current().FindObjectOfType<Vantor_Mediation::VN_AdsCall>())
        ads->ShowRewardVideo();
}

void FortuneWheel::WatchVideoSpinReward() {
    Data_VN::AdType = 19;
    if (auto ads = cd::World::Current().FindObjectOfType<Vantor_Mediation::VN_AdsCall>())
        ads->ShowRewardVideo();
}

void FortuneWheel::AddSpin() {
    // Stored first, so that CheckSpinAvailable counts the new spin.
    StoreSpins(spinAvailable + 1);
    CheckSpinAvailable();
}

void FortuneWheel::AddSpinForStart() {
    AddSpin();
}

void FortuneWheel::AddSpins() {
    StoreSpins(spinAvailable + 2);
    CheckSpinAvailable();
}

void FortuneWheel::AddCoins() {
    SetCoins(Coins() + cost);
    CheckSpinAvailable();
}

// --- ticks ---

void FortuneWheel::AddTickPlayers() {
    // Several players let ticks overlap; the list is emptied first so that it holds just the ones
    // made here.
    audSource.clear();
    for (int i = 0; i < kTickPlayers; ++i) {
        auto& source = gameObject().AddComponent<cd::AudioSource>();
        source.playOnAwake = false;
        source.loop = false;
        audSource.emplace_back(source);
    }
}

void FortuneWheel::PlayHitClip() {
    for (auto& source : audSource) {
        // The first idle player takes the tick. When all are busy the tick is dropped rather than
        // cutting another off.
        if (!source || source->isPlaying()) continue;
        source->clip = tingSound;
        source->Play();
        return;
    }
}

void FortuneWheel::HitStart(cd::AssetRef /*sprite*/) {
    PlayHitClip();
}

// --- lights ---

const cd::AssetRef& FortuneWheel::Dot(int index) const {
    static const cd::AssetRef none;
    // Start fills `dots`; while it is empty the full sprite list serves. An index past the end
    // gives an empty sprite.
    const auto& from = dots.empty() ? illuminatiDots : dots;
    return index < static_cast<int>(from.size()) ? from[static_cast<size_t>(index)] : none;
}

void FortuneWheel::PlaceLights() {
    const int lights = lightCount();
    // With 29 lights there are 36 slots of 10 degrees.
    anglePerLight = static_cast<float>(360 / (lights + kDarkSlots));
    for (int i = 0; i < lights; ++i) {
        // Light 6 sits in slot 6 and light 7 in slot 14, so slots 7 to 13 stay empty; in that ring
        // light 7 is turned to -140 degrees.
        const int slot = i < kFirstLights ? i : i + kDarkSlots;
        lightObjs[static_cast<size_t>(i)]->transform().SetLocalEulerAngles(
            {0.0f, 0.0f, -slot * anglePerLight});
    }
}

void FortuneWheel::SetLight(int index, int sprite) {
    if (index < 0 || index >= lightCount()) return;
    lightObjs[static_cast<size_t>(index)]->spRend->sprite = Dot(sprite);
}

void FortuneWheel::AllLightsOff() {
    for (int i = 0; i < lightCount(); ++i) SetLight(i, kLightsOff);
}

void FortuneWheel::StopRoutinesKeepingCoins() {
    // First, because a stopped CountCoins never reaches its own finish and its coins would go
    // unstored.
    FinishCoinCounter();
    StopAllCoroutines();
}

void FortuneWheel::SwitchToIdleLights() {
    StopRoutinesKeepingCoins();
    AllLightsOff();
    StartCoroutine(IdleLights());
}

void FortuneWheel::SwitchToSpinningLights() {
    StopRoutinesKeepingCoins();
    AllLightsOff();
    // Three runners chase each other; each goes back to light 0 at the end of the ring, wherever
    // it began.
    for (int start : {0, 10, 20}) StartCoroutine(LightRunner(start));
}

cd::Routine FortuneWheel::IdleLights() {
    int first = kLightsOff, second = kLightsOn;
    while (true) {
        co_await cd::WaitForSeconds(0.2f);
        ++count;
        for (int i = 0; i < lightCount(); ++i) SetLight(i, i % 2 == 0 ? first : second);
        // The limit is drawn anew at each blink: a count of 9 always blinks on, 30 always ends the
        // blinking, and between them it is chance. Then a single light runs once round the ring.
        if (count < cd::Random::Range(10, 30)) {
            std::swap(first, second);
            continue;
        }
        for (int i = 0; i < lightCount(); ++i) {
            SetLight(i, kLightsOn);
            co_await cd::WaitForSeconds(0.05f);
            SetLight(i, kLightsOff);
            co_await cd::NextFrame();
        }
        count = 0;
        // The next round of blinking begins again with the even lights dark.
        first = kLightsOff;
        second = kLightsOn;
    }
}

cd::Routine FortuneWheel::LightRunner(int index) {
    while (true) {
        // This wait comes before the test, so a ring with fewer than two lights still yields
        // instead of looping without end.
        co_await cd::WaitForSeconds(0.05f);
        // Lights go in pairs, so index + 1 must exist: with 29 lights the last pair is 27 and 28.
        if (index < lightCount() - 1) {
            SetLight(index, kLightsOn);
            SetLight(index + 1, kLightsOn);
            co_await cd::WaitForSeconds(0.1f);
            SetLight(index, kLightsOff);
            SetLight(index + 1, kLightsOff);
            index += 2;
        } else {
            index = 0;
        }
    }
}

// --- the screen's widgets ---

void FortuneWheel::ShowLabel(const std::string& text) {
    // The wheel has no label of its own; it writes into the timer's text.
    timer4Spin->timerText->text = text;
}

void FortuneWheel::SetLabelShown(bool shown) {
    timer4Spin->timerText->gameObject().SetActive(shown);
}

void FortuneWheel::SetWinEffects(bool shown) {
    for (auto& effect : winParticles)
        if (effect) effect->SetActive(shown);
}

void FortuneWheel::ShowVideoIcon(bool shown) {
    VideoIcon->SetActive(shown);
}

void FortuneWheel::SetSpinButtonInteractable(bool interactable) {
    spinButton->interactable = interactable;
}

CD_REFLECT(FortuneWheel) {
    // Each string is the name by which reflection knows the member; renaming the C++ member alone
    // does not change it.
    type.Field("prizes", &FortuneWheel::prizes)
        .Field("winParticles", &FortuneWheel::winParticles)
        .Field("tingSound", &FortuneWheel::tingSound)
        .Field("CounterSound", &FortuneWheel::CounterSound)
        .Field("speedMultiplier", &FortuneWheel::speedMultiplier)
        .Field("duration", &FortuneWheel::duration)
        .Field("timedTurn", &FortuneWheel::timedTurn)
        .Field("availableTurn", &FortuneWheel::availableTurn)
        .Field("spinAvailable", &FortuneWheel::spinAvailable)
        .Field("coinsTurn", &FortuneWheel::coinsTurn)
        .Field("cost", &FortuneWheel::cost)
        .Field("illuminatiDots", &FortuneWheel::illuminatiDots)
        .Field("animationCurve", &FortuneWheel::animationCurve)
        .Field("spinButton", &FortuneWheel::spinButton)
        .Field("Arrow", &FortuneWheel::Arrow)
        .Field("VideoIcon", &FortuneWheel::VideoIcon)
        .Field("CoinsAnim", &FortuneWheel::CoinsAnim)
        .Field("coinsText", &FortuneWheel::coinsText)
        .Field("selectedText", &FortuneWheel::selectedText)
        .Field("selectedImage", &FortuneWheel::selectedImage)
        .Field("timer4Spin", &FortuneWheel::timer4Spin)
        .Field("wheelToRotate", &FortuneWheel::wheelToRotate)
        .Field("wheelPartsParent", &FortuneWheel::wheelPartsParent)
        .Field("lightsParent", &FortuneWheel::lightsParent)
        .Field("winPanel", &FortuneWheel::winPanel)
        .Field("DoubleRewardButton", &FortuneWheel::DoubleRewardButton)
        .Field("TryAgainButton", &FortuneWheel::TryAgainButton)
        .Field("winPanalText", &FortuneWheel::winPanalText)
        .Field("winPanalImage", &FortuneWheel::winPanalImage)
        .Field("winPanalJackPotImage", &FortuneWheel::winPanalJackPotImage)
        .Field("selectedSprite", &FortuneWheel::selectedSprite)
        .Property("SelectedReward", &FortuneWheel::SelectedReward, &FortuneWheel::SetSelectedReward)
        .Property("Coins", &FortuneWheel::Coins, &FortuneWheel::SetCoins)
        .Field("count", &FortuneWheel::count)
        .Field("audSource", &FortuneWheel::audSource)
        .Field("wheelParts", &FortuneWheel::wheelParts)
        .Field("lightObjs", &FortuneWheel::lightObjs)
        .Field("dots", &FortuneWheel::dots)
        .Field("spinning", &FortuneWheel::spinning)
        .Field("anglePerReward", &FortuneWheel::anglePerReward)
        .Field("anglePerLight", &FortuneWheel::anglePerLight)
        .Field("spinType", &FortuneWheel::spinType)
        .Op("rewardCount", &FortuneWheel::rewardCount)
        .Op("lightCount", &FortuneWheel::lightCount)
        .Op("onClickSpinNow", &FortuneWheel::onClickSpinNow)
        .Op("WatchVideoToSpin", &FortuneWheel::WatchVideoToSpin)
        .Op("WatchVideoSpinReward", &FortuneWheel::WatchVideoSpinReward)
        .Op("GiveReward", &FortuneWheel::GiveReward)
        .Op("GiveDoubleReward", &FortuneWheel::GiveDoubleReward)
        .Op("AddSpin", &FortuneWheel::AddSpin)
        .Op("AddSpinForStart", &FortuneWheel::AddSpinForStart)
        .Op("AddSpins", &FortuneWheel::AddSpins)
        .Op("AddCoins", &FortuneWheel::AddCoins)
        .Op("CheckSpinAvailable", &FortuneWheel::CheckSpinAvailable)
        .Op("StartSpin", &FortuneWheel::StartSpin)
        .Op("PlayHitClip", &FortuneWheel::PlayHitClip)
        .Op("HitStart", &FortuneWheel::HitStart)
        .Op("GetValueFormated", &FortuneWheel::GetValueFormated)
        .Op("prizePending", &FortuneWheel::prizePending)
        .StaticOp("Instance", &FortuneWheel::Instance);
}
