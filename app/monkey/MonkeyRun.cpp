/*
 * Plays the game with random but repeatable input on the virtual clock until the time is up, the
 * game quits or a check fails. Each turn of the loop may act, releases what is due, runs one
 * frame, closes an ad that came up and then checks the rules. The choices all draw from `random_`,
 * so adding, dropping or reordering a draw changes what every seed plays. Actions go into the
 * history, which Report prints along with the fault.
 */
#include "app/monkey/MonkeyRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <ostream>
#include <stdexcept>

#include "app/BuildSettings.h"
#include "app/GameSession.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/mobile/AdFormat.h"
#include "platform/mobile/SimulatedServices.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"

namespace {

// The most frames between two actions (at 60 frames a second, well under a second).
constexpr uint32_t kLongestPause = 40;
// The longest an action's key or stick is held, in frames.
constexpr uint32_t kLongestHold = 120;
// Mouse movement of one nudge, in pixels.
constexpr float kMouseNudge = 40.0f;

// Time away and time under an ad are skipped with Advance, so a world on another kind of clock is
// refused with an exception, which leaves the constructor.
cd::VirtualClock& VirtualClockOf(cd::World& world) {
    auto* clock = dynamic_cast<cd::VirtualClock*>(&world.clock());
    if (!clock) throw std::logic_error("the monkey needs the virtual clock of a headless run");
    return *clock;
}

bool IsRewarded(cd::AdFormat format) {
    return format == cd::AdFormat::Rewarded || format == cd::AdFormat::RewardedInterstitial;
}

}  // namespace

MonkeyRun::MonkeyRun(GameSession& session, uint32_t seed)
    : session_(session),
      world_(session.world()),
      clock_(VirtualClockOf(session.world())),
      seed_(seed),
      random_(seed),
      checks_(session.world(), session.services().ads(), [this] {
          // Shares `targets_` with TapButton, which searches again before it picks, so a list left
          // by this check is never tapped from.
          TapTargets::Find(world_, targets_);
          return !targets_.empty();
      }) {
    // The game's own random numbers are seeded as well; otherwise two runs of one seed could drift
    // apart.
    cd::Random::InitState(seed);
    // The monkey decides when an ad closes, so that it can close one early or leave it up long.
    session_.services().ads().settings().closeByItself = false;
    sceneSubscription_ = world_.sceneLoaded.Subscribe(
        [this](const cd::Scene& scene) { Note("scene " + scene.name + " started"); });
}

MonkeyRun::~MonkeyRun() {
    // The handler holds `this`, so it must not stay subscribed once the run is gone.
    world_.sceneLoaded.Unsubscribe(sceneSubscription_);
}

int MonkeyRun::Run(double seconds, const std::string& firstScene, std::ostream& out, std::ostream& errors) {
    seconds_ = seconds;
    // Rounded up, so a part of a frame counts as a whole one: 1.01 s at 60 frames a second is 60.6
    // frames and becomes 61.
    const auto frames = static_cast<long long>(std::ceil(seconds / world_.frameTime()));
    const long long last = frame() + frames;
    try {
        Note("load scene " + firstScene);
        world_.LoadScene(firstScene);
        while (frame() < last && !world_.quitRequested()) {
            // No action is chosen while the app is paused. ReleaseDue must stay outside this test,
            // because it is what ends a pause that lasts for frames.
            if (frame() >= nextActionFrame_ && !world_.applicationPaused()) Act();
            ReleaseDue();
            world_.Frame();
            // Comes before the checks, so that what the game does when the ad closes is judged in
            // the same turn.
            CloseAdIfUp();
            if (auto fault = checks_.AfterFrame()) return Report(*fault, errors);
        }
    } catch (const std::exception& error) {
        return Report(std::string("an exception got out of the frame loop: ") + error.what(), errors);
    }
    // The frames really run: with 600 asked for and a quit 200 before `last`, this is 400.
    const long long ran = frames - (last - frame());
    out << fmt::format(
               "monkey: seed {}: {} frames ({:.0f} s{}): {} taps, {} inputs, {} scene loads, {} pauses, {} "
               "ads "
               "closed, {} ad network changes; no fault found",
               seed_, ran, static_cast<double>(ran) * world_.frameTime(),
               world_.quitRequested() ? ", until the game quit" : "", tally_.taps, tally_.inputs,
               tally_.scenes, tally_.pauses, tally_.ads, tally_.weather)
        << std::endl;
    return kSuccess;
}

// One roll from 0 to 99 picks the action by range: 40 in 100 tap a button, 30 work an input, 10 do
// nothing, 5 switch the scene, 5 pause the app and 10 change the ads or the network. A roll of 72,
// for example, does nothing.
void MonkeyRun::Act() {
    // Below gives 0 to 39 here, so the next action comes 1 to 40 frames from now.
    nextActionFrame_ = frame() + 1 + Below(kLongestPause);
    const uint32_t roll = Below(100);
    if (roll < 40)
        TapButton();
    else if (roll < 70)
        PressAction();
    else if (roll < 80)
        return;  // a moment's hesitation
    else if (roll < 85)
        SwitchScene();
    else if (roll < 90)
        SendToBackground();
    else
        ChangeAdWeather();
}

