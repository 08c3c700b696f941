#pragma once

#include <string>
#include <vector>

#include "app/AppOptions.h"

// The flags of the `citydrive` executable.
class CommandLine {
  public:
    // Fills `options`; returns an empty text, or what is wrong with the arguments.
    static std::string Parse(const std::vector<std::string>& arguments, AppOptions& options);
    static std::string Usage();
};
