// Cost of animation: 200 characters of 12 nodes each, every one running an animator whose state is
// a 1D blend of idle, walk and run (rotations on 11 nodes, the hips' height), its speed parameter
// swept so that transitions to and from a jump state and crossfades keep happening. Measured per
// frame of the world (which does nothing else here), and the heap allocations of those frames
// (global operator new is counted in this program). Also the same characters on the legacy clip
// player and a timeline driving one camera, the cut-scene case.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"
#include "support/AllocationCounter.h"

namespace {

using bench::allocations;

constexpr int kCharacters = 200;
// Parents stand before their children, because MakeCharacter looks each parent up by path when it
// creates a node. Gait uses the same paths, so the clips and the hierarchy must change together.
const char* const kLimbs[] = {"Spine",
                              "Spine/Chest",
                              "Spine/Chest/Neck",
                              "Spine/Chest/Neck/Head",
                              "Spine/Chest/ArmL",
                              "Spine/Chest/ArmL/ForearmL",
                              "Spine/Chest/ArmR",
                              "Spine/Chest/ArmR/ForearmR",
                              "LegL",
                              "LegL/ShinL",
                              "LegR",
                              "LegR/ShinR"};

// A gait: each limb swings about x with its own phase, keyed ten times a second.
std::shared_ptr<cd::AnimationClip> Gait(const char* name, float length, float amplitude, float bob,
                                        bool loop) {
    auto clip = std::make_shared<cd::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->loop = loop;
    // One key per tenth of a second plus the closing one: a length of 2 gives 21 keys, 0.6 gives
    // 7. The length must be at least 0.1, since the key times divide by keys - 1.
    const int keys = static_cast<int>(length * 10.0f) + 1;
    int limb = 0;
    for (const char* path : kLimbs) {
        // The first path, Spine, gets no rotation channel, which leaves 11. The counter still
        // advances for it, as it also sets each limb's phase.
        if (limb > 0) {
            cd::AnimationChannel channel;
            channel.nodePath = path;
            channel.property = cd::AnimationChannel::Property::Rotation;
            for (int k = 0; k < keys; ++k) {
                const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
                channel.times.push_back(t);
                // One full sine period over the clip, so the last key matches the first and a
                // looping clip joins without a jump. Neighbouring limbs are one radian apart.
                const float angle = amplitude * std::sin(6.2831853f * t / length + static_cast<float>(limb));
                channel.rotations.push_back(glm::angleAxis(angle, glm::vec3(1, 0, 0)));
            }
            clip->channels.push_back(std::move(channel));
        }
        ++limb;
    }
    cd::AnimationChannel hips;
    hips.nodePath = "";
    for (int k = 0; k < keys; ++k) {
        const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
        hips.times.push_back(t);
        // Twice the angular speed of the limbs: the body rises and falls two times per cycle
        // around height 1. With a bob of 0.03 it moves between 0.97 and 1.03 and ends where it
        // began.
        hips.vectors.push_back({0, 1.0f + bob * std::sin(12.566f * t / length), 0});
    }
    clip->channels.push_back(std::move(hips));
    return clip;
}

// Builds a controller of two states that every animator in the crowd shares. Move blends three
// gaits by the speed parameter, the jump trigger leads to Jump, and Jump returns by its exit time.
// States and parameters are tied together by name, so a renamed one must change in each place that
// mentions it.
std::shared_ptr<cd::AnimatorController> Locomotion() {
    using cd::AnimatorConditionMode;
    auto c = std::make_shared<cd::AnimatorController>();
    cd::AnimatorControllerParameter speed;
    speed.name = "speed";
    cd::AnimatorControllerParameter jump;
    jump.name = "jump";
    jump.type = cd::AnimatorControllerParameterType::Trigger;
    c->parameters = {speed, jump};
    cd::AnimatorState move;
    move.name = "Move";
    move.blendParameter = "speed";
    cd::ChildMotion idle, walk, run;
    idle.motion = Gait("Idle", 2.0f, 0.05f, 0.01f, true);
    walk.motion = Gait("Walk", 1.0f, 0.5f, 0.03f, true);
    walk.threshold = 2.0f;
    run.motion = Gait("Run", 0.6f, 0.9f, 0.06f, true);
    // The thresholds are speeds: 2 is a plain walk, 6 a plain run, and a speed of 3 falls between
    // the two. The benchmark's sweep tops out at 6 to match.
    run.threshold = 6.0f;
    move.blendTree = {idle, walk, run};
    cd::AnimatorState leap;
    leap.name = "Jump";
    leap.motion = Gait("Jump", 0.8f, 0.3f, 0.3f, false);
    // The states are copied in here, so later changes to the local move or leap would not reach
    // the controller.
    c->states = {move, leap};
    cd::AnimatorStateTransition up;
    up.from = "Move";
    up.to = "Jump";
    up.duration = 0.1f;
    cd::AnimatorCondition trigger;
    trigger.parameter = "jump";
    up.conditions = {trigger};
    cd::AnimatorStateTransition down;
    down.from = "Jump";
    down.to = "Move";
    // This transition has no condition; the exit time alone brings a character back from Jump.
    down.hasExitTime = true;
    down.exitTime = 0.9f;
    down.duration = 0.2f;
    c->transitions = {up, down};
    return c;
}

// Builds a root and its 12 nodes, with the roots laid out in rows of 20, two units apart. Index 45
// is column 5 of row 2, so it stands at x 10, z 4. Create is given no world, and the callers
// construct theirs first.
cd::GameObject& MakeCharacter(int index) {
    cd::GameObject& root = cd::GameObject::Create("Character" + std::to_string(index));
    root.transform().SetPosition(
        {static_cast<float>(index % 20) * 2.0f, 0, static_cast<float>(index / 20) * 2.0f});
    for (const char* path : kLimbs) {
        // The path splits at its last slash: "Spine/Chest/ArmL" makes a node named ArmL under the
        // node found at "Spine/Chest". A path without a slash, such as LegL, hangs directly from
        // the root.
        std::string p = path;
        const auto slash = p.rfind('/');
        cd::Transform* parent =
            slash == std::string::npos ? &root.transform() : root.transform().Find(p.substr(0, slash));
        cd::GameObject& node = cd::GameObject::Create(slash == std::string::npos ? p : p.substr(slash + 1));
        node.transform().SetParent(parent, false);
        node.transform().SetLocalPosition({0, 0.3f, 0});
    }
    return root;
}

// Takes the allocations and frames of the measured loop only. It divides by frames, so that loop
// must have run at least once.
void Report(benchmark::State& state, long long allocated, int frames) {
    state.counters["allocations/frame"] = static_cast<double>(allocated) / frames;
    // 13 is the 12 limbs plus the root, 2600 nodes for the whole crowd.
    state.counters["nodes"] = kCharacters * 13;
}

void BM_AnimatorCrowd(benchmark::State& state) {
    cd::Log::SetStderrEnabled(false);
    cd::World world(std::make_shared<cd::VirtualClock>());
    auto controller = Locomotion();
    std::vector<cd::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        cd::Animator& a = MakeCharacter(i).AddComponent<cd::Animator>();
        a.controller = controller;
        animators.push_back(&a);
    }
    int frame = 0;
    // One frame of work, shared by the warm-up and the measured loop. The frame counter runs on
    // from one to the other, so the speed sweep and the jump schedule continue without a restart.
    const auto drive = [&] {
        for (size_t i = 0; i < animators.size(); ++i) {
            const float phase = static_cast<float>(frame) * 0.01f + static_cast<float>(i);
            // Speed swings between 0 and 6, across the whole blend range, with a period of about
            // 628 frames. The index offsets the phase, so the characters are spread over the range
            // at any moment.
            animators[i]->SetFloat("speed", 3.0f + 3.0f * std::sin(phase));
            // Each character jumps once in 90 frames. The index staggers them, so two or three of
            // the 200 start a jump in a frame and the load stays even; on frame 0 they are 0, 90
            // and 180.
            if ((frame + static_cast<int>(i)) % 90 == 0) animators[i]->SetTrigger("jump");
        }
        world.Frame();
        ++frame;
    };
    // 120 frames exceed the 90-frame jump interval, so every character has been sent a jump before
    // counting starts.
    for (int i = 0; i < 120; ++i) drive();  // bound, every path taken once
    // Read after the warm-up, so that building the scene and the first frames don't count towards
    // the steady state.
    const long long before = allocations.load(std::memory_order_relaxed);
    int frames = 0;
    for (auto _ : state) {
        drive();
        ++frames;
    }
    Report(state, allocations.load(std::memory_order_relaxed) - before, frames);
}
BENCHMARK(BM_AnimatorCrowd)->Unit(benchmark::kMicrosecond);

