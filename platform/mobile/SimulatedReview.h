#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "platform/mobile/ReviewService.h"

namespace cd {

// The review service's stand-in. A request answers after its latency with a ticket, or with a
// network error while the device is offline; launching with a ticket it handed out and that was
// not used yet "shows" the review card (a log line, counted), anything else is an invalid request.
//
// Held by shared_ptr (Create), so that answers still due when it goes do no harm. Main thread only.
class SimulatedReview final : public ReviewService, public std::enable_shared_from_this<SimulatedReview> {
  public:
    struct Settings {
        int latencyMs = 200;
    };

    static std::shared_ptr<SimulatedReview> Create() { return Create(Settings{}); }
    static std::shared_ptr<SimulatedReview> Create(Settings settings);

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& ticket) override;

    int reviewsShown() const { return reviewsShown_; }

  private:
    explicit SimulatedReview(Settings settings) : settings_(settings) {}
    double Latency() const;

    Settings settings_;
    uint64_t nextTicket_ = 1;
    std::set<uint64_t> unusedTickets_;
    int reviewsShown_ = 0;
};

}  // namespace cd
