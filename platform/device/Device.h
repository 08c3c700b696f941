#pragma once

#include <optional>
#include <string>

#include "platform/device/NetworkReachability.h"

namespace cd {

class World;

// What the game asks of the device it runs on: memory and model, frame rate, screen sleep,
// quality level, reachability, store pages, quit and app pause. One a world, made on first use
// (World::Service<Device>()), so a fresh world starts from the machine's figures and the defaults;
// the memory, model and reachability figures can be overridden (the console's `device` and `net`
// commands) so that a desktop run can stand in for a small phone.
class Device {
  public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static constexpr int kQualityLevelCount = 7;

    explicit Device(World& world) : world_(world) {}
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // System memory in megabytes: /proc/meminfo's total unless overridden.
    int SystemMemorySize();
    void SetSystemMemorySize(int megabytes);
    // A readable model name: the machine's product name, or "Desktop PC".
    std::string DeviceModel();
    void SetDeviceModel(const std::string& name);

    // -1 is the platform's default rate.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

    // Seconds, kNeverSleep or kSystemSetting.
    int sleepTimeout() const { return sleepTimeout_; }
    void SetScreenSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

    // 0..kQualityLevelCount-1; values outside are clamped, with a warning.
    int GetQualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level);

    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

    // Records the address and logs it. Nothing is ever handed to a shell.
    void OpenURL(const std::string& url);
    const std::string& lastOpenedURL() const { return lastURL_; }

    // Asks the world to stop after this frame (the flag is the world's frame loop's).
    void Quit();
    // The app going to the background and back, as the phone reports it; the world tells every
    // component.
    void SetApplicationPaused(bool paused);

  private:
    World& world_;
    std::optional<int> memoryMegabytes_;  // read from the machine the first time it is asked
    std::optional<std::string> model_;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = kSystemSetting;
    int qualityLevel_ = kQualityLevelCount - 1;
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string lastURL_;
};

}  // namespace cd
