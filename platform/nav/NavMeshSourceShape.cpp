#include "platform/nav/NavMeshSourceShape.h"

#include "platform/runtime/EnumNames.h"

namespace cd {

namespace {

// Scene files and the console give the shape by name.
[[maybe_unused]] const bool shapeNames = [] {
    EnumNames<NavMeshSourceShape>::Register(
        {{"Box", NavMeshSourceShape::Box}, {"Mesh", NavMeshSourceShape::Mesh}});
    return true;
}();

}  // namespace

}  // namespace cd
