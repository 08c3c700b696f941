#pragma once

#include <cstdint>
#include <memory>

namespace cd {

class NavMeshData;
class World;

// The world's slot for its baked nav mesh. The version moves on with every new mesh or removal,
// so agents know when to find their place again.
class NavMeshService {
  public:
    explicit NavMeshService(World& world);

    const std::shared_ptr<NavMeshData>& data() const { return data_; }
    uint64_t version() const { return version_; }
    void Set(std::shared_ptr<NavMeshData> data);

  private:
    std::shared_ptr<NavMeshData> data_;
    uint64_t version_ = 0;
};

}  // namespace cd
