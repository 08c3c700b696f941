#pragma once

namespace cd {

// How shadows are drawn at a quality level: none, a soft dark blob under each caster, or the
// sun's shadow map with one sample (hard) or a filtered few (soft).
enum class ShadowQuality { None = 0, Blob = 1, Hard = 2, Soft = 3 };

}  // namespace cd
