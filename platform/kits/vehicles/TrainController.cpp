#include "platform/kits/vehicles/TrainController.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/vehicles/TrainTrack.h"
#include "platform/kits/vehicles/WagonManager.h"
#include "platform/runtime/FloatToInt.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

CD_REFLECT(TrainController) {
    type.Field("track", &TrainController::track)
        .Field("Tpspos", &TrainController::Tpspos)
        .Field("maxSpeed", &TrainController::maxSpeed)
        .Field("acceleration", &TrainController::acceleration)
        .Field("braking", &TrainController::braking)
        .Field("startDistance", &TrainController::startDistance)
        .Field("running", &TrainController::running)
        .Op("EnableTrain", &TrainController::EnableTrain)
        .Op("DisableTrain", &TrainController::DisableTrain);
}

void TrainController::EnableTrain() {
    running = true;
}
void TrainController::DisableTrain() {
    running = false;
}

void TrainController::Start() {
    TrainTrack* rails = track.get();
    if (!rails) return;
    distance_ = rails->Wrap(startDistance);
    // Set straight on the rails, not swept there from wherever the designer left it.
    rails->PlaceAt(transform(), distance_, true);
    MoveWagons(*rails, true);
}

void TrainController::FixedUpdate() {
    TrainTrack* rails = track.get();
    if (!rails) return;
    Advance(*rails, Time::fixedDeltaTime());
    rails->PlaceAt(transform(), distance_);
    MoveWagons(*rails, false);
}

void TrainController::Advance(TrainTrack& rails, float dt) {
    const float wanted = running ? std::max(maxSpeed, 0.0f) : 0.0f;
    if (speed_ < wanted)
        speed_ = std::min(wanted, speed_ + std::max(acceleration, 0.0f) * dt);
    else
        speed_ = std::max(wanted, speed_ - std::max(braking, 0.0f) * dt);
    if (!std::isfinite(speed_)) speed_ = 0.0f;
    const float total = rails.length();
    // A track with a point gone to NaN or infinity has no length to run along.
    if (!(total > 0.0f) || !std::isfinite(total)) return;
    if (!rails.closed) {
        distance_ = std::min(distance_ + speed_ * dt, total);
        if (distance_ >= total) speed_ = 0.0f;  // buffers at the end of the line
        return;
    }
    // Past the float range it stops counting rather than turn infinite.
    if (const float further = travelled_ + speed_ * dt; std::isfinite(further)) travelled_ = further;
    distance_ = rails.Wrap(startDistance + travelled_);
    laps_ = FloatToInt::Truncate(travelled_ / total);
}

void TrainController::MoveWagons(TrainTrack& rails, bool teleport) {
    WagonManager* wagons = GetComponent<WagonManager>().get();
    if (wagons && wagons->isActiveAndEnabled()) wagons->Follow(rails, distance_, teleport);
}

}  // namespace cd
