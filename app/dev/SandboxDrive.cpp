/*
 * Moves the player between walking and driving in a sandbox scene. Start parks the vehicles and
 * turns on the walker's camera. After that each Update settles getting in or out first, then feeds
 * the controls to the walker or to the driven vehicle, and refreshes the prompt last. `driven_` is
 * the state that decides all this, and empty means on foot. Take and Exit must change it before
 * they call UseCamera, which reads it to choose whom the markers measure from.
 */
#include "app/dev/SandboxDrive.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/kits/hud/MiniMap.h"
#include "platform/kits/hud/NavMarkers.h"
#include "platform/kits/vehicles/BikeCamera.h"
#include "platform/kits/vehicles/BikeController.h"
#include "platform/kits/vehicles/BikeSettings.h"
#include "platform/kits/vehicles/CarCamera.h"
#include "platform/kits/vehicles/CarController.h"
#include "platform/kits/vehicles/HeliFollowCamera.h"
#include "platform/kits/vehicles/HelicopterController.h"
#include "platform/kits/vehicles/TrainController.h"
#include "platform/kits/walker/ThirdPersonCamera.h"
#include "platform/kits/walker/ThirdPersonController.h"
#include "platform/kits/weapons/WeaponCameraEffect.h"
#include "platform/kits/weapons/WeaponLauncher.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Camera.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace cd {

CD_REFLECT(SandboxDrive) {
    type.Field("walker", &SandboxDrive::walker)
        .Field("walkerCamera", &SandboxDrive::walkerCamera)
        .Field("vehicleCamera", &SandboxDrive::vehicleCamera)
        .Field("bikeCamera", &SandboxDrive::bikeCamera)
        .Field("followCamera", &SandboxDrive::followCamera)
        .Field("vehicles", &SandboxDrive::vehicles)
        .Field("prompt", &SandboxDrive::prompt)
        .Field("miniMap", &SandboxDrive::miniMap)
        .Field("markers", &SandboxDrive::markers)
        .Field("enterDistance", &SandboxDrive::enterDistance)
        .Op("Enter", &SandboxDrive::Enter)
        .Op("EnterVehicle", &SandboxDrive::EnterVehicle)
        .Op("Exit", &SandboxDrive::Exit)
        .Op("driving", &SandboxDrive::driving);
}

namespace {

// Switches a camera rig's camera and its follow components together.
void SetRig(GameObject* rig, bool on) {
    if (!rig) return;
    // The rig object stays active and only its behaviours are switched, so its components can
    // still be set up by Take.
    for (const auto& component : rig->GetComponents<Behaviour>()) component->SetEnabled(on);
}

}  // namespace

// The controllers are looked for in this order, so a vehicle that carries two of them counts as
// the first kind found: one with both a bike and a car controller is a Bike. An object with none
// of the four is None, which Nearest and EnterVehicle pass over.
SandboxDrive::Kind SandboxDrive::KindOf(const GameObject& vehicle) {
    if (vehicle.GetComponent<HelicopterController>()) return Kind::Heli;
    if (vehicle.GetComponent<TrainController>()) return Kind::Train;
    if (vehicle.GetComponent<BikeController>()) return Kind::Bike;
    if (vehicle.GetComponent<CarController>()) return Kind::Car;
    return Kind::None;
}

// Puts the listed vehicles into their driverless state, apart from trains, which Park leaves
// alone. The camera choice then switches off the other rigs, whatever state the scene had them in.
void SandboxDrive::Start() {
    for (const auto& vehicle : vehicles)
        if (vehicle) Park(*vehicle);
    UseCamera(walkerCamera.get());
}

std::string SandboxDrive::driving() const {
    return driven_ ? driven_->name() : std::string();
}

// Finds the closest usable vehicle to the walker, skipping unset, inactive and unknown ones.
// Distance runs from origin to origin in three dimensions, so height counts too. With a reach of
// 6, vehicles at 7 and 5 give the one at 5, and one at exactly 6 is still in reach. At equal
// distances the one listed first wins. The pointer is null when nothing fits or there is no
// walker.
GameObject* SandboxDrive::Nearest() const {
    if (!walker) return nullptr;
    const glm::vec3 at = walker->transform().position();
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& vehicle : vehicles) {
        if (!vehicle || !vehicle->activeInHierarchy() || KindOf(*vehicle) == Kind::None) continue;
        const float distance = glm::distance(at, vehicle->transform().position());
        if (distance <= enterDistance && distance < bestDistance) {
            best = vehicle.get();
            bestDistance = distance;
        }
    }
    return best;
}

