#pragma once

#include <memory>
#include <utility>

#include "platform/runtime/World.h"

namespace cd {

// A service installed as a world's T for as long as this lives. At the end the one it replaced
// (or none) is put back, unless another was installed in the meantime: that one stays. The world
// must outlive this.
template <class T>
class InstalledService {
  public:
    InstalledService() = default;
    InstalledService(World& world, std::shared_ptr<T> service)
        : world_(&world), service_(std::move(service)), previous_(world.InstallService<T>(service_)) {}
    ~InstalledService() { Restore(); }
    InstalledService(const InstalledService&) = delete;
    InstalledService& operator=(const InstalledService&) = delete;
    InstalledService(InstalledService&& other) noexcept { *this = std::move(other); }
    InstalledService& operator=(InstalledService&& other) noexcept {
        if (this == &other) return *this;
        Restore();
        world_ = std::exchange(other.world_, nullptr);
        service_ = std::move(other.service_);
        previous_ = std::move(other.previous_);
        return *this;
    }

    T* get() const { return service_.get(); }
    T& operator*() const { return *service_; }
    T* operator->() const { return service_.get(); }

  private:
    void Restore() {
        if (!world_) return;
        if (world_->FindService<T>() == service_.get()) world_->InstallService<T>(std::move(previous_));
        world_ = nullptr;
        service_.reset();
        previous_.reset();
    }

    World* world_ = nullptr;
    std::shared_ptr<T> service_;
    std::shared_ptr<T> previous_;
};

}  // namespace cd
