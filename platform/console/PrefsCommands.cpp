/*
 * Lets a script read, write and wipe the PrefsStore of the current world, which is reached through
 * `World::Current()` and not through the console. Writes print nothing. A read asks for the key's
 * type first, because that decides which getter is used.
 */
#include "platform/console/PrefsCommands.h"

#include <cmath>
#include <limits>

#include "platform/console/Console.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// The key must exist, since the optional from TypeOf is dereferenced unchecked; Show tests it
// before calling.
std::string PrintValue(const PrefsStore& store, const std::string& key) {
    switch (*store.TypeOf(key)) {
        case PrefsStore::ValueType::Int:
            return std::to_string(store.GetInt(key));
        case PrefsStore::ValueType::Float:
            return Codec<float>::Print(store.GetFloat(key));
        case PrefsStore::ValueType::String:
            return store.GetString(key);
    }
    return {};
}

void Show(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    const PrefsStore& store = World::Current().Service<PrefsStore>();
    const std::string& key = args[0];
    // A missing key prints `absent` and is not an error; a stored string `absent` would look the
    // same.
    console.Print("prefs " + key + " = " + (store.TypeOf(key) ? PrintValue(store, key) : "absent"));
}

void SetInt(Console&, const CommandArgs& args) {
    args.ExpectCount(2);
    World::Current().Service<PrefsStore>().SetInt(args[0], args.Int(1, "an integer value"));
}

void SetFloat(Console&, const CommandArgs& args) {
    args.ExpectCount(2);
    const double value = args.Number(1, "a float value");
    // Checked while still a double, before narrowing: 1e39 is above the float limit of about
    // 3.4e38 and is refused.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        args.Fail("the value " + args[1] + " does not fit a float");
    World::Current().Service<PrefsStore>().SetFloat(args[0], static_cast<float>(value));
}

void SetString(Console&, const CommandArgs& args) {
    args.ExpectCount(2);
    World::Current().Service<PrefsStore>().SetString(args[0], args[1]);
}

void Clear(Console&, const CommandArgs& args) {
    // Refusing arguments keeps `prefs-clear KEY` from wiping the whole store when one key was
    // meant.
    args.ExpectCount(0);
    World::Current().Service<PrefsStore>().DeleteAll();
}

}  // namespace

void PrefsCommands::Register(Console& console) {
    console.RegisterCommand("prefs", Show, "prefs KEY");
    console.RegisterCommand("prefs-set-int", SetInt, "prefs-set-int KEY VALUE");
    console.RegisterCommand("prefs-set-float", SetFloat, "prefs-set-float KEY VALUE");
    console.RegisterCommand("prefs-set-string", SetString, "prefs-set-string KEY VALUE");
    console.RegisterCommand("prefs-clear", Clear, "prefs-clear");
}

}  // namespace cd
