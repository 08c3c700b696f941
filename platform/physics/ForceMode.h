#pragma once

namespace cd {

// How Rigidbody::AddForce reads its vector. Force and Acceleration act over the next fixed step;
// Impulse and VelocityChange change the velocity at once. Acceleration and VelocityChange ignore
// the mass.
enum class ForceMode : int {
    Force = 0,
    Impulse = 1,
    VelocityChange = 2,
    Acceleration = 5,
};

}  // namespace cd
