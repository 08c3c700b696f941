/*
 * Holds the car templates of an area and the list of its cars on the road. PickPrefab draws a
 * template for a new car, while Register and Unregister keep the list, each also dropping the
 * handles of destroyed cars. Between those calls dead handles may remain, so liveCarCount tests
 * each one.
 */
#include "platform/kits/traffic/TrafficManager.h"

#include <algorithm>

#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficNetwork.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(TrafficManager) {
    type.Field("network", &TrafficManager::network)
        .Field("carPrefabs", &TrafficManager::carPrefabs)
        .Field("speedVariation", &TrafficManager::speedVariation)
        .Op("ready", &TrafficManager::ready)
        .Op("liveCarCount", &TrafficManager::liveCarCount);
}

bool TrafficManager::ready() const {
    if (!isActiveAndEnabled() || !network) return false;
    return std::any_of(carPrefabs.begin(), carPrefabs.end(),
                       [](const auto& prefab) { return prefab != nullptr; });
}

std::shared_ptr<Prefab> TrafficManager::PickPrefab() const {
    int usable = 0;
    for (const auto& prefab : carPrefabs)
        if (prefab) ++usable;
    if (usable == 0) return nullptr;
    int chosen = Random::Range(0, usable);
    // The null test comes first, so an empty entry does not use up a count: for A, null, B and
    // chosen 1, A lowers it to 0, null is skipped and B is returned. A template listed twice
    // counts twice in the draw.
    for (const auto& prefab : carPrefabs)
        if (prefab && chosen-- == 0) return prefab;
    return nullptr;
}

int TrafficManager::liveCarCount() const {
    return static_cast<int>(
        std::count_if(cars_.begin(), cars_.end(), [](const Ref<TrafficCar>& car) { return car.alive(); }));
}

void TrafficManager::Register(TrafficCar& car) {
    // Destroyed cars leave their empty handles here; they are swept out as others come.
    cars_.erase(
        std::remove_if(cars_.begin(), cars_.end(), [](const Ref<TrafficCar>& c) { return !c.alive(); }),
        cars_.end());
    // Registering a car again leaves a single entry.
    if (std::find(cars_.begin(), cars_.end(), &car) == cars_.end()) cars_.emplace_back(car);
}

void TrafficManager::Unregister(TrafficCar& car) {
    cars_.erase(std::remove_if(cars_.begin(), cars_.end(),
                               [&car](const Ref<TrafficCar>& c) { return !c.alive() || c.get() == &car; }),
                cars_.end());
}

}  // namespace cd
