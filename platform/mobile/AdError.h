#pragma once

#include <string>

namespace cd {

// Why an ad did not load or did not show.
struct AdError {
    enum class Code {
        Internal = 0,
        InvalidRequest = 1,
        Network = 2,
        NoFill = 3,
        AdExpired = 4,
        AdAlreadyShown = 5,
        AdDestroyed = 6,
        AnotherAdShowing = 7,
        ShowFailed = 8,
    };

    Code code = Code::Internal;
    std::string message;

    // "No fill. (code 3)": the text the game writes after "... with error : ".
    std::string ToString() const;
};

}  // namespace cd
