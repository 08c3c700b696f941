#pragma once

#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class MiniMap;
class NavMarkers;
class Text;

// A demo scene's way in and out of its vehicles, for sandboxes without the game's player modes: the
// player walks with the walking controls, presses the enter/exit action beside a vehicle to take
// it (its controller and camera come on, the walker goes), drives it with the driving controls and
// presses the action again to get out beside it. Cars, the tank and the boat are driven through
// the driving controls; the tank fires with jump. Bikes take throttle, brake and steer. The
// helicopter climbs with throttle, sinks with brake, turns with steer and flies forward with nitro
// (back with the hand brake). The train starts with throttle and stops with brake.
class SandboxDrive : public MonoBehaviour {
  public:
    Ref<GameObject> walker{"walker"};
    Ref<GameObject> walkerCamera{"walkerCamera"};
    Ref<GameObject> vehicleCamera{"vehicleCamera"};  // CarCamera: cars, tank, boat
    Ref<GameObject> bikeCamera{"bikeCamera"};        // BikeCamera: motorbike, bicycle
    Ref<GameObject> followCamera{"followCamera"};    // HeliFollowCamera: helicopter, train
    std::vector<Ref<GameObject>> vehicles;
    Ref<Text> prompt{"prompt"};
    Ref<MiniMap> miniMap{"miniMap"};     // follows whatever the player is in
    Ref<NavMarkers> markers{"markers"};  // measured from the player, seen through the camera in use
    float enterDistance = 6.0f;          // metres from the walker to a vehicle's origin

    // Takes the nearest vehicle in reach; false when none is.
    bool Enter();
    // Takes `vehicle` wherever the walker is (the console's and the tests' way in).
    bool EnterVehicle(const std::string& name);
    void Exit();
    // The vehicle driven, or "" on foot.
    std::string driving() const;

    void Start() override;
    void Update() override;

  private:
    enum class Kind { None, Car, Bike, Heli, Train };
    static Kind KindOf(const GameObject& vehicle);

    void Take(GameObject& vehicle);
    void Park(GameObject& vehicle);
    void Walk();
    void Drive(GameObject& vehicle);
    void ShowPrompt();
    GameObject* Nearest() const;
    void UseCamera(GameObject* rig);

    Ref<GameObject> driven_;
    Ref<GameObject> promptAbout_;  // what the prompt names
    bool promptInside_ = false;
};

}  // namespace cd
