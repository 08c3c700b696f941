/*
 * Runs a request-then-launch coroutine against the simulated review service and checks which error
 * each step ends with. A request yields a ticket, a launch spends it, and both are operations that
 * finish some frames after the call. Reviewer copies the error codes into optionals, which tests
 * read after letting the world run; an empty one means the step has not ended. The last test makes
 * the launch wait for the player and answers the card by hand.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/device/Device.h"
#include "platform/mobile/SimulatedReview.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/MonoBehaviour.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using Code = ReviewOperation::ErrorCode;

// Asks for a review as the rating panel's review object does: a timed routine that waits for each step.
class Reviewer : public MonoBehaviour {
  public:
    // Has to be set before the coroutine starts, since its first step dereferences it.
    std::shared_ptr<SimulatedReview> service;
    std::optional<Code> requestError;
    std::optional<Code> launchError;

    Routine AskForReview() {
        auto request = service->RequestReviewFlow();
        co_await *request;
        requestError = request->Error();
        // Stopping here keeps launchError empty and makes sure the result is dereferenced after a
        // successful request only.
        if (request->Error() != Code::NoError) co_return;
        auto launch = service->LaunchReviewFlow(*request->GetResult());
        co_await *launch;
        launchError = launch->Error();
    }
};

class SimulatedReviewTest : public ::testing::Test {
  protected:
    test::TestWorld w;
    // Built after the world and destroyed before it, following the declaration order.
    std::shared_ptr<SimulatedReview> service = SimulatedReview::Create();
};

TEST_F(SimulatedReviewTest, ARoutineRequestsAndLaunchesTheReviewFlow) {
    auto& reviewer = GameObject::Create("Review").AddComponent<Reviewer>();
    reviewer.service = service;
    reviewer.StartCoroutine(reviewer.AskForReview());
    w.Seconds(0.1);
    EXPECT_FALSE(reviewer.requestError) << "the request takes its latency";
    // Long enough for both steps, since the launch starts when the request has ended.
    w.Seconds(1.0);
    EXPECT_EQ(reviewer.requestError, Code::NoError);
    EXPECT_EQ(reviewer.launchError, Code::NoError);
    EXPECT_EQ(service->reviewsShown(), 1);
}

TEST_F(SimulatedReviewTest, OfflineRequestFailsAndNoReviewShows) {
    w.device().SetInternetReachability(NetworkReachability::NotReachable);
    auto& reviewer = GameObject::Create("Review").AddComponent<Reviewer>();
    reviewer.service = service;
    reviewer.StartCoroutine(reviewer.AskForReview());
    w.Seconds(1.0);
    EXPECT_EQ(reviewer.requestError, Code::NetworkError);
    // Empty rather than an error code: the routine returned before it tried to launch.
    EXPECT_FALSE(reviewer.launchError);
    EXPECT_EQ(service->reviewsShown(), 0);
}

TEST_F(SimulatedReviewTest, ATicketLaunchesOnce) {
    auto request = service->RequestReviewFlow();
    w.Seconds(1.0);
    ASSERT_TRUE(request->GetResult());
    auto first = service->LaunchReviewFlow(*request->GetResult());
    auto second = service->LaunchReviewFlow(*request->GetResult());
    // A number that no request handed out; it is refused with the same code as a ticket already
    // spent.
    auto madeUp = service->LaunchReviewFlow(ReviewInfo{999});
    w.Seconds(1.0);
    EXPECT_EQ(first->Error(), Code::NoError);
    EXPECT_EQ(second->Error(), Code::InvalidRequest);
    EXPECT_EQ(madeUp->Error(), Code::InvalidRequest);
    EXPECT_EQ(service->reviewsShown(), 1);
}

TEST_F(SimulatedReviewTest, WaitingForThePlayerTheLaunchCompletesOnlyOnceAnswered) {
    using Answer = SimulatedReview::ReviewAnswer;
    service->SetWaitForPlayer(true);
    EXPECT_FALSE(service->AnswerReview(Answer::NotNow)) << "no card is up";
    // The service is shared by the whole loop, so its count of shown reviews keeps growing and
    // each pass expects one more. Each card has to be answered before the next pass, or that
    // pass's launch would find a card still up.
    int shown = 0;
    for (const Answer answer : SimulatedReview::kReviewAnswers) {
        SCOPED_TRACE(SimulatedReview::ReviewAnswerName(answer));
        auto& reviewer = GameObject::Create("Review").AddComponent<Reviewer>();
        reviewer.service = service;
        reviewer.StartCoroutine(reviewer.AskForReview());
        // Far longer than the one second that was enough for both steps without waiting, so the
        // open launch is due to the player and not to latency.
        w.Seconds(30.0);
        EXPECT_EQ(reviewer.requestError, Code::NoError);
        EXPECT_FALSE(reviewer.launchError) << "the card waits for the player";
        ASSERT_TRUE(service->LaunchPending());
        EXPECT_EQ(service->reviewsShown(), ++shown);

        // Another launch meanwhile completes without a second card.
        auto request = service->RequestReviewFlow();
        w.Seconds(1.0);
        auto other = service->LaunchReviewFlow(*request->GetResult());
        w.Seconds(1.0);
        EXPECT_EQ(other->Error(), Code::NoError);
        EXPECT_EQ(service->reviewsShown(), shown);
        EXPECT_TRUE(service->LaunchPending());

        EXPECT_TRUE(service->AnswerReview(answer));
        // The card is gone as soon as AnswerReview returns, while the launch operation ends at a
        // later frame; between the two, LaunchPending is false and the routine still has no
        // result.
        EXPECT_FALSE(service->LaunchPending());
        EXPECT_FALSE(service->AnswerReview(answer)) << "answered once";
        EXPECT_FALSE(reviewer.launchError) << "the answer arrives at a frame, never inside the call";
        w.Seconds(0.1);
        // Either answer completes the flow without an error: the game is never told.
        EXPECT_EQ(reviewer.launchError, Code::NoError);
        EXPECT_EQ(service->lastAnswer(), answer);
    }
}

}  // namespace
}  // namespace cd
