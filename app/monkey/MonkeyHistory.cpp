/*
 * Keeps the latest actions in a fixed ring whose slot follows from the running count.
 */
#include "app/monkey/MonkeyHistory.h"

#include <fmt/format.h>

#include <ostream>

void MonkeyHistory::Add(long long frame, double seconds, std::string action) {
    // With 30 slots, the 31st action lands on slot 0 and replaces the oldest.
    Entry& entry = ring_[count_ % kKept];
    entry.frame = frame;
    entry.seconds = seconds;
    entry.action = std::move(action);
    ++count_;
}

void MonkeyHistory::Print(std::ostream& out) const {
    // After 45 actions this is 15, so entries 15 to 44 are printed.
    const size_t first = count_ - size();
    for (size_t i = first; i < count_; ++i) {
        const Entry& entry = ring_[i % kKept];
        out << fmt::format("  frame {} ({:.2f} s): {}\n", entry.frame, entry.seconds, entry.action);
    }
}
