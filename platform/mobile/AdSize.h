#pragma once

namespace cd {

// Banner sizes: the standard 320×50 banner and the 300×250 medium rectangle.
enum class AdSize { Banner, MediumRectangle };

}  // namespace cd
