#pragma once

namespace cd {

// GameTime follows the time scale; UnscaledGameTime plays on while the game is paused.
enum class DirectorUpdateMode { GameTime, UnscaledGameTime };

}  // namespace cd
