/*
 * Merges a handful of cubes with StaticBatcher and compares the result with where the cubes stood.
 * The cubes hang under one root that carries the batcher, and Combine replaces the eligible ones
 * with merged meshes found again among the root's children. Counts and enabled flags are checked
 * first, then the bounds and the facing of the triangles in the largest batch.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatcher.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

// Parenting with false leaves the local values alone, so at and scale are relative to the parent.
// The material is shared by pointer, which lets parts be recognised as having the same one.
MeshRenderer& Cube(GameObject& parent, const glm::vec3& at, const glm::vec3& scale,
                   std::shared_ptr<Material> material) {
    GameObject& object = GameObject::Create("Cube");
    object.transform().SetParent(&parent.transform(), false);
    object.transform().SetLocalPosition(at);
    object.transform().SetLocalScale(scale);
    object.AddComponent<MeshFilter>();
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
}

// Parts of one material in one square merge into one mesh in the same place; other squares,
// see-through materials and switched-off renderers keep to themselves.
TEST(StaticBatcherTest, MergesPartsByMaterialAndSquareWhereTheyStood) {
    test::TestWorld w;
    auto stone = std::make_shared<Material>();
    stone->name = "Stone";
    auto glass = std::make_shared<Material>();
    glass->name = "Glass";
    glass->color.a = 0.4f;
    GameObject& root = GameObject::Create("Scenery");
    // The three near cubes stand at world x 126, 130 and 120 and the fourth at 205. That gap is
    // wider than a 50-unit square, so the fourth cannot share theirs.
    root.transform().SetPosition({125, 0, 0});
    auto& batcher = root.AddComponent<StaticBatcher>();
    batcher.cellSize = 50.0f;
    MeshRenderer* parts[] = {&Cube(root, {1, 0, 1}, {2, 2, 2}, stone),
                             &Cube(root, {5, 3, 5}, {1, 1, 1}, stone),
                             &Cube(root, {-5, 0, 5}, {-1, 1, 1}, stone),  // mirrored, same square
                             &Cube(root, {80, 0, 0}, {1, 1, 1}, stone)};  // the next square east
    MeshRenderer& window = Cube(root, {2, 0, 2}, {1, 1, 1}, glass);
    MeshRenderer& off = Cube(root, {3, 0, 3}, {1, 1, 1}, stone);
    // Switched off before Combine, this cube must not reappear as part of a merged mesh, though
    // its material and place would fit.
    off.SetEnabled(false);

    batcher.Combine();
    // A second pass must not merge the merged meshes again or change the counts.
    batcher.Combine();  // once only
    // The lone cube in the far square makes a batch of its own, so the four parts give two
    // batches.
    EXPECT_EQ(batcher.batchCount(), 2);
    EXPECT_EQ(batcher.mergedCount(), 4);
    // The merged parts are switched off, or each would be drawn twice in the same place.
    for (MeshRenderer* part : parts) EXPECT_FALSE(part->enabled());
    EXPECT_TRUE(window.enabled());
    EXPECT_FALSE(off.enabled());

    // The square with three cubes: world x from 125 - 5.5 to 125 + 5.5, y from -1 to 3.5.
    Ref<GameObject> batch;
    // The originals are disabled by now, so an enabled stone renderer is a batch. Each cube has 12
    // triangles, or 36 indices, so 108 picks the three-cube batch over the single one.
    for (const Ref<MeshRenderer>& renderer : root.GetComponentsInChildren<MeshRenderer>())
        if (renderer->enabled() && renderer->sharedMaterial == stone &&
            renderer->mesh()->triangles.size() == 3 * 36)
            batch = Ref<GameObject>(renderer->gameObject());
    ASSERT_TRUE(batch) << "one mesh of three cubes' triangles";
    const Mesh& merged = *batch->GetComponent<MeshRenderer>()->mesh();
    // Taken to world space through the batch's own transform, so the check holds wherever the
    // batch puts its origin.
    const glm::vec3 centre =
        glm::vec3(batch->transform().localToWorldMatrix() * glm::vec4(merged.boundsCenter(), 1));
    EXPECT_NEAR(centre.x, 125.0f, 1e-3f);
    EXPECT_NEAR(merged.boundsSize().x, 11.0f, 1e-3f);
    EXPECT_NEAR(merged.boundsSize().y, 4.5f, 1e-3f);
    // Every triangle still faces out of its cube: the mirrored one was turned back.
    for (size_t t = 0; t < merged.triangles.size(); t += 3) {
        const glm::vec3 a = merged.vertices[merged.triangles[t]],
                        b = merged.vertices[merged.triangles[t + 1]],
                        c = merged.vertices[merged.triangles[t + 2]];
        // The cross product gives the side the winding faces. A scale of -1 on one axis reverses
        // the winding, so without swapping two indices the mirrored cube's triangles would point
        // against their normals and be culled from outside.
        const glm::vec3 facing = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(facing, merged.normals[merged.triangles[t]]), 0.0f) << "triangle " << t / 3;
    }
}

}  // namespace
}  // namespace cd
