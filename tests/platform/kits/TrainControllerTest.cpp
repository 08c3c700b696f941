/*
 * Runs a train along a track and checks its distance, speed and lap count, and the wagons that
 * follow it. The fixture tests load a closed loop with a train and wagons from a scene file, while
 * the others build a bare track and locomotive in code to reach the odd cases: an open end, no
 * points, and numbers that are not finite. Position is compared through the track itself, by
 * asking it for the point at the train's distance. In the tests that set points by hand, Rebuild
 * has to follow before the track is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/kits/vehicles/TrainController.h"
#include "platform/kits/vehicles/TrainTrack.h"
#include "platform/kits/vehicles/WagonManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

class TrainControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneFile::Build(std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures" / "train_loop.json");
        // The controller and the wagon manager sit on the same object. The pointers are borrowed
        // from the scene and dereferenced unchecked, so the fixture must keep these names.
        train = GameObject::Find("Train")->GetComponent<TrainController>().get();
        track = GameObject::Find("Track")->GetComponent<TrainTrack>().get();
        wagons = GameObject::Find("Train")->GetComponent<WagonManager>().get();
    }

    // Each wagon sits on the rails its spacing behind the one in front.
    void ExpectWagonsInLine() {
        for (size_t i = 0; i < wagons->wagons.size(); ++i) {
            // Wagon 0 hangs one spacing back, hence i + 1: wagon 2 is three spacings behind the
            // train. Near the loop's zero point this goes negative, and the track has to accept
            // that.
            const float behind = train->distance() - wagons->spacing * static_cast<float>(i + 1);
            const glm::vec3 at = wagons->wagons[i]->position();
            EXPECT_LT(glm::length(at - track->PointAt(behind)), 0.05f) << "wagon " << i;
            // With unit vectors, 0.99 allows about 8 degrees between the wagon and the rails.
            EXPECT_GT(glm::dot(wagons->wagons[i]->forward(), track->TangentAt(behind)), 0.99f)
                << "wagon " << i;
        }
    }

    test::TestWorld w;
    TrainController* train = nullptr;
    TrainTrack* track = nullptr;
    WagonManager* wagons = nullptr;
};

TEST_F(TrainControllerTest, CompletesALoopWithItsWagonsInLine) {
    const glm::vec3 start = track->PointAt(30.0f);
    w.Frames(1);
    EXPECT_LT(glm::length(GameObject::Find("Train")->transform().position() - start), 0.5f)
        << "set on the rails";
    ExpectWagonsInLine();

    const float length = track->length();
    // Four 60 m sides make 240 m; the bound of 216 m lets the curve cut the corners by a tenth.
    EXPECT_GT(length, 4 * 60.0f * 0.9f);
    int frames = 0;
    // Capped at two minutes of simulated time, so a train that never gets round fails the next
    // assertion instead of hanging the run.
    while (train->laps() == 0 && frames < 60 * 120) {
        w.Frames(1);
        ++frames;
        if (frames % 97 == 0) ExpectWagonsInLine();
    }
    // A lap counts from where the train set off, 30 m along, not from the track's zero point; the
    // position check below depends on that.
    ASSERT_EQ(train->laps(), 1);
    EXPECT_NEAR(train->speed(), 20.0f, 1e-3f);
    // Back where it set off, within one step of travel.
    EXPECT_LT(glm::length(GameObject::Find("Train")->transform().position() - start), 20.0f * 2.0f / 60.0f);
    ExpectWagonsInLine();
    EXPECT_EQ(train->Tpspos->gameObject().name(), "Exit");
}

TEST_F(TrainControllerTest, DisableTrainStopsItAndEnableTrainSetsItGoing) {
    w.Seconds(6.0);
    ASSERT_GT(train->speed(), 15.0f);
    train->DisableTrain();
    w.Seconds(6.0);
    // Exactly zero, not merely slow: the train must not creep, or the distance comparison two
    // seconds later would fail.
    EXPECT_EQ(train->speed(), 0.0f);
    const float stopped = train->distance();
    w.Seconds(2.0);
    EXPECT_EQ(train->distance(), stopped) << "stays stopped";
    ExpectWagonsInLine();

    train->EnableTrain();
    w.Seconds(2.0);
    EXPECT_GT(train->speed(), 5.0f);
    // Asks only for a change, which holds whether or not the distance starts again from zero after
    // a lap.
    EXPECT_NE(train->distance(), stopped);
}

TEST_F(TrainControllerTest, DisabledWagonManagerLeavesTheWagonsBehind) {
    w.Seconds(1.0);
    wagons->SetEnabled(false);
    // A copy, taken after the manager is switched off. The wagons must stay exactly here while the
    // train, which does not depend on the manager, runs on.
    const glm::vec3 left = wagons->wagons[0]->position();
    w.Seconds(2.0);
    EXPECT_EQ(wagons->wagons[0]->position(), left);
    EXPECT_GT(train->distance(), 30.0f);
}

TEST(TrainTrackTest, OpenTrackStopsTheTrainAtItsEnd) {
    test::TestWorld w;
    GameObject& rails = GameObject::Create("Rails");
    auto& track = rails.AddComponent<TrainTrack>();
    track.closed = false;
    track.points = {{0, 0, 0}, {0, 0, 20}, {0, 0, 40}};
    track.Rebuild();
    EXPECT_NEAR(track.length(), 40.0f, 1e-3f);
    // An open track holds distances to its ends instead of wrapping them: -5 gives the start, and
    // 55 the end at 40.
    EXPECT_NEAR(track.PointAt(-5.0f).z, 0.0f, 1e-4f);
    EXPECT_NEAR(track.PointAt(55.0f).z, 40.0f, 1e-4f);

    GameObject& loco = GameObject::Create("Loco");
    auto& train = loco.AddComponent<TrainController>();
    train.track = Ref<TrainTrack>(track);
    // Quick enough to reach the end well within the five seconds, so the checks see a train
    // already stopped there.
    train.acceleration = 100.0f;
    w.Seconds(5.0);
    EXPECT_EQ(train.laps(), 0);
    EXPECT_EQ(train.speed(), 0.0f);
    EXPECT_NEAR(loco.transform().position().z, 40.0f, 1e-3f);
}

TEST(TrainTrackTest, TooFewPointsIsReportedNotACrash) {
    test::TestWorld w;
    GameObject& rails = GameObject::Create("Rails");
    // Away from the origin, where the locomotive is created, so the final position shows that the
    // train was moved to the track's own object for want of points.
    rails.transform().SetPosition({5, 0, 0});
    auto& track = rails.AddComponent<TrainTrack>();
    GameObject& loco = GameObject::Create("Loco");
    auto& train = loco.AddComponent<TrainController>();
    train.track = Ref<TrainTrack>(track);
    w.Seconds(1.0);
    EXPECT_EQ(track.length(), 0.0f);
    EXPECT_EQ(train.laps(), 0);
    EXPECT_EQ(loco.transform().position(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(w.log->Contains("at least two points"));
}

// A track point gone to NaN, or speeds at the top of the float range, stop the lap count and the
// train's place from turning into garbage.
TEST(TrainTrackTest, NaNPointsAndHugeSpeedsKeepTheTrainOnFiniteNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        glm::vec3 point;
        float speed;
        int laps;  // -1: any count from 0 up
    };
    const Case cases[] = {
        {"a NaN point", {nan, 0, 20}, 20.0f, 0},
        {"an infinite point", {std::numeric_limits<float>::infinity(), 0, 20}, 20.0f, 0},
        {"the fastest a float holds", {20, 0, 20}, std::numeric_limits<float>::max(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, so nothing carries over from a case with broken numbers.
        test::TestWorld w;
        auto& track = GameObject::Create("Rails").AddComponent<TrainTrack>();
        track.points = {{0, 0, 0}, c.point, {0, 0, 40}};
        track.Rebuild();
        GameObject& loco = GameObject::Create("Loco");
        auto& train = loco.AddComponent<TrainController>();
        train.track = Ref<TrainTrack>(track);
        train.maxSpeed = c.speed;
        // Equal to the top speed, so that speed is reached in about one second and the train runs
        // at it for the rest.
        train.acceleration = c.speed;
        w.Seconds(3.0);
        if (c.laps >= 0) {
            EXPECT_EQ(train.laps(), c.laps);
        } else {
            // At the largest float a single step covers vastly more laps than an int can hold, so
            // no exact count is expected, only that it has not turned negative.
            EXPECT_GE(train.laps(), 0);
            EXPECT_TRUE(std::isfinite(loco.transform().position().x)) << loco.transform().position().x;
        }
        EXPECT_TRUE(std::isfinite(train.distance()));
        // A plain remainder of infinity or NaN is NaN, so these two hold only if Wrap deals with
        // such input separately.
        EXPECT_TRUE(std::isfinite(track.Wrap(std::numeric_limits<float>::infinity())));
        EXPECT_TRUE(std::isfinite(track.Wrap(nan)));
    }
}
}  // namespace
}  // namespace cd
