#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace cd {

// Names of an enum's values, for scene files and the console (which accept a name or a number
// and print the name).
template <class E>
class EnumNames {
  public:
    static void Register(std::initializer_list<std::pair<const char*, E>> names) {
        for (auto& [name, value] : names) Table().emplace_back(name, static_cast<long long>(value));
    }
    static const std::vector<std::pair<std::string, long long>>& Entries() { return Table(); }

  private:
    static std::vector<std::pair<std::string, long long>>& Table() {
        static std::vector<std::pair<std::string, long long>> table;
        return table;
    }
};

}  // namespace cd
