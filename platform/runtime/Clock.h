#pragma once

namespace cd {

// The one source of real time. The desktop player runs on the system's steady clock; tests and
// headless runs use a VirtualClock stepped frame by frame, so nothing ever sleeps.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start, never decreasing.
    virtual double Now() const = 0;
    virtual bool IsVirtual() const { return false; }
};

}  // namespace cd
