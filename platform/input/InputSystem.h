#pragma once

#include <array>
#include <glm/glm.hpp>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputBindings.h"
#include "platform/runtime/World.h"

namespace cd {

// The world's input: the state of the keyboard, mouse and gamepads as the player's window
// reports it, turned into the game's actions once a frame (in the frame's input phase, before any
// Update), by the bindings. Headless nothing reports, so every action reads 0; tests press keys
// through the same calls the window uses.
class InputSystem {
  public:
    static constexpr int kKeyCount = 512;
    static constexpr int kMouseButtonCount = 6;
    static constexpr int kPadButtonCount = 21;
    static constexpr int kPadAxisCount = 6;
    // Where a button-like reading of an axis counts as pressed.
    static constexpr float kPressPoint = 0.5f;

    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void SetBindings(InputBindings bindings);
    const InputBindings& bindings() const { return bindings_; }

    // --- what the devices report (the window, or a test) ---
    void SetKey(int scancode, bool down);
    void SetMouseButton(int button, bool down);
    void AddMouseMotion(float dx, float dy);  // pixels, y down as the screen counts
    void AddMouseWheel(float steps);
    void SetMousePosition(const glm::vec2& position);  // pixels from the bottom left
    void SetPadButton(int button, bool down);
    // -1..1 for sticks (down and right positive), 0..1 for triggers.
    void SetPadAxis(int axis, float value);
    // Lets go of everything, as when the window loses focus.
    void ReleaseAll();

    // Turns the device state into this frame's action values; `deltaTime` in real seconds.
    void Update(float deltaTime);

    // The action's value: smoothed for keys (see InputActionBinding), as it is for sticks.
    float GetAxis(std::string_view action) const;
    // Without the smoothing: -1, 0 or 1 from keys.
    float GetAxisRaw(std::string_view action) const;
    bool GetButton(std::string_view action) const;
    // Pressed this frame / let go this frame. A tap shorter than a frame still shows as pressed
    // for one frame.
    bool GetButtonDown(std::string_view action) const;
    bool GetButtonUp(std::string_view action) const;
    glm::vec2 mousePosition() const { return mousePosition_; }
    bool HasAction(std::string_view action) const;

  private:
    struct ActionState {
        float raw = 0.0f;
        float value = 0.0f;
        bool pressed = false;
        bool down = false;
        bool up = false;
    };

    float Read(const InputSource& source, bool& latched) const;
    const ActionState* Find(std::string_view action) const;

    World& world_;
    World::HookId hook_;
    InputBindings bindings_;
    std::vector<ActionState> states_;
    std::map<std::string, size_t, std::less<>> index_;
    mutable std::set<std::string, std::less<>> warned_;

    std::array<bool, kKeyCount> keys_{};
    std::array<bool, kKeyCount> keyPressed_{};  // went down since the last Update
    std::array<bool, kMouseButtonCount> mouseButtons_{};
    std::array<bool, kMouseButtonCount> mousePressed_{};
    std::array<bool, kPadButtonCount> padButtons_{};
    std::array<bool, kPadButtonCount> padPressed_{};
    std::array<float, kPadAxisCount> padAxes_{};
    glm::vec2 mouseDelta_{0.0f};
    float wheel_ = 0.0f;
    glm::vec2 mousePosition_{0.0f};
};

}  // namespace cd
