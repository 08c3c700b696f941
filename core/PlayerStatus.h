#pragma once

// What the player controls right now. The numbers are kept in fields and sent with vehicle events,
// so they must not change.
enum class PlayerStatus : int {
    ThirdPerson = 0,
    CarDriving = 1,
    BiCycleDriving = 2,
    BikeDriving = 3,
    Heli = 4,
    Train = 5,
    FerrisWheel = 6,
    WaterBoat = 7,
};