void BM_LegacyCrowd(benchmark::State& state) {
    cd::Log::SetStderrEnabled(false);
    cd::World world(std::make_shared<cd::VirtualClock>());
    auto walk = Gait("Walk", 1.0f, 0.5f, 0.03f, true);
    auto wave = Gait("Wave", 1.5f, 0.8f, 0.0f, true);
    std::vector<cd::Animation*> players;
    for (int i = 0; i < kCharacters; ++i) {
        cd::Animation& a = MakeCharacter(i).AddComponent<cd::Animation>();
        a.AddClip(walk, "Walk");
        a.AddClip(wave, "Wave");
        a.Play("Walk");
        players.push_back(&a);
    }
    int frame = 0;
    const auto drive = [&] {
        // Each character crossfades once in 60 frames, staggered by index, so three or four fades
        // start per frame. The clip follows the parity of frame / 60: character 10 fades to Walk
        // at frame 50 and to Wave at frame 110.
        for (size_t i = 0; i < players.size(); ++i)
            if ((frame + static_cast<int>(i)) % 60 == 0)
                players[i]->CrossFade((frame / 60) % 2 ? "Wave" : "Walk", 0.3f);
        world.Frame();
        ++frame;
    };
    // Two 60-frame intervals, so every character has been asked for both clips before counting
    // starts.
    for (int i = 0; i < 120; ++i) drive();
    const long long before = allocations.load(std::memory_order_relaxed);
    int frames = 0;
    for (auto _ : state) {
        drive();
        ++frames;
    }
    Report(state, allocations.load(std::memory_order_relaxed) - before, frames);
}
BENCHMARK(BM_LegacyCrowd)->Unit(benchmark::kMicrosecond);

