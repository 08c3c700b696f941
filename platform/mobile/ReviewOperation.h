#pragma once

#include <memory>
#include <optional>

#include "platform/mobile/ReviewInfo.h"
#include "platform/runtime/Routine.h"

namespace cd {

// A review-service request under way. A timed routine waits for it with `co_await *operation`
// (checked once a frame after Update, as WaitUntil is); then Error() and GetResult() tell how it went.
class ReviewOperation : public std::enable_shared_from_this<ReviewOperation> {
  public:
    enum class ErrorCode { NoError, NetworkError, InvalidRequest, ErrorUnknown };

    bool IsDone() const { return done_; }
    ErrorCode Error() const { return error_; }
    // The ticket of a review-flow request that succeeded; empty otherwise.
    const std::optional<ReviewInfo>& GetResult() const { return result_; }

    // For the service that runs it.
    void Finish(ErrorCode error, std::optional<ReviewInfo> result = std::nullopt);

    struct Awaiter {
        std::shared_ptr<const ReviewOperation> operation;
        bool await_ready() const noexcept { return operation->IsDone(); }
        void await_suspend(Routine::Handle frame) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{shared_from_this()}; }

  private:
    bool done_ = false;
    ErrorCode error_ = ErrorCode::NoError;
    std::optional<ReviewInfo> result_;
};

}  // namespace cd
