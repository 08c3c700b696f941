#pragma once

#include <string>

namespace cd {

// One mediation adapter's state after the ads service started.
struct AdapterStatus {
    enum class State { NotReady, Ready };

    State initializationState = State::NotReady;
    std::string description;
};

}  // namespace cd
