/*
 * Tests the rules of a monkey run after each frame and returns the first broken one as text. The
 * constructor hooks a sink into the log and reads the unlock values as they stand, so the saved
 * data must be in place by then. AfterFrame compares the present state with those values and with
 * the time counted as frozen.
 */
#include "app/monkey/MonkeyChecks.h"

#include <fmt/format.h>

#include "core/PrefsManager.h"
#include "platform/mobile/AdFormat.h"
#include "platform/mobile/SimulatedAds.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

constexpr const char* kCoinsKey = "COINSEARNED";

}  // namespace

MonkeyChecks::MonkeyChecks(cd::World& world, cd::SimulatedAds& ads, std::function<bool()> anyTapTarget)
    : world_(world),
      ads_(ads),
      anyTapTarget_(std::move(anyTapTarget)),
      errors_(std::make_shared<EscapedErrorSink>()) {
    cd::Log::AddSink(errors_);
    rising_.push_back({"UNLOCKED_LEVEL", &PrefsManager::GetLevelLocking});
    rising_.push_back({"UNLOCKLEVELSNOW", &PrefsManager::GetSnowLevelLocking});
    rising_.push_back({"UNLOCKLEVELDESERT", &PrefsManager::GetDesertLevelLocking});
    for (int slot = 0; slot < kVehicleSlots; ++slot)
        rising_.push_back(
            {"player" + std::to_string(slot), [slot] { return PrefsManager::GetPlayerState(slot); }});
    // Without this first reading `last` would be 0, and an early drop from 5 to 3 would go unseen.
    for (auto& key : rising_) key.last = key.read();
}

MonkeyChecks::~MonkeyChecks() {
    // Otherwise the sink would go on getting log lines after the run.
    cd::Log::RemoveSink(errors_);
}

std::optional<std::string> MonkeyChecks::AfterFrame() {
    if (errors_->first()) return "an exception got out of the game's code: " + *errors_->first();
    if (auto fault = CoinFault()) return fault;
    if (auto fault = UnlockFault()) return fault;
    return FreezeFault();
}

std::optional<std::string> MonkeyChecks::CoinFault() const {
    const cd::PrefsStore& store = cd::World::Current().Service<cd::PrefsStore>();
    const auto type = store.TypeOf(kCoinsKey);
    // A key that is not stored yet passes.
    if (type && *type != cd::PrefsStore::ValueType::Int)
        return fmt::format("the coin balance ({}) is no longer stored as a whole number", kCoinsKey);
    // The store holds 32-bit integers, so the top of the range cannot be passed, only wrapped.
    const int coins = PrefsManager::GetCoinsValue();
    if (coins < 0) return fmt::format("the coin balance went below 0: {}", coins);
    return std::nullopt;
}

std::optional<std::string> MonkeyChecks::UnlockFault() {
    for (auto& key : rising_) {
        const int now = key.read();
        if (now < key.last)
            return fmt::format("unlock key {} went down from {} to {}", key.key, key.last, now);
        // Each rise becomes the new floor, so 3, 5, 4 is a fault although 4 is above the start.
        key.last = now;
    }
    return std::nullopt;
}

std::optional<std::string> MonkeyChecks::FreezeFault() {
    if (world_.time().timeScale > 0.0 || ads_.OnScreen() || world_.applicationPaused()) {
        frozenFor_ = 0.0;
        return std::nullopt;
    }
    // Frames, not the clock: a jump over an ad or a spell in the background is not the game's.
    frozenFor_ += world_.frameTime();
    // A button on screen excuses the freeze but does not reset the count, so the fault comes at
    // once if the button goes while time still stands at 0.
    if (frozenFor_ <= kLongestFreezeSeconds || anyTapTarget_()) return std::nullopt;
    return fmt::format("the time scale has been 0 for {:.1f} s of real time with no button on screen to tap",
                       frozenFor_);
}
