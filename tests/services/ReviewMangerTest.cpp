/*
 * Checks that showing the review object requests a review flow and launches it a single time, and
 * that a failed request ends with no launch and no error line. The service answers over simulated
 * time, so the tests run the world before they look.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/mobile/SimulatedServices.h"
#include "services/ReviewManger.h"
#include "support/TestWorld.h"

namespace {

class ReviewMangerTest : public ::testing::Test {
  protected:
    cd::test::TestWorld w;
    cd::SimulatedServices services{w.world};
};

TEST_F(ReviewMangerTest, FirstShowingRequestsTheFlowAndLaunchesItWithTheTicketOnce) {
    auto& reviewObject = cd::GameObject::Create("ReviewObject");
    reviewObject.SetActive(false);
    auto& review = reviewObject.AddComponent<ReviewManger>();
    w.Seconds(1.0);
    EXPECT_EQ(services.review().reviewsShown(), 0) << "nothing before the object is shown";

    reviewObject.SetActive(true);
    w.Frames(1);
    // The addresses are compared, so the component has to use the very service that was installed
    // and not another one.
    EXPECT_EQ(review._reviewManager, &services.review());
    w.Seconds(1.0);
    EXPECT_EQ(services.review().reviewsShown(), 1);
    EXPECT_FALSE(review._playReviewInfo) << "the ticket is used once and dropped";

    // Showing the object again must not start a second review, so the count below stays at 1.
    reviewObject.SetActive(false);
    reviewObject.SetActive(true);
    w.Seconds(1.0);
    EXPECT_EQ(services.review().reviewsShown(), 1);
}

TEST_F(ReviewMangerTest, AFailedRequestEndsTheReviewSilently) {
    // The network is cut before the component exists, so even its first request fails.
    w.device().SetInternetReachability(cd::NetworkReachability::NotReachable);
    auto& review = cd::GameObject::Create("ReviewObject").AddComponent<ReviewManger>();
    w.Seconds(1.0);
    EXPECT_EQ(services.review().reviewsShown(), 0);
    EXPECT_FALSE(review._playReviewInfo);
    // Only error lines are ruled out; the failure may still be logged at a lower level.
    for (const auto& line : w.log->Lines()) EXPECT_NE(line.level, cd::LogLevel::Error) << line.text;
}

}  // namespace
