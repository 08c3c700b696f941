/*
 * Offers the player's input as static calls that need no object. Each call finds the current
 * world's InputSystem afresh and passes the question on, so nothing is kept here and a change of
 * world takes effect at the next call.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Null means that no world is running; each caller must test for it before use and give its own
// zero value.
InputSystem* System() {
    World* world = World::CurrentOrNull();
    return world ? &world->Service<InputSystem>() : nullptr;
}

}  // namespace

float Input::GetAxis(std::string_view action) {
    InputSystem* input = System();
    return input ? input->GetAxis(action) : 0.0f;
}
float Input::GetAxisRaw(std::string_view action) {
    InputSystem* input = System();
    return input ? input->GetAxisRaw(action) : 0.0f;
}
bool Input::GetButton(std::string_view action) {
    InputSystem* input = System();
    return input && input->GetButton(action);
}
bool Input::GetButtonDown(std::string_view action) {
    InputSystem* input = System();
    return input && input->GetButtonDown(action);
}
bool Input::GetButtonUp(std::string_view action) {
    InputSystem* input = System();
    return input && input->GetButtonUp(action);
}
glm::vec2 Input::mousePosition() {
    InputSystem* input = System();
    return input ? input->mousePosition() : glm::vec2(0.0f);
}

// These take only an action name, so their functions are registered directly, without wrappers.
CD_REFLECT(Input) {
    type.StaticOp("GetAxis", &Input::GetAxis)
        .StaticOp("GetAxisRaw", &Input::GetAxisRaw)
        .StaticOp("GetButton", &Input::GetButton)
        .StaticOp("GetButtonDown", &Input::GetButtonDown)
        .StaticOp("GetButtonUp", &Input::GetButtonUp);
}

}  // namespace cd
