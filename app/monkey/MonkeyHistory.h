#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>

// The last actions of a monkey run, oldest first, for the report of a fault: what the monkey did
// (and what the game did in answer, such as a scene switching) just before it.
class MonkeyHistory {
  public:
    static constexpr size_t kKept = 30;

    void Add(long long frame, double seconds, std::string action);
    size_t size() const { return count_ < kKept ? count_ : kKept; }
    // One line an action: "  frame F (S s): ACTION".
    void Print(std::ostream& out) const;

  private:
    struct Entry {
        long long frame = 0;
        double seconds = 0.0;
        std::string action;
    };
    std::array<Entry, kKept> ring_;
    size_t count_ = 0;  // every action added; the ring keeps the last kKept
};
