#pragma once

#include <LinearMath/btVector3.h>

namespace cd::ray {

// Exact ray tests against shapes in their own frame: the ray from `origin` along the unit vector
// `direction`. Each gives the distance to where the ray enters the shape and the outward normal
// there. A ray that starts inside (or on) the shape does not enter it and misses.
bool Box(const btVector3& origin, const btVector3& direction, const btVector3& halfExtents,
         btScalar& distance, btVector3& normal);
bool Sphere(const btVector3& origin, const btVector3& direction, btScalar radius, btScalar& distance,
            btVector3& normal);
// A capsule along axis 0, 1 or 2: a segment from -halfHeight to +halfHeight swept by `radius`.
bool Capsule(const btVector3& origin, const btVector3& direction, int axis, btScalar radius,
             btScalar halfHeight, btScalar& distance, btVector3& normal);

}  // namespace cd::ray
