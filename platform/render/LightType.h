#pragma once

namespace cd {

// The engine's kinds of light. The renderer draws directional lights (the sun); the others are
// kept for the game's own use.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

}  // namespace cd
