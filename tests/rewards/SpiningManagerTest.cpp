/*
 * Spins a prize wheel with known step counts and checks its stop angle, its pace and what it pays.
 * A spin turns the wheel half a section per step, adds another half step when the rounded angle is
 * off the sections, and then maps the angle to a prize. The step count comes from the global
 * random generator, so the tests seed it right before SpinNow() and then run frames, mostly until
 * the world has no routines left. SlotWheel bundles the world, the wheel and the panel parts whose
 * state is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/PrefsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rewards/SpiningManager.h"
#include "support/TestWorld.h"

namespace {

// A seed whose first draw of 200..299 is `randVal`, so that a spin takes that many steps.
uint32_t SeedFor(int randVal) {
    // The search uses up the draw it tests, so the matching seed is set again and the next draw,
    // the one in SpinNow(), yields randVal. What counts is that global state; the callers here
    // ignore the returned seed. A randVal outside 200..299 would never match, and the loop would
    // not end.
    for (uint32_t seed = 1;; ++seed) {
        cd::Random::InitState(seed);
        if (cd::Random::Range(200, 300) == randVal) {
            cd::Random::InitState(seed);
            return seed;
        }
    }
}

// An eight-section wheel (45 degrees each) with its reward panel; prize j is 100 × (j + 1).
struct SlotWheel {
    // The pointers below refer to objects of this world, so they hold only while it lives.
    cd::test::TestWorld w;
    SpiningManager* wheel = nullptr;
    cd::GameObject* panel = nullptr;
    cd::Text* text = nullptr;
    cd::Image* image = nullptr;

    explicit SlotWheel(int sections = 8) {
        panel = &cd::GameObject::Create("RewardPannel");
        text = &cd::GameObject::Create("WinText").AddComponent<cd::Text>();
        image = &cd::GameObject::Create("WinImage").AddComponent<cd::Image>();
        panel->SetActive(false);
        wheel = &cd::GameObject::Create("SlotWheel").AddComponent<SpiningManager>();
        wheel->section = sections;
        for (int j = 0; j < sections; ++j) {
            wheel->PrizeName.push_back(100 * (j + 1));
            wheel->spriteName.push_back({"prize" + std::to_string(j)});
        }
        wheel->RewardPannel = cd::Ref<cd::GameObject>(*panel);
        wheel->winText = cd::Ref<cd::Text>(*text);
        wheel->winimage = cd::Ref<cd::Image>(*image);
        // The layout must be set before this frame: the wheel works out totalAngle from section
        // when it starts.
        w.Frames(1);
    }
    void SetAngle(float degrees) { wheel->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees}); }
    float Angle() const { return wheel->transform().eulerAngles().z; }
    // Spins with `randVal` steps and runs frames until it ends; the frames it took.
    int Spin(int randVal) {
        SeedFor(randVal);
        wheel->SpinNow();
        EXPECT_EQ(wheel->randVal, randVal);
        // At most 299 steps of at most two frames each stay near 600 frames, so reaching 2000
        // means a stuck spin.
        for (int frame = 1; frame <= 2000; ++frame) {
            w.Frames(1);
            if (!SpinRunning()) return frame;
        }
        ADD_FAILURE() << "the spin did not end";
        return -1;
    }
    // The wheel is the only thing with routines here.
    bool SpinRunning() { return w.world.routines().Count() > 0; }
};

// A section's angle is kept in whole degrees: 360 / 7 = 51.43 gives 51. A wheel without sections
// gets 0 instead of a division by zero.
TEST(SpiningManager, TheWheelStartsWithAnIntegerSectionAngle) {
    for (auto [sections, angle] : std::vector<std::pair<int, float>>{{8, 45}, {7, 51}, {12, 30}, {0, 0}}) {
        SlotWheel slot(sections);
        EXPECT_EQ(slot.wheel->totalAngle, angle) << sections << " sections";
    }
}

// Where a spin stops and what it pays, from the angle it started at and its number of steps.
struct StopCase {
    const char* name;
    float startAngle;
    int randVal;
    int finalAngle;
    int paidSection;  // -1: none
};

TEST(SpiningManager, TheStopAngleChoosesTheSectionThatPays) {
    // With 45-degree sections a step is 22.5 degrees. 200 steps make 4500 degrees, twelve turns
    // and 180, so from 0 the wheel stops on section 4 and pays 500. 201 steps reach 202.5, off the
    // sections, and one more half step gives 225, section 5. The last case shows that the angle
    // decides and not the parity of the steps: 10.2 + 180 = 190.2 is off too, and the extra half
    // step makes 212.7, rounded to 213.
    const StopCase cases[] = {
        {"even steps from 0 stop on a section", 0.0f, 200, 180, 4},
        {"odd steps get one more half step", 0.0f, 201, 225, 5},
        {"from another section", 90.0f, 200, 270, 6},
        {"an odd number from another section", 45.0f, 259, 135, 3},
        // 200 half steps from 179.8 degrees leave the wheel at 359.8, which rounds to a full
        // turn: that is where section 0 sits, so it pays section 0.
        {"just below a full turn", 179.8f, 200, 360, 0},
        {"off the sections: no prize", 10.2f, 200, 213, -1},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        SlotWheel slot;
        PrefsManager::SetCoinsValue(1000);
        slot.SetAngle(c.startAngle);
        slot.Spin(c.randVal);
        EXPECT_EQ(slot.wheel->finalAngle, c.finalAngle);
        EXPECT_TRUE(slot.w.log->Contains(std::to_string(c.finalAngle)));
        EXPECT_EQ(slot.panel->activeSelf(), c.paidSection >= 0);
        const int prize = c.paidSection >= 0 ? 100 * (c.paidSection + 1) : 0;
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 1000 + prize);
        if (c.paidSection < 0) continue;
        EXPECT_EQ(slot.text->text, std::to_string(prize) + " Coins");
        EXPECT_EQ(slot.image->sprite.name, "prize" + std::to_string(c.paidSection));
    }
}

TEST(SpiningManager, SectionAtTakesAFullTurnAsSectionZero) {
    struct Case {
        int angle, totalAngle, sections, section;
    };
    // 357 is 7 × 51, a whole multiple, yet a seven-section wheel ends at section 6, so it gives -1
    // just as 10, which is no multiple, does.
    const Case cases[] = {{0, 45, 8, 0},   {360, 45, 8, 0},  {315, 45, 8, 7}, {180, 45, 8, 4},
                          {10, 45, 8, -1}, {357, 51, 7, -1}, {306, 51, 7, 6}, {0, 0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(SpiningManager::SectionAt(c.angle, c.totalAngle, c.sections), c.section)
            << c.angle << " degrees, " << c.totalAngle << " a section";
}

TEST(SpiningManager, StageThresholdsRoundHalvesToEven) {
    struct Case {
        int randVal, tenths, threshold;
    };
    // 205 × 0.3 = 61.5 → 62, 205 × 0.5 = 102.5 → 102, 215 × 0.7 = 150.5 → 150, 225 × 0.2 = 45.
    const Case cases[] = {{200, 2, 40}, {205, 3, 62},  {205, 5, 102}, {215, 7, 150},
                          {225, 2, 45}, {202, 8, 162}, {299, 6, 179}, {201, 5, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(SpiningManager::StageThreshold(c.randVal, c.tenths), c.threshold)
            << c.randVal << " × 0." << c.tenths;
}

TEST(SpiningManager, TheStepsSlowDownInSixStages) {
    SlotWheel slot;
    const float frame = static_cast<float>(slot.w.world.frameTime());
    const int randVal = 205;
    SeedFor(randVal);
    slot.wheel->SpinNow();
    // Step i's wait, recorded in the frame the wheel turned.
    std::vector<float> waits = {slot.wheel->timeInterval};
    std::vector<int> framesBetween;
    // SpinNow() has already made the first half step, so later turns are measured from here.
    float last = slot.Angle();
    int sinceStep = 0;
    while (slot.SpinRunning()) {
        slot.w.Frames(1);
        ++sinceStep;
        // A step changes the reading by 22.5 degrees, or by 337.5 across the zero mark, so less
        // than 1 degree means that the wheel only waited.
        if (std::abs(slot.Angle() - last) < 1.0f) continue;
        last = slot.Angle();
        framesBetween.push_back(sinceStep);
        sinceStep = 0;
        // 205 steps end off the sections, so the wheel makes one extra half step; the cap keeps
        // that 206th turn, which has no wait of its own, out of the list.
        if (static_cast<int>(waits.size()) < randVal) waits.push_back(slot.wheel->timeInterval);
    }
    ASSERT_EQ(static_cast<int>(waits.size()), randVal);
    // Thresholds for 205 steps: 41, 62, 102, 123, 144 (143.5 to even), 164.
    struct Stage {
        int firstStep;
        float frames;
    };
    // A stage begins one step after its threshold: step 41 still has the shortest wait, and step
    // 42 is the first to wait half a frame.
    const Stage stages[] = {{0, 0.0001f}, {42, 0.5f},   {63, 0.85f}, {103, 1.0f},
                            {124, 1.68f}, {145, 1.78f}, {165, 1.88f}};
    for (size_t s = 0; s < std::size(stages); ++s) {
        const int end = s + 1 < std::size(stages) ? stages[s + 1].firstStep : randVal;
        for (int i = stages[s].firstStep; i < end; ++i)
            ASSERT_FLOAT_EQ(waits[static_cast<size_t>(i)], frame * stages[s].frames) << "step " << i;
    }
    // A wait shorter than a frame lasts one; the slowest ones two.
    EXPECT_EQ(framesBetween.front(), 1);
    // Entry 170 is the gap after step 170, in the last stage, where 1.88 frames take two whole
    // ones.
    EXPECT_EQ(framesBetween[170], 2);
}

TEST(SpiningManager, TheRewardPanelHidesItselfFourSecondsLater) {
    SlotWheel slot;
    slot.Spin(200);
    ASSERT_TRUE(slot.panel->activeSelf());
    // Spin() returned with the panel still up, so the hiding does not run as a routine. Checks at
    // 3.9 and 4.1 seconds bracket the four seconds.
    slot.w.Seconds(3.9);
    EXPECT_TRUE(slot.panel->activeSelf());
    slot.w.Seconds(0.2);
    EXPECT_FALSE(slot.panel->activeSelf());
}

TEST(SpiningManager, AWheelWithoutSectionsOrPrizesPaysNothing) {
    {
        SlotWheel slot(0);
        PrefsManager::SetCoinsValue(50);
        slot.Spin(200);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 50);
        EXPECT_FALSE(slot.panel->activeSelf());
    }
    // The block above has ended its world by now, so the two wheels never share one.
    SlotWheel slot;
    // 200 steps from 0 stop on section 4, past the two prizes left in the list.
    slot.wheel->PrizeName.resize(2);
    PrefsManager::SetCoinsValue(50);
    slot.Spin(200);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 50);
    EXPECT_TRUE(slot.w.log->Contains("SpiningManager: section 4 has no prize; nothing paid"));
}

TEST(SpiningManager, TwoSpinsAtOnceBothTurnTheWheel) {
    SlotWheel slot;
    // This fixes the count of the first spin alone. The second draws its own, but with at least
    // 200 steps neither can end within the frame, and two spins × two turns × 22.5 degrees make
    // 90.
    SeedFor(200);
    slot.wheel->SpinNow();
    slot.wheel->SpinNow();
    slot.w.Frames(1);
    EXPECT_NEAR(slot.Angle(), 90.0f, 0.01f)
        << "each spin turns the wheel half a section at its start and again a frame later";
}

}  // namespace
