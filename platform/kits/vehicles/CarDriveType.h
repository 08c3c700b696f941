#pragma once

namespace cd {

// Which wheels the engine turns.
enum class CarDriveType : int {
    FrontWheels = 0,
    RearWheels = 1,
    AllWheels = 2,
};

}  // namespace cd
