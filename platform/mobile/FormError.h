#pragma once

#include <string>

namespace cd {

// Why a consent information update, a form load or a form show failed.
struct FormError {
    enum class Code { Internal = 1, Network = 2, InvalidOperation = 3, Timeout = 4 };

    Code code = Code::Internal;
    std::string message;
};

}  // namespace cd
