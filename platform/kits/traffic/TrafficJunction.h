#pragma once

#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class TrafficDriver;
class TrafficLane;

// Right of way where roads cross: the lanes across a junction are children of the object that
// holds this, and a car asks it before driving onto one of them. The junction goes to one
// approach (the lane the cars come in on) at a time: cars behind on that approach follow, the
// others wait at their stop lines until every car in it has left. An approach keeps the junction
// for at most `greenTime` seconds while others wait, so no road waits for ever. Disabled, it
// lets every car through.
class TrafficJunction : public MonoBehaviour {
  public:
    float greenTime = 8.0f;  // seconds

    // True when the car may drive in from `approach` now (and it is then counted inside).
    bool Request(TrafficDriver& driver, const TrafficLane* approach);
    // A car already inside (put there by the spawner): counted without asking.
    void Enter(TrafficDriver& driver, const TrafficLane* approach);
    void Leave(const TrafficDriver& driver);
    int occupantCount();
    bool Holds(const TrafficDriver& driver) const;

  private:
    void Prune();
    void Grant(TrafficDriver& driver, const TrafficLane* approach);

    std::vector<Ref<TrafficDriver>> inside_;
    const TrafficLane* approach_ = nullptr;  // whose the junction is while anyone is inside
    float since_ = 0.0f;                     // when that approach got it
    const TrafficLane* lastApproach_ = nullptr;
    const TrafficLane* waiting_ = nullptr;  // another approach that asked and had to wait
    float waitingAt_ = -1.0f;
};

}  // namespace cd
