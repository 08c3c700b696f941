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
    std::shared_ptr<SimulatedReview> service;
    std::optional<Code> requestError;
    std::optional<Code> launchError;

    Routine AskForReview() {
        auto request = service->RequestReviewFlow();
        co_await *request;
        requestError = request->Error();
        if (request->Error() != Code::NoError) co_return;
        auto launch = service->LaunchReviewFlow(*request->GetResult());
        co_await *launch;
        launchError = launch->Error();
    }
};

class SimulatedReviewTest : public ::testing::Test {
  protected:
    SimulatedReviewTest() { Device::Reset(); }
    ~SimulatedReviewTest() override { Device::Reset(); }

    test::TestWorld w;
    std::shared_ptr<SimulatedReview> service = SimulatedReview::Create();
};

TEST_F(SimulatedReviewTest, ARoutineRequestsAndLaunchesTheReviewFlow) {
    auto& reviewer = GameObject::Create("Review").AddComponent<Reviewer>();
    reviewer.service = service;
    reviewer.StartCoroutine(reviewer.AskForReview());
    w.Seconds(0.1);
    EXPECT_FALSE(reviewer.requestError) << "the request takes its latency";
    w.Seconds(1.0);
    EXPECT_EQ(reviewer.requestError, Code::NoError);
    EXPECT_EQ(reviewer.launchError, Code::NoError);
    EXPECT_EQ(service->reviewsShown(), 1);
}

TEST_F(SimulatedReviewTest, OfflineRequestFailsAndNoReviewShows) {
    Device::SetInternetReachability(NetworkReachability::NotReachable);
    auto& reviewer = GameObject::Create("Review").AddComponent<Reviewer>();
    reviewer.service = service;
    reviewer.StartCoroutine(reviewer.AskForReview());
    w.Seconds(1.0);
    EXPECT_EQ(reviewer.requestError, Code::NetworkError);
    EXPECT_FALSE(reviewer.launchError);
    EXPECT_EQ(service->reviewsShown(), 0);
}

TEST_F(SimulatedReviewTest, ATicketLaunchesOnce) {
    auto request = service->RequestReviewFlow();
    w.Seconds(1.0);
    ASSERT_TRUE(request->GetResult());
    auto first = service->LaunchReviewFlow(*request->GetResult());
    auto second = service->LaunchReviewFlow(*request->GetResult());
    auto madeUp = service->LaunchReviewFlow(ReviewInfo{999});
    w.Seconds(1.0);
    EXPECT_EQ(first->Error(), Code::NoError);
    EXPECT_EQ(second->Error(), Code::InvalidRequest);
    EXPECT_EQ(madeUp->Error(), Code::InvalidRequest);
    EXPECT_EQ(service->reviewsShown(), 1);
}

}  // namespace
}  // namespace cd
