#pragma once

#include <Recast.h>

#include <string>

namespace cd {

// Keeps what Recast reports as warnings and errors during a bake, so a refused bake can say why.
class RecastLog : public rcContext {
  public:
    RecastLog() : rcContext(true) { enableTimer(false); }
    // The messages so far, "; "-separated; empty when Recast said nothing.
    const std::string& messages() const { return messages_; }

  protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override;

  private:
    std::string messages_;
};

}  // namespace cd
