#pragma once

namespace cd {

// How texture coordinates outside 0..1 read, with the engine's names.
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

}  // namespace cd
