#pragma once

#include <cstdint>
#include <type_traits>

namespace cd {

class Component;

// Which per-frame hooks a component type overrides, so the frame loop only visits components
// that have work to do.
enum ComponentHooks : uint8_t {
    kHookUpdate = 1 << 0,
    kHookLateUpdate = 1 << 1,
    kHookFixedUpdate = 1 << 2,
    kHookStart = 1 << 3,
};

template <class T>
constexpr uint8_t HooksOf() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        hooks |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) hooks |= kHookStart;
    return hooks;
}

}  // namespace cd
