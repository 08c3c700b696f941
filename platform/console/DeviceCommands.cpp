#include "platform/console/DeviceCommands.h"

#include "platform/console/Console.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceDate.h"

namespace cd {

namespace {

void SetDevice(Console&, const CommandArgs& args) {
    args.ExpectCount(2);
    if (args.Choice(0, {"memory", "model"}) == 0) {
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

// `date` prints the device's date and time; `date shift SECONDS` moves its clock, as the phone's
// owner may (negative: back).
void DeviceClock(Console& console, const CommandArgs& args) {
    if (args.size() == 0) {
        console.Print("date = " + DeviceDate::ToText(DeviceDate::Now()));
        return;
    }
    args.ExpectCount(2);
    args.Choice(0, {"shift"});
    DeviceDate::Shift(args.Number(1, "seconds"));
}

}  // namespace

void DeviceCommands::Register(Console& console) {
    console.RegisterCommand("device", SetDevice, "device memory MB | device model NAME");
    console.RegisterCommand("net", SetNetwork, "net online|offline");
    console.RegisterCommand("app", SetApp, "app pause|resume");
    console.RegisterCommand("date", DeviceClock, "date | date shift SECONDS");
}

}  // namespace cd
