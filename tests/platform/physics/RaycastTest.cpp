/*
 * Casts rays into small scenes and checks the hit's distance, point, normal, collider and body
 * against values worked out by hand. The fixture makes a world and a ground whose top is at y = 0,
 * `Place` adds static colliders above it, and queries write into the shared `hit`, which the
 * checks after them read. Layer masks and collider shapes run as tables on that fixture, the rest
 * as single tests. A collider built while inactive is queried as soon as it is activated, but
 * tests that alter a live collider's size, mesh, trigger flag or position run frames first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace cd {
namespace {

// The matching mask is 1 << 8 = 256. It must differ from layer 2, which the default mask leaves
// out, or queries that pass no mask would not find the ground.
constexpr int kGroundLayer = 8;

class RaycastTest : public ::testing::Test {
  protected:
    // MakeGround needs a world to put the ground in, and `w` is there by now because members are
    // initialised in the order they are declared. Keep `w` above `ground`.
    RaycastTest() : ground(test::MakeGround()) { ground.SetLayer(kGroundLayer); }

    // A static collider of type C at `position`, built before it wakes as a scene file builds it.
    template <class C>
    C& Place(const char* name, const glm::vec3& position, bool trigger = false) {
        // The trigger flag is set while the object is inactive, so the collider is already a
        // trigger or a solid when it wakes, and a test can cast a ray without running a frame
        // first.
        GameObject& object = GameObject::Create(name);
        object.SetActive(false);
        object.transform().SetPosition(position);
        C& collider = object.AddComponent<C>();
        collider.isTrigger = trigger;
        object.SetActive(true);
        return collider;
    }

    test::TestWorld w;
    GameObject& ground;
    // Holds the result of the latest query, so a test asserts that the query hit before it reads
    // these fields.
    RaycastHit hit;
};

TEST_F(RaycastTest, FindsTheGroundAtItsDistanceAndMissesBeyond) {
    // The ground is exactly 10 below the start, so a limit of 10.01 just reaches it and the 9.99
    // further down just falls short.
    ASSERT_TRUE(Physics::Raycast({3, 10, 4}, {0, -1, 0}, 10.01f, Physics::kAllLayers, hit));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider.get(), ground.GetComponent<BoxCollider>().get());
    EXPECT_EQ(&hit.transform(), &ground.transform());
    EXPECT_FALSE(Physics::Raycast({3, 10, 4}, {0, -1, 0}, 9.99f));
    // The direction need not be unit length; a slanted ray goes further.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -2, 2}, Physics::kInfinity, Physics::kAllLayers, hit));
    // The unit direction drops 1/sqrt(2) a metre, so falling 10 takes about 14.14. A distance
    // counted in lengths of the given direction, which drops 2 each, would come out as 5.
    EXPECT_NEAR(hit.distance, 10.0f * std::sqrt(2.0f), 1e-3f);
    // A zero vector has no direction to normalise and must count as a plain miss, not as a hit at
    // distance 0 or NaN.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 1, 0}));
}

struct MaskCase {
    const char* name;
    int groundLayer;
    int mask;
    bool hits;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the struct's raw bytes.
void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that RaycastTest already has.
class RaycastMaskTable : public RaycastTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTable, OnlyLayersInTheMaskAreHit) {
    const MaskCase& c = GetParam();
    // No frame runs between this change and the query, so a new layer has to count at once.
    ground.SetLayer(c.groundLayer);
    EXPECT_EQ(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, c.mask), c.hits);
}

// Bit n of the mask stands for layer n. Layer 31 is the sign bit, so its mask is a negative int
// and would be lost by a check such as mask > 0. The two Default rows pin the default mask from
// both sides: layer 2 is skipped and layer 8 is hit.
INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMaskTable,
    ::testing::Values(MaskCase{"AllLayers", kGroundLayer, Physics::kAllLayers, true},
                      MaskCase{"ItsOwnLayer", kGroundLayer, 1 << kGroundLayer, true},
                      MaskCase{"OtherLayers", kGroundLayer, ~(1 << kGroundLayer), false},
                      MaskCase{"NoLayers", kGroundLayer, 0, false}, MaskCase{"Layer31", 31, 1 << 31, true},
                      MaskCase{"DefaultSkipsIgnoreRaycast", 2, Physics::kDefaultRaycastLayers, false},
                      MaskCase{"DefaultHitsTheRest", kGroundLayer, Physics::kDefaultRaycastLayers, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, TriggersAreHitUnlessTheQueryOrTheSettingSaysOtherwise) {
    auto& zone = Place<BoxCollider>("Zone", {0, 5, 0}, true);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &zone);
    // The default box is a 1 m cube, so its top is at 5.5 and the ray travels 10 - 5.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), ground.GetComponent<BoxCollider>().get());

    // The setting only decides for queries that leave the trigger argument out. The last query
    // passes Collide and finds the zone again although the setting is off.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), ground.GetComponent<BoxCollider>().get());
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider.get(), &zone);
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
    // Ball, zone and pill are created from the lowest to the highest, the reverse of the order the
    // ray meets them, so results in creation order would fail the checks.
    auto& ball = Place<SphereCollider>("Ball", {0, 2, 0});
    auto& zone = Place<BoxCollider>("Zone", {0, 5, 0}, true);
    auto& pill = Place<CapsuleCollider>("Pill", {0, 8, 0});
    const auto hits = Physics::RaycastAll({0, 20, 0}, {0, -1, 0}, 30, Physics::kAllLayers);
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].collider.get(), &pill);
    // The top of the pill is at 8 + 1 = 9, hence 20 - 9 = 11. The ball below has a radius of 0.5,
    // so its top is at 2.5 and its distance 17.5.
    EXPECT_NEAR(hits[0].distance, 11.0f, 1e-3f) << "a capsule is 2 high along y";
    EXPECT_EQ(hits[1].collider.get(), &zone);
    EXPECT_EQ(hits[2].collider.get(), &ball);
    EXPECT_NEAR(hits[2].distance, 17.5f, 1e-3f);
    EXPECT_EQ(hits[3].collider.get(), ground.GetComponent<BoxCollider>().get());
    // Ignoring triggers drops just the zone and leaves pill, ball and ground.
    EXPECT_EQ(
        Physics::RaycastAll({0, 20, 0}, {0, -1, 0}, 30, Physics::kAllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        3u);
}

struct ShapeCase {
    const char* name;
    // Adds the collider, sets its fields and returns it, so the test can compare it with the one
    // the ray reports. It runs while the object is inactive.
    std::function<Collider&(GameObject&)> make;  // on an object at (0, 2, 0)
    glm::vec3 eulerAngles;
    glm::vec3 from;
    glm::vec3 direction;
    float distance;
    glm::vec3 normal;
};
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class RaycastShapeTable : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapeTable, HitsAreExactOnEveryShape) {
    const ShapeCase& c = GetParam();
    GameObject& object = GameObject::Create(c.name);
    object.SetActive(false);
    object.transform().SetPosition({0, 2, 0});
    object.transform().SetEulerAngles(c.eulerAngles);
    Collider& collider = c.make(object);
    object.SetActive(true);
    ASSERT_TRUE(Physics::Raycast(c.from, c.direction, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &collider);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The length of the difference is near 0 only if all three components agree, so one check
    // covers the whole normal. The point is compared in the same way below.
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.0f, 1e-4f);
    // The expected point is the start plus the unit direction times the expected distance, which
    // ties the reported point to the reported distance.
    EXPECT_NEAR(glm::length(hit.point - (c.from + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-4f);
}

// About 0.7071, the sine and cosine of 45 degrees, and so both non-zero parts of the turned box's
// normal.
const float kHalfRoot2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(Shapes, RaycastShapeTable,
                         ::testing::Values(
                             // A 2 m cube turned 45 degrees; at z = 0.3 the ray meets the face whose plane is
                             // x/sqrt2 + z/sqrt2 = 1.
                             ShapeCase{"TurnedBox",
                                       [](GameObject& o) -> Collider& {
                                           // The plane gives x + z = 1 / 0.7071 = 1.4142. At z =
                                           // 0.3 that is x = 1.1142, so a ray from x = 10 travels
                                           // 8.8858.
                                           auto& box = o.AddComponent<BoxCollider>();
                                           box.size = {2, 2, 2};
                                           return box;
                                       },
                                       {0, 45, 0},
                                       {10, 2, 0.3f},
                                       {-1, 0, 0},
                                       10.0f - (1.0f / kHalfRoot2 - 0.3f),
                                       {kHalfRoot2, 0, kHalfRoot2}},
                             ShapeCase{"SphereOffCentre",
                                       [](GameObject& o) -> Collider& {
                                           // At x = 0.6 a unit sphere is sqrt(1 - 0.36) = 0.8
                                           // above its centre. The hit is at y = 2.8, which is 7.2
                                           // below the start, and the normal is the offset from
                                           // the centre, (0.6, 0.8, 0).
                                           auto& sphere = o.AddComponent<SphereCollider>();
                                           sphere.radius = 1.0f;
                                           return sphere;
                                       },
                                       {0, 0, 0},
                                       {0.6f, 10, 0},
                                       {0, -1, 0},
                                       7.2f,
                                       {0.6f, 0.8f, 0}},
                             ShapeCase{"CapsuleSide",
                                       [](GameObject& o) -> Collider& {
                                           // Direction 0 lays the capsule along x. With the
                                           // default radius of 0.5 its straight part reaches 1.5 -
                                           // 0.5 = 1 each way, so x = 0.5 meets the cylinder. At z
                                           // = 0.3 the surface is 0.4 above the axis, at y = 2.4.
                                           auto& capsule = o.AddComponent<CapsuleCollider>();
                                           capsule.direction = 0;
                                           capsule.height = 3.0f;
                                           return capsule;
                                       },
                                       {0, 0, 0},
                                       {0.5f, 10, 0.3f},
                                       {0, -1, 0},
                                       7.6f,
                                       {0, 0.8f, 0.6f}},
                             ShapeCase{"CapsuleEnd",
                                       [](GameObject& o) -> Collider& {
                                           // Here x = 1.3 is beyond the straight part, so the ray
                                           // meets the round cap centred on x = 1. It is 0.3 off
                                           // that centre and 0.4 above it, and dividing by the
                                           // radius 0.5 gives the normal (0.6, 0.8, 0).
                                           auto& capsule = o.AddComponent<CapsuleCollider>();
                                           capsule.direction = 0;
                                           capsule.height = 3.0f;
                                           return capsule;
                                       },
                                       {0, 0, 0},
                                       {1.3f, 10, 0},
                                       {0, -1, 0},
                                       7.6f,
                                       {0.6f, 0.8f, 0}},
                             ShapeCase{"CapsuleTurnedUpright",
                                       [](GameObject& o) -> Collider& {
                                           // Turning 90 degrees about z stands the capsule up. Its
                                           // half height of 1.5 puts the top at 3.5, so the ray
                                           // travels 6.5; a collider that ignored the rotation
                                           // would be hit at 7.5.
                                           auto& capsule = o.AddComponent<CapsuleCollider>();
                                           capsule.direction = 0;
                                           capsule.height = 3.0f;
                                           return capsule;
                                       },
                                       {0, 0, 90},
                                       {0, 10, 0},
                                       {0, -1, 0},
                                       6.5f,
                                       {0, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, ARayFromInsideAColliderPassesOutOfIt) {
    auto& box = Place<BoxCollider>("Car", {0, 2, 0});
    // The ray starts at the box's centre, so the box is passed over and the ground is hit 2 below.
    // The second ray starts above the box and shows that it can be hit from outside.
    ASSERT_TRUE(Physics::Raycast({0, 2, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), ground.GetComponent<BoxCollider>().get());
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &box);
}

TEST_F(RaycastTest, ABodysPartsAreHitAsTheirOwnColliders) {
    GameObject& car = GameObject::Create("Car");
    car.transform().SetPosition({0, 3, 0});
    car.AddComponent<BoxCollider>().size = {2, 1, 4};
    GameObject& roof = GameObject::Create("Roof");
    roof.SetLayer(9);
    roof.transform().SetParent(&car.transform());
    roof.transform().SetLocalPosition({0, 1, 0});
    auto& roofBox = roof.AddComponent<BoxCollider>();
    // The body is added after both colliders are live and no frame runs before the query, so it
    // has to take over the box on its own object and the one on the child at once.
    Rigidbody& body = car.AddComponent<Rigidbody>();
    body.useGravity = false;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &roofBox);
    // The roof's centre is at 3 + 1 = 4 and its top at 4.5. With layer 9 masked out, the ray goes
    // on to the car's own box, whose top is at 3.5.
    EXPECT_NEAR(hit.distance, 10.0f - 4.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody().get(), &body);
    EXPECT_EQ(&hit.transform(), &car.transform()) << "the body's transform";
    // The part's own layer counts, not the body's.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, ~(1 << 9), hit));
    EXPECT_EQ(hit.collider.get(), car.GetComponent<BoxCollider>().get());
    EXPECT_NEAR(hit.distance, 10.0f - 3.5f, 1e-3f);
}

TEST_F(RaycastTest, MeshCollidersAreHitFromTheirFrontFaces) {
    // A 10 x 10 road quad at y = 1, wound to face up.
    auto& road = Place<MeshCollider>("Road", {0, 0, 0});
    // The cross product of each triangle's first two edges points up: for the first, (0, 0, 10) x
    // (10, 0, 10) = (0, 100, 0). Reversing the index order would turn the faces down and the first
    // ray would pass through.
    road.SetMesh({{-5, 1, -5}, {-5, 1, 5}, {5, 1, 5}, {5, 1, -5}}, {0, 1, 2, 0, 2, 3});
    w.Frames(2);
    ASSERT_TRUE(Physics::Raycast({1, 10, 1}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), &road);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    // This ray starts between ground and road and meets only the road's back face, so nothing is
    // hit.
    EXPECT_FALSE(Physics::Raycast({1, 0.5f, 1}, {0, 1, 0}, 20, Physics::kAllLayers, hit)) << "from below";
}

TEST_F(RaycastTest, ABadMeshIsLeftOutWithAMessage) {
    auto& road = Place<MeshCollider>("Road", {0, 0, 0});
    road.SetMesh({{-5, 1, -5}, {-5, 1, 5}, {5, 1, 5}}, {0, 1, 3});
    w.Frames(2);
    // Three vertices allow indices 0 to 2. The message gives the position of the bad entry in the
    // index list, its value and the object's path.
    EXPECT_TRUE(w.log->Contains("MeshCollider on '/Road' index 2 is 3, outside the 3 vertices"));
    ASSERT_TRUE(Physics::Raycast({1, 10, -1}, {0, -1, 0}, 20, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.get(), ground.GetComponent<BoxCollider>().get());
}

TEST_F(RaycastTest, FieldsChangedAtRunTimeApplyFromTheNextStep) {
    auto& box = Place<BoxCollider>("Crate", {0, 2, 0});
    // The collider is already awake, so these plain field writes only reach the physics side when
    // the frames below run.
    box.size = {1, 3, 1};
    box.isTrigger = true;
    w.Frames(2);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider.get(), &box);
    // A height of 3 centred on y = 2 puts the top at 3.5, so the distance is 6.5. With the old
    // height of 1 it would be 7.5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), ground.GetComponent<BoxCollider>().get()) << "a trigger now";
    box.transform().SetPosition({0, 1, 0});
    w.Frames(2);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    // Centred on y = 1 the top is at 2.5, so the distance is 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f) << "a static collider follows its Transform";
}

}  // namespace
}  // namespace cd