void MonkeyRun::TapButton() {
    TapTargets::Find(world_, targets_);
    if (targets_.empty()) {
        Note("nothing to tap");
        return;
    }
    const TapTargets::Target target = targets_[Below(static_cast<uint32_t>(targets_.size()))];
    // Noted before the tap, since the button may destroy its own object or load a scene, and a
    // fault it causes should find the tap already in the history.
    Note("tap " + target.object->Path());
    ++tally_.taps;
    TapTargets::Tap(world_, target);
}

void MonkeyRun::PressAction() {
    cd::InputSystem& input = world_.Service<cd::InputSystem>();
    const auto& actions = input.bindings().actions;
    if (actions.empty()) return;
    const auto& action = actions[Below(static_cast<uint32_t>(actions.size()))];
    // Negative is taken when it is the only direction with sources, and by an even chance when
    // both have some. An action with no sources at all ends at the check below.
    const bool negative = !action.negative.empty() && (action.positive.empty() || Chance(0.5));
    const auto& sources = negative ? action.negative : action.positive;
    if (sources.empty()) return;
    const cd::InputSource source = sources[Below(static_cast<uint32_t>(sources.size()))];
    const float value = negative ? -1.0f : 1.0f;
    // Mouse movement is given as one nudge and has no held state, so nothing goes into `held_`.
    if (source.kind == cd::InputSource::Kind::MouseAxis) {
        if (source.code == cd::InputSource::kMouseWheel)
            input.AddMouseWheel(value);
        else if (source.code == cd::InputSource::kMouseX)
            input.AddMouseMotion(value * kMouseNudge, 0.0f);
        else
            input.AddMouseMotion(0.0f, -value * kMouseNudge);
        Note(fmt::format("nudge {} ({})", action.name, source.Name()));
        ++tally_.inputs;
        return;
    }
    // At least 1, because ReleaseDue runs in this same turn before the frame; with 0 the game
    // would never see the input down.
    const long long hold = 1 + Below(kLongestHold);
    SetSource(source, value);
    held_.push_back({source, frame() + hold});
    ++tally_.inputs;
    Note(fmt::format("hold {} ({}{}) for {} frames", action.name, negative ? "-" : "", source.Name(), hold));
}

// Presses with 1 or -1 and releases with 0. Keys and buttons know only down and up, so -1 presses
// them just as 1 does, while a pad axis gets the sign too.
void MonkeyRun::SetSource(const cd::InputSource& source, float value) {
    cd::InputSystem& input = world_.Service<cd::InputSystem>();
    const bool down = value != 0.0f;
    switch (source.kind) {
        case cd::InputSource::Kind::Key:
            input.SetKey(source.code, down);
            break;
        case cd::InputSource::Kind::MouseButton:
            input.SetMouseButton(source.code, down);
            break;
        case cd::InputSource::Kind::PadButton:
            input.SetPadButton(source.code, down);
            break;
        case cd::InputSource::Kind::PadAxis:
            input.SetPadAxis(source.code, value);
            break;
        case cd::InputSource::Kind::MouseAxis:
            break;
    }
}

void MonkeyRun::ReleaseDue() {
    const long long now = frame();
    for (auto held = held_.begin(); held != held_.end();) {
        if (held->releaseFrame > now) {
            ++held;
            continue;
        }
        SetSource(held->source, 0.0f);
        // erase returns the entry after the removed one, so the loop steps on by itself only when
        // it keeps an entry.
        held = held_.erase(held);
    }
    if (resumeAt_ && *resumeAt_ <= now) {
        resumeAt_.reset();
        Note("app resume");
        world_.Service<cd::Device>().SetApplicationPaused(false);
    }
}

void MonkeyRun::SendToBackground() {
    ++tally_.pauses;
    world_.Service<cd::Device>().SetApplicationPaused(true);
    if (Chance(0.5)) {
        // Another app in front: no frame runs until the player comes back.
        const double away = Between(1.0, 90.0);
        Note(fmt::format("app pause, {:.1f} s in the background, app resume", away));
        // The clock jumps without a frame being run, so the game finds 1 to 90 s gone at once when
        // it comes back.
        clock_.Advance(away);
        world_.Service<cd::Device>().SetApplicationPaused(false);
        return;
    }
    // The window lost its focus: frames go on while it is paused.
    const long long frames = 1 + Below(180);
    Note(fmt::format("app pause for {} frames", frames));
    // ReleaseDue resumes the app at this frame. Act is held back while the world is paused, so no
    // second pause replaces this one.
    resumeAt_ = frame() + frames;
}

