#pragma once

namespace cd {

// What an activation track leaves its target as when the timeline stops: as before it played
// (Revert), active, inactive, or as the last frame left it.
enum class ActivationPostPlayback { Revert, Active, Inactive, LeaveAsIs };

}  // namespace cd
