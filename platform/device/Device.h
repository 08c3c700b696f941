#pragma once

#include <string>

#include "platform/device/NetworkReachability.h"

namespace cd {

// What the game asks of the device it runs on: memory and model, frame rate, screen sleep,
// quality level, reachability, store pages, quit and app pause. The values are process-wide; the
// memory, model and reachability figures can be overridden (the console's `device` and `net`
// commands) so that a desktop run can stand in for a small phone.
class Device {
  public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static constexpr int kQualityLevelCount = 7;

    // System memory in megabytes: /proc/meminfo's total unless overridden.
    static int SystemMemorySize();
    static void SetSystemMemorySize(int megabytes);
    // A readable model name: the machine's product name, or "Desktop PC".
    static std::string DeviceModel();
    static void SetDeviceModel(const std::string& name);

    // -1 is the platform's default rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Seconds, kNeverSleep or kSystemSetting.
    static int sleepTimeout();
    static void SetScreenSleepTimeout(int timeout);

    // 0..kQualityLevelCount-1; values outside are clamped, with a warning.
    static int GetQualityLevel();
    static void SetQualityLevel(int level);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Records the address and logs it. Nothing is ever handed to a shell.
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();

    // Asks the current world to stop after this frame.
    static void Quit();
    // The app going to the background and back, as the phone reports it.
    static void SetApplicationPaused(bool paused);

    // Back to the figures read from the machine and the defaults; for tests and fresh runs.
    static void Reset();
};

}  // namespace cd
