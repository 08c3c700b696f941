/*
 * Checks how a curve is read from JSON, evaluated and printed. Read sends the JSON through the
 * Codec with a resolver that has no objects to offer, and the tests then evaluate the curve or
 * compare its printed form.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationCurve.h"
#include "platform/runtime/FieldError.h"

namespace {

using cd::AnimationCurve;
using cd::Codec;

struct NoRefs : cd::RefResolver {
    cd::GameObject& ResolveObject(std::string_view) override { throw cd::FieldError("no objects here"); }
    std::shared_ptr<cd::Prefab> ResolvePrefab(std::string_view) override { return nullptr; }
};

AnimationCurve Read(const nlohmann::json& j) {
    NoRefs refs;
    AnimationCurve curve;
    Codec<AnimationCurve>::Read(j, curve, refs);
    return curve;
}

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    struct Case {
        nlohmann::json keys;
        float time, value;
    };
    // A key is time, value, incoming slope, outgoing slope; with only two numbers the slopes are
    // flat. Times outside the keys hold the nearest end value, and an empty curve gives 0.
    const Case cases[] = {
        {"Linear", 0.25f, 0.25f},
        {"EaseInOut", 0.5f, 0.5f},
        {"EaseInOut", 0.25f, 0.15625f},                                         // 3t^2 - 2t^3
        {nlohmann::json::parse("[[0, 0, 0, 3], [1, 1, 0, 0]]"), 0.5f, 0.875f},  // 1 - (1 - t)^3
        {nlohmann::json::parse("[[0, 0, 0, 3], [1, 1, 0, 0]]"), -1.0f, 0.0f},
        {nlohmann::json::parse("[[0, 0, 0, 3], [1, 1, 0, 0]]"), 2.0f, 1.0f},
        {nlohmann::json::parse("[[0, 0], [1, 2], [3, 2]]"), 2.0f, 2.0f},  // flat keys, three of them
        {nlohmann::json::parse("[[0.5, 4]]"), 0.0f, 4.0f},
        {nlohmann::json::parse("[]"), 0.7f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Read(c.keys).Evaluate(c.time), c.value, 1e-5) << c.keys << " at " << c.time;
}

TEST(AnimationCurve, RefusesKeysItCannotRead) {
    // Three numbers would give a key only one of its two slopes, and key times may not run
    // backwards.
    for (const char* bad : {"\"Bounce\"", "3", "[[0]]", "[[0, 1, 2]]", "[[1, 0], [0, 1]]", "[[0, \"a\"]]"})
        EXPECT_THROW(Read(nlohmann::json::parse(bad)), cd::FieldError) << bad;
}

TEST(AnimationCurve, PrintsWhatItReadsBack) {
    const AnimationCurve curve = Read(nlohmann::json::parse("[[0, 0, 0, 3], [1, 1, 0.5, 0]]"));
    const std::string printed = Codec<AnimationCurve>::Print(curve);
    EXPECT_EQ(printed, "[[0, 0, 0, 3], [1, 1, 0.5, 0]]");
    NoRefs refs;
    AnimationCurve again;
    Codec<AnimationCurve>::Parse(printed, again, refs);
    EXPECT_EQ(again, curve);
}

}  // namespace
