#pragma once

namespace cd {

// How the device reaches the internet, with the engine's names and numbers.
enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

}  // namespace cd
