#pragma once

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Transform;
class TrainTrack;

// The locomotive: it runs along its track, speeding up at `acceleration` to `maxSpeed`.
// `DisableTrain()` brakes it to a stop and leaves it there; `EnableTrain()` sets it going again.
// Each time it passes its start on a closed track it counts a lap; on an open one it stops at the
// end. The wagon manager on the same object, when enabled, is moved with it after each step, so
// the wagons never lag a step behind. `Tpspos` is where a rider steps off.
class TrainController : public MonoBehaviour {
  public:
    Ref<TrainTrack> track{"track"};
    Ref<Transform> Tpspos{"Tpspos"};
    float maxSpeed = 15.0f;      // m/s
    float acceleration = 2.0f;   // m/s²
    float braking = 4.0f;        // m/s²
    float startDistance = 0.0f;  // m along the track
    bool running = true;

    void EnableTrain();
    void DisableTrain();

    float speed() const { return speed_; }
    float distance() const { return distance_; }  // along the track, wrapped
    int laps() const { return laps_; }

    void Start() override;
    void FixedUpdate() override;

  private:
    void Advance(TrainTrack& rails, float dt);
    void MoveWagons(TrainTrack& rails, bool teleport);

    float speed_ = 0.0f;
    float distance_ = 0.0f;
    float travelled_ = 0.0f;  // since the start, for counting laps
    int laps_ = 0;
};

}  // namespace cd
