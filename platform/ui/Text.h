#pragma once

#include <string>

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Color.h"

namespace cd {

// A UI label: its text, colour and size. Headless it is plain state that tests and the console read.
class Text : public Behaviour {
public:
    std::string text;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};  // the engine's default label grey
    int fontSize = 14;
};

}  // namespace cd
