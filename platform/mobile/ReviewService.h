#pragma once

#include <memory>

#include "platform/mobile/ReviewInfo.h"
#include "platform/mobile/ReviewOperation.h"

namespace cd {

// The in-app store review service as the game sees it: ask for a review flow, then launch it with
// the ticket. The service decides whether the review card really appears and never says whether
// the player rated. A real SDK binding implements this; SimulatedReview stands in for it. The
// service is its own client. Main thread only.
class ReviewService {
  public:
    virtual ~ReviewService() = default;

    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& ticket) = 0;

    // The game's code finds it in the world's services (World::Service<ReviewService>()), where whoever
    // owns it installs it (the app, a test); asking when none is installed throws this.
    static constexpr const char* kMissingService =
        "no review service is installed in the world "
        "(World::InstallService<ReviewService>; SimulatedServices installs one)";
};

}  // namespace cd