void MonkeyRun::SwitchScene() {
    const auto& scenes = BuildSettings::Scenes();
    const std::string& name = scenes[Below(static_cast<uint32_t>(scenes.size()))];
    Note("load scene " + name);
    ++tally_.scenes;
    world_.LoadScene(name);
}

void MonkeyRun::ChangeAdWeather() {
    cd::SimulatedAds& ads = session_.services().ads();
    ++tally_.weather;
    const cd::AdFormat format = cd::kAdFormats[Below(static_cast<uint32_t>(cd::kAdFormats.size()))];
    switch (Below(4)) {
        case 0: {
            // 1.0 stands twice, so half the draws give a full fill rate and 0 and 0.5 get a
            // quarter each.
            static constexpr double kFills[] = {0.0, 0.5, 1.0, 1.0};
            const double fill = kFills[Below(4)];
            ads.settings()[format].fillRate = fill;
            Note(fmt::format("ads fill {} {}", cd::AdFormatName(format), fill));
            break;
        }
        case 1: {
            // Other formats are left as they are; such a turn is still counted in the tally but
            // leaves no note.
            if (!cd::IsFullScreen(format)) return;
            const bool fail = Chance(0.5);
            ads.settings()[format].failShow = fail;
            Note(fmt::format("ads fail-show {} {}", cd::AdFormatName(format), fail ? "on" : "off"));
            break;
        }
        case 2: {
            const bool online = Chance(0.7);
            world_.Service<cd::Device>().SetInternetReachability(
                online ? cd::NetworkReachability::ReachableViaLocalAreaNetwork
                       : cd::NetworkReachability::NotReachable);
            Note(online ? "net online" : "net offline");
            break;
        }
        default: {
            const cd::AdFormat banner = Chance(0.5) ? cd::AdFormat::Banner : cd::AdFormat::MediumBanner;
            // Noted only when the click was taken.
            if (ads.Click(banner)) Note(fmt::format("ads click {}", cd::AdFormatName(banner)));
            break;
        }
    }
}

void MonkeyRun::CloseAdIfUp() {
    cd::SimulatedAds& ads = session_.services().ads();
    const auto up = ads.OnScreenAd();
    if (!up) return;
    const bool early = Chance(0.5);
    // An early close falls between 0.2 s and nine tenths of the ad's length, a late one between
    // one and three lengths: a 10 s ad closes after 0.2 to 9 s or after 10 to 30 s. The 0.3 keeps
    // the upper end above the lower for very short ads.
    const double seconds =
        early ? Between(0.2, std::max(0.3, up->showSeconds * 0.9)) : up->showSeconds * Between(1.0, 3.0);
    const bool clicked = Chance(0.15) && ads.Click(up->format);
    // No frame runs while it is up, as on a phone.
    clock_.Advance(seconds);
    // Only a rewarded ad closed early loses its reward; for the other formats an early close
    // changes just the time.
    const bool skip = early && IsRewarded(up->format);
    Note(fmt::format("{} ad up, {}closed {} after {:.1f} s{}", cd::AdFormatName(up->format),
                     clicked ? "clicked, " : "", early ? "early" : "late", seconds,
                     skip ? " (reward skipped)" : ""));
    ++tally_.ads;
    ads.Close(skip);
}

// Gives 0 to count - 1. A count of 0 gives 0 without a draw, as the remainder would be undefined,
// so a caller must not index an empty list with it. A plain remainder turns the same draw into the
// same number with any standard library, which the standard distributions do not promise.
uint32_t MonkeyRun::Below(uint32_t count) {
    return count == 0 ? 0 : static_cast<uint32_t>(random_() % count);
}

// Stretches one draw over the range, both ends included: a draw halfway up, with 0.2 and 9, gives
// 4.6.
double MonkeyRun::Between(double low, double high) {
    return low + (high - low) * (static_cast<double>(random_()) / static_cast<double>(std::mt19937::max()));
}

// The test is strict, so a probability of 0 never comes true.
bool MonkeyRun::Chance(double probability) {
    return Between(0.0, 1.0) < probability;
}

void MonkeyRun::Note(std::string action) {
    history_.Add(frame(), world_.realtimeNow(), std::move(action));
}

long long MonkeyRun::frame() const {
    return world_.time().frameCount;
}

// Prints the fault, the history and the command that repeats the run, and returns kFault for Run
// to pass on. The command carries the length asked for, not the time reached, together with the
// seed, on which the draws depend.
int MonkeyRun::Report(const std::string& fault, std::ostream& errors) const {
    errors << fmt::format("monkey: seed {}: FAULT at frame {} ({:.2f} s): {}\n", seed_, frame(),
                          world_.realtimeNow(), fault)
           << fmt::format("monkey: the last {} actions, oldest first:\n", history_.size());
    history_.Print(errors);
    errors
        << fmt::format(
               "monkey: to see it again: citydrive --headless --monkey {:g} --seed {} on the same saved data "
               "(with --fresh-data if this run had it)\n",
               seconds_, seed_)
        << std::flush;
    return kFault;
}
