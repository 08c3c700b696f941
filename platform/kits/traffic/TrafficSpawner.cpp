/*
 * Keeps the number of traffic cars around a moving centre near a target by reusing cars from a
 * pool. Each Update first tidies the live list, then takes back cars that are too far, stranded or
 * too many, and then fills up from precomputed spots along the lanes. Spawn moves a car from the
 * pool, or a new copy, to the live list, and Recycle moves it back, so a car is meant to be in one
 * of the two lists at a time. Cars no longer under traffic control stay in the live list, but are
 * neither counted nor taken back for distance.
 */
#include "platform/kits/traffic/TrafficSpawner.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Device.h"
#include "platform/kits/traffic/LaneGeometry.h"
#include "platform/kits/traffic/SimpleTrafficCar.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficDriver.h"
#include "platform/kits/traffic/TrafficLane.h"
#include "platform/kits/traffic/TrafficManager.h"
#include "platform/kits/traffic/TrafficNetwork.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Instantiate.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

CD_REFLECT(TrafficSpawner) {
    type.Field("manager", &TrafficSpawner::manager)
        .Field("spawnCenter", &TrafficSpawner::spawnCenter)
        .Field("followMainCamera", &TrafficSpawner::followMainCamera)
        .Field("trafficParent", &TrafficSpawner::trafficParent)
        .Field("density", &TrafficSpawner::density)
        .Field("lowQualityDensity", &TrafficSpawner::lowQualityDensity)
        .Field("lowQualityLevel", &TrafficSpawner::lowQualityLevel)
        .Field("minRadius", &TrafficSpawner::minRadius)
        .Field("maxRadius", &TrafficSpawner::maxRadius)
        .Field("despawnRadius", &TrafficSpawner::despawnRadius)
        .Field("spacing", &TrafficSpawner::spacing)
        .Field("spawnsPerFrame", &TrafficSpawner::spawnsPerFrame)
        .Field("retryInterval", &TrafficSpawner::retryInterval)
        .Field("spawnHeight", &TrafficSpawner::spawnHeight)
        .Field("spawnSpeed", &TrafficSpawner::spawnSpeed)
        .Op("currentDensity", &TrafficSpawner::currentDensity)
        .Op("trafficCount", &TrafficSpawner::trafficCount)
        .Op("pooledCount", &TrafficSpawner::pooledCount)
        .Op("RecycleAll", &TrafficSpawner::RecycleAll);
}

