#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cd {

class Component;

// Calls scheduled on game time by Invoke and InvokeRepeating. They run after Update (and the
// async resumptions) of the frame they fall due in, go on while their object is inactive, stop at
// time scale 0, and are cancelled when their component is destroyed.
class InvokeScheduler {
  public:
    void Schedule(Component& owner, std::string key, std::function<void()> call, double due,
                  double repeatRate);
    void Cancel(const Component& owner, const std::string& key);
    void CancelAll(const Component& owner);
    bool IsScheduled(const Component& owner, const std::string& key) const;
    bool IsAnyScheduled(const Component& owner) const;
    void RunDue(double gameTime);

  private:
    struct Entry {
        const Component* owner;
        std::string key;
        std::function<void()> call;
        double due;
        double repeatRate;  // negative: once
        bool cancelled;
    };
    std::vector<Entry> entries_;
    bool running_ = false;
    bool needsCompact_ = false;
    void Compact();
};

}  // namespace cd
