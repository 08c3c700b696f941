#pragma once

#include <ostream>

namespace cd {
class Console;
}

// The built-in tour of the demo scene that a headless run without a script plays: it loads the
// scene, lets the lamp's routine run, presses the button and prints what it sees.
class DemoTour {
  public:
    // Returns false (after printing why) when a step fails.
    static bool Run(cd::Console& console, std::ostream& out, std::ostream& errors);
};
