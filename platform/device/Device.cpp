#include "platform/device/Device.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/runtime/EnumNames.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

constexpr int kFallbackMemoryMegabytes = 4096;
constexpr const char* kFallbackModel = "Desktop PC";

struct DeviceState {
    std::optional<int> memoryMegabytes;  // read from the machine the first time it is asked
    std::optional<std::string> model;
    int targetFrameRate = -1;
    int sleepTimeout = Device::kSystemSetting;
    int qualityLevel = Device::kQualityLevelCount - 1;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string lastURL;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

int ReadMemoryMegabytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemTotal:" && kilobytes > 0) return static_cast<int>(kilobytes / 1024);
    return kFallbackMemoryMegabytes;
}

std::string Trimmed(std::string text) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

std::string ReadModel() {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    std::getline(file, name);
    name = Trimmed(name);
    return name.empty() ? kFallbackModel : name;
}

}  // namespace

int Device::SystemMemorySize() {
    auto& state = State();
    if (!state.memoryMegabytes) state.memoryMegabytes = ReadMemoryMegabytes();
    return *state.memoryMegabytes;
}

void Device::SetSystemMemorySize(int megabytes) {
    if (megabytes <= 0) {
        Log::Warning(fmt::format("device: memory size must be positive, got {} MB; kept {} MB", megabytes,
                                 SystemMemorySize()));
        return;
    }
    State().memoryMegabytes = megabytes;
}

std::string Device::DeviceModel() {
    auto& state = State();
    if (!state.model) state.model = ReadModel();
    return *state.model;
}

void Device::SetDeviceModel(const std::string& name) {
    State().model = name;
}

int Device::targetFrameRate() {
    return State().targetFrameRate;
}
void Device::SetTargetFrameRate(int framesPerSecond) {
    State().targetFrameRate = framesPerSecond;
}

int Device::sleepTimeout() {
    return State().sleepTimeout;
}
void Device::SetScreenSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
}

int Device::GetQualityLevel() {
    return State().qualityLevel;
}

void Device::SetQualityLevel(int level) {
    const int clamped = std::clamp(level, 0, kQualityLevelCount - 1);
    if (clamped != level)
        Log::Warning(fmt::format("device: quality level {} is outside 0..{}; using {}", level,
                                 kQualityLevelCount - 1, clamped));
    State().qualityLevel = clamped;
}

NetworkReachability Device::internetReachability() {
    return State().reachability;
}
void Device::SetInternetReachability(NetworkReachability reachability) {
    State().reachability = reachability;
}

void Device::OpenURL(const std::string& url) {
    State().lastURL = url;
    Log::Info("device: open URL " + url);
}

const std::string& Device::lastOpenedURL() {
    return State().lastURL;
}

void Device::Quit() {
    if (World* world = World::CurrentOrNull()) {
        world->RequestQuit();
        return;
    }
    Log::Warning("device: quit asked with no world running");
}

void Device::SetApplicationPaused(bool paused) {
    if (World* world = World::CurrentOrNull()) {
        world->SetApplicationPaused(paused);
        return;
    }
    Log::Warning("device: app pause changed with no world running");
}

void Device::Reset() {
    State() = DeviceState{};
}

namespace {

[[maybe_unused]] const bool reachabilityNames = [] {
    EnumNames<NetworkReachability>::Register({
        {"NotReachable", NetworkReachability::NotReachable},
        {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork},
    });
    return true;
}();

}  // namespace

CD_REFLECT(Device) {
    type.StaticOp("SystemMemorySize", &Device::SystemMemorySize)
        .StaticOp("DeviceModel", &Device::DeviceModel)
        .StaticOp("targetFrameRate", &Device::targetFrameRate)
        .StaticOp("SetTargetFrameRate", &Device::SetTargetFrameRate)
        .StaticOp("sleepTimeout", &Device::sleepTimeout)
        .StaticOp("SetScreenSleepTimeout", &Device::SetScreenSleepTimeout)
        .StaticOp("GetQualityLevel", &Device::GetQualityLevel)
        .StaticOp("SetQualityLevel", &Device::SetQualityLevel)
        .StaticOp("internetReachability", &Device::internetReachability)
        .StaticOp("OpenURL", &Device::OpenURL)
        .StaticOp("lastOpenedURL", &Device::lastOpenedURL)
        .StaticOp("Quit", &Device::Quit);
}

}  // namespace cd
