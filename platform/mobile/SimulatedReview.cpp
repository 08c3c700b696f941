/*
 * Runs the two-step review flow: a request yields a numbered ticket, and a launch spends it to
 * show the card. Both return their operation at once and finish it later from a ServiceTimer
 * callback, which keeps the service and the operation alive. When the player is to answer, the
 * shown card's operation is parked in pendingLaunch_ until AnswerReview finishes it.
 */
#include "platform/mobile/SimulatedReview.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/mobile/ServiceTimer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace cd {

std::shared_ptr<SimulatedReview> SimulatedReview::Create(Settings settings) {
    return std::shared_ptr<SimulatedReview>(new SimulatedReview(settings));
}

double SimulatedReview::Latency() const {
    // A negative latency counts as zero; 200 ms becomes 0.2 seconds.
    return std::max(0, settings_.latencyMs) / 1000.0;
}

std::shared_ptr<ReviewOperation> SimulatedReview::RequestReviewFlow() {
    auto operation = std::make_shared<ReviewOperation>();
    ServiceTimer::After(Latency(), [self = shared_from_this(), operation] {
        // Checked when the latency ends, so going offline after the request still fails it. No
        // ticket is issued then.
        if (World::Current().Service<Device>().internetReachability() == NetworkReachability::NotReachable) {
            operation->Finish(ReviewOperation::ErrorCode::NetworkError);
            return;
        }
        const uint64_t ticket = self->nextTicket_++;
        self->unusedTickets_.insert(ticket);
        operation->Finish(ReviewOperation::ErrorCode::NoError, ReviewInfo{ticket});
    });
    return operation;
}

std::shared_ptr<ReviewOperation> SimulatedReview::LaunchReviewFlow(const ReviewInfo& ticket) {
    auto operation = std::make_shared<ReviewOperation>();
    // The ticket is captured by value because the caller's reference may be gone when the timer
    // fires.
    ServiceTimer::After(Latency(), [self = shared_from_this(), operation, ticket] {
        // Erasing both checks and spends the ticket: 0 means it was never issued or was used
        // before. It is spent even when the next check finds a card already up.
        if (self->unusedTickets_.erase(ticket.ticket) == 0) {
            operation->Finish(ReviewOperation::ErrorCode::InvalidRequest);
            return;
        }
        if (self->LaunchPending()) {
            Log::Info("review: a review card is up already; no other is shown");
            operation->Finish(ReviewOperation::ErrorCode::NoError);
            return;
        }
        ++self->reviewsShown_;
        Log::Info("review: the store review card is shown");
        if (self->settings_.waitForPlayer) {
            self->pendingLaunch_ = operation;
            return;
        }
        operation->Finish(ReviewOperation::ErrorCode::NoError);
    });
    return operation;
}

const char* SimulatedReview::ReviewAnswerName(ReviewAnswer answer) {
    return answer == ReviewAnswer::Submitted ? "submitted" : "not-now";
}

bool SimulatedReview::AnswerReview(ReviewAnswer answer) {
    if (!pendingLaunch_) return false;
    lastAnswer_ = answer;
    Log::Info(answer == ReviewAnswer::Submitted ? "review: the player submitted a review"
                                                : "review: the player chose not now");
    // The pending launch is emptied here, before Finish runs, so LaunchPending is already false in
    // the meantime and a second answer returns false.
    ServiceTimer::After(0.0, [operation = std::move(pendingLaunch_)] {
        operation->Finish(ReviewOperation::ErrorCode::NoError);
    });
    pendingLaunch_ = nullptr;
    return true;
}

}  // namespace cd
