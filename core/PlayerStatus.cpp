#include "core/PlayerStatus.h"

#include "platform/runtime/EnumNames.h"

// Names for scene files and the console, which take a name or a number and print the name.
[[maybe_unused]] static const bool playerStatusNamed = [] {
    cd::EnumNames<PlayerStatus>::Register({
        {"ThirdPerson", PlayerStatus::ThirdPerson},
        {"CarDriving", PlayerStatus::CarDriving},
        {"BiCycleDriving", PlayerStatus::BiCycleDriving},
        {"BikeDriving", PlayerStatus::BikeDriving},
        {"Heli", PlayerStatus::Heli},
        {"Train", PlayerStatus::Train},
        {"FerrisWheel", PlayerStatus::FerrisWheel},
        {"WaterBoat", PlayerStatus::WaterBoat},
    });
    return true;
}();
