#pragma once

namespace cd {

// Which shadows a light casts, with the engine's names; quality settings may lower them.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

}  // namespace cd
