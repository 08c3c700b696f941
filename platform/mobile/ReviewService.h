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

    // The service the game's code reaches. Set by whoever owns it (the app, a test); asking when
    // none is set throws std::logic_error saying so.
    static ReviewService& Current();
    static ReviewService* CurrentOrNull();
    static void SetCurrent(ReviewService* service);
};

}  // namespace cd
