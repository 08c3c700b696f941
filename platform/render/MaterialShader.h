#pragma once

namespace cd {

// How a material is lit: Standard takes the sun, the sky's ambient light and shadows; Unlit shows
// its colour (and texture) as it is. Both take the fog.
enum class MaterialShader { Standard = 0, Unlit = 1 };

}  // namespace cd
