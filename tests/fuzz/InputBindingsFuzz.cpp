// input.json: a file the game cannot use leaves the defaults in place; one it can use reads back
// the same after being written out again.
#include <cstdlib>

#include "FuzzWorld.h"
#include "platform/input/InputBindings.h"

using namespace cd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSetup setup;
    const auto file = setup.WriteFile(InputBindings::kFileName, data, size);
    const InputBindings bindings = InputBindings::LoadOrCreate(file);
    const nlohmann::json written = bindings.ToJson();
    if (InputBindings::FromJson(written).ToJson() != written) std::abort();
    return 0;
}
