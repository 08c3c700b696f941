#pragma once

#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace cd {

class InputSystem;

// Hands SDL's keyboard, mouse and game controller events to an InputSystem, in the desktop
// player. Controllers are opened as they are plugged in. While an overlay (the console) has the
// keyboard or mouse, presses go to it and not to the game; releases always reach the game, so no
// key stays held.
class SdlInputBridge {
  public:
    SdlInputBridge();
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    void Handle(const SDL_Event& event, InputSystem& input, bool keyboardTaken, bool mouseTaken,
                int windowHeight);
    int controllerCount() const { return static_cast<int>(controllers_.size()); }

  private:
    std::vector<_SDL_GameController*> controllers_;
};

}  // namespace cd
