#pragma once

namespace cd {

// A label's base style; rich-text <b> makes parts of it bold.
enum class FontStyle : int {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldAndItalic = 3,
};

}  // namespace cd
