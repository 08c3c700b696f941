#pragma once

namespace cd {

// How a material's emission takes part in global lighting, with the engine's names and numbers.
// The renderer draws emission from the "_EMISSION" keyword and "_EmissionColor"; these flags are
// kept for the game's own checks.
enum class MaterialGlobalIlluminationFlags {
    None = 0,
    RealtimeEmissive = 1,
    BakedEmissive = 2,
    AnyEmissive = 3,
    EmissiveIsBlack = 4,
};

}  // namespace cd
