/*
 * Builds small worlds for nav mesh tests out of game objects that each carry one source. Box does
 * the real work, while Ground and TriangleGround call it and adjust what it makes. Sources must be
 * laid out before Bake, which hands the builder nothing but settings, so the geometry reaches it
 * through the world.
 */
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd::test {

// A test world with helpers that lay out nav mesh sources.
struct NavTestScene : TestWorld {
    NavMeshSource& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                       int area = NavMesh::kWalkable, float heading = 0.0f) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        object.transform().SetEulerAngles(glm::vec3(0.0f, heading, 0.0f));
        auto& source = object.AddComponent<NavMeshSource>();
        source.size = size;
        source.area = area;
        return source;
    }
    // A flat 0.1 m slab whose top is at height 0.
    NavMeshSource& Ground(const glm::vec3& center = glm::vec3(0.0f), float width = 20.0f,
                          float depth = 20.0f) {
        // Half the 0.1 thickness is 0.05, so a centre at y 0 gives a slab from -0.1 to 0.
        return Box("Ground", center + glm::vec3(0.0f, -0.05f, 0.0f), glm::vec3(width, 0.1f, depth));
    }
    // The same floor as two triangles at height 0.
    NavMeshSource& TriangleGround(float width = 20.0f) {
        NavMeshSource& source = Box("Floor", glm::vec3(0.0f), glm::vec3(0.0f));
        const float h = width * 0.5f;
        source.shape = NavMeshSourceShape::Mesh;
        source.vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
        // Both triangles wind so that their normals point up: for 0, 1, 2 the edges run +z then
        // +x, which gives +y.
        source.indices = {0, 1, 2, 0, 2, 3};
        return source;
    }
    bool Bake(const NavMeshBuildSettings& settings = {}) { return NavMeshBuilder::Build(settings); }
};

}  // namespace cd::test
