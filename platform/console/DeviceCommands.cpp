/*
 * Lets a script choose what the device appears to report: memory, model, network, pause state,
 * clock and date. Handlers validate their words before calling a setter, so a rejected command
 * changes nothing. Device properties are set on the world's Device service, while clock and date
 * go through static calls that need no world.
 */
#include "platform/console/DeviceCommands.h"

#include <charconv>
#include <cstdint>

#include "platform/console/Console.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceClock.h"
#include "platform/device/DeviceDate.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// Reads the whole word as a signed decimal. A leading plus is stepped over by hand because
// `from_chars` accepts only a minus; a lone `+` is left in place and fails.
int64_t WholeSeconds(const CommandArgs& args, size_t index) {
    const std::string& word = args[index];
    const char* first = word.data() + (word.size() > 1 && word[0] == '+' ? 1 : 0);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(first, word.data() + word.size(), value);
    // `error` catches words without digits and values beyond 64 bits; the end check catches
    // trailing text, as in `12s`.
    if (error != std::errc() || end != word.data() + word.size() || word.empty())
        args.Fail("expected whole seconds, got " + word);
    return value;
}

// `clock real`, `clock UTC_SECONDS` (pins it there), `clock +S|-S` (moves it), `clock utc-offset S`.
void SetClock(Console&, const CommandArgs& args) {
    args.ExpectCount(1, 2);
    if (args.size() == 2) {
        if (args[0] != "utc-offset") args.Fail("expected utc-offset, got " + args[0]);
        const int64_t offset = WholeSeconds(args, 1);
        // The limit is 50400 seconds either way, which also means the cast to int loses nothing.
        if (offset < -14 * 3600 || offset > 14 * 3600)
            args.Fail("expected an offset within 14 hours, got " + args[1]);
        DeviceClock::SetLocalOffset(static_cast<int>(offset));
        return;
    }
    const std::string& value = args[0];
    if (value == "real") {
        DeviceClock::Reset();
        return;
    }
    const int64_t seconds = WholeSeconds(args, 0);
    // The sign in the text picks the mode, not the value: `clock 60` pins the clock at 60, `clock
    // +60` moves it by 60. A negative number is therefore always a shift.
    if (value[0] == '+' || value[0] == '-')
        DeviceClock::Shift(seconds);
    else
        DeviceClock::SetUtcNow(seconds);
}

void SetDevice(Console& console, const CommandArgs& args) {
    args.ExpectCount(2);
    Device& device = console.world().Service<Device>();
    // Choice gives the position of the matching word, so 0 means `memory`.
    if (args.Choice(0, {"memory", "model"}) == 0) {
        const int megabytes = args.Int(1, "megabytes");
        if (megabytes <= 0) args.Fail("expected a memory size above 0 MB, got " + args[1]);
        device.SetSystemMemorySize(megabytes);
    } else {
        if (args[1].empty()) args.Fail("expected a model name");
        device.SetDeviceModel(args[1]);
    }
}

// `online` is always reported as a local area network; the command has no word for another kind of
// connection.
void SetNetwork(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    console.world().Service<Device>().SetInternetReachability(
        args.Choice(0, {"online", "offline"}) == 0 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                   : NetworkReachability::NotReachable);
}

// Sets the pause state on Device directly; AppPauseTracker keeps its own last state and is not
// told.
void SetApp(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    console.world().Service<Device>().SetApplicationPaused(args.Choice(0, {"pause", "resume"}) == 0);
}

// `date` prints the device's date and time; `date shift SECONDS` moves its clock, as the phone's
// owner may (negative: back).
void PrintOrShiftDate(Console& console, const CommandArgs& args) {
    if (args.size() == 0) {
        console.Print("date = " + DeviceDate::ToText(DeviceDate::Now()));
        return;
    }
    args.ExpectCount(2);
    // Called only to reject any word but `shift`, so the result is dropped.
    args.Choice(0, {"shift"});
    DeviceDate::Shift(args.Number(1, "seconds"));
}

}  // namespace

void DeviceCommands::Register(Console& console) {
    console.RegisterCommand("device", SetDevice, "device memory MB | device model NAME");
    console.RegisterCommand("clock", SetClock,
                            "clock UTC_SECONDS | clock +S|-S | clock real | clock utc-offset S");
    console.RegisterCommand("net", SetNetwork, "net online|offline");
    console.RegisterCommand("app", SetApp, "app pause|resume");
    console.RegisterCommand("date", PrintOrShiftDate, "date | date shift SECONDS");
}

}  // namespace cd
