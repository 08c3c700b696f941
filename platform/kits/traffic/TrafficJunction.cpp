/*
 * Gives a crossing to one approach at a time, from a list of the drivers inside and the approach
 * that holds it. Request decides, Grant records the driver, and Leave or Prune takes it off again.
 * Pruning comes before each decision, so a destroyed or disabled driver cannot block the crossing.
 * Once nobody is inside the holder is null, which Request relies on.
 */
#include "platform/kits/traffic/TrafficJunction.h"

#include <algorithm>

#include "platform/kits/traffic/TrafficDriver.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

namespace {
// A waiting approach is remembered this long after it last asked.
constexpr float kWaitMemory = 0.5f;  // seconds
}  // namespace

CD_REFLECT(TrafficJunction) {
    type.Field("greenTime", &TrafficJunction::greenTime).Op("occupantCount", &TrafficJunction::occupantCount);
}

void TrafficJunction::Prune() {
    // Cars taken back by the spawner, destroyed, or taken over by the player count no more.
    std::erase_if(inside_,
                  [](const Ref<TrafficDriver>& driver) { return !driver || !driver->isActiveAndEnabled(); });
    if (inside_.empty()) approach_ = nullptr;
}

bool TrafficJunction::Holds(const TrafficDriver& driver) const {
    return std::any_of(inside_.begin(), inside_.end(),
                       [&](const Ref<TrafficDriver>& each) { return each.get() == &driver; });
}

void TrafficJunction::Grant(TrafficDriver& driver, const TrafficLane* approach) {
    // The turn's clock starts only when the holder changes or the junction was empty; restarting
    // it for each follower would let a steady stream keep the junction.
    if (inside_.empty() || approach_ != approach) {
        approach_ = approach;
        since_ = Time::time();
    }
    if (waiting_ == approach) waiting_ = nullptr;
    inside_.emplace_back(driver);
}

bool TrafficJunction::Request(TrafficDriver& driver, const TrafficLane* approach) {
    if (!isActiveAndEnabled()) return true;  // switched off: no one gives way
    Prune();
    if (Holds(driver)) return true;
    const float now = Time::time();
    // A refused approach has to keep asking, as its claim lapses 0.5 s after its last recorded
    // request.
    const bool othersWaiting = waiting_ && waiting_ != approach && now - waitingAt_ <= kWaitMemory;
    bool free = inside_.empty();
    // With greenTime 8, a follower gets in 7 s into the turn, but at 9 s it is refused if another
    // approach waits, so the junction drains.
    if (!free && approach_ == approach) free = !(othersWaiting && now - since_ > greenTime);
    // Just freed after this approach's turn: the one that waited goes first.
    if (free && inside_.empty() && othersWaiting && approach_ == nullptr && lastApproach_ == approach)
        free = false;
    if (free) {
        Grant(driver, approach);
        lastApproach_ = approach;
        return true;
    }
    if (!waiting_ || waiting_ == approach || now - waitingAt_ > kWaitMemory) {
        waiting_ = approach;
        waitingAt_ = now;
    }
    return false;
}

void TrafficJunction::Enter(TrafficDriver& driver, const TrafficLane* approach) {
    Prune();
    // During another approach's turn the car is counted under the holder, so the turn neither
    // changes hands nor restarts.
    if (!Holds(driver)) Grant(driver, inside_.empty() ? approach : approach_);
}

void TrafficJunction::Leave(const TrafficDriver& driver) {
    std::erase_if(inside_, [&](const Ref<TrafficDriver>& each) { return !each || each.get() == &driver; });
    if (inside_.empty()) approach_ = nullptr;
}

int TrafficJunction::occupantCount() {
    Prune();
    return static_cast<int>(inside_.size());
}

}  // namespace cd
