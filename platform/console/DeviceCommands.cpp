#include "platform/console/DeviceCommands.h"

#include "platform/console/Console.h"
#include "platform/device/Device.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

void SetDevice(Console& console, const CommandArgs& args) {
    args.ExpectCount(2);
    Device& device = console.world().Service<Device>();
    if (args.Choice(0, {"memory", "model"}) == 0) {
        const int megabytes = args.Int(1, "megabytes");
        if (megabytes <= 0) args.Fail("expected a memory size above 0 MB, got " + args[1]);
        device.SetSystemMemorySize(megabytes);
    } else {
        if (args[1].empty()) args.Fail("expected a model name");
        device.SetDeviceModel(args[1]);
    }
}

void SetNetwork(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    console.world().Service<Device>().SetInternetReachability(
        args.Choice(0, {"online", "offline"}) == 0 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : NetworkReachability::NotReachable);
}

void SetApp(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    console.world().Service<Device>().SetApplicationPaused(args.Choice(0, {"pause", "resume"}) == 0);
}

}  // namespace

void DeviceCommands::Register(Console& console) {
    console.RegisterCommand("device", SetDevice, "device memory MB | device model NAME");
    console.RegisterCommand("net", SetNetwork, "net online|offline");
    console.RegisterCommand("app", SetApp, "app pause|resume");
}

}  // namespace cd
