#pragma once

#include <string>
#include <string_view>

#include "platform/mobile/ToastNotice.h"

namespace cd {

// The toast's stand-in: a log line "toast: TEXT"; the last text is kept for tests.
class SimulatedToast final : public ToastNotice {
  public:
    void ShowShort(std::string_view text) override;

    const std::string& lastToast() const { return last_; }
    int count() const { return count_; }

  private:
    std::string last_;
    int count_ = 0;
};

}  // namespace cd