namespace {
constexpr float kSlotSpacing = 5.0f;         // metres between the spots cars may be put on along a lane
constexpr int kMostSpotsPerSegment = 10000;  // a lane point flung far away must not ask for millions
constexpr int kClearTries = 24;              // spots looked at closely per spawn and pass
// In view, a car farther than this share of despawnRadius goes all the same: at that distance
// it is a few pixels.
constexpr float kVisibleDespawn = 1.5f;
// Divides km/h into m/s: 36 km/h is 10 m/s.
constexpr float kKmh = 3.6f;

// Yaw only, with +Z as forward: direction (1, 0, 0) gives a quarter turn and (0, 0, 1) none.
// Slopes do not tilt the car.
glm::quat Heading(const glm::vec3& direction) {
    return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::vec3 SizeOf(const Prefab& prefab) {
    if (auto car = prefab.root().GetComponent<TrafficCar>()) return car->size;
    // A template may lack a TrafficCar, in which case Spawn adds one, so the default size is the
    // one that car will have.
    return TrafficCar().size;
}
}  // namespace

void TrafficSpawner::Awake() {
    if (!trafficParent) {
        // A root of its own: a child of the moving centre would drag every car along.
        GameObject& parent = GameObject::Create("TrafficCars");
        trafficParent = Ref<GameObject>(parent);
    }
}

glm::vec3 TrafficSpawner::center() const {
    // An assigned centre wins, then the main camera if it is followed and exists, then this
    // object's own position.
    if (const Transform* centre = spawnCenter.get()) return centre->position();
    if (followMainCamera)
        if (const Camera* camera = Camera::main().get()) return camera->transform().position();
    return transform().position();
}

int TrafficSpawner::currentDensity() const {
    const int wanted = std::max(density, 0);
    // Low quality can only lower the number: density 20 with a low quality density of 8 gives 8,
    // while density 5 stays 5. Negative settings count as 0.
    if (World::Current().Service<Device>().GetQualityLevel() <= lowQualityLevel)
        return std::min(wanted, std::max(lowQualityDensity, 0));
    return wanted;
}

int TrafficSpawner::trafficCount() const {
    int count = 0;
    // Counts only cars still driven as traffic, so one that has left traffic control makes room
    // for a new one although it stays in live_.
    for (const Ref<TrafficCar>& ref : live_)
        if (const TrafficCar* car = ref.get(); car && car->gameObject().activeSelf() && car->underTraffic())
            ++count;
    return count;
}

int TrafficSpawner::pooledCount() const {
    return static_cast<int>(
        std::count_if(pool_.begin(), pool_.end(), [](const auto& car) { return car.alive(); }));
}

void TrafficSpawner::Recycle(TrafficCar& car) {
    // The car has to leave its manager's list before the handle is reset, since that handle is the
    // only way to the manager here. It may differ from the spawner's present manager, which can
    // change while cars are out.
    if (TrafficManager* owner = car.manager.get()) owner->Unregister(car);
    car.manager.Reset();
    live_.erase(std::remove(live_.begin(), live_.end(), &car), live_.end());
    car.gameObject().SetActive(false);
    // The check keeps a car from entering the pool twice, which would let it be handed out for two
    // spawns.
    if (std::find(pool_.begin(), pool_.end(), &car) == pool_.end()) pool_.emplace_back(car);
}

void TrafficSpawner::RecycleAll() {
    // Runs backwards because Recycle erases from live_; the entries still to be visited keep their
    // indexes.
    for (size_t i = live_.size(); i-- > 0;) {
        TrafficCar* car = live_[i].get();
        if (car && car->underTraffic()) Recycle(*car);
    }
}

void TrafficSpawner::Sweep() {
    // Cars destroyed by the game drop out; those it switched off are free to use again.
    for (size_t i = live_.size(); i-- > 0;) {
        TrafficCar* car = live_[i].get();
        if (!car) {
            live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!car->gameObject().activeSelf()) {
            // Tests the car's own switch, so a car that is off only because its parent is off is
            // not pooled.
            Recycle(*car);
        }
    }
}

void TrafficSpawner::TakeBack(const glm::vec3& centre) {
    const int target = currentDensity();
    int count = trafficCount();
    TrafficCar* farthestHidden = nullptr;
    float farthest = -1.0f;
    for (size_t i = live_.size(); i-- > 0;) {
        TrafficCar* car = live_[i].get();
        if (!car || !car->underTraffic()) continue;
        const float distance = lane::FlatDistance(car->transform().position(), centre);
        const bool beyond = distance > despawnRadius;
        // With despawnRadius 100, a car out of view goes beyond 100 m, and one in view only beyond
        // 150 m.
        if (beyond && distance > despawnRadius * kVisibleDespawn) {
            Recycle(*car);
            --count;
            continue;
        }
        // A car that is near, not stranded and not surplus needs no view test, so it is passed
        // over before InView is called.
        if (!beyond && !car->stranded() && count <= target) continue;
        if (car->InView()) continue;
        if (beyond || car->stranded()) {
            Recycle(*car);
            --count;
        } else if (distance > farthest) {
            // Only remembered here, as the whole list has to be seen to find the farthest; the car
            // is not recycled in this loop, so the pointer still holds after it.
            farthest = distance;
            farthestHidden = car;
        }
    }
    // Over the density (the quality went down): one at a time, the farthest unseen first.
    if (count > target && farthestHidden) Recycle(*farthestHidden);
}

void TrafficSpawner::Update() {
    GameObject* parent = trafficParent.get();
    if (!parent || !parent->activeInHierarchy()) return;
    const glm::vec3 centre = center();
    // Tidying comes before counting, so that places freed in this frame can be filled in the same
    // frame. It also runs without a ready manager, so cars left from an area that was switched off
    // are still taken back as the centre moves away.
    Sweep();
    TakeBack(centre);

    retryTimer_ -= Time::deltaTime();
    TrafficManager* owner = manager.get();
    if (!owner || !owner->ready() || retryTimer_ > 0.0f) return;
    // Safe to dereference only because ready() has just checked the network.
    TrafficNetwork& network = *owner->network;
    int count = trafficCount();
    for (int spawned = 0; count < currentDensity() && spawned < spawnsPerFrame; ++spawned, ++count) {
        if (!TrySpawn(*owner, network, centre)) {
            // A failed attempt means no spot was found, and looking again costs a pass over all
            // slots, so the next try waits for retryInterval.
            retryTimer_ = retryInterval;
            break;
        }
    }
}

void TrafficSpawner::EnsureSlots(TrafficNetwork& network) {
    // The spots are worked out once and kept until a different network comes, as they depend only
    // on its lanes and not on the centre.
    if (slotsFor_.get() == &network) return;
    slotsFor_ = Ref<TrafficNetwork>(network);
    slots_.clear();
    for (const Ref<TrafficLane>& ref : network.lanes()) {
        TrafficLane* lane = ref.get();
        if (!lane) continue;
        for (int segment = 0; segment + 1 < lane->waypointCount(); ++segment) {
            const glm::vec3 a = lane->Waypoint(segment), b = lane->Waypoint(segment + 1);
            const float length = lane::FlatDistance(a, b);
            // A 23 m segment gives 4 spots, and one of 3 m still gets 1 because of the lower
            // clamp.
            const int spots =
                std::clamp(FloatToInt::Truncate(length / kSlotSpacing), 1, kMostSpotsPerSegment);
            const glm::quat rotation = Heading(lane->Direction(segment));
            for (int k = 0; k < spots; ++k) {
                // The half step centres each spot in its share of the segment: 4 spots lie at
                // 0.125, 0.375, 0.625 and 0.875, so none sits on a waypoint and neighbouring
                // segments do not double up there.
                const float along = (static_cast<float>(k) + 0.5f) / static_cast<float>(spots);
                slots_.push_back({ref, segment, along, a + (b - a) * along, rotation});
            }
        }
    }
    // At most every slot can be a candidate, so filling the list later needs no further
    // allocation.
    candidates_.reserve(slots_.size());
}

bool TrafficSpawner::Clear(const glm::vec3& position, const glm::quat& rotation,
                           const glm::vec3& size) const {
    // Looks at all live cars, including those no longer under traffic control, since they take up
    // room as well.
    for (const Ref<TrafficCar>& ref : live_) {
        const TrafficCar* car = ref.get();
        if (car && car->gameObject().activeInHierarchy() &&
            lane::FlatDistance(car->transform().position(), position) < spacing)
            return false;
    }
    // Whatever else stands there (the player's car, a parked one, a crate) shows up to rays
    // dropped along the car's length: something with a body, or anything above the road.
    constexpr float kDrop = 3.0f;
    RaycastHit hit;
    // For a car 4 m long the rays fall 2 m behind the spot, on it and 2 m ahead. Each starts 3 m
    // above and reaches 1 m below, so it can meet the road itself.
    for (const float end : {-0.5f, 0.0f, 0.5f}) {
        const glm::vec3 at = position + rotation * glm::vec3(0.0f, 0.0f, end * size.z);
        if (!Physics::Raycast(at + glm::vec3(0.0f, kDrop, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f), kDrop + 1.0f,
                              Physics::kDefaultRaycastLayers, hit, QueryTriggerInteraction::Ignore))
            continue;
        // The road passes as long as it has no body and lies no more than 0.5 m above the spot. A
        // ray that hits nothing does not block the spot either.
        if (hit.rigidbody() || hit.point.y > position.y + 0.5f) return false;
    }
    return true;
}

bool TrafficSpawner::TrySpawn(TrafficManager& owner, TrafficNetwork& network, const glm::vec3& centre) {
    const std::shared_ptr<Prefab> prefab = owner.PickPrefab();
    if (!prefab) return false;
    EnsureSlots(network);
    candidates_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const float distance = lane::FlatDistance(slots_[i].position, centre);
        // Keeps spots in the ring between the two radii, and drops those whose lane has been
        // destroyed since the slots were built.
        if (distance >= minRadius && distance <= maxRadius && slots_[i].lane)
            candidates_.push_back(static_cast<int>(i));
    }
    const int count = static_cast<int>(candidates_.size());
    if (count == 0) return false;
    const glm::vec3 size = SizeOf(*prefab);
    const int layer = prefab->root().layer();
    // A random start with wrap-around spreads the cars without shuffling: with 10 candidates and
    // start 7 the order is 7, 8, 9, 0 and on to 6.
    const int start = Random::Range(0, count);
    // First only spots no camera sees; only when there are none, a spot in view.
    for (const bool hiddenOnly : {true, false}) {
        int tries = 0;
        for (int j = 0; j < count && tries < kClearTries; ++j) {
            const Slot& slot =
                slots_[static_cast<size_t>(candidates_[static_cast<size_t>((start + j) % count)])];
            const bool seen = TrafficCar::InViewAt(slot.position, slot.rotation, size, layer);
            // The first pass skips spots that are seen, the second those that are not, so no spot
            // is tried in both. The second pass also runs when hidden spots exist but none of
            // those tried was clear.
            if (hiddenOnly == seen) continue;
            // Only spots with the wanted visibility count, which limits the ray tests to 24 spots
            // a pass; the view test may still run for every candidate.
            ++tries;
            if (!Clear(slot.position, slot.rotation, size)) continue;
            return Spawn(owner, prefab, slot) != nullptr;
        }
    }
    return false;
}

