/*
 * Checks that a PlayableDirector moves objects, switches them on and off and calls operations at
 * the right moments of a timeline. CutSceneListener writes the calls it gets into one static list,
 * and the tests compare that list, the body's x, the title's active flag and the director's clock
 * with what the timeline prescribes. Most tests go through Stage, which empties the list, builds
 * the world and hangs the animated objects under the director; the test then calls Play and steps
 * frames of 0.25 s. The last one loads its cut-scene from JSON instead, so it clears the list
 * itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/anim/AnimationClipLibrary.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TestWorld.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace cd {

// What a cut-scene calls: its calls, with the time they came at.
class CutSceneListener : public MonoBehaviour {
  public:
    // A function-local static, so the list outlives the listeners and worlds that fill it. Calls
    // from an earlier test stay in it until someone clears it.
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
    void Cue(std::string name) { Calls().push_back(name); }
    void Finish() { Calls().push_back("finish"); }
};

// Signals name their operation as a string, so the names registered here are the ones a timeline
// can call. The test that sends 'Vanish' relies on that name being absent.
CD_REFLECT(CutSceneListener) {
    type.Op("Cue", &CutSceneListener::Cue).Op("Finish", &CutSceneListener::Finish);
}

namespace {

// The leading slash addresses a root object, whereas the track targets in Intro() are paths below
// the director.
TimelineSignal Signal(double time, const char* operation, std::vector<std::string> arguments = {}) {
    TimelineSignal s;
    s.time = time;
    s.target = "/Listener";
    s.component = "CutSceneListener";
    s.operation = operation;
    s.arguments = std::move(arguments);
    return s;
}

// Without a clip a span is only a start and a duration, which is enough for an Activation track:
// Span(0.5, 0.5) shows the title from 0.5 s up to 1 s.
TimelineClip Span(double start, double duration, std::shared_ptr<AnimationClip> clip = nullptr) {
    TimelineClip c;
    c.clip = std::move(clip);
    c.start = start;
    c.duration = duration;
    return c;
}

// Two seconds: the camera slides x 0..10 in the first, holds 20 from 1.5 s; the title shows from
// 0.5 s to 1 s; cues at 0, 1 and 2 s.
std::shared_ptr<TimelineAsset> Intro() {
    auto timeline = std::make_shared<TimelineAsset>();
    TimelineTrack flight;
    flight.name = "Flight";
    flight.target = "Rig";
    flight.clips = {Span(0, 1, test::SlideClip("Flight", "Body", 0, 10, 1, false)),
                    Span(1.5, 0.5, test::HoldClip("Hover", "Body", 20, 1, false))};
    TimelineTrack title;
    title.name = "Title";
    title.type = TimelineTrackType::Activation;
    title.target = "Rig/Title";
    title.clips = {Span(0.5, 0.5)};
    TimelineTrack cues;
    cues.type = TimelineTrackType::Signal;
    cues.signals = {Signal(0, "Cue", {"start"}), Signal(1, "Cue", {"middle"}), Signal(2, "Finish")};
    timeline->tracks = {flight, title, cues};
    return timeline;
}

struct Stage {
    // Members are initialised in the order they are declared, so the world is up before the Create
    // calls below run.
    test::TestWorld w;
    GameObject& director = GameObject::Create("Director");
    GameObject& rig = test::MakeWalker("Rig");
    GameObject& title = GameObject::Create("Title");
    PlayableDirector* player = nullptr;
    int stops = 0;

    Stage() {
        CutSceneListener::Calls().clear();
        GameObject::Create("Listener").AddComponent<CutSceneListener>();
        // The nesting has to match the targets 'Rig' and 'Rig/Title' in Intro(), which are looked
        // up from the director.
        rig.transform().SetParent(&director.transform(), false);
        title.transform().SetParent(&rig.transform(), false);
        // 0.25 is exact in binary and divides every boundary in Intro(), so frames land exactly on
        // 0.5, 1, 1.5 and 2 s and the clock can be compared without drift.
        w.world.SetFrameTime(0.25);
        player = &director.AddComponent<PlayableDirector>();
        player->playOnAwake = false;
        player->playableAsset = Intro();
        // The callback holds this, so a Stage must stay where it was built; the tests keep it as a
        // local.
        player->stopped.Subscribe([this](PlayableDirector&) { ++stops; });
    }
    float x() { return test::BodyX(rig); }
};

TEST(PlayableDirectorTest, TracksAnimateSwitchAndSignalAlongTheTimeline) {
    Stage s;
    // The hover span ends at 1.5 + 0.5 = 2, which is also the time of the last signal.
    EXPECT_DOUBLE_EQ(s.player->duration(), 2.0);
    s.player->extrapolationMode = DirectorWrapMode::None;
    s.player->Play();
    struct Frame {
        float x;
        bool titleShown;
        std::vector<std::string> calls;
    };
    // Row i is the state after (i + 1) * 0.25 s. The slide gives x = 10 * t, so 0.25 s reads 2.5.
    // The title's span includes its start but not its end: shown at 0.5, hidden again at 1.0.
    const std::vector<Frame> frames = {
        {2.5f, false, {"start"}},             // 0.25 s; the cue at 0 comes with the first step
        {5.0f, true, {"start"}},              // 0.5
        {7.5f, true, {"start"}},              // 0.75
        {10.0f, false, {"start", "middle"}},  // 1.0
        {10.0f, false, {"start", "middle"}},  // 1.25: between clips the flight holds its end
        {20.0f, false, {"start", "middle"}},  // 1.5
        {20.0f, false, {"start", "middle"}},  // 1.75
        // 2.0: the end; stopping reverts the title to how the track found it
        {20.0f, true, {"start", "middle", "finish"}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        s.w.Frames(1);
        EXPECT_NEAR(s.x(), frames[i].x, 1e-4f);
        EXPECT_EQ(s.title.activeSelf(), frames[i].titleShown);
        EXPECT_EQ(CutSceneListener::Calls(), frames[i].calls);
    }
    EXPECT_EQ(s.stops, 1) << "None stops at the end";
    EXPECT_EQ(s.player->state(), PlayState::Paused);
    EXPECT_DOUBLE_EQ(s.player->time(), 0.0);
    // A stopped director must not start over: four more frames add nothing to the three calls.
    s.w.Frames(4);
    EXPECT_EQ(CutSceneListener::Calls().size(), 3u);
}

TEST(PlayableDirectorTest, HoldKeepsTheLastFrameAndLoopCallsTheSignalsAgain) {
    {
        Stage s;
        s.player->Play();
        // Twelve frames make 3 s, one more than the timeline has. No wrap mode is set, so this is
        // the default: the clock stays at 2.0, the state stays Playing, and 'finish' comes once
        // although the clock rests on its cue.
        s.w.Frames(12);
        EXPECT_EQ(s.player->state(), PlayState::Playing);
        EXPECT_DOUBLE_EQ(s.player->time(), 2.0);
        EXPECT_EQ(CutSceneListener::Calls(), (std::vector<std::string>{"start", "middle", "finish"}));
        EXPECT_EQ(s.stops, 0);
        s.player->Stop();
        EXPECT_EQ(s.stops, 1);
    }
    {
        Stage s;
        s.player->extrapolationMode = DirectorWrapMode::Loop;
        s.player->Play();
        s.w.Frames(9);  // 2.25 s: once round and a quarter second on
        // 2.25 - 2.0 leaves 0.25, where the slide reads 2.5. The cue at 0 counts again in the new
        // round, hence the second 'start'.
        EXPECT_DOUBLE_EQ(s.player->time(), 0.25);
        EXPECT_NEAR(s.x(), 2.5f, 1e-4f);
        EXPECT_EQ(CutSceneListener::Calls(),
                  (std::vector<std::string>{"start", "middle", "finish", "start"}));
    }
}

TEST(PlayableDirectorTest, PauseHoldsTheTimeAndMovingItByHandCallsNothing) {
    Stage s;
    s.player->Play();
    s.w.Frames(2);
    s.player->Pause();
    s.w.Frames(4);
    EXPECT_DOUBLE_EQ(s.player->time(), 0.5);
    // Jumps from 0.5 to 1.75, over the cue at 1. Evaluate() poses the rig at the new time without
    // waiting for a frame.
    s.player->SetTime(1.75);
    s.player->Evaluate();
    EXPECT_NEAR(s.x(), 20.0f, 1e-4f);
    s.player->Resume();
    s.w.Frames(1);
    EXPECT_EQ(CutSceneListener::Calls(), (std::vector<std::string>{"start", "finish"}))
        << "the middle was skipped";

    // Set while stopped, the time is where the next play starts, its signals included.
    s.player->Stop();
    s.player->SetTime(1.0);
    s.player->Play();
    s.w.Frames(1);
    EXPECT_DOUBLE_EQ(s.player->time(), 1.25);
    EXPECT_EQ(CutSceneListener::Calls().back(), "middle");
}

TEST(PlayableDirectorTest, SignalsThatMissTheirTargetAreReportedAndTheRestGoOn) {
    Stage s;
    auto timeline = Intro();
    // Each insertion goes to the front, so the order at 0 s becomes the bad cue, the lost one,
    // 'Vanish' and then 'start'. The valid cue is thus called only if three failures before it do
    // not end the step.
    auto& cues = timeline->tracks[2].signals;
    cues.insert(cues.begin(), Signal(0, "Vanish"));
    TimelineSignal lost = Signal(0, "Cue", {"x"});
    lost.target = "/Nobody";
    cues.insert(cues.begin(), lost);
    // Cue takes one string and gets none here: the operation is found, but the call fails.
    TimelineSignal bad = Signal(0, "Cue", {});
    cues.insert(cues.begin(), bad);
    timeline->tracks[0].target = "Missing";
    s.player->playableAsset = timeline;
    s.player->Play();
    s.w.Frames(1);
    EXPECT_TRUE(s.w.log->Contains("track 'Flight' finds no object at 'Missing'"));
    EXPECT_TRUE(s.w.log->Contains("signal 'Vanish' at 0 s finds no such operation"));
    EXPECT_TRUE(s.w.log->Contains("finds no object at '/Nobody'"));
    EXPECT_TRUE(s.w.log->Contains("signal 'Cue' at 0 s failed"));
    EXPECT_EQ(CutSceneListener::Calls(), (std::vector<std::string>{"start"}));
    EXPECT_TRUE(s.title.activeSelf() == false) << "the other tracks play";
}

constexpr const char* kScene = R"({
  "objects": [
    { "name": "Listener", "components": [ { "type": "CutSceneListener" } ] },
    { "name": "Intro", "children": [ { "name": "Camera" } ],
      "components": [ { "type": "PlayableDirector", "fields": {
          "extrapolationMode": "None",
          "playableAsset": { "tracks": [
            { "type": "Animation", "target": "Camera", "clips": [ { "clip": "intro/Flight" } ] },
            { "type": "Signal", "signals": [ { "time": 1, "target": "/Listener", "operation": "Cue",
                                               "arguments": [ "landed" ] } ] } ] } } } ] }
  ]
})";

TEST(PlayableDirectorTest, ACutSceneFromASceneFilePlaysOnAwake) {
    test::TestWorld w;
    CutSceneListener::Calls().clear();
    auto flight = std::make_shared<AnimationClip>();
    flight->name = "intro/Flight";
    flight->length = 1.0f;
    AnimationChannel path;
    // Two keys one second apart. The channel names no node, so it moves the track's target itself,
    // the Camera.
    path.times = {0, 1};
    path.vectors = {{0, 50, -100}, {0, 2, -5}};
    flight->channels.push_back(path);
    // Added before the scene is built, because the JSON refers to the clip only by its name.
    AnimationClipLibrary::Add(flight);
    const auto file = std::filesystem::temp_directory_path() / "citydrive_anim_intro.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Build reads it.
    std::ofstream(file) << kScene;
    SceneFile::Build(file);
    PlayableDirector& director = *GameObject::Find("Intro")->GetComponent<PlayableDirector>();
    int stops = 0;
    director.stopped.Subscribe([&](PlayableDirector&) { ++stops; });
    w.Seconds(0.5);
    const glm::vec3 camera = GameObject::Find("Intro/Camera")->transform().localPosition();
    // Half way from y = 50 to y = 2 is 26. The camera drops 48 units a second, so the tolerance of
    // 0.5 covers about a hundredth of a second.
    EXPECT_NEAR(camera.y, 26.0f, 0.5f);
    // 0.5 + 0.6 = 1.1 s passes the end at 1 s, where the signal sits too. It must still be called,
    // and the camera must keep the last key after the stop.
    w.Seconds(0.6);
    EXPECT_EQ(CutSceneListener::Calls(), std::vector<std::string>{"landed"});
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(GameObject::Find("Intro/Camera")->transform().localPosition(), glm::vec3(0, 2, -5));
    // The library is static, so the clip would otherwise remain for later tests.
    AnimationClipLibrary::Clear();
}

}  // namespace
}  // namespace cd
