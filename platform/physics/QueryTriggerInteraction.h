#pragma once

namespace cd {

// Whether a ray cast reports trigger colliders: as Physics::queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction : int {
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2,
};

}  // namespace cd