Ref<TrafficCar> TrafficSpawner::SpawnOn(TrafficLane& lane, int segment, float along) {
    TrafficManager* owner = manager.get();
    // The segment needs a waypoint at both ends: a lane with 4 points takes 0 to 2. Density,
    // radii, view and free room are not checked here, so those are up to the caller.
    if (!owner || segment < 0 || segment + 1 >= lane.waypointCount()) return Ref<TrafficCar>();
    const std::shared_ptr<Prefab> prefab = owner->PickPrefab();
    if (!prefab) return Ref<TrafficCar>();
    const float t = std::clamp(along, 0.0f, 1.0f);
    const glm::vec3 a = lane.Waypoint(segment), b = lane.Waypoint(segment + 1);
    const Slot slot{Ref<TrafficLane>(lane), segment, t, a + (b - a) * t, Heading(lane.Direction(segment))};
    return Ref<TrafficCar>(Spawn(*owner, prefab, slot));
}

TrafficCar* TrafficSpawner::TakeFromPool(const Prefab& prefab) {
    // Going backwards allows erasing on the way: dead handles met before a match are dropped, and
    // cars of other templates stay. The car is out of the pool before it is returned, which keeps
    // the two lists apart.
    for (size_t i = pool_.size(); i-- > 0;) {
        TrafficCar* car = pool_[i].get();
        if (!car || car->source.get() == &prefab) {
            pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
            if (car) return car;
        }
    }
    return nullptr;
}

