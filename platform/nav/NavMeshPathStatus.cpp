#include "platform/nav/NavMeshPathStatus.h"

#include "platform/runtime/EnumNames.h"

namespace cd {

namespace {

// The console prints a path's status by name.
[[maybe_unused]] const bool statusNames = [] {
    EnumNames<NavMeshPathStatus>::Register({{"PathComplete", NavMeshPathStatus::PathComplete},
                                            {"PathPartial", NavMeshPathStatus::PathPartial},
                                            {"PathInvalid", NavMeshPathStatus::PathInvalid}});
    return true;
}();

}  // namespace

}  // namespace cd