// Refuses while a vehicle is driven: unlike EnterVehicle, it does not change from one vehicle to
// another.
bool SandboxDrive::Enter() {
    if (driven_) return false;
    GameObject* vehicle = Nearest();
    if (!vehicle) return false;
    Take(*vehicle);
    return true;
}

// The first usable vehicle of that name in the list wins. Neither reach nor being active is asked
// for, but an inactive vehicle is left again by the next Update.
bool SandboxDrive::EnterVehicle(const std::string& name) {
    for (const auto& vehicle : vehicles)
        if (vehicle && vehicle->name() == name && KindOf(*vehicle) != Kind::None) {
            // Getting out first parks the old vehicle. Take alone would overwrite `driven_` and
            // leave the old controller switched on.
            if (driven_) Exit();
            Take(*vehicle);
            return true;
        }
    Log::Warning("sandbox: no vehicle called '" + name + "'");
    return false;
}

// Makes `vehicle` the driven one: hides the walker, points the mini-map at the vehicle, switches
// on what its kind needs and changes to the matching camera. Each camera rig gets its new target
// before it is reset or snapped, since doing it the other way round would place it by the old
// target. It does not park a vehicle driven before, so callers must see to that.
void SandboxDrive::Take(GameObject& vehicle) {
    driven_ = Ref<GameObject>(vehicle);
    if (walker) walker->SetActive(false);
    if (miniMap) miniMap->target = Ref<Transform>(vehicle.transform());
    switch (KindOf(vehicle)) {
        case Kind::Car: {
            auto car = vehicle.GetComponent<CarController>();
            car->SetEnabled(true);
            car->StartEngine();
            if (auto launcher = vehicle.GetComponentInChildren<WeaponLauncher>(true)) {
                launcher->SetEnabled(true);
                if (vehicleCamera) launcher->currentCamera = vehicleCamera->GetComponent<Camera>();
            }
            UseCamera(vehicleCamera.get());
            // Without a camera object the empty Ref makes this test false, so the vehicle is still
            // taken, just without a rig to set up.
            if (auto rig = vehicleCamera ? vehicleCamera->GetComponent<CarCamera>() : Ref<CarCamera>()) {
                rig->playerCar = car;
                rig->ResetCamera();
            }
            break;
        }
        case Kind::Bike: {
            // KindOf chose Bike because it found this component, so it is not tested for again.
            vehicle.GetComponent<BikeController>()->SetEnabled(true);
            if (auto settings = vehicle.GetComponent<BikeSettings>(); settings && settings->riderModel)
                settings->riderModel->SetActive(true);
            UseCamera(bikeCamera.get());
            if (auto rig = bikeCamera ? bikeCamera->GetComponent<BikeCamera>() : Ref<BikeCamera>()) {
                rig->target = Ref<Transform>(vehicle.transform());
                rig->ResetCamera();
            }
            break;
        }
        // Both kinds share the follow camera. Only the helicopter has something to switch on here;
        // the train is started and stopped in Drive.
        case Kind::Heli:
        case Kind::Train: {
            if (auto heli = vehicle.GetComponent<HelicopterController>()) {
                heli->SetEnabled(true);
                heli->EngineOn();
            }
            UseCamera(followCamera.get());
            if (auto rig =
                    followCamera ? followCamera->GetComponent<HeliFollowCamera>() : Ref<HeliFollowCamera>()) {
                rig->target = Ref<Transform>(vehicle.transform());
                rig->SnapToTarget();
            }
            break;
        }
        case Kind::None:
            break;
    }
    Log::Info("sandbox: took the " + vehicle.name());
}

