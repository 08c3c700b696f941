#pragma once

namespace cd {

// How far a path gets: to the target, to the reachable point nearest it, or nowhere.
enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

}  // namespace cd
