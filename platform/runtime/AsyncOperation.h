#pragma once

#include <memory>
#include <string>

namespace cd {

// Progress of an asynchronous scene load. Loading stops at 0.9 while allowSceneActivation is
// false, as the engine does.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation = true;
    // Empty unless the load failed; a failed load leaves the current scene in place.
    const std::string& error() const { return error_; }

    // An operation that never started, for a load refused at once.
    static std::shared_ptr<AsyncOperation> Failed(std::string error) {
        auto operation = std::make_shared<AsyncOperation>();
        operation->isDone_ = true;
        operation->error_ = std::move(error);
        return operation;
    }

  private:
    friend class World;
    float progress_ = 0.0f;
    bool isDone_ = false;
    std::string error_;
};

}  // namespace cd
