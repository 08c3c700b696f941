#include "frontend/CoinFormat.h"

std::string CoinFormat::C0(int64_t amount) {
    const bool negative = amount < 0;
    // Unsigned so that the lowest value has a magnitude too.
    uint64_t magnitude = negative ? uint64_t(0) - uint64_t(amount) : uint64_t(amount);
    std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return (negative ? "-$" : "$") + grouped;
}
