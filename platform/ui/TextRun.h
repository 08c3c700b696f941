#pragma once

#include <cstdint>

#include "platform/runtime/Color.h"

namespace cd {

// A stretch of a label's shown text in one style: `length` bytes from `start` of the text with
// the markup taken out. Without a colour of its own it is drawn in the label's colour.
struct TextRun {
    uint32_t start = 0;
    uint32_t length = 0;
    bool bold = false;
    bool hasColor = false;
    Color color;

    bool operator==(const TextRun&) const = default;
};

}  // namespace cd
