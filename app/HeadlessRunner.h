#pragma once

#include <iosfwd>

#include "app/AppOptions.h"

// A run without a window: a world on the virtual clock, the settings store in the data folder,
// and the console driving it from a script or the built-in demo tour.
class HeadlessRunner {
  public:
    // Exit statuses of the executable.
    static constexpr int kSuccess = 0;
    static constexpr int kFailure = 1;
    static constexpr int kUsage = 2;

    static int Run(const AppOptions& options, std::ostream& out, std::ostream& errors);
};