// Puts a vehicle into its driverless state; Start uses it for the whole list and Exit for the one
// being left. Inputs are reset as well as the controller switched off, because Drive stops writing
// them and the last values would otherwise stay in the fields. Cars keep the hand brake at 1 and
// bikes the brake.
void SandboxDrive::Park(GameObject& vehicle) {
    switch (KindOf(vehicle)) {
        case Kind::Car:
            if (auto car = vehicle.GetComponent<CarController>()) {
                car->throttleInput = car->steerInput = car->brakeInput = 0.0f;
                car->handbrakeInput = 1.0f;
                car->SetEnabled(false);
            }
            if (auto launcher = vehicle.GetComponentInChildren<WeaponLauncher>(true))
                launcher->SetEnabled(false);
            break;
        case Kind::Bike:
            if (auto bike = vehicle.GetComponent<BikeController>()) {
                bike->throttleInput = bike->steerInput = 0.0f;
                bike->brakeInput = 1.0f;
                bike->SetEnabled(false);
            }
            if (auto settings = vehicle.GetComponent<BikeSettings>(); settings && settings->riderModel)
                settings->riderModel->SetActive(false);
            break;
        case Kind::Heli:
            if (auto heli = vehicle.GetComponent<HelicopterController>()) {
                // The helicopter's controller stays enabled, unlike a car's or a bike's; its
                // inputs go to neutral and its engine is turned off.
                heli->collectiveInput = heli->pitchInput = heli->rollInput = heli->yawInput = 0.0f;
                heli->EngineOff();
            }
            break;
        case Kind::Train:  // the train keeps to its timetable
        case Kind::None:
            break;
    }
}

