#pragma once

#include <cstdint>
#include <string>

namespace cd {

// What an ad earned, as the paid event reports it: micro-units of the currency.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

}  // namespace cd
