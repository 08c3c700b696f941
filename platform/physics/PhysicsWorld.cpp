/*
 * Runs the Bullet simulation of one World and keeps game objects and Bullet objects in step. Each
 * fixed step pushes changed settings and poses into Bullet, advances it once, writes poses back,
 * then compares touching collider pairs with those of the last step to send enter and exit calls.
 * Colliders with no body above them become static objects; the others join their body's shape or
 * ride on it as separate objects. A change of structure pulls the body out of Bullet and marks it
 * dirty, and Flush rebuilds it before the next step or ray cast. Joints are tied again once their
 * bodies are back.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <exception>
#include <string>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderRayCallback.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/Transform.h"

namespace cd {

namespace {

// What a Bullet object's user index says it is.
constexpr int kColliderObject = 1;
// The index decides whether the user pointer is cast to Collider or Rigidbody, so the two must be
// set together.
constexpr int kBodyObject = 2;

btTransform Frame(const glm::vec3& position, const glm::quat& rotation) {
    return bullet::ToBullet(position, rotation);
}

// The centre goes through the full transform, scale included, but the pose carries position and
// rotation alone: MakeShape has already put the scale into the shape.
btTransform StaticPose(Collider& collider, glm::vec3 center) {
    const Transform& t = collider.transform();
    return Frame(t.TransformPoint(center), t.rotation());
}

// Orders pairs by lower id, then higher id, then solid before trigger: (3, 7, solid), (3, 7,
// trigger), (3, 9, solid). FindContacts both sorts and merges with it, and the merge works just
// because the two agree.
bool PairLess(uint64_t firstA, uint64_t secondA, bool triggerA, uint64_t firstB, uint64_t secondB,
              bool triggerB) {
    if (firstA != firstB) return firstA < firstB;
    if (secondA != secondB) return secondA < secondB;
    return triggerA < triggerB;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<PairFilter>();
    // Bullet keeps plain pointers to these parts and owns none of them, so they must outlive
    // dynamics_. The destructor resets dynamics_ by hand for that reason.
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    // With a callback set, Bullet's pair cache asks it in place of its own group and mask test, so
    // the filter arguments passed when objects are added do not decide which pairs form.
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(bullet::ToBullet(gravity_));
    // Bullet would refresh every static collider's bounds each step; they only change when the
    // wrapper moves one (PlaceStatic), so only awake objects are refreshed.
    dynamics_->setForceUpdateAllAabbs(false);
    // The hook captures `this`, so the destructor has to remove it before anything else is taken
    // down.
    hook_ = world_.AddHook(FramePhase::FixedStep,
                           [this] { Step(static_cast<float>(world_.time().fixedDeltaTime)); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemoveHook(hook_);
    while (!joints_.empty()) RemoveJoint(*joints_.back());
    // Objects leave before the world's services end; anything still here lets go of this world.
    while (!bodies_.empty()) {
        Rigidbody& body = *bodies_.back();
        // With leaving_ false, RemoveBody unregisters the body's colliders. Otherwise it would
        // give them a new home as static objects in a world that is ending.
        body.leaving_ = false;
        RemoveBody(body);
    }
    while (!statics_.empty()) RemoveCollider(*statics_.back());
    dynamics_.reset();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(bullet::ToBullet(gravity));
    for (Rigidbody* body : bodies_) {
        body->ApplyMass();
        // Bullet does not move a sleeping body, so one at rest would ignore the new gravity until
        // something else woke it.
        body->body_->activate(true);
    }
}

// --- the step ---

void PhysicsWorld::Step(float dt) {
    // A contact call cannot step the world it is called from.
    if (!(dt > 0.0f) || calling_) return;
    // The order matters: Bullet must see the game's changes before it steps, and poses are written
    // back before the contact calls, so that receivers read transforms of this step.
    SyncBeforeStep(dt);
    // With zero substeps Bullet advances by exactly dt in one go and carries no time over, so the
    // poses read afterwards are simulated ones, not interpolated.
    dynamics_->stepSimulation(dt, 0, dt);
    SyncAfterStep();
    FindContacts();
    MakeCalls();
}

void PhysicsWorld::SyncBeforeStep(float dt) {
    for (Collider* collider : statics_) SyncStatic(*collider);
    for (Rigidbody* body : bodies_) {
        // A dirty body is already waiting for Flush, which reads its settings afresh.
        if (body->dirty_) continue;
        bool rebuild = body->ApplySettings();
        for (size_t i = 0; !rebuild && i < body->colliders_.size(); ++i) {
            const Collider& collider = *body->colliders_[i];
            // These values are baked into the body's shapes and riders, so a change in one
            // collider rebuilds the whole body. The loop stops at the first one found.
            rebuild = collider.isTrigger != collider.builtTrigger_ || body->colliders_[i]->ShapeChanged();
        }
        if (rebuild) MarkDirty(*body);
    }
    Flush();
    // Comes after Flush because Connect needs both bodies inside Bullet. Bodies rebuilt by a ray
    // cast's Flush have their joints tied here too, at the next step.
    if (jointsWaiting_) ConnectJoints();
    // Runs last, since it uses the offsets and riders that a rebuild may have replaced.
    for (Rigidbody* body : bodies_) SyncBody(*body, dt);
}

void PhysicsWorld::SyncStatic(Collider& collider) {
    // A new trigger flag or shape field needs a new object. Otherwise an unchanged matrix ends the
    // work early, which is the usual case for static geometry.
    if (collider.isTrigger != collider.builtTrigger_ || collider.ShapeChanged()) {
        AddStaticObject(collider);
        return;
    }
    const glm::mat4& matrix = collider.transform().localToWorldMatrix();
    if (matrix == collider.builtMatrix_) return;
    // Scale is part of the shape, so a new scale rebuilds it, while a plain move or turn keeps the
    // shape and just places the object again.
    if (collider.transform().lossyScale() != collider.builtScale_)
        AddStaticObject(collider);
    else
        PlaceStatic(collider);
}

void PhysicsWorld::SyncBody(Rigidbody& body, float dt) {
    btRigidBody& b = *body.body_;
    const Transform& t = body.transform();
    const glm::vec3 position = t.position();
    const glm::quat rotation = t.rotation();
    // Game code moved the object: the body is put there, keeping its velocity.
    if (position != body.syncedPosition_ || rotation != body.syncedRotation_) {
        // The synced pose is what WritePose or the last sync read from the transform, so an exact
        // comparison is enough to tell a move by game code from one made by the simulation.
        Teleport(body, Frame(position, rotation));
        body.syncedPosition_ = position;
        body.syncedRotation_ = rotation;
    }
    if (body.movePosition_ || body.moveRotation_) {
        // If just one of the two was asked for, the other comes from the body, so a pure move
        // keeps the rotation and a pure turn keeps the position.
        const glm::vec3 target = body.movePosition_.value_or(body.position());
        const glm::quat turn = body.moveRotation_.value_or(body.rotation());
        // The target is the object's pose, but Bullet holds the frame of the centre of mass, so
        // the offset is applied on the right.
        const btTransform frame = Frame(target, turn) * Frame(body.offsetPosition_, body.offsetRotation_);
        if (body.appliedKinematic_)
            b.setWorldTransform(frame);  // Bullet takes the kinematic velocity from this move
        else
            b.setCenterOfMassTransform(frame);
        b.activate(true);
        // Tells SyncAfterStep to write this pose to the transform. A kinematic body without this
        // mark is not written back.
        body.moved_ = true;
        body.movePosition_.reset();
        body.moveRotation_.reset();
    }
    // Taken before the step, while collisions have not yet changed the velocity.
    body.stepVelocity_ = bullet::ToGlm(b.getLinearVelocity());
    // Read after the moves above, which may have woken the body, and kept because Bullet may put
    // it to sleep during the step.
    body.stepAwake_ = b.isActive();
    if (!body.appliedKinematic_ && body.stepAwake_) Damp(body, dt);
    if (!body.riders_.empty()) PlaceRiders(body);
}

void PhysicsWorld::Damp(Rigidbody& body, float dt) {
    // The engine's drag, v = (v + a dt) / (1 + drag dt), applied before the position moves on.
    // Bullet adds a dt itself during the step, so it is taken off again here.
    btRigidBody& b = *body.body_;
    // Negative drag counts as zero, which also keeps the divisors below at 1 or more.
    const float linear = std::max(0.0f, body.drag), angular = std::max(0.0f, body.angularDrag);
    if (linear > 0.0f) {
        // Gravity is added apart from the total force because Bullet turns it into a force inside
        // stepSimulation. Example: v = -5, gravity -10, drag 1, dt 0.02 gives push -0.2. The
        // stored velocity is -5.2 / 1.02 + 0.2 = -4.898; Bullet adds -0.2 and arrives at -5.098,
        // which is -5.2 / 1.02.
        const btVector3 push =
            (b.getTotalForce() * b.getInvMass() + b.getGravity() * b.getLinearFactor()) * dt;
        b.setLinearVelocity((b.getLinearVelocity() + push) / (1.0f + linear * dt) - push);
    }
    if (angular > 0.0f) {
        // The same formula with torque and inverse inertia. Gravity acts at the centre of mass, so
        // it adds no turn.
        const btVector3 turn = b.getInvInertiaTensorWorld() * b.getTotalTorque() * dt;
        b.setAngularVelocity((b.getAngularVelocity() + turn) / (1.0f + angular * dt) - turn);
    }
}

// Places a body without touching its velocity. `objectFrame` is the game object's pose; the offset
// to the centre of mass is added here, so the offsets must be up to date.
void PhysicsWorld::Teleport(Rigidbody& body, const btTransform& objectFrame) {
    btRigidBody& b = *body.body_;
    const btTransform frame = objectFrame * Frame(body.offsetPosition_, body.offsetRotation_);
    b.setWorldTransform(frame);
    // Also where it was, so that a kinematic body gets no velocity from the jump.
    b.setInterpolationWorldTransform(frame);
    // The world inertia depends on the rotation, and setWorldTransform does not refresh it. Damp
    // reads it before the next step.
    b.updateInertiaTensor();
    if (!body.appliedKinematic_) b.activate(true);
}

void PhysicsWorld::SyncAfterStep() {
    // Depth 0 is written in this first pass and deeper bodies in one pass per level. A chain with
    // depths 0, 1 and 2 gives deepest = 2 and so two more passes.
    int deepest = 0;
    for (Rigidbody* body : bodies_) {
        if (body->depth_ > 0)
            deepest = std::max(deepest, body->depth_);
        else
            SyncAfterStep(*body);
    }
    // A body below another (a rag doll's forearm under its upper arm) is written after it, or the
    // parent's move would carry it off the pose Bullet gave it.
    for (int depth = 1; depth <= deepest; ++depth)
        for (Rigidbody* body : bodies_)
            if (body->depth_ == depth) SyncAfterStep(*body);
}

void PhysicsWorld::SyncAfterStep(Rigidbody& body) {
    // Read and cleared before the early return, so that one requested move is written back once.
    const bool moved = body.moved_;
    body.moved_ = false;
    // A body that fell asleep in this step still moved in it.
    if (body.appliedKinematic_ ? !moved : !body.stepAwake_) return;
    WritePose(body);
    // A kinematic body's riders were placed before the step and it has not moved since. A body
    // moved by forces ends the step elsewhere, so its riders follow now.
    if (!body.appliedKinematic_ && !body.riders_.empty()) PlaceRiders(body);
}

void PhysicsWorld::WritePose(Rigidbody& body) {
    // Bullet's frame is object * offset, so the object's pose is Bullet's frame * inverse offset.
    // With no rotation, an offset of (0, 1, 0) and a body at (0, 3, 0) put the object at (0, 2,
    // 0).
    const btTransform frame =
        body.body_->getWorldTransform() * Frame(body.offsetPosition_, body.offsetRotation_).inverse();
    Transform& t = body.transform();
    t.SetPositionAndRotation(bullet::ToGlm(frame.getOrigin()), bullet::ToGlm(frame.getRotation()));
    // Read back from the transform instead of copied from `frame`: the trip through parent
    // transforms can round the numbers, and SyncBody would take the difference for a move by game
    // code.
    body.syncedPosition_ = t.position();
    body.syncedRotation_ = t.rotation();
}

// Needs a body that has been rebuilt since its last change: DetachFromBody frees a rider's object
// while riders_ still lists it, until Flush makes a new list. Bounds need no call here, as riders
// stay awake and Bullet refreshes them.
void PhysicsWorld::PlaceRiders(Rigidbody& body) {
    const btTransform objectFrame =
        body.body_->getWorldTransform() * Frame(body.offsetPosition_, body.offsetRotation_).inverse();
    for (Collider* rider : body.riders_)
        rider->object_->setWorldTransform(objectFrame *
                                          Frame(rider->offsetPosition_, rider->offsetRotation_));
}

void PhysicsWorld::Flush() {
    // MarkDirty checks the flag before adding, so a body is listed once. The index loop stays
    // valid should the list grow during a rebuild.
    for (size_t i = 0; i < dirty_.size(); ++i) {
        dirty_[i]->dirty_ = false;
        RebuildBody(*dirty_[i]);
    }
    dirty_.clear();
}

// --- contacts ---

void PhysicsWorld::FindContacts() {
    // found_ holds the pairs of this step and touching_ those of the last one.
    found_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) AddPairs(*dispatcher_->getManifoldByIndexInternal(i));
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) {
        return PairLess(x.first, x.second, x.trigger, y.first, y.second, y.trigger);
    });
    // One pair can be found several times, for example when a manifold's points alternate between
    // two children of a compound. Sorting has put the copies side by side, and a single one is
    // kept.
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& x, const Pair& y) {
                                 return x.first == y.first && x.second == y.second && x.trigger == y.trigger;
                             }),
                 found_.end());

    calls_.clear();
    contacts_.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists together. With found (1,2), (3,4) and touching (1,2), (2,5): (1,2)
    // is in both and makes no call, (2,5) is gone, (3,4) is new. An entry in just one list
    // advances that list alone.
    while (i < found_.size() || j < touching_.size()) {
        const bool newPair =
            j == touching_.size() ||
            (i < found_.size() && PairLess(found_[i].first, found_[i].second, found_[i].trigger,
                                           touching_[j].first, touching_[j].second, touching_[j].trigger));
        const bool gonePair =
            !newPair &&
            (i == found_.size() || PairLess(touching_[j].first, touching_[j].second, touching_[j].trigger,
                                            found_[i].first, found_[i].second, found_[i].trigger));
        if (newPair) {
            const Pair& pair = found_[i++];
            if (pair.trigger)
                calls_.push_back({CallKind::TriggerEnter, pair.a, pair.b, {}, {}, 0, 0});
            else
                QueueCollision(pair);
        } else if (gonePair) {
            const Pair& pair = touching_[j++];
            // The end of a solid contact makes no call; the pair is simply dropped, so touching
            // again counts as a new collision.
            if (pair.trigger) calls_.push_back({CallKind::TriggerExit, pair.a, pair.b, {}, {}, 0, 0});
        } else {
            ++i;
            ++j;
        }
    }
    // The manifold pointers carried over may be stale by the next step. QueueCollision is the one
    // reader and gets fresh pairs from found_.
    touching_.swap(found_);
}

void PhysicsWorld::AddPairs(const btPersistentManifold& manifold) {
    const int points = manifold.getNumContacts();
    if (points == 0) return;
    const btCollisionObject& o0 = *manifold.getBody0();
    const btCollisionObject& o1 = *manifold.getBody1();
    // One trigger is enough to make the whole pair a trigger pair, since its flag on either object
    // stops the contact response.
    const bool trigger =
        ((o0.getCollisionFlags() | o1.getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    // Points of one collider pair often follow each other, so remembering the last pair skips the
    // repeats cheaply. Repeats further apart are removed in FindContacts.
    Collider* lastA = nullptr;
    Collider* lastB = nullptr;
    for (int k = 0; k < points; ++k) {
        const btManifoldPoint& point = manifold.getContactPoint(k);
        // A trigger counts overlap only; solid contacts count from Bullet's contact distance, so
        // that a body resting on another does not flicker in and out of touch.
        if (trigger && point.getDistance() > 0.0f) continue;
        Collider* a = ColliderOf(o0, point.m_index0);
        Collider* b = ColliderOf(o1, point.m_index1);
        if (!a || !b || (a == lastA && b == lastB)) continue;
        lastA = a;
        lastB = b;
        // The ids form a key that does not depend on which object Bullet lists first: ids 9 and 4
        // give (4, 9). a and b keep the manifold's order, which QueueCollision relies on to match
        // points and normals.
        const uint64_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
        found_.push_back({std::min(ia, ib), std::max(ia, ib), a, b, trigger, &manifold});
    }
}

void PhysicsWorld::QueueCollision(const Pair& pair) {
    // A call refers to its contacts by an index range in the shared contacts_ list, because that
    // list may move in memory as more pairs are added.
    Call call{CallKind::CollisionEnter, pair.a, pair.b, {}, {}, static_cast<uint32_t>(contacts_.size()), 0};
    // Velocities are taken while queueing, before a receiver can change a body. A static collider
    // counts as standing still.
    call.velocityA = pair.a->body_ ? pair.a->body_->ContactVelocity() : glm::vec3(0.0f);
    call.velocityB = pair.b->body_ ? pair.b->body_->ContactVelocity() : glm::vec3(0.0f);
    const btPersistentManifold& manifold = *pair.manifold;
    for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& point = manifold.getContactPoint(k);
        // A manifold between two bodies can hold points of several collider pairs, and a call
        // reports just its own.
        if (ColliderOf(*manifold.getBody0(), point.m_index0) != pair.a ||
            ColliderOf(*manifold.getBody1(), point.m_index1) != pair.b)
            continue;
        // Bullet's normal is on the second object, pointing at the first.
        contacts_.push_back(
            {bullet::ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
             bullet::ToGlm(point.m_normalWorldOnB), point.getDistance()});
    }
    call.contactEnd = static_cast<uint32_t>(contacts_.size());
    calls_.push_back(call);
}

void PhysicsWorld::MakeCalls() {
    if (calls_.empty()) return;
    // While this is set, Step returns at once, so calls_ and contacts_ are not refilled under the
    // loop, and ForgetPairs also clears colliders from the waiting calls.
    calling_ = true;
    for (size_t i = 0; i < calls_.size(); ++i) {
        Call& call = calls_[i];
        // ForgetPairs has nulled a side that left the world since the call was queued, perhaps in
        // an earlier call of this loop.
        if (!call.a || !call.b) continue;
        // The calls may destroy either side; keep both in memory until they are done.
        const auto keepA = call.a->shared_from_this();
        const auto keepB = call.b->shared_from_this();
        switch (call.kind) {
            case CallKind::TriggerEnter:
                Deliver(*call.a, call, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*call.b); });
                // The first side's receivers may have removed either collider, so both are checked
                // again before the second side is told.
                if (call.a && call.b)
                    Deliver(*call.b, call, "OnTriggerEnter",
                            [&](Component& c) { c.OnTriggerEnter(*call.a); });
                break;
            case CallKind::TriggerExit:
                Deliver(*call.a, call, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*call.b); });
                if (call.a && call.b)
                    Deliver(*call.b, call, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*call.a); });
                break;
            case CallKind::CollisionEnter:
                CallCollision(call, true);
                if (call.a && call.b) CallCollision(call, false);
                break;
        }
    }
    calls_.clear();
    // collision_ lives as long as the world, so it is emptied to keep no references to objects
    // between steps.
    collision_.collider.Reset();
    collision_.gameObject.Reset();
    collision_.rigidbody.Reset();
    collision_.contacts.clear();
    calling_ = false;
}

void PhysicsWorld::CallCollision(Call& call, bool sideA) {
    Collider& self = sideA ? *call.a : *call.b;
    Collider& other = sideA ? *call.b : *call.a;
    // The other side's velocity as seen from the receiver. If A moves at 5 along x and B stands
    // still, A gets -5 and B gets 5.
    collision_.relativeVelocity = sideA ? call.velocityB - call.velocityA : call.velocityA - call.velocityB;
    collision_.collider = Ref<Collider>(other);
    collision_.gameObject = Ref<GameObject>(other.gameObject());
    collision_.rigidbody = other.body_ ? Ref<Rigidbody>(*other.body_) : Ref<Rigidbody>();
    // One collision_ object is refilled for every call, so a receiver that wants the data later
    // has to copy it.
    collision_.contacts.clear();
    for (uint32_t k = call.contactBegin; k < call.contactEnd; ++k) {
        // The stored normal points at A. It is flipped for B, so the receiver gets a normal that
        // points at itself.
        const Contact& contact = contacts_[k];
        collision_.contacts.push_back({contact.point,
                                       sideA ? contact.normalTowardsA : -contact.normalTowardsA,
                                       contact.separation, Ref<Collider>(self), Ref<Collider>(other)});
    }
    Deliver(self, call, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(collision_); });
}

template <class F>
void PhysicsWorld::Deliver(Collider& receiver, Call& call, const char* hookName, F&& hook) {
    // The calls go to the collider's object and, when it is another one, its body's object.
    receivers_.clear();
    const GameObject& own = receiver.gameObject();
    // Works on a copy of the component lists, because a hook may add or remove components while
    // the loop runs.
    receivers_.insert(receivers_.end(), own.components().begin(), own.components().end());
    if (receiver.body_ && &receiver.body_->gameObject() != &own) {
        const auto& more = receiver.body_->gameObject().components();
        receivers_.insert(receivers_.end(), more.begin(), more.end());
    }
    // Stops as soon as a hook takes either collider out of the world, since the remaining hooks
    // would have nothing valid to refer to.
    for (size_t i = 0; i < receivers_.size() && call.a && call.b; ++i) {
        Component& component = *receivers_[i];
        // Checked just before the call, as an earlier receiver may have destroyed or disabled this
        // one.
        if (component.IsDestroyed() || !component.isActiveAndEnabled()) continue;
        // A failing hook is logged and the remaining receivers still get their call.
        try {
            hook(component);
        } catch (const std::exception& error) {
            Log::Error(Reflection::NameOf(component) + "." + hookName + " failed: " + error.what());
        }
    }
    receivers_.clear();
}

// Drops a collider that leaves the world from the remembered pairs, so no pointer to it remains
// for the next FindContacts. Its trigger pairs therefore end without an exit call.
void PhysicsWorld::ForgetPairs(Collider& collider) {
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const Pair& p) { return p.a == &collider || p.b == &collider; }),
                    touching_.end());
    if (!calling_) return;
    for (Call& call : calls_) {
        // Sides are nulled and the call stays in place, because MakeCalls is walking this list and
        // holds a reference into it.
        if (call.a == &collider) call.a = nullptr;
        if (call.b == &collider) call.b = nullptr;
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    switch (object.getUserIndex()) {
        case kColliderObject:
            return static_cast<Collider*>(object.getUserPointer());
        case kBodyObject: {
            const auto* body = static_cast<const Rigidbody*>(object.getUserPointer());
            // Child i of the compound is solids_[i], because BuildBodyShape fills both in the same
            // order. An index out of range gives null, and AddPairs skips that point.
            if (body->compound_) {
                if (childIndex < 0 || childIndex >= static_cast<int>(body->solids_.size())) return nullptr;
                return body->solids_[static_cast<size_t>(childIndex)];
            }
            // Without a compound the body carries one solid's shape or the empty shape, so the
            // child index says nothing here.
            return body->solids_.empty() ? nullptr : body->solids_.front();
        }
        default:
            return nullptr;
    }
}

namespace {

// `body` stays null for a static collider, and `trigger` stays false for a body's own object,
// because triggers are separate riders. `known` is false for objects with another user index.
struct Side {
    const Rigidbody* body = nullptr;
    bool trigger = false;
    bool known = false;
};

}  // namespace

bool PhysicsWorld::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) {
    const auto sideOf = [](const btCollisionObject& object) {
        Side side;
        if (object.getUserIndex() == kBodyObject) {
            side.body = static_cast<const Rigidbody*>(object.getUserPointer());
            side.known = true;
        } else if (object.getUserIndex() == kColliderObject) {
            const auto* collider = static_cast<const Collider*>(object.getUserPointer());
            side.body = collider->body_;
            side.trigger = collider->builtTrigger_;
            side.known = true;
        }
        return side;
    };
    const Side x = sideOf(a), y = sideOf(b);
    // An object that is neither a collider nor a body is not filtered.
    if (!x.known || !y.known) return true;
    // Two static colliders do not pair, even if one is a trigger: a trigger needs a body on at
    // least one side.
    if (!x.body && !y.body) return false;
    // Solids and riders of one body do not touch each other. Two null bodies were handled above,
    // so equal means the same real body.
    if (x.body == y.body) return false;
    if (x.trigger || y.trigger) return true;
    // Solid contact needs a body that forces move. Kinematic against kinematic or static has
    // nothing to push, and was let through above for triggers alone.
    return (x.body && !x.body->appliedKinematic_) || (y.body && !y.body->appliedKinematic_);
}

// --- ray casts ---

float PhysicsWorld::Reach(const glm::vec3& origin, float maxDistance) const {
    // An endless ray ends where the world's objects end, which keeps Bullet's ray fraction precise.
    btVector3 low, high;
    broadphase_->getBroadphaseAabb(low, high);
    // Taking the larger distance on each axis gives the farthest corner of the bounds. From the
    // origin, bounds (-3, 0, 0) to (2, 4, 0) give (3, 4, 0), length 5.
    const glm::vec3 far =
        glm::max(glm::abs(origin - bullet::ToGlm(low)), glm::abs(origin - bullet::ToGlm(high)));
    // The extra 1 keeps the end of the ray clear of the bounds. With length 5 an endless ray
    // reaches 6, while a maxDistance of 2 stays 2.
    return std::min(maxDistance, glm::length(far) + 1.0f);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           LayerMask layerMask, bool hitTriggers, RaycastHit* hit) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    // `hit` is left untouched.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    // Dirty bodies are out of Bullet, and the ray would miss them.
    Flush();
    const float reach = Reach(origin, maxDistance);
    // The direction is normalized so that `reach` is a length in world units: direction (0, 0, 5)
    // with reach 10 ends 10 away, not 50.
    const btVector3 from = bullet::ToBullet(origin), unit = bullet::ToBullet(direction / length);
    ColliderRayCallback callback(from, unit, reach, layerMask, hitTriggers, false);
    broadphase_->rayTest(from, from + unit * reach, callback);
    if (!callback.found()) return false;
    if (hit) *hit = callback.closest();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask layerMask, bool hitTriggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return {};
    Flush();
    const float reach = Reach(origin, maxDistance);
    const btVector3 from = bullet::ToBullet(origin), unit = bullet::ToBullet(direction / length);
    ColliderRayCallback callback(from, unit, reach, layerMask, hitTriggers, true);
    broadphase_->rayTest(from, from + unit * reach, callback);
    std::vector<RaycastHit> hits = std::move(callback.all());
    // The broadphase hands over objects in the order of its tree, not by distance.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

// --- colliders joining and leaving ---

void PhysicsWorld::AddCollider(Collider& collider) {
    // Joining twice does nothing, and a collider belongs to one world at a time.
    if (collider.world_) return;
    collider.world_ = this;
    Home(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.world_ != this) return;
    // A collider is either on a body or in the static list, and leaves by the matching way before
    // its pairs and its object are dropped.
    if (collider.body_)
        DetachFromBody(collider);
    else if (collider.staticSlot_ >= 0)
        RemoveStatic(collider);
    Unregister(collider);
}

void PhysicsWorld::Home(Collider& collider) {
    if (Rigidbody* body = FindBody(collider))
        AttachToBody(collider, *body);
    else
        AddStatic(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ForgetPairs(collider);
    // Bullet holds a plain pointer to the object, so it is taken out before being freed. Without a
    // broadphase handle it is not in the world.
    if (collider.object_ && collider.object_->getBroadphaseHandle())
        dynamics_->removeCollisionObject(collider.object_.get());
    collider.object_.reset();
    collider.world_ = nullptr;
    collider.body_ = nullptr;
}

// Finds the nearest body on the collider's own object or above it. Bodies that are destroyed or
// leaving are passed over, which lets RemoveBody hand colliders to a body higher up.
Rigidbody* PhysicsWorld::FindBody(Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get());
                body && !body->IsDestroyed() && !body->leaving_)
                return body;
    return nullptr;
}

void PhysicsWorld::AttachToBody(Collider& collider, Rigidbody& body) {
    collider.body_ = &body;
    body.colliders_.push_back(&collider);
    // The body may not have joined the world yet. MarkDirty then does nothing, and the collider
    // waits in the list until AddBody marks the body.
    MarkDirty(body);
}

void PhysicsWorld::DetachFromBody(Collider& collider) {
    Rigidbody& body = *collider.body_;
    // Out of Bullet first, while the shapes it points at still exist.
    MarkDirty(body);
    auto& list = body.colliders_;
    list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    collider.body_ = nullptr;
    // Can be freed now: a rider's object left Bullet when MarkDirty pulled the body out.
    collider.object_.reset();
}

bool PhysicsWorld::BuildShape(Collider& collider) {
    const glm::vec3 scale = collider.transform().lossyScale();
    // What the shape is built from is recorded even if building fails, so a broken collider is not
    // retried and logged again on every step, just after its next change.
    collider.KeepShapeFields();
    collider.builtTrigger_ = collider.isTrigger;
    collider.builtScale_ = scale;
    std::string error;
    // Assigning frees the old shape, so whatever used it must be out of Bullet by now.
    // AddStaticObject and RebuildBody both run in that state.
    collider.shape_ = collider.MakeShape(scale, error);
    if (collider.shape_) return true;
    // No shape and no message means there is nothing to collide with, which is not reported.
    if (!error.empty())
        Log::Error(Reflection::NameOf(collider) + " on '" + collider.gameObject().Path() + "' " + error +
                   "; it is left out of the physics");
    return false;
}

void PhysicsWorld::AddStatic(Collider& collider) {
    collider.staticSlot_ = static_cast<int32_t>(statics_.size());
    statics_.push_back(&collider);
    AddStaticObject(collider);
}

// Serves both to add a static collider and to rebuild one, so an earlier object is removed first.
// If no shape results, the collider stays in statics_ without an object and SyncStatic keeps
// watching it.
void PhysicsWorld::AddStaticObject(Collider& collider) {
    if (collider.object_ && collider.object_->getBroadphaseHandle())
        dynamics_->removeCollisionObject(collider.object_.get());
    collider.object_.reset();
    collider.builtMatrix_ = collider.transform().localToWorldMatrix();
    if (!BuildShape(collider)) return;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape_.get());
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                              (collider.builtTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setUserPointer(&collider);
    object->setUserIndex(kColliderObject);
    object->setWorldTransform(StaticPose(collider, collider.ShapeCenter()));
    dynamics_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
    // Asleep, as Bullet keeps its static bodies: touched only by awake bodies, bounds kept by us.
    object->setActivationState(ISLAND_SLEEPING);
    collider.object_ = std::move(object);
}

void PhysicsWorld::RemoveStatic(Collider& collider) {
    if (collider.object_ && collider.object_->getBroadphaseHandle())
        dynamics_->removeCollisionObject(collider.object_.get());
    collider.object_.reset();
    const auto slot = static_cast<size_t>(collider.staticSlot_);
    // The last entry fills the gap: removing B from A, B, C, D leaves A, D, C, and D's slot
    // becomes 1.
    statics_[slot] = statics_.back();
    statics_[slot]->staticSlot_ = static_cast<int32_t>(slot);
    statics_.pop_back();
    // Must come after the swap: if the collider was itself the last entry, the line above has just
    // written its old slot back.
    collider.staticSlot_ = -1;
}

void PhysicsWorld::PlaceStatic(Collider& collider) {
    // Recorded even without an object, so that SyncStatic does not see the same move again on the
    // next step.
    collider.builtMatrix_ = collider.transform().localToWorldMatrix();
    if (!collider.object_) return;
    collider.object_->setWorldTransform(StaticPose(collider, collider.ShapeCenter()));
    // The world is told not to refresh the bounds of sleeping objects, so without this call rays
    // and bodies would still find the collider at its old place.
    dynamics_->updateSingleAabb(collider.object_.get());
}

// --- bodies joining and leaving ---

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.world_) return;
    body.world_ = this;
    // Must be cleared before Adopt, because FindBody passes over a leaving body.
    body.leaving_ = false;
    body.slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(&body);
    // Colliders already in the world that now belong to this body (one added at run time, or one
    // added under a body higher up) move over to it, keeping their contacts.
    Adopt(body, body.gameObject());
    // Attaching a collider has marked the body already, but one without colliders still needs its
    // first build.
    MarkDirty(body);
}

void PhysicsWorld::Adopt(Rigidbody& body, GameObject& object) {
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        // The FindBody test leaves out colliders that have a nearer body of their own further
        // down.
        if (!collider || collider->world_ != this || collider->body_ == &body || FindBody(*collider) != &body)
            continue;
        // Both ways keep the collider registered and do not call ForgetPairs, so contacts that
        // continue make no second enter call.
        if (collider->body_)
            DetachFromBody(*collider);
        else
            RemoveStatic(*collider);
        AttachToBody(*collider, body);
    }
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeInHierarchy()) Adopt(body, child->gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.world_ != this) return;
    // Takes the body, its joints and its riders out of Bullet while the shapes and objects they
    // use still exist.
    PullOut(body);
    const auto slot = static_cast<size_t>(body.slot_);
    // Fills the gap with the last body, as RemoveStatic does, and resets this body's slot
    // afterwards for the same reason.
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = static_cast<int32_t>(slot);
    bodies_.pop_back();
    body.slot_ = -1;
    if (body.dirty_) {
        // Otherwise the next Flush would rebuild a body that is no longer in this world.
        dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), &body), dirty_.end());
        body.dirty_ = false;
    }
    std::vector<Collider*> colliders;
    colliders.swap(body.colliders_);
    body.solids_.clear();
    body.riders_.clear();
    body.world_ = nullptr;
    // The Bullet body must not keep pointing at the compound freed on the next line, or at a
    // collider's shape that may be freed later.
    body.body_->setCollisionShape(body.empty_.get());
    body.compound_.reset();
    // A body destroyed on an active object leaves its colliders behind, static or on a body higher
    // up; a deactivated one takes them out with it, and they come back when it does.
    for (Collider* collider : colliders) {
        collider->body_ = nullptr;
        collider->object_.reset();
        if (body.leaving_ && collider->isActiveAndEnabled())
            Home(*collider);
        else
            Unregister(*collider);
    }
}

void PhysicsWorld::MarkDirty(Rigidbody& body) {
    if (!body.world_) return;
    // Done at once and not left to Flush, because the caller may free shapes or objects right
    // after this. A body already out is left as it is.
    PullOut(body);
    if (body.dirty_) return;
    body.dirty_ = true;
    dirty_.push_back(&body);
}

void PhysicsWorld::PullOut(Rigidbody& body) {
    if (!body.inBullet_) return;
    // Constraints point at the body, so they go before it does. ConnectJoints ties them again
    // after the rebuild.
    DisconnectJoints(body);
    dynamics_->removeRigidBody(body.body_.get());
    for (Collider* rider : body.riders_)
        if (rider->object_ && rider->object_->getBroadphaseHandle())
            dynamics_->removeCollisionObject(rider->object_.get());
    body.inBullet_ = false;
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    btRigidBody& b = *body.body_;
    body.depth_ = DepthOf(body);
    // Set before BuildBodyShape, which reads it to decide where concave shapes may go. The rest of
    // the code uses this applied value, so a change of isKinematic has no effect until a rebuild.
    body.appliedKinematic_ = body.isKinematic;
    BuildBodyShape(body);
    if (body.appliedKinematic_) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced because setActivationState refuses to leave DISABLE_DEACTIVATION, the state of a
        // body that was kinematic before.
        b.forceActivationState(ACTIVE_TAG);
        b.setDeactivationTime(0.0f);
    }
    body.ApplyMass();
    body.ApplyConstraints();
    const Transform& t = body.transform();
    body.syncedPosition_ = t.position();
    body.syncedRotation_ = t.rotation();
    // Needs the offsets that BuildBodyShape has just set, and it brings the body to where its
    // object is now.
    Teleport(body, Frame(body.syncedPosition_, body.syncedRotation_));
    // Flags and mass are set beforehand, as Bullet looks at them here to tell static and kinematic
    // bodies from those that gravity moves.
    dynamics_->addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.inBullet_ = true;
    // Comes after Teleport, because a rider's pose is worked out from the body's pose.
    for (Collider* rider : body.riders_) AddRider(body, *rider);
}

// Sorts the body's colliders into solids, which make up its shape, and riders, which get objects
// of their own. Then it chooses the shape and the offset from the object's frame to Bullet's
// frame, which lies at the centre of mass.
void PhysicsWorld::BuildBodyShape(Rigidbody& body) {
    struct Part {
        Collider* collider;
        btTransform frame;  // in the object's frame
        float volume;
    };
    const Transform& t = body.transform();
    const glm::vec3 origin = t.position();
    const glm::quat inverse = glm::inverse(t.rotation());
    std::vector<Part> parts;
    body.solids_.clear();
    body.riders_.clear();
    for (Collider* collider : body.colliders_) {
        if (!BuildShape(*collider)) continue;
        const Transform& own = collider->transform();
        // The centre goes to world space with all scales applied, then into the body's frame
        // without scale. With no rotation, a centre at (12, 0, 0) on a body at (10, 0, 0) gives
        // (2, 0, 0).
        const glm::vec3 position = inverse * (own.TransformPoint(collider->ShapeCenter()) - origin);
        const glm::quat rotation = glm::normalize(inverse * own.rotation());
        // A concave trigger passes this test, since it reports overlap and does not push.
        if (!collider->ConvexShape() && !collider->builtTrigger_ && !body.appliedKinematic_) {
            Log::Error(
                Reflection::NameOf(*collider) + " on '" + collider->gameObject().Path() +
                "' cannot move with a body that forces move; make the body kinematic or the mesh static. "
                "It is left out of the physics");
            continue;
        }
        if (collider->builtTrigger_ || !collider->ConvexShape()) {
            // Its own Bullet object riding on the body, so that it never pushes back or it can be concave.
            collider->offsetPosition_ = position;
            collider->offsetRotation_ = rotation;
            body.riders_.push_back(collider);
            continue;
        }
        // Both lists grow together, so a solid's position here is also its child index in the
        // compound.
        body.solids_.push_back(collider);
        parts.push_back({collider, Frame(position, rotation), collider->Volume(collider->builtScale_)});
    }

    // Every branch below gives the Bullet body a new shape, so it does not stay on the freed
    // compound.
    body.compound_.reset();
    btVector3 inertia(1, 1, 1);
    if (parts.empty()) {
        body.offsetPosition_ = glm::vec3(0.0f);
        body.offsetRotation_ = glm::quat(1, 0, 0, 0);
        body.body_->setCollisionShape(body.empty_.get());
    } else if (parts.size() == 1) {
        // One shape: the body's frame is the shape's own, with no compound in between.
        body.offsetPosition_ = bullet::ToGlm(parts[0].frame.getOrigin());
        body.offsetRotation_ = bullet::ToGlm(parts[0].frame.getRotation());
        btCollisionShape* shape = parts[0].collider->shape_.get();
        // Worked out for mass 1. Inertia grows in proportion to mass, so the stored value can be
        // scaled for whatever mass the body has.
        shape->calculateLocalInertia(1.0f, inertia);
        body.body_->setCollisionShape(shape);
    } else {
        // `true` gives the compound a bounds tree, so that contacts need not be tested against
        // every child.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        float total = 0.0f;
        for (const Part& part : parts) {
            compound->addChildShape(part.frame, part.collider->shape_.get());
            total += part.volume;
        }
        // The shares of a unit mass, by volume as the engine weighs them; flat shapes weigh alike.
        std::vector<btScalar> masses;
        // Volumes 3 and 1 give shares 0.75 and 0.25. If the volumes add up to zero, two parts get
        // 0.5 each and the division by zero is avoided.
        for (const Part& part : parts)
            masses.push_back(total > 0.0f ? part.volume / total : 1.0f / static_cast<float>(parts.size()));
        btTransform principal;
        // Takes the masses in child order and returns the common centre of mass, the axes in which
        // the inertia is diagonal, and that inertia.
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform toPrincipal = principal.inverse();
        // Bullet expects a body's origin at its centre of mass, so the children move the opposite
        // way. Two equal spheres at x = 0 and x = 2 have their centre at x = 1 and end up 1 to
        // either side of it. `false` puts off the bounds, which are worked out once after the
        // loop.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, toPrincipal * parts[static_cast<size_t>(i)].frame, false);
        compound->recalculateLocalAabb();
        body.offsetPosition_ = bullet::ToGlm(principal.getOrigin());
        body.offsetRotation_ = bullet::ToGlm(principal.getRotation());
        body.body_->setCollisionShape(compound.get());
        body.compound_ = std::move(compound);
    }
    body.unitInertia_ = bullet::ToGlm(inertia);
}

void PhysicsWorld::AddRider(Rigidbody& body, Collider& rider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(rider.shape_.get());
    // Kinematic, so that Bullet does not move the object itself and PlaceRiders decides its pose.
    // A concave rider without the trigger flag still pushes other bodies.
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              (rider.builtTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Keeps the rider awake, which is what makes Bullet refresh its bounds after each move.
    object->forceActivationState(DISABLE_DEACTIVATION);
    object->setUserPointer(&rider);
    object->setUserIndex(kColliderObject);
    const btTransform objectFrame =
        body.body_->getWorldTransform() * Frame(body.offsetPosition_, body.offsetRotation_).inverse();
    object->setWorldTransform(objectFrame * Frame(rider.offsetPosition_, rider.offsetRotation_));
    dynamics_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                  btBroadphaseProxy::AllFilter);
    rider.object_ = std::move(object);
}

// --- joints ---

int PhysicsWorld::DepthOf(const Rigidbody& body) {
    // Counts the objects above that carry a body, one at most for each object. A body under a
    // plain object under another body has depth 1, not 2.
    int depth = 0;
    for (const Transform* t = body.transform().parent(); t; t = t->parent())
        for (const auto& component : t->gameObject().components())
            if (auto* above = dynamic_cast<Rigidbody*>(component.get()); above && !above->IsDestroyed()) {
                ++depth;
                break;
            }
    return depth;
}

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.world_) return;
    joint.world_ = this;
    joints_.push_back(&joint);
    // The constraint is made in the next step, when the bodies it needs have been built.
    jointsWaiting_ = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (joint.world_ != this) return;
    // Must run while world_ and the constraint are still in place, as Bullet holds a plain pointer
    // to the constraint.
    Disconnect(joint);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), &joint), joints_.end());
    joint.world_ = nullptr;
}

void PhysicsWorld::ConnectJoints() {
    // Cleared first and set again below if a joint could not be tied, so such a joint is tried at
    // each step until its bodies are ready.
    jointsWaiting_ = false;
    for (Joint* joint : joints_) {
        if (joint->constraint_) continue;
        Connect(*joint);
        if (!joint->constraint_) jointsWaiting_ = true;
    }
}

void PhysicsWorld::Connect(Joint& joint) {
    Rigidbody* own = joint.GetComponent<Rigidbody>().get();
    // A connected body that was destroyed leaves the joint tied to the world, as the engine does.
    Rigidbody* other = joint.connectedBody.get();
    const auto ready = [this](const Rigidbody* body) { return body->world_ == this && body->inBullet_; };
    // A joint without a connected body is tied to the world and needs just its own body to be
    // ready. A body is not tied to itself.
    if (!own || !ready(own) || (other && !ready(other)) || other == own) return;
    // A connected body lost since the reference was taken: the joint holds where it is now.
    if (!joint.captured_ || joint.capturedWithBody_ != (other != nullptr)) joint.CaptureReference();
    const auto comFrame = [](const Rigidbody& body) {
        return Frame(body.offsetPosition_, body.offsetRotation_);
    };
    const glm::quat axes = joint.FrameRotation();
    // Bullet wants the joint's frame relative to the centre of mass, so the offset is undone. With
    // no rotation, an anchor at (0, 1, 0) and an offset of (0, 0.25, 0) give (0, 0.75, 0).
    const btTransform ownFrame = comFrame(*own).inverse() * Frame(joint.anchor, axes);
    // Without a connected body this is already a world pose, which suits Bullet's fixed body at
    // the world's origin. With one, it is relative to that object and is changed to its centre of
    // mass.
    btTransform otherFrame = Frame(joint.builtConnectedAnchor_, joint.referenceRotation_ * axes);
    if (other) otherFrame = comFrame(*other).inverse() * otherFrame;
    btRigidBody& otherBody = other ? *other->body_ : btTypedConstraint::getFixedBody();
    joint.constraint_ = joint.MakeConstraint(*own->body_, otherBody, ownFrame, otherFrame);
    // Bullet's flag means the opposite: true turns off collisions between the two linked bodies.
    dynamics_->addConstraint(joint.constraint_.get(), !joint.enableCollision);
    // The bodies really tied are kept, because connectedBody may change later and DisconnectJoints
    // must still find this constraint.
    joint.tiedOwn_ = own;
    joint.tiedOther_ = other;
    // Sleeping bodies are not solved, so a new joint would not pull on them until they woke.
    own->body_->activate(true);
    if (other) other->body_->activate(true);
}

void PhysicsWorld::Disconnect(Joint& joint) {
    if (!joint.constraint_) return;
    dynamics_->removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    joint.tiedOwn_ = joint.tiedOther_ = nullptr;
    // The joint stays in joints_, and this flag makes the next step try to tie it again. When
    // called from RemoveJoint it costs one needless pass at most.
    jointsWaiting_ = true;
}

void PhysicsWorld::DisconnectJoints(Rigidbody& body) {
    for (Joint* joint : joints_)
        if (joint->constraint_ && (joint->tiedOwn_ == &body || joint->tiedOther_ == &body))
            Disconnect(*joint);
}

}  // namespace cd
