#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace cd {

class GameObject;
class Component;

// Base of everything that lives in a scene. Objects are shared-owned: the scene owns them and an
// async flow keeps its own object's memory alive until it ends. Once destroyed an object stays in
// memory while anything holds it, but every handle to it reads empty.
class Object : public std::enable_shared_from_this<Object> {
  public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return instanceId_; }
    bool IsDestroyed() const { return destroyed_; }

    // Destroys at the end of the current frame (or after `delay` seconds of game time).
    static void Destroy(Object& target, float delay = 0.0f);
    static void Destroy(const std::shared_ptr<Object>& target, float delay = 0.0f);
    static void DontDestroyOnLoad(Object& target);

  protected:
    friend class World;
    friend class GameObject;
    void MarkDestroyed() { destroyed_ = true; }

  private:
    uint64_t instanceId_;
    bool destroyed_ = false;
};

}  // namespace cd
