#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"

namespace cd {

class Collider;
class Joint;
class Rigidbody;
class Transform;

// Turns a character limp. The body parts are nodes below the object, named by path (the defaults
// fit the generated characters); a part whose node is missing is left out, and its children hang
// on the part above. The first Activate builds, on the part nodes, a box for the torso (from the
// torso node to the head node), a sphere for the head and capsules for the limbs (each from its
// node to the next part's, or to its first child for hands and feet), with masses shared out of
// `totalMass` and joints at the part nodes: ball joints at the neck, shoulders and hips, hinges at
// the elbows and knees, their limits measured from the pose the nodes had when the rag doll
// first ran (the model's rest pose). Then the object's Animator (and legacy Animation) is switched
// off and its own colliders too, its own Rigidbody made kinematic, and the parts fall from the
// pose they are in, with `velocity`.
//
// Restore makes the parts kinematic again (they follow the animation from then on, still hit by
// rays and bodies) and gives the animator back its control. The character's root stays where it
// was: game code that wants it where the body lies moves it first.
//
// A limb's capsule lies along the axis of its node that is nearest to the bone: rigs whose bones
// run along a node axis (as the generated ones do) get a close fit.
class RagDoll : public MonoBehaviour {
  public:
    std::string torso = "Torso";
    std::string head = "Torso/Head";
    std::string upperArmLeft = "Torso/UpperArmL";
    std::string lowerArmLeft = "Torso/UpperArmL/LowerArmL";
    std::string upperArmRight = "Torso/UpperArmR";
    std::string lowerArmRight = "Torso/UpperArmR/LowerArmR";
    std::string upperLegLeft = "Torso/UpperLegL";
    std::string lowerLegLeft = "Torso/UpperLegL/LowerLegL";
    std::string upperLegRight = "Torso/UpperLegR";
    std::string lowerLegRight = "Torso/UpperLegR/LowerLegR";
    float totalMass = 70.0f;

    void Awake() override;

    void Activate() { Activate(glm::vec3(0.0f)); }
    void Activate(const glm::vec3& velocity);
    void Restore();
    bool isActive() const { return active_; }
    // The body of a part by its field's name ("head", "lowerLegLeft"); empty if it has none.
    Ref<Rigidbody> PartBody(std::string_view part) const;
    std::vector<Ref<Rigidbody>> bodies() const;

  private:
    enum class Shape { Box, Sphere, Capsule };
    enum class Kind { Torso, Head, Arm, Forearm, Leg, Shin };
    struct Part {
        const char* field = nullptr;
        const std::string* path = nullptr;
        Kind kind = Kind::Torso;
        int parent = -1;  // index of the part it hangs on, -1 for the torso
        float massShare = 0.0f;
        Ref<Transform> node;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Ref<Rigidbody> body;
        Ref<Joint> joint;
    };

    void FindParts();
    void Build();
    void BuildShape(Part& part);
    void BuildJoint(Part& part);
    int Above(int index) const;
    glm::vec3 BoneEnd(const Part& part) const;
    void CaptureRestPose();
    void HandOver(bool toPhysics);

    std::vector<Part> parts_;
    bool built_ = false;
    bool active_ = false;
    bool animatorWasOn_ = false;
    bool animationWasOn_ = false;
    bool rootWasKinematic_ = false;
    std::vector<Ref<Collider>> switchedOff_;
};

}  // namespace cd
