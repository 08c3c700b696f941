/*
 * Checks that hinge and character joints hold their pivot, respect their angle limits and let go
 * when they should. The tests place boxes so that the anchor falls on a known world point, let
 * gravity or a starting velocity move them, and step one frame at a time to track the extreme
 * angle reached. The later tests cover a hinge with no body, the loss of either the connected body
 * or the joint itself, and a hinge read from a scene file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneFileError.h"
#include "support/TestWorld.h"
#include "tests/platform/physics/PhysicsTestSupport.h"

namespace cd {
namespace {

TEST(JointTest, AHingeToTheWorldHoldsItsPivotAndKeepsWithinItsLimits) {
    struct Case {
        bool useLimits;
        float min, max;
        float lowest;   // the lowest angle it may reach
        float reaches;  // an angle it must get below
    };
    // The arm starts level along +x and gravity turns it clockwise about +z, so angles go
    // negative. Without limits it must pass -80 and may swing up to -180 on the far side; with a
    // lower limit of -30 the lowest angle has to fall between -35 and -25.
    for (const Case& c :
         {Case{false, 0, 0, -180, -80}, Case{true, -30, 0, -35, -25}, Case{true, -60, 10, -67, -55}}) {
        SCOPED_TRACE(c.min);
        test::TestWorld w;
        // The hinge is switched on after the box, the way a scene wakes them, and before any step.
        Rigidbody& box = test::MakeBox("Arm", {1, 5, 0});
        HingeJoint& hinge = box.gameObject().AddComponent<HingeJoint>();
        // In the box's own space: from its centre at (1, 5, 0) this puts the pivot at (0, 5, 0),
        // the point the loop checks on each frame.
        hinge.anchor = {-1, 0, 0};
        hinge.axis = {0, 0, 1};
        hinge.useLimits = c.useLimits;
        hinge.limits = {c.min, c.max};
        float lowest = 0.0f;
        for (int i = 0; i < 180; ++i) {
            w.Frames(1);
            lowest = std::min(lowest, hinge.angle());
            const glm::vec3 pivot = box.transform().TransformPoint({-1, 0, 0});
            // Bullet's joints give a little when a limit stops a swing.
            ASSERT_NEAR(glm::length(pivot - glm::vec3(0, 5, 0)), 0.0f, 0.1f) << "frame " << i;
            // Turning about z cannot move the box along z, so drift here would mean that the hinge
            // axis is not held.
            ASSERT_NEAR(box.transform().position().z, 0.0f, 1e-3f);
        }
        EXPECT_TRUE(hinge.connected());
        EXPECT_GE(lowest, c.lowest);
        EXPECT_LT(lowest, c.reaches);
    }
}

TEST(JointTest, ADoorHingedToAFrameOpensOneWayOnly) {
    for (float push : {-4.0f, 4.0f}) {
        SCOPED_TRACE(push);
        test::TestWorld w;
        Rigidbody& frame = test::MakeBox("Frame", {0, 1, 0}, false, true);
        Rigidbody& door = test::MakeBox("Door", {1, 1, 0}, false);
        HingeJoint& hinge = door.gameObject().AddComponent<HingeJoint>();
        hinge.connectedBody = Ref<Rigidbody>(frame);
        // The unit boxes share the face at x 0.5, and this anchor puts the hinge line on it, at
        // (0.5, 1, 0).
        hinge.anchor = {-0.5f, 0, 0};
        hinge.axis = {0, 1, 0};
        hinge.useLimits = true;
        hinge.limits = {0, 60};
        hinge.enableCollision = false;  // the door touches its frame
        w.Frames(1);
        // Pushing the far edge along z turns the door about y: -z is the positive way.
        door.SetVelocity({0, 0, push});
        // Both start from the closed angle, 0. Pushed by -4 the door must open to about 60; pushed
        // by +4 it meets the lower limit straight away, and only the small overshoot below 0 is
        // checked.
        float widest = 0.0f, narrowest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            w.Frames(1);
            widest = std::max(widest, hinge.angle());
            narrowest = std::min(narrowest, hinge.angle());
        }
        if (push < 0) {
            EXPECT_GT(widest, 50.0f);
            EXPECT_LT(widest, 68.0f) << "a limit is soft on impact";
        } else {
            EXPECT_GT(narrowest, -8.0f) << "the limit stops it at once";
        }
        EXPECT_NEAR(frame.transform().position().x, 0.0f, 1e-5f) << "the kinematic frame is not pulled";
    }
}

TEST(JointTest, ACharacterJointLimitsTheSwing) {
    for (float limit : {20.0f, 50.0f}) {
        SCOPED_TRACE(limit);
        test::TestWorld w;
        // A limb hanging straight down from (0, 5, 0), its twist axis along it.
        Rigidbody& limb = test::MakeBox("Limb", {0, 4, 0});
        CharacterJoint& joint = limb.gameObject().AddComponent<CharacterJoint>();
        joint.anchor = {0, 1, 0};
        joint.axis = {0, -1, 0};
        joint.swingAxis = {1, 0, 0};
        // Equal limits make the allowed swing a round cone, so a single tilt angle can be compared
        // with them whatever direction the limb takes.
        joint.swing1Limit = limit;
        joint.swing2Limit = limit;
        w.Frames(1);
        // Sideways along both x and z, so that the swing uses both swing axes at once.
        limb.SetVelocity({6, 0, 3});
        float widest = 0.0f;
        for (int i = 0; i < 120; ++i) {
            w.Frames(1);
            const glm::vec3 down = limb.transform().rotation() * glm::vec3(0, -1, 0);
            // The cosine of the tilt from straight down is -down.y. Rounding can take it just past
            // 1, where acos gives NaN, hence the clamp.
            widest = std::max(widest, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
            ASSERT_NEAR(glm::length(limb.transform().TransformPoint({0, 1, 0}) - glm::vec3(0, 5, 0)), 0.0f,
                        0.08f);
        }
        EXPECT_GT(widest, limit - 8.0f);
        EXPECT_LT(widest, limit + 6.0f);
    }
}

TEST(JointTest, AJointWithoutABodyIsReportedAndAGoneBodyUntiesIt) {
    test::TestWorld w;
    GameObject& lonely = GameObject::Create("Lonely");
    lonely.AddComponent<HingeJoint>();
    EXPECT_TRUE(w.log->Contains("HingeJoint on '/Lonely' needs a Rigidbody"));

    Rigidbody& top = test::MakeBox("Top", {0, 5, 0}, false, true);
    Rigidbody& bottom = test::MakeBox("Bottom", {0, 3.5f, 0});
    HingeJoint& hinge = bottom.gameObject().AddComponent<HingeJoint>();
    hinge.connectedBody = Ref<Rigidbody>(top);
    // The boxes leave a gap from y 4.0 to 4.5, and 3.5 + 0.75 = 4.25 puts the pivot in the middle
    // of it.
    hinge.anchor = {0, 0.75f, 0};
    w.Seconds(1.0);
    // Free fall would drop the box about 4.9 m in this second, so staying at 3.5 shows that the
    // joint carries it.
    EXPECT_NEAR(bottom.transform().position().y, 3.5f, 0.05f) << "held up";
    Object::Destroy(top.gameObject());
    w.Seconds(1.0);
    // Tied to the world where the anchor was, as the engine does with a lost connected body.
    EXPECT_NEAR(bottom.transform().position().y, 3.5f, 0.05f);
    Object::Destroy(hinge);
    w.Seconds(1.0);
    // With nothing below to land on, a second of falling takes it to about 3.5 - 4.9 = -1.4.
    EXPECT_LT(bottom.transform().position().y, 0.0f) << "falls once the joint is gone";
}

// The same layout as the door test, with the hinge at x 0.5, but opening to 45. The connected body
// is given as the path of its object.
constexpr const char* kGate = R"({
  "objects": [
    { "name": "Post", "position": [0, 1, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "fields": { "isKinematic": true } } ] },
    { "name": "Gate", "position": [1, 1, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody", "fields": { "useGravity": false } },
                      { "type": "HingeJoint", "fields": { "connectedBody": "/Post", "anchor": [-0.5, 0, 0],
                                                          "axis": [0, 1, 0], "useLimits": true,
                                                          "limits": { "min": 0, "max": 45 } } } ] }
  ]
})";

TEST(JointTest, AJointComesFromASceneFile) {
    test::TestWorld w;
    const auto file = std::filesystem::temp_directory_path() / "citydrive_joint_gate.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before Build
    // reads it.
    std::ofstream(file) << kGate;
    SceneFile::Build(file);
    HingeJoint& hinge = *GameObject::Find("Gate")->GetComponent<HingeJoint>();
    EXPECT_EQ(hinge.connectedBody.get(), GameObject::Find("Post")->GetComponent<Rigidbody>().get());
    EXPECT_EQ(hinge.limits.max, 45.0f);
    w.Frames(2);
    GameObject::Find("Gate")->GetComponent<Rigidbody>()->SetVelocity({0, 0, -5});
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        w.Frames(1);
        widest = std::max(widest, hinge.angle());
    }
    EXPECT_NEAR(widest, 45.0f, 6.0f) << "swings open to its limit";

    std::string wrong = kGate;
    // Swaps nine characters for nine, which leaves valid JSON with an unknown field name as its
    // only error. The search text must match kGate exactly, spacing included; otherwise find
    // returns npos and replace itself throws.
    wrong.replace(wrong.find("\"max\": 45"), 9, "\"most\": 4");
    std::ofstream(file) << wrong;
    EXPECT_THROW(SceneFile::Build(file), SceneFileError);
}

}  // namespace
}  // namespace cd
