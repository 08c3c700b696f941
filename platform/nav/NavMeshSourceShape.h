#pragma once

namespace cd {

// What a NavMeshSource hands to the bake: a solid box, or the triangles in its fields.
enum class NavMeshSourceShape { Box = 0, Mesh = 1 };

}  // namespace cd
