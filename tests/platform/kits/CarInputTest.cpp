/*
 * Feeds simulated key and gamepad states into the input system and checks what reaches the car.
 * DrivingControls sits between the two: it reads the devices along with its on-screen buttons and
 * writes throttle, brake, steering and handbrake to the CarController as frames run. A key stays
 * down until a test releases it.
 */
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_scancode.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/InputSystem.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/DrivingControls.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// The car fixture with the driving controls beside it, driven from the keyboard and a gamepad.
class CarInputTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    CarController* car = nullptr;
    DrivingControls* controls = nullptr;
    InputSystem* input = nullptr;

    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "car_on_ground.json");
        car = GameObject::Find("Car")->GetComponent<CarController>().get();
        ASSERT_TRUE(car);
        car->engineStartDelay = 0.0f;
        car->StartEngine();
        // No button groups are assigned, so the controls have to work from devices and direct
        // calls without them.
        controls = &GameObject::Create("Controls").AddComponent<DrivingControls>();
        input = &w.world.Service<InputSystem>();
        w.Frames(30);  // settle on the wheels
    }
};

TEST_F(CarInputTest, TheKeyboardDrivesTheCar) {
    // Taken after the settling frames, so the distance measured later comes from driving and not
    // from the drop onto the wheels.
    const float startZ = car->transform().position().z;
    input->SetKey(SDL_SCANCODE_W, true);
    w.Seconds(3.0);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_GT(car->speed, 20.0f);
    EXPECT_GT(car->transform().position().z - startZ, 5.0f) << "forward is +Z";

    input->SetKey(SDL_SCANCODE_W, false);
    input->SetKey(SDL_SCANCODE_SPACE, true);
    input->SetKey(SDL_SCANCODE_LSHIFT, true);
    // Two frames are enough for the throttle to fall to zero and the handbrake to come on. Nitro
    // is checked on the controls, not on the car.
    w.Frames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1.0f);
    EXPECT_FLOAT_EQ(controls->nitroInput, 1.0f);
}

TEST_F(CarInputTest, TheGamepadSteersAndBrakes) {
    input->SetPadAxis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
    input->SetPadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.6f);
    w.Frames(2);
    EXPECT_FLOAT_EQ(car->steerInput, -1.0f);
    // The trigger is not passed on raw: 0.6 on the axis arrives as 0.5 of brake, while the stick's
    // full -1 stays -1.
    EXPECT_FLOAT_EQ(car->brakeInput, 0.5f);
}

TEST_F(CarInputTest, OnScreenButtonsStillWorkBesideTheKeyboard) {
    controls->GasDown();
    // Throttle comes from the button and brake from the key. Neither source may cancel the other,
    // so both inputs read 1 together.
    input->SetKey(SDL_SCANCODE_S, true);
    w.Frames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 1.0f);
    // Both sources have to be let go. An input left over from either one would keep its value
    // above zero.
    controls->GasUp();
    input->SetKey(SDL_SCANCODE_S, false);
    w.Frames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.0f);
}

}  // namespace
}  // namespace cd
