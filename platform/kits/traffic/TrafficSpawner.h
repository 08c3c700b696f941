#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;
class Prefab;
class TrafficCar;
class TrafficLane;
class TrafficManager;
class TrafficNetwork;
class Transform;

// Keeps traffic around a centre that moves with the player: every frame it takes back the cars
// that fell far behind (or were stranded: knocked over, far off the road, at a dead end) and,
// while it has fewer than its density, puts cars of its manager on the manager's lanes between
// `minRadius` and `maxRadius` of the centre, out of the cameras' view where it can, never on top
// of another car or anything else standing in the lane. Cars taken back are kept, inactive, and
// used again, so a steady traffic makes no new objects.
//
// All cars are children of `trafficParent`: deactivating it hides the whole traffic (and the
// spawner waits until it is back). It must not be a child of the moving centre. Cars the player
// took over (their traffic driver off) are neither counted nor taken back. At or below quality
// level `lowQualityLevel` the density is `lowQualityDensity`.
class TrafficSpawner : public MonoBehaviour {
  public:
    Ref<TrafficManager> manager{"manager"};
    Ref<Transform> spawnCenter{"spawnCenter"};  // this object when not set
    // With no spawnCenter, keep the traffic round the main camera: it follows the player whether
    // walking or driving, where a world shared by scenes cannot name the player.
    bool followMainCamera = false;
    Ref<GameObject> trafficParent{"trafficParent"};  // made as a root object when not set
    int density = 20;
    int lowQualityDensity = 8;
    int lowQualityLevel = 0;
    float minRadius = 40.0f;  // metres from the centre, across the ground
    float maxRadius = 120.0f;
    float despawnRadius = 160.0f;
    float spacing = 10.0f;  // metres kept between a new car and every other one
    int spawnsPerFrame = 2;
    float retryInterval = 0.5f;  // seconds to wait after finding no free spot
    float spawnHeight = 0.3f;    // metres above the lane a car is put down
    float spawnSpeed = 0.7f;     // share of its lane speed a new car starts rolling with

    int currentDensity() const;
    // Cars it drives now, not counting those the player took over.
    int trafficCount() const;
    int pooledCount() const;
    // Every car it has on the road, the player's included.
    const std::vector<Ref<TrafficCar>>& cars() const { return live_; }
    glm::vec3 center() const;

    // Puts a car of the manager on `lane`, `along` (0..1) the segment starting at `segment`,
    // whatever the radius and the view say. Empty when the manager has nothing to spawn or the
    // lane no such segment.
    Ref<TrafficCar> SpawnOn(TrafficLane& lane, int segment, float along);
    void Recycle(TrafficCar& car);
    void RecycleAll();

    void Awake() override;
    void Update() override;

  private:
    struct Slot {
        Ref<TrafficLane> lane;
        int segment = 0;
        float along = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void EnsureSlots(TrafficNetwork& network);
    bool TrySpawn(TrafficManager& owner, TrafficNetwork& network, const glm::vec3& centre);
    bool Clear(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& size) const;
    TrafficCar* Spawn(TrafficManager& owner, const std::shared_ptr<Prefab>& prefab, const Slot& slot);
    TrafficCar* TakeFromPool(const Prefab& prefab);
    void Sweep();
    void TakeBack(const glm::vec3& centre);

    std::vector<Ref<TrafficCar>> live_;
    std::vector<Ref<TrafficCar>> pool_;
    std::vector<Slot> slots_;
    Ref<TrafficNetwork> slotsFor_;
    std::vector<int> candidates_;
    float retryTimer_ = 0.0f;
};

}  // namespace cd
