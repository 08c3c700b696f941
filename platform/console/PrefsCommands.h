#pragma once

namespace cd {

class Console;

// prefs, prefs-set-int, prefs-set-float, prefs-set-string, prefs-clear: the current settings store.
class PrefsCommands {
  public:
    static void Register(Console& console);
};

}  // namespace cd
