#pragma once

#include <string_view>

namespace Vantor_Mediation {

// The ad code's log writer: ordinary log lines, silenced while the mediation manager's
// logs-disabled setting (Vantor_Admob::Logs) is on.
class Vantor_Logging {
  public:
    Vantor_Logging() = delete;

    static void Log(std::string_view message);
};

}  // namespace Vantor_Mediation
