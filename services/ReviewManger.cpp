#include "services/ReviewManger.h"

#include "platform/mobile/ReviewOperation.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"

namespace {

// The client is the service current when the review started; one replaced meanwhile (the app
// shutting down, a test ending) is not reached through a stale pointer.
bool StillCurrent(const cd::ReviewService* client) {
    return client && cd::World::Current().FindService<cd::ReviewService>() == client;
}

}  // namespace

void ReviewManger::Awake() {
    StartCoroutine(RequestReview());
}

cd::Routine ReviewManger::RequestReview() {
    _reviewManager = cd::World::Current().FindService<cd::ReviewService>();
    if (!_reviewManager) {
        cd::Log::Error("ReviewManger: no review service is running; no review is asked for");
        co_return;
    }
    auto request = _reviewManager->RequestReviewFlow();
    co_await *request;
    if (request->Error() != cd::ReviewOperation::ErrorCode::NoError || !request->GetResult()) co_return;
    if (!StillCurrent(_reviewManager)) co_return;

    _playReviewInfo = request->GetResult();
    auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    co_await *launch;
    _playReviewInfo.reset();
}

CD_REFLECT(ReviewManger) {}
