#include "rewards/TimerForSpin.h"

#include <fmt/format.h>

#include <exception>
#include <string_view>

#include "platform/prefs/PrefsStore.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/World.h"
#include "rewards/FortuneWheel.h"

namespace {

using std::chrono::duration_cast;

TimerForSpin::TimeSpan IntervalOf(const glm::vec3& time) {
    return std::chrono::hours(static_cast<int>(time.x)) + std::chrono::minutes(static_cast<int>(time.y)) +
           std::chrono::seconds(static_cast<int>(time.z));
}

}  // namespace

bool TimerForSpin::TimedTurn() const {
    const auto wheel = FortuneWheel::Instance();
    return wheel && wheel->timedTurn;
}

void TimerForSpin::OnEnable() {
    Reset();
}

void TimerForSpin::Reset() {
    if (!TimedTurn()) return;
    nextFreeTurn = IntervalOf(time);
    timeStamp = StoredTimeStamp();
    haveStamp_ = true;
    remainingTime = nextFreeTurn - (cd::DeviceDate::Now() - timeStamp);
}

// The start of the running interval. The first countdown ever starts one and stores it, so that
// going through the screen again does not start it over; a stamp ahead of the device's clock
// (the clock was set back) starts it over from now rather than make the player wait the
// difference too.
TimerForSpin::DateTime TimerForSpin::StoredTimeStamp() {
    cd::PrefsStore& store = cd::World::Current().Service<cd::PrefsStore>();
    const DateTime now = cd::DeviceDate::Now();
    if (!store.HasKey(TIMER_KEY)) {
        timeStamp = now;
        StoreTimeStamp();
        return now;
    }
    const std::string text = store.GetString(TIMER_KEY, "");
    const auto stored = cd::DeviceDate::Parse(text);
    if (!stored) {
        cd::Log::Error("Free spin time stamp '" + text + "' (" + TIMER_KEY +
                       ") is unreadable; the free spin is due now");
        return cd::DeviceDate::MinValue();
    }
    if (*stored > now) {
        cd::Log::Error("Free spin time stamp " + text + " (" + TIMER_KEY +
                       ") is ahead of the device clock; the interval starts again now");
        timeStamp = now;
        StoreTimeStamp();
        return now;
    }
    return *stored;
}

void TimerForSpin::StoreTimeStamp() const {
    cd::World::Current().Service<cd::PrefsStore>().SetString(TIMER_KEY, cd::DeviceDate::ToText(timeStamp));
}

void TimerForSpin::Update() {
    if (!TimedTurn()) return;
    try {
        const DateTime now = cd::DeviceDate::Now();
        if (now < timeStamp) {
            cd::Log::Error(
                "The device clock went back past the free spin time stamp; the interval starts again now");
            timeStamp = now;
            StoreTimeStamp();
        }
        remainingTime = nextFreeTurn - (now - timeStamp);
        ShowRemaining();
        if (remainingTime > TimeSpan::zero())
            FortuneWheel::Instance()->spinButton->interactable = false;
        else
            ActivateFreeSpin();
    } catch (const std::exception& error) {
        cd::Log::Error(std::string("Free spin countdown: ") + error.what());
        ActivateFreeSpin();
    }
}

// Writes the label only when its text changes: the countdown runs every frame.
void TimerForSpin::ShowRemaining() {
    const long long total = duration_cast<std::chrono::seconds>(remainingTime).count();
    char buffer[64];
    const auto written = fmt::format_to_n(buffer, sizeof(buffer), "Next Free Spin: {:01}:{:02}:{:02}",
                                          total / 3600 % 24, total / 60 % 60, total % 60);
    const std::string_view shown(buffer, std::min(written.size, sizeof(buffer)));
    std::string& label = timerText->text;
    if (label != shown) label.assign(shown);
}

void TimerForSpin::ActivateFreeSpin() {
    // The interval's start stays where it is until the spin is taken: a pause now stores it, and
    // the due spin is still due after a restart.
    if (const auto wheel = FortuneWheel::Instance(); wheel && wheel->spinButton)
        wheel->spinButton->interactable = true;
    if (timerText) timerText->text = "Spin And Win";
    SetEnabled(false);
}

void TimerForSpin::FreeSpinTaken() {
    timeStamp = cd::DeviceDate::Now();
    haveStamp_ = true;
    StoreTimeStamp();
    remainingTime = nextFreeTurn;
}

void TimerForSpin::OnApplicationPause(bool paused) {
    if (!paused || !TimedTurn() || !haveStamp_) return;
    StoreTimeStamp();
    cd::World::Current().Service<cd::PrefsStore>().Save();
}

CD_REFLECT(TimerForSpin) {
    type.Field("timerText", &TimerForSpin::timerText)
        .Field("time", &TimerForSpin::time)
        .Field("remainingTime", &TimerForSpin::remainingTime)
        .Field("timeStamp", &TimerForSpin::timeStamp)
        .StaticField("nextFreeTurn", &TimerForSpin::nextFreeTurn)
        .Op("Reset", &TimerForSpin::Reset)
        .Op("ActivateFreeSpin", &TimerForSpin::ActivateFreeSpin)
        .Op("FreeSpinTaken", &TimerForSpin::FreeSpinTaken);
}
