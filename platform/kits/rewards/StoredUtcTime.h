#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cd {

// A UTC second kept in the settings store as decimal text: a 32-bit integer key would run out in
// 2038, and a float would lose the seconds.
class StoredUtcTime {
  public:
    enum class State { Absent, Readable, Unreadable };
    struct Reading {
        State state = State::Absent;
        int64_t seconds = 0;  // when Readable
        std::string text;     // what was stored, for error lines
    };

    // A key of another type, empty or non-numeric text, or a number out of range is Unreadable.
    static Reading Load(std::string_view key);
    static void Save(std::string_view key, int64_t seconds);
};

}  // namespace cd
