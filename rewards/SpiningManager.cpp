/*
 * Runs a coin wheel as a coroutine: it draws a step count, turns half a section per step with
 * waits chosen by stage, settles on a section and passes its index to the payout. That index picks
 * the coin amount from PrizeName and the picture from spriteName, so both lists must follow the
 * wheel's section order. Start has to run before a spin, because the turns are made from the
 * section angle it works out.
 */
#include "rewards/SpiningManager.h"

#include <array>
#include <cmath>
#include <string>

#include "core/PrefsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

CD_REFLECT(SpiningManager) {
    type.Field("section", &SpiningManager::section)
        .Field("totalAngle", &SpiningManager::totalAngle)
        .Field("PrizeName", &SpiningManager::PrizeName)
        .Field("spriteName", &SpiningManager::spriteName)
        .Field("RewardPannel", &SpiningManager::RewardPannel)
        .Field("winText", &SpiningManager::winText)
        .Field("winimage", &SpiningManager::winimage)
        .Field("randVal", &SpiningManager::randVal)
        .Field("timeInterval", &SpiningManager::timeInterval)
        .Field("finalAngle", &SpiningManager::finalAngle)
        .Op("SpinNow", &SpiningManager::SpinNow)
        .Op("OffNow", &SpiningManager::OffNow);
}

namespace {

constexpr float kPanelSeconds = 4.0f;

// The stages of slowing down: past this share of the spin's steps (in tenths), each step waits
// this many frame times. The last stage passed wins.
struct Stage {
    int tenths;
    float frames;
};
// Keep the tenths rising, since WaitForStep lets a later entry override an earlier one. For 200
// steps the thresholds are 40, 60, 100, 120, 140 and 160.
constexpr std::array<Stage, 6> kStages = {
    {{2, 0.5f}, {3, 0.85f}, {5, 1.0f}, {6, 1.68f}, {7, 1.78f}, {8, 1.88f}}};

}  // namespace

void SpiningManager::Start() {
    // Integer division drops the remainder: 8 sections give 45 degrees, 7 give 51.
    totalAngle = section != 0 ? static_cast<float>(360 / section) : 0.0f;
}

void SpiningManager::SpinNow() {
    StartCoroutine(Spin());
}

void SpiningManager::OffNow() {
    if (cd::GameObject* panel = RewardPannel.get()) panel->SetActive(false);
}

int SpiningManager::StageThreshold(int value, int tenths) {
    const int64_t scaled = static_cast<int64_t>(value) * tenths;
    int64_t whole = scaled / 10;
    const int64_t rest = scaled % 10;
    // With 205 steps, 3 tenths is 61.5 and becomes 62, while 5 tenths is 102.5 and stays 102.
    if (rest > 5 || (rest == 5 && whole % 2 != 0)) ++whole;
    return static_cast<int>(whole);
}

int SpiningManager::SectionAt(int angle, int sectionAngle, int sections) {
    if (sectionAngle <= 0) return -1;
    const int onWheel = angle % 360;
    // Only an exact multiple matches: with 45-degree sections, 90 is section 2 and 100 is none.
    for (int j = 0; j < sections; ++j)
        if (j * sectionAngle == onWheel) return j;
    return -1;
}

float SpiningManager::WaitForStep(int step) const {
    float wait = timeInterval;
    for (const Stage& stage : kStages)
        if (step > StageThreshold(randVal, stage.tenths)) wait = cd::Time::deltaTime() * stage.frames;
    return wait;
}

int SpiningManager::WheelAngle() const {
    // Rounding absorbs float drift from the many small turns; cutting 224.99 down to 224 would
    // miss section 5 at 225.
    return static_cast<int>(std::nearbyint(transform().eulerAngles().z));
}

cd::Routine SpiningManager::Spin() {
    randVal = cd::Random::Range(200, 300);
    timeInterval = cd::Time::deltaTime() * 0.0001f;
    const float halfSection = totalAngle * 0.5f;
    for (int i = 0; i < randVal; ++i) {
        transform().Rotate({0.0f, 0.0f, halfSection});
        timeInterval = WaitForStep(i);
        co_await cd::WaitForSeconds(timeInterval);
    }
    const int sectionAngle = static_cast<int>(totalAngle);
    // An odd number of half steps ends between two sections, so one more is added. From 0 with 8
    // sections, 201 steps stop at 202.5, and the extra 22.5 reaches 225. The zero test comes first
    // to keep the modulo from dividing by zero.
    if (sectionAngle == 0 || WheelAngle() % sectionAngle != 0) transform().Rotate({0.0f, 0.0f, halfSection});
    finalAngle = WheelAngle();
    cd::Log::Info(std::to_string(finalAngle));
    const int paid = SectionAt(finalAngle, sectionAngle, section);
    if (paid >= 0) Pay(paid);
}

void SpiningManager::Pay(int j) {
    const size_t at = static_cast<size_t>(j);
    // Checked before the panel opens, so a section without a prize shows nothing.
    if (at >= PrizeName.size()) {
        cd::Log::Error("SpiningManager: section " + std::to_string(j) + " has no prize; nothing paid");
        return;
    }
    if (cd::GameObject* panel = RewardPannel.get()) panel->SetActive(true);
    Invoke(&SpiningManager::OffNow, kPanelSeconds);
    if (cd::Image* image = winimage.get(); image && at < spriteName.size()) image->sprite = spriteName[at];
    if (cd::Text* text = winText.get()) text->text = std::to_string(PrizeName[at]) + " Coins";
    PrefsManager::AddCoinsValue(PrizeName[at]);
}
