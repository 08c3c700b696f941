// services.json: any text gives a configuration (the defaults where it is wrong), never a crash.
#include "FuzzWorld.h"
#include "platform/mobile/ServicesConfig.h"

using namespace cd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSetup setup;
    ServicesConfig::Parse(fuzz::Text(data, size), "services.json");
    return 0;
}
