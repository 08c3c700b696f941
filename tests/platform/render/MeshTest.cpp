/*
 * Checks mesh data in three ways: the built-in primitive shapes, the messages Validate gives for
 * bad lists, and a custom mesh that goes from scene-file JSON through MeshFilter to what
 * MeshRenderer draws. The first two work on Mesh objects alone; the last needs a TestWorld, since
 * it looks objects up by name and reads the log. Winding runs through it all: a triangle a, b, c
 * faces the way cross(b - a, c - a) points.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMeshes.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    glm::vec3 size;
};

// Sized as the engine's shapes, and every triangle faces outwards: back-face culling would
// otherwise hide the outside and show the inside.
TEST(MeshTest, PrimitivesHaveTheEnginesSizesAndFaceOutwards) {
    for (const PrimitiveCase& c :
         {PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}}, PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
          PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}}, PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
          PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}}, PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}}}) {
        const auto mesh = PrimitiveMeshes::Get(c.type);
        ASSERT_TRUE(mesh);
        const int type = static_cast<int>(c.type);
        EXPECT_TRUE(mesh->Validate().empty()) << type << ": " << mesh->Validate();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh->boundsSize()[axis], c.size[axis], 1e-4f) << type;
        // Flat shapes need a fixed direction: their triangle centres lie in the same plane as the
        // bounds centre, so the dot product below would be 0. A zero vector marks the closed
        // shapes.
        const glm::vec3 facing = c.type == PrimitiveType::Plane  ? glm::vec3(0, 1, 0)
                                 : c.type == PrimitiveType::Quad ? glm::vec3(0, 0, -1)
                                                                 : glm::vec3(0);
        for (size_t i = 0; i < mesh->triangles.size(); i += 3) {
            const glm::vec3 a = mesh->vertices[static_cast<size_t>(mesh->triangles[i])];
            const glm::vec3 b = mesh->vertices[static_cast<size_t>(mesh->triangles[i + 1])];
            const glm::vec3 d = mesh->vertices[static_cast<size_t>(mesh->triangles[i + 2])];
            const glm::vec3 face = glm::cross(b - a, d - a);
            // For a closed shape, outwards is from the bounds centre to the triangle's centre; on
            // the cube's +X side that has x = 0.5, so a face normal along +X passes.
            const glm::vec3 out = facing != glm::vec3(0) ? facing : (a + b + d) / 3.0f - mesh->boundsCenter();
            ASSERT_GT(glm::dot(face, out), 0.0f)
                << "primitive " << type << " triangle " << i / 3 << " faces inwards";
        }
    }
    EXPECT_FALSE(PrimitiveMeshes::Get(PrimitiveType::Custom));
}

TEST(MeshTest, ValidateNamesWhatDoesNotFit) {
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh.triangles = {0, 1, 2};
    EXPECT_EQ(mesh.Validate(), "");
    mesh.triangles = {0, 1};
    EXPECT_NE(mesh.Validate().find("not a multiple of 3"), std::string::npos);
    // Three vertices allow indices 0 to 2, so 3 is the first one past the end.
    mesh.triangles = {0, 1, 3};
    EXPECT_NE(mesh.Validate().find("index 3"), std::string::npos);
    // The triangles are put right first, leaving one uv for three vertices as the sole mismatch.
    mesh.triangles = {0, 1, 2};
    mesh.uv = {{0, 0}};
    EXPECT_NE(mesh.Validate().find("uv"), std::string::npos);
}

TEST(MeshTest, ACustomMeshFromASceneFileDrawsWithItsOwnBounds) {
    test::TestWorld w;
    test::TempFolder folder;
    SceneFile::Build(folder.Write("scene.json", R"({ "objects": [
      { "name": "Ramp", "position": [10, 0, 0], "components": [
        { "type": "MeshFilter", "fields": { "primitive": "Custom",
            "vertices": [[-1, 0, 0], [1, 0, 0], [1, 1, 4], [-1, 1, 4]], "triangles": [0, 3, 2, 0, 2, 1] } },
        { "type": "MeshRenderer" } ] },
      { "name": "Broken", "components": [
        { "type": "MeshFilter", "fields": { "primitive": "Custom", "vertices": [[0, 0, 0]], "triangles": [0, 1, 2] } },
        { "type": "MeshRenderer" } ] } ] })"));
    const MeshRenderer& ramp = *GameObject::Find("Ramp")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ramp.mesh());
    EXPECT_EQ(ramp.mesh()->normals.size(), 4u) << "normals made when left out";
    // Triangle 0, 3, 2 has edges (0, 1, 4) and (2, 1, 4), whose cross product is (0, 8, -2);
    // scaled to length 1, its y is about 0.97.
    EXPECT_GT(ramp.mesh()->normals[0].y, 0.9f) << "the ramp's top faces up";
    const Renderer::WorldBox box = ramp.worldBox();
    // The vertices span y 0 to 1 and z 0 to 4, so the local centre (0, 0.5, 2) moves by the
    // object's x of 10.
    EXPECT_EQ(box.center, glm::vec3(10, 0.5f, 2));
    EXPECT_EQ(box.halfZ, glm::vec3(0, 0, 2));

    const MeshRenderer& broken = *GameObject::Find("Broken")->GetComponent<MeshRenderer>();
    EXPECT_EQ(broken.mesh(), nullptr);
    // Asked a second time so that the count below shows a failed mesh is not reported again on
    // each call.
    EXPECT_EQ(broken.mesh(), nullptr);
    int errors = 0;
    for (const auto& line : w.log->Lines())
        if (line.text.find("/Broken") != std::string::npos && line.text.find("index 1") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1) << "said once";
}

}  // namespace
}  // namespace cd
