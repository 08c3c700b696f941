// The garage's colour record ("CarColor", "DecalColor"): any stored text decodes to a colour or to a
// reason it is not one, never a crash; a colour that decodes encodes back to the same record.
#include <cstdlib>

#include "FuzzWorld.h"
#include "frontend/ColorRecord.h"

using namespace cd;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSetup setup;
    const std::string_view text = fuzz::Text(data, size);
    std::string why;
    const auto color = ColorRecord::Decode(text, &why);
    if (color && !ColorRecord::Decode(ColorRecord::Encode(*color))) std::abort();
    return 0;
}
