#pragma once

#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Transform;
class TrainTrack;

// Keeps the wagons in line behind the locomotive: the first `spacing` metres behind it along the
// track, each next one `spacing` further. The train controller on the same object moves them
// after each of its steps; disabled, the wagons stay where they are. On an open track wagons that
// would fall off the start bunch up at its first point.
class WagonManager : public MonoBehaviour {
  public:
    std::vector<Ref<Transform>> wagons;
    float spacing = 12.0f;  // m between neighbours, along the track

    void Follow(TrainTrack& track, float locomotiveDistance, bool teleport = false);
};

}  // namespace cd
