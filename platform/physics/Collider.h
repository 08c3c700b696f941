#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Ref.h"

class btCollisionObject;
class btCollisionShape;

namespace cd {

class PhysicsWorld;
class Rigidbody;

// The base of the shapes things collide with. A collider with a Rigidbody on its object or an
// ancestor moves with that body (the nearest one) and joins its compound shape; one without is a
// static collider. A trigger reports OnTriggerEnter/OnTriggerExit instead of pushing back.
//
// The fields may be changed at run time; the change takes effect at the next physics step, and a
// static collider follows its Transform from then on. The object's scale is taken when the shape
// is built (on enable and on a change of the fields); a collider on a body's child object also
// keeps the pose relative to the body it had then. To move a collider to another parent at run
// time, switch it off and on again.
class Collider : public Behaviour {
  public:
    bool isTrigger = false;

    ~Collider() override;

    // The body this collider moves with, empty for a static collider.
    Ref<Rigidbody> attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider();

    // A Bullet shape for the current fields, sizes multiplied by `scale` (the object's scale in the
    // world), centred on the collider's own origin. Null when the fields make no shape, with `error`
    // saying why when that is a mistake.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, std::string& error) = 0;
    // The shape's centre in the object's own axes, before scaling.
    virtual glm::vec3 ShapeCenter() const { return glm::vec3(0.0f); }
    // The shape's volume at that scale, which weighs it in its body's centre of mass.
    virtual float Volume(const glm::vec3& scale) const = 0;
    // Whether the shape fields changed since the last KeepShapeFields.
    virtual bool ShapeChanged() const = 0;
    virtual void KeepShapeFields() = 0;
    // Triangle meshes cannot be part of a body that forces move.
    virtual bool ConvexShape() const { return true; }

  private:
    friend class PhysicsWorld;

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // its own object: a static collider, or riding on a body
    PhysicsWorld* world_ = nullptr;              // set while it is in a physics world
    Rigidbody* body_ = nullptr;                  // the body it moves with
    int32_t staticSlot_ = -1;                    // position in the world's list of static colliders
    bool builtTrigger_ = false;
    glm::vec3 builtScale_{1.0f};
    glm::mat4 builtMatrix_{1.0f};     // the object's matrix the static pose was taken from
    glm::vec3 offsetPosition_{0.0f};  // pose in the body's frame, for one riding on a body
    glm::quat offsetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace cd
