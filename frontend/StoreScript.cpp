/*
 * Counts the rewarded videos watched for each store offer and pays the offer's coins once its need
 * is met. Start fills the labels from the stored counts. A purchase enters at ShowRewardedAd,
 * which records the offer in CurrentVideoNo and the reward type in Data_VN::AdType before it asks
 * for the ad; the ad's callback reports back through GiverewaredNow. WatchStatus then counts for
 * whichever offer CurrentVideoNo holds at that moment, so that field must be set first.
 */
#include "frontend/StoreScript.h"

#include <algorithm>
#include <limits>

#include "core/Data_VN.h"
#include "core/PrefsManager.h"
#include "frontend/SoundManagerVN.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "services/VN_AdsCall.h"

namespace {

// A label list shorter than the offers, or an entry left empty, is passed over rather than
// failing.
void SetLabel(const std::vector<cd::Ref<cd::Text>>& labels, size_t index, const std::string& text) {
    if (index < labels.size() && labels[index]) labels[index]->text = text;
}

}  // namespace

void StoreScript::Start() {
    money->text = std::to_string(PrefsManager::GetCoinsValue());
    nextvideoNo = 1;
    instance = cd::Ref<StoreScript>(*this);
    auto& store = cd::World::Current().Service<cd::PrefsStore>();
    for (size_t i = 0; i < watchvideoCount.size(); ++i) {
        // A label with no matching need shows a need of 0.
        const int needed = i < numberOfvideo.size() ? numberOfvideo[i] : 0;
        // nextvideoNo runs one ahead of i because offers count from 1: i = 0 reads
        // "GetWatchVideo1".
        SetLabel(watchvideoCount, i,
                 std::to_string(store.GetInt(WatchKey(nextvideoNo), 0)) + " / " + std::to_string(needed));
        ++nextvideoNo;
    }
    for (size_t i = 0; i < rewardText.size() && i < reward.size(); ++i)
        SetLabel(rewardText, i, std::to_string(reward[i]));
}

void StoreScript::Update() {
    // Polling the balance each frame picks up coins added outside this class too.
    money->text = std::to_string(PrefsManager::GetCoinsValue());
}

void StoreScript::OnDestroy() {
    // Clears the shared reference only if it still names this store, so one that has replaced it
    // stays registered.
    if (instance.get() == this) instance = nullptr;
}

// An offer needs an entry in both lists: with 3 needs and 2 rewards, offer 3 is refused. The test
// for 1 comes first, so a negative number never reaches the unsigned casts.
bool StoreScript::IsOffer(int no) const {
    return no >= 1 && static_cast<size_t>(no) <= numberOfvideo.size() &&
           static_cast<size_t>(no) <= reward.size();
}

void StoreScript::ShowRewardedAd(int no) {
    if (!IsOffer(no)) {
        cd::Log::Error("Video store: there is no offer " + std::to_string(no) + " (offers are 1 to " +
                       std::to_string(std::min(numberOfvideo.size(), reward.size())) + ")");
        return;
    }
    CurrentVideoNo = no;
    Data_VN::AdType = 6;
    auto ads = cd::World::Current().FindObjectOfType<Vantor_Mediation::VN_AdsCall>();
    if (!ads) return;
    // The callback can run well after this call returns, so it holds a reference it can test
    // instead of a bare this.
    cd::Ref<StoreScript> self(*this);
    ads->showRewardADsBoth([self] {
        if (self) self->GiverewaredNow();
    });
}

void StoreScript::GiverewaredNow() {
    Data_VN::RewardedAdWatched();
    cd::Log::Info("RewardGiven");
}

void StoreScript::WatchStatus() {
    // CurrentVideoNo is 0 until an offer has been chosen, which would give index -1 below.
    if (!IsOffer(CurrentVideoNo)) {
        cd::Log::Error("Video store: a video was paid for offer " + std::to_string(CurrentVideoNo) +
                       ", which is not one; nothing counted");
        return;
    }
    auto& store = cd::World::Current().Service<cd::PrefsStore>();
    const std::string key = WatchKey(CurrentVideoNo);
    const size_t index = static_cast<size_t>(CurrentVideoNo - 1);
    // A damaged count below 0 starts again from 0; one at the integer limit pays below.
    int watched = std::max(store.GetInt(key, 0), 0);
    // Adding 1 at the integer limit would overflow, so the count stays there.
    if (watched < std::numeric_limits<int>::max()) ++watched;
    store.SetInt(key, watched);
    cd::Log::Info("Watch Status Called");
    // At or past the need: a count stored above it (a changed layout) must still pay, not grow forever.
    if (watched >= numberOfvideo[index]) {
        // With a need of 3 and 2 stored, this video makes 3: the coins are paid, 0 is stored and
        // the label reads "0 / 3".
        PrefsManager::AddCoinsValue(reward[index]);
        watched = 0;
        store.SetInt(key, watched);
    }
    WriteProgress(index, watched);
    const std::string balance = std::to_string(PrefsManager::GetCoinsValue());
    money->text = balance;
    if (cashtext) cashtext->text = balance;
}

// The index must lie inside numberOfvideo, which is read unchecked here; WatchStatus ensures it
// through IsOffer.
void StoreScript::WriteProgress(size_t index, int watched) {
    SetLabel(watchvideoCount, index, std::to_string(watched) + " / " + std::to_string(numberOfvideo[index]));
}

// The argument is an amount to add to the balance, not the new balance.
void StoreScript::UpdateCashText(int newCoins) {
    PrefsManager::AddCoinsValue(newCoins);
    money->text = std::to_string(PrefsManager::GetCoinsValue());
}

void StoreScript::ClickSound() {
    if (auto sound = SoundManagerVN::Instance) sound->PlayOneShotSounds(sound->click);
}

CD_REFLECT(StoreScript) {
    type.Field("numberOfvideo", &StoreScript::numberOfvideo)
        .Field("reward", &StoreScript::reward)
        .Field("watchvideoCount", &StoreScript::watchvideoCount)
        .Field("rewardText", &StoreScript::rewardText)
        .Field("money", &StoreScript::money)
        .Field("cashtext", &StoreScript::cashtext)
        .Field("CurrentVideoNo", &StoreScript::CurrentVideoNo)
        .Field("nextvideoNo", &StoreScript::nextvideoNo)
        .StaticField("instance", &StoreScript::instance)
        .Op("ShowRewardedAd", &StoreScript::ShowRewardedAd)
        .Op("GiverewaredNow", &StoreScript::GiverewaredNow)
        .Op("WatchStatus", &StoreScript::WatchStatus)
        .Op("UpdateCashText", &StoreScript::UpdateCashText)
        .Op("ClickSound", &StoreScript::ClickSound);
}
