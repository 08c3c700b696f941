#pragma once

namespace cd {

// The built-in shapes a MeshFilter can show, sized as the engine's: a 1 m cube, a sphere 1 m
// across, a capsule and a cylinder 1 m across and 2 m tall (along Y), a 10 m plane facing up and a
// 1 m quad facing -Z. Custom takes the filter's own vertex and triangle lists.
enum class PrimitiveType { Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4, Quad = 5, Custom = 6 };

}  // namespace cd
