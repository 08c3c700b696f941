/*
 * Loads a small street from JSON and checks it in two stages: first that the fields arrive in the
 * components, then that the physics world acts on them. WriteScene puts the text in a temporary
 * file because the scene is built from a path. The loaded values are read before any time passes,
 * and the raycasts come after the crate has had time to land.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/SceneFile.h"
#include "support/TestWorld.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace cd {
namespace {

// A street as a scene file gives it: a road mesh, a crate that falls onto it, a pick-up zone.
constexpr const char* kStreet = R"({
  "objects": [
    { "name": "Road", "layer": 8,
      "components": [ { "type": "MeshCollider", "fields": {
          "vertices": [[-20, 0, -20], [-20, 0, 20], [20, 0, 20], [20, 0, -20]],
          "indices": [0, 1, 2, 0, 2, 3] } } ] },
    { "name": "Crate", "position": [0, 3, 0],
      "components": [
        { "type": "BoxCollider", "fields": { "center": [0, 0.5, 0], "size": [1, 1, 1] } },
        { "type": "Rigidbody", "fields": { "mass": 5, "drag": 0.5, "angularDrag": 0.1,
                                           "constraints": "FreezeRotation" } } ] },
    { "name": "Post", "position": [5, 0, 0],
      "components": [ { "type": "CapsuleCollider", "fields": { "radius": 0.2, "height": 3, "direction": 1,
                                                                "center": [0, 1.5, 0] } } ] },
    { "name": "Pickup", "position": [-5, 1, 0],
      "components": [ { "type": "SphereCollider", "fields": { "isTrigger": true, "radius": 1 } },
                      { "type": "Rigidbody", "fields": { "isKinematic": true, "useGravity": false } } ] }
  ]
})";

// Replaces any file of the same name, so tests that could run at once need different names. The
// stream is closed before the path is returned, so the caller can read the whole text.
std::filesystem::path WriteScene(const char* name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path) << text;
    return path;
}

TEST(PhysicsSceneFileTest, ComponentsLoadWithTheirFieldsAndSimulate) {
    test::TestWorld w;
    SceneFile::Build(WriteScene("citydrive_physics_street.json", kStreet));
    Rigidbody& crate = *GameObject::Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_EQ(crate.mass, 5.0f);
    EXPECT_EQ(crate.drag, 0.5f);
    EXPECT_EQ(crate.angularDrag, 0.1f);
    EXPECT_EQ(crate.constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(GameObject::Find("Pickup")->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_TRUE(GameObject::Find("Pickup")->GetComponent<SphereCollider>()->isTrigger);

    w.Seconds(3.0);
    // The collider's centre is 0.5 above the object's origin and its height is 1, so the origin
    // lies on the underside and rests at 0, not 0.5. The frozen rotation keeps the crate upright.
    EXPECT_NEAR(crate.transform().position().y, 0.0f, 0.03f) << "landed on the road mesh";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    // The capsule is 3 high around y 1.5, so it spans 0 to 3 and a ray from 10 meets it after 7.
    EXPECT_NEAR(hit.distance, 7.0f, 1e-3f) << "the post's top";
    ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, {0, -1, 0}, 20, 1 << 8, hit));
    // The pick-up sphere reaches up to y 2 in the ray's path. The mask admits only layer 8, so the
    // ray goes on to the road at 0.
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f) << "the road, on its layer";
}

}  // namespace
}  // namespace cd
