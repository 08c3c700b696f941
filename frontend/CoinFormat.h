#pragma once

#include <cstdint>
#include <string>

// Coin amounts as the garage's labels show them: the device culture's currency format without
// decimals. The runtime has no culture of its own yet, so this is the English (United States)
// one: "$1,250", "-$40".
class CoinFormat {
  public:
    CoinFormat() = delete;

    static std::string C0(int64_t amount);
};
