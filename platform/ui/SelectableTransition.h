#pragma once

namespace cd {

// How a button, slider or toggle shows its state: not at all, or by tinting its target graphic.
enum class SelectableTransition : int {
    None = 0,
    ColorTint = 1,
};

}  // namespace cd
