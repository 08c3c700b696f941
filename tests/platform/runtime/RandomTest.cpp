#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "platform/runtime/Random.h"

namespace {

using cd::Random;

constexpr int kSamples = 20000;

TEST(RandomTest, IntRangeExcludesMaxAndCoversEveryValue) {
    Random::InitState(1);
    std::array<int, 5> counts{};
    for (int i = 0; i < kSamples; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++counts[v + 2];
    }
    // Each value expects 4000 draws; 3500..4500 is more than seven standard deviations wide.
    for (int count : counts) {
        EXPECT_GT(count, 3500);
        EXPECT_LT(count, 4500);
    }
}

TEST(RandomTest, IntRangeEdges) {
    Random::InitState(2);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Random::Range(INT_MIN, INT_MIN + 1), INT_MIN);
        // The span of the whole int range does not fit an int.
        EXPECT_NE(Random::Range(INT_MIN, INT_MAX), INT_MAX);
    }
}

TEST(RandomTest, FloatRangeStaysInsideAndReachesBothEnds) {
    Random::InitState(3);
    // Ends whose difference is inexact in float: a plain min + (max - min) * t misses max.
    const float lo = -1.1f;
    const float hi = 0.7f;
    bool sawLo = false;
    bool sawHi = false;
    // Each end has a chance of 1 in 2^24 per draw; with this seed both show up well within the cap.
    for (long i = 0; i < (1L << 28) && !(sawLo && sawHi); ++i) {
        const float v = Random::Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        sawLo = sawLo || v == lo;
        sawHi = sawHi || v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
}

TEST(RandomTest, FloatRangeAcceptsReversedEnds) {
    Random::InitState(4);
    for (int i = 0; i < kSamples; ++i) {
        const float v = Random::Range(3.0f, -1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        const float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

std::vector<float> Draws() {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::InsideUnitSphere().x);
        out.push_back(Random::RotationUniform().w);
    }
    return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random::InitState(42);
    const auto first = Draws();
    Random::InitState(42);
    EXPECT_EQ(Draws(), first);
    Random::InitState(43);
    EXPECT_NE(Draws(), first);
}

TEST(RandomTest, InsideUnitShapesFillTheirVolume) {
    Random::InitState(5);
    int sphereInner = 0;
    int circleInner = 0;
    for (int i = 0; i < kSamples; ++i) {
        const glm::vec3 p = Random::InsideUnitSphere();
        const glm::vec2 q = Random::InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(q), 1.0f + 1e-6f);
        sphereInner += glm::length(p) < 0.5f;
        circleInner += glm::length(q) < 0.5f;
    }
    // Uniform density puts 1/8 of the ball and 1/4 of the disc inside half the radius; a uniform
    // radius would put half of each there.
    EXPECT_NEAR(sphereInner / double(kSamples), 0.125, 0.015);
    EXPECT_NEAR(circleInner / double(kSamples), 0.25, 0.02);
}

TEST(RandomTest, OnUnitSphereIsOnTheSurfaceAndBalanced) {
    Random::InitState(6);
    glm::vec3 sum(0.0f);
    for (int i = 0; i < kSamples; ++i) {
        const glm::vec3 p = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.0f, 1e-5f);
        sum += p;
    }
    EXPECT_LT(glm::length(sum / float(kSamples)), 0.03f);
}

TEST(RandomTest, RotationUniformIsUnitAndUnbiased) {
    Random::InitState(7);
    glm::vec3 forwardSum(0.0f);
    glm::vec3 upSum(0.0f);
    for (int i = 0; i < kSamples; ++i) {
        const glm::quat q = Random::RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        forwardSum += q * glm::vec3(0.0f, 0.0f, 1.0f);
        upSum += q * glm::vec3(0.0f, 1.0f, 0.0f);
    }
    // Each mean component has a standard deviation near 0.004 here.
    EXPECT_LT(glm::length(forwardSum / float(kSamples)), 0.03f);
    EXPECT_LT(glm::length(upSum / float(kSamples)), 0.03f);
}

}  // namespace
