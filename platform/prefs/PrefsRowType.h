#pragma once

namespace cd {

// Codes of the settings file's `type` column, one a stored value's kind. They are part of the file
// format: the store writes them and the salvage reader reads them.
struct PrefsRowType {
    static constexpr int kInt = 0;
    static constexpr int kFloat = 1;
    static constexpr int kString = 2;
};

}  // namespace cd
