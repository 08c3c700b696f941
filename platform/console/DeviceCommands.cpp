#include "platform/console/DeviceCommands.h"

#include "platform/console/Console.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceDate.h"

namespace cd {

namespace {

void SetDevice(Console&, const CommandArgs& args) {
    args.ExpectCount(2);
    const size_t what = args.Choice(0, {"memory", "model", "clock"});
    if (what == 2) {
        DeviceDate::Shift(args.Number(1, "seconds"));
    } else if (what == 0) {
        const int megabytes = args.Int(1, "megabytes");
        if (megabytes <= 0) args.Fail("expected a memory size above 0 MB, got " + args[1]);
        Device::SetSystemMemorySize(megabytes);
    } else {
        if (args[1].empty()) args.Fail("expected a model name");
        Device::SetDeviceModel(args[1]);
    }
}

void SetNetwork(Console&, const CommandArgs& args) {
    args.ExpectCount(1);
    Device::SetInternetReachability(args.Choice(0, {"online", "offline"}) == 0
                                        ? NetworkReachability::ReachableViaLocalAreaNetwork
                                        : NetworkReachability::NotReachable);
}

void SetApp(Console&, const CommandArgs& args) {
    args.ExpectCount(1);
    Device::SetApplicationPaused(args.Choice(0, {"pause", "resume"}) == 0);
}

}  // namespace

void DeviceCommands::Register(Console& console) {
    console.RegisterCommand("device", SetDevice, "device memory MB | device model NAME | device clock SECONDS");
    console.RegisterCommand("net", SetNetwork, "net online|offline");
    console.RegisterCommand("app", SetApp, "app pause|resume");
}

}  // namespace cd
