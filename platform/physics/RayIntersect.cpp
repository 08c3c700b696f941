/*
 * Finds where a ray enters a box, sphere or capsule by solving for the distance directly. Box
 * intersects the intervals between three pairs of planes, Sphere solves a quadratic, and Capsule
 * joins a cylinder test with two calls to Sphere. Sphere leaves out the leading coefficient, so
 * it, and Capsule through it, relies on a unit direction. `distance` and `normal` are written just
 * on a hit.
 */
#include "platform/physics/RayIntersect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cd::ray {

namespace {
// Box compares this with one direction component, Capsule with a squared length, where it means a
// sideways part of about 1e-6.
constexpr btScalar kParallel = 1e-12f;
}  // namespace

bool Box(const btVector3& origin, const btVector3& direction, const btVector3& halfExtents,
         btScalar& distance, btVector3& normal) {
    btScalar enter = -std::numeric_limits<btScalar>::infinity();
    btScalar leave = std::numeric_limits<btScalar>::infinity();
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar o = origin[axis], d = direction[axis], h = halfExtents[axis];
        if (std::abs(d) < kParallel) {
            if (o < -h || o > h) return false;
            continue;
        }
        btScalar near = (-h - o) / d, far = (h - o) / d;
        if (near > far) std::swap(near, far);
        // The latest entry and the earliest exit bound the stretch inside all three slabs. From
        // (-3, 0, 0) along +x with half extents 1, x gives 2 and 4, so the hit is at 2 with normal
        // -x.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
    }
    if (enterAxis < 0 || enter > leave || !(enter > 0)) return false;
    distance = enter;
    normal.setZero();
    normal[enterAxis] = direction[enterAxis] > 0 ? -1 : 1;
    return true;
}

bool Sphere(const btVector3& origin, const btVector3& direction, btScalar radius, btScalar& distance,
            btVector3& normal) {
    const btScalar b = origin.dot(direction);
    const btScalar c = origin.length2() - radius * radius;
    if (c <= 0 || b >= 0) return false;  // inside, or the sphere is behind
    // From (0, 0, -5) along +z with radius 2, b is -5, c is 21 and disc is 4, so the distance is 5
    // - 2 = 3.
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    distance = -b - std::sqrt(disc);
    normal = (origin + direction * distance) / radius;
    return true;
}

bool Capsule(const btVector3& origin, const btVector3& direction, int axis, btScalar radius,
             btScalar halfHeight, btScalar& distance, btVector3& normal) {
    btVector3 up(0, 0, 0);
    up[axis] = 1;
    // Inside when within the radius of the core segment.
    const btScalar along = std::clamp(origin.dot(up), -halfHeight, halfHeight);
    // Needed before the part tests: from the centre, a ray along the axis would otherwise hit the
    // buried face of an end sphere.
    if ((origin - up * along).length2() <= radius * radius) return false;

    // The capsule is the union of its side and its two end spheres; the ray enters it where it
    // first enters one of them.
    bool hit = false;
    const btVector3 flatDirection = direction - up * direction.dot(up);
    const btVector3 flatOrigin = origin - up * origin.dot(up);
    const btScalar a = flatDirection.length2();
    if (a > kParallel) {
        const btScalar b = flatOrigin.dot(flatDirection);
        const btScalar c = flatOrigin.length2() - radius * radius;
        const btScalar disc = b * b - a * c;
        if (disc >= 0) {
            const btScalar t = (-b - std::sqrt(disc)) / a;
            const btScalar height = (origin + direction * t).dot(up);
            // The cylinder is endless here; a hit beyond the segment is left to the end spheres.
            if (t > 0 && std::abs(height) <= halfHeight) {
                distance = t;
                normal = (origin + direction * t - up * height) / radius;
                hit = true;
            }
        }
    }
    for (const btScalar end : {-halfHeight, halfHeight}) {
        btScalar t;
        btVector3 n;
        // `distance` is read only after a hit has set it.
        if (Sphere(origin - up * end, direction, radius, t, n) && (!hit || t < distance)) {
            distance = t;
            normal = n;
            hit = true;
        }
    }
    return hit;
}

}  // namespace cd::ray