void BM_CameraFlightTimeline(benchmark::State& state) {
    cd::Log::SetStderrEnabled(false);
    cd::World world(std::make_shared<cd::VirtualClock>());
    cd::GameObject& intro = cd::GameObject::Create("Intro");
    cd::GameObject& camera = cd::GameObject::Create("Camera");
    // The timeline's track names its target "Camera", so this child of the director's object must
    // keep that name.
    camera.transform().SetParent(&intro.transform(), false);
    auto flight = std::make_shared<cd::AnimationClip>();
    flight->name = "Flight";
    flight->length = 30.0f;
    cd::AnimationChannel path, turn;
    // 301 keys, from 0 to 30 seconds inclusive. Each time comes from the integer k, so no rounding
    // error builds up.
    for (int k = 0; k <= 300; ++k) {
        const float t = static_cast<float>(k) * 0.1f;
        path.times.push_back(t);
        // An arc of radius 100 that sinks from height 40 to 10. The angle ends at 6 radians, just
        // short of a full circle; halfway, at 15 seconds, it is 3 and the height 25.
        path.vectors.push_back({100.0f * std::cos(t * 0.2f), 40.0f - t, 100.0f * std::sin(t * 0.2f)});
    }
    turn.property = cd::AnimationChannel::Property::Rotation;
    turn.times = {0.0f, 30.0f};
    // glm's quaternion constructor takes w first, so the first key is no rotation. The second is 3
    // radians about the y axis, leaving the whole turn to interpolation between two keys.
    turn.rotations = {glm::quat(1, 0, 0, 0), glm::angleAxis(3.0f, glm::vec3(0, 1, 0))};
    flight->channels = {path, turn};
    auto timeline = std::make_shared<cd::TimelineAsset>();
    cd::TimelineTrack track;
    track.target = "Camera";
    cd::TimelineClip clip;
    clip.clip = flight;
    track.clips = {clip};
    timeline->tracks = {track};
    cd::PlayableDirector& director = intro.AddComponent<cd::PlayableDirector>();
    director.playableAsset = timeline;
    // The benchmark library chooses the iteration count, so a run may pass the clip's 30 seconds.
    // Looping keeps the timeline at work instead of timing one that has finished.
    director.extrapolationMode = cd::DirectorWrapMode::Loop;
    director.Play();
    for (int i = 0; i < 10; ++i) world.Frame();
    const long long before = allocations.load(std::memory_order_relaxed);
    int frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocations/frame"] =
        static_cast<double>(allocations.load(std::memory_order_relaxed) - before) / frames;
}
BENCHMARK(BM_CameraFlightTimeline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
