#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Prefab;
class TrafficCar;
class TrafficNetwork;

// The traffic of one area: its roads and the cars that drive them. A spawner that has this
// manager spawns copies of `carPrefabs` on `network` while the manager is active; the manager
// knows which of those cars are on the road now. Areas switch managers by activating them.
class TrafficManager : public MonoBehaviour {
  public:
    Ref<TrafficNetwork> network{"network"};
    std::vector<std::shared_ptr<Prefab>> carPrefabs;
    // Drivers' cruising speeds vary by up to this share below the template's.
    float speedVariation = 0.15f;

    // Active, with roads and something to spawn.
    bool ready() const;
    // One of the templates, at random; null without any.
    std::shared_ptr<Prefab> PickPrefab() const;

    const std::vector<Ref<TrafficCar>>& cars() const { return cars_; }
    int liveCarCount() const;

    // The spawner's calls as it puts a car on the road and takes it back.
    void Register(TrafficCar& car);
    void Unregister(TrafficCar& car);

  private:
    std::vector<Ref<TrafficCar>> cars_;
};

}  // namespace cd
