#pragma once

namespace cd {

class Console;

// call, press, set, get, active, text: commands on objects, components and registered types.
class ObjectCommands {
  public:
    static void Register(Console& console);
};

}  // namespace cd