// Parks the driven vehicle, stands the walker beside it and gives camera, mini-map and markers
// back to the walker. On foot it does nothing.
void SandboxDrive::Exit() {
    if (!driven_) return;
    // Bound before `driven_` is cleared, because the vehicle is still needed for the walker's
    // place and for the log line.
    GameObject& vehicle = *driven_;
    Park(vehicle);
    driven_ = {};
    if (walker) {
        // Beside the driver's door, standing up, facing the way the vehicle faces.
        const Transform& at = vehicle.transform();
        // The walker lands 2.5 to the vehicle's left and at a height of at least 0.2. A vehicle at
        // x 10, y -1 whose right is +x puts the walker at x 7.5, y 0.2.
        glm::vec3 side = at.position() - at.right() * 2.5f;
        side.y = std::max(side.y, 0.0f) + 0.2f;
        glm::vec3 ahead = at.forward();
        ahead.y = 0.0f;
        walker->transform().SetPosition(side);
        // A vehicle standing on its nose or tail has almost no level heading, and normalising that
        // would divide by nearly zero, so the walker then keeps its old rotation. By default
        // quatLookAt turns -Z towards the direction given, hence the negated heading, which turns
        // +Z that way.
        if (glm::length(ahead) > 0.01f)
            walker->transform().SetRotation(glm::quatLookAt(-glm::normalize(ahead), glm::vec3(0, 1, 0)));
        // Removes any speed the body kept from before the ride, before the walker is shown again.
        if (auto body = walker->GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
        walker->SetActive(true);
    }
    UseCamera(walkerCamera.get());
    if (miniMap && walker) miniMap->target = Ref<Transform>(walker->transform());
    // The walker has just been moved, so its camera is told to go behind it at once.
    if (auto rig = walkerCamera ? walkerCamera->GetComponent<ThirdPersonCamera>() : Ref<ThirdPersonCamera>())
        rig->SnapBehindTarget();
    Log::Info("sandbox: left the " + vehicle.name());
}

// Leaves one rig on, or none when `rig` is null. The comparison keeps an object assigned to two of
// the camera fields from being switched off through the other one. The markers then get the camera
// in use and the driven vehicle, or the walker on foot; whatever is absent becomes an empty Ref.
void SandboxDrive::UseCamera(GameObject* rig) {
    for (GameObject* each : {walkerCamera.get(), vehicleCamera.get(), bikeCamera.get(), followCamera.get()})
        if (each != rig) SetRig(each, false);
    SetRig(rig, true);
    if (markers) {
        markers->playerCamera = rig ? rig->GetComponent<Camera>() : Ref<Camera>();
        GameObject* player = driven_ ? driven_.get() : walker.get();
        markers->player = player ? Ref<Transform>(player->transform()) : Ref<Transform>();
    }
    // The weapon's camera kick stays off unless a weapon is in hand.
    if (vehicleCamera && rig == vehicleCamera.get())
        if (auto kick = vehicleCamera->GetComponent<WeaponCameraEffect>())
            kick->SetEnabled(driven_ && driven_->GetComponentInChildren<WeaponLauncher>(true));
}

void SandboxDrive::Update() {
    // Something else may have switched the vehicle off, so the player is put out of it first. An
    // enter press in the same frame then counts as one made on foot.
    if (driven_ && !driven_->activeInHierarchy()) Exit();
    if (Input::GetButtonDown(InputActions::kEnterExit)) {
        if (driven_)
            Exit();
        else
            Enter();
    }
    // Asked again after the switch above, so whoever is now in control gets the input in this same
    // frame.
    if (driven_)
        Drive(*driven_);
    else
        Walk();
    ShowPrompt();
}

void SandboxDrive::Walk() {
    if (!walker) return;
    if (auto controller = walker->GetComponent<ThirdPersonController>()) {
        controller->moveX = Input::GetAxis(InputActions::kMoveX);
        controller->moveY = Input::GetAxis(InputActions::kMoveY);
        controller->sprint = Input::GetButton(InputActions::kSprint);
        // Unlike the axes this is only set, never written false here: a frame without a press must
        // not wipe out one still waiting.
        if (Input::GetButtonDown(InputActions::kJump)) controller->jump = true;
    }
    if (walkerCamera)
        if (auto rig = walkerCamera->GetComponent<ThirdPersonCamera>()) {
            rig->lookX = Input::GetAxis(InputActions::kLookX);
            rig->lookY = Input::GetAxis(InputActions::kLookY);
        }
}

// Hands the controls to the driven vehicle by its kind. The axes are clamped first, so the sums
// and thresholds below can count on 0 to 1 for throttle and brake and on -1 to 1 for steer.
void SandboxDrive::Drive(GameObject& vehicle) {
    const float throttle = std::clamp(Input::GetAxis(InputActions::kThrottle), 0.0f, 1.0f);
    const float brake = std::clamp(Input::GetAxis(InputActions::kBrake), 0.0f, 1.0f);
    const float steer = std::clamp(Input::GetAxis(InputActions::kSteer), -1.0f, 1.0f);
    switch (KindOf(vehicle)) {
        case Kind::Car:  // the driving controls feed every car that is on
            if (Input::GetButton(InputActions::kJump))
                if (auto launcher = vehicle.GetComponentInChildren<WeaponLauncher>()) launcher->Shoot();
            break;
        case Kind::Bike:
            if (auto bike = vehicle.GetComponent<BikeController>()) {
                bike->throttleInput = throttle;
                // The stronger of the two brakes counts: a brake of 0.3 with the hand brake at 0.8
                // gives 0.8.
                bike->brakeInput = std::max(brake, Input::GetAxis(InputActions::kHandbrake));
                bike->steerInput = steer;
            }
            break;
        case Kind::Heli:
            if (auto heli = vehicle.GetComponent<HelicopterController>()) {
                // Two controls make one axis: throttle 1 with brake 0.25 gives 0.75, and both held
                // fully cancel out to 0.
                heli->collectiveInput = throttle - brake;
                heli->yawInput = steer;
                // Nitro adds a full 1 and the hand brake takes off its own amount, so nitro with
                // the hand brake at 0.4 gives 0.6.
                heli->pitchInput = (Input::GetButton(InputActions::kNitro) ? 1.0f : 0.0f) -
                                   std::clamp(Input::GetAxis(InputActions::kHandbrake), 0.0f, 1.0f);
            }
            break;
        case Kind::Train:
            if (auto train = vehicle.GetComponent<TrainController>()) {
                // A touch of up to 0.5 does nothing, and testing `running` keeps a held control
                // from repeating the call once the train has changed state.
                if (throttle > 0.5f && !train->running) train->EnableTrain();
                if (brake > 0.5f && train->running) train->DisableTrain();
            }
            break;
        case Kind::None:
            break;
    }
}

void SandboxDrive::ShowPrompt() {
    if (!prompt) return;
    // The text is only built again when what it speaks of changes.
    GameObject* about = driven_ ? driven_.get() : Nearest();
    const bool inside = static_cast<bool>(driven_);
    // Both parts are compared because getting into the vehicle already named leaves `about` the
    // same and changes only `inside`, which picks the wording.
    if (about == promptAbout_.get() && inside == promptInside_) return;
    promptAbout_ = about ? Ref<GameObject>(*about) : Ref<GameObject>();
    promptInside_ = inside;
    if (!about)
        prompt->text.clear();
    else
        prompt->text = (inside ? "F: get out of the " : "F: get in the ") + about->name();
}

}  // namespace cd
