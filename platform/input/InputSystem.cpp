/*
 * Collects device reports between frames and turns them into action values once per frame. The Set
 * and Add calls only store state; Update, run from a hook in the input phase, reads it through the
 * bindings, fills one ActionState per action and then clears what belongs to that frame alone. The
 * getters look up those stored results, so they do not change until the next Update.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"

namespace cd {

namespace {

// The press is latched only on the change from up to down, so repeated down reports do not count
// again. Going up leaves the latch set, which lets a tap that starts and ends between two Updates
// still be seen. Indices outside the array are dropped.
template <size_t N>
void Set(std::array<bool, N>& state, std::array<bool, N>& pressed, int index, bool down) {
    if (index < 0 || static_cast<size_t>(index) >= N) return;
    const auto i = static_cast<size_t>(index);
    if (down && !state[i]) pressed[i] = true;
    state[i] = down;
}

// The dead zone reads as 0 and the rest of the travel is spread over 0..1 again.
float DeadZoned(float value, float deadZone) {
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone) return 0.0f;
    // With a dead zone of 0.2, a reading of -0.6 gives (0.6 - 0.2) / 0.8 = 0.5, then -0.5 once the
    // sign is put back. Without the rescaling the value would jump from 0 to 0.2 at the edge.
    return std::copysign(std::min((magnitude - deadZone) / (1.0f - deadZone), 1.0f), value);
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(world) {
    SetBindings(InputBindings::Defaults());
    // The hook captures this, so the destructor has to remove it before the object goes.
    hook_ = world_.AddHook(FramePhase::Input,
                           [this] { Update(static_cast<float>(world_.time().unscaledDeltaTime)); });
}

InputSystem::~InputSystem() {
    world_.RemoveHook(hook_);
}

void InputSystem::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    // states_ runs parallel to bindings_.actions, and index_ holds positions in both, so the three
    // must be rebuilt together. If a name occurs twice, emplace keeps the first.
    states_.assign(bindings_.actions.size(), ActionState{});
    index_.clear();
    for (size_t i = 0; i < bindings_.actions.size(); ++i) index_.emplace(bindings_.actions[i].name, i);
}

void InputSystem::SetKey(int scancode, bool down) {
    Set(keys_, keyPressed_, scancode, down);
}
void InputSystem::SetMouseButton(int button, bool down) {
    Set(mouseButtons_, mousePressed_, button, down);
}
void InputSystem::SetPadButton(int button, bool down) {
    Set(padButtons_, padPressed_, button, down);
}

void InputSystem::SetPadAxis(int axis, float value) {
    if (axis < 0 || axis >= kPadAxisCount) return;
    padAxes_[static_cast<size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::AddMouseMotion(float dx, float dy) {
    mouseDelta_ += glm::vec2(dx, dy);
}
void InputSystem::AddMouseWheel(float steps) {
    wheel_ += steps;
}
void InputSystem::SetMousePosition(const glm::vec2& position) {
    mousePosition_ = position;
}

void InputSystem::ReleaseAll() {
    keys_.fill(false);
    mouseButtons_.fill(false);
    padButtons_.fill(false);
    padAxes_.fill(0.0f);
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
}

// Only ever sets `latched`, never clears it, so one flag can gather presses over all the sources
// of an action. Button codes past the end of their array read 0.
float InputSystem::Read(const InputSource& source, bool& latched) const {
    const auto code = static_cast<size_t>(std::max(source.code, 0));
    switch (source.kind) {
        case InputSource::Kind::Key:
            if (code >= keys_.size()) return 0.0f;
            latched = latched || keyPressed_[code];
            return keys_[code] ? 1.0f : 0.0f;
        case InputSource::Kind::MouseButton:
            if (code >= mouseButtons_.size()) return 0.0f;
            latched = latched || mousePressed_[code];
            return mouseButtons_[code] ? 1.0f : 0.0f;
        case InputSource::Kind::PadButton:
            if (code >= padButtons_.size()) return 0.0f;
            latched = latched || padPressed_[code];
            return padButtons_[code] ? 1.0f : 0.0f;
        case InputSource::Kind::PadAxis:
            if (code >= padAxes_.size()) return 0.0f;
            return DeadZoned(padAxes_[code], bindings_.deadZone);
        case InputSource::Kind::MouseAxis:
            // Up is positive for looking, as the engine reads the mouse.
            if (source.code == InputSource::kMouseX) return mouseDelta_.x * bindings_.mouseSensitivity;
            if (source.code == InputSource::kMouseY) return -mouseDelta_.y * bindings_.mouseSensitivity;
            if (source.code == InputSource::kMouseWheel) return wheel_;
            return 0.0f;
    }
    return 0.0f;
}

void InputSystem::Update(float deltaTime) {
    const float dt = std::max(deltaTime, 0.0f);
    for (size_t i = 0; i < bindings_.actions.size(); ++i) {
        const InputActionBinding& binding = bindings_.actions[i];
        ActionState& state = states_[i];
        // The strongest source wins, and says whether the action reads in steps.
        float raw = 0.0f;
        bool digital = true;
        bool latched = false;
        const auto take = [&](const InputSource& source, float sign) {
            const float value = Read(source, latched) * sign;
            // The comparison is strict, so on a tie the earlier source stays: with D and A both
            // held, steer reads 1, as the positive list is taken first.
            if (std::abs(value) > std::abs(raw)) {
                raw = value;
                digital = source.digital();
            }
        };
        for (const auto& source : binding.positive) take(source, 1.0f);
        for (const auto& source : binding.negative) take(source, -1.0f);
        if (!digital || binding.sensitivity <= 0.0f) {
            state.value = raw;
        } else {
            float value = state.value;
            // On a change of direction snap starts again from 0, so going from -0.6 to the right
            // does not first have to unwind the 0.6.
            if (binding.snap && raw != 0.0f && value * raw < 0.0f) value = 0.0f;
            if (raw != 0.0f) {
                const float step = binding.sensitivity * dt;
                // Moves towards raw by at most one step and cannot overshoot. Sensitivity 3 at 60
                // frames a second gives steps of 0.05, so full deflection takes 20 frames.
                value += std::clamp(raw - value, -step, step);
            } else {
                const float step = binding.gravity * dt;
                // Within one step of 0 the value lands on it exactly instead of swinging past.
                value = std::abs(value) <= step ? 0.0f : value - std::copysign(step, value);
            }
            state.value = value;
        }
        state.raw = raw;
        // A latched tap counts as pressed even though raw is already 0. The edges below compare
        // with the previous frame's state.pressed, so that field must be written last.
        const bool pressed = std::abs(raw) >= kPressPoint || latched;
        state.down = pressed && !state.pressed;
        state.up = !pressed && state.pressed;
        state.pressed = pressed;
    }
    // Cleared only after the loop, because several actions may read the same key or mouse
    // movement. Held keys and stick positions stay until the device reports a change.
    keyPressed_.fill(false);
    mousePressed_.fill(false);
    padPressed_.fill(false);
    mouseDelta_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
}

const InputSystem::ActionState* InputSystem::Find(std::string_view action) const {
    auto found = index_.find(action);
    if (found != index_.end()) return &states_[found->second];
    if (warned_.find(action) == warned_.end()) {
        warned_.emplace(action);
        Log::Warning("input: there is no action named '" + std::string(action) + "'; it reads 0");
    }
    return nullptr;
}

bool InputSystem::HasAction(std::string_view action) const {
    return index_.find(action) != index_.end();
}

float InputSystem::GetAxis(std::string_view action) const {
    const ActionState* state = Find(action);
    return state ? state->value : 0.0f;
}
float InputSystem::GetAxisRaw(std::string_view action) const {
    const ActionState* state = Find(action);
    return state ? state->raw : 0.0f;
}
bool InputSystem::GetButton(std::string_view action) const {
    const ActionState* state = Find(action);
    return state && state->pressed;
}
bool InputSystem::GetButtonDown(std::string_view action) const {
    const ActionState* state = Find(action);
    return state && state->down;
}
bool InputSystem::GetButtonUp(std::string_view action) const {
    const ActionState* state = Find(action);
    return state && state->up;
}

}  // namespace cd
