/*
 * Drops jointed figures onto the ground and checks that RagDoll takes them over from their
 * Animator, lets physics carry them and hands them back. MakeFigure builds the node tree whose
 * names RagDoll looks for, and Walk supplies a looping clip so that a fall can begin in mid-swing.
 * The world and the ground are made first, then the figure and its components; after Activate the
 * tests step time and read the bodies. One test also calls Restore and lets the figure fall a
 * second time, and another breaks part paths and reads the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/RagDoll.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace cd {
namespace {

// The position is relative to the parent, so the offsets in MakeFigure add up down the tree.
GameObject& Node(const char* name, Transform& parent, const glm::vec3& at) {
    GameObject& node = GameObject::Create(name);
    node.transform().SetParent(&parent, false);
    node.transform().SetLocalPosition(at);
    return node;
}

// A 1.9 m figure from nodes alone, feet on the ground at the origin: hips at 1 m, the neck at
// 1.6 m, arms hanging from the shoulders, legs from the hips.
GameObject& MakeFigure(const glm::vec3& at) {
    // The names and nesting, such as Torso/UpperArmL/LowerArmL, must agree with the part paths
    // RagDoll has by default, since most of these figures set none. Down a leg, 1.0 - 0.05 - 0.45
    // puts the knee at 0.5 m and another 0.4 puts the Foot node at 0.1 m above the root.
    GameObject& root = GameObject::Create("Figure");
    root.transform().SetPosition(at);
    Transform& torso = Node("Torso", root.transform(), {0, 1.0f, 0}).transform();
    Node("Head", torso, {0, 0.6f, 0});
    for (float side : {-1.0f, 1.0f}) {
        const char* s = side < 0 ? "L" : "R";
        Transform& arm =
            Node((std::string("UpperArm") + s).c_str(), torso, {0.25f * side, 0.55f, 0}).transform();
        Transform& forearm = Node((std::string("LowerArm") + s).c_str(), arm, {0, -0.3f, 0}).transform();
        Node((std::string("Hand") + s).c_str(), forearm, {0, -0.28f, 0});
        Transform& leg =
            Node((std::string("UpperLeg") + s).c_str(), torso, {0.12f * side, -0.05f, 0}).transform();
        Transform& shin = Node((std::string("LowerLeg") + s).c_str(), leg, {0, -0.45f, 0}).transform();
        Node((std::string("Foot") + s).c_str(), shin, {0, -0.4f, 0});
    }
    return root;
}

// Swings the left leg back and forth, so the fall starts from a pose that is not the rest pose.
std::shared_ptr<AnimatorController> Walk() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Walk";
    clip->length = 1.0f;
    clip->loop = true;
    AnimationChannel swing;
    swing.nodePath = "Torso/UpperLegL";
    swing.property = AnimationChannel::Property::Rotation;
    swing.times = {0, 0.5f, 1};
    // The last key equals the first, so the loop closes without a jump. The leg swings 0.4 rad to
    // either side of its rest.
    swing.rotations = {glm::angleAxis(0.4f, glm::vec3(1, 0, 0)), glm::angleAxis(-0.4f, glm::vec3(1, 0, 0)),
                       glm::angleAxis(0.4f, glm::vec3(1, 0, 0))};
    clip->channels.push_back(swing);
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState walk;
    walk.name = "Walk";
    walk.motion = clip;
    controller->states.push_back(walk);
    return controller;
}

// Needed beside the height check, because a NaN would slip through it: std::min(lowest, NaN)
// compares false and returns lowest.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct FallCase {
    const char* what;
    glm::vec3 push;
};

TEST(RagDollTest, AFigureFallsSettlesAndStaysAboveTheGround) {
    for (const FallCase& c :
         {FallCase{"dropped where it stands", {0, 0, 0}}, FallCase{"hit from the side", {6, 2, 1}}}) {
        SCOPED_TRACE(c.what);
        test::TestWorld w;
        test::MakeGround();
        GameObject& figure = MakeFigure({0, 0, 0});
        figure.AddComponent<CapsuleCollider>().center = {0, 0.95f, 0};  // the character's own capsule
        Animator& animator = figure.AddComponent<Animator>();
        animator.controller = Walk();
        RagDoll& doll = figure.AddComponent<RagDoll>();
        w.Frames(20);
        // The animator and the character's own capsule must be off from here on, or they would
        // work against the bodies of the parts.
        doll.Activate(c.push);
        EXPECT_TRUE(doll.isActive());
        EXPECT_FALSE(animator.enabled());
        EXPECT_FALSE(figure.GetComponent<CapsuleCollider>()->enabled());
        // Ten is the torso, the head and two segments for each of four limbs; with hands and feet
        // it would be fourteen.
        ASSERT_EQ(doll.bodies().size(), 10u);

        float lowest = 10.0f;
        // Looks at the bodies after each of the 360 frames, so a short dip or a burst in mid-fall
        // is caught as well as a bad final pose.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            w.Frames(1);
            for (const auto& body : doll.bodies()) {
                const glm::vec3 p = body->transform().position();
                ASSERT_TRUE(Finite(p)) << body->gameObject().name() << " at frame " << frame;
                lowest = std::min(lowest, p.y);
            }
        }
        EXPECT_GT(lowest, -0.02f) << "no joint sinks into the ground";
        const Transform& torso = *figure.transform().Find("Torso");
        // The torso node starts at 1.0 m, so less than half of that means the figure did not stay
        // upright.
        EXPECT_LT(torso.position().y, 0.5f) << "it lies down";
        int joints = 0;
        for (const auto& body : doll.bodies()) {
            SCOPED_TRACE(body->gameObject().name());
            // One body has no joint, as the others hang on it directly or through each other: ten
            // bodies, nine joints.
            if (auto joint = body->GetComponent<Joint>()) {
                ++joints;
                EXPECT_TRUE(joint->connected());
            }
            EXPECT_LT(glm::length(body->velocity()), 0.1f);
            EXPECT_LT(glm::length(body->angularVelocity()), 0.3f);
        }
        EXPECT_EQ(joints, 9);
        // The limbs stay joined: each forearm starts where its upper arm ends.
        for (const char* side : {"L", "R"}) {
            const Transform& arm = *figure.transform().Find(std::string("Torso/UpperArm") + side);
            const Transform& forearm = *arm.Find(std::string("LowerArm") + side);
            // The point 0.3 below the shoulder is the elbow offset from MakeFigure, here carried
            // along by the fallen upper arm. A gap of more than 5 cm means the joint has pulled
            // apart.
            EXPECT_NEAR(glm::length(forearm.position() - arm.TransformPoint({0, -0.3f, 0})), 0.0f, 0.05f);
        }
    }
}

TEST(RagDollTest, RestoreHandsTheFigureBackToItsAnimator) {
    test::TestWorld w;
    test::MakeGround();
    GameObject& figure = MakeFigure({0, 0, 0});
    auto& capsule = figure.AddComponent<CapsuleCollider>();
    Rigidbody& root = figure.AddComponent<Rigidbody>();
    // Starts out moved by physics, so that the test can see Activate make it kinematic and Restore
    // undo that.
    root.isKinematic = false;
    root.constraints = RigidbodyConstraints::FreezeRotation;
    capsule.center = {0, 0.95f, 0};
    Animator& animator = figure.AddComponent<Animator>();
    animator.controller = Walk();
    RagDoll& doll = figure.AddComponent<RagDoll>();
    w.Frames(10);
    doll.Activate();
    EXPECT_TRUE(root.isKinematic) << "the character's own body waits";
    w.Seconds(2.0);
    const glm::vec3 rootBefore = figure.transform().position();
    doll.Restore();
    EXPECT_FALSE(doll.isActive());
    EXPECT_TRUE(animator.enabled());
    EXPECT_TRUE(capsule.enabled());
    EXPECT_FALSE(root.isKinematic);
    // Restore keeps the bodies and makes them kinematic, so gravity no longer moves the parts
    // while the animation does.
    for (const auto& body : doll.bodies()) EXPECT_TRUE(body->isKinematic);
    // The parts fall back under the animation; the limbs it does not move return to their rest.
    // The animator wrote the rest values it bound before the fall.
    figure.transform().Find("Torso")->SetLocalPosition({0, 1, 0});
    // The walk has a channel for the left upper leg only, so nothing in it would bring the torso
    // back from where it fell. The test puts it upright at its height from MakeFigure.
    figure.transform().Find("Torso")->SetLocalRotation(glm::quat(1, 0, 0, 0));
    w.Frames(3);
    const Transform& shin = *figure.transform().Find("Torso/UpperLegL/LowerLegL");
    EXPECT_NEAR(shin.localPosition().y, -0.45f, 1e-4f);
    // glm::angle gives the size of the rotation without its direction, so both ends of the swing
    // read 0.4; the limit leaves 0.01 for rounding.
    const float swing = glm::angle(figure.transform().Find("Torso/UpperLegL")->localRotation());
    EXPECT_LE(swing, 0.41f) << "the walk drives the leg again";
    // The root moves under physics again after Restore, so this also shows that its capsule still
    // holds it up.
    EXPECT_NEAR(figure.transform().position().y, rootBefore.y, 0.05f);

    doll.Activate();  // and it can fall again
    w.Seconds(3.0);
    EXPECT_LT(figure.transform().Find("Torso")->position().y, 0.5f);
}

TEST(RagDollTest, MissingPartsAreReportedAndTheRestHangsOnWhatIsThere) {
    test::TestWorld w;
    test::MakeGround();
    // Set up switched off, as a scene file builds: the part names are read when it wakes.
    GameObject& figure = MakeFigure({0, 0, 0});
    figure.SetActive(false);
    RagDoll& doll = figure.AddComponent<RagDoll>();
    doll.head = "Torso/Skull";
    doll.lowerArmLeft = "";
    figure.SetActive(true);
    EXPECT_TRUE(w.log->Contains("no head node at 'Torso/Skull'"));
    doll.Activate();
    // A whole figure has ten bodies and two part paths were changed above, which leaves eight. The
    // upper arm must keep its body although the part below it is gone.
    EXPECT_EQ(doll.bodies().size(), 8u);
    EXPECT_FALSE(doll.PartBody("head"));
    EXPECT_TRUE(doll.PartBody("upperArmLeft"));
    w.Seconds(3.0);
    for (const auto& body : doll.bodies()) EXPECT_GT(body->transform().position().y, -0.02f);

    // Stands 3 m to the side, clear of the figure already lying on the ground.
    GameObject& other = MakeFigure({3, 0, 0});
    other.SetActive(false);
    // The torso is the part the others hang on. Without it Activate must leave the doll inactive
    // and log the reason, where a missing head only costs one body.
    other.AddComponent<RagDoll>().torso = "Pelvis";
    other.SetActive(true);
    RagDoll& headless = *other.GetComponent<RagDoll>();
    headless.Activate();
    EXPECT_FALSE(headless.isActive());
    EXPECT_TRUE(w.log->Contains("has no torso"));
}

}  // namespace
}  // namespace cd
