#pragma once

#include <string_view>

// Tag and layer names that game code compares against. The tags are string views rather than
// plain char pointers so that comparing one with any text compares the letters, never addresses.
class GameConstant {
  public:
    GameConstant() = delete;

    static constexpr std::string_view Tag_Player = "Player";
    static constexpr std::string_view Tag_TrafficCar = "TrafficCar";
    static constexpr std::string_view Tag_Stunt = "Stunt";
    static constexpr std::string_view Tag_Fail = "Fail";
    static constexpr std::string_view Tag_CallManagerTrue = "Call";
    static constexpr std::string_view Tag_Coin = "Coin";
    static constexpr std::string_view Tag_ScrrenShot = "SS";

    // Index of the "Default" layer, looked up on the first call and kept from then on.
    static int Layer_Default();
};
