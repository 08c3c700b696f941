#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/World.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;
class btTransform;

namespace cd {

class Collider;
class Component;
class Joint;
class PairFilter;
class Rigidbody;

// The physics of one world, on Bullet. Made on first use as a world service; it steps once per
// fixed step, after FixedUpdate, then makes the trigger and collision calls of that step.
//
// Colliders and bodies join and leave it as their objects are activated and deactivated, so the
// step only visits what is in it. Leaving never calls OnTriggerExit; coming back inside a trigger
// calls OnTriggerEnter again.
class PhysicsWorld {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Moves the simulation on by `dt` seconds: poses from the Transforms, drag, the Bullet step,
    // poses back to the Transforms, then the contact calls.
    void Step(float dt);

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);
    // Whether ray casts report triggers unless told otherwise.
    bool queriesHitTriggers = true;

    // Rays from inside a collider do not report it. A zero direction hits nothing.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                 bool hitTriggers, RaycastHit* hit);
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask layerMask, bool hitTriggers);

    // The collider a Bullet object stands for; for a body, the one at `childIndex` of its shape.
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
    // The engine's contact rules: two parts of one body never touch, nor two static colliders;
    // solid pairs need a body that forces move; a trigger pair needs a body, kinematic or not.
    static bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b);

    // Called by the components as they are switched on and off.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Takes the body out of Bullet until its shape is rebuilt before the next step or query.
    void MarkDirty(Rigidbody& body);
    // Joints are tied into Bullet before each step once both their bodies are in it, and untied
    // whenever either body leaves it (a rebuild moves a body's centre of mass, and so the frames).
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

  private:
    struct Pair {
        uint64_t first;  // instance ids, the smaller first
        uint64_t second;
        Collider* a;  // the collider of the manifold's first object
        Collider* b;
        bool trigger;
        const btPersistentManifold* manifold;
    };
    enum class CallKind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Call {
        CallKind kind;
        Collider* a;  // cleared when the collider leaves during the calls
        Collider* b;
        glm::vec3 velocityA;
        glm::vec3 velocityB;
        uint32_t contactBegin;
        uint32_t contactEnd;
    };
    struct Contact {
        glm::vec3 point;
        glm::vec3 normalTowardsA;
        float separation;
    };

    void SyncBeforeStep(float dt);
    void SyncStatic(Collider& collider);
    void SyncBody(Rigidbody& body, float dt);
    void Damp(Rigidbody& body, float dt);
    void Teleport(Rigidbody& body, const btTransform& objectFrame);
    void SyncAfterStep();
    void WritePose(Rigidbody& body);
    void SyncAfterStep(Rigidbody& body);
    void ConnectJoints();
    void Connect(Joint& joint);
    void Disconnect(Joint& joint);
    void DisconnectJoints(Rigidbody& body);
    static int DepthOf(const Rigidbody& body);
    void PlaceRiders(Rigidbody& body);
    void Flush();

    void FindContacts();
    void AddPairs(const btPersistentManifold& manifold);
    void QueueCollision(const Pair& pair);
    void MakeCalls();
    void CallCollision(Call& call, bool sideA);
    // Calls `hook` on the receiver's components while both sides of the call are still there.
    template <class F>
    void Deliver(Collider& receiver, Call& call, const char* hookName, F&& hook);
    void ForgetPairs(Collider& collider);

    void Home(Collider& collider);
    void Unregister(Collider& collider);
    void AttachToBody(Collider& collider, Rigidbody& body);
    void DetachFromBody(Collider& collider);
    Rigidbody* FindBody(Collider& collider) const;
    bool BuildShape(Collider& collider);
    void AddStatic(Collider& collider);
    // (Re)builds a static collider's shape and Bullet object.
    void AddStaticObject(Collider& collider);
    void RemoveStatic(Collider& collider);
    void PlaceStatic(Collider& collider);
    void Adopt(Rigidbody& body, GameObject& object);
    void RebuildBody(Rigidbody& body);
    void BuildBodyShape(Rigidbody& body);
    void AddRider(Rigidbody& body, Collider& collider);
    void PullOut(Rigidbody& body);
    float Reach(const glm::vec3& origin, float maxDistance) const;

    World& world_;
    World::HookId hook_ = 0;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<PairFilter> filter_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};

    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> dirty_;
    std::vector<Collider*> statics_;
    std::vector<Joint*> joints_;
    bool jointsWaiting_ = false;  // some joint is not tied yet

    // Touching pairs after the last step, sorted by ids; the scratch lists are kept for their capacity.
    std::vector<Pair> touching_;
    std::vector<Pair> found_;
    std::vector<Call> calls_;
    std::vector<Contact> contacts_;
    std::vector<std::shared_ptr<Component>> receivers_;
    Collision collision_;
    bool calling_ = false;
};

}  // namespace cd