TrafficCar* TrafficSpawner::Spawn(TrafficManager& owner, const std::shared_ptr<Prefab>& prefab,
                                  const Slot& slot) {
    GameObject* parent = trafficParent.get();
    TrafficLane* lane = slot.lane.get();
    if (!parent || !lane) return nullptr;
    const glm::vec3 position = slot.position + glm::vec3(0.0f, spawnHeight, 0.0f);
    TrafficCar* car = TakeFromPool(*prefab);
    if (car) {
        car->gameObject().SetActive(true);
    } else {
        GameObject& made = Instantiate(*prefab, position, slot.rotation, &parent->transform());
        auto found = made.GetComponent<TrafficCar>();
        // skip
        car = found ? found.get() : &made.AddComponent<TrafficCar>();
    }
    // The source is what TakeFromPool compares, so without it the car could never be matched for
    // reuse.
    car->source = prefab;
    car->manager = Ref<TrafficManager>(owner);

    TrafficDriver* driver = car->driver().get();
    float speed = 0.0f;
    if (driver) {
        const auto model = prefab->root().GetComponent<TrafficDriver>();
        // Starts from the template's speed, not the car's own, which an earlier spawn may have
        // lowered: 60 cut by a tenth twice would drift to 54 and then 48.6.
        const float cruise = model ? model->cruiseSpeed : driver->cruiseSpeed;
        const float variation = std::clamp(owner.speedVariation, 0.0f, 1.0f);
        driver->cruiseSpeed = cruise * Random::Range(1.0f - variation, 1.0f);
        // The slower of car and lane counts: cruising at 60 on a lane of 50 gives 50 / 3.6 = 13.9
        // m/s, and spawnSpeed 0.8 makes that 11.1.
        speed = std::min(driver->cruiseSpeed, lane->speedLimit) / kKmh * std::clamp(spawnSpeed, 0.0f, 1.0f);
    }
    car->Place(position, slot.rotation, speed);
    if (driver) {
        driver->network = owner.network;
        // The driver gets the point on the lane itself, without the spawnHeight that was added for
        // placing the body.
        driver->StartOnLaneAt(*lane, slot.segment, slot.position);
    }
    owner.Register(*car);
    live_.emplace_back(*car);
    return car;
}

}  // namespace cd
