/*
 * Answers the game's questions about its machine from values kept per world. Memory size and model
 * are read from Linux's system files when first asked for and then kept in optionals; an override
 * fills the same optional, so it wins from then on and the machine is not read again. Quit and
 * pause are passed on to the world. The static ops at the end look up the current world's device
 * on each call, so they follow a change of world.
 */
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

// Reads the file as groups of key, number and unit. MemTotal heads the list on Linux, so the first
// group normally ends the loop; if the file cannot be read, the loop does not run and the fallback
// is returned. The kernel's figure is in units of 1024 bytes: 8388608 becomes 8192 MB.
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
    // The parameter is unsigned char because isspace is undefined for the negative values a plain
    // char may hold.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    // base() of the reverse iterator is the place just after the last character to keep. A text of
    // blanks is already empty here, and the erase does nothing.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

std::string ReadModel() {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    std::getline(file, name);
    name = Trimmed(name);
    // A missing or unreadable file leaves the name empty, just as a blank one does, so both give
    // the fallback.
    return name.empty() ? kFallbackModel : name;
}

}  // namespace

int Device::SystemMemorySize() {
    if (!memoryMegabytes_) memoryMegabytes_ = ReadMemoryMegabytes();
    return *memoryMegabytes_;
}

void Device::SetSystemMemorySize(int megabytes) {
    if (megabytes <= 0) {
        // Asking for the kept size here may itself cause the first read of the machine's figure.
        Log::Warning(fmt::format("device: memory size must be positive, got {} MB; kept {} MB", megabytes,
                                 SystemMemorySize()));
        return;
    }
    memoryMegabytes_ = megabytes;
}

std::string Device::DeviceModel() {
    if (!model_) model_ = ReadModel();
    return *model_;
}

void Device::SetDeviceModel(const std::string& name) {
    // An empty name counts as set too: the optional then holds a value, so ReadModel is not asked.
    model_ = name;
}

void Device::SetQualityLevel(int level) {
    // The levels run from 0 to 6, so 9 becomes 6 and -3 becomes 0.
    const int clamped = std::clamp(level, 0, kQualityLevelCount - 1);
    if (clamped != level)
        Log::Warning(fmt::format("device: quality level {} is outside 0..{}; using {}", level,
                                 kQualityLevelCount - 1, clamped));
    qualityLevel_ = clamped;
}

void Device::OpenURL(const std::string& url) {
    lastURL_ = url;
    Log::Info("device: open URL " + url);
}

void Device::Quit() {
    world_.RequestQuit();
}

void Device::SetApplicationPaused(bool paused) {
    world_.SetApplicationPaused(paused);
}

namespace {

// The variable exists for its initialiser, which registers the names during static initialisation.
[[maybe_unused]] const bool reachabilityNames = [] {
    EnumNames<NetworkReachability>::Register({
        {"NotReachable", NetworkReachability::NotReachable},
        {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork},
    });
    return true;
}();

// The console's `call Device.OP` reaches the current world's device.
Device& TheDevice() {
    return World::Current().Service<Device>();
}

}  // namespace

CD_REFLECT(Device) {
    // The + turns each lambda into a plain function pointer. lastOpenedURL spells out its return
    // type because a deduced one would drop the reference and copy the string.
    type.StaticOp(
            "SystemMemorySize", +[] { return TheDevice().SystemMemorySize(); })
        .StaticOp(
            "DeviceModel", +[] { return TheDevice().DeviceModel(); })
        .StaticOp(
            "targetFrameRate", +[] { return TheDevice().targetFrameRate(); })
        .StaticOp(
            "SetTargetFrameRate", +[](int rate) { TheDevice().SetTargetFrameRate(rate); })
        .StaticOp(
            "sleepTimeout", +[] { return TheDevice().sleepTimeout(); })
        .StaticOp(
            "SetScreenSleepTimeout", +[](int timeout) { TheDevice().SetScreenSleepTimeout(timeout); })
        .StaticOp(
            "GetQualityLevel", +[] { return TheDevice().GetQualityLevel(); })
        .StaticOp(
            "SetQualityLevel", +[](int level) { TheDevice().SetQualityLevel(level); })
        .StaticOp(
            "internetReachability", +[] { return TheDevice().internetReachability(); })
        .StaticOp(
            "OpenURL", +[](const std::string& url) { TheDevice().OpenURL(url); })
        .StaticOp(
            "lastOpenedURL", +[]() -> const std::string& { return TheDevice().lastOpenedURL(); })
        .StaticOp(
            "Quit", +[] { TheDevice().Quit(); });
}

}  // namespace cd
