#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>

#include "platform/mobile/ReviewService.h"

namespace cd {

// The review service's stand-in. A request answers after its latency with a ticket, or with a
// network error while the device is offline; launching with a ticket it handed out and that was
// not used yet "shows" the review card (a log line, counted), anything else is an invalid request.
// The shown card is answered at once; with waitForPlayer the launch stays under way (LaunchPending)
// until AnswerReview gives the player's choice. Either choice completes the launch without an
// error, since a real service never tells the game whether the player rated. A launch while a card
// is up completes at once without showing another, as a real service may skip the card.
//
// Held by shared_ptr (Create), so that answers still due when it goes do no harm. Main thread only.
class SimulatedReview final : public ReviewService, public std::enable_shared_from_this<SimulatedReview> {
  public:
    struct Settings {
        int latencyMs = 200;
        // A shown review card waits for AnswerReview. Off for tests and scripted runs.
        bool waitForPlayer = false;
    };

    enum class ReviewAnswer { Submitted, NotNow };
    static constexpr std::array<ReviewAnswer, 2> kReviewAnswers{ReviewAnswer::Submitted,
                                                                ReviewAnswer::NotNow};
    // What closing the card without a choice picks.
    static constexpr ReviewAnswer kDefaultReviewAnswer = ReviewAnswer::NotNow;
    // "submitted", "not-now": as the console takes them.
    static const char* ReviewAnswerName(ReviewAnswer answer);

    static std::shared_ptr<SimulatedReview> Create() { return Create(Settings{}); }
    static std::shared_ptr<SimulatedReview> Create(Settings settings);

    std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& ticket) override;

    int reviewsShown() const { return reviewsShown_; }

    const Settings& settings() const { return settings_; }
    void SetWaitForPlayer(bool wait) { settings_.waitForPlayer = wait; }
    // A shown review card waits for the player (waitForPlayer only).
    bool LaunchPending() const { return static_cast<bool>(pendingLaunch_); }
    // The player answers the card: the launch completes at the next frame's async point. False
    // when no card waits.
    bool AnswerReview(ReviewAnswer answer);
    std::optional<ReviewAnswer> lastAnswer() const { return lastAnswer_; }

  private:
    explicit SimulatedReview(Settings settings) : settings_(settings) {}
    double Latency() const;

    Settings settings_;
    uint64_t nextTicket_ = 1;
    std::set<uint64_t> unusedTickets_;
    int reviewsShown_ = 0;
    std::shared_ptr<ReviewOperation> pendingLaunch_;
    std::optional<ReviewAnswer> lastAnswer_;
};

}  // namespace cd
