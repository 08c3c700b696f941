#pragma once

#include <source_location>
#include <string>

namespace cd {

// "Splash_VN::LoadMenu" from a coroutine's source location, for log lines about flows.
std::string FlowName(const std::source_location& location);

}  // namespace cd
