#pragma once

#include <optional>

#include "platform/mobile/ReviewInfo.h"
#include "platform/mobile/ReviewService.h"
#include "platform/runtime/MonoBehaviour.h"

// Asks the store for its in-app review card as soon as its object is first shown (a rating panel
// activates it after three stars or more). A failed request ends the review silently.
class ReviewManger : public cd::MonoBehaviour {
  public:
    cd::ReviewService* _reviewManager = nullptr;    // the review service client (not owned)
    std::optional<cd::ReviewInfo> _playReviewInfo;  // the review-flow ticket

    void Awake() override;

  private:
    cd::Routine RequestReview();
};
