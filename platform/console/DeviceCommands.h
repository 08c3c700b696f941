#pragma once

namespace cd {

class Console;

// device memory|model, clock, net online|offline, app pause|resume: what the device layer reports.
class DeviceCommands {
  public:
    static void Register(Console& console);
};

}  // namespace cd
